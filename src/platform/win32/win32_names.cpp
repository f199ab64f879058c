// Names for a program that speaks ANSI, from the system's wide ones.
#include "platform/win32/win32.h"

namespace qm::win32 {

// False when a character has no exact form in the code page.
static bool ToAnsi(const std::wstring& wide, std::string& ansi) {
  ansi.clear();
  if (wide.empty()) return true;
  // A UTF-8 code page holds every name, and refuses the flags that ask.
  bool utf8 = GetACP() == CP_UTF8;
  BOOL usedDefault = FALSE;
  DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
  BOOL* used = utf8 ? nullptr : &usedDefault;
  int n = WideCharToMultiByte(CP_ACP, flags, wide.data(), int(wide.size()), nullptr, 0, nullptr, used);
  if (n <= 0) return false;
  ansi.assign(size_t(n), '\0');
  WideCharToMultiByte(CP_ACP, flags, wide.data(), int(wide.size()), &ansi[0], n, nullptr, used);
  return !usedDefault;
}

// The extension of a name, or npos when it has none.
static size_t ExtensionStart(const std::wstring& path) {
  size_t dot = path.rfind(L'.'), slash = path.find_last_of(L"\\/");
  return dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash) ? std::wstring::npos : dot;
}

bool AnsiPath(const std::wstring& path, std::string& ansi) {
  if (ToAnsi(path, ansi)) return true;
  std::string lossy = ansi;
  DWORD size = GetShortPathNameW(path.c_str(), nullptr, 0);
  std::wstring shortPath(size, L'\0');
  DWORD n = size ? GetShortPathNameW(path.c_str(), &shortPath[0], size) : 0;
  shortPath.resize(n < size ? n : 0);
  // Short names come in capitals; the extension keeps the letters it was given ("Notes.qmz"
  // must stay a ".qmz"), which names the same file on a file system that ignores case.
  size_t longDot = ExtensionStart(path), shortDot = ExtensionStart(shortPath);
  if (longDot != std::wstring::npos && shortDot != std::wstring::npos &&
      path.size() - longDot == shortPath.size() - shortDot &&
      CompareStringOrdinal(&path[longDot], int(path.size() - longDot), &shortPath[shortDot],
                           int(shortPath.size() - shortDot), TRUE) == CSTR_EQUAL)
    shortPath.replace(shortDot, std::wstring::npos, path, longDot, std::wstring::npos);
  if (!shortPath.empty() && ToAnsi(shortPath, ansi)) return true;
  ansi = lossy;
  return false;
}

}  // namespace qm::win32
