// What the tool windows need beyond the generic dialog host: a status bar inside the dialog,
// the window's size at run time, and the system's cryptographic random bytes.
#include "platform/win32/win32.h"

#include <cstring>

namespace qm::win32 {

void SetDialogStatusParts(HWND bar, const std::vector<int>& rightEdges) {
  if (!bar) return;
  SendMessageA(bar, WM_SIZE, 0, 0);  // follow the dialog's present width first
  std::vector<int> edges(rightEdges);
  SendMessageA(bar, SB_SETPARTS, WPARAM(edges.size()), LPARAM(edges.data()));
}

void SetDialogStatusText(HWND bar, int part, const std::string& text) {
  if (bar) SendMessageA(bar, SB_SETTEXTA, WPARAM(part), LPARAM(text.c_str()));
}

void SetDialogStatusIcon(HWND bar, int part, const std::string& icon) {
  if (!bar) return;
  HANDLE image = LoadImageA(GetModuleHandleA(nullptr), icon.c_str(), IMAGE_ICON, 16, 16, LR_SHARED);
  SendMessageA(bar, SB_SETICON, WPARAM(part), LPARAM(image));
}

void SetDialogWindowSize(HWND dialog, int width, int height) {
  SetWindowPos(dialog, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The status bars keep to the bottom edge.
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    char name[32] = "";
    GetClassNameA(c, name, sizeof name);
    if (lstrcmpiA(name, STATUSCLASSNAMEA) == 0) SendMessageA(c, WM_SIZE, 0, 0);
  }
  // Controls moved or shown with the new size would otherwise keep stale frames.
  RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void DialogClientSize(HWND dialog, int& width, int& height) {
  RECT r{};
  GetClientRect(dialog, &r);
  width = r.right - r.left, height = r.bottom - r.top;
}

void SetListBoxRows(HWND list, const std::vector<std::string>& rows) {
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  size_t bytes = 0;
  for (const std::string& row : rows) bytes += row.size() + 1;
  SendMessageA(list, LB_INITSTORAGE, WPARAM(rows.size()), LPARAM(bytes));
  for (const std::string& row : rows) SendMessageA(list, LB_ADDSTRING, 0, LPARAM(row.c_str()));
}

void SetListBoxRow(HWND list, int row, const std::string& text) {
  LRESULT selected = SendMessageA(list, LB_GETCURSEL, 0, 0), top = SendMessageA(list, LB_GETTOPINDEX, 0, 0);
  if (SendMessageA(list, LB_DELETESTRING, WPARAM(row), 0) == LB_ERR) return;
  SendMessageA(list, LB_INSERTSTRING, WPARAM(row), LPARAM(text.c_str()));
  if (selected == row) SendMessageA(list, LB_SETCURSEL, WPARAM(row), 0);
  SendMessageA(list, LB_SETTOPINDEX, WPARAM(top), 0);
}

void DeleteListBoxRow(HWND list, int row) {
  LRESULT selected = SendMessageA(list, LB_GETCURSEL, 0, 0);
  if (SendMessageA(list, LB_DELETESTRING, WPARAM(row), 0) == LB_ERR) return;
  // Stated here rather than left to the control, which differs between systems.
  WPARAM now = selected == LB_ERR || selected == row ? WPARAM(-1) : WPARAM(selected > row ? selected - 1 : selected);
  SendMessageA(list, LB_SETCURSEL, now, 0);
}

// Drawing off alone keeps a list box from setting its scroll bar for every row added, but
// Wine's answers WM_SETREDRAW TRUE by repainting the scroll bar at once (3 ms with the default
// theme); out of sight (without WS_VISIBLE) alone, it draws nothing but sets its scroll range
// for every row. Both, and drawing back on while still out of sight, leave one paint of the
// list and its frame: the frame too, or a list shown again by its style alone keeps its border
// of before.
bool ListBoxOutOfSight(HWND list) {
  SendMessageA(list, WM_SETREDRAW, FALSE, 0);
  LONG_PTR style = GetWindowLongPtrA(list, GWL_STYLE);
  if (!(style & WS_VISIBLE)) return false;
  SetWindowLongPtrA(list, GWL_STYLE, style & ~WS_VISIBLE);
  return true;
}

void ListBoxBackInSight(HWND list, bool shown) {
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);  // may show or hide the scroll bar: style read after
  if (!shown) return;
  SetWindowLongPtrA(list, GWL_STYLE, GetWindowLongPtrA(list, GWL_STYLE) | WS_VISIBLE);
  RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

void HoldListBoxDrawing(HWND list, bool held) {
  static const char kHeld[] = "qm_list_held";
  if (held) {
    if (!(GetWindowLongPtrA(list, GWL_STYLE) & WS_VISIBLE) || !SetPropA(list, kHeld, HANDLE(1))) return;
    ListBoxOutOfSight(list);
  } else if (RemovePropA(list, kHeld)) {
    ListBoxBackInSight(list, true);
  }
}

bool DesktopServices::PutClipboardText(const std::string& text) {
  if (!OpenClipboard(TheWindow().hwnd)) return false;
  EmptyClipboard();
  bool ok = false;
  if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1)) {
    memcpy(GlobalLock(memory), text.c_str(), text.size() + 1);
    GlobalUnlock(memory);
    ok = SetClipboardData(CF_TEXT, memory) != nullptr;
    if (!ok) GlobalFree(memory);
  }
  CloseClipboard();
  return ok;
}

bool SystemRandom::Fill(void* bytes, size_t size) {
  // RtlGenRandom, exported by name as SystemFunction036.
  using GenRandom = BOOLEAN(WINAPI*)(PVOID, ULONG);
  static GenRandom gen = [] {
    HMODULE advapi = LoadLibraryA("advapi32.dll");
    return advapi ? reinterpret_cast<GenRandom>(reinterpret_cast<void*>(GetProcAddress(advapi, "SystemFunction036")))
                  : nullptr;
  }();
  if (!gen) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return false;
  }
  if (gen(bytes, ULONG(size))) return true;
  SetLastError(ERROR_GEN_FAILURE);
  return false;
}

}  // namespace qm::win32
