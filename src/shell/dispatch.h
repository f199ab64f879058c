// The main window's one event handler: every command, control notification, timer tick and
// window event arrives here as plain values and goes to one operation, after its guard.
#pragma once

#include <string>
#include <vector>

namespace qm {

// Virtual-key codes the handler tests on the keys held down.
constexpr int kVkReturn = 0x0D;
constexpr int kVkControl = 0x11;
constexpr int kVkSpace = 0x20;
constexpr int kVkUp = 0x26;
constexpr int kVkDown = 0x28;
constexpr int kVkF2 = 0x71;

// Menu commands (menu bar, context menus, accelerators).
void OnCommand(int command);
// Control events: toolbar clicks carry the button's command number and code 0.
void OnControlEvent(int controlId, int code);
void OnTimer(int timer);
// A key press reported by the table of contents, before the list acts on it.
void OnListKey();
// A right click on a row of the table of contents (client coordinates of the window).
void OnListRightClick(int row, int x, int y);
// The close box, the system menu or Alt+F4.
void OnCloseRequest();
// Files dropped on the window, or the hand-over of a second copy.
void OnDropFiles(const std::vector<std::string>& files);
// Status-bar part 0 for the menu item under the pointer (0 for none / a separator).
void OnMenuSelect(int command, bool isItem);
// The menu hint of a command, "" when it has none.
std::string MenuHint(int command);

}  // namespace qm
