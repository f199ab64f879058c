// Window behaviours: tray, hotkey, topmost, translucency, sticking, preset sizes.
#pragma once

#include <cstdint>
#include <string>

namespace qm {

// Brings the main window forward with the focus on its view.
void ActivateMainWindow();

// Hides the window to the notification area or brings it back, as Shell().inTray says.
void ApplyTrayState();
void SendToTray();
void RestoreFromTray();

// "Quillmarks" + one blank + whole seconds since the system started.
std::string HotkeyAtomName(uint32_t tickCount);
// Whether a combination may stand as the global hotkey: one with Ctrl or Alt, or an F-key
// (F1 to F12) with any modifiers. Any other key would be taken from every program's typing.
bool HotkeyAllowed(int modifiers, int vk);
// Registers HotkeyMod + HotkeyVk; returns whether the system took it.
bool RegisterGlobalHotkey();
void UnregisterGlobalHotkey();
// The box that says why a combination is not held: one HotkeyAllowed refuses is the program's
// own refusal, any other the system's (code: its last error).
void ShowHotkeyRefused(int modifiers, int vk, uint32_t code);

// Starts or stops the translucency watch according to the Alphablend setting.
void ApplyAlphaBlendSetting();
// The translucency's timers: the watch (is the pointer over the window?) and the fade (the
// whole way up or down).
void AlphaWatchTick();
void AlphaFadeTick();

void SetTopmost(bool on);

// The window-moved reaction: snaps to borders within 20 pixels (right and bottom win).
void StickToBorders();
// New top-left of a window rectangle near the borders of a work area.
void StickPosition(int left, int top, int right, int bottom, int workWidth, int workHeight,
                   int& newLeft, int& newTop);

enum class Preset { kSmall, kMedium, kLarge };
void ResizePreset(Preset preset);

}  // namespace qm
