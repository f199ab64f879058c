// Window behaviours: tray, hotkey, topmost, translucency, sticking, preset sizes.
#pragma once

#include <cstdint>
#include <string>

namespace qm {

// Brings the main window forward with the focus on its view.
void ActivateMainWindow();

// Hides the window to the notification area (tray state 0) or brings it back (1).
void ApplyTrayState();
// Sets the tray state to 0 and applies it.
void SendToTray();
// Sets the tray state to 1 and applies it.
void RestoreFromTray();

// "Quillmarks" + one blank + whole seconds since the system started.
std::string HotkeyAtomName(uint32_t tickCount);
// Registers HotkeyMod + HotkeyVk; returns whether the system took it.
bool RegisterGlobalHotkey();
void UnregisterGlobalHotkey();
int HotkeyId();

// Starts or stops the translucency watch according to the Alphablend setting.
void ApplyAlphaBlendSetting();
// Timer 1 (watch) and timer 2 (fade).
void AlphaWatchTick();
void AlphaFadeTick();
int CurrentAlpha();

void SetTopmost(bool on);

// The window-moved reaction: snaps to borders within 20 pixels (right and bottom win).
void StickToBorders();
// New top-left of a window rectangle near the borders of a work area.
void StickPosition(int left, int top, int right, int bottom, int workWidth, int workHeight,
                   int& newLeft, int& newTop);

enum class Preset { kSmall, kMedium, kLarge };
void ResizePreset(Preset preset);

}  // namespace qm
