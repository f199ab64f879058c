// Host (Linux) programs run from a Wine process: a program started so gives no handle to wait
// on, so the shell line leaves its exit status in a marker file that the caller waits for.
// Shared by the end-to-end tests and the stand-in programs in helpers/.
#pragma once

#include <windows.h>

#include <cstdlib>
#include <string>

namespace e2e {

// A word quoted for /bin/sh.
inline std::string ShellQuoted(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The host's path of a Windows path, quoted for /bin/sh; empty when Wine cannot tell.
inline std::string HostPathQuoted(const std::string& windowsPath) {
  using ToUnix = char*(CDECL*)(LPCWSTR);
  auto toUnix = reinterpret_cast<ToUnix>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  if (!toUnix) return "";
  int n = MultiByteToWideChar(CP_ACP, 0, windowsPath.c_str(), -1, nullptr, 0);
  std::wstring wide(size_t(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, windowsPath.c_str(), -1, &wide[0], n);
  char* unixPath = toUnix(wide.c_str());
  if (!unixPath) return "";
  std::string quoted = ShellQuoted(unixPath);
  HeapFree(GetProcessHeap(), 0, unixPath);
  return quoted;
}

// Runs a shell line on the host and waits for it; its exit status, or -1 when it could not
// be started or did not end within timeoutMs. The marker file is the caller's to name.
inline int RunOnHost(const std::string& line, const std::string& markerWindowsPath, int timeoutMs = 30000) {
  DeleteFileA(markerWindowsPath.c_str());
  const std::string part = HostPathQuoted(markerWindowsPath + ".part");
  // Written under another name first, so the status is never read half written.
  std::string shell = "/bin/sh -c \"" + line + "; echo $? > " + part + "; mv " + part + " " +
                      HostPathQuoted(markerWindowsPath) + "\"";
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessA(nullptr, &shell[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return -1;
  if (pi.hProcess) CloseHandle(pi.hProcess);
  if (pi.hThread) CloseHandle(pi.hThread);
  for (int waited = 0; waited <= timeoutMs; waited += 25) {
    HANDLE m = CreateFileA(markerWindowsPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (m != INVALID_HANDLE_VALUE) {
      char text[16] = "";
      DWORD got = 0;
      ReadFile(m, text, sizeof text - 1, &got, nullptr);
      CloseHandle(m);
      DeleteFileA(markerWindowsPath.c_str());
      return std::atoi(text);
    }
    Sleep(25);
  }
  return -1;
}

}  // namespace e2e
