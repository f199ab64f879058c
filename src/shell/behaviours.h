// Window behaviours: tray, hotkey, topmost, translucency, sticking, preset sizes.
#pragma once

namespace qm {

// Starts or stops the translucency watch according to the Alphablend setting.
void ApplyAlphaBlendSetting();
// Shows the main window again when it is hidden in the notification area.
void RestoreFromTray();

}  // namespace qm
