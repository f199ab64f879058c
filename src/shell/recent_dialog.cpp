// The "Manage MRU Files" dialog: list rows are the five entries in order; changes apply to
// the entries at once and reach the configuration file with the next settings write.
#include "shell/recent_dialog.h"
#include "ui/behaviours.h"

#include <utility>

#include "pad/pad.h"
#include "platform/dialog_rows.h"
#include "settings/settings.h"
#include "base/ids.h"
#include "ui/lang.h"
#include "shell/recent.h"

namespace qm {

namespace {

using namespace recent_dialog;

class RecentFilesDialog : public DialogHandler {
 public:
  void OnInit(DialogHost& d) override {
    d.Center();
    Fill(d);
    d.Focus(kList);
  }

  void OnNotify(DialogHost& d, int id, int code) override {
    if (id != kList || code != kListSelChange) return;
    int row = d.Lists()->ListSelected(kList);
    if (row >= 0) d.SetText(kPath, RecentFile(row + 1).folder);
  }

  void OnCommand(DialogHost& d, int id) override {
    std::string* mru = Config().MRU;
    int row = d.Lists()->ListSelected(kList);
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
      case kIdCancel: d.Close(0); break;
      default: break;
    }
  }

 private:
  static void Fill(DialogHost& d) {
    d.Lists()->ClearList(kList);
    for (int n = 1; n <= 5; ++n) d.Lists()->AddListRow(kList, RecentFile(n).fileName);
  }
  static void Refill(DialogHost& d, int row) {
    Fill(d);
    d.Lists()->SelectListRow(kList, row);
  }
};

}  // namespace

DialogLayout RecentFilesLayout() {
  constexpr auto kButton = ControlKind::kButton;
  const RowStyle bold{kTahoma8Bold, ColorRole::kButton};
  DialogLayout layout{
      TrUi("Manage MRU Files", "Gérer Fichiers Récents"),
      315,
      202,
      true,
      {EscapeRow(kIdCancel),
       Control(bold, kList, ControlKind::kListBox, "", {10, 12, 200, 73}, kHover | kGroupStart),
       Control(bold, kUp, kButton, TrUi("Move &Up", "Déplacer &Haut"), {213, 12, 92, 20}, kHover),
       Control(bold, kDown, kButton, TrUi("Move &Down", "Déplacer &Bas"), {213, 38, 92, 20}, kHover),
       Control(bold, kRemove, kButton, TrUi("&Remove", "&Retirer"), {213, 64, 92, 20}, kHover),
       Control(bold, kPathLabel, ControlKind::kLabel, TrUi("Path to this File", "Chemin d'accès"), {10, 93, 95, 20},
               kNotify | kNoWrap),
       LineRow(kPathLine, {105, 99, 197, 2}),
       Control(bold, kPath, ControlKind::kMultiLineEdit, "null", {10, 112, 292, 38}, kHover | kFlatBorder),
       LineRow(kFooterLine, {0, 160, 320, 2}),
       Control(bold, kClose, kButton, TrUi("&Close", "&Fermer"), {122, 170, 85, 20}, kHover)}};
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
