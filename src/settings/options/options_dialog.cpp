// The Options window: the table of its four pages and the one handler that edits the settings.
#include "settings/options/options_dialog.h"

#include <map>

#include "appearance/theme.h"
#include "notebook/page.h"
#include "pad/pad.h"
#include "pad/padfile.h"
#include "settings/options/about_text.h"
#include "settings/setting_bindings.h"
#include "settings/settings.h"
#include "ui/settings_file.h"
#include "settings/options/shell_integration.h"
#include "settings/options/system_info.h"
#include "settings/timestamp.h"
#include "ui/behaviours.h"
#include "ui/lang.h"
#include "ui/report.h"

namespace qm {

namespace {

enum Id {
  kIdEscape = 2,
  kIdTabs = 1,
  kIdOkButton = 398,
  kIdApply = 399,
  // Main page
  kIdBehaviour = 400,
  kIdOnStartup = 401,
  kIdOpenLast = 402,
  kIdUseThisPad = 403,
  kIdPadFile = 404,
  kIdChoosePad = 405,
  kIdAssociate = 406,
  kIdAutostart = 407,
  kIdRememberPlace = 408,
  kIdCloseToTray = 409,
  kIdAlphablend = 410,
  kIdSticky = 411,
  kIdStartInTray = 412,
  kIdUseHotkey = 413,
  kIdHint = 414,
  // Other page
  kIdBrowserGroup = 415,
  kIdBrowser = 416,
  kIdChooseBrowser = 417,
  kIdBrowserIcon = 418,
  kIdBrowserAlways = 419,
  kIdHideAtLaunch = 420,
  kIdTimestampGroup = 421,
  kIdSample = 422,
  kIdClockIcon = 423,
  kIdSysDate = 424,
  kIdLongDate = 425,
  kIdShortDate = 426,
  kIdSysTime = 427,
  kIdDateFirst = 428,
  kIdTimeFirst = 429,
  // System page
  kIdEnvironment = 432,
  kIdSystemLine = 433,
  kIdRamIcon = 434,
  kIdMemoryTitle = 435,
  kIdDriveIcon = 438,
  kIdDriveTitle = 439,
  kIdDriveFill = 440,
  kIdDriveFree = 441,
  kIdLoadLabel = 442,
  kIdLoadFill = 443,
  kIdLoadText = 444,
  kIdFreeLabel = 445,
  kIdFreeFill = 446,
  kIdFreeText = 447,
  kIdLoadTrack = 448,
  kIdFreeTrack = 449,
  kIdDriveTrack = 450,
  // About page
  kIdAppIcon = 502,
  kIdTitle = 503,
  kIdVersion = 504,
  kIdAboutLine1 = 505,
  kIdAboutText = 506,
  kIdHomepage = 507,
  kIdAuthorLabel = 508,
  kIdAuthorLink = 509,
  kIdThanksLabel = 510,
  kIdThanks = 511,
  kIdAboutLine2 = 512,
  kIdCoffee = 513,
  kIdPageIcon = 616,
  kIdHotkey = 1000,
};

constexpr int kTimerAboutText = 1;
constexpr int kFirstPageControl = 400, kLastPageControl = 554;
// Where each page's controls lie.
constexpr int kPageRanges[4][2] = {{400, 414}, {415, 430}, {431, 450}, {502, 513}};
const char* const kPageIcons[4] = {"OptionsBox_ico", "COGS_ico", "uMac_ico", "FLAG_ico"};

constexpr const char* kHomepage = "https://quillmarks.sourceforge.net/";
constexpr const char* kCoffeePage = "https://quillmarks.sourceforge.net/donate.html";
constexpr const char* kContactLink = "mailto:quillmarks@users.sourceforge.net";

constexpr int kColorBtnFace = 15, kColorBtnText = 18;

// A row of the table. Positions are English then French where the page differs.
struct Place {
  int x, y, w, h;
};
DialogControl Row(Id id, ControlKind kind, const std::string& text, Place en, Place fr,
                  DialogFont font = kTahoma8, ColorRole colors = ColorRole::kButton, unsigned flags = 0) {
  Place p = InterfaceEnglish() ? en : fr;
  // Ids 398 to 429 swap their colours under the pointer.
  bool hover = id >= kIdOkButton && id <= kIdTimeFirst && kind != ControlKind::kGroupBox &&
               kind != ControlKind::kEdit && kind != ControlKind::kCenteredLabel && kind != ControlKind::kIcon;
  return DialogControl{int(id), kind, text, p.x, p.y, p.w, p.h, font, colors, hover, flags};
}
DialogControl Row(Id id, ControlKind kind, const std::string& text, Place at, DialogFont font = kTahoma8,
                  ColorRole colors = ColorRole::kButton, unsigned flags = 0) {
  return Row(id, kind, text, at, at, font, colors, flags);
}

// Controls that edit a flag setting directly.
const SettingBindings& Bindings() {
  static const SettingBindings b{{{kIdRememberPlace, &Settings::RememberSizePos},
                                  {kIdCloseToTray, &Settings::SystemTray},
                                  {kIdAlphablend, &Settings::Alphablend},
                                  {kIdSticky, &Settings::Sticky},
                                  {kIdStartInTray, &Settings::StartInTray},
                                  {kIdHideAtLaunch, &Settings::onStartHideMain}},
                                 {}};
  return b;
}

// Kept between openings of the dialog.
int g_aboutOffset = 0;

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
  void RadioStep(DialogHost& d);
  void SetFieldColors(DialogHost& d, int id, bool enabled);
  void ShowTimestamp(DialogHost& d);
  void CaptureHotkey(DialogHost& d);
  void FillSystemPage(DialogHost& d);

  int page_;
  std::vector<std::string> aboutLines_;
  // Sets a field's text without taking it as the user's typing.
  void SetField(DialogHost& d, int id, const std::string& text);

  int hinted_ = -1;
  int aboutBoxHeight_ = 82;
  int aboutLineHeight_ = 10;
  bool settingField_ = false;
  std::vector<int> ids_;
  std::map<int, int> fillWidths_;
};

void OptionsDialog::SetField(DialogHost& d, int id, const std::string& text) {
  settingField_ = true;
  d.SetText(id, text);
  settingField_ = false;
}

void OptionsDialog::SetFieldColors(DialogHost& d, int id, bool enabled) {
  MainWindow& w = *Sys().window;
  if (enabled) d.SetColors(id, kDefaultColor, kDefaultColor);
  else d.SetColors(id, w.SystemColor(kColorBtnText), w.SystemColor(kColorBtnFace));
}

void OptionsDialog::ShowTimestamp(DialogHost& d) { d.SetText(kIdSample, BuildTimestamp()); }

void OptionsDialog::FillSystemPage(DialogHost& d) {
  // Once per opening: the figures are a snapshot, put around the table's own texts.
  SystemPageFill page = qm::FillSystemPage(TrUi("Drive ", "Lecteur "), TrUi("Free", "Libre(s)"));
  d.SetText(kIdEnvironment, page.environment);
  d.SetText(kIdLoadText, page.loadText);
  d.SetText(kIdFreeText, page.freeMemoryText);
  d.Move(kIdLoadFill, 111, 148, page.loadFill, 12);
  d.Move(kIdFreeFill, 111, 164, page.freeMemoryFill, 12);
  d.SetText(kIdDriveTitle, page.driveTitle);
  d.SetText(kIdDriveFree, page.driveFreeText);
  d.Move(kIdDriveFill, 111, 202, page.driveFill, 12);
  fillWidths_[kIdLoadFill] = page.loadFill;
  fillWidths_[kIdFreeFill] = page.freeMemoryFill;
  fillWidths_[kIdDriveFill] = page.driveFill;
}

void OptionsDialog::OnInit(DialogHost& d) {
  Settings& s = Config();
  for (const DialogControl& c : OptionsLayout().controls) ids_.push_back(c.id);
  ReadSettings();
  d.SetTabs(kIdTabs, {TrUi("Main", "Base"), TrUi("Other", "Autre"), TrUi("System", "Système"),
                      TrUi("About", "À-Propos")},
            "Tabstrip");

  d.Enable(kIdPadFile, false);
  d.LimitText(kIdPadFile, 261);
  SetFieldColors(d, kIdPadFile, false);
  if (s.OpenLast == 1) {
    d.SetChecked(kIdOpenLast, true);
  } else if (s.OpenLast == 0) {
    d.SetChecked(kIdUseThisPad, true);
    SetField(d, kIdPadFile, s.PadFile);
  }
  // The "Use this pad file" choice edits the path.
  d.Enable(kIdChoosePad, s.OpenLast == 0);
  if (s.OpenLast == 0) {
    d.Enable(kIdPadFile, true);
    SetFieldColors(d, kIdPadFile, true);
  }

  d.SetChecked(kIdAssociate, IsAssociated());
  if (AutostartShortcutExists()) {
    d.SetChecked(kIdAutostart, true);
    s.AutoStart = 1;
  }
  ShowBoundSettings(d, Bindings(), s);
  d.SetChecked(kIdUseHotkey, s.UseHotkey == 1);
  if (s.Alphablend != 1) Sys().window->RemoveOpacity();
  d.Enable(kIdApply, false);

  if (s.Browser.empty()) s.Browser = "System default";
  SetField(d, kIdBrowser, s.Browser);
  if (s.BrowserAlways == 1) {
    d.SetChecked(kIdBrowserAlways, true);
    d.Enable(kIdChooseBrowser, false);
    d.Enable(kIdBrowser, false);
  }
  SetFieldColors(d, kIdBrowser, s.BrowserAlways != 1);

  if (s.UseSysDate == 1) {
    d.SetChecked(kIdSysDate, true);
    d.SetChecked(s.UseLongDate != 0 ? kIdLongDate : kIdShortDate, true);
  } else {
    d.Enable(kIdLongDate, false);
    d.Enable(kIdShortDate, false);
  }
  if (s.UseSysTime == 1) {
    d.SetChecked(kIdSysTime, true);
    d.SetChecked(s.DateFirst != 0 ? kIdDateFirst : kIdTimeFirst, true);
  } else {
    d.Enable(kIdDateFirst, false);
    d.Enable(kIdTimeFirst, false);
  }

  // The gauges' own colours (text, then background), whatever the scheme.
  const struct {
    int id;
    Color text, back;
  } gauges[] = {{kIdLoadTrack, Rgb(255, 0, 0), Rgb(139, 0, 0)},     {kIdLoadFill, Rgb(255, 0, 0), Rgb(255, 99, 71)},
                {kIdFreeTrack, Rgb(0, 128, 0), Rgb(0, 100, 0)},     {kIdFreeFill, Rgb(0, 128, 0), Rgb(173, 255, 47)},
                {kIdDriveTrack, Rgb(0, 255, 255), Rgb(25, 25, 112)}, {kIdDriveFill, Rgb(25, 25, 112), Rgb(0, 255, 255)}};
  for (const auto& g : gauges) d.SetColors(g.id, g.text, g.back);
  FillSystemPage(d);

  d.SetFont(kIdTitle, {"Verdana", 24, 700, false});
  d.SetColors(kIdTitle, Rgb(0, 0, 0), Sys().window->SystemColor(kColorBtnFace));
  d.SetFont(kIdVersion, {"Verdana", 8, 700, false});
  d.MakeHyperlink(kIdAuthorLink, kContactLink);
  d.AttachBalloonTip(kIdHomepage, Tr("Visit Homepage :", "Visiter la page de Quillmarks :"),
                     Tr("Click to launch your browser", "Clicker pour démarrer le navigateur"));
  d.AttachBalloonTip(kIdCoffee, Tr("Buy me a Coffee :", "Offrez-moi un café :"),
                     Tr("Click to launch your browser", "Clicker pour démarrer le navigateur"));
  d.PlayAnimation(kIdTitle, "TITLE");
  aboutLines_ = AboutLines();

  ShowPage(d, page_);
  d.CenterOnScreen();
}

void OptionsDialog::ShowPage(DialogHost& d, int page) {
  if (page < 0 || page > 3) page = 0;
  page_ = page;
  d.Show(kIdHotkey, false);
  for (int id : ids_)
    if (id >= kFirstPageControl && id <= kLastPageControl) d.Show(id, false);
  d.KillTimer(kTimerAboutText);
  for (int id : ids_)
    if (id >= kPageRanges[page][0] && id <= kPageRanges[page][1]) d.Show(id, true);
  // A gauge fill of no width would still show a column of its colour.
  if (page == kOptionsSystem)
    for (const auto& [id, width] : fillWidths_) d.Show(id, width > 0);
  if (page == kOptionsMain && Config().OpenLast == 1) {
    d.Enable(kIdPadFile, false);
    d.Enable(kIdChoosePad, false);
    SetFieldColors(d, kIdPadFile, false);
  }
  if (page == kOptionsOther) {
    SetFieldColors(d, kIdBrowser, Config().BrowserAlways != 1);
    ShowTimestamp(d);
  }
  if (page == kOptionsAbout) d.SetTimer(kTimerAboutText, 50);
  d.SetIcon(kIdPageIcon, kPageIcons[page]);
  d.Enable(kIdApply, false);
  d.SelectTab(kIdTabs, page);
  if (page != kOptionsSystem) d.Focus(kIdTabs);
}

void OptionsDialog::CloseRequest(DialogHost& d) {
  d.StopAnimation(kIdTitle);
  d.KillTimer(kTimerAboutText);
  d.RemoveHyperlink(kIdAuthorLink);
  d.Close(kIdOkButton);
  ActivateMainWindow();
}

void OptionsDialog::RadioStep(DialogHost& d) {
  Settings& s = Config();
  s.OpenLast = d.Checked(kIdOpenLast) ? 1 : 0;
  if (s.OpenLast == 1) {
    d.SetChecked(kIdOpenLast, true);
    s.PadFile = Pads().padfilePath;
  } else {
    d.SetChecked(kIdUseThisPad, true);
    SetField(d, kIdPadFile, s.PadFile);
  }
}

void OptionsDialog::CaptureHotkey(DialogHost& d) {
  MainWindow& w = *Sys().window;
  // The field also reports keys being released: only a notification with a key down says
  // which combination the user means.
  int key = 0;
  for (int vk = 48; vk <= 123; ++vk)
    if (w.KeyDown(vk)) key = vk;
  if (!key) return;
  Settings& s = Config();
  s.HotkeyMod = (w.KeyDown(0x10) ? 4 : 0) | (w.KeyDown(0x11) ? 2 : 0) | (w.KeyDown(0x12) ? 1 : 0);
  for (int vk = 48; vk <= 123; ++vk) {
    if (!w.KeyDown(vk)) continue;
    s.HotkeyVk = vk;
    if (!RegisterGlobalHotkey()) {
      uint32_t code = Sys().kernel->LastError();
      UnregisterGlobalHotkey();
      ShowErrorInfo(code);
      d.Show(kIdHotkey, true);
      d.Show(kIdUseHotkey, false);
      d.Focus(kIdHotkey);
      return;
    }
  }
}

void OptionsDialog::OnCommand(DialogHost& d, int id) {
  Settings& s = Config();
  if (id == kIdOkButton || id == kIdEscape) {
    CloseRequest(d);
    return;
  }
  if (id == kIdHomepage || id == kIdCoffee) {
    d.KillTimer(kTimerAboutText);
    Sys().desktop->ShellOpen(id == kIdHomepage ? kHomepage : kCoffeePage);
    CloseRequest(d);
    return;
  }
  if (id == kIdHotkey || id == kIdTabs) return;
  d.Enable(kIdApply, true);
  if (TakeBoundClick(d, Bindings(), id, s)) return;
  switch (id) {
    case kIdApply:
      if (s.UseHotkey == 1 && page_ == kOptionsMain) {
        d.Show(kIdUseHotkey, true);
        d.Show(kIdHotkey, false);
      }
      // A failed write must not read the old file back over what the user chose.
      if (WriteSettings()) ReadSettings();
      d.Enable(kIdApply, false);
      break;
    case kIdOpenLast:
      d.Enable(kIdPadFile, false);
      SetFieldColors(d, kIdPadFile, false);
      d.Enable(kIdChoosePad, false);
      RadioStep(d);
      break;
    case kIdUseThisPad:
      d.Enable(kIdPadFile, true);
      SetFieldColors(d, kIdPadFile, true);
      d.Enable(kIdChoosePad, true);
      SetField(d, kIdPadFile, "");
      RadioStep(d);
      break;
    case kIdChoosePad: {
      FileDialog request{Tr("File selection", "Sélection fichier"), kPadFilter, "qmz", "", ""};
      std::string chosen = Sys().window->OpenFileDialog(request);
      if (!chosen.empty()) {
        s.PadFile = chosen;
        SetField(d, kIdPadFile, chosen);
      }
      break;
    }
    case kIdAssociate: d.SetChecked(kIdAssociate, ToggleAssociation(d.Checked(kIdAssociate))); break;
    case kIdAutostart: d.SetChecked(kIdAutostart, ToggleAutostart()); break;
    case kIdUseHotkey:
      s.UseHotkey = d.Checked(kIdUseHotkey) ? 1 : 0;
      UnregisterGlobalHotkey();
      if (s.UseHotkey == 1) {
        d.Show(kIdHotkey, true);
        d.Show(kIdUseHotkey, false);
        d.Focus(kIdHotkey);
      } else {
        d.Show(kIdHotkey, false);
        d.Show(kIdUseHotkey, true);
      }
      break;
    case kIdChooseBrowser: {
      FileDialog request{Tr("Select Web Browser", "Sélection du navigateur"),
                         "Executable files|*.exe|All Files|*.*||", "", "", ""};
      std::string chosen = Sys().window->OpenFileDialog(request);
      s.Browser = chosen.empty() ? "System default" : chosen;
      SetField(d, kIdBrowser, s.Browser);
      break;
    }
    case kIdBrowserAlways: {
      s.BrowserAlways = d.Checked(kIdBrowserAlways) ? 1 : 0;
      bool free = s.BrowserAlways != 1;
      d.Enable(kIdChooseBrowser, free);
      d.Enable(kIdBrowser, free);
      SetFieldColors(d, kIdBrowser, free);
      break;
    }
    case kIdSysDate:
    case kIdSysTime: {
      bool on = d.Checked(id);
      (id == kIdSysDate ? s.UseSysDate : s.UseSysTime) = on ? 1 : 0;
      d.Enable(id == kIdSysDate ? kIdLongDate : kIdDateFirst, on);
      d.Enable(id == kIdSysDate ? kIdShortDate : kIdTimeFirst, on);
      ShowTimestamp(d);
      break;
    }
    case kIdLongDate:
    case kIdShortDate:
      s.UseLongDate = id == kIdLongDate ? 1 : 0;
      d.SetText(kIdSample, "");
      ShowTimestamp(d);
      break;
    case kIdDateFirst:
    case kIdTimeFirst:
      s.DateFirst = id == kIdDateFirst ? 1 : 0;
      d.SetText(kIdSample, "");
      ShowTimestamp(d);
      break;
    default: break;
  }
}

void OptionsDialog::OnNotify(DialogHost& d, int id, int code) {
  if (id == kIdTabs && code == kTabSelChange) ShowPage(d, d.SelectedTab(kIdTabs));
  else if (id == kIdHotkey && code == kEditChange) CaptureHotkey(d);
  else if (code == kEditChange && !settingField_ && (id == kIdBrowser || id == kIdPadFile)) {
    // A path typed into its field is the user's choice as much as one picked with "...".
    (id == kIdBrowser ? Config().Browser : Config().PadFile) = d.Text(id);
    d.Enable(kIdApply, true);
  }
}

void OptionsDialog::OnPointerOver(DialogHost& d, int id) {
  if (id == hinted_) return;
  hinted_ = id;
  d.SetText(kIdHint, OptionsHint(id));
}

void OptionsDialog::OnTimer(DialogHost& d, int id) {
  if (id != kTimerAboutText) return;
  g_aboutOffset = NextAboutOffset(g_aboutOffset, aboutLineHeight_, aboutBoxHeight_);
  d.Redraw(kIdAboutText);
}

void OptionsDialog::OnPaint(DialogHost&, int id, Canvas& canvas, int width, int height) {
  if (id != kIdAboutText) return;
  aboutBoxHeight_ = height;
  aboutLineHeight_ = canvas.TextHeight(kAboutFont);
  PaintAboutText(canvas, aboutLines_, g_aboutOffset, width, height, ThemeColors().PageText,
                 ThemeColors().PageBack);
}

}  // namespace

std::string OptionsHint(int id) {
  switch (id) {
    case kIdOkButton: return Tr("\r\nclick to close the options Dialog", "\r\nClicker pour fermer");
    case kIdApply:
      return Tr("will apply the options immediately and write these to configuration file",
                "Appliquer les changements et enregistrer dans le fichier de configuration");
    case kIdBehaviour: return Tr("Quillmarks: your notes, in your pocket", "Quillmarks : vos notes, dans votre poche");
    case kIdOpenLast:
      return Tr("will reopen the file that was in use the last time Quillmarks was closed",
                "\r\nRouvrira le dernier fichier utilisé");
    case kIdUseThisPad:
      return Tr("\r\nuse one padfile in particular on program startup", "\r\nUtiliser ce bloc-notes en particulier");
    case kIdAssociate:
      return Tr("\r\nwill associate QMZ padfile extension with Quillmarks", "\r\nAssocier les fichiers QMZ avec Quillmarks");
    case kIdAutostart:
      return Tr("\r\nwill launch Quillmarks at every system boot", "Éxécuter Quillmarks à chaque démarrage du système");
    case kIdRememberPlace:
      return Tr("will store the size and placement of the program window for the next time",
                "Enregistrer les dimensions et la position de la fenêtre pour la prochaine fois");
    case kIdCloseToTray:
      return Tr("will send the program to the tray notification area when its window is closed",
                "Envoyer dans la zone tray de notification quand la fenêtre est fermée");
    case kIdAlphablend:
      return Tr("will make the program window translucent when cursor isn't over it",
                "Transparence quand le curseur ne se trouve pas sur la fenêtre");
    case kIdSticky:
      return Tr("will make the program window stick to the desktop borders",
                "\r\nRendre la fenêtre collante sur les bords du bureau");
    case kIdStartInTray:
      return Tr("will launch the program minimised in the tray notification area",
                "Démarrer le programme minimisé dans la zone tray de notification");
    case kIdUseHotkey:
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
      Row(kIdTabs, K::kTab, "", {5, 5, 290, 226}, bold),
      Row(kIdEscape, K::kHiddenButton, "Escape Close", {0, 0, 0, 0}),
      // Main page
      Row(kIdBehaviour, K::kGroupBox, TrUi("Behaviour", "Comportement"), {8, 30, 285, 105}, bold),
      Row(kIdAutostart, K::kCheckBox, TrUi("&Start with system", "&Démarrage système"), {12, 47, 113, 18},
          {14, 47, 130, 18}),
      Row(kIdRememberPlace, K::kCheckBox, TrUi("&Remember size and position", "&Sauver taille et position"),
          {126, 47, 165, 18}, {147, 47, 142, 18}),
      Row(kIdCloseToTray, K::kCheckBox, TrUi("&Close to systray", "&Fermer dans systray"), {12, 69, 113, 18},
          {14, 69, 130, 18}),
      Row(kIdAlphablend, K::kCheckBox, TrUi("Alpha&blend when inactive", "Fenêtre &Transparente"),
          {126, 69, 165, 18}, {147, 69, 142, 18}),
      Row(kIdAssociate, K::kCheckBox, TrUi("Register QMZ &files", "Associer fichiers QM&Z"), {12, 91, 113, 18},
          {14, 91, 130, 18}),
      Row(kIdSticky, K::kCheckBox, TrUi("Stick to &desktop borders", "Coller aux &bords"), {126, 91, 165, 18},
          {147, 91, 142, 18}),
      Row(kIdStartInTray, K::kCheckBox, TrUi("Start in sys&tray", "Démarrage systra&y"), {12, 113, 113, 18},
          {14, 113, 130, 18}),
      Row(kIdUseHotkey, K::kCheckBox, TrUi("Use global &hotkey", "Utiliser &Hotkey"), {126, 113, 165, 18},
          {147, 113, 142, 18}),
      Row(kIdOnStartup, K::kGroupBox, TrUi("On startup use", "Au Démarrage Ouvrir"), {8, 137, 285, 88}, bold),
      Row(kIdHint, K::kCenteredLabel, TrUi("Hint display", "Info"), {147, 145, 139, 53}, kTahoma8, field,
          kFlatBorder),
      Row(kIdOpenLast, K::kRadioButton, TrUi("&Last opened pad file", "Dernier bloc-&notes"), {14, 152, 131, 20},
          kTahoma8, ColorRole::kButton, kGroupStart),
      Row(kIdUseThisPad, K::kRadioButton, TrUi("&Use this pad file :", "&Ce bloc-notes :"), {14, 172, 131, 20}),
      Row(kIdPadFile, K::kEdit, "", {14, 200, 240, 20}, kTahoma8, field, kFlatBorder | kGroupStart),
      Row(kIdChoosePad, K::kButton, "...", {259, 200, 27, 20}),
      // Other page
      Row(kIdBrowserGroup, K::kGroupBox, TrUi("Web browser", "Navigateur Web"), {13, 30, 275, 85}, bold),
      Row(kIdBrowser, K::kEdit, "", {20, 45, 230, 22}, kTahoma8, field, kFlatBorder),
      Row(kIdChooseBrowser, K::kButton, "...", {255, 45, 27, 22}),
      Row(kIdBrowserIcon, K::kIcon, "WEB_ico", {230, 75, 32, 32}),
      Row(kIdBrowserAlways, K::kCheckBox, TrUi("&Always launch this browser", "Toujours &utiliser ce navigateur"),
          {20, 73, 160, 17}, {20, 73, 190, 17}),
      Row(kIdHideAtLaunch, K::kCheckBox,
          TrUi("&Minimize Quillmarks at launch", "&Minimiser Quillmarks au démarrage"), {20, 90, 180, 18},
          {20, 90, 208, 18}),
      Row(kIdTimestampGroup, K::kGroupBox, TrUi("Timestamp", "Horodatage"), {13, 117, 275, 108}, bold),
      Row(kIdClockIcon, K::kIcon, "CLOCK_ico", {35, 145, 32, 32}),
      Row(kIdSysDate, K::kCheckBox, TrUi("Use System &Date", "Utiliser &Date Système"), {75, 132, 150, 18}),
      Row(kIdLongDate, K::kRadioButton, TrUi("&Long dates", "Dates &longues"), {100, 150, 84, 17},
          {95, 150, 93, 17}, kTahoma8, ColorRole::kButton, kGroupStart),
      Row(kIdShortDate, K::kRadioButton, TrUi("&Short dates", "Dates &courtes"), {186, 150, 84, 17},
          {192, 150, 92, 17}),
      Row(kIdSysTime, K::kCheckBox, TrUi("Use System &Time", "Utiliser &Heure Système"), {75, 167, 150, 18},
          kTahoma8, ColorRole::kButton, kGroupStart),
      Row(kIdDateFirst, K::kRadioButton, TrUi("Dat&e - Time", "Dat&e - Heure"), {100, 185, 84, 18},
          {95, 185, 93, 18}, kTahoma8, ColorRole::kButton, kGroupStart),
      Row(kIdTimeFirst, K::kRadioButton, TrUi("T&ime - Date", "Heu&re - Date"), {186, 185, 84, 18},
          {192, 185, 92, 18}),
      Row(kIdSample, K::kCenteredLabel, TrUi("Time - Date", "Heure - Date"), {15, 204, 273, 18}, kTahoma8, field,
          kFlatBorder | kGroupStart),
      // System page
      Row(kIdEnvironment, K::kMultiLineEdit, "system infos", {10, 29, 279, 95}, kTahoma8, ColorRole::kButton,
          kReadOnly),
      Row(kIdSystemLine, K::kEtchedLine, "", {10, 127, 280, 2}, {10, 127, 280, 8}),
      Row(kIdRamIcon, K::kIcon, "RAM_ico", {27, 140, 32, 32}),
      Row(kIdMemoryTitle, K::kLabel, TrUi("Memory", "Mémoire"), {65, 130, 70, 17}, bold),
      Row(kIdLoadLabel, K::kLabel, TrUi("Load", "Charge"), {74, 147, 34, 16}, {65, 147, 43, 16}),
      Row(kIdLoadTrack, K::kGauge, "", {109, 148, 134, 13}),
      Row(kIdLoadFill, K::kGauge, "", {111, 148, 0, 12}),
      Row(kIdLoadText, K::kLabel, "Pcent %", {249, 147, 47, 16}, bold),
      Row(kIdFreeLabel, K::kLabel, TrUi("Free", "Libre"), {74, 163, 34, 17}, {65, 163, 43, 17}),
      Row(kIdFreeTrack, K::kGauge, "", {109, 164, 134, 13}),
      Row(kIdFreeFill, K::kGauge, "", {111, 164, 0, 12}),
      Row(kIdFreeText, K::kLabel, "Pcent %", {249, 163, 50, 14}, bold),
      Row(kIdDriveIcon, K::kIcon, "DRIVE_ico", {249, 190, 32, 32}),
      Row(kIdDriveTitle, K::kLabel, TrUi("Drive ", "Lecteur "), {65, 186, 70, 15}, bold),
      Row(kIdDriveFree, K::kLabel, TrUi("Free", "Libre(s)"), {27, 201, 81, 15}),
      Row(kIdDriveTrack, K::kGauge, "", {109, 202, 134, 13}),
      Row(kIdDriveFill, K::kGauge, "", {111, 202, 0, 12}),
      // About page
      Row(kIdAppIcon, K::kIcon, "32X32", {17, 35, 40, 40}),
      Row(kIdTitle, K::kAnimation, "", {62, 33, 210, 33}),
      Row(kIdVersion, K::kCenteredLabel, "v1.0.4.6 - (09/2018)", {60, 65, 210, 17}),
      Row(kIdAboutLine1, K::kEtchedLine, "", {13, 85, 274, 2}),
      Row(kIdAboutText, K::kPaintBox, "", {13, 90, 272, 85}, kTahoma8, ColorRole::kSystem, kFlatBorder),
      Row(kIdAboutLine2, K::kEtchedLine, "", {13, 177, 274, 2}),
      Row(kIdAuthorLabel, K::kLabel, TrUi("Written by", "Écrit par"), {13, 185, 60, 15}),
      Row(kIdAuthorLink, K::kLabel, TrUi("the Quillmarks team", "l'équipe Quillmarks"), {75, 185, 135, 15}),
      Row(kIdThanksLabel, K::kLabel, TrUi("Thanks to", "Merci à"), {13, 205, 60, 15}),
      Row(kIdThanks, K::kLabel, TrUi("all our testers", "tous nos testeurs"),
          {75, 205, 135, 15}),
      Row(kIdHomepage, K::kBitmapButton, "LINK_HOME", {215, 185, 72, 15}),
      Row(kIdCoffee, K::kBitmapButton, "LINK_COFFEE", {215, 205, 72, 15}),
      // Every page
      Row(kIdPageIcon, K::kIcon, "OptionsBox_ico", {10, 232, 32, 32}),
      Row(kIdApply, K::kButton, TrUi("A&pply", "A&ppliquer"), {167, 236, 62, 25}),
      Row(kIdOkButton, K::kDefaultButton, "&Ok", {233, 236, 62, 25}),
      Row(kIdHotkey, K::kHotkey, "", {130, 113, 150, 18}, {145, 113, 130, 18}, kTahoma8, field),
  };
  return l;
}

void ShowOptionsDialog(int page) {
  OptionsDialog handler(page);
  Sys().window->RunModalDialog(OptionsLayout(), handler);
  ActivateMainWindow();
}

}  // namespace qm
