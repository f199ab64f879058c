// The Find and the Find and Replace dialogs over the note page.
#pragma once

#include "platform/platform.h"

namespace qm {

// Command kCmdFind, toolbar Find: the modal Find dialog.
void ShowFindDialog();
// Command kCmdReplace, toolbar Replace: the modal Find and Replace dialog.
void ShowReplaceDialog();

// The dialogs' controls, for tests.
DialogLayout FindLayout();
DialogLayout ReplaceLayout();

}  // namespace qm
