// The password generator tool window.
#pragma once

#include "platform/platform.h"

namespace qm {

// Command kCmdPassword.
void OpenPasswordGenerator();

// The window's table, for tests.
DialogLayout PasswordLayout();

}  // namespace qm
