// The Please wait dialog shown while a new padfile is made.
#pragma once

#include <functional>

#include "platform/platform.h"

namespace qm {

// Shows the dialog over the new pad's table of contents (the store is filled only when the
// padfile is opened) and runs make, which reports its own failure, a second into the dialog's
// two-second countdown. True when the padfile was made and the user took it with the dialog's
// button; false when make failed, which closes the dialog at once.
bool ShowPleaseWaitDialog(const std::function<bool()>& make);
// The dialog's controls, for tests.
DialogLayout PleaseWaitLayout();

}  // namespace qm
