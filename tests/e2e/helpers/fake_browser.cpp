// A stand-in web browser: appends one line to "browser.txt" beside itself with the arguments it
// was started with (separated by a tab when there are several), then ends. A test sets it as
// the program's browser and reads back exactly which address was opened, and how often.
#include <windows.h>

#include <cstdlib>
#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  char self[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string path(self, n);
  path = path.substr(0, path.find_last_of('\\') + 1) + "browser.txt";

  std::string line;
  for (int i = 1; i < __argc; ++i) {
    if (i > 1) line += '\t';
    line += __argv[i];
  }
  line += "\r\n";

  // Starts that overlap take turns: the file is opened for appending without sharing.
  for (int attempt = 0; attempt < 200; ++attempt) {
    HANDLE f = CreateFileA(path.c_str(), FILE_APPEND_DATA, 0, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f != INVALID_HANDLE_VALUE) {
      DWORD wrote = 0;
      WriteFile(f, line.data(), DWORD(line.size()), &wrote, nullptr);
      CloseHandle(f);
      return 0;
    }
    Sleep(10);
  }
  return 1;
}
