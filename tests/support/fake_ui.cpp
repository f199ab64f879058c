// Plain-state controls for the unit tests.
#include "fake_ui.h"

#include <algorithm>

namespace qm::test {

int FakeWindow::MessageBox(const std::string& text, const std::string& caption, unsigned style,
                           bool owned) {
  ModalLoop loop;
  // The callback runs before the box is recorded, so messages does not hold it yet at that point.
  if (duringBox) duringBox();
  messages.push_back({text, caption, style});
  ownedBoxes.push_back(owned);
  if (!messageAnswers.empty()) {
    int a = messageAnswers.front();
    messageAnswers.pop_front();
    return a;
  }
  // The low four bits of the style select the buttons, and 4 is Yes/No: 0x24 masks to 4 and
  // answers Yes. Other button sets answer OK unless the test queued an answer.
  return (style & 0xF) == 4 ? kIdYes : kIdOk;
}

std::string FakeWindow::OpenFileDialog(const FileDialog& request) {
  ModalLoop loop;
  // Recorded ahead of the callback, which can therefore inspect the request. An empty queue gives
  // an empty path.
  dialogs.push_back(request);
  if (duringFileDialog) duringFileDialog();
  if (dialogAnswers.empty()) return "";
  std::string a = dialogAnswers.front();
  dialogAnswers.pop_front();
  return a;
}

std::string FakeWindow::SaveFileDialog(const FileDialog& request) { return OpenFileDialog(request); }

int FakeWindow::RunModalDialog(const DialogLayout& layout, DialogHandler& handler) {
  ModalLoop loop;
  dialogCaptions.push_back(layout.caption);
  FakeDialog dialog;
  // The layout's texts go in before OnInit, so the handler can read or replace them there. The
  // dialog is a local, so neither handler nor callback may keep a pointer to it.
  for (const DialogControl& c : layout.controls) dialog.texts[c.id] = c.text;
  handler.OnInit(dialog);
  if (onDialog) onDialog(dialog, handler);
  return dialog.result;
}

DialogHost* FakeWindow::ShowModelessDialog(const DialogLayout& layout, DialogHandler& handler) {
  dialogCaptions.push_back(layout.caption);
  // Each dialog has its own allocation, so the pointer returned stays valid when the vector grows.
  // The handler is kept by address and must outlive its use here.
  modeless.push_back(std::make_unique<FakeDialog>());
  modelessHandlers.push_back(&handler);
  FakeDialog& dialog = *modeless.back();
  for (const DialogControl& c : layout.controls) dialog.texts[c.id] = c.text;
  dialog.modelessHandler = &handler;
  handler.OnInit(dialog);
  return &dialog;
}

int FakeWindow::TrackPopupMenu(const std::vector<MenuEntry>& items, int x, int y) {
  ModalLoop loop;
  popups.push_back(items);
  popupPositions.push_back({x, y});
  if (popupAnswers.empty()) return 0;
  int a = popupAnswers.front();
  popupAnswers.pop_front();
  return a;
}

void FakeWindow::PaintStatusProgress(int percent, Color, Color) { progressSteps.push_back(percent); }

int FakeWindow::ErrorBoxes() const {
  return int(std::count_if(messages.begin(), messages.end(), [](const ShownMessage& m) {
    return m.caption == "Error Info :" || m.caption == "Info Erreur :";
  }));
}

void FakeList::InsertRow(int row, const std::string& t, Color c) {
  // A row out of range, such as -1, appends. A selection at or below the insertion point moves
  // down with its row: inserting at 1 turns a selected 1 into 2.
  if (row < 0 || row > int(rows.size())) row = int(rows.size());
  rows.insert(rows.begin() + row, {t, c});
  if (selected >= row) ++selected;
}

void FakeList::DeleteRow(int row) {
  if (!Valid(row)) return;
  rows.erase(rows.begin() + row);
  if (selected == row) selected = -1;
  else if (selected > row) --selected;
}

void FakePage::SetSelection(int s, int e) {
  int n = int(text.size());
  // A negative bound means the end of the text, so (0, -1) selects everything and (-1, -1) puts
  // the caret at the end. The start may stay greater than the end; the methods that use the
  // selection sort the two.
  if (s < 0) s = n;
  if (e < 0) e = n;
  selStart = std::min(s, n), selEnd = std::min(e, n);
}

int FakePage::LineFromChar(int position) {
  int line = 0;
  for (int i = 0; i < position && i < int(text.size()); ++i)
    if (text[i] == '\r') ++line;
  return line;
}

int FakePage::LineIndex(int line) {
  if (line <= 0) return 0;
  int seen = 0;
  for (int i = 0; i < int(text.size()); ++i) {
    if (text[i] == '\r') {
      ++seen;
      int next = i + 1 < int(text.size()) && text[i + 1] == '\n' ? i + 2 : i + 1;
      if (seen == line) return next;
    }
  }
  return -1;
}

std::string FakePage::SelectedText() {
  int s = std::min(selStart, selEnd), e = std::max(selStart, selEnd);
  return text.substr(size_t(s), size_t(e - s));
}

void FakePage::ReplaceSelection(const std::string& t) {
  int s = std::min(selStart, selEnd), e = std::max(selStart, selEnd);
  text.replace(size_t(s), size_t(e - s), t);
  // The caret lands after the new text before changed runs, so the callback sees the final state.
  selStart = selEnd = s + int(t.size());
  if (changed) changed();
}

void FakePage::Copy() {
  if (clipboard) *clipboard = SelectedText();
}

void FakePage::Cut() {
  // Copying has to come first, as the replacement empties the selection.
  Copy();
  ReplaceSelection("");
}

void FakePage::Paste() {
  if (clipboard) ReplaceSelection(*clipboard);
}

int FakePage::LineLength(int position) {
  // LineFromChar and LineIndex count the same '\r' characters, so the line is found and start is
  // not -1.
  int start = LineIndex(LineFromChar(position));
  size_t end = text.find('\r', size_t(start));
  return int((end == std::string::npos ? text.size() : end) - size_t(start));
}

int FakePage::FindText(const std::string& t, int from, bool matchCase) {
  auto fold = [matchCase](char c) { return !matchCase && c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  if (t.empty()) return -1;
  // A negative start searches from 0. Adding the length in the condition keeps text[i + k] in
  // bounds and ends the search at once when from lies past the end.
  for (size_t i = size_t(std::max(from, 0)); i + t.size() <= text.size(); ++i) {
    size_t k = 0;
    while (k < t.size() && fold(text[i + k]) == fold(t[k])) ++k;
    if (k == t.size()) return int(i);
  }
  return -1;
}

}  // namespace qm::test
