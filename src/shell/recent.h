// Recent files: five padfiles, newest first.
#pragma once

#include <string>

namespace qm {

// Adds an existing ".qmz" file at the top unless it is listed already (any letter case).
void AddRecentFile(const std::string& path);
// Brings the recent-files menu up to date with the entries.
void RefreshRecentFilesMenu();

}  // namespace qm
