// Folders and external programs: listing, short names, the folder browser, running and waiting.
#include "platform/win32/win32.h"

#include <shlobj.h>

namespace qm::win32 {

namespace {

// Gives the program its folder and process services through one shared Tools object, which holds
// no state. Most of the care is in RunAndWait, which starts a hidden program and pumps this
// thread's messages until it ends; IsInput picks out the keyboard and mouse messages, frame area
// included, that the pump must not deliver.
bool IsInput(UINT m) {
  return (m >= WM_KEYFIRST && m <= WM_KEYLAST) || (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) ||
         (m >= WM_NCMOUSEMOVE && m <= WM_NCXBUTTONDBLCLK);
}

class Tools : public ToolServices {
 public:
  std::vector<std::string> ListFiles(const std::string& folder) override {
    std::vector<std::string> names;
    std::string pattern = folder;
    // C:\Data becomes C:\Data\*, while an empty folder gives a bare *, which lists the current
    // directory.
    if (!pattern.empty() && pattern.back() != '\\') pattern += '\\';
    pattern += '*';
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA(pattern.c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
      // This test also drops the entries . and .. because both are directories.
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    } while (FindNextFileA(h, &found));
    FindClose(h);
    return names;
  }

  std::string ShortPath(const std::string& path) override {
    char buffer[MAX_PATH];
    DWORD n = GetShortPathNameA(path.c_str(), buffer, MAX_PATH);
    // On a short buffer n is the size needed, so both that and failure fall back to the path as
    // given.
    return n == 0 || n >= MAX_PATH ? path : std::string(buffer, n);
  }

  std::string BrowseForFolder(const std::string& caption, const std::string& text, const std::string& start) override {
    return BrowseFolder(caption, text, start, true);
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
    ModalLoop loop;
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
  // Built on the first call and shared by every caller after it.
  static Tools tools;
  return tools;
}

}  // namespace qm::win32
