// The password generator tool window.
#pragma once

namespace qm {

// Command kCmdPassword.
void OpenPasswordGenerator();

}  // namespace qm
