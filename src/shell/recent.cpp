// The five recent padfiles, kept in the MRU settings.
#include "shell/recent.h"

#include "base/text_rules.h"
#include "pad/padfile.h"
#include "shell/pad_commands.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "base/ids.h"
#include "ui/lang.h"
#include "shell/recent_dialog.h"

namespace qm {

void AddRecentFile(const std::string& path) {
  uint32_t attributes = Sys().files->GetAttributes(path);
  bool isFile = attributes != kInvalidAttributes && !(attributes & kAttrDirectory);
  bool isPad = HasPadExtension(path, CaseRule::kFileName);
  if (!isFile || !isPad) return;
  std::string* mru = Config().MRU;
  for (int i = 0; i < 5; ++i)
    if (SameFileName(mru[i], path)) return;  // a listed file keeps its place
  for (int i = 4; i > 0; --i) mru[i] = mru[i - 1];
  mru[0] = path;
}

void RefreshRecentFilesMenu() {
  // The drop-down is built from the entries each time it opens; nothing is cached.
}

RecentEntry RecentFile(int n) {
  RecentEntry e;
  if (n >= 1 && n <= 5) e.path = Config().MRU[n - 1];
  SplitPath(e.path, e.folder, e.fileName);
  e.unused = e.path.empty() ? 1 : 0;
  e.displayName = e.unused ? "Unused" : e.fileName;
  return e;
}

void ShowRecentFilesMenu() {
  std::vector<MenuEntry> items;
  for (int n = 1; n <= 5; ++n) {
    RecentEntry e = RecentFile(n);
    // A greyed entry carries no command: choosing it does nothing.
    int command = kCmdMruFirst + n - 1;
    items.push_back({e.unused ? -command : command, "&" + std::to_string(n) + " " + e.displayName, {}});
  }
  items.push_back({});
  items.push_back({kCmdManageRecent, std::string("&") + TrUi("Manage", "Gérer"), {}});
  int command = Sys().window->TrackPopupMenu(items, 0, 56);
  if (command >= kCmdMruFirst && command <= kCmdMruLast) OpenRecentFile(command - kCmdMruFirst + 1);
  else if (command == kCmdManageRecent) ManageRecentFiles();
}

void OpenRecentFile(int n) {
  RecentEntry e = RecentFile(n);
  std::string path = e.folder + e.fileName;
  if (path.empty()) return;
  Pads().padfilePath = path;
  OpenPadFile(path);
}

}  // namespace qm
