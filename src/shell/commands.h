// Which command works when: one row per command with its context-menu twin, its toolbar
// button, the dispatcher's guard and whether the menu item and button show enabled in each
// state of the window.
#pragma once

#include <vector>

#include "ui/window_state.h"

namespace qm {

// What the dispatcher requires before it runs a command; otherwise the command does nothing.
enum class Guard { kAlways, kPadOpen, kTocView, kPageView };

// What entering a window state does to the item and button: leave, grey or enable them.
enum class Shown { kKeep, kOff, kOn };

struct CommandRow {
  int command;  // menu or accelerator command; 0 for a button that acts on its own
  int context;  // the context-menu command doing the same, 0 for none
  int button;   // toolbar button doing the same, 0 for none
  Guard guard;
  Shown noPad, toc, page;
  Shown In(WindowState state) const;
};

const std::vector<CommandRow>& CommandTable();
// The row of a menu, accelerator or context command; nullptr for an unknown one.
const CommandRow* RowOfCommand(int command);
// The row of a toolbar button; nullptr for an unknown one.
const CommandRow* RowOfButton(int button);
// Whether the guard is met in the present state.
bool GuardMet(Guard guard);
// Enables or greys the menu bar's popups, menu items and toolbar buttons for a state: the
// rule of ui/window_state.h.
void ApplyCommandTable(WindowState state);

}  // namespace qm
