// The three states of the main window, which the menus and toolbars follow.
#pragma once

namespace qm {

enum class WindowState { kNoPad, kToc, kPage };

// The views announce the state they enter; the shell, which knows which command works when,
// gives the rule that enables and greys the menus and toolbars (installed where the program
// is wired together: WinMain, the test platform).
using CommandStatesRule = void (*)(WindowState state);
void SetCommandStatesRule(CommandStatesRule rule);
// Applies the rule for a state; nothing when none was given.
void ApplyCommandStates(WindowState state);

}  // namespace qm
