// Shell integration and the machine's figures on Win32: registry, Startup folder, shell links,
// resources, environment, memory and disk space.
#include "platform/win32/win32.h"

#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>

namespace qm::win32 {

// The last error of a call that failed; never 0, so that a failure is not taken for success.
static uint32_t LastErrorOf(DWORD fallback) {
  // Must be read straight after the failed call, since another system call may replace it.
  DWORD error = GetLastError();
  return error ? error : fallback;
}

// Creates the key, with any missing parents, when it is not there. An empty name writes the key's
// default value.
uint32_t SystemShell::SetClassesValue(const std::string& key, const std::string& name,
                                      const std::string& data) {
  HKEY handle;
  LONG error = RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                               KEY_ALL_ACCESS, nullptr, &handle, nullptr);
  if (error != ERROR_SUCCESS) return uint32_t(error);
  // The size of a string value counts its closing null, hence the extra byte.
  error = RegSetValueExA(handle, name.empty() ? nullptr : name.c_str(), 0, REG_SZ,
                         reinterpret_cast<const BYTE*>(data.c_str()), DWORD(data.size() + 1));
  RegCloseKey(handle);
  return uint32_t(error);
}

// On any error data is left empty. A value of size zero is a success with empty data.
uint32_t SystemShell::QueryClassesValue(const std::string& key, const std::string& name,
                                        std::string& data) {
  data.clear();
  HKEY handle;
  LONG error = RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_QUERY_VALUE, &handle);
  if (error != ERROR_SUCCESS) return uint32_t(error);
  const char* value = name.empty() ? nullptr : name.c_str();
  DWORD size = 0;
  // With no buffer, the call only reports the size needed.
  error = RegQueryValueExA(handle, value, nullptr, nullptr, nullptr, &size);
  if (error == ERROR_SUCCESS && size > 0) {
    // The value may grow between the two calls; ERROR_MORE_DATA then tells.
    std::string buffer(size, '\0');
    error = RegQueryValueExA(handle, value, nullptr, nullptr, reinterpret_cast<BYTE*>(&buffer[0]), &size);
    // Cuts at the first null, or at the size read when there is none: "abc" stored with its null
    // has size 4, the null is at 3, and data becomes "abc".
    if (error == ERROR_SUCCESS) data = buffer.substr(0, std::min<size_t>(size, buffer.find('\0')));
  }
  RegCloseKey(handle);
  return uint32_t(error);
}

uint32_t SystemShell::CountClassesSubkeys(const std::string& key, int& count) {
  count = 0;
  HKEY handle;
  LONG error = RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_QUERY_VALUE, &handle);
  if (error != ERROR_SUCCESS) return uint32_t(error);
  DWORD subkeys = 0;
  error = RegQueryInfoKeyA(handle, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr);
  RegCloseKey(handle);
  count = int(subkeys);
  return uint32_t(error);
}

uint32_t SystemShell::DeleteClassesKey(const std::string& key) {
  // RegDeleteKeyA refuses a key that still has subkeys, so these must be deleted first.
  return uint32_t(RegDeleteKeyA(HKEY_CLASSES_ROOT, key.c_str()));
}

uint32_t SystemShell::DeleteClassesValue(const std::string& key, const std::string& name) {
  HKEY handle;
  LONG error = RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_SET_VALUE, &handle);
  if (error != ERROR_SUCCESS) return uint32_t(error);
  error = RegDeleteValueA(handle, name.empty() ? nullptr : name.c_str());
  RegCloseKey(handle);
  return uint32_t(error);
}

uint32_t SystemShell::StartupFolder(bool create, std::string& folder) {
  char buffer[MAX_PATH] = "";
  ::SetLastError(0);  // the call does not always set one
  if (!SHGetSpecialFolderPathA(nullptr, buffer, CSIDL_STARTUP, create ? TRUE : FALSE)) {
    folder.clear();
    return LastErrorOf(ERROR_PATH_NOT_FOUND);
  }
  // Wine gives the path even when a file stands where the folder should be.
  DWORD attributes = GetFileAttributesA(buffer);
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    folder.clear();
    // Tells a missing folder from a file standing in its place, which gives ERROR_DIRECTORY.
    return attributes == INVALID_FILE_ATTRIBUTES ? LastErrorOf(ERROR_PATH_NOT_FOUND) : ERROR_DIRECTORY;
  }
  folder = buffer;
  // Dropped so that a caller can add a backslash and a name without doubling it.
  if (!folder.empty() && folder.back() == '\\') folder.pop_back();
  return folder.empty() ? ERROR_PATH_NOT_FOUND : 0;
}

// Returns one HRESULT for each step tried, in order, and stops at the first failure, so the last
// entry tells the outcome. A full success gives eleven: two to start COM and create the object,
// seven settings, the file interface and the save.
std::vector<uint32_t> SystemShell::CreateShellLink(const ShellLink& link, const std::string& path) {
  std::vector<uint32_t> results;
  auto step = [&results](HRESULT hr) {
    results.push_back(uint32_t(hr));
    return SUCCEEDED(hr);
  };
  // S_FALSE, for a thread already initialised, counts as success and still needs its
  // CoUninitialize. A failure must not be balanced by one, hence the early return.
  if (!step(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return results;
  IShellLinkA* shellLink = nullptr;
  if (step(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                            reinterpret_cast<void**>(&shellLink))) &&
      step(shellLink->SetPath(link.target.c_str())) &&
      step(shellLink->SetWorkingDirectory(link.workingDirectory.c_str())) &&
      step(shellLink->SetDescription(link.description.c_str())) &&
      step(shellLink->SetArguments(link.arguments.c_str())) &&
      step(shellLink->SetHotkey(link.hotkey)) &&
      step(shellLink->SetShowCmd(link.showCommand)) &&
      step(shellLink->SetIconLocation(link.iconFile.c_str(), link.iconIndex))) {
    IPersistFile* file = nullptr;
    if (step(shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
      // One byte of ANSI text never becomes more than one wide unit, so the path's length plus the
      // null is always enough.
      std::wstring wide(path.size() + 1, L'\0');
      int n = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, &wide[0], int(wide.size()));
      step(n > 0 ? file->Save(wide.c_str(), TRUE) : HRESULT_FROM_WIN32(GetLastError()));
      file->Release();
    }
  }
  // The pointer is still null if creation failed. Interfaces must be released before
  // CoUninitialize, which may unload the code behind them.
  if (shellLink) shellLink->Release();
  CoUninitialize();
  return results;
}

uint32_t SystemShell::ResourceData(int type, int id, std::string& data) {
  data.clear();
  HMODULE module = GetModuleHandleA(nullptr);
  // Both numbers are passed as integer identifiers, not as names.
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(type));
  if (!found) return LastErrorOf(ERROR_RESOURCE_NAME_NOT_FOUND);
  HGLOBAL loaded = LoadResource(module, found);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) return LastErrorOf(ERROR_RESOURCE_DATA_NOT_FOUND);
  // The size comes from the resource, so binary data with nulls is copied whole. The loaded bytes
  // belong to the module and are not freed.
  data.assign(static_cast<const char*>(bytes), SizeofResource(module, found));
  return 0;
}

std::string SystemShell::EnvironmentVariable(const std::string& name) {
  // A value that does not fit gives the size it needs (with its null) and an undefined buffer.
  DWORD size = GetEnvironmentVariableA(name.c_str(), nullptr, 0);
  // A variable that is not set gives the same empty result as an empty one.
  if (size == 0) return std::string();
  std::string value(size, '\0');
  DWORD n = GetEnvironmentVariableA(name.c_str(), &value[0], size);
  // On success the count leaves out the null: "abc" needs a size of 4 and returns 3. A value that
  // grew between the calls returns at least size and gives an empty string.
  value.resize(n < size ? n : 0);
  return value;
}

int SystemShell::MemoryLoad() {
  MEMORYSTATUSEX status{};
  // The system checks this length and fails the call if it is not set.
  status.dwLength = sizeof status;
  // A percentage from 0 to 100; a failed call also gives 0.
  return GlobalMemoryStatusEx(&status) ? int(status.dwMemoryLoad) : 0;
}

uint32_t SystemShell::DiskSpace(const std::string& path, uint64_t& freeBytes, uint64_t& totalBytes) {
  // The call leaves its outputs as they were when it fails.
  ULARGE_INTEGER available{}, total{}, free{};
  freeBytes = totalBytes = 0;
  if (!GetDiskFreeSpaceExA(path.c_str(), &available, &total, &free)) return LastErrorOf(ERROR_GEN_FAILURE);
  // This is the free space of the whole volume, which can be more than a quota leaves to the user.
  freeBytes = free.QuadPart;
  totalBytes = total.QuadPart;
  return 0;
}

}  // namespace qm::win32
