// Entry of the end-to-end test program.
#include <windows.h>

#include <gtest/gtest.h>

namespace {

void SetValue(const wchar_t* path, const wchar_t* name, DWORD type, const void* data, DWORD size) {
  HKEY key;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return;
  RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size);
  RegCloseKey(key);
}

// Settings of the throwaway prefix of tools/run-e2e; they apply to programs started later.
void ConfigurePrefix() {
  // A crashing program ends (with a backtrace on the console) instead of waiting behind a
  // crash dialog until the test times out.
  const DWORD off = 0;
  SetValue(L"Software\\Wine\\WineDbg", L"ShowCrashDialog", REG_DWORD, &off, sizeof off);
  // Xvfb has no window manager: Wine would wait 2 s for one each time a window is hidden.
  SetValue(L"Software\\Wine\\X11 Driver", L"Managed", REG_SZ, L"N", 2 * sizeof(wchar_t));
  // The fonts a Windows desktop has and Wine's own data folder does not register here:
  // Tahoma, which every dialog asks for, and Marlett for the caption buttons. The programs
  // the tests start load them from the Fonts folder.
  wchar_t windows[MAX_PATH];
  UINT n = GetWindowsDirectoryW(windows, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return;
  for (const wchar_t* font : {L"tahoma.ttf", L"tahomabd.ttf", L"marlett.ttf"}) {
    std::wstring from = std::wstring(L"Z:\\usr\\share\\wine\\fonts\\") + font;
    std::wstring to = std::wstring(windows) + L"\\Fonts\\" + font;
    CopyFileW(from.c_str(), to.c_str(), TRUE);
  }
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (GetEnvironmentVariableW(L"QM_E2E_DISPOSABLE_PREFIX", nullptr, 0) > 0) ConfigurePrefix();
  return RUN_ALL_TESTS();
}
