// The "Manage MRU Files" dialog: reorders and removes recent-files entries.
#pragma once

#include "platform/platform.h"

namespace qm {

DialogLayout RecentFilesLayout();

}  // namespace qm
