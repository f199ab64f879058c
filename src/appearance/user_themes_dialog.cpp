// The "User Themes" window: a page to compose a scheme and a page of the stored theme files.
#include "appearance/user_themes_dialog.h"
#include "ui/behaviours.h"

#include <algorithm>
#include <cctype>

#include "pad/pad.h"
#include "platform/dialog_rows.h"
#include "settings/settings.h"
#include "ui/settings_file.h"
#include "base/ids.h"
#include "ui/lang.h"
#include "ui/report.h"

namespace qm {

namespace {

using namespace user_themes_dialog;

constexpr int kColorBtnFace = 15, kColorBtnText = 18;
constexpr int kEditSetFocus = 0x100;  // EN_SETFOCUS
// A refused name comes from our own check and not from a failed system call, so SaveUserTheme
// passes this code instead of LastError.
constexpr uint32_t kErrorInvalidName = 123;
// These are also the tab indexes: ShowPage hands its page to SelectTab, and OnNotify compares
// SelectedTab with them.
constexpr int kNewPage = 0, kThemesPage = 1;

// The eight elements: which slot each swatch edits (nullptr: the row has no text swatch).
using Slot = Color ThemeColorSet::*;
// Slots are pointers to members, so one table serves for reading and changing the colours of any
// ThemeColorSet.
struct Element {
  const char* english;
  const char* french;
  Slot back;
  Slot text;
};
// The order here is the row order of the element list, whose selected row indexes this table
// directly. The first row edits a text colour through the back slot, since a row with a single
// colour uses the back swatch.
const Element kElementRows[] = {
    {"Listbox Text", "Listbox Texte", &ThemeColorSet::ListText, nullptr},
    {"Listbox Row", "Listbox Pair", &ThemeColorSet::ListBack, nullptr},
    {"Listbox Even", "Listbox Impair", &ThemeColorSet::ListAlternate, nullptr},
    {"Listbox Urgent", "Listbox Urgent", &ThemeColorSet::ListUrgent, nullptr},
    {"Listbox Completed", "Listbox Complété", &ThemeColorSet::ListCompleted, nullptr},
    {"Listbox Hilighted", "Listbox Sélectionné", &ThemeColorSet::ListHighlight, &ThemeColorSet::ListHighlightText},
    {"Note Page", "Page Note", &ThemeColorSet::PageBack, &ThemeColorSet::PageText},
    {"Toolbar", "Barre Outils", &ThemeColorSet::ToolbarColor, nullptr},
};
constexpr int kElementCount = int(sizeof kElementRows / sizeof kElementRows[0]);

// Filled from Classic at the first use only; later calls return the scheme as last edited, even
// after the dialog was closed and opened again. BuiltInScheme asks the main window for a system
// colour, so the window must exist by then.
ThemeColorSet& EditColors() {
  AppearanceState& a = Appearance();
  if (!a.editColorsSet) {
    BuiltInScheme("Classic", a.editColors);
    a.editColorsSet = true;
  }
  return a.editColors;
}

// Ends in a backslash, so callers append the file name directly.
std::string ThemesFolder() { return Sys().kernel->ProgramFolder() + "Themes\\"; }

// The prompt sits in the name field as ordinary text, so the code that enables Save must compare
// with it to tell it from a real name.
const char* NamePrompt() { return TrUi("Input a Name for this Theme...", "Entrez un nom de Thème..."); }

// Ignores case: "Dusk.RGB" passes, "x.rgbx" does not. The length check comes first because size()
// - 4 would wrap round for a shorter name.
bool EndsWithRgb(const std::string& name) {
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  for (char& c : tail) c = char(std::tolower((unsigned char)c));
  return tail == ".rgb";
}

// Works on the scheme held by EditColors; the swatches and the element list only display it, so
// each change to it is followed by an update of those controls. Tab and list events arrive in
// OnNotify, buttons in OnCommand. The program's own colours change only in ApplyUserTheme.
class UserThemesDialog : public DialogHandler {
 public:
  void OnInit(DialogHost& d) override;
  void OnCommand(DialogHost& d, int id) override;
  void OnNotify(DialogHost& d, int id, int code) override;

 private:
  void ShowPage(DialogHost& d, int page);
  void RefreshSwatches(DialogHost& d);
  void FillElementList(DialogHost& d);
  void FillThemeList(DialogHost& d);
  void EnableThemeButtons(DialogHost& d, bool on);
  void ChooseSwatchColor(DialogHost& d, int swatch);
  void SaveUserTheme(DialogHost& d, bool refreshList);
  void LoadUserTheme(DialogHost& d);
  void DeleteTheme(DialogHost& d);
  void ApplyUserTheme(DialogHost& d);
  void SetName(DialogHost& d, const std::string& text);

  // A selected row of the list indexes this vector, so FillThemeList rebuilds both together.
  std::vector<std::string> themes_;  // list 17, in its order
  // Set while a chosen colour is being shown, so that a selection event raised meanwhile does not
  // refresh the swatches.
  bool busy_ = false;
  // Set while SetName writes the field, so that the resulting change event is not taken for
  // typing.
  bool settingName_ = false;
};

// OnNotify ignores the change event of this SetText, so the Save button is set here. It is off for
// an empty name and for the prompt.
void UserThemesDialog::SetName(DialogHost& d, const std::string& text) {
  settingName_ = true;
  d.SetText(kName, text);
  settingName_ = false;
  d.Enable(kSave, !text.empty() && text != NamePrompt());
}

void UserThemesDialog::OnInit(DialogHost& d) {
  d.Center();
  // In this dialog only ApplyUserTheme sets the flag again, which is how ShowUserThemesDialog
  // learns whether a theme was applied.
  Appearance().userTheme = false;
  d.SetTabs(kTabs, {TrUi("New Theme", "Nouveau Thème"), TrUi("Available Themes", "Disponibles")}, "UT_Tabstrip");
  MainWindow& w = *Sys().window;
  // The two swatches are left out because their button colours are the scheme's colours, set by
  // RefreshSwatches.
  for (int id = 1; id <= 20; ++id) {
    if (id == kBackSwatch || id == kTextSwatch) continue;
    d.SetColors(id, w.SystemColor(kColorBtnText), w.SystemColor(kColorBtnFace));
  }
  d.Enable(kSave, false);
  ShowPage(d, kNewPage);
}

// Hides what belongs to one page only, then shows the controls of the requested page and resizes
// the tab control and window to fit: 388 wide for a new theme, 582 with the theme list.
void UserThemesDialog::ShowPage(DialogHost& d, int page) {
  for (int id : {kSave, kModify, kDelete}) d.Show(id, false);
  RefreshSwatches(d);
  for (int id : {kApply, kListGroup, kThemes}) d.Show(id, false);
  if (page == kNewPage) {
    d.Show(kSave, true);
    d.Move(kTabs, 5, 5, 373, 285);
    d.Frame()->SetWindowSize(388, 325);
    // The list must be filled before row 0 can be selected, and the swatches follow the selected
    // row, so they are refreshed last.
    FillElementList(d);
    d.Lists()->SelectListRow(kElements, 0);
    RefreshSwatches(d);
    d.Focus(kElements);
    SetName(d, NamePrompt());
  } else {
    FillThemeList(d);
    d.Move(kTabs, 5, 5, 567, 285);
    for (int id : {kModify, kDelete, kApply, kListGroup, kThemes}) d.Show(id, true);
    d.Frame()->SetWindowSize(582, 325);
    // With no theme files the list and its buttons are disabled and the edited scheme stays as it
    // is. Otherwise the first theme is loaded into the editor, then the element list and swatches
    // are redrawn from it.
    bool any = !themes_.empty();
    EnableThemeButtons(d, any);
    if (any) {
      d.Lists()->SelectListRow(kThemes, 0);
      d.Focus(kThemes);
      LoadUserTheme(d);
      FillElementList(d);
      RefreshSwatches(d);
    }
  }
  // SelectTab brings the tab control into line when the page was opened by OnInit rather than by a
  // click.
  d.Focus(kTabs);
  d.SelectTab(kTabs, page);
}

void UserThemesDialog::EnableThemeButtons(DialogHost& d, bool on) {
  for (int id : {kModify, kDelete, kThemes, kApply}) d.Enable(id, on);
}

// The text swatch is hidden first and comes back only for a row with a text slot. Giving a button
// the same colour for text and background makes it a plain block. Without a selected row the back
// swatch keeps its colour.
void UserThemesDialog::RefreshSwatches(DialogHost& d) {
  d.Show(kTextSwatch, false);
  int row = d.Lists()->ListSelected(kElements);
  if (row < 0 || row >= kElementCount) return;
  const ThemeColorSet& c = EditColors();
  Color back = c.*kElementRows[row].back;
  d.SetColors(kBackSwatch, back, back);
  if (kElementRows[row].text) {
    Color text = c.*kElementRows[row].text;
    d.SetColors(kTextSwatch, text, text);
    d.Show(kTextSwatch, true);
  }
}

void UserThemesDialog::FillElementList(DialogHost& d) {
  // Read before the list is cleared, because clearing it loses the selection.
  int selected = d.Lists()->ListSelected(kElements);
  d.Lists()->ClearList(kElements);
  const ThemeColorSet& c = EditColors();
  for (int r = 0; r < kElementCount; ++r) {
    d.Lists()->AddListRow(kElements, TrUi(kElementRows[r].english, kElementRows[r].french));
    d.Lists()->SetListRowColor(kElements, r, c.*kElementRows[r].back);
  }
  // Refilling after a load keeps the element the user was working on.
  if (selected >= 0) d.Lists()->SelectListRow(kElements, selected);
}

// Rereads the folder, so files added or removed outside the dialog show up too. The selection is
// left to the callers.
void UserThemesDialog::FillThemeList(DialogHost& d) {
  themes_.clear();
  for (const std::string& name : Sys().folders->ListFiles(ThemesFolder(), "*.rgb"))
    if (EndsWithRgb(name)) themes_.push_back(name);  // the system's match also takes "x.rgbx"
  // In the order of a sorted list box: letters without case.
  std::sort(themes_.begin(), themes_.end(), [](const std::string& a, const std::string& b) {
    // Compares lower-cased letters, so "apple.rgb" comes before "Zebra.rgb"; a plain comparison
    // would put Z (90) before a (97).
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return std::tolower((unsigned char)x) < std::tolower((unsigned char)y);
    });
  });
  d.Lists()->ClearList(kThemes);
  for (const std::string& name : themes_) d.Lists()->AddListRow(kThemes, name);
}

// Changes only the scheme being edited. Without a selected row, without a slot for this swatch or
// when no colour is chosen, nothing changes.
void UserThemesDialog::ChooseSwatchColor(DialogHost& d, int swatch) {
  int row = d.Lists()->ListSelected(kElements);
  if (row < 0 || row >= kElementCount) return;
  Slot slot = swatch == kBackSwatch ? kElementRows[row].back : kElementRows[row].text;
  if (!slot) return;
  Color color = 0;
  if (!d.Frame()->ChooseColor(color, Appearance().customColors)) return;
  busy_ = true;
  d.SetColors(swatch, color, color);
  EditColors().*slot = color;
  // The element list shows only the back colour of each row, so a new text colour needs no update
  // there.
  if (swatch == kBackSwatch) d.Lists()->SetListRowColor(kElements, row, color);
  busy_ = false;
}

// Checks the name, creates the folder if needed, then writes the file; each failure is reported
// and ends the save. Save asks for the list to be refilled because the file may be new, while
// Modify leaves the list and its selection alone.
void UserThemesDialog::SaveUserTheme(DialogHost& d, bool refreshList) {
  std::string name = d.Text(kName);
  std::string folder = ThemesFolder();
  // The check runs on the bare name before it becomes part of a path, so a name with a slash,
  // backslash or colon cannot point outside the themes folder.
  if (!UserThemeNameAllowed(name)) {
    ShowErrorInfo(kErrorInvalidName, folder + name + ".rgb",
                  TrUi("The theme was not saved.", "Le thème n'a pas été enregistré."));
    return;
  }
  if (Sys().files->GetAttributes(folder) == kInvalidAttributes && !Sys().folders->CreateFolder(folder)) {
    ShowErrorInfo(Sys().kernel->LastError(), folder, TrUi("The theme was not saved.", "Le thème n'a pas été enregistré."));
    return;
  }
  std::string path = folder + name + ".rgb";
  Config().ThemeFile = path;
  if (!WriteThemeFile(path, EditColors())) {
    ShowErrorInfo(Sys().kernel->LastError(), path, TrUi("The theme was not saved.", "Le thème n'a pas été enregistré."));
    return;
  }
  if (refreshList) FillThemeList(d);
}

// Copies the selected file's colours into the editor and its name into the name field. A file that
// cannot be read is reported, and both stay as they were.
void UserThemesDialog::LoadUserTheme(DialogHost& d) {
  int row = d.Lists()->ListSelected(kThemes);
  if (row < 0 || row >= int(themes_.size())) return;
  std::string folder = ThemesFolder();
  if (Sys().files->GetAttributes(folder) == kInvalidAttributes) return;
  const std::string& entry = themes_[size_t(row)];
  if (!EndsWithRgb(entry)) return;
  std::string path = folder + entry;
  Config().ThemeFile = path;
  std::string text;
  if (!Sys().files->ReadFile(path, text, 64 * 1024)) {
    ShowErrorInfo(Sys().kernel->LastError(), path);
    return;
  }
  EditColors() = ParseThemeFile(text);
  // Drops the four characters of the extension: "Dusk.rgb" becomes "Dusk". EndsWithRgb above
  // guarantees they are there.
  SetName(d, entry.substr(0, entry.size() - 4));
}

void UserThemesDialog::DeleteTheme(DialogHost& d) {
  int row = d.Lists()->ListSelected(kThemes);
  if (row < 0 || row >= int(themes_.size())) return;
  // A file already gone changes nothing but the list.
  Sys().files->DeleteFile(ThemesFolder() + themes_[size_t(row)]);
  FillThemeList(d);
  if (themes_.empty()) {
    EnableThemeButtons(d, false);
    return;
  }
  // Moves to the row above the deleted one: deleting row 3 selects row 2. Deleting row 0 selects
  // the new row 0.
  d.Lists()->SelectListRow(kThemes, std::max(0, row - 1));
}

// Makes the edited scheme current, with any colour changed since the file was loaded, and stores
// the selected file's path in the settings.
void UserThemesDialog::ApplyUserTheme(DialogHost& d) {
  int row = d.Lists()->ListSelected(kThemes);
  if (row < 0 || row >= int(themes_.size())) return;
  MainWindow& w = *Sys().window;
  Appearance().userTheme = true;
  // This clears the marks of the language submenu as well, so the current language is marked again
  // below.
  ClearThemeMarks();
  // Must come before the calls that follow, which read the current colours.
  ThemeColors() = EditColors();
  ApplyListColors();
  w.SetBackgroundColor(ThemeColors().ListBack);
  w.SetMenuBarColor(ThemeColors().ListBack);
  w.CheckMenuItem(Config().EnglishLang == 1 ? kCmdEnglish : kCmdFrench, true);
  w.RefreshToolbars();
  Config().ThemeFile = ThemesFolder() + themes_[size_t(row)];
  // The theme name written here is already the user theme's, because ShowUserThemesDialog sets it
  // before the dialog runs.
  WriteSettings();
  // Applying the list colours activated the main window behind this modal dialog.
  d.Frame()->BringToFront();
  d.Focus(kApply);
}

void UserThemesDialog::OnCommand(DialogHost& d, int id) {
  switch (id) {
    case kIdCancel: d.Close(0); break;
    case kBackSwatch:
    case kTextSwatch: ChooseSwatchColor(d, id); break;
    case kSave: SaveUserTheme(d, true); break;
    case kModify:
      if (d.Lists()->ListSelected(kThemes) >= 0) SaveUserTheme(d, false);
      break;
    case kDelete: DeleteTheme(d); break;
    case kApply: ApplyUserTheme(d); break;
    default: break;
  }
}

void UserThemesDialog::OnNotify(DialogHost& d, int id, int code) {
  if (id == kTabs && code == kTabSelChange) {
    ShowPage(d, d.SelectedTab(kTabs) == kThemesPage ? kThemesPage : kNewPage);
  } else if (id == kElements && code == kListSelChange) {
    if (!busy_) RefreshSwatches(d);
  } else if (id == kThemes && code == kListSelChange) {
    LoadUserTheme(d);
    FillElementList(d);
    RefreshSwatches(d);
  } else if (id == kName && code == kEditSetFocus) {
    // Entering the field empties it, whether it holds the prompt or a name, so Save goes off until
    // something is typed.
    SetName(d, "");
  } else if (id == kName && code == kEditChange && !settingName_) {
    std::string text = d.Text(kName);
    d.Enable(kSave, !text.empty() && text != NamePrompt());
  }
}

}  // namespace

// Expects the name without its extension. An empty name or one ending in a dot or a space is
// refused.
bool UserThemeNameAllowed(const std::string& name) {
  if (name.empty() || name.back() == '.' || name.back() == ' ') return false;
  // The cast keeps accented letters allowed: where char is signed their bytes are negative, and
  // without it they would count as control characters below 32.
  for (char c : name)
    if ((unsigned char)c < 32 || std::string("\\/:*?\"<>|").find(c) != std::string::npos) return false;
  // A device name stays a device whatever extension follows it ("NUL.rgb", "com1.x.rgb").
  std::string stem = name.substr(0, name.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  for (char& c : stem) c = char(std::toupper((unsigned char)c));
  // The whole stem must match, so "con" is refused but "console" passes.
  for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
    if (stem == device) return false;
  // Refuses COM1 to COM9 and LPT1 to LPT9. "COM0" passes because of its digit, "COM10" because of
  // its length.
  if (stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) && stem[3] >= '1' &&
      stem[3] <= '9')
    return false;
  return true;
}

// Writes the slots in the order in which ParseThemeFile reads them, one decimal number per line.
// The file has no labels, so changing the order on one side only would swap colours.
std::string ThemeFileText(const ThemeColorSet& c) {
  std::string text;
  for (Color v : {c.ListBack, c.ListAlternate, c.ListUrgent, c.ListCompleted, c.ListHighlight, c.ListHighlightText,
                  c.ListText, c.PageBack, c.PageText, c.ToolbarColor})
    text += std::to_string(v) + "\r\n";
  return text;
}

// Writes a temporary file beside the target and then puts it in the target's place, so a failed
// write leaves an existing theme file untouched.
bool WriteThemeFile(const std::string& path, const ThemeColorSet& colors) {
  FileSystem& files = *Sys().files;
  Kernel& kernel = *Sys().kernel;
  std::string temp = path + ".tmp";
  if (files.WriteFile(temp, ThemeFileText(colors)) && files.ReplaceFile(temp, path)) return true;
  // Saved because DeleteFile may set an error code of its own, and SaveUserTheme reports LastError
  // after this returns.
  uint32_t code = kernel.LastError();
  files.DeleteFile(temp);
  kernel.SetLastError(code);
  return false;
}

// Save overlaps both Modify and Delete (tops at 225, 215 and 240, each 20 high), which works
// because ShowPage never shows it together with them. The theme list starts at 380, beyond the
// initial width of 379, and comes into view when ShowPage widens the window.
DialogLayout UserThemesLayout() {
  using K = ControlKind;
  const RowStyle bold{kTahoma8Bold, ColorRole::kButton};
  // Only the Apply button's box depends on it: the longer French label gets a width of 108 instead
  // of 85.
  const bool en = InterfaceEnglish();
  DialogLayout l{TrUi("User Themes", "Vos Thèmes"), 379, 296, true, {}, true, "Usr_Themes"};
  l.controls = {
      Control(bold, kTabs, K::kTab, "", {5, 5, 375, 285}),
      EscapeRow(kEscape),
      Control(bold, kPickLabel, K::kLabel, TrUi("Pick an Element below :", "Choisir un élément :"), {50, 58, 170, 20}),
      Control(bold, kElements, K::kColorList, "", {46, 76, 205, 108}, kGroupStart),
      Control(bold, kSwatchIcon, K::kIcon, "TColor", {318, 55, 45, 41}),
      Control(bold, kColorsLabel, K::kLabel, TrUi("Color(s) :", "Couleur(s) :"), {262, 95, 107, 20}),
      Control(bold, kBackSwatch, K::kButton, "", {265, 120, 85, 20}, kHover),
      Control(bold, kTextSwatch, K::kButton, "", {265, 145, 85, 20}, kHover),
      Control(bold, kThemeIcon, K::kIcon, "Theme_ico", {25, 215, 45, 41}),
      Control(bold, kName, K::kEdit, NamePrompt(), {65, 225, 195, 20}, kGroupStart),
      Control(bold, kModify, K::kButton, TrUi("&Modify", "&Modifier"), {273, 215, 70, 20}, kHover),
      Control(bold, kSave, K::kButton, TrUi("&Save", "&Sauver"), {273, 225, 70, 20}, kHover),
      Control(bold, kDelete, K::kButton, TrUi("&Delete", "&Effacer"), {273, 240, 70, 20}, kHover),
      Control(bold, kApply, K::kButton, TrUi("&Apply Theme", "&Appliquer Thème"),
              en ? Box{120, 250, 85, 20} : Box{102, 250, 108, 20}, kHover),
      Control(bold, kThemes, K::kListBox, "", {380, 55, 170, 210}, kGroupStart),
      // Frames last: later siblings lie below, so they never cover the controls they hold.
      Control(bold, kSchemeGroup, K::kGroupBox, TrUi("Color Scheme", "Jeu de Couleurs"), {20, 36, 343, 155}),
      Control(bold, kThemeGroup, K::kGroupBox, TrUi("Theme", "Thème"), {20, 195, 343, 83}),
      Control(bold, kListGroup, K::kGroupBox, TrUi("Themes List", "Liste Thèmes"), {370, 36, 190, 240}),
  };
  return l;
}

// Sets the user theme's name before the modal dialog, so that settings written by ApplyUserTheme
// carry it. If the dialog closes without applying, the flag is still false and the previous name
// returns: "Olive" stays "Olive".
void ShowUserThemesDialog() {
  Settings& s = Config();
  std::string kept = s.Theme;
  s.Theme = kUserThemeName;
  UserThemesDialog handler;
  Sys().window->RunModalDialog(UserThemesLayout(), handler);
  if (!Appearance().userTheme) s.Theme = kept;
  ActivateMainWindow();
}

}  // namespace qm
