// The recorder's services: multimedia command strings, the encoder run with a message pump,
// the folder browser, the UTC clock and a plain wait.
#include "platform/win32/win32.h"

#include <mmsystem.h>
#include <shlobj.h>

namespace qm::win32 {

namespace {

class Recorder : public RecorderServices {
 public:
  uint32_t SendMciCommand(const std::string& command, std::string& error) override {
    char reply[256] = "";
    MCIERROR code = mciSendStringA(command.c_str(), reply, sizeof reply, nullptr);
    error.clear();
    if (code) {
      char text[256] = "";
      if (mciGetErrorStringA(code, text, sizeof text)) error = text;
    }
    return uint32_t(code);
  }

  bool RunHiddenAndWait(const std::string& program, const std::string& arguments, uint32_t& exitCode) override {
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = "open";
    info.lpFile = program.c_str();
    info.lpParameters = arguments.c_str();
    info.nShow = SW_HIDE;
    if (!ShellExecuteExA(&info)) return false;
    if (!info.hProcess) {
      SetLastError(ERROR_INVALID_HANDLE);
      return false;
    }
    // The windows keep answering (timer ticks, repaints, dialog keys) while the encoder runs.
    bool quit = false;
    int quitCode = 0;
    ModalLoop loop;
    for (;;) {
      DWORD r = MsgWaitForMultipleObjects(1, &info.hProcess, FALSE, INFINITE, QS_ALLINPUT);
      if (r != WAIT_OBJECT_0 + 1) break;
      MSG msg;
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
          quit = true, quitCode = int(msg.wParam);
          continue;
        }
        if (DialogMessage(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
    }
    DWORD status = 1;
    GetExitCodeProcess(info.hProcess, &status);
    CloseHandle(info.hProcess);
    exitCode = status;
    if (quit) PostQuitMessage(quitCode);  // for the main loop, once the wait is over
    return true;
  }

  UtcTime UtcNow() override {
    SYSTEMTIME t;
    GetSystemTime(&t);
    return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
  }

  void Wait(uint32_t milliseconds) override { Sleep(milliseconds); }
};

}  // namespace

RecorderServices& TheRecorderServices() {
  static Recorder recorder;
  return recorder;
}

}  // namespace qm::win32
