// The five recent padfiles, kept in the MRU settings.
#include "shell/recent.h"

#include "platform/platform.h"
#include "pad/padfile.h"
#include "settings/settings.h"
#include "shell/features.h"
#include "shell/lang.h"

namespace qm {

// Lower case in code page 1252, accented capitals included, as Windows compares file names.
static unsigned char FoldCase(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
  switch (c) {
    case 0x8A: return 0x9A;  // S caron
    case 0x8C: return 0x9C;  // OE
    case 0x8E: return 0x9E;  // Z caron
    case 0x9F: return 0xFF;  // Y diaeresis
    default: return c;
  }
}

static bool SameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldCase(static_cast<unsigned char>(a[i])) != FoldCase(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

void AddRecentFile(const std::string& path) {
  uint32_t attributes = Sys().files->GetAttributes(path);
  bool isFile = attributes != kInvalidAttributes && !(attributes & kAttrDirectory);
  bool isPad = path.size() >= 4 && SameText(path.substr(path.size() - 4), ".qmz");
  if (!isFile || !isPad) return;
  std::string* mru = Config().MRU;
  for (int i = 0; i < 5; ++i)
    if (SameText(mru[i], path)) return;  // a listed file keeps its place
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
    items.push_back({e.unused ? -(10043 + n) : 10043 + n, "&" + std::to_string(n) + " " + e.displayName, {}});
  }
  items.push_back({});
  items.push_back({10064, std::string("&") + TrUi("Manage", "Gérer"), {}});
  int command = Sys().window->TrackPopupMenu(items, 0, 56);
  if (command >= 10044 && command <= 10048) OpenRecentFile(command - 10043);
  else if (command == 10064) ManageRecentFiles();
}

void OpenRecentFile(int n) {
  RecentEntry e = RecentFile(n);
  std::string path = e.folder + e.fileName;
  if (path.empty()) return;
  Pads().padfilePath = path;
  OpenPadFile(path);
}

}  // namespace qm
