// Folders, the system colour dialog and the rows of colour lists.
#include "platform/win32/win32.h"

namespace qm::win32 {

std::vector<std::string> FolderServices::ListFiles(const std::string& folder, const std::string& pattern) {
  std::vector<std::string> names;
  std::string base = folder;
  if (!base.empty() && base.back() != '\\') base += '\\';
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA((base + pattern).c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
  } while (FindNextFileA(find, &found));
  FindClose(find);
  return names;
}

bool FolderServices::CreateFolder(const std::string& path) { return CreateDirectoryA(path.c_str(), nullptr) != 0; }

Folders& TheFolders() {
  static FolderServices folders;
  return folders;
}

bool RunColorDialog(HWND owner, Color& color, Color (&custom)[16]) {
  COLORREF colors[16];
  for (int i = 0; i < 16; ++i) colors[i] = custom[i];
  CHOOSECOLORA request{};
  request.lStructSize = sizeof request;
  request.hwndOwner = owner;
  request.rgbResult = color;
  request.lpCustColors = colors;
  request.Flags = CC_ANYCOLOR | CC_RGBINIT;
  // The user may edit the custom colours and still cancel; they are kept either way.
  BOOL ok = ChooseColorA(&request);
  for (int i = 0; i < 16; ++i) custom[i] = colors[i];
  if (!ok) return false;
  color = request.rgbResult & 0xFFFFFF;
  return true;
}

void DrawColorListRow(const DRAWITEMSTRUCT& d) {
  if (d.itemID == UINT(-1)) return;
  HDC dc = d.hDC;
  Color back = Color(d.itemData) & 0xFFFFFF;
  HBRUSH brush = CreateSolidBrush(back);
  FillRect(dc, &d.rcItem, brush);
  DeleteObject(brush);
  int r = back & 0xFF, g = (back >> 8) & 0xFF, b = (back >> 16) & 0xFF;
  Color text = (r * 299 + g * 587 + b * 114) / 1000 >= 128 ? RGB(0, 0, 0) : RGB(255, 255, 255);
  char label[256] = "";
  int n = int(SendMessageA(d.hwndItem, LB_GETTEXTLEN, d.itemID, 0));
  if (n > 0 && n < int(sizeof label)) SendMessageA(d.hwndItem, LB_GETTEXT, d.itemID, LPARAM(label));
  RECT t = d.rcItem;
  t.left += 4;
  int oldMode = SetBkMode(dc, TRANSPARENT);
  COLORREF oldColor = SetTextColor(dc, text);
  DrawTextA(dc, label, -1, &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SetTextColor(dc, oldColor);
  SetBkMode(dc, oldMode);
  // The selected row keeps its own colour: a frame in the text colour marks it.
  if (d.itemState & ODS_SELECTED) {
    HBRUSH frame = CreateSolidBrush(text);
    RECT f = d.rcItem;
    FrameRect(dc, &f, frame);
    InflateRect(&f, -1, -1);
    FrameRect(dc, &f, frame);
    DeleteObject(frame);
  }
  if ((d.itemState & ODS_FOCUS) && !(d.itemState & ODS_NOFOCUSRECT)) {
    RECT f = d.rcItem;
    InflateRect(&f, -2, -2);
    DrawFocusRect(dc, &f);
  }
}

}  // namespace qm::win32
