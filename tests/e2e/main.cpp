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
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (GetEnvironmentVariableW(L"QM_E2E_DISPOSABLE_PREFIX", nullptr, 0) > 0) ConfigurePrefix();
  return RUN_ALL_TESTS();
}
