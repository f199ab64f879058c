// A stand-in lame.exe that hands the conversion to the real LAME encoder of the host
// (/usr/bin/lame) and exits with its status. A Linux program started from Wine gives no handle
// to wait on, so the shell line writes the status into a marker file that this program waits
// for. Beside it, "lame-args.txt" receives the arguments it was given, "lame-errors.txt" the
// encoder's messages; a file "lame-fail.txt" makes it pass the encoder an option it refuses (a
// real failure), "lame-slow.txt" makes it wait 3 s first.
#include <windows.h>

#include <string>

#include "../host_shell.h"

namespace {

std::string Folder() {
  char self[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string path(self, n);
  return path.substr(0, path.find_last_of('\\') + 1);
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  const std::string folder = Folder();
  std::string record;
  for (int i = 1; i < __argc; ++i) record += std::string(i > 1 ? "\t" : "") + __argv[i];
  HANDLE f = CreateFileA((folder + "lame-args.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f != INVALID_HANDLE_VALUE) {
    DWORD wrote = 0;
    WriteFile(f, record.data(), DWORD(record.size()), &wrote, nullptr);
    CloseHandle(f);
  }
  if (__argc < 3) return 2;

  // Options first, then the two paths, as the encoder takes them.
  std::string line = "/usr/bin/lame --quiet";
  if (Exists(folder + "lame-fail.txt")) line += " --preset no-such-preset";
  if (Exists(folder + "lame-slow.txt")) line = "sleep 3; " + line;
  for (int i = 1; i < __argc - 2; ++i) line += " " + e2e::ShellQuoted(__argv[i]);
  line += " " + e2e::HostPathQuoted(__argv[__argc - 2]) + " " + e2e::HostPathQuoted(__argv[__argc - 1]);
  line += " 2> " + e2e::HostPathQuoted(folder + "lame-errors.txt");

  int status = e2e::RunOnHost(line, folder + "lame-status.txt", 120000);
  return status < 0 ? 4 : status;
}
