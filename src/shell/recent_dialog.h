// The "Manage MRU Files" dialog: reorders and removes recent-files entries.
#pragma once

#include "platform/platform.h"

namespace qm {

// Command kCmdManageRecent and the drop-down's Manage: the modal dialog.
void ManageRecentFiles();
// The dialog's controls, for tests.
DialogLayout RecentFilesLayout();

}  // namespace qm
