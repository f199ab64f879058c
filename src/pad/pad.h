// The pad: 50 note records in memory, the notebook's run-time state, and the notes' titles.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace qm {

constexpr int kNoteCount = 50;
constexpr int kTextFieldSize = 32768;
constexpr int kRecordSize = 32776;
constexpr int kRawFileSize = kNoteCount * kRecordSize;  // 1,638,800 bytes
constexpr int kTitleScan = 50;

enum NoteState : uint8_t { kNormal = 0, kUrgent = 1, kCompleted = 2 };

// The on-disk and in-memory note record, byte for byte.
#pragma pack(push, 1)
struct NoteRecord {
  uint8_t slot;
  uint8_t state;
  uint8_t reserved[2];
  int32_t caretLine;
  char text[kTextFieldSize];

  bool Empty() const { return text[0] == 0; }
  // The text up to its terminating zero (the field is always terminated in the store).
  std::string Text() const { return std::string(text, strnlen(text, kTextFieldSize)); }
  // Sets the text; a longer one is cut to the field's 32767 bytes. Bytes after the zero
  // become zero.
  void SetText(const std::string& value);
};
#pragma pack(pop)
static_assert(sizeof(NoteRecord) == kRecordSize, "note record is 32776 bytes");

struct PadStore {
  NoteRecord notes[kNoteCount];
};

// The store lives from start to exit; note n is element n - 1.
PadStore& Store();
// Record access with note numbers from 1; a number below 1 is taken as 1.
NoteRecord ReadNote(int n);
void WriteNote(int n, const NoteRecord& record);

enum class ViewMode { kToc, kPage };

struct NotebookState {
  bool noPad = true;
  ViewMode view = ViewMode::kToc;
  int currentNote = 0;  // selected row, zero-based
  bool pageChanged = false;
  bool searchBoxWanted = false;  // the table of contents' search box is wanted
  bool autoscroll = false;
  bool limitShown = false;  // the page-limit message was shown for the input at hand
};
NotebookState& Notebook();

// A note's title in the table of contents, from the store: the text before the first CR
// anywhere, else the first 50 characters.
std::string TitleFromStore(const std::string& text);
// The same title while the note is on the page: the text before a CR within the first 50
// characters, else the first 50.
std::string TitleFromPage(const std::string& text);
// " 7 : Shopping"
std::string TocLine(int noteNumber, const std::string& title);

}  // namespace qm
