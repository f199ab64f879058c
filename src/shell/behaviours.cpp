// Window behaviours of the main window.
#include "shell/behaviours.h"

#include "pad/pad.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "shell/shell_state.h"

namespace qm {

void ApplyAlphaBlendSetting() {
  if (!Sys().window) return;
  // The same timer number goes to both calls, so turning the setting off stops the timer that
  // turning it on started.
  if (Config().Alphablend == 1) Sys().window->SetTimer(1, 1000);
  else Sys().window->KillTimer(1);
}

void RestoreFromTray() {
  Shell().trayState = 1;
  Sys().window->ShowMainWindow(true);
  ActivateMainWindow();
}

}  // namespace qm
