// The note page's search and repaint control on Win32, for find and replace.
#include "platform/win32/win32.h"

namespace qm::win32 {

int RichPage::FindText(const std::string& text, int from, bool matchCase) {
  Flush();
  FINDTEXTA request{{from, -1}, text.c_str()};
  return int(SendMessageA(hwnd, EM_FINDTEXT, FR_DOWN | (matchCase ? FR_MATCHCASE : 0), LPARAM(&request)));
}

void RichPage::SetRedraw(bool on) {
  Make();
  if (!hwnd) return;
  SendMessageA(hwnd, WM_SETREDRAW, on, 0);
  if (on) InvalidateRect(hwnd, nullptr, TRUE);
}

// Under Wine the rich edit paints no selection without the focus unless it keeps it for good.
void RichPage::ShowSelection() {
  Flush();
  SendMessageA(hwnd, EM_SETOPTIONS, ECOOP_OR, ECO_NOHIDESEL);
  SendMessageA(hwnd, EM_SCROLLCARET, 0, 0);
}

}  // namespace qm::win32
