// The five recent padfiles, kept in the MRU settings.
#include "shell/recent.h"

#include <cctype>

#include "platform/platform.h"
#include "settings/settings.h"

namespace qm {

static bool SameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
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

}  // namespace qm
