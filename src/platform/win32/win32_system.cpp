// Files and kernel services on Win32: one or two system calls per method.
#include "platform/win32/win32.h"

#include <shlwapi.h>

namespace qm::win32 {

// Turns Win32 calls into plain results for the rest of the program: bool, -1 or an empty string
// stands for failure. Files moves whole files between disk and std::string, and its read and write
// loops put the failing call's error code back after closing the handle, so Kernel::LastError and
// then Kernel::ErrorText can explain it. Kernel also lets a second copy of the program find a
// running one, through a named mutex and a search of window titles. Nothing is kept between calls
// except what Windows itself holds.
bool Files::ReadFile(const std::string& path, std::string& data, uint64_t maxBytes) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  data.clear();
  // Straight into the string, sized by the file: a 1.6 MB raw record file in one call. The
  // loop still ends on the first empty read, for a file that grows or shrinks meanwhile.
  LARGE_INTEGER size{};
  uint64_t expected = GetFileSizeEx(h, &size) && size.QuadPart > 0 ? uint64_t(size.QuadPart) : 0;
  // One byte more than the file, so a file of 100,000 bytes comes whole in the first read of
  // 100,001 and the second read, returning 0, ends the loop. The limits are 64 KB, which also
  // serves when the size is unknown, and 16 MB.
  size_t chunk = size_t(std::min<uint64_t>(std::max<uint64_t>(expected + 1, 65536), 1u << 24));
  bool ok = true;
  // Reaching maxBytes also ends the loop with success: a longer file yields just its first
  // maxBytes bytes.
  while (data.size() < maxBytes) {
    size_t have = data.size();
    DWORD want = DWORD(std::min<uint64_t>(chunk, maxBytes - have)), got = 0;
    data.resize(have + want);
    if (!::ReadFile(h, &data[have], want, &got, nullptr)) {
      data.resize(have);
      ok = false;
      break;
    }
    data.resize(have + got);
    if (got == 0) break;
  }
  // Saved before CloseHandle, which may change the thread's last error.
  DWORD error = GetLastError();
  CloseHandle(h);
  if (!ok) ::SetLastError(error);
  return ok;
}

bool Files::WriteFile(const std::string& path, const std::string& data) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  size_t done = 0;
  bool ok = true;
  while (ok && done < data.size()) {
    DWORD wrote = 0;
    DWORD chunk = DWORD(std::min<size_t>(data.size() - done, 1 << 20));
    // A write that runs out of room writes what fits and succeeds; the next one tells why.
    ok = ::WriteFile(h, data.data() + done, chunk, &wrote, nullptr);
    if (ok && wrote == 0) {
      ok = false;
      ::SetLastError(ERROR_DISK_FULL);
    }
    done += wrote;
  }
  ok = ok && FlushFileBuffers(h);
  DWORD error = GetLastError();
  ok = CloseHandle(h) && ok;
  if (!ok) ::SetLastError(error ? error : ERROR_WRITE_FAULT);
  return ok;
}

bool Files::ReplaceFile(const std::string& from, const std::string& to) {
  // Another program reading the target for a moment (a virus scanner, an indexer, a backup)
  // makes the replace fail; half a second of retries outlasts such a read.
  for (int attempt = 0;; ++attempt) {
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    DWORD error = GetLastError();
    bool busy = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
    // Attempts 0 to 20 make 21 tries with 20 sleeps of 25 ms between them. Other errors, such as a
    // missing source, return at once.
    if (!busy || attempt >= 20) return false;
    Sleep(25);
    SetLastError(error);
  }
}

bool Files::DeleteFile(const std::string& path) { return ::DeleteFileA(path.c_str()); }

bool Files::CopyFile(const std::string& src, const std::string& dst) {
  return ::CopyFileA(src.c_str(), dst.c_str(), FALSE);
}

// Gives -1 for a missing path and for a directory, so 0 means an existing empty file.
int64_t Files::FileSize(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA info;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &info)) return -1;
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return -1;
  return (int64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
}

// A failed call comes back as INVALID_FILE_ATTRIBUTES, 0xFFFFFFFF; compare with it before testing
// single bits, as every bit is set in it.
uint32_t Files::GetAttributes(const std::string& path) { return GetFileAttributesA(path.c_str()); }

bool Files::SetAttributes(const std::string& path, uint32_t attributes) {
  // FILE_ATTRIBUTE_NORMAL is how Win32 writes "no attributes", so a mask of 0 clears them.
  return SetFileAttributesA(path.c_str(), attributes ? attributes : FILE_ATTRIBUTE_NORMAL);
}

std::string Files::GetCurrentDir() {
  char buffer[MAX_PATH * 4];
  DWORD n = GetCurrentDirectoryA(sizeof buffer, buffer);
  // With a buffer too small, n is the size needed and not a length; that case and failure both
  // give an empty string.
  return std::string(buffer, n < sizeof buffer ? n : 0);
}

bool Files::SetCurrentDir(const std::string& path) { return SetCurrentDirectoryA(path.c_str()); }

uint32_t Kernel::LastError() { return GetLastError(); }
// The leading :: reaches the Win32 function; without it the method would call itself.
void Kernel::SetLastError(uint32_t code) { ::SetLastError(code); }

std::string Kernel::ErrorText(uint32_t code) {
  char* text = nullptr;
  // With ALLOCATE_BUFFER the system stores a pointer to its own buffer in text, hence the cast of
  // its address and the LocalFree below. IGNORE_INSERTS leaves marks like %1 alone, as no
  // arguments are passed.
  DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                               FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string result = n && text ? std::string(text, n) : std::string();
  if (text) LocalFree(text);
  return result;
}

std::string Kernel::ProgramFolder() {
  wchar_t buffer[MAX_PATH * 4];
  DWORD n = GetModuleFileNameW(nullptr, buffer, MAX_PATH * 4);
  std::string path;
  AnsiPath(std::wstring(buffer, n), path);  // a folder without a usable name is told at start
  // Keeps the final backslash, so a file name can be appended directly: C:\Apps\x.exe gives
  // C:\Apps\. Without a backslash, npos + 1 wraps to 0 and the result is empty.
  return path.substr(0, path.rfind('\\') + 1);
}

void Kernel::SetHighPriority(bool high) {
  SetPriorityClass(GetCurrentProcess(), high ? HIGH_PRIORITY_CLASS : NORMAL_PRIORITY_CLASS);
}

// Wraps to 0 after about 49.7 days; unsigned subtraction of two readings still gives the right
// interval across the wrap.
uint32_t Kernel::TickCount() { return GetTickCount(); }

bool Kernel::MutexExists(const std::string& name) {
  HANDLE h = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, name.c_str());
  if (!h) return false;
  CloseHandle(h);
  return true;
}

// The handle is not kept, so the mutex lives until the process ends and MutexExists finds it from
// another copy.
void Kernel::CreateOwnedMutex(const std::string& name) { CreateMutexA(nullptr, TRUE, name.c_str()); }

namespace {
struct PeerSearch {
  std::string part;
  HWND found = nullptr;
};

// Returning TRUE goes on to the next top-level window, FALSE stops at the first match. The title
// is lowered here and the searched part in SendDropToPeer, which makes the match ignore case.
BOOL CALLBACK FindPeer(HWND hwnd, LPARAM lp) {
  auto* search = reinterpret_cast<PeerSearch*>(lp);
  char title[512];
  int n = GetWindowTextA(hwnd, title, sizeof title);
  if (n <= 0) return TRUE;
  CharLowerBuffA(title, DWORD(n));
  if (std::string(title, size_t(n)).find(search->part) != std::string::npos) {
    search->found = hwnd;
    return FALSE;
  }
  return TRUE;
}
}  // namespace

bool Kernel::SendDropToPeer(const std::string& titlePart) {
  PeerSearch search{titlePart};
  CharLowerBuffA(&search.part[0], DWORD(search.part.size()));
  const DWORD start = GetTickCount();
  for (;;) {
    EnumWindows(FindPeer, LPARAM(&search));
    if (search.found) break;
    if (GetTickCount() - start >= 5000) return false;
    Sleep(100);
  }
  // The running copy handles the drop inside any box it shows, and the open may show one of
  // its own: a second copy that waited for the answer would hang with it.
  DWORD_PTR result = 0;
  SendMessageTimeoutA(search.found, WM_DROPFILES, 1, 0, SMTO_ABORTIFHUNG, 5000, &result);
  return true;
}

// The pair of -1 values asks Windows to remove as many pages as it can from the working set; they
// come back when touched.
void Kernel::TrimWorkingSet() { SetProcessWorkingSetSize(GetCurrentProcess(), SIZE_T(-1), SIZE_T(-1)); }

// Locking brings every page in at once (under Wine an mlock): half the time of faulting them in
// one by one on Linux, where a page fault of a virtual machine costs microseconds.
void Kernel::BringIn(void* memory, size_t bytes) {
  if (VirtualLock(memory, bytes)) VirtualUnlock(memory, bytes);
}

std::string Kernel::ByteSizeText(int64_t bytes) {
  char buffer[64];
  StrFormatByteSize64A(bytes, buffer, sizeof buffer);
  return buffer;
}

std::string Kernel::FormatDate(const std::string& picture) {
  char buffer[256];
  // The null time means today, and the flags must be 0 when a picture is given.
  int n = GetDateFormatA(LOCALE_USER_DEFAULT, 0, nullptr, picture.c_str(), buffer, sizeof buffer);
  return n > 0 ? std::string(buffer) : std::string();
}

std::string Kernel::FormatTime(const std::string& picture) {
  char buffer[64];
  int n = GetTimeFormatA(LOCALE_USER_DEFAULT, 0, nullptr, picture.c_str(), buffer, sizeof buffer);
  return n > 0 ? std::string(buffer) : std::string();
}

LocalTime Kernel::LocalNow() {
  SYSTEMTIME t;
  GetLocalTime(&t);
  return LocalTime{t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

}  // namespace qm::win32
