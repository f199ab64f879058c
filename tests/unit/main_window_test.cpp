// The main window's menus, toolbars, layout and painting.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <set>

#include "appearance/theme.h"
#include "fake_platform.h"
#include "base/ids.h"
#include "notebook/toc.h"
#include "pad/pad.h"
#include "settings/settings.h"
#include "shell/dispatch.h"
#include "shell/main_window.h"
#include "ui/shell_state.h"

namespace qm {
namespace {

// Reduces a menu to a list of numbers that can be compared in one step. A separator has command 0
// and appears as 0; a submenu appears as -1 and is not entered, so its contents need a call of
// their own.
std::vector<int> Commands(const std::vector<MenuEntry>& items) {
  std::vector<int> out;
  for (const MenuEntry& e : items) {
    if (!e.items.empty()) {
      out.push_back(-1);  // a submenu
    } else {
      out.push_back(e.command);
    }
  }
  return out;
}

// Positions in these lists count separators too. In the View menu the two -1 entries are items 7
// and 8, the color schemes and the languages, and the checks below reach into them by those
// numbers. A new entry placed before them shifts both indexes.
TEST(MainWindowMenus, SixMenusWithTheirCommandsInBothLanguages) {
  for (bool english : {true, false}) {
    std::vector<MenuEntry> bar = MainMenuBar(english);
    ASSERT_EQ(bar.size(), 6u);
    EXPECT_EQ(Commands(bar[0].items),
              (std::vector<int>{kCmdNewPad, kCmdOpen, kCmdProperties, kCmdClose, 0, kCmdSave, kCmdSaveAs, kCmdPrint, 0, kCmdOptions, 0, kCmdExit}));
    EXPECT_EQ(Commands(bar[1].items),
              (std::vector<int>{kCmdUndo, 0, kCmdCut, kCmdCopy, kCmdPaste, 0, kCmdSelectAll, kCmdTimestamp, 0, kCmdFind, kCmdReplace, 0, kCmdAutoscroll}));
    EXPECT_EQ(Commands(bar[2].items),
              (std::vector<int>{kCmdViewNote, kCmdToc, kCmdPreviousNote, kCmdNextNote, 0, kCmdFont, 0, -1, -1, 0, kCmdSizeSmall, kCmdSizeMedium, kCmdSizeLarge}));
    EXPECT_EQ(Commands(bar[3].items), (std::vector<int>{kCmdInsertNote, kCmdRemoveNote, 0, kCmdMoveUp, kCmdMoveDown, 0, kCmdUrgent, kCmdCompleted, 0,
                                                        kCmdCompact, 0, kCmdSearchToc, kCmdExport, kCmdFindAll}));
    EXPECT_EQ(Commands(bar[4].items), (std::vector<int>{kCmdAesCrypt, kCmdContacts, kCmdLoupe, kCmdPassword, kCmdRecorder, kCmdSnapshot}));
    EXPECT_EQ(Commands(bar[5].items), (std::vector<int>{kCmdMailAuthor, 0, kCmdAbout}));
    EXPECT_EQ(Commands(bar[2].items[8].items), (std::vector<int>{kCmdEnglish, kCmdFrench}));
  }
  // Both bars are built side by side because a position need not mean the same command in both:
  // the color schemes stand in a different order in French, where Deepsky comes before Classic.
  // Code that handles a scheme must go by its command, not its row.
  std::vector<MenuEntry> en = MainMenuBar(true), fr = MainMenuBar(false);
  const char* englishTitles[] = {"&File", "&Edit", "&View", "&Table", "&Plugins", "&Info"};
  const char* frenchTitles[] = {"&Fichier", "&Édition", "&Vue", "&Table", "&Greffons", "&Info"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(en[i].text, englishTitles[i]);
    EXPECT_EQ(fr[i].text, frenchTitles[i]);
  }
  // An item's text is its label, a tab and its key, with the ampersand before the letter that
  // serves as mnemonic.
  EXPECT_EQ(en[0].items[0].text, "&New\tCtrl+N");
  EXPECT_EQ(fr[0].items[11].text, "&Quitter\tCtrl+Alt+X");
  EXPECT_EQ(Commands(en[2].items[7].items), (std::vector<int>{kCmdThemeClassic, kCmdThemeDeepsky, kCmdThemeMidnight, kCmdThemeOlive, kCmdThemePeru, kCmdThemeSunny, 0, kCmdUserThemes}));
  EXPECT_EQ(Commands(fr[2].items[7].items), (std::vector<int>{kCmdThemeDeepsky, kCmdThemeClassic, kCmdThemeSunny, kCmdThemeMidnight, kCmdThemeOlive, kCmdThemePeru, 0, kCmdUserThemes}));
  EXPECT_EQ(fr[2].items[7].items[0].text, "Ciel &Profond");
}

// Each menu has at most one default item; these seven, in both languages.
void CollectDefaults(const std::vector<MenuEntry>& items, const std::string& menu, std::set<int>* defaults) {
  // The count is local to one level, so a submenu gets its own count in the recursive call, while
  // the set gathers the defaults from every level. That is how one default per menu and seven in
  // total can both be checked.
  int inThisMenu = 0;
  for (const MenuEntry& e : items) {
    if (e.byDefault) {
      ++inThisMenu;
      defaults->insert(e.command);
    }
    // The submenu's text is passed down only to name the menu in a failure message.
    if (!e.items.empty()) CollectDefaults(e.items, e.text, defaults);
  }
  EXPECT_LE(inThisMenu, 1) << menu;
}

TEST(MainWindowMenus, SevenDefaultItems) {
  for (bool english : {true, false}) {
    std::set<int> defaults;
    CollectDefaults(MainMenuBar(english), "bar", &defaults);
    // One default for each of the six menus and one for the color scheme submenu make seven; the
    // language submenu has none. The set does not depend on the language, even though the French
    // schemes are ordered differently.
    EXPECT_EQ(defaults, (std::set<int>{kCmdOptions, kCmdFind, kCmdContacts, kCmdAbout, kCmdSizeMedium, kCmdThemeClassic,
                                       kCmdSearchToc}))
        << english;
  }
}

TEST(MainWindowMenus, ListContextMenu) {
  // The ids are written as plain numbers here, so renumbering the context commands shows up as a
  // failure instead of passing unnoticed through the constants.
  EXPECT_EQ(Commands(ListContextMenu(true)), (std::vector<int>{260, 270, 0, 280, 290, 0, 300, 310, 0, 320, 0, 330}));
  EXPECT_EQ(ListContextMenu(false)[1].text, "&Effacer Note");
}

TEST(MainWindowToolbars, EntriesImagesAndTips) {
  ToolbarLayout one = Toolbar1(true), two = Toolbar2(false);
  // The sizes include separators: 18 entries with 14 real buttons leave four separators in the
  // first toolbar. The indexes used below count them as well, so a button's index, its command and
  // its image are three separate numbers.
  ASSERT_EQ(one.buttons.size(), 18u);
  ASSERT_EQ(two.buttons.size(), 16u);
  int buttons = 0;
  for (const ToolbarButton& b : one.buttons)
    if (b.kind != ButtonKind::kSeparator) ++buttons;
  EXPECT_EQ(buttons, 14);
  EXPECT_EQ(one.buttons[14].kind, ButtonKind::kCheck);
  EXPECT_EQ(one.buttons[14].command, 12);
  EXPECT_EQ(one.buttons[14].image, 10);
  EXPECT_EQ(one.buttons[15].image, 12);  // image 11 is the pressed pin
  EXPECT_EQ(two.buttons[2].kind, ButtonKind::kDropDown);
  EXPECT_EQ(two.buttons[2].command, 27);
  EXPECT_EQ(two.buttons[12].tooltip, "Déplacer : Haut");
  EXPECT_EQ(Toolbar1(false).buttons[17].tooltip, "À-Propos");
}

TEST(MainWindowAccelerators, Table) {
  std::vector<Accelerator> table = MainAccelerators();
  EXPECT_EQ(table.size(), 21u);
  // Returns the first entry for a command, so it suits commands with one key; Find and Replace
  // have two and are covered by the full set below. An unknown command gives zeros, which makes
  // the comparison fail cleanly.
  auto find = [&](int command) {
    for (const Accelerator& a : table)
      if (a.command == command) return a;
    return Accelerator{0, 0, 0};
  };
  // These are the virtual key codes of Windows: 0x08 is Backspace, 0x25 and 0x27 the left and
  // right arrows, 0x2D Insert, 0x2E Delete, and 0x70 to 0x77 the keys F1 to F8.
  EXPECT_EQ(find(kCmdToc).vk, 0x08);
  EXPECT_EQ(find(kCmdToc).modifiers, 3);  // Ctrl+Alt
  EXPECT_EQ(find(kCmdInsertNote).vk, 0x2D);
  EXPECT_EQ(find(kCmdRemoveNote).vk, 0x2E);
  EXPECT_EQ(find(kCmdSizeLarge).vk, 0x77);
  // The modifiers are bits that add up, so Ctrl+Alt is 2 | 1 = 3 and Ctrl+Shift is 2 | 4 = 6.
  const int ctrl = 2, alt = 1, shift = 4;
  // Find and Replace answer to two combinations each, with and without Alt. Some keys that the
  // menus show, such as Ctrl+Z and F2, have no entry here, so a key in a menu text does not imply
  // an accelerator in this table.
  const std::set<std::vector<int>> expected = {
      {'N', ctrl, kCmdNewPad},          {'O', ctrl, kCmdOpen},           {'C', ctrl | alt, kCmdClose},
      {'S', ctrl, kCmdSave},            {'X', ctrl | alt, kCmdExit},     {'F', ctrl | alt, kCmdFind},
      {'H', ctrl | alt, kCmdReplace},   {0x08, ctrl | alt, kCmdToc},     {0x25, ctrl | alt, kCmdPreviousNote},
      {'F', ctrl, kCmdFind},            {'H', ctrl, kCmdReplace},
      {0x27, ctrl | alt, kCmdNextNote}, {0x2D, 0, kCmdInsertNote},       {0x2E, 0, kCmdRemoveNote},
      {0x70, 0, kCmdAbout},             {0x73, 0, kCmdFont},             {0x74, 0, kCmdTimestamp},
      {0x75, 0, kCmdSizeSmall},         {0x76, 0, kCmdSizeMedium},       {0x77, 0, kCmdSizeLarge},
      {'F', ctrl | shift, kCmdFindAll}};
  std::set<std::vector<int>> built;
  // A set would swallow a repeated entry, but the table was checked to hold 21 entries and the
  // expected set holds 21 as well, so equality also rules out duplicates.
  for (const Accelerator& a : table) built.insert({a.vk, a.modifiers, a.command});
  EXPECT_EQ(built, expected);
}

// What each command shows the user: the key after its menu bar item's tab and the icon beside
// it, and its hint in the status bar; in English, then French. Items of the bar not listed show
// no key, no icon and no hint; context commands show no key and no icon.
const struct Shows {
  int command;
  // An empty string stands for nothing shown. It must not be a null pointer, because the test
  // builds std::string objects from these fields. The icon has a single column since the same name
  // is expected in both languages.
  const char *key, *keyFr, *icon, *hint, *hintFr;
} kShows[] = {
    {kCmdNewPad, "Ctrl+N", "Ctrl+N", "New", "Create new pad", "Créer nouveau bloc-notes"},
    {kCmdOpen, "Ctrl+O", "Ctrl+O", "Open", "Open existing pad", "Ouvrir un bloc-notes"},
    {kCmdProperties, "", "", "Properties", "Info on current pad", "Infos sur le bloc-notes courant"},
    {kCmdClose, "Ctrl+Alt+C", "Ctrl+Alt+C", "Close", "Close the pad (asks to save changes)", "Fermer le bloc-notes (propose d'enregistrer)"},
    {kCmdSave, "Ctrl+S", "Ctrl+S", "Save", "Save current pad", "Enregistrer le bloc-notes courant"},
    {kCmdSaveAs, "", "", "", "Save current pad under new name", "Enregistrer le bloc-notes sous un nouveau nom"},
    {kCmdPrint, "", "", "Print", "Print current page", "Imprimer la page courante"},
    {kCmdOptions, "", "", "Options", "Configure program", "Configurer le programme"},
    {kCmdExit, "Ctrl+Alt+X", "Ctrl+Alt+X", "Exit", "Exit Quillmarks", "Quitter Quillmarks"},
    {kCmdUndo, "Ctrl+Z", "Ctrl+Z", "Undo", "Undo last action", "Annuler la dernière action"},
    {kCmdCut, "Ctrl+X", "Ctrl+X", "Cut", "Cut selection and put it to clipboard", "Couper la sélection vers le presse-papier"},
    {kCmdCopy, "Ctrl+C", "Ctrl+C", "Copy", "Copy selection and put it to clipboard", "Copier la sélection vers le presse-papier"},
    {kCmdPaste, "Ctrl+V", "Ctrl+V", "Paste", "Insert clipboard content", "Insérer le contenu du presse-papier"},
    {kCmdSelectAll, "Ctrl+A", "Ctrl+A", "Select", "Select the entire page", "Sélectionner la page entière"},
    {kCmdTimestamp, "F5", "F5", "Clock", "Insert timestamp", "Insérer horodatage"},
    {kCmdFind, "Ctrl+Alt+F", "Ctrl+Alt+F", "Find", "Find specified text", "Chercher le texte spécifié"},
    {kCmdReplace, "Ctrl+Alt+H", "Ctrl+Alt+H", "", "Replace specified text", "Remplacer le texte spécifié"},
    {kCmdAutoscroll, "F2", "F2", "", "Toggle Autoscroll on/off", "Basculer Autoscroll on/off"},
    {kCmdViewNote, "Enter", "Entrée", "View", "Display selected note", "Afficher la note sélectionnée"},
    {kCmdToc, "Ctrl+Alt+BkSp", "Ctrl+Alt+Retour", "Table", "Show table of contents", "Afficher la Table des Matières"},
    {kCmdPreviousNote, "Ctrl+Alt+Left", "Ctrl+Alt+Gauche", "Previous", "Display previous note", "Afficher la note précédente"},
    {kCmdNextNote, "Ctrl+Alt+Right", "Ctrl+Alt+Droite", "Next", "Display next note", "Afficher la note suivante"},
    {kCmdFont, "F4", "F4", "Police", "Select font to display notes", "Sélectionner une police d'affichage"},
    {kCmdUserThemes, "", "", "Usr_Themes", "Build a color scheme", "Définir un jeu de couleurs"},
    {kCmdEnglish, "", "", "", "English language interface", "Interface en Anglais"},
    {kCmdFrench, "", "", "", "French language interface", "Interface en Français"},
    {kCmdSizeSmall, "F6", "F6", "", "Resize window to 295x295 px", "Redimensionner à 295x295 px"},
    {kCmdSizeMedium, "F7", "F7", "Resize", "Resize window to 400x400 px", "Redimensionner à 400x400 px"},
    {kCmdSizeLarge, "F8", "F8", "", "Resize window to 640x480 px", "Redimensionner à 640x480 px"},
    {kCmdInsertNote, "Ins.", "Ins.", "Insert", "Insert a new note in the list", "Insérer une nouvelle note"},
    {kCmdRemoveNote, "Del.", "Suppr.", "Remove", "Remove selection from list", "Supprimer note sélectionnée"},
    {kCmdMoveUp, "Ctrl+Up", "Ctrl+Haut", "Move_Up", "Move selection up", "Déplacer la note vers le haut"},
    {kCmdMoveDown, "Ctrl+Down", "Ctrl+Bas", "Move_Down", "Move selection down", "Déplacer la note vers le bas"},
    {kCmdUrgent, "Ctrl+U", "Ctrl+U", "Urgent", "Mark selection as urgent", "Marquer la note comme urgente"},
    {kCmdCompleted, "Ctrl+L", "Ctrl+L", "Completed", "Mark selection as completed", "Marquer la note comme complétée"},
    {kCmdCompact, "Ctrl+K", "Ctrl+K", "Compact", "Compact the table of contents", "Compacter la Table des Matières"},
    {kCmdSearchToc, "Ctrl+Spc", "Ctrl+Esp.", "", "Show TOC search box", "Afficher la boîte de recherche TDM"},
    {kCmdExport, "", "", "Export", "Export notes to text files", "Exporter les notes vers fichiers TXT"},
    {kCmdAesCrypt, "", "", "AES", "Encrypt / Decrypt padfiles using AES", "Encrypter / Décrypter bloc-notes avec AES"},
    {kCmdContacts, "", "", "Contacts", "Open Contacts manager", "Ouvrir le gestionnaire de contacts"},
    {kCmdLoupe, "", "", "loupe", "Show / Hide magnifyer", "Ouvrir / Fermer la loupe"},
    {kCmdPassword, "", "", "Password", "Generate password", "Générer mot de passe"},
    {kCmdRecorder, "", "", "Recorder", "Record sound to MP3", "Enregistrer du son en MP3"},
    {kCmdSnapshot, "", "", "Snapshot", "Capture a window to BMP", "Capturer une fenêtre en BMP"},
    {kCmdMailAuthor, "", "", "Mail_Author", "Send suggestion, comment, bug report", "Envoyer suggestion, commentaire, rapport de bug"},
    {kCmdAbout, "F1", "F1", "About", "Display program info", "Afficher les infos de version"},
    {kCmdManageRecent, "", "", "", "Manage recent files", "Gérer les fichiers récents"},
    {kCmdFindAll, "Ctrl+Shift+F", "Ctrl+Maj+F", "Find", "Find a text in every note", "Chercher un texte dans toutes les notes"},
    {kCtxFindAll, "", "", "", "Find a text in every note", "Chercher un texte dans toutes les notes"},
    {kCtxUndo, "", "", "", "Undo the last action", "Annuler la dernière action"},
    {kCtxCut, "", "", "", "Cut selection and put it to clipboard", "Couper la sélection vers le presse-papier"},
    {kCtxCopy, "", "", "", "Copy selection and put it to clipboard", "Copier la sélection vers le presse-papier"},
    {kCtxPaste, "", "", "", "Insert clipboard content", "Insérer le contenu du presse-papier"},
    {kCtxSelectAll, "", "", "", "Select the entire page", "Sélectionner la page entière"},
    {kCtxVisitUrl, "", "", "", "Visit the hilighted website url", "Visiter l'url surlignée"},
    {kCtxInsertNote, "", "", "", "Insert a new note in the list", "Insérer une nouvelle note"},
    {kCtxRemoveNote, "", "", "", "Remove selection from list", "Supprimer note sélectionnée"},
    {kCtxMoveUp, "", "", "", "Move selection up", "Déplacer la note vers le haut"},
    {kCtxMoveDown, "", "", "", "Move selection down", "Déplacer la note vers le bas"},
    {kCtxUrgent, "", "", "", "Mark selection as urgent", "Marquer la note comme urgente"},
    {kCtxCompleted, "", "", "", "Mark selection as completed", "Marquer la note comme complétée"},
    {kCtxCompact, "", "", "", "Compact the table of contents", "Compacter la Table des Matières"},
};

// The table is checked in both directions. Each row is looked up on the menu bar and compared,
// then the bar's items and the command ids that have no row are checked to show nothing. A new
// command with a key, icon or hint therefore needs a row in kShows.
TEST(MainWindowMenus, EachCommandShowsItsKeyIconAndHintInBothLanguages) {
  test::FakePlatform fake;
  for (bool english : {true, false}) {
    // MainMenuBar takes the language as an argument, but MenuHint gets none and follows the
    // setting, so the two have to be kept in step here.
    Config().EnglishLang = english ? 1 : 0;
    std::map<int, const MenuEntry*> items;
    // A std::function is needed because the lambda calls itself to go down into submenus.
    std::function<void(const std::vector<MenuEntry>&)> walk = [&](const std::vector<MenuEntry>& entries) {
      for (const MenuEntry& e : entries) {
        // Submenu headers and separators are passed over, as neither carries a command to look up.
        if (e.items.empty() && e.command) items[e.command] = &e;
        walk(e.items);
      }
    };
    // The map holds pointers into this vector, so it has to be a named object that stays alive and
    // unchanged for the rest of the loop; walking a temporary would leave them dangling.
    const std::vector<MenuEntry> bar = MainMenuBar(english);
    walk(bar);
    std::set<int> listed;
    for (const Shows& c : kShows) {
      SCOPED_TRACE(c.command);
      listed.insert(c.command);
      EXPECT_EQ(MenuHint(c.command), english ? c.hint : c.hintFr);
      auto it = items.find(c.command);
      if (it == items.end()) {
        // A command outside the bar has no text or icon to compare with, so its row must leave
        // those columns empty instead of claiming something that is not checked.
        EXPECT_EQ(std::string(c.key) + c.icon, "") << "not on the menu bar";
        continue;
      }
      const std::string& text = it->second->text;
      size_t tab = text.find('\t');
      // A text without a tab and a text ending in a tab both yield an empty key here. The
      // difference between them is pinned by the exact texts at the end of the test.
      EXPECT_EQ(tab == std::string::npos ? "" : text.substr(tab + 1), english ? c.key : c.keyFr);
      EXPECT_EQ(it->second->icon, c.icon);
    }
    for (const auto& [command, item] : items) {
      // What is left are bar items without a row, such as the color schemes; they must not even
      // have the tab.
      if (listed.count(command)) continue;
      EXPECT_EQ(item->text.find('\t'), std::string::npos) << command;
      EXPECT_EQ(item->icon, "") << command;
    }
    // The schemes, the recent files without entries, the bar and its headers have no hint.
    for (int id = 1; id <= 32767; ++id)
      if (!listed.count(id) && (id < kCmdMruFirst || id > kCmdMruLast)) {
        EXPECT_EQ(MenuHint(id), "") << id;
      }
    for (const MenuEntry& top : bar) EXPECT_EQ(top.icon, "") << top.text;
    // The submenu headers have no command and so are not in the map; their icons are checked by
    // position, unlike the top titles, which have none.
    EXPECT_EQ(bar[2].items[7].icon, "Color_Themes");
    EXPECT_EQ(bar[2].items[8].icon, "Lang");
    for (const MenuEntry& e : ListContextMenu(english)) EXPECT_EQ(e.icon, "") << e.command;
  }
  // The labels before the keys stay the menus' own, an empty key column included.
  std::vector<MenuEntry> fr = MainMenuBar(false);
  EXPECT_EQ(fr[2].items[1].text, "&Table des Matières\tCtrl+Alt+Retour");
  // The trailing tab, and here two spaces before it, are part of the text even though no key
  // follows.
  EXPECT_EQ(fr[0].items[2].text, "&Propriétés  \t");
  EXPECT_EQ(MainMenuBar(true)[3].items[11].text, "&Search TOC\tCtrl+Spc");
  EXPECT_EQ(MainMenuBar(true)[0].items[6].text, "Save &As...\t");
  EXPECT_EQ(MainMenuBar(true)[3].items.back().text, "Find in &All Notes\tCtrl+Shift+F");
  EXPECT_EQ(fr[3].items.back().text, "Chercher dans &toutes les notes\tCtrl+Maj+F");
}

// Records what is drawn.
class RecordingCanvas : public Canvas {
 public:
  void FillRect(int, int, int, int, Color) override {}
  // Lines are stored by height, so a second line at the same height replaces the first, and a
  // missing entry means that nothing was drawn there. Look for a missing line with count(),
  // because operator[] would add the entry.
  void HorizontalLine(int, int y, int, Color color) override { lines[y] = color; }
  void FrameRect(int x, int y, int w, int h, Color outline, Color fill) override {
    frame = {x, y, w, h};
    frameOutline = outline, frameFill = fill;
  }
  // Any bitmap is reported as present and 248 x 168 in size, so the centered position can be
  // worked out without image data.
  bool BitmapSize(const std::string&, int& w, int& h) override { w = 248, h = 168; return true; }
  void DrawBitmap(const std::string& name, int x, int y) override { bitmap = name, bx = x, by = y; }
  void Text(int, int, const std::string&, Color, const DialogFont&) override {}
  int TextHeight(const DialogFont&) override { return 10; }
  int TextWidth(const std::string& t, const DialogFont&) override { return int(t.size()) * 5; }
  void ClippedText(int, int, const std::string&, Color, const DialogFont&, int, int, int, int) override {}
  std::map<int, Color> lines;
  std::vector<int> frame;
  Color frameOutline = 0, frameFill = 0;
  std::string bitmap;
  int bx = 0, by = 0;
};

TEST(MainWindowPaint, BandGradientAndLines) {
  test::FakePlatform fake;
  // The painting reads its colors and flags from program-wide state, so the test sets that state
  // first and puts it back at the end, where other tests would otherwise inherit these colors.
  Shell() = ShellState{};
  ThemeColors() = {};
  ThemeColors().ToolbarColor = Rgb(0, 0, 0);
  ThemeColors().PageText = Rgb(1, 2, 3);
  ThemeColors().ListAlternate = Rgb(4, 5, 6);
  RecordingCanvas canvas;
  PaintToolbarBand(canvas, 300);
  EXPECT_EQ(canvas.lines[0], Rgb(255, 255, 255));   // 3-D highlight at the top
  EXPECT_EQ(canvas.lines[24], Rgb(0, 0, 0));        // ToolbarColor at the bottom
  // Row 12 is halfway between white in row 0 and black in row 24: 255 x 12 / 24 = 127.5, which is
  // cut to 127, not rounded up to 128.
  EXPECT_EQ(canvas.lines[12], Rgb(127, 127, 127));  // half way, cut to an integer
  // The second toolbar repeats the same gradient 28 rows lower, so row 0 matches row 28 and row 24
  // matches row 52, with a gap between the two runs.
  EXPECT_EQ(canvas.lines[28], canvas.lines[0]);
  EXPECT_EQ(canvas.lines[52], canvas.lines[24]);
  EXPECT_EQ(canvas.lines.count(26), 0u);
  EXPECT_EQ(canvas.lines[53], Rgb(1, 2, 3));
  EXPECT_EQ(canvas.lines[54], Rgb(4, 5, 6));
  Shell().noSettings = true;  // a run without ini paints with the button shadow
  // The same canvas is painted again; the new lines replace the old ones, so row 24 now shows the
  // shadow gray although ToolbarColor is still black.
  PaintToolbarBand(canvas, 300);
  EXPECT_EQ(canvas.lines[24], Rgb(160, 160, 160));
  Shell() = ShellState{};
  ThemeColors() = {};
}

TEST(MainWindowPaint, EmptyWindowOnlyWithoutAPad) {
  test::FakePlatform fake;
  // A fresh NotebookState counts as having no pad, which is the condition for the start picture to
  // appear.
  Notebook() = NotebookState{};
  ThemeColors() = {};
  ThemeColors().PageText = Rgb(9, 9, 9);
  ThemeColors().ToolbarColor = Rgb(8, 8, 8);
  RecordingCanvas canvas;
  PaintEmptyWindow(canvas, 400, 350);
  EXPECT_EQ(canvas.frame, (std::vector<int>{0, 29, 400, 302}));
  EXPECT_EQ(canvas.frameOutline, Rgb(9, 9, 9));
  EXPECT_EQ(canvas.frameFill, Rgb(8, 8, 8));
  EXPECT_EQ(canvas.bitmap, "Qstart");
  // The bitmap is centered in the whole client area, not in the frame: 76 across and 91 down for
  // 400 x 350, while the frame itself starts at row 29.
  EXPECT_EQ(canvas.bx, (400 - 248) / 2);
  EXPECT_EQ(canvas.by, (350 - 168) / 2);
  // A separate canvas is used because the first still holds the name of the bitmap drawn before;
  // an empty name here means that none was drawn.
  RecordingCanvas other;
  Notebook().noPad = false;
  PaintEmptyWindow(other, 400, 350);
  EXPECT_TRUE(other.bitmap.empty());
  Notebook() = NotebookState{};
  ThemeColors() = {};
}

TEST(MainWindowLayout, ListAndPageBelowTheBand) {
  test::FakePlatform fake;
  Shell() = ShellState{};
  Notebook() = NotebookState{};
  LayoutMainWindow();
  auto list = fake.window.rects[kListId];
  EXPECT_EQ(list.y, 56);
  EXPECT_EQ(list.w, fake.window.clientWidth);
  // The list begins at row 56, just under the band, and gives up 77 rows of the client height in
  // total: a client 350 high would leave 273 for the list.
  EXPECT_EQ(list.h, fake.window.clientHeight - 20 - 57);
  Shell().minimized = true;
  // The earlier rectangles are thrown away so that any control placed while minimized would show
  // up as a new entry.
  fake.window.rects.clear();
  LayoutMainWindow();
  EXPECT_TRUE(fake.window.rects.empty());
  Shell() = ShellState{};
}

}  // namespace
}  // namespace qm
