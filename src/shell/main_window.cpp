// The main window's menus, accelerators, toolbars, layout rule and painting.
#include "shell/main_window.h"

#include "appearance/owner_menus.h"
#include "appearance/theme.h"
#include "base/ids.h"
#include "notebook/toc.h"
#include "pad/pad.h"
#include "settings/settings.h"
#include "shell/commands.h"
#include "shell/tips.h"
#include "ui/lang.h"
#include "ui/shell_state.h"

namespace qm {

// Describes the main window's menus, accelerators and toolbars as plain data, hands them to the
// platform window in BuildMainWindow, and lays out and paints that window afterwards. Menu bar
// labels are written here in both languages, while their keys, icons and default marks come from
// the command table, which also feeds the accelerators, so a key shown and a key taken share one
// source. Layout and painting read the notebook, shell and theme state afresh at each call. Their
// fixed pixel figures depend on each other: the toolbar bands end above row 56, where the list and
// the page begin.
static MenuEntry Plain(int command, const char* text) { return MenuEntry{command, text, {}, ""}; }
static MenuEntry Separator() { return MenuEntry{}; }

// A menu bar item: its label, then its key after a tab, with its icon, as its command's row
// gives them. A label may end in a tab of its own: an empty key column.
static MenuEntry Item(int command, const char* label, bool english) {
  MenuEntry e = Plain(command, label);
  // The lookup may give a row whose own command is another number; such an entry, like one without
  // a row, keeps its bare label.
  const CommandRow* row = RowOfCommand(command);
  if (!row || row->command != command) return e;
  std::string key = KeyText(row->key, english);
  // The tab is added only along with a key. A label that already ends in a tab therefore suits
  // only a command without key text, or the entry would hold two tabs.
  if (!key.empty()) e.text += "\t" + key;
  if (row->icon) e.icon = row->icon;
  e.byDefault = row->menuDefault;
  return e;
}

// The top-level entries and the two submenus carry command 0 here; BuildMainWindow has ids
// assigned to them before the bar is used.
std::vector<MenuEntry> MainMenuBar(bool en) {
  auto T = [en](const char* e, const char* f) { return en ? e : f; };
  auto It = [en](int command, const char* e, const char* f) { return Item(command, en ? e : f, en); };
  MenuEntry file{0, T("&File", "&Fichier"),
                 {It(kCmdNewPad, "&New", "&Nouveau"), It(kCmdOpen, "&Open", "&Ouvrir"),
                  It(kCmdProperties, "&Properties  \t", "&Propriétés  \t"), It(kCmdClose, "&Close", "&Fermer"),
                  Separator(), It(kCmdSave, "&Save", "&Enregistrer"),
                  It(kCmdSaveAs, "Save &As...\t", "Enregistrer &Sous...\t"), It(kCmdPrint, "P&rint\t", "&Imprimer\t"),
                  Separator(), It(kCmdOptions, "Op&tions", "Op&tions"), Separator(), It(kCmdExit, "E&xit", "&Quitter")},
                 ""};
  MenuEntry edit{0, T("&Edit", "&Édition"),
                 {It(kCmdUndo, "&Undo", "&Défaire"), Separator(), It(kCmdCut, "Cu&t", "Cou&per"),
                  It(kCmdCopy, "&Copy", "&Copier"), It(kCmdPaste, "&Paste", "Col&ler"), Separator(),
                  It(kCmdSelectAll, "Select &All", "Sélectionner &Tout"),
                  It(kCmdTimestamp, "&Insert Date", "&Insérer Date"), Separator(), It(kCmdFind, "&Find", "C&hercher"),
                  It(kCmdReplace, "&Replace", "&Remplacer"), Separator(),
                  It(kCmdAutoscroll, "Auto&scroll", "Autoscro&ll")},
                 ""};
  // Themes and lang are copied by value into the View menu's items, so both must be complete
  // before view is built; an item added to them later would not show.
  MenuEntry themes{0, T("Themes", "Thèmes"), {}, "Color_Themes"};
  // Each language lists the schemes in the order of its own names.
  if (en) {
    themes.items = {Item(kCmdThemeClassic, "&Classic", en), Item(kCmdThemeDeepsky, "&Deepsky", en),
                    Item(kCmdThemeMidnight, "&Midnight", en), Item(kCmdThemeOlive, "&Olive", en),
                    Item(kCmdThemePeru, "&Peru", en), Item(kCmdThemeSunny, "&Sunny", en), Separator(),
                    Item(kCmdUserThemes, "&User Themes", en)};
  } else {
    themes.items = {Item(kCmdThemeDeepsky, "Ciel &Profond", en), Item(kCmdThemeClassic, "&Classique", en),
                    Item(kCmdThemeSunny, "&Ensoleillé", en), Item(kCmdThemeMidnight, "&Minuit", en),
                    Item(kCmdThemeOlive, "&Olive", en), Item(kCmdThemePeru, "&Pérou", en), Separator(),
                    Item(kCmdUserThemes, "&Vos Thèmes", en)};
  }
  MenuEntry lang{0, T("Lang", "Langue"),
                 {It(kCmdEnglish, "&English", "&Anglais"), It(kCmdFrench, "&French", "&Français")}, "Lang"};
  MenuEntry view{0, T("&View", "&Vue"),
                 {It(kCmdViewNote, "&View Note", "&Voir Note"), It(kCmdToc, "&Table of Contents", "&Table des Matières"),
                  It(kCmdPreviousNote, "&Previous Note", "Note &Précédente"),
                  It(kCmdNextNote, "&Next Note", "Note &Suivante"), Separator(), It(kCmdFont, "&Font", "&Police"),
                  Separator(), themes, lang, Separator(), It(kCmdSizeSmall, "Resize: &Small", "Taille: Petit"),
                  It(kCmdSizeMedium, "Resize: &Medium", "Taille: Moyen"),
                  It(kCmdSizeLarge, "Resize: &Large", "Taille: Grand")},
                 ""};
  MenuEntry table{0, T("&Table", "&Table"),
                  {It(kCmdInsertNote, "&Insert Note", "&Insérer Note"), It(kCmdRemoveNote, "&Remove Note", "&Effacer Note"),
                   Separator(), It(kCmdMoveUp, "Move Up", "Déplacer: &Haut"), It(kCmdMoveDown, "Move Down", "Déplacer: &Bas"),
                   Separator(), It(kCmdUrgent, "&Urgent", "&Urgent"), It(kCmdCompleted, "&Completed", "&Complété"),
                   Separator(), It(kCmdCompact, "Compact &Notes", "Compacter &Notes"), Separator(),
                   It(kCmdSearchToc, "&Search TOC", "Recherche &TDM"), It(kCmdExport, "Export to &TXT", "E&xporter Texte"),
                   It(kCmdFindAll, "Find in &All Notes", "Chercher dans &toutes les notes")},
                  ""};
  MenuEntry plugins{0, T("&Plugins", "&Greffons"),
                    {It(kCmdAesCrypt, "&AESCrypt", "&AESCrypt"), It(kCmdContacts, "&Contacts", "&Contacts"),
                     It(kCmdLoupe, "&Loupe", "&Loupe"), It(kCmdPassword, "&Password", "&Password"),
                     It(kCmdRecorder, "&Recorder", "&Recorder"), It(kCmdSnapshot, "&Snapshot", "&Snapshot")},
                    ""};
  MenuEntry info{0, T("&Info", "&Info"),
                 {It(kCmdMailAuthor, "&Mail Author", "&Courriel à l'Auteur"), Separator(),
                  It(kCmdAbout, "&About", "&À-Propos")},
                 ""};
  // The order here is the order on the bar. Themes and lang are left out because they already hang
  // under View.
  return {file, edit, view, table, plugins, info};
}

// The keys the main window's accelerators take, from the command table.
std::vector<Accelerator> MainAccelerators() {
  std::vector<Accelerator> table;
  // Each row offers two keys, and each is tested on its own: a command whose two keys are both
  // taken by the window gets two entries with the same command number, and keys with another taker
  // get none here.
  for (const CommandRow& row : CommandTable())
    for (const CommandKey& key : {row.key, row.otherKey})
      if (key.taker == KeyTaker::kWindow || key.taker == KeyTaker::kWindowButText)
        table.push_back({key.vk, key.modifiers, row.command});
  return table;
}

static ToolbarButton Sep() { return {ButtonKind::kSeparator, 0, 0, ""}; }
static ToolbarButton Btn(int command, int image, const char* tip) {
  return {ButtonKind::kButton, command, image, tip};
}

// Buttons carry kBtn numbers, not the menu's kCmd numbers. In both toolbars the layout's third
// value is one more than the highest image index used (14 here, 11 in Toolbar2), so a new picture
// at the end means raising it too. The topmost button is a check button and starts with its "off"
// image.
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

// Built with Plain, not Item: these entries have kCtx numbers of their own and show no key, icon
// or default mark from the command table.
std::vector<MenuEntry> ListContextMenu(bool en) {
  auto T = [en](const char* e, const char* f) { return en ? e : f; };
  return {Plain(kCtxInsertNote, T("&Insert Note", "&Insérer Note")), Plain(kCtxRemoveNote, T("&Remove Note", "&Effacer Note")),
          Separator(), Plain(kCtxMoveUp, T("Move Up", "Déplacer: &Haut")),
          Plain(kCtxMoveDown, T("Move Down", "Déplacer: &Bas")), Separator(), Plain(kCtxUrgent, "&Urgent"),
          Plain(kCtxCompleted, T("&Completed", "&Complété")), Separator(),
          Plain(kCtxCompact, T("Compact &Notes", "Compacter &Notes")), Separator(),
          Plain(kCtxFindAll, T("Find in &All Notes", "Chercher dans &toutes les notes"))};
}

void BuildMainWindow() {
  MainWindow& w = *Sys().window;
  // Read once and passed to the menu bar and both toolbars, so that they agree on one language.
  bool en = InterfaceEnglish();
  w.SetControlText(kSearchId, "<Search TOC>");
  // All three controls start hidden, the same state LeavePadState returns them to when no pad is
  // open.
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
  // AssignMenuIds changes bar in place, so the bar can be handed over only after it.
  w.SetMenuBar(bar);
  w.SetAccelerators(MainAccelerators());
  w.CreateToolbar(Toolbar1(en));
  w.CreateToolbar(Toolbar2(en));
}

void LayoutMainWindow() {
  // A minimized window has an empty client area, from which the heights below would come out
  // negative.
  if (Shell().minimized) return;
  MainWindow& w = *Sys().window;
  int width = 0, height = 0;
  w.ClientSize(width, height);
  int status = w.StatusBarHeight();
  bool search = Notebook().searchBoxWanted && Notebook().view == ViewMode::kToc && !Notebook().noPad;
  // With a client height of 600 and a status bar of 20, the list runs from 56 to 579, one pixel
  // above the status bar. With the search box it is 20 shorter and ends at 559, just where the box
  // begins (600 - 41).
  w.MoveControl(kListId, 0, 56, width, height - status - (search ? 77 : 57));
  w.MoveControl(kPageId, 0, 56, width, height - status - 57);
  if (search) w.MoveControl(kSearchId, 0, height - 41, width, 20);
  // Each layout moves the focus to the control of the current view, even when the search box had
  // it.
  w.SetFocus(Notebook().view == ViewMode::kToc ? kListId : kPageId);
}

void PaintToolbarBand(Canvas& canvas, int width) {
  ThemeColorSet& c = ThemeColors();
  MainWindow& w = *Sys().window;
  // c refers to the shared theme colours, so this assignment outlasts the call: PaintEmptyWindow
  // and the archive progress bar use the same ToolbarColor.
  if (Shell().noSettings) c.ToolbarColor = w.SystemColor(kColorBtnShadow);
  Color top = w.SystemColor(kColorBtnHighlight), bottom = c.ToolbarColor;
  // One colour channel, as a double so that the division by 24 below keeps its fraction; with
  // integers, a difference under 24 would give no gradient at all.
  auto part = [](Color v, int shift) { return double((v >> shift) & 0xFF); };
  for (int band : {0, 28}) {
    // 25 rows, from exactly the top colour at 0 to exactly the bottom colour at 24. A channel
    // going from 255 to 135 changes by -5 a row and is 195 at row 12. The bands cover rows 0 to 24
    // and 28 to 52, and the two lines after the loop close them at 53 and 54.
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
  // Without the bitmap only the frame is drawn. The picture is centred on the whole area passed
  // in, not on the frame: 300 wide in 800 starts at 250, and in 200 at -50, cut equally on both
  // sides.
  if (canvas.BitmapSize("Qstart", pw, ph)) canvas.DrawBitmap("Qstart", (right - pw) / 2, (bottom - ph) / 2);
}

}  // namespace qm
