// The screen loupe tool window.
#pragma once

namespace qm {

// Command kCmdLoupe: shows the loupe, or hides it when shown.
void ToggleLoupe();
// Forgets the loupe's window (with the rest of the program state).
void ResetLoupe();

}  // namespace qm
