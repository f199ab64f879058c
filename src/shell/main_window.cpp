// The main window's menus, accelerators, toolbars, layout rule and painting.
#include "shell/main_window.h"

#include "appearance/owner_menus.h"

#include "appearance/theme.h"
#include "notebook/toc.h"
#include "pad/pad.h"
#include "settings/settings.h"
#include "base/ids.h"
#include "shell/tips.h"
#include "ui/lang.h"
#include "ui/shell_state.h"

namespace qm {

static MenuEntry Item(int command, const char* text) { return MenuEntry{command, text, {}}; }
static MenuEntry Separator() { return MenuEntry{}; }

std::vector<MenuEntry> MainMenuBar(bool en) {
  auto T = [en](const char* e, const char* f) { return en ? e : f; };
  MenuEntry file{0, T("&File", "&Fichier"),
                 {Item(kCmdNewPad, T("&New\tCtrl+N", "&Nouveau\tCtrl+N")),
                  Item(kCmdOpen, T("&Open\tCtrl+O", "&Ouvrir\tCtrl+O")),
                  Item(kCmdProperties, T("&Properties  \t", "&Propriétés  \t")),
                  Item(kCmdClose, T("&Close\tCtrl+Alt+C", "&Fermer\tCtrl+Alt+C")), Separator(),
                  Item(kCmdSave, T("&Save\tCtrl+S", "&Enregistrer\tCtrl+S")),
                  Item(kCmdSaveAs, T("Save &As...\t", "Enregistrer &Sous...\t")),
                  Item(kCmdPrint, T("P&rint\t", "&Imprimer\t")), Separator(),
                  Item(kCmdOptions, T("Op&tions", "Op&tions")), Separator(),
                  Item(kCmdExit, T("E&xit\tCtrl+Alt+X", "&Quitter\tCtrl+Alt+X"))}};
  MenuEntry edit{0, T("&Edit", "&Édition"),
                 {Item(kCmdUndo, T("&Undo\tCtrl+Z", "&Défaire\tCtrl+Z")), Separator(),
                  Item(kCmdCut, T("Cu&t\tCtrl+X", "Cou&per\tCtrl+X")),
                  Item(kCmdCopy, T("&Copy\tCtrl+C", "&Copier\tCtrl+C")),
                  Item(kCmdPaste, T("&Paste\tCtrl+V", "Col&ler\tCtrl+V")), Separator(),
                  Item(kCmdSelectAll, T("Select &All\tCtrl+A", "Sélectionner &Tout\tCtrl+A")),
                  Item(kCmdTimestamp, T("&Insert Date\tF5", "&Insérer Date\tF5")), Separator(),
                  Item(kCmdFind, T("&Find\tCtrl+Alt+F", "C&hercher\tCtrl+Alt+F")),
                  Item(kCmdReplace, T("&Replace\tCtrl+Alt+H", "&Remplacer\tCtrl+Alt+H")), Separator(),
                  Item(kCmdAutoscroll, T("Auto&scroll\tF2", "Autoscro&ll\tF2"))}};
  MenuEntry themes{0, T("Themes", "Thèmes"), {}};
  if (en) {
    themes.items = {Item(kCmdThemeClassic, "&Classic"), Item(kCmdThemeDeepsky, "&Deepsky"), Item(kCmdThemeMidnight, "&Midnight"),
                    Item(kCmdThemeOlive, "&Olive"),   Item(kCmdThemePeru, "&Peru"),    Item(kCmdThemeSunny, "&Sunny"),
                    Separator(),             Item(kCmdUserThemes, "&User Themes")};
  } else {
    themes.items = {Item(kCmdThemeDeepsky, "Ciel &Profond"), Item(kCmdThemeClassic, "&Classique"), Item(kCmdThemeSunny, "&Ensoleillé"),
                    Item(kCmdThemeMidnight, "&Minuit"),       Item(kCmdThemeOlive, "&Olive"),     Item(kCmdThemePeru, "&Pérou"),
                    Separator(),                  Item(kCmdUserThemes, "&Vos Thèmes")};
  }
  MenuEntry lang{0, T("Lang", "Langue"),
                 {Item(kCmdEnglish, T("&English", "&Anglais")), Item(kCmdFrench, T("&French", "&Français"))}};
  MenuEntry view{0, T("&View", "&Vue"),
                 {Item(kCmdViewNote, T("&View Note\tEnter", "&Voir Note\tEntrée")),
                  Item(kCmdToc, T("&Table of Contents\tCtrl+Alt+BkSp", "&Table des Matières\tCtrl+Alt+Retour")),
                  Item(kCmdPreviousNote, T("&Previous Note\tCtrl+Alt+Left", "Note &Précédente\tCtrl+Alt+Gauche")),
                  Item(kCmdNextNote, T("&Next Note\tCtrl+Alt+Right", "Note &Suivante\tCtrl+Alt+Droite")),
                  Separator(), Item(kCmdFont, T("&Font\tF4", "&Police\tF4")), Separator(), themes, lang,
                  Separator(), Item(kCmdSizeSmall, T("Resize: &Small\tF6", "Taille: Petit\tF6")),
                  Item(kCmdSizeMedium, T("Resize: &Medium\tF7", "Taille: Moyen\tF7")),
                  Item(kCmdSizeLarge, T("Resize: &Large\tF8", "Taille: Grand\tF8"))}};
  MenuEntry table{0, T("&Table", "&Table"),
                  {Item(kCmdInsertNote, T("&Insert Note\tIns.", "&Insérer Note\tIns.")),
                   Item(kCmdRemoveNote, T("&Remove Note\tDel.", "&Effacer Note\tSuppr.")), Separator(),
                   Item(kCmdMoveUp, T("Move Up\tCtrl+Up", "Déplacer: &Haut\tCtrl+Haut")),
                   Item(kCmdMoveDown, T("Move Down\tCtrl+Down", "Déplacer: &Bas\tCtrl+Bas")), Separator(),
                   Item(kCmdUrgent, T("&Urgent\tCtrl+U", "&Urgent\tCtrl+U")),
                   Item(kCmdCompleted, T("&Completed\tCtrl+L", "&Complété\tCtrl+L")), Separator(),
                   Item(kCmdCompact, T("Compact &Notes\tCtrl+K", "Compacter &Notes\tCtrl+K")), Separator(),
                   Item(kCmdSearchToc, T("&Search TOC\tCtrl+Spc", "Recherche &TDM\tCtrl+Esp.")),
                   Item(kCmdExport, T("Export to &TXT", "E&xporter Texte"))}};
  MenuEntry plugins{0, T("&Plugins", "&Greffons"),
                    {Item(kCmdAesCrypt, "&AESCrypt"), Item(kCmdContacts, "&Contacts"), Item(kCmdLoupe, "&Loupe"),
                     Item(kCmdPassword, "&Password"), Item(kCmdRecorder, "&Recorder"), Item(kCmdSnapshot, "&Snapshot")}};
  MenuEntry info{0, T("&Info", "&Info"),
                 {Item(kCmdMailAuthor, T("&Mail Author", "&Courriel à l'Auteur")), Separator(),
                  Item(kCmdAbout, T("&About\tF1", "&À-Propos\tF1"))}};
  return {file, edit, view, table, plugins, info};
}

std::vector<Accelerator> MainAccelerators() {
  const int ctrl = 2, alt = 1;
  return {{'N', ctrl, kCmdNewPad},
          {'O', ctrl, kCmdOpen},
          {'C', ctrl | alt, kCmdClose},
          {'S', ctrl, kCmdSave},
          {'X', ctrl | alt, kCmdExit},
          {'F', ctrl | alt, kCmdFind},
          {'H', ctrl | alt, kCmdReplace},
          {kVkBack, ctrl | alt, kCmdToc},
          {kVkLeft, ctrl | alt, kCmdPreviousNote},
          {kVkRight, ctrl | alt, kCmdNextNote},
          {kVkInsert, 0, kCmdInsertNote},
          {kVkDelete, 0, kCmdRemoveNote},
          {kVkF1, 0, kCmdAbout},
          {kVkF4, 0, kCmdFont},
          {kVkF5, 0, kCmdTimestamp},
          {kVkF6, 0, kCmdSizeSmall},
          {kVkF7, 0, kCmdSizeMedium},
          {kVkF8, 0, kCmdSizeLarge}};
}

static ToolbarButton Sep() { return {ButtonKind::kSeparator, 0, 0, ""}; }
static ToolbarButton Btn(int command, int image, const char* tip) {
  return {ButtonKind::kButton, command, image, tip};
}

ToolbarLayout Toolbar1(bool en) {
  auto T = [en](const char* e, const char* f) { return en ? e : f; };
  return {kToolbar1Id, "tbarquillmarks", 15, 0, false,
          {Sep(), Sep(), Btn(kBtnToc, 0, "Table"), Btn(kBtnPreviousNote, 1, T("Previous Note", "Note Précédente")),
           Btn(kBtnNextNote, 2, T("Next Note", "Note Suivante")), Btn(kBtnTimestamp, 3, T("Timestamp", "Horodatage")),
           Btn(kBtnFind, 4, T("Find", "Trouver")), Btn(kBtnReplace, 5, T("Replace", "Remplacer")), Sep(),
           Btn(kBtnEditNote, 6, T("Edit Note", "Éditer Note")), Btn(kBtnUrgent, 7, "Urgent"),
           Btn(kBtnCompleted, 8, T("Completed", "Complété")), Btn(kBtnFont, 9, T("Font", "Police")), Sep(),
           {ButtonKind::kCheck, kBtnTopmost, kImgTopmostOff, T("Topmost", "Au premier plan")},
           Btn(kBtnOptions, 12, "Options"), Btn(kBtnHelp, 13, T("Help", "Aide")), Btn(kBtnAbout, 14, T("About", "À-Propos"))}};
}

ToolbarLayout Toolbar2(bool en) {
  auto T = [en](const char* e, const char* f) { return en ? e : f; };
  return {kToolbar2Id, "tBar2", 12, 28, true,
          {Sep(), Sep(), {ButtonKind::kDropDown, kBtnRecent, 0, ""}, Sep(),
           Btn(kBtnUndo, 1, T("Undo", "Défaire")), Btn(kBtnCut, 2, T("Cut", "Couper")),
           Btn(kBtnCopy, 3, T("Copy", "Copier")), Btn(kBtnPaste, 4, T("Paste", "Coller")),
           Btn(kBtnSelectAll, 5, T("Select All", "Tout Sélectionner")), Sep(),
           Btn(kBtnInsertNote, 6, T("Insert", "Insérer")), Btn(kBtnRemoveNote, 7, T("Remove", "Effacer")),
           Btn(kBtnMoveUp, 8, T("Move Up", "Déplacer : Haut")), Btn(kBtnMoveDown, 9, T("Move Down", "Déplacer : Bas")),
           Btn(kBtnCompact, 10, T("Compact", "Compacter")), Btn(kBtnExport, 11, T("Export", "Exporter"))}};
}

std::vector<MenuEntry> ListContextMenu(bool en) {
  auto T = [en](const char* e, const char* f) { return en ? e : f; };
  return {Item(kCtxInsertNote, T("&Insert Note", "&Insérer Note")), Item(kCtxRemoveNote, T("&Remove Note", "&Effacer Note")),
          Separator(), Item(kCtxMoveUp, T("Move Up", "Déplacer: &Haut")),
          Item(kCtxMoveDown, T("Move Down", "Déplacer: &Bas")), Separator(), Item(kCtxUrgent, "&Urgent"),
          Item(kCtxCompleted, T("&Completed", "&Complété")), Separator(),
          Item(kCtxCompact, T("Compact &Notes", "Compacter &Notes"))};
}

void BuildMainWindow() {
  MainWindow& w = *Sys().window;
  bool en = InterfaceEnglish();
  w.SetControlText(kSearchId, "<Search TOC>");
  w.ShowControl(kSearchId, false);
  w.ShowControl(kListId, false);
  w.ShowControl(kPageId, false);
  w.SetStatusText(0, "Iddle...");
  w.SetStatusIcon(0, "INFO_ico");
  w.SetStatusText(0, Tr("Quillmarks ready...", "Quillmarks prêt..."));
  w.SetStatusIcon(1, "WAIT_ico");
  w.SetStatusText(1, Tr("Waiting", "En attente"));
  ShowTipOfTheDay();
  std::vector<MenuEntry> bar = MainMenuBar(en);
  // Headers and separators need ids of their own to be measured and drawn.
  AssignMenuIds(bar, kFirstFreeMenuId);
  w.SetMenuBar(bar);
  w.SetAccelerators(MainAccelerators());
  w.CreateToolbar(Toolbar1(en));
  w.CreateToolbar(Toolbar2(en));
}

void LayoutMainWindow() {
  if (Shell().minimized) return;
  MainWindow& w = *Sys().window;
  int width = 0, height = 0;
  w.ClientSize(width, height);
  int status = w.StatusBarHeight();
  bool search = Notebook().searchBoxWanted && Notebook().view == ViewMode::kToc && !Notebook().noPad;
  w.MoveControl(kListId, 0, 56, width, height - status - (search ? 77 : 57));
  w.MoveControl(kPageId, 0, 56, width, height - status - 57);
  if (search) w.MoveControl(kSearchId, 0, height - 41, width, 20);
  w.SetFocus(Notebook().view == ViewMode::kToc ? kListId : kPageId);
}

void PaintToolbarBand(Canvas& canvas, int width) {
  ThemeColorSet& c = ThemeColors();
  MainWindow& w = *Sys().window;
  if (Shell().noSettings) c.ToolbarColor = w.SystemColor(kColorBtnShadow);
  Color top = w.SystemColor(kColorBtnHighlight), bottom = c.ToolbarColor;
  auto part = [](Color v, int shift) { return double((v >> shift) & 0xFF); };
  for (int band : {0, 28}) {
    for (int i = 0; i <= 24; ++i) {
      int r = int(part(top, 0) + (part(bottom, 0) - part(top, 0)) / 24 * i);
      int g = int(part(top, 8) + (part(bottom, 8) - part(top, 8)) / 24 * i);
      int b = int(part(top, 16) + (part(bottom, 16) - part(top, 16)) / 24 * i);
      canvas.HorizontalLine(0, band + i, width, Rgb(r, g, b));
    }
  }
  canvas.HorizontalLine(0, 53, width, c.PageText);
  canvas.HorizontalLine(0, 54, width, c.ListAlternate);
}

void PaintEmptyWindow(Canvas& canvas, int right, int bottom) {
  if (!Notebook().noPad) return;
  const ThemeColorSet& c = ThemeColors();
  canvas.FrameRect(0, 29, right, bottom - 48, c.PageText, c.ToolbarColor);
  int pw = 0, ph = 0;
  if (canvas.BitmapSize("Qstart", pw, ph)) canvas.DrawBitmap("Qstart", (right - pw) / 2, (bottom - ph) / 2);
}

}  // namespace qm
