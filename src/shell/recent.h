// Recent files: five padfiles, newest first.
#pragma once

#include <string>

namespace qm {

// Adds an existing ".qmz" file at the top unless it is listed already (any letter case).
void AddRecentFile(const std::string& path);
// Brings the recent-files menu up to date with the entries.
void RefreshRecentFilesMenu();

struct RecentEntry {
  std::string path, folder, fileName, displayName;
  int unused = 1;
};
// The derived fields of entry n (1 to 5), recomputed from the MRU settings.
RecentEntry RecentFile(int n);

// Toolbar Recent Files: the drop-down of the five entries and Manage.
void ShowRecentFilesMenu();
// Commands kCmdMruFirst to kCmdMruLast: opens entry n (1 to 5).
void OpenRecentFile(int entry);

}  // namespace qm
