// The Options window: the table of its four pages, its controls bound to their settings, and the
// handler of what no binding says.
#include "settings/options/options_dialog.h"

#include <map>
#include <utility>

#include "appearance/theme.h"
#include "base/ids.h"
#include "notebook/page.h"
#include "pad/padfile.h"
#include "settings/options/about_text.h"
#include "settings/options/shell_integration.h"
#include "settings/options/system_info.h"
#include "settings/setting_bindings.h"
#include "settings/settings.h"
#include "settings/timestamp.h"
#include "ui/behaviours.h"
#include "ui/lang.h"
#include "ui/settings_file.h"
#include "ui/shell_state.h"

namespace qm {

namespace {

using namespace options_dialog;

constexpr int kTimerAboutText = 1;
// Where each page's controls lie, and all of them.
constexpr int kPageRanges[4][2] = {{kBehaviour, kHint}, {kBrowserGroup, kTimeFirst}, {kEnvironment, kDriveTrack},
                                   {kAppIcon, kCoffee}};
constexpr int kFirstPageControl = kBehaviour, kLastPageControl = kCoffee;
const char* const kPageIcons[4] = {"OptionsBox_ico", "COGS_ico", "uMac_ico", "FLAG_ico"};

constexpr const char* kHomepageUrl = "https://quillmarks.sourceforge.net/";
constexpr const char* kCoffeeUrl = "https://quillmarks.sourceforge.net/donate.html";
constexpr const char* kContactUrl = "mailto:quillmarks@users.sourceforge.net";

// The most characters the padfile path field takes.
constexpr int kPadFileChars = 261;

// A row of the table. Positions are English then French where the page differs.
struct Place {
  int x, y, w, h;
};
DialogControl Row(Id id, ControlKind kind, const std::string& text, Place en, Place fr,
                  DialogFont font = kTahoma8, ColorRole colors = ColorRole::kButton, unsigned flags = 0) {
  Place p = InterfaceEnglish() ? en : fr;
  // The buttons, boxes and edit fields from OK to the timestamp's order swap their colours
  // under the pointer.
  bool hover = id >= kOk && id <= kTimeFirst && kind != ControlKind::kGroupBox &&
               kind != ControlKind::kCenteredLabel && kind != ControlKind::kIcon;
  return DialogControl{int(id), kind, text, p.x, p.y, p.w, p.h, font, colors, hover, flags};
}
DialogControl Row(Id id, ControlKind kind, const std::string& text, Place at, DialogFont font = kTahoma8,
                  ColorRole colors = ColorRole::kButton, unsigned flags = 0) {
  return Row(id, kind, text, at, at, font, colors, flags);
}

void ShowSample(DialogHost& d, Settings&) { d.SetText(kSample, BuildTimestamp()); }

// "Last opened pad file" stores the padfile open now.
void TakeOpenPadfile(DialogHost&, Settings& s) { s.PadFile = Pads().padfilePath; }

// The keys the hotkey field takes: digits, letters, the numeric pad and F1 to F12.
bool CapturableKey(int vk) { return vk >= 48 && vk <= 123; }

// The file dialogs of the two "..." buttons. A cancelled padfile choice changes nothing; a
// cancelled browser choice is the system's browser.
bool ChoosePadfile(Settings& s) {
  FileDialog request{Tr("File selection", "Sélection fichier"), kPadFilter, "qmz", "", ""};
  std::string chosen = Sys().window->OpenFileDialog(request);
  if (chosen.empty()) return false;
  s.PadFile = chosen;
  return true;
}
void ChooseBrowser(Settings& s) {
  FileDialog request{Tr("Select Web Browser", "Sélection du navigateur"), "Executable files|*.exe|All Files|*.*||",
                     "", "", ""};
  std::string chosen = Sys().window->OpenFileDialog(request);
  s.Browser = chosen.empty() ? "System default" : chosen;
}

// Every control that shows a setting; the association, autostart, choosers, links and the
// hotkey capture are the handler's own.
std::vector<SettingControl> OptionsControls() {
  return {
      // Main page
      RadioButton(kOpenLast, &Settings::OpenLast, 1).AndThen(TakeOpenPadfile),
      RadioButton(kUseThisPad, &Settings::OpenLast, 0),
      EditBox(kPadFile, &Settings::PadFile).Limit(kPadFileChars).EnabledBy(kUseThisPad),
      Button(kChoosePad).EnabledBy(kUseThisPad),
      CheckBox(kRememberPlace, &Settings::RememberSizePos),
      CheckBox(kCloseToTray, &Settings::SystemTray),
      CheckBox(kAlphablend, &Settings::Alphablend),
      CheckBox(kSticky, &Settings::Sticky),
      CheckBox(kStartInTray, &Settings::StartInTray),
      CheckBox(kUseHotkey, &Settings::UseHotkey),
      // Other page
      EditBox(kBrowser, &Settings::Browser).DisabledBy(kBrowserAlways),
      Button(kChooseBrowser).DisabledBy(kBrowserAlways),
      CheckBox(kBrowserAlways, &Settings::BrowserAlways),
      CheckBox(kHideAtLaunch, &Settings::onStartHideMain),
      CheckBox(kSysDate, &Settings::UseSysDate).AndThen(ShowSample),
      RadioButton(kLongDate, &Settings::UseLongDate, 1).EnabledBy(kSysDate).AndThen(ShowSample),
      RadioButton(kShortDate, &Settings::UseLongDate, 0).Otherwise().EnabledBy(kSysDate).AndThen(ShowSample),
      CheckBox(kSysTime, &Settings::UseSysTime).AndThen(ShowSample),
      RadioButton(kDateFirst, &Settings::DateFirst, 1).Otherwise().EnabledBy(kSysTime).AndThen(ShowSample),
      RadioButton(kTimeFirst, &Settings::DateFirst, 0).EnabledBy(kSysTime).AndThen(ShowSample),
  };
}

class OptionsDialog : public DialogHandler {
 public:
  explicit OptionsDialog(int page) : page_(page) {}
  void OnInit(DialogHost& d) override;
  void OnCommand(DialogHost& d, int id) override;
  void OnClose(DialogHost& d) override { CloseRequest(d); }
  void OnNotify(DialogHost& d, int id, int code) override;
  void OnPointerOver(DialogHost& d, int id) override;
  void OnTimer(DialogHost& d, int id) override;
  void OnPaint(DialogHost& d, int id, Canvas& canvas, int width, int height) override;

 private:
  void ShowPage(DialogHost& d, int page);
  void CloseRequest(DialogHost& d);
  void Apply(DialogHost& d);
  void StartOrEndCapture(DialogHost& d);
  void CaptureHotkey(DialogHost& d);
  void ShowHeldHotkey(DialogHost& d);
  void EndCapture(DialogHost& d);
  void FillSystemPage(DialogHost& d);

  int page_;
  SettingControls controls_{OptionsControls()};
  std::vector<std::string> aboutLines_;
  int hinted_ = -1;
  int aboutBoxHeight_ = 82;
  int aboutLineHeight_ = 10;
  std::vector<int> ids_;
  std::map<int, int> fillWidths_;
  // Ticked here: the box stands for a registration, which may not have happened yet.
  bool capturing_ = false;
  std::pair<int, int> lastField_{0, 0};  // the field's last combination acted on (key, modifiers)
};

void OptionsDialog::FillSystemPage(DialogHost& d) {
  // Once per opening: the figures are a snapshot, put around the table's own texts.
  SystemPageFill page = qm::FillSystemPage(TrUi("Drive ", "Lecteur "), TrUi("Free", "Libre(s)"));
  d.SetText(kEnvironment, page.environment);
  d.SetText(kLoadText, page.loadText);
  d.SetText(kFreeText, page.freeMemoryText);
  d.Move(kLoadFill, 111, 148, page.loadFill, 12);
  d.Move(kFreeFill, 111, 164, page.freeMemoryFill, 12);
  d.SetText(kDriveTitle, page.driveTitle);
  d.SetText(kDriveFree, page.driveFreeText);
  d.Move(kDriveFill, 111, 202, page.driveFill, 12);
  fillWidths_[kLoadFill] = page.loadFill;
  fillWidths_[kFreeFill] = page.freeMemoryFill;
  fillWidths_[kDriveFill] = page.driveFill;
}

void OptionsDialog::OnInit(DialogHost& d) {
  Settings& s = Config();
  for (const DialogControl& c : OptionsLayout().controls) ids_.push_back(c.id);
  // The settings in force, not the file: what the toolbar, the menus and earlier Applies
  // changed since the last write is what the window shows and writes.
  ApplyAlphaBlendSetting();
  d.SetTabs(kTabs, {TrUi("Main", "Base"), TrUi("Other", "Autre"), TrUi("System", "Système"),
                    TrUi("About", "À-Propos")},
            "Tabstrip");

  if (s.Browser.empty()) s.Browser = "System default";
  controls_.Refresh(d, s);
  // What the shell says, whatever the file holds.
  d.SetChecked(kAssociate, IsAssociated());
  if (AutostartShortcutExists()) {
    d.SetChecked(kAutostart, true);
    s.AutoStart = 1;
  }
  if (s.Alphablend != 1) Sys().window->RemoveOpacity();
  d.Enable(kApply, false);

  // The gauges' own colours (text, then background), whatever the scheme.
  const struct {
    int id;
    Color text, back;
  } gauges[] = {{kLoadTrack, Rgb(255, 0, 0), Rgb(139, 0, 0)},     {kLoadFill, Rgb(255, 0, 0), Rgb(255, 99, 71)},
                {kFreeTrack, Rgb(0, 128, 0), Rgb(0, 100, 0)},     {kFreeFill, Rgb(0, 128, 0), Rgb(173, 255, 47)},
                {kDriveTrack, Rgb(0, 255, 255), Rgb(25, 25, 112)}, {kDriveFill, Rgb(25, 25, 112), Rgb(0, 255, 255)}};
  for (const auto& g : gauges) d.SetColors(g.id, g.text, g.back);
  FillSystemPage(d);

  d.SetFont(kTitle, {"Verdana", 24, 700, false});
  d.SetFont(kVersion, {"Verdana", 8, 700, false});
  d.MakeHyperlink(kAuthorLink, kContactUrl);
  d.AttachBalloonTip(kHomepage, Tr("Visit Homepage :", "Visiter la page de Quillmarks :"),
                     Tr("Click to launch your browser", "Clicker pour démarrer le navigateur"));
  d.AttachBalloonTip(kCoffee, Tr("Buy me a Coffee :", "Offrez-moi un café :"),
                     Tr("Click to launch your browser", "Clicker pour démarrer le navigateur"));
  aboutLines_ = AboutLines();

  ShowPage(d, page_);
  d.CenterOnScreen();
}

void OptionsDialog::ShowPage(DialogHost& d, int page) {
  if (page < 0 || page > 3) page = 0;
  page_ = page;
  EndCapture(d);
  d.Show(kHotkey, false);
  for (int id : ids_)
    if (id >= kFirstPageControl && id <= kLastPageControl) d.Show(id, false);
  d.KillTimer(kTimerAboutText);
  for (int id : ids_)
    if (id >= kPageRanges[page][0] && id <= kPageRanges[page][1]) d.Show(id, true);
  // A gauge fill of no width would still show a column of its colour.
  if (page == kOptionsSystem)
    for (const auto& [id, width] : fillWidths_) d.Show(id, width > 0);
  // The sample's time is the time the page is shown.
  if (page == kOptionsOther) ShowSample(d, Config());
  if (page == kOptionsAbout) {
    d.SetTimer(kTimerAboutText, 50);
    // Started with its page shown, the title takes its background from where it stands.
    d.PlayAnimation(kTitle, "TITLE");
  }
  d.SetIcon(kPageIcon, kPageIcons[page]);
  d.Enable(kApply, false);
  d.SelectTab(kTabs, page);
  if (page != kOptionsSystem) d.Focus(kTabs);
}

void OptionsDialog::CloseRequest(DialogHost& d) {
  EndCapture(d);
  d.StopAnimation(kTitle);
  d.KillTimer(kTimerAboutText);
  d.RemoveHyperlink(kAuthorLink);
  d.Close(kOk);
  ActivateMainWindow();
}

void OptionsDialog::Apply(DialogHost& d) {
  // A capture under way ends: the box shows again, ticked only for a combination held.
  EndCapture(d);
  if (page_ == kOptionsMain) {
    d.Show(kUseHotkey, true);
    d.Show(kHotkey, false);
  }
  // The file read back is what the program runs with from now on. A failed write must not
  // read the old file back over what the user chose, and leaves Apply to try again.
  if (WriteSettings()) {
    ReadSettings();
    d.Enable(kApply, false);
  }
}

// The box ticked: the field takes its place, holding the combination the settings name
// (registered again if an earlier untick let it go). Unticked: nothing stays registered.
void OptionsDialog::StartOrEndCapture(DialogHost& d) {
  Settings& s = Config();
  if (s.UseHotkey != 1) {
    capturing_ = false;
    UnregisterGlobalHotkey();
    d.Show(kHotkey, false);
    d.Show(kUseHotkey, true);
    return;
  }
  capturing_ = true;
  if (!Shell().hotkey && !RegisterGlobalHotkey()) UnregisterGlobalHotkey();
  ShowHeldHotkey(d);
}

// The field in the box's place, showing the combination held now (none when nothing is).
void OptionsDialog::ShowHeldHotkey(DialogHost& d) {
  const Settings& s = Config();
  const bool held = Shell().hotkey != 0;
  lastField_ = {held ? s.HotkeyVk : 0, held ? s.HotkeyMod : 0};
  d.SetHotkeyValue(kHotkey, lastField_.first, lastField_.second);
  d.Show(kHotkey, true);
  d.Show(kUseHotkey, false);
  d.Focus(kHotkey);
}

// The combination is the field's own, taken at the key's key-down: the keys held when the
// notification arrives may already be released. The setting changes only to a combination
// the system took; any other keeps the one held.
void OptionsDialog::CaptureHotkey(DialogHost& d) {
  int vk = 0, modifiers = 0;
  d.HotkeyValue(kHotkey, vk, modifiers);
  // Modifiers alone, a key the field does not take, or the same combination reported again
  // as its keys are released.
  if (!CapturableKey(vk) || std::make_pair(vk, modifiers) == lastField_) return;
  lastField_ = {vk, modifiers};
  Settings& s = Config();
  const bool held = Shell().hotkey != 0;
  if (!HotkeyAllowed(modifiers, vk)) {
    ShowHotkeyRefused(modifiers, vk, 0);
    ShowHeldHotkey(d);
    return;
  }
  const int oldModifiers = s.HotkeyMod, oldVk = s.HotkeyVk;
  s.HotkeyMod = modifiers;
  s.HotkeyVk = vk;
  if (RegisterGlobalHotkey()) return;
  const uint32_t code = Sys().kernel->LastError();
  UnregisterGlobalHotkey();
  s.HotkeyMod = oldModifiers;
  s.HotkeyVk = oldVk;
  if (held && !RegisterGlobalHotkey()) UnregisterGlobalHotkey();
  ShowHotkeyRefused(modifiers, vk, code);
  ShowHeldHotkey(d);
}

// A box ticked in this window with no combination taken since stands for nothing held: it
// is unticked, so that no write names a hotkey the program does not have.
void OptionsDialog::EndCapture(DialogHost& d) {
  if (!capturing_) return;
  capturing_ = false;
  if (Config().UseHotkey == 1 && !Shell().hotkey) {
    Config().UseHotkey = 0;
    d.SetChecked(kUseHotkey, false);
  }
}

void OptionsDialog::OnCommand(DialogHost& d, int id) {
  if (id == kOk || id == kEscape) {
    CloseRequest(d);
    return;
  }
  if (id == kHomepage || id == kCoffee) {
    d.KillTimer(kTimerAboutText);
    // The note page's launcher: the configured browser, or its "Couldn't execute" box.
    VisitUrl(id == kHomepage ? kHomepageUrl : kCoffeeUrl);
    CloseRequest(d);
    return;
  }
  // Neither the tab strip nor the hotkey field changes a setting by a click.
  if (id == kHotkey || id == kTabs) return;
  d.Enable(kApply, true);
  switch (id) {
    case kApply: Apply(d); break;
    case kChoosePad:
      if (ChoosePadfile(Config())) controls_.Refresh(d, kPadFile, Config());
      break;
    case kChooseBrowser:
      ChooseBrowser(Config());
      controls_.Refresh(d, kBrowser, Config());
      break;
    case kAssociate: d.SetChecked(kAssociate, ToggleAssociation(d.Checked(kAssociate))); break;
    case kAutostart: d.SetChecked(kAutostart, ToggleAutostart()); break;
    default:
      controls_.Take(d, id, Config());
      if (id == kUseHotkey) StartOrEndCapture(d);
      break;
  }
}

void OptionsDialog::OnNotify(DialogHost& d, int id, int code) {
  if (id == kTabs && code == kTabSelChange) ShowPage(d, d.SelectedTab(kTabs));
  else if (id == kHotkey && code == kEditChange) CaptureHotkey(d);
  // A path typed into its field is the user's choice as much as one picked with "...".
  else if (code == kEditChange && controls_.Take(d, id, Config())) d.Enable(kApply, true);
}

void OptionsDialog::OnPointerOver(DialogHost& d, int id) {
  if (id == hinted_) return;
  hinted_ = id;
  d.SetText(kHint, OptionsHint(id));
}

void OptionsDialog::OnTimer(DialogHost& d, int id) {
  if (id != kTimerAboutText) return;
  int& offset = OptionsWindow().aboutOffset;
  offset = NextAboutOffset(offset, aboutLineHeight_, aboutBoxHeight_);
  d.Redraw(kAboutText);
}

void OptionsDialog::OnPaint(DialogHost&, int id, Canvas& canvas, int width, int height) {
  if (id != kAboutText) return;
  aboutBoxHeight_ = height;
  aboutLineHeight_ = canvas.TextHeight(kAboutFont);
  PaintAboutText(canvas, aboutLines_, OptionsWindow().aboutOffset, width, height, ThemeColors().PageText,
                 ThemeColors().PageBack);
}

}  // namespace

OptionsWindowState& OptionsWindow() {
  static OptionsWindowState state;
  return state;
}

std::string OptionsHint(int id) {
  switch (id) {
    case kOk: return Tr("\r\nclick to close the options Dialog", "\r\nClicker pour fermer");
    case kApply:
      return Tr("will apply the options immediately and write these to configuration file",
                "Appliquer les changements et enregistrer dans le fichier de configuration");
    case kBehaviour: return Tr("Quillmarks: your notes, in your pocket", "Quillmarks : vos notes, dans votre poche");
    case kOpenLast:
      return Tr("will reopen the file that was in use the last time Quillmarks was closed",
                "\r\nRouvrira le dernier fichier utilisé");
    case kUseThisPad:
      return Tr("\r\nuse one padfile in particular on program startup", "\r\nUtiliser ce bloc-notes en particulier");
    case kAssociate:
      return Tr("\r\nwill associate QMZ padfile extension with Quillmarks", "\r\nAssocier les fichiers QMZ avec Quillmarks");
    case kAutostart:
      return Tr("\r\nwill launch Quillmarks at every system boot", "Éxécuter Quillmarks à chaque démarrage du système");
    case kRememberPlace:
      return Tr("will store the size and placement of the program window for the next time",
                "Enregistrer les dimensions et la position de la fenêtre pour la prochaine fois");
    case kCloseToTray:
      return Tr("will send the program to the tray notification area when its window is closed",
                "Envoyer dans la zone tray de notification quand la fenêtre est fermée");
    case kAlphablend:
      return Tr("will make the program window translucent when cursor isn't over it",
                "Transparence quand le curseur ne se trouve pas sur la fenêtre");
    case kSticky:
      return Tr("will make the program window stick to the desktop borders",
                "\r\nRendre la fenêtre collante sur les bords du bureau");
    case kStartInTray:
      return Tr("will launch the program minimised in the tray notification area",
                "Démarrer le programme minimisé dans la zone tray de notification");
    case kUseHotkey:
      return Tr("\r\nwill register the defined hotkey for the program", "\r\nAssigner un raccourci clavier à Quillmarks");
    default: return Tr("\r\nhint display", "\r\nInfos");
  }
}

DialogLayout OptionsLayout() {
  using K = ControlKind;
  const DialogFont bold = kTahoma8Bold;
  const ColorRole field = ColorRole::kInput;
  DialogLayout l{"Options", 300, 267, true, {}, true, "Options"};
  l.inputText = ThemeColors().PageText;
  l.inputBack = ThemeColors().PageBack;
  l.controls = {
      Row(kTabs, K::kTab, "", {5, 5, 290, 226}, bold),
      Row(kEscape, K::kHiddenButton, "Escape Close", {0, 0, 0, 0}),
      // Main page
      Row(kBehaviour, K::kGroupBox, TrUi("Behaviour", "Comportement"), {8, 30, 285, 105}, bold),
      Row(kAutostart, K::kCheckBox, TrUi("&Start with system", "&Démarrage système"), {12, 47, 113, 18},
          {14, 47, 130, 18}),
      Row(kRememberPlace, K::kCheckBox, TrUi("&Remember size and position", "&Sauver taille et position"),
          {126, 47, 165, 18}, {147, 47, 142, 18}),
      Row(kCloseToTray, K::kCheckBox, TrUi("&Close to systray", "&Fermer dans systray"), {12, 69, 113, 18},
          {14, 69, 130, 18}),
      Row(kAlphablend, K::kCheckBox, TrUi("Alpha&blend when inactive", "Fenêtre &Transparente"),
          {126, 69, 165, 18}, {147, 69, 142, 18}),
      Row(kAssociate, K::kCheckBox, TrUi("Register QMZ &files", "Associer fichiers QM&Z"), {12, 91, 113, 18},
          {14, 91, 130, 18}),
      Row(kSticky, K::kCheckBox, TrUi("Stick to &desktop borders", "Coller aux &bords"), {126, 91, 165, 18},
          {147, 91, 142, 18}),
      Row(kStartInTray, K::kCheckBox, TrUi("Start in sys&tray", "Démarrage systra&y"), {12, 113, 113, 18},
          {14, 113, 130, 18}),
      Row(kUseHotkey, K::kCheckBox, TrUi("Use global &hotkey", "Utiliser &Hotkey"), {126, 113, 165, 18},
          {147, 113, 142, 18}),
      Row(kOnStartup, K::kGroupBox, TrUi("On startup use", "Au Démarrage Ouvrir"), {8, 137, 285, 88}, bold),
      Row(kHint, K::kCenteredLabel, TrUi("Hint display", "Info"), {147, 145, 139, 53}, kTahoma8, field,
          kFlatBorder),
      Row(kOpenLast, K::kRadioButton, TrUi("&Last opened pad file", "Dernier bloc-&notes"), {14, 152, 131, 20},
          kTahoma8, ColorRole::kButton, kGroupStart),
      Row(kUseThisPad, K::kRadioButton, TrUi("&Use this pad file :", "&Ce bloc-notes :"), {14, 172, 131, 20}),
      Row(kPadFile, K::kEdit, "", {14, 200, 240, 20}, kTahoma8, field, kFlatBorder | kGroupStart),
      Row(kChoosePad, K::kButton, "...", {259, 200, 27, 20}),
      // Other page
      Row(kBrowserGroup, K::kGroupBox, TrUi("Web browser", "Navigateur Web"), {13, 30, 275, 85}, bold),
      Row(kBrowser, K::kEdit, "", {20, 45, 230, 22}, kTahoma8, field, kFlatBorder),
      Row(kChooseBrowser, K::kButton, "...", {255, 45, 27, 22}),
      Row(kBrowserIcon, K::kIcon, "WEB_ico", {230, 75, 32, 32}),
      Row(kBrowserAlways, K::kCheckBox, TrUi("&Always launch this browser", "Toujours &utiliser ce navigateur"),
          {20, 73, 160, 17}, {20, 73, 190, 17}),
      Row(kHideAtLaunch, K::kCheckBox,
          TrUi("&Minimize Quillmarks at launch", "&Minimiser Quillmarks au démarrage"), {20, 90, 180, 18},
          {20, 90, 208, 18}),
      Row(kTimestampGroup, K::kGroupBox, TrUi("Timestamp", "Horodatage"), {13, 117, 275, 108}, bold),
      Row(kClockIcon, K::kIcon, "CLOCK_ico", {35, 145, 32, 32}),
      Row(kSysDate, K::kCheckBox, TrUi("Use System &Date", "Utiliser &Date Système"), {75, 132, 150, 18}),
      Row(kLongDate, K::kRadioButton, TrUi("&Long dates", "Dates &longues"), {100, 150, 84, 17},
          {95, 150, 93, 17}, kTahoma8, ColorRole::kButton, kGroupStart),
      Row(kShortDate, K::kRadioButton, TrUi("&Short dates", "Dates &courtes"), {186, 150, 84, 17},
          {192, 150, 92, 17}),
      Row(kSysTime, K::kCheckBox, TrUi("Use System &Time", "Utiliser &Heure Système"), {75, 167, 150, 18},
          kTahoma8, ColorRole::kButton, kGroupStart),
      Row(kDateFirst, K::kRadioButton, TrUi("Dat&e - Time", "Dat&e - Heure"), {100, 185, 84, 18},
          {95, 185, 93, 18}, kTahoma8, ColorRole::kButton, kGroupStart),
      Row(kTimeFirst, K::kRadioButton, TrUi("T&ime - Date", "Heu&re - Date"), {186, 185, 84, 18},
          {192, 185, 92, 18}),
      Row(kSample, K::kCenteredLabel, TrUi("Time - Date", "Heure - Date"), {15, 204, 273, 18}, kTahoma8, field,
          kFlatBorder | kGroupStart),
      // System page
      Row(kEnvironment, K::kMultiLineEdit, "system infos", {10, 29, 279, 95}, kTahoma8, ColorRole::kButton,
          kReadOnly),
      Row(kSystemLine, K::kEtchedLine, "", {10, 127, 280, 2}),
      Row(kRamIcon, K::kIcon, "RAM_ico", {27, 140, 32, 32}),
      Row(kMemoryTitle, K::kLabel, TrUi("Memory", "Mémoire"), {65, 130, 70, 17}, bold),
      Row(kLoadLabel, K::kLabel, TrUi("Load", "Charge"), {74, 147, 34, 16}, {65, 147, 43, 16}),
      Row(kLoadTrack, K::kGauge, "", {109, 148, 134, 13}),
      Row(kLoadFill, K::kGauge, "", {111, 148, 0, 12}),
      Row(kLoadText, K::kLabel, "Pcent %", {249, 147, 47, 16}, bold),
      Row(kFreeLabel, K::kLabel, TrUi("Free", "Libre"), {74, 163, 34, 17}, {65, 163, 43, 17}),
      Row(kFreeTrack, K::kGauge, "", {109, 164, 134, 13}),
      Row(kFreeFill, K::kGauge, "", {111, 164, 0, 12}),
      Row(kFreeText, K::kLabel, "Pcent %", {249, 163, 50, 14}, bold),
      Row(kDriveIcon, K::kIcon, "DRIVE_ico", {249, 190, 32, 32}),
      Row(kDriveTitle, K::kLabel, TrUi("Drive ", "Lecteur "), {65, 186, 70, 15}, bold),
      Row(kDriveFree, K::kLabel, TrUi("Free", "Libre(s)"), {27, 201, 81, 15}),
      Row(kDriveTrack, K::kGauge, "", {109, 202, 134, 13}),
      Row(kDriveFill, K::kGauge, "", {111, 202, 0, 12}),
      // About page
      Row(kAppIcon, K::kIcon, "32X32", {17, 35, 40, 40}),
      Row(kTitle, K::kAnimation, "", {62, 33, 210, 33}),
      Row(kVersion, K::kCenteredLabel, "v1.0.4.6 - (09/2018)", {60, 65, 210, 17}),
      Row(kAboutLine1, K::kEtchedLine, "", {13, 85, 274, 2}),
      Row(kAboutText, K::kPaintBox, "", {13, 90, 272, 85}, kTahoma8, ColorRole::kSystem, kFlatBorder),
      Row(kAboutLine2, K::kEtchedLine, "", {13, 177, 274, 2}),
      Row(kAuthorLabel, K::kLabel, TrUi("Written by", "Écrit par"), {13, 185, 60, 15}),
      Row(kAuthorLink, K::kLabel, TrUi("the Quillmarks team", "l'équipe Quillmarks"), {75, 185, 135, 15}),
      Row(kThanksLabel, K::kLabel, TrUi("Thanks to", "Merci à"), {13, 205, 60, 15}),
      Row(kThanks, K::kLabel, TrUi("all our testers", "tous nos testeurs"),
          {75, 205, 135, 15}),
      Row(kHomepage, K::kBitmapButton, "LINK_HOME", {215, 185, 72, 15}),
      Row(kCoffee, K::kBitmapButton, "LINK_COFFEE", {215, 205, 72, 15}),
      // Every page
      Row(kPageIcon, K::kIcon, "OptionsBox_ico", {10, 232, 32, 32}),
      Row(kApply, K::kButton, TrUi("A&pply", "A&ppliquer"), {167, 236, 62, 25}),
      Row(kOk, K::kDefaultButton, "&Ok", {233, 236, 62, 25}),
      Row(kHotkey, K::kHotkey, "", {130, 113, 150, 18}, {145, 113, 130, 18}, kTahoma8, field),
  };
  return l;
}

void ShowOptionsDialog(int page) {
  OptionsDialog handler(page);
  Sys().window->RunModalDialog(OptionsLayout(), handler);
  ActivateMainWindow();
}

}  // namespace qm
