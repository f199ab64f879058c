// The main window's one event handler: every command, control notification, timer tick and
// window event arrives here as plain values and goes to one operation, after its guard.
#pragma once

#include <string>
#include <vector>

#include "base/ids.h"

namespace qm {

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
// Files dropped on the window, or the hand-over of a second copy; held while a modal loop
// runs, and opened after its end.
void OnDropFiles(const std::vector<std::string>& files);
// An input event the page reports before acting on it (filtered input): the
// message, its key or character code, and the pointer in client coordinates of the window.
void OnPageInput(int message, int code, int x, int y);
// The tray icon's message kMsgTray with the mouse message of its second parameter.
void OnTrayMessage(int mouseMessage);
void OnHotkey(int id);
// A restore request of the minimized window.
void OnRestoreRequest();
void OnMoved();
void OnSystemColorsChanged();
// A mouse button pressed on the non-client area with its hit-test value.
void OnNonClientButton(int hit, bool maximized);
// After a size change has been made.
void OnSizeMessage();
// Status-bar part 0 for the menu item under the pointer (0 for none / a separator).
void OnMenuSelect(int command, bool isItem);
// The menu hint of a command, "" when it has none.
std::string MenuHint(int command);
// The status bar's text for a toolbar button listed in a chevron's drop-down, "" for none.
std::string ButtonHint(int button);

}  // namespace qm
