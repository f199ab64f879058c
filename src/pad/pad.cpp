// The pad store, the notebook state and the notes' titles.
#include "pad/pad.h"

#include <algorithm>

namespace qm {

void NoteRecord::SetText(const std::string& value) {
  // One byte is kept for the terminating zero, so a 40,000-byte value gives n = 32,767.
  size_t n = std::min<size_t>(value.size(), kTextFieldSize - 1);
  // Never leave half a line break behind at the cut.
  if (n < value.size() && n > 0 && value[n - 1] == '\r') --n;
  std::memcpy(text, value.data(), n);
  // Clearing the whole tail matters because saving writes the store out byte for byte: remains of
  // a longer earlier text would reach the disk.
  std::memset(text + n, 0, kTextFieldSize - n);
}

PadStore& Store() {
  // Never deleted, so references to it stay valid until the process ends.
  static PadStore* store = new PadStore{};  // zero bytes: 50 empty notes
  return *store;
}

// Both ends are clamped: 0 gives element 0 and 51 gives element 49, so no number reaches outside
// the array.
static int Index(int n) { return std::clamp(n, 1, kNoteCount) - 1; }

NoteRecord ReadNote(int n) { return Store().notes[Index(n)]; }

void WriteNote(int n, const NoteRecord& record) {
  NoteRecord& slot = Store().notes[Index(n)];
  slot = record;
  slot.text[kTextFieldSize - 1] = 0;
}

NotebookState& Notebook() {
  static NotebookState state;
  return state;
}

// The CR is sought in the whole text, so an 80-character first line gives an 80-character title
// here but 50 characters in TitleFromPage.
std::string TitleFromStore(const std::string& text) {
  size_t cr = text.find('\r');
  if (cr != std::string::npos) return text.substr(0, cr);
  return text.substr(0, kTitleScan);
}

std::string TitleFromPage(const std::string& text) {
  std::string head = text.substr(0, kTitleScan);
  size_t cr = head.find('\r');
  return cr != std::string::npos ? head.substr(0, cr) : head;
}

std::string TocLine(int noteNumber, const std::string& title) {
  return " " + std::to_string(noteNumber) + " : " + title;
}

}  // namespace qm
