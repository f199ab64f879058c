// The folder browser, the shell's properties sheet, file times and the shell's names.
#include <objbase.h>
#include <shlobj.h>

#include "platform/win32/win32.h"

namespace qm::win32 {

namespace {

struct BrowseStart {
  std::string caption, folder;
};

int CALLBACK BrowseCallback(HWND browser, UINT message, LPARAM, LPARAM data) {
  if (message == BFFM_INITIALIZED) {
    const BrowseStart* start = reinterpret_cast<const BrowseStart*>(data);
    SetWindowTextA(browser, start->caption.c_str());
    if (!start->folder.empty()) SendMessageA(browser, BFFM_SETSELECTIONA, TRUE, LPARAM(start->folder.c_str()));
  }
  return 0;
}

LocalTime Local(const FILETIME& utc) {
  FILETIME local{};
  SYSTEMTIME t{};
  FileTimeToLocalFileTime(&utc, &local);
  FileTimeToSystemTime(&local, &t);
  return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute};
}

}  // namespace

std::string DesktopServices::BrowseForFolder(const std::string& caption, const std::string& prompt,
                                             const std::string& startFolder) {
  BrowseStart start{caption, startFolder};
  // The tree selects a folder by its name without the closing "\" (a drive keeps it).
  if (start.folder.size() > 3 && start.folder.back() == '\\') start.folder.pop_back();
  HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  BROWSEINFOA info{};
  info.hwndOwner = MessageBoxOwner() ? MessageBoxOwner() : TheWindow().hwnd;
  info.lpszTitle = prompt.c_str();
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  info.lpfn = BrowseCallback;
  info.lParam = LPARAM(&start);
  std::string chosen;
  if (LPITEMIDLIST item = SHBrowseForFolderA(&info)) {
    char path[MAX_PATH] = "";
    if (SHGetPathFromIDListA(item, path) && path[0]) {
      chosen = path;
      if (chosen.back() != '\\') chosen += '\\';
    }
    CoTaskMemFree(item);
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return chosen;
}

bool DesktopServices::ShowFileProperties(const std::string& path) {
  SHELLEXECUTEINFOA info{};
  info.cbSize = sizeof info;
  // The caller reports a failure itself; the shell's own box would say it twice.
  info.fMask = SEE_MASK_INVOKEIDLIST | SEE_MASK_FLAG_NO_UI;
  info.hwnd = MessageBoxOwner() ? MessageBoxOwner() : TheWindow().hwnd;
  info.lpVerb = "properties";
  info.lpFile = path.c_str();
  info.nShow = SW_SHOWNORMAL;
  return ShellExecuteExA(&info) != FALSE;
}

bool ShellFacts::FileTimes(const std::string& path, LocalTime& written, LocalTime& accessed) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return false;
  written = Local(data.ftLastWriteTime);
  accessed = Local(data.ftLastAccessTime);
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

}  // namespace qm::win32
