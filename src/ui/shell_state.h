// Process-wide flags of the shell, shared by start-up, dispatch and the window behaviours.
#pragma once

#include <string>
#include <vector>

namespace qm {

struct ShellState {
  bool running = false;         // the main loop runs while set
  bool inTray = false;          // the window is hidden in the notification area
  bool minimized = false;       // set by the minimize button, cleared once restored
  bool maximized = false;       // maximised by its caption button: not stuck to the borders
  bool startingInTray = false;  // the start-up padfile opens with the window in the tray
  bool noSettings = false;      // no "Quillmarks.ini" existed at start-up
  bool settingsLoaded = false;  // "Quillmarks.ini" was read at start-up
  // Set once the shut-down steps have run, so that the end of a Windows session, Exit and the
  // end of the main loop do not save twice.
  bool shutDown = false;
  // Window rectangle remembered when the window last went to the notification area.
  int trayLeft = 0, trayTop = 0, trayRight = 0, trayBottom = 0;
  int hotkey = 0;              // identifier of the registered global hotkey, 0 for none
  int alpha = 255;             // the window's opacity while translucency is on
  bool fadeUp = false;         // the next fade step brings the window up
  // Set when settings are read: the next theme application repaints the toolbar band.
  bool toolbarRefresh = false;
  int interfaceLanguage = -1;  // 1 English, 0 French, -1 not fixed yet: follow the setting
  // Files handed over or dropped while a modal loop ran, in order: opened once it has ended.
  std::vector<std::string> heldOpens;
};

ShellState& Shell();

}  // namespace qm
