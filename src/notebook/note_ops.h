// The operations that rearrange or mark the notes of the open pad: insert, remove, move,
// urgent / completed and compact. They change the pad store and the list, never the disk.
#pragma once

#include <cstdint>

#include "pad/pad.h"

namespace qm {

// Every operation acts on the selected row of the table of contents and does nothing in the
// no-pad state or in page view (Ins and Del then belong to the page).

// An empty note at the selected row (none: row 0); the non-empty notes from there on move
// down by one, empty ones among them are dropped. When note 50 holds text the user is asked
// "Trash the last note in the table ?": Yes gives note 50 up and inserts, No changes nothing.
// The new note ends up selected and loaded into the page.
void InsertNote();

// Empties the selected note in place (none: row 0): text, state and caret line are cleared,
// the slot number byte stays; the notes below do not move. Reports "# n removed" in the left
// part of the status bar and keeps the row selected.
void RemoveNote();

// What the last Remove emptied, for its undo; held until the next note operation, another
// pad or a change to that note.
struct RemovedNote {
  bool held = false;
  int note = 0;  // its number, 1 to 50
  NoteRecord record{};
};
RemovedNote& LastRemoved();

// Ctrl+Z in the table of contents: the note emptied by the last Remove gets its text, state
// and caret line back in the same row, which is selected; "# n restored" in the status bar.
// Nothing when no Remove is held, or when the note has been written since.
void UndoRemoveNote();
// Another pad is opened, made or closed: its notes are not the ones removed.
inline void ForgetRemovedNote() { LastRemoved().held = false; }

enum class MoveDirection { kUp, kDown };

// Swaps the selected note with its neighbour above or below, records whole (slot number byte
// included), and leaves the moved note selected. At the first row up, the last row down or
// with nothing selected nothing moves and the nearest row stays selected.
//
// fromKeyboard: true when the move came from Ctrl+Up / Ctrl+Down in the list. The list's own
// handling of that arrow key steps the selection by one row after this call returns, so the
// command then selects the starting row and the list's step lands on the moved note. Menu,
// toolbar and context-menu moves pass false.
void MoveNote(MoveDirection direction, bool fromKeyboard);

// Marks the selected note (none: note 1) with requested state kUrgent (1) or kCompleted (2);
// a note already carrying that mark goes back to normal, another mark is replaced. The
// trigger passes 0 when no pad is open; 0 and any other value do nothing.
void ToggleNoteState(uint8_t requested);

// Closes the gaps: the non-empty notes keep their order from slot 1 on, the rest become
// empty, and every slot number byte is renumbered 1..50. The selection stays on the same row
// index (row 0 when nothing was selected).
void CompactNotes();

}  // namespace qm
