// Insert, remove, move, mark and compact notes in the pad store, then rebuild the list.
#include "notebook/note_ops.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "appearance/theme.h"
#include "notebook/toc.h"
#include "pad/pad.h"
#include "platform/platform.h"
#include "ui/behaviours.h"
#include "ui/lang.h"

namespace qm {

// The list is shown and its selection means something only with a pad open in TOC view.
static bool ListReady() {
  const NotebookState& nb = Notebook();
  return !nb.noPad && nb.view == ViewMode::kToc;
}

// Zero-based row of the selection, none taken as row 0, never past the store.
static int SelectedIndex() { return std::min(SelectedRowOrFirst(), kNoteCount - 1); }

static NoteRecord EmptyNote(int slot) {
  NoteRecord record{};
  record.slot = uint8_t(slot);
  return record;
}

// The row becomes the list's top row and the selection.
static void SelectRow(int row) {
  Sys().list->SetTopRow(row);
  Sys().list->Select(row);
  SelectNote();
}

RemovedNote& LastRemoved() {
  static RemovedNote* removed = new RemovedNote{};  // a whole record: not on the stack
  return *removed;
}

void InsertNote() {
  if (!ListReady()) return;
  ForgetRemovedNote();
  int p = SelectedIndex() + 1;
  PadStore& store = Store();
  // Answering Yes gives note 50 up; the shift below never carries it, so there is always
  // room for the notes that follow the new one.
  if (!store.notes[kNoteCount - 1].Empty()) {
    int answer = Sys().window->MessageBox(
        Tr("Trash the last note in the table ?", "Supprimer la dernière note dans la table ?"),
        "Info", kMbQuestionYesNo);
    if (answer != kIdYes) {
      ActivateMainWindow();
      return;
    }
  }
  // Notes p .. 49 (note 50 is empty or given up); on the heap, records are 32 KB each.
  std::vector<NoteRecord> tail(store.notes + (p - 1), store.notes + (kNoteCount - 1));
  int out = p - 1;
  store.notes[out++] = EmptyNote(p);
  for (const NoteRecord& note : tail)
    if (!note.Empty() && out < kNoteCount) store.notes[out++] = note;
  for (; out < kNoteCount; ++out) store.notes[out] = EmptyNote(out + 1);
  FillToc();
  SelectRow(p - 1);
}

void RemoveNote() {
  if (!ListReady()) return;
  int p = SelectedIndex() + 1;
  NoteRecord& note = Store().notes[p - 1];
  RemovedNote& removed = LastRemoved();
  removed.held = !note.Empty();
  if (removed.held) {
    removed.note = p;
    removed.record = note;
    note.state = kNormal;
    note.caretLine = 0;
    note.SetText("");
  }
  Sys().window->SetStatusText(0, "# " + std::to_string(p) + Tr(" removed", " supprimé"));
  FillToc();
  ActivateMainWindow();
  SelectRow(p - 1);
}

void UndoRemoveNote() {
  if (!ListReady()) return;
  RemovedNote& removed = LastRemoved();
  if (!removed.held) return;
  removed.held = false;
  NoteRecord& note = Store().notes[removed.note - 1];
  // Typed into since: bringing the old text back would throw the new one away.
  if (!note.Empty() || note.state != kNormal) return;
  note = removed.record;
  note.slot = uint8_t(removed.note);
  Sys().window->SetStatusText(0, "# " + std::to_string(removed.note) + Tr(" restored", " restauré"));
  FillToc();
  ActivateMainWindow();
  SelectRow(removed.note - 1);
}

void MoveNote(MoveDirection direction, bool fromKeyboard) {
  if (!ListReady()) return;
  ForgetRemovedNote();
  // s: the selected note's number, 0 when nothing is selected (no fallback to note 1 here).
  int s = std::min(Sys().list->Selected() + 1, kNoteCount);
  int other = 0;  // the neighbour's note number, 0 when nothing moves
  int newRow;
  if (direction == MoveDirection::kUp) {
    if (s > 1) other = s - 1;
    newRow = s > 1 ? s - 2 : -1;  // -1: SelectNote falls back to row 0
  } else {
    if (s >= 1 && s < kNoteCount) other = s + 1;
    newRow = s < kNoteCount ? s : kNoteCount - 1;
  }
  if (other) {
    std::swap(Store().notes[s - 1], Store().notes[other - 1]);
    FillToc();
  }
  // The list's own arrow step follows a Ctrl+arrow move and must land on the moved note.
  SelectRow(fromKeyboard ? s - 1 : newRow);
}

void ToggleNoteState(uint8_t requested) {
  if (requested != kUrgent && requested != kCompleted) return;
  if (!ListReady()) return;
  ForgetRemovedNote();
  NoteRecord& note = Store().notes[SelectedIndex()];
  note.state = note.state == requested ? uint8_t(kNormal) : requested;
  ApplyListColors();
  SelectNote();
}

void CompactNotes() {
  if (!ListReady()) return;
  ForgetRemovedNote();
  int row = Sys().list->Selected();
  PadStore& store = Store();
  std::vector<NoteRecord> kept(kNoteCount);  // zero-filled, on the heap
  int count = 0;
  for (const NoteRecord& note : store.notes)
    if (!note.Empty()) kept[count++] = note;
  for (int i = 0; i < kNoteCount; ++i) {
    store.notes[i] = kept[i];
    store.notes[i].slot = uint8_t(i + 1);
  }
  FillToc();
  SelectRow(row);
}

}  // namespace qm
