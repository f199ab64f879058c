// Folders and external programs: listing, short names, the folder browser, running and waiting.
#include "platform/win32/win32.h"

#include <shlobj.h>

namespace qm::win32 {

namespace {

struct BrowseStart {
  std::string caption, start;
};

int CALLBACK BrowseCallback(HWND browser, UINT message, LPARAM, LPARAM data) {
  if (message == BFFM_INITIALIZED) {
    const BrowseStart* s = reinterpret_cast<const BrowseStart*>(data);
    SetWindowTextA(browser, s->caption.c_str());
    if (!s->start.empty()) SendMessageA(browser, BFFM_SETSELECTIONA, TRUE, LPARAM(s->start.c_str()));
  }
  return 0;
}

bool IsInput(UINT m) {
  return (m >= WM_KEYFIRST && m <= WM_KEYLAST) || (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) ||
         (m >= WM_NCMOUSEMOVE && m <= WM_NCXBUTTONDBLCLK);
}

class Tools : public ToolServices {
 public:
  std::vector<std::string> ListFiles(const std::string& folder) override {
    std::vector<std::string> names;
    std::string pattern = folder;
    if (!pattern.empty() && pattern.back() != '\\') pattern += '\\';
    pattern += '*';
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA(pattern.c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    } while (FindNextFileA(h, &found));
    FindClose(h);
    return names;
  }

  std::string ShortPath(const std::string& path) override {
    char buffer[MAX_PATH];
    DWORD n = GetShortPathNameA(path.c_str(), buffer, MAX_PATH);
    return n == 0 || n >= MAX_PATH ? path : std::string(buffer, n);
  }

  std::string BrowseForFolder(const std::string& caption, const std::string& text, const std::string& start) override {
    BrowseStart s{caption, start};
    if (s.start.size() > 3 && s.start.back() == '\\') s.start.pop_back();
    BROWSEINFOA info{};
    info.hwndOwner = MessageBoxOwner() ? MessageBoxOwner() : TheWindow().hwnd;
    info.lpszTitle = text.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_BROWSEINCLUDEFILES;
    info.lpfn = BrowseCallback;
    info.lParam = LPARAM(&s);
    LPITEMIDLIST item = SHBrowseForFolderA(&info);
    if (!item) return "";
    char path[MAX_PATH] = "";
    BOOL ok = SHGetPathFromIDListA(item, path);
    CoTaskMemFree(item);
    if (!ok || !*path) return "";
    std::string folder = path;
    // With files shown the user may pick one: its folder is meant.
    DWORD attributes = GetFileAttributesA(folder.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      size_t slash = folder.find_last_of('\\');
      if (slash == std::string::npos) return "";
      folder.resize(slash);
    }
    if (folder.back() != '\\') folder += '\\';
    return folder;
  }

  bool RunAndWait(const std::string& program, const std::string& commandLine, const std::string& workingDir,
                  uint32_t& exitCode) override {
    STARTUPINFOA start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESHOWWINDOW;
    start.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION process{};
    std::string line = commandLine;  // CreateProcessA may write into it
    if (!CreateProcessA(program.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr,
                        workingDir.empty() ? nullptr : workingDir.c_str(), &start, &process))
      return false;
    CloseHandle(process.hThread);
    // Windows keep painting while the tool runs; the user's input waits for the end.
    for (;;) {
      DWORD woke = MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, INFINITE, QS_ALLINPUT);
      if (woke != WAIT_OBJECT_0 + 1) break;
      MSG msg;
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
          PostQuitMessage(int(msg.wParam));
          break;
        }
        if (IsInput(msg.message)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
    }
    DWORD code = 0;
    if (GetExitCodeProcess(process.hProcess, &code)) exitCode = code;
    CloseHandle(process.hProcess);
    return true;
  }
};

}  // namespace

ToolServices& TheTools() {
  static Tools tools;
  return tools;
}

}  // namespace qm::win32
