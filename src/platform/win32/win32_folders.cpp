// The folder browser, the shell's properties sheet, file times and the shell's names;
// folders, the system colour dialog and the rows of colour lists.
#include <objbase.h>
#include <shlobj.h>

#include "platform/win32/win32.h"

namespace qm::win32 {

namespace {

// Wraps shell, file and common-dialog calls so that callers deal in strings and plain values, with
// failure coming back as false, an empty string or an empty list. The folder browser takes several
// steps: BrowseFolder hands a BrowseStart to the dialog through lParam, BrowseCallback applies it
// once the dialog exists, and the choice is then reduced to a folder path ending in a backslash.
// DrawColorListRow needs no such setup, since each list item carries its colour as its item data.
struct BrowseStart {
  std::string caption, folder;
};

int CALLBACK BrowseCallback(HWND browser, UINT message, LPARAM, LPARAM data) {
  if (message == BFFM_INITIALIZED) {
    const BrowseStart* start = reinterpret_cast<const BrowseStart*>(data);
    SetWindowTextA(browser, start->caption.c_str());
    // TRUE says the last argument is a path string; FALSE would make the shell read it as an item
    // ID list.
    if (!start->folder.empty()) SendMessageA(browser, BFFM_SETSELECTIONA, TRUE, LPARAM(start->folder.c_str()));
  }
  return 0;
}

// Seconds are dropped: 10:15:59 comes out as 10:15.
LocalTime Local(const FILETIME& utc) {
  FILETIME local{};
  SYSTEMTIME t{};
  FileTimeToLocalFileTime(&utc, &local);
  FileTimeToSystemTime(&local, &t);
  return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute};
}

}  // namespace

std::string BrowseFolder(const std::string& caption, const std::string& prompt, const std::string& startFolder,
                         bool showFiles) {
  BrowseStart start{caption, startFolder};
  // The tree selects a folder by its name without the closing "\" (a drive keeps it).
  if (start.folder.size() > 3 && start.folder.back() == '\\') start.folder.pop_back();
  HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  BROWSEINFOA info{};
  info.hwndOwner = MessageBoxOwner() ? MessageBoxOwner() : TheWindow().hwnd;
  info.lpszTitle = prompt.c_str();
  info.ulFlags = BIF_RETURNONLYFSDIRS | (showFiles ? BIF_BROWSEINCLUDEFILES : 0);
  info.lpfn = BrowseCallback;
  info.lParam = LPARAM(&start);
  std::string chosen;
  ModalLoop loop;
  if (LPITEMIDLIST item = SHBrowseForFolderA(&info)) {
    char path[MAX_PATH] = "";
    if (SHGetPathFromIDListA(item, path) && path[0]) chosen = path;
    CoTaskMemFree(item);
  }
  if (SUCCEEDED(com)) CoUninitialize();
  // With files shown the user may pick one: its folder is meant.
  DWORD attributes = chosen.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(chosen.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    size_t slash = chosen.find_last_of('\\');
    chosen = slash == std::string::npos ? std::string() : chosen.substr(0, slash);
  }
  if (!chosen.empty() && chosen.back() != '\\') chosen += '\\';
  return chosen;
}

std::string DesktopServices::BrowseForFolder(const std::string& caption, const std::string& prompt,
                                             const std::string& startFolder) {
  return BrowseFolder(caption, prompt, startFolder, false);
}

bool DesktopServices::ShowFileProperties(const std::string& path) {
  SHELLEXECUTEINFOA info{};
  info.cbSize = sizeof info;
  // The caller reports a failure itself; the shell's own box would say it twice.
  info.fMask = SEE_MASK_INVOKEIDLIST | SEE_MASK_FLAG_NO_UI;
  info.hwnd = MessageBoxOwner() ? MessageBoxOwner() : TheWindow().hwnd;
  // This verb comes from the item's shortcut menu handler, which SEE_MASK_INVOKEIDLIST makes the
  // shell ask.
  info.lpVerb = "properties";
  info.lpFile = path.c_str();
  info.nShow = SW_SHOWNORMAL;
  return ShellExecuteExA(&info) != FALSE;
}

bool ShellFacts::FileTimes(const std::string& path, LocalTime& written, LocalTime& accessed) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  // On failure both output times stay as the caller set them.
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return false;
  written = Local(data.ftLastWriteTime);
  accessed = Local(data.ftLastAccessTime);
  return true;
}

bool ShellFacts::LastWriteTime(const std::string& path, uint64_t& fileTime) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return false;
  fileTime = uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32 | data.ftLastWriteTime.dwLowDateTime;
  return true;
}

std::string ShellFacts::DisplayName(const std::string& path) {
  SHFILEINFOA info{};
  if (!SHGetFileInfoA(path.c_str(), 0, &info, sizeof info, SHGFI_DISPLAYNAME)) return "";
  return info.szDisplayName;
}

std::string ShellFacts::TypeName(const std::string& path) {
  SHFILEINFOA info{};
  if (!SHGetFileInfoA(path.c_str(), 0, &info, sizeof info, SHGFI_TYPENAME)) return "";
  return info.szTypeName;
}

// Returns bare names without the folder, in the order the file system gives them. An empty folder
// searches the current directory.
std::vector<std::string> FolderServices::ListFiles(const std::string& folder, const std::string& pattern) {
  std::vector<std::string> names;
  std::string base = folder;
  if (!base.empty() && base.back() != '\\') base += '\\';
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA((base + pattern).c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return names;
  // FindFirstFileA has already filled in the first match, so it is handled before asking for the
  // next.
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
  } while (FindNextFileA(find, &found));
  FindClose(find);
  return names;
}

// Creates just the last part of the path: it fails if the parent is missing or the folder already
// exists.
bool FolderServices::CreateFolder(const std::string& path) { return CreateDirectoryA(path.c_str(), nullptr) != 0; }

Folders& TheFolders() {
  static FolderServices folders;
  return folders;
}

bool RunColorDialog(HWND owner, Color& color, Color (&custom)[16]) {
  // ChooseColorA requires an array of exactly 16 custom colours and writes the user's edits into
  // it.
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
  // An empty list box can still ask for its focus to be drawn, with -1 as the item.
  if (d.itemID == UINT(-1)) return;
  HDC dc = d.hDC;
  Color back = Color(d.itemData) & 0xFFFFFF;
  HBRUSH brush = CreateSolidBrush(back);
  FillRect(dc, &d.rcItem, brush);
  DeleteObject(brush);
  int r = back & 0xFF, g = (back >> 8) & 0xFF, b = (back >> 16) & 0xFF;
  // Weighted brightness from 0 to 255 picks the readable text colour: yellow (255, 255, 0) gives
  // 225 and black text, blue (0, 0, 255) gives 29 and white text.
  Color text = (r * 299 + g * 587 + b * 114) / 1000 >= 128 ? RGB(0, 0, 0) : RGB(255, 255, 255);
  char label[256] = "";
  int n = int(SendMessageA(d.hwndItem, LB_GETTEXTLEN, d.itemID, 0));
  // LB_GETTEXT takes no buffer size, so the length is checked first; a text of 256 characters or
  // more is left blank.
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
    // A second frame one pixel further in makes the mark two pixels thick.
    InflateRect(&f, -1, -1);
    FrameRect(dc, &f, frame);
    DeleteObject(frame);
  }
  if ((d.itemState & ODS_FOCUS) && !(d.itemState & ODS_NOFOCUSRECT)) {
    RECT f = d.rcItem;
    // Two pixels in, the focus rectangle falls just inside the selection frame.
    InflateRect(&f, -2, -2);
    DrawFocusRect(dc, &f);
  }
}

}  // namespace qm::win32
