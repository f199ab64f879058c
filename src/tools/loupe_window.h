// The screen loupe tool window.
#pragma once

namespace qm {

// Command kCmdLoupe: shows the loupe, or hides it when shown.
void ToggleLoupe();

}  // namespace qm
