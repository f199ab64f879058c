// The screen loupe: a borderless pop-up at the screen's corner that shows the screen around
// the pointer three times enlarged, 20 times a second.
#include "tools/loupe_window.h"

#include "pad/pad.h"
#include "platform/platform.h"
#include "ui/behaviours.h"
#include "settings/settings.h"
#include "ui/settings_file.h"
#include "base/ids.h"
#include "ui/shell_state.h"
#include "tools/screen_capture.h"

namespace qm {

namespace {

// Only the loupe's own keys: a full re-read would drop settings changed since the last write.
void ReadLoupeSize(int& width, int& height) {
  Settings& config = Config();
  width = config.LoupeWidth, height = config.LoupeHeight;
  std::string folder = Sys().kernel->ProgramFolder();
  std::string text;
  if (!Sys().files->ReadFile(folder + kSettingsFileName, text, kMaxSettingsFileBytes)) return;
  // A scratch object takes all the settings in the text, and only the two sizes are copied out. It
  // starts with the current sizes, so a key missing from the file keeps its value.
  Settings fromFile;
  fromFile.LoupeWidth = width, fromFile.LoupeHeight = height;
  ApplySettingsText(fromFile, text, folder);
  width = fromFile.LoupeWidth, height = fromFile.LoupeHeight;
}

class Loupe : public PopupHandler {
 public:
  bool IsOpen() const { return host_ != nullptr; }

  void Open() {
    int width = 0, height = 0, frameWidth = 0, frameHeight = 0;
    ReadLoupeSize(width, height);
    Sys().screen->PopupFrameExtra(frameWidth, frameHeight);
    width = ClampLoupeClient(width, frameWidth);
    height = ClampLoupeClient(height, frameHeight);
    // The clamped size is stored at once, so the settings agree with the window even if the file
    // held a size out of range.
    Config().LoupeWidth = width, Config().LoupeHeight = height;
    PopupLayout layout;
    layout.caption = "Screen Loupe";
    layout.icon = "loupe";
    layout.clientWidth = width;
    layout.clientHeight = height;
    layout.minOuter = kLoupeMinOuter;
    layout.maxOuter = kLoupeMaxOuter;
    PopupHost* host = Sys().screen->ShowPopup(layout, *this);
    // host_ stays null here, so the loupe counts as closed and the next toggle tries again.
    if (!host) return;
    host_ = host;
    host_->SetTimer(kTimerLoupe, 50);
  }

  void Close() {
    if (!host_) return;
    int width = 0, height = 0;
    host_->ClientSize(width, height);
    Config().LoupeWidth = width, Config().LoupeHeight = height;
    WriteSettings();
    host_->KillTimer(kTimerLoupe);
    PopupHost* host = host_;
    host->Close();
    host_ = nullptr;
    if (!Shell().inTray) ActivateMainWindow();
  }

  void OnTimer(PopupHost& host, int id) override {
    if (id != kTimerLoupe) return;
    int x = 0, y = 0, width = 0, height = 0;
    Sys().screen->CursorPos(x, y);
    host.ClientSize(width, height);
    // A third of the client size is stretched over all of it: 300 pixels show 100 of the screen.
    // The source starts 10 pixels left of and above the pointer, so the pointed-at spot appears
    // about 30 pixels in from the corner.
    host.StretchScreen(x - 10, y - 10, width / 3, height / 3);
  }
  void OnLeftButtonDown(PopupHost& host) override { host.BeginMove(); }
  void OnRightButtonUp(PopupHost&) override { Close(); }
  void OnClose(PopupHost&) override { Close(); }
  void OnDestroy(PopupHost&) override { host_ = nullptr; }

 private:
  PopupHost* host_ = nullptr;
};

Loupe& TheLoupe() {
  static Loupe loupe;
  return loupe;
}

}  // namespace

void ToggleLoupe() {
  Loupe& loupe = TheLoupe();
  if (loupe.IsOpen()) loupe.Close();
  else loupe.Open();
}

void ResetLoupe() { TheLoupe() = Loupe(); }

}  // namespace qm
