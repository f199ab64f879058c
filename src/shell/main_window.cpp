// The main window's menus, accelerators, toolbars, layout rule and painting.
#include "shell/main_window.h"

#include "appearance/theme.h"
#include "notebook/toc.h"
#include "pad/pad.h"
#include "settings/settings.h"
#include "shell/lang.h"
#include "shell/shell_state.h"

namespace qm {

static MenuEntry Item(int command, const char* text) { return MenuEntry{command, text, {}}; }
static MenuEntry Separator() { return MenuEntry{}; }

std::vector<MenuEntry> MainMenuBar(bool en) {
  auto T = [en](const char* e, const char* f) { return en ? e : f; };
  MenuEntry file{0, T("&File", "&Fichier"),
                 {Item(10007, T("&New\tCtrl+N", "&Nouveau\tCtrl+N")),
                  Item(10008, T("&Open\tCtrl+O", "&Ouvrir\tCtrl+O")),
                  Item(10009, T("&Properties  \t", "&Propriétés  \t")),
                  Item(10010, T("&Close\tCtrl+Alt+C", "&Fermer\tCtrl+Alt+C")), Separator(),
                  Item(10011, T("&Save\tCtrl+S", "&Enregistrer\tCtrl+S")),
                  Item(10012, T("Save &As...\t", "Enregistrer &Sous...\t")),
                  Item(10013, T("P&rint\t", "&Imprimer\t")), Separator(),
                  Item(10014, T("Op&tions", "Op&tions")), Separator(),
                  Item(10015, T("E&xit\tCtrl+Alt+X", "&Quitter\tCtrl+Alt+X"))}};
  MenuEntry edit{0, T("&Edit", "&Édition"),
                 {Item(10016, T("&Undo\tCtrl+Z", "&Défaire\tCtrl+Z")), Separator(),
                  Item(10017, T("Cu&t\tCtrl+X", "Cou&per\tCtrl+X")),
                  Item(10018, T("&Copy\tCtrl+C", "&Copier\tCtrl+C")),
                  Item(10019, T("&Paste\tCtrl+V", "Col&ler\tCtrl+V")), Separator(),
                  Item(10020, T("Select &All\tCtrl+A", "Sélectionner &Tout\tCtrl+A")),
                  Item(10021, T("&Insert Date\tF5", "&Insérer Date\tF5")), Separator(),
                  Item(10022, T("&Find\tCtrl+Alt+F", "C&hercher\tCtrl+Alt+F")),
                  Item(10023, T("&Replace\tCtrl+Alt+H", "&Remplacer\tCtrl+Alt+H")), Separator(),
                  Item(10049, T("Auto&scroll\tF2", "Autoscro&ll\tF2"))}};
  MenuEntry themes{0, T("Themes", "Thèmes"), {}};
  if (en) {
    themes.items = {Item(10053, "&Classic"), Item(10054, "&Deepsky"), Item(10055, "&Midnight"),
                    Item(10056, "&Olive"),   Item(10057, "&Peru"),    Item(10058, "&Sunny"),
                    Separator(),             Item(10059, "&User Themes")};
  } else {
    themes.items = {Item(10054, "Ciel &Profond"), Item(10053, "&Classique"), Item(10058, "&Ensoleillé"),
                    Item(10055, "&Minuit"),       Item(10056, "&Olive"),     Item(10057, "&Pérou"),
                    Separator(),                  Item(10059, "&Vos Thèmes")};
  }
  MenuEntry lang{0, T("Lang", "Langue"),
                 {Item(10060, T("&English", "&Anglais")), Item(10061, T("&French", "&Français"))}};
  MenuEntry view{0, T("&View", "&Vue"),
                 {Item(10024, T("&View Note\tEnter", "&Voir Note\tEntrée")),
                  Item(10025, T("&Table of Contents\tCtrl+Alt+BkSp", "&Table des Matières\tCtrl+Alt+Retour")),
                  Item(10026, T("&Previous Note\tCtrl+Alt+Left", "Note &Précédente\tCtrl+Alt+Gauche")),
                  Item(10027, T("&Next Note\tCtrl+Alt+Right", "Note &Suivante\tCtrl+Alt+Droite")),
                  Separator(), Item(10028, T("&Font\tF4", "&Police\tF4")), Separator(), themes, lang,
                  Separator(), Item(10050, T("Resize: &Small\tF6", "Taille: Petit\tF6")),
                  Item(10051, T("Resize: &Medium\tF7", "Taille: Moyen\tF7")),
                  Item(10052, T("Resize: &Large\tF8", "Taille: Grand\tF8"))}};
  MenuEntry table{0, T("&Table", "&Table"),
                  {Item(10029, T("&Insert Note\tIns.", "&Insérer Note\tIns.")),
                   Item(10030, T("&Remove Note\tDel.", "&Effacer Note\tSuppr.")), Separator(),
                   Item(10031, T("Move Up\tCtrl+Up", "Déplacer: &Haut\tCtrl+Haut")),
                   Item(10032, T("Move Down\tCtrl+Down", "Déplacer: &Bas\tCtrl+Bas")), Separator(),
                   Item(10033, T("&Urgent\tCtrl+U", "&Urgent\tCtrl+U")),
                   Item(10034, T("&Completed\tCtrl+L", "&Complété\tCtrl+L")), Separator(),
                   Item(10035, T("Compact &Notes\tCtrl+K", "Compacter &Notes\tCtrl+K")), Separator(),
                   Item(10062, T("&Search TOC\tCtrl+Spc", "Recherche &TDM\tCtrl+Esp.")),
                   Item(10063, T("Export to &TXT", "E&xporter Texte"))}};
  MenuEntry plugins{0, T("&Plugins", "&Greffons"),
                    {Item(10036, "&AESCrypt"), Item(10037, "&Contacts"), Item(10038, "&Loupe"),
                     Item(10039, "&Password"), Item(10040, "&Recorder"), Item(10041, "&Snapshot")}};
  MenuEntry info{0, T("&Info", "&Info"),
                 {Item(10042, T("&Mail Author", "&Courriel à l'Auteur")), Separator(),
                  Item(10043, T("&About\tF1", "&À-Propos\tF1"))}};
  return {file, edit, view, table, plugins, info};
}

std::vector<Accelerator> MainAccelerators() {
  const int ctrl = 2, alt = 1;
  return {{'N', ctrl, 10007},          {'O', ctrl, 10008},          {'C', ctrl | alt, 10010},
          {'S', ctrl, 10011},          {'X', ctrl | alt, 10015},    {'F', ctrl | alt, 10022},
          {'H', ctrl | alt, 10023},    {0x08, ctrl | alt, 10025},   {0x25, ctrl | alt, 10026},
          {0x27, ctrl | alt, 10027},   {0x2D, 0, 10029},            {0x2E, 0, 10030},
          {0x70, 0, 10043},            {0x73, 0, 10028},            {0x74, 0, 10021},
          {0x75, 0, 10050},            {0x76, 0, 10051},            {0x77, 0, 10052}};
}

static ToolbarButton Sep() { return {ButtonKind::kSeparator, 0, 0, ""}; }
static ToolbarButton Btn(int command, int image, const char* tip) {
  return {ButtonKind::kButton, command, image, tip};
}

ToolbarLayout Toolbar1(bool en) {
  auto T = [en](const char* e, const char* f) { return en ? e : f; };
  return {2000, "tbarquillmarks", 15, 0, false,
          {Sep(), Sep(), Btn(2, 0, "Table"), Btn(3, 1, T("Previous Note", "Note Précédente")),
           Btn(4, 2, T("Next Note", "Note Suivante")), Btn(5, 3, T("Timestamp", "Horodatage")),
           Btn(6, 4, T("Find", "Trouver")), Btn(7, 5, T("Replace", "Remplacer")), Sep(),
           Btn(8, 6, T("Edit Note", "Éditer Note")), Btn(9, 7, "Urgent"),
           Btn(10, 8, T("Completed", "Complété")), Btn(11, 9, T("Font", "Police")), Sep(),
           {ButtonKind::kCheck, 12, 10, T("Topmost", "Au premier plan")},
           Btn(13, 12, "Options"), Btn(14, 13, T("Help", "Aide")), Btn(15, 14, T("About", "À-Propos"))}};
}

ToolbarLayout Toolbar2(bool en) {
  auto T = [en](const char* e, const char* f) { return en ? e : f; };
  return {2001, "tBar2", 12, 28, true,
          {Sep(), Sep(), {ButtonKind::kDropDown, 27, 0, ""}, Sep(),
           Btn(16, 1, T("Undo", "Défaire")), Btn(17, 2, T("Cut", "Couper")),
           Btn(18, 3, T("Copy", "Copier")), Btn(19, 4, T("Paste", "Coller")),
           Btn(20, 5, T("Select All", "Tout Sélectionner")), Sep(),
           Btn(21, 6, T("Insert", "Insérer")), Btn(22, 7, T("Remove", "Effacer")),
           Btn(23, 8, T("Move Up", "Déplacer : Haut")), Btn(24, 9, T("Move Down", "Déplacer : Bas")),
           Btn(25, 10, T("Compact", "Compacter")), Btn(26, 11, T("Export", "Exporter"))}};
}

std::vector<MenuEntry> ListContextMenu(bool en) {
  auto T = [en](const char* e, const char* f) { return en ? e : f; };
  return {Item(260, T("&Insert Note", "&Insérer Note")), Item(270, T("&Remove Note", "&Effacer Note")),
          Separator(), Item(280, T("Move Up", "Déplacer: &Haut")),
          Item(290, T("Move Down", "Déplacer: &Bas")), Separator(), Item(300, "&Urgent"),
          Item(310, T("&Completed", "&Complété")), Separator(),
          Item(320, T("Compact &Notes", "Compacter &Notes"))};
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
  w.SetMenuBar(MainMenuBar(en));
  w.SetAccelerators(MainAccelerators());
  w.CreateToolbar(Toolbar1(en));
  w.CreateToolbar(Toolbar2(en));
}

void LayoutMainWindow() {
  if (Shell().minimized != 0) return;
  MainWindow& w = *Sys().window;
  int width = 0, height = 0;
  w.ClientSize(width, height);
  int status = w.StatusBarHeight();
  bool search = SearchBoxWanted() && Notebook().view == ViewMode::kToc && !Notebook().noPad;
  w.MoveControl(kListId, 0, 56, width, height - status - (search ? 77 : 57));
  w.MoveControl(kPageId, 0, 56, width, height - status - 57);
  if (search) w.MoveControl(kSearchId, 0, height - 41, width, 20);
  w.SetFocus(Notebook().view == ViewMode::kToc ? kListId : kPageId);
}

void PaintToolbarBand(Canvas& canvas, int width) {
  ThemeColorSet& c = ThemeColors();
  MainWindow& w = *Sys().window;
  if (Shell().noSettings == 1) c.ToolbarColor = w.SystemColor(kColorBtnShadow);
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
