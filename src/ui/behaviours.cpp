// Window behaviours of the main window: tray, hotkey, translucency, topmost, borders, sizes.
#include "ui/behaviours.h"

#include "pad/pad.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "base/ids.h"
#include "ui/lang.h"
#include "ui/report.h"
#include "ui/shell_state.h"

namespace qm {

// Applies the main window's optional behaviours, reading the settings and keeping the current
// state in Shell(). Tray changes set inTray first and let ApplyTrayState carry them out.
// Translucency runs on two timers: the watch tick looks where the pointer is and starts the fade
// tick, which changes the opacity and stops itself. The remaining functions handle the global
// hotkey, the snapping to screen borders, the preset sizes and the focus.
constexpr unsigned kAlphaWatchPeriod = 1000, kAlphaFadePeriod = 40;

void ApplyTrayState() {
  MainWindow& w = *Sys().window;
  if (Shell().inTray) {
    int l, t, r, b;
    // The rectangle is stored while the window is still visible and in place.
    w.WindowRect(l, t, r, b);
    ShellState& s = Shell();
    s.trayLeft = l, s.trayTop = t, s.trayRight = r, s.trayBottom = b;
    w.ShowMainWindow(false);
    w.AnimateCaption(true);
    w.AddTrayIcon(Tr("Left Click to Restore\r\nRight Click to Quit",
                     "Click Gauche pour Restaurer\r\nClick Droit pour Quitter"));
    Sys().kernel->TrimWorkingSet();
  } else {
    w.AnimateCaption(false);
    w.ShowMainWindow(true);
    w.RemoveTrayIcon();
    ActivateMainWindow();
  }
}

void SendToTray() {
  Shell().inTray = true;
  ApplyTrayState();
}

void RestoreFromTray() {
  Shell().inTray = false;
  ApplyTrayState();
}

// The name changes once a second: a tick count of 123456 gives "Quillmarks 123".
std::string HotkeyAtomName(uint32_t tickCount) { return "Quillmarks " + std::to_string(tickCount / 1000); }

// 0x70 to 0x7B are the keys F1 to F12. The mask 3 covers Alt (1) and Ctrl (2), so Shift (4) alone
// is not enough for other keys. A key code of 0 means no key and is refused.
bool HotkeyAllowed(int modifiers, int vk) {
  const bool functionKey = vk >= 0x70 && vk <= 0x7B;
  return vk > 0 && (functionKey || (modifiers & 3) != 0);
}

// A new combination replaces the previous one: the system would keep both otherwise, and the
// old one would arrive with an identifier that no longer toggles anything.
bool RegisterGlobalHotkey() {
  UnregisterGlobalHotkey();
  // A bare letter stored by an older version, or typed into the file, is not taken.
  if (!HotkeyAllowed(Config().HotkeyMod, Config().HotkeyVk)) return false;
  bool ok = false;
  Shell().hotkey = Sys().window->RegisterHotkey(HotkeyAtomName(Sys().kernel->TickCount()), Config().HotkeyMod,
                                          Config().HotkeyVk, ok);
  return ok;
}

// Zero stands for no hotkey, so calling this twice does no harm.
void UnregisterGlobalHotkey() {
  if (Shell().hotkey) Sys().window->UnregisterHotkey(Shell().hotkey);
  Shell().hotkey = 0;
}

// Tells a combination refused by our own rule from one the system turned down; code matters for
// the second case alone.
void ShowHotkeyRefused(int modifiers, int vk, uint32_t code) {
  if (HotkeyAllowed(modifiers, vk))
    ShowErrorInfo(code);
  else
    Sys().window->MessageBox(Tr("A global hotkey needs Ctrl or Alt; F1 to F12 may stand alone.",
                                "Un raccourci global demande Ctrl ou Alt ; F1 à F12 peuvent être seules."),
                             Tr("Global hotkey", "Raccourci global"), kMbInfoOk);
}

void ApplyAlphaBlendSetting() {
  MainWindow* w = Sys().window;
  if (!w) return;
  if (Config().Alphablend == 1) {
    w->KillTimer(kTimerAlphaWatch);
    w->KillTimer(kTimerAlphaFade);
    Shell().alpha = 255;
    w->SetOpacity(255);
    w->SetTimer(kTimerAlphaWatch, kAlphaWatchPeriod);
  } else {
    // Stop the watch too, or its next tick would make the window layered again.
    w->KillTimer(kTimerAlphaWatch);
    w->KillTimer(kTimerAlphaFade);
    Shell().alpha = 255;
    w->RemoveOpacity();
  }
}

// Once outside, the fade ends at 80, below the 83 tested here, so later ticks leave the window
// alone. Back inside, the watch stops until the window is opaque again.
void AlphaWatchTick() {
  MainWindow& w = *Sys().window;
  if (Config().Alphablend != 1) {
    Shell().alpha = 255;
    w.SetOpacity(255);
    w.KillTimer(kTimerAlphaWatch);
    w.KillTimer(kTimerAlphaFade);
    return;
  }
  int l, t, r, b, x, y;
  w.WindowRect(l, t, r, b);
  w.CursorPos(x, y);
  // The comparisons are strict, so a pointer exactly on the edge counts as outside.
  bool inside = l < x && x < r && t < y && y < b;
  if (inside) {
    if (Shell().alpha < 255) {
      Shell().fadeUp = true;
      w.KillTimer(kTimerAlphaWatch);
      w.SetTimer(kTimerAlphaFade, kAlphaFadePeriod);
    }
  } else if (Shell().alpha >= 83) {
    Shell().fadeUp = false;
    w.SetTimer(kTimerAlphaFade, kAlphaFadePeriod);
  }
}

// One tick runs the whole fade: from 255 down to 80 it makes 175 opacity steps. Going up it must
// restart the watch, which AlphaWatchTick stopped; going down the watch is still running.
void AlphaFadeTick() {
  MainWindow& w = *Sys().window;
  if (Shell().fadeUp) {
    while (Shell().alpha < 255) w.SetOpacity(++Shell().alpha);
    Shell().fadeUp = false;
    w.SetTimer(kTimerAlphaWatch, kAlphaWatchPeriod);
  } else {
    while (Shell().alpha > 80) w.SetOpacity(--Shell().alpha);
    Shell().fadeUp = true;
  }
  w.KillTimer(kTimerAlphaFade);
}

void SetTopmost(bool on) { Sys().window->SetTopmostWindow(on); }

// Edges within 20 pixels of the work area's border snap to it. With a work width of 1920, a window
// from 1510 to 1910 is 400 wide and moves to 1520. If both sides are near, the right and bottom
// tests come later and win.
void StickPosition(int left, int top, int right, int bottom, int workWidth, int workHeight, int& newLeft,
                   int& newTop) {
  int width = right - left, height = bottom - top;
  newLeft = left, newTop = top;
  if (left <= 20) newLeft = 0;
  if (top <= 20) newTop = 0;
  if (right >= workWidth - 20) newLeft = workWidth - width;
  if (bottom >= workHeight - 20) newTop = workHeight - height;
}

void StickToBorders() {
  if (!Shell().running || Config().Sticky != 1 || Shell().minimized || Shell().maximized) return;
  MainWindow& w = *Sys().window;
  int l, t, r, b, wl, wt, ww, wh;
  w.WindowRect(l, t, r, b);
  w.WorkArea(wl, wt, ww, wh);
  int nl, nt;
  StickPosition(l, t, r, b, ww, wh, nl, nt);
  // Moves the window only when a coordinate has changed; the size stays as it was.
  if (nl != l || nt != t) w.PlaceWindow(nl, nt, r - l, b - t);
}

// The enum's values index the table, so their order must match its rows. The top left corner stays
// where it is.
void ResizePreset(Preset preset) {
  if (Shell().minimized) return;
  static const int sizes[3][2] = {{295, 295}, {400, 400}, {640, 480}};
  const int* size = sizes[int(preset)];
  int l, t, r, b;
  Sys().window->WindowRect(l, t, r, b);
  Sys().window->PlaceWindow(l, t, size[0], size[1]);
}

void ActivateMainWindow() {
  MainWindow& w = *Sys().window;
  w.Activate();
  w.SetFocus(Notebook().view == ViewMode::kToc ? kListId : kPageId);
}

}  // namespace qm
