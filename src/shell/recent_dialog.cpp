// The "Manage MRU Files" dialog: list rows are the five entries in order; changes apply to
// the entries at once and reach the configuration file with the next settings write.
#include "shell/recent_dialog.h"

#include <utility>

#include "pad/pad.h"
#include "settings/settings.h"
#include "shell/features.h"
#include "shell/lang.h"
#include "shell/recent.h"

namespace qm {

namespace {

constexpr int kList = 1, kUp = 3, kDown = 4, kRemove = 5, kPath = 6, kClose = 7;

class RecentFilesDialog : public DialogHandler {
 public:
  void OnInit(DialogHost& d) override {
    d.Center();
    Fill(d);
    d.Focus(kList);
  }

  void OnNotify(DialogHost& d, int id, int code) override {
    if (id != kList || code != kListSelChange) return;
    int row = d.ListSelected(kList);
    if (row >= 0) d.SetText(kPath, RecentFile(row + 1).folder);
  }

  void OnCommand(DialogHost& d, int id) override {
    std::string* mru = Config().MRU;
    int row = d.ListSelected(kList);
    switch (id) {
      case kUp:
        if (row < 1) return;
        std::swap(mru[row], mru[row - 1]);
        Refill(d, row - 1);
        break;
      case kDown:
        if (row < 0 || row > 3) return;
        std::swap(mru[row], mru[row + 1]);
        Refill(d, row + 1);
        break;
      case kRemove:
        if (row < 0) return;
        mru[row].clear();  // the entries below keep their places
        Refill(d, row);
        break;
      case kClose:
      case 2: d.Close(0); break;
      default: break;
    }
  }

 private:
  static void Fill(DialogHost& d) {
    d.ClearList(kList);
    for (int n = 1; n <= 5; ++n) d.AddListRow(kList, RecentFile(n).fileName);
  }
  static void Refill(DialogHost& d, int row) {
    Fill(d);
    d.SelectListRow(kList, row);
  }
};

}  // namespace

DialogLayout RecentFilesLayout() {
  constexpr auto kButton = ControlKind::kButton;
  constexpr auto kColors = ColorRole::kButton;
  DialogLayout layout{
      TrUi("Manage MRU Files", "Gérer Fichiers Récents"),
      315,
      202,
      true,
      {{2, ControlKind::kHiddenButton, "Escape Close", 0, 0, 0, 0},
       {kList, ControlKind::kListBox, "", 10, 12, 207, 73, kTahoma8Bold, kColors, true, kGroupStart},
       {kUp, kButton, TrUi("Move &Up", "Déplacer &Haut"), 220, 12, 85, 20, kTahoma8Bold, kColors, true},
       {kDown, kButton, TrUi("Move &Down", "Déplacer &Bas"), 220, 38, 85, 20, kTahoma8Bold, kColors, true},
       {kRemove, kButton, TrUi("&Remove", "&Retirer"), 220, 64, 85, 20, kTahoma8Bold, kColors, true},
       {8, ControlKind::kLabel, TrUi("Path to this File", "Chemin d'accès"), 10, 93, 95, 20, kTahoma8Bold, kColors,
        false, kNotify | kNoWrap},
       {9, ControlKind::kEtchedLine, "", 105, 99, 197, 2},
       {kPath, ControlKind::kMultiLineEdit, "null", 10, 112, 292, 38, kTahoma8Bold, kColors, true, kFlatBorder},
       {10, ControlKind::kEtchedLine, "", 0, 160, 320, 2},
       {kClose, kButton, TrUi("&Close", "&Fermer"), 122, 170, 85, 20, kTahoma8Bold, kColors, true}}};
  layout.pixels = true;
  layout.icon = "MRU_ico";
  layout.iconProperty = "MRU_Icon";
  return layout;
}

void ManageRecentFiles() {
  RecentFilesDialog handler;
  Sys().window->RunModalDialog(RecentFilesLayout(), handler);
  ActivateMainWindow();
}

}  // namespace qm
