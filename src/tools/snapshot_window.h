// The window snapshot tool window.
#pragma once

namespace qm {

// Command kCmdSnapshot.
void OpenSnapshot();

}  // namespace qm
