// The Find in All Notes window: a box that searches every note of the pad as the user types,
// and the list of hits, one row per hit; Enter opens the selected hit's note at the hit.
#pragma once

#include "platform/platform.h"

namespace qm {

// Command kCmdFindAll: opens the window (one at a time, modeless, owned by the main window).
void OpenFindAllWindow();
// The pad closes: so does the window.
void CloseFindAllWindow();
// F3 in the page: the list's next hit, across notes (back to the first after the last); nothing
// while the window is closed.
void FindAllNext();
// Forgets the window and its hits (program state reset).
void ResetFindAll();

DialogLayout FindAllLayout();

}  // namespace qm
