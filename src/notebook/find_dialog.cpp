// The Find and the Find and Replace dialogs: one handler, the Find dialog simply has no
// replacement controls. What they remember lives in Finder() for the whole run.
#include "notebook/find_dialog.h"
#include "ui/behaviours.h"

#include "appearance/theme.h"
#include "notebook/find.h"
#include "pad/pad.h"
#include "platform/dialog_rows.h"
#include "base/ids.h"
#include "ui/lang.h"

namespace qm {

namespace {

// The control ids one handler works with. A 0 stands for a control the dialog does not have, and
// the handler tests for it before it uses the replacement, replace or replace-all id.
struct FindIds {
  int search, replacement, exact, next, replace, replaceAll, close;
};
constexpr FindIds kFindIds{find_dialog::kSearch, 0, find_dialog::kExact, find_dialog::kNext, 0, 0,
                           find_dialog::kClose};
constexpr FindIds kReplaceIds{replace_dialog::kSearch, replace_dialog::kReplacement, replace_dialog::kExact,
                              replace_dialog::kNext,   replace_dialog::kReplace,     replace_dialog::kReplaceAll,
                              replace_dialog::kClose};

// Serves both dialogs through the ids it is given. It keeps no search state itself: texts, the
// exact flag and the cycle are in Finder(), so they outlive the handler, which exists only while
// its dialog runs.
class FindDialog : public DialogHandler {
 public:
  explicit FindDialog(const FindIds& ids) : ids_(ids) {}

  void OnInit(DialogHost& d) override {
    FindState& f = Finder();
    d.SetOpacity(255);
    std::string selected = Sys().page->SelectedText();
    // Selected page text takes the place of the remembered search, cut to the limit; with no
    // selection the last search is offered again.
    if (!selected.empty()) f.searchText = Remembered(selected);
    // The cycle outlives the dialog too. A wrapped flag left at 1 from an earlier search could end
    // the new one with "Passed end of text" before it had gone back to the top.
    ResetFindCycle();
    d.SetChecked(ids_.exact, f.exact == 1);
    d.LimitText(ids_.search, kFindTextLimit);
    d.SetText(ids_.search, f.searchText);
    if (ids_.replacement) {
      d.LimitText(ids_.replacement, kFindTextLimit);
      d.SetText(ids_.replacement, f.replacementText);
    }
    d.Center();
    d.Focus(ids_.search);
  }

  void OnNotify(DialogHost&, int id, int code) override {
    // Another search text means another set of hits, so the cycle starts anew from the present
    // selection.
    if (id == ids_.search && code == kEditChange) ResetFindCycle();
  }

  void OnCommand(DialogHost& d, int id) override {
    FindState& f = Finder();
    if (id == ids_.exact) {
      f.exact = d.Checked(ids_.exact) ? 1 : 0;
      // The flag changes which places count as hits, so the old anchor and wrapped flag no longer
      // apply.
      ResetFindCycle();
    } else if (id == ids_.next) {
      d.SetOpacity(100);  // the hit shows through the dialog
      f.searchText = Remembered(d.Text(ids_.search));
      FindNext(f.searchText, f.exact == 1);
      // FindNext only sets the selection; this call brings it into view.
      Sys().page->ShowSelection();
    } else if (ids_.replace && id == ids_.replace) {
      RememberTexts(d);
      // Works on whatever the page has selected and does nothing when the selection is empty, so a
      // hit is normally selected with Next first. It then selects the following hit, ready for
      // another press.
      ReplaceNext(f.searchText, f.replacementText, f.exact == 1);
      Sys().page->ShowSelection();
    } else if (ids_.replaceAll && id == ids_.replaceAll) {
      RememberTexts(d);
      ReplaceAll(f.searchText, f.replacementText, f.exact == 1);
      Sys().page->ShowSelection();
    } else if (id == ids_.close || id == kIdCancel) {
      // Closing by the button or by Escape stores the texts as well, so words typed but never
      // searched for are there at the next opening.
      RememberTexts(d);
      d.Close(0);
    }
  }

  // Undoes the fading that Next applies, as soon as the mouse is back over the dialog.
  void OnMouseMove(DialogHost& d) override { d.SetOpacity(255); }

 private:
  void RememberTexts(DialogHost& d) {
    Finder().searchText = Remembered(d.Text(ids_.search));
    // Without a replacement box the stored replacement is left alone, so using Find does not wipe
    // what Find and Replace remembers.
    if (ids_.replacement) Finder().replacementText = Remembered(d.Text(ids_.replacement));
  }

  FindIds ids_;
};

// Colours are read each time a layout is built, so a dialog opens with the theme of that moment.
DialogLayout FindStyle(DialogLayout layout) {
  layout.pixels = true;
  layout.icon = "Find";
  layout.inputText = ThemeColors().PageText;
  layout.inputBack = ThemeColors().PageBack;
  return layout;
}

constexpr RowStyle kPlain{kTahoma8, ColorRole::kButton};
constexpr RowStyle kInput{kTahoma8, ColorRole::kInput};
constexpr auto kEdit = ControlKind::kEdit;
constexpr auto kButton = ControlKind::kButton;

// French needs a wider check box for "Exactement".
Box ExactBox(int y) {
  // The box ends at 155 in English (85 + 70) and 148 in French (60 + 88). That stays clear of the
  // button beside it: at 155 in Find, at 156 or 150 in Find and Replace. In French it starts just
  // right of the icon, which ends at 59.
  bool en = InterfaceEnglish();
  return {en ? 85 : 60, y, en ? 70 : 88, 20};
}

// The handler is a local, which works because the modal call returns only once the dialog has
// ended.
void RunDialog(const DialogLayout& layout, const FindIds& ids) {
  FindDialog handler(ids);
  Sys().window->RunModalDialog(layout, handler);
  ActivateMainWindow();
}

}  // namespace

// The ids here must be those listed in kFindIds, or the handler will not recognise the control.
DialogLayout FindLayout() {
  using namespace find_dialog;
  return FindStyle({TrUi("Find :", "Chercher :"),
                    245,
                    90,
                    true,
                    {EscapeRow(kIdCancel),
                     Control(kPlain, kLabel, ControlKind::kLabel, TrUi("Find this string :", "Trouver ceci :"),
                             {5, 10, 95, 20}, kHover),
                     Control(kInput, kSearch, kEdit, "", {102, 10, 133, 20}, kHover),
                     Control(kPlain, kExact, ControlKind::kCheckBox, TrUi("&Exactly", "&Exactement"), ExactBox(35),
                             kHover),
                     Control(kPlain, kNext, ControlKind::kDefaultButton, TrUi("&Find", "&Chercher"),
                             {155, 35, 80, 20}, kHover),
                     Control(kPlain, kClose, kButton, TrUi("&Close", "&Fermer"), {155, 60, 80, 20}, kHover),
                     Control(kPlain, kIcon, ControlKind::kIcon, "FIND_ico", {15, 40, 44, 41})}});
}

// Next is the default button, so Enter searches and does not change the page. Replace all moves
// left and widens in French, ending at 238 in both languages, before Close at 242.
DialogLayout ReplaceLayout() {
  using namespace replace_dialog;
  return FindStyle(
      {TrUi("Find and Replace :", "Chercher et Remplacer :"),
       330,
       95,
       true,
       {EscapeRow(kIdCancel),
        Control(kPlain, kLabel, ControlKind::kLabel, TrUi("Find this string :", "Trouver ceci :"), {5, 10, 95, 20}),
        Control(kInput, kSearch, kEdit, "", {102, 10, 133, 20}, kHover),
        Control(kPlain, kWithLabel, ControlKind::kLabel, TrUi("Replace it with :", "Remplacer par :"), {5, 35, 95, 20}, kHover),
        Control(kInput, kReplacement, kEdit, "", {102, 35, 133, 20}, kHover),
        Control(kPlain, kExact, ControlKind::kCheckBox, TrUi("&Exactly", "&Exactement"), ExactBox(60), kHover),
        Control(kPlain, kNext, ControlKind::kDefaultButton, TrUi("&Next", "&Suivant"), {242, 10, 80, 20}, kHover),
        Control(kPlain, kReplace, kButton, TrUi("&Replace", "&Remplacer"), {242, 35, 80, 20}, kHover),
        Control(kPlain, kReplaceAll, kButton, TrUi("Replace all", "Remplacer tout"),
                InterfaceEnglish() ? Box{156, 62, 82, 20} : Box{150, 62, 88, 20}, kHover),
        Control(kPlain, kClose, kButton, TrUi("&Close", "&Fermer"), {242, 62, 80, 20}, kHover),
        Control(kPlain, kIcon, ControlKind::kIcon, "REPLACE_ico", {15, 55, 44, 41})}});
}

// Layout and ids have to come from the same dialog, since the handler knows its controls by these
// ids alone.
void ShowFindDialog() { RunDialog(FindLayout(), kFindIds); }

void ShowReplaceDialog() { RunDialog(ReplaceLayout(), kReplaceIds); }

}  // namespace qm
