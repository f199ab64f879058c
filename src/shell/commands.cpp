// The command table and what follows from it: the menus' key texts and the command states of
// the menus and toolbars.
#include "shell/commands.h"

#include "appearance/theme.h"
#include "appearance/user_themes_dialog.h"
#include "base/ids.h"
#include "base/text_rules.h"
#include "notebook/export_dialog.h"
#include "notebook/find_all_window.h"
#include "notebook/find_dialog.h"
#include "notebook/note_ops.h"
#include "notebook/page.h"
#include "notebook/properties_dialog.h"
#include "notebook/toc.h"
#include "pad/pad.h"
#include "platform/platform.h"
#include "settings/options/options_dialog.h"
#include "settings/settings.h"
#include "shell/pad_commands.h"
#include "shell/pad_guard.h"
#include "shell/recent.h"
#include "shell/recent_dialog.h"
#include "shell/startup.h"
#include "shell/tips.h"
#include "tools/aes_dialog.h"
#include "tools/contacts_window.h"
#include "tools/loupe_window.h"
#include "tools/password_window.h"
#include "tools/recorder_window.h"
#include "tools/snapshot_window.h"
#include "ui/behaviours.h"
#include "ui/lang.h"
#include "ui/report.h"
#include "ui/shell_state.h"

namespace qm {

namespace {

// Where Mail Author writes to.
constexpr const char* kAuthorMail = "quillmarks@users.sourceforge.net";

bool PadOpen() { return !Notebook().noPad; }
bool TocView() { return Notebook().view == ViewMode::kToc; }

// Works through the same flag as ShowSearchBox: this one clears searchBoxWanted and that one sets
// it, and both call ToggleSearchBox only afterwards. The note is opened last.
void ViewNote() {
  Notebook().searchBoxWanted = false;
  ToggleSearchBox();
  OpenNote();
}

template <uint8_t state>
void ToggleState() {
  // Only the change of state needs an open pad. The list colours and the selection are renewed in
  // either case.
  if (PadOpen()) ToggleNoteState(state);
  ApplyListColors();
  SelectNote();
}

// fromKeys: Ctrl+arrow in the table of contents, which moves the selection itself after.
template <MoveDirection direction, bool fromKeys>
void Move() {
  // The move rows carry the guard kAlways, so this test is what keeps a move from acting while the
  // page is shown.
  if (TocView()) MoveNote(direction, fromKeys);
}

template <int command>
void EditPage() {
  // The command number is a template argument so that each edit command becomes a function without
  // parameters, which is the form the table stores as a row's action.
  PageCommand(command);
}

void ShowSearchBox() {
  // Outside the table of contents the flag keeps its value, but ToggleSearchBox is called all the
  // same.
  if (TocView()) Notebook().searchBoxWanted = true;
  ToggleSearchBox();
}

// The page's edits reach the padfile only through its note; closing after a failed save
// would delete the only copy of them.
void OpenAesTool() {
  if (PadOpen() && Notebook().view == ViewMode::kPage) StorePage();
  if (PadOpen() && !SavePad(Tr("The notes were not saved, so the pad stays open.",
                               "Les notes n'ont pas été enregistrées : le bloc-notes reste ouvert.")))
    return;
  // Reached only when no pad was open or the save succeeded. StorePage has to come before SavePad,
  // because it puts the page's text into the note that is then saved.
  ClosePad();
  ShowAesDialog();
}

// The shell shows nothing of its own when the manual is missing or has no viewer, so the
// user is told here rather than left with a button that does nothing. The one manual starts
// in English; a French interface opens it at its French pages.
void OpenManual() {
  std::string path = Sys().kernel->ProgramFolder() + "Manual.chm";
  Desktop& desktop = *Sys().desktop;
  // The attributes are asked for first, so a missing file is never handed to the shell. A missing
  // file and a failed opening end in the same message.
  if (Sys().files->GetAttributes(path) == kInvalidAttributes ||
      !(English() ? desktop.ShellOpen(path) : desktop.OpenHelpAt(path, "fr/index.htm")))
    ShowErrorInfo(Sys().kernel->LastError(), path, Tr("The manual was not opened.", "Le manuel n'a pas été ouvert."));
}

void ToggleTopmost() {
  // The button's checked state decides, not the stored setting. The setting, the window and the
  // button's image are then all brought in line with it.
  bool on = Sys().window->ButtonChecked(kBtnTopmost);
  Config().Topmost = on ? 1 : 0;
  SetTopmost(on);
  Sys().window->SetButtonImage(kBtnTopmost, on ? kImgTopmostOn : kImgTopmostOff);
}

template <int command>
void ChooseTheme() {
  ClearThemeMarks();
  // The distance from kCmdThemeFirst is the index into kThemeNames, so the theme commands must be
  // numbered without gaps and in the order of the names. A new theme needs its place in both.
  Config().Theme = kThemeNames[command - kCmdThemeFirst];
  Shell().toolbarRefresh = true;
  ApplyTheme(Config().Theme);
  ApplyListColors();
}

// A recent-files item whose entry is unused does nothing.
template <int command>
void OpenRecent() {
  // MRU counts from 0 but OpenRecentFile is given a number from 1: the command kCmdMruFirst + 2
  // tests MRU[2] and opens file 3. With five entries in MRU, the last command may be at most
  // kCmdMruFirst + 4.
  if (!Config().MRU[command - kCmdMruFirst].empty()) OpenRecentFile(command - kCmdMruFirst + 1);
}

// Short names that keep a table row readable. The guard decides whether a command may run; how it
// looks in the menus and toolbars is set apart from it, by States.
constexpr Guard kAlways = Guard::kAlways, kPad = Guard::kPadOpen, kToc = Guard::kTocView,
                kPage = Guard::kPageView;
constexpr Shown O = Shown::kOff, I = Shown::kOn;
constexpr int kCtrl = kModCtrl, kCtrlAlt = kModCtrl | kModAlt;

// A row written as the command, its guard and what it runs, then what else it has.
struct Row : CommandRow {
  // The setters below fill fields inherited from CommandRow and return the row, so that calls can
  // be chained. The table stores plain CommandRow values, copied from the base part alone: a data
  // member added to Row itself would be lost on the way.
  Row(int id, Guard when, CommandAction action) {
    command = id;
    guard = when;
    run = action;
  }
  // The states for no pad, the table of contents and the page, in that order.
  Row& States(Shown none, Shown table, Shown onPage) {
    // The same order holds for the columns of kTopMenus. Swapping two arguments still compiles, so
    // a new row needs care here.
    noPad = none;
    toc = table;
    page = onPage;
    return *this;
  }
  Row& Context(int id) {
    context = id;
    return *this;
  }
  Row& Button(int id) {
    button = id;
    return *this;
  }
  Row& Key(int modifiers, int vk) { return Taken(KeyTaker::kWindow, modifiers, vk); }
  Row& KeyButText(int modifiers, int vk) { return Taken(KeyTaker::kWindowButText, modifiers, vk); }
  Row& OtherKey(int modifiers, int vk) {
    // A second key has a field of its own and is always taken by the window. Find uses it to
    // answer to Ctrl+F as well as Ctrl+Alt+F.
    otherKey = {KeyTaker::kWindow, modifiers, vk};
    return *this;
  }
  Row& ListKey(int modifiers, int vk, CommandAction action = nullptr) {
    // An action given here is for the key alone and differs from the menu's: Enter in the list
    // runs ShowSelectedPage, while the menu item runs ViewNote. Left out, runByKey is null.
    runByKey = action;
    return Taken(KeyTaker::kList, modifiers, vk);
  }
  Row& PageKey(int modifiers, int vk) { return Taken(KeyTaker::kPage, modifiers, vk); }
  Row& EditKey(int modifiers, int vk) { return Taken(KeyTaker::kEdit, modifiers, vk); }
  Row& Icon(const char* name) {
    icon = name;
    return *this;
  }
  Row& Hint(const char* english, const char* french) {
    // English first, then French, in every pair of texts in this table.
    hint = {english, french};
    return *this;
  }
  Row& ContextHint(const char* english, const char* french) {
    contextHint = {english, french};
    return *this;
  }
  Row& MenuDefault() {
    menuDefault = true;
    return *this;
  }

 private:
  Row& Taken(KeyTaker taker, int modifiers, int vk) {
    // Key, KeyButText, ListKey, PageKey and EditKey all end here and write the same field, so a
    // row keeps only the last of them. A further key has to go through OtherKey.
    key = {taker, modifiers, vk};
    return *this;
  }
};

// A toolbar button with no menu command.
Row ButtonRow(int button, Guard guard, CommandAction action) { return Row(0, guard, action).Button(button); }

// An edit command of the page, with its context twin and button, on the page only; its key is
// the page's own Ctrl+letter.
Row PageEditRow(int command, int context, int button, Guard guard, CommandAction action, char letter,
                const char* icon) {
  // The guard is the caller's choice, the states are not: Select All passes kAlways and the other
  // four kPage, yet all five are enabled on the page only.
  return Row(command, guard, action).Context(context).Button(button).States(O, O, I).EditKey(kCtrl, letter).Icon(icon);
}

// A command on the notes of the table of contents, with its context twin and button, there only.
Row NoteRow(int command, int context, int button, Guard guard, CommandAction action) {
  // No key is set, because the callers differ: Insert and Remove use KeyButText, and the rest use
  // ListKey.
  return Row(command, guard, action).Context(context).Button(button).States(O, I, O);
}

// A menu of the menu bar, addressed by its position and not by a command number, so a menu moved
// or inserted in the bar calls for a matching change of these positions.
struct TopMenuRow {
  int position;
  Shown noPad, toc, page;
};
// Only menus whose state depends on the view are listed. ApplyCommandTable leaves the others as
// they are.
const TopMenuRow kTopMenus[] = {
    {kMenuEdit, O, O, I},
    {kMenuView, O, I, I},
    {kMenuTable, O, I, O},
};

// Key names the menus spell out; letters and function keys spell themselves.
struct KeyName {
  // KeyText compares this code before it tries function keys and characters, so an entry here
  // takes precedence over both.
  int vk;
  const char* english;
  const char* french;
};
// A key used in the command table that is neither a function key nor a plain character needs an
// entry here, or KeyText would print its code as a character.
const KeyName kKeyNames[] = {
    {kVkBack, "BkSp", "Retour"}, {kVkReturn, "Enter", "Entrée"}, {kVkSpace, "Spc", "Esp."},
    {kVkLeft, "Left", "Gauche"}, {kVkUp, "Up", "Haut"},          {kVkRight, "Right", "Droite"},
    {kVkDown, "Down", "Bas"},    {kVkInsert, "Ins.", "Ins."},    {kVkDelete, "Del.", "Suppr."},
};

}  // namespace

Shown CommandRow::In(WindowState state) const {
  // Whatever is neither kNoPad nor kToc reads the page column, so a further window state would get
  // the page's values unless it is added here.
  return state == WindowState::kNoPad ? noPad : state == WindowState::kToc ? toc : page;
}

const std::vector<CommandRow>& CommandTable() {
  // Built on the first call and kept for the life of the program. It is constant, so the row
  // pointers that RowOfCommand and RowOfButton return stay valid. Both take the first match, which
  // makes the order of rows matter if a number is ever used twice.
  static const std::vector<CommandRow> table = {
      Row(kCmdNewPad, kAlways, NewPad).States(I, I, O).Key(kCtrl, 'N').Icon("New")
          .Hint("Create new pad", "Créer nouveau bloc-notes"),
      Row(kCmdOpen, kAlways, OpenCommand).States(I, I, O).Key(kCtrl, 'O').Icon("Open")
          .Hint("Open existing pad", "Ouvrir un bloc-notes"),
      Row(kCmdProperties, kPad, ShowPadProperties).States(O, I, I).Icon("Properties")
          .Hint("Info on current pad", "Infos sur le bloc-notes courant"),
      Row(kCmdClose, kPad, CloseCommand).States(O, I, I).Key(kCtrlAlt, 'C').Icon("Close")
          .Hint("Close the pad (asks to save changes)", "Fermer le bloc-notes (propose d'enregistrer)"),
      Row(kCmdSave, kToc, [] { SaveCommand(); }).States(O, I, O).Key(kCtrl, 'S').Icon("Save")
          .Hint("Save current pad", "Enregistrer le bloc-notes courant"),
      Row(kCmdSaveAs, kToc, SavePadAs).States(O, I, O)
          .Hint("Save current pad under new name", "Enregistrer le bloc-notes sous un nouveau nom"),
      // Printing itself wants the page.
      Row(kCmdPrint, kAlways, PrintPage).States(O, I, I).Icon("Print")
          .Hint("Print current page", "Imprimer la page courante"),
      Row(kCmdOptions, kAlways, [] { ShowOptionsDialog(kOptionsFirstTab); }).Button(kBtnOptions).Icon("Options")
          .MenuDefault()
          .Hint("Configure program", "Configurer le programme"),
      Row(kCmdExit, kAlways, [] { RequestExit(); }).Key(kCtrlAlt, 'X').Icon("Exit")
          .Hint("Exit Quillmarks", "Quitter Quillmarks"),
      // The page's edit commands check the view themselves too: the page's context menu calls
      // them without the dispatcher.
      PageEditRow(kCmdUndo, kCtxUndo, kBtnUndo, kPage, EditPage<kCmdUndo>, 'Z', "Undo")
          .Hint("Undo last action", "Annuler la dernière action")
          .ContextHint("Undo the last action", "Annuler la dernière action"),
      PageEditRow(kCmdCut, kCtxCut, kBtnCut, kPage, EditPage<kCmdCut>, 'X', "Cut")
          .Hint("Cut selection and put it to clipboard", "Couper la sélection vers le presse-papier"),
      PageEditRow(kCmdCopy, kCtxCopy, kBtnCopy, kPage, EditPage<kCmdCopy>, 'C', "Copy")
          .Hint("Copy selection and put it to clipboard", "Copier la sélection vers le presse-papier"),
      PageEditRow(kCmdPaste, kCtxPaste, kBtnPaste, kPage, EditPage<kCmdPaste>, 'V', "Paste")
          .Hint("Insert clipboard content", "Insérer le contenu du presse-papier"),
      PageEditRow(kCmdSelectAll, kCtxSelectAll, kBtnSelectAll, kAlways, EditPage<kCmdSelectAll>, 'A', "Select")
          .Hint("Select the entire page", "Sélectionner la page entière"),
      Row(0, kAlways, EditPage<kCtxVisitUrl>).Context(kCtxVisitUrl)
          .Hint("Visit the hilighted website url", "Visiter l'url surlignée"),
      Row(kCmdTimestamp, kPage, InsertTimestamp).Button(kBtnTimestamp).States(O, O, I).Key(0, kVkF5).Icon("Clock")
          .Hint("Insert timestamp", "Insérer horodatage"),
      Row(kCmdFind, kPage, ShowFindDialog).Button(kBtnFind).States(O, O, I).Key(kCtrlAlt, 'F').OtherKey(kCtrl, 'F').Icon("Find")
          .MenuDefault()
          .Hint("Find specified text", "Chercher le texte spécifié"),
      Row(kCmdReplace, kPage, ShowReplaceDialog).Button(kBtnReplace).States(O, O, I).Key(kCtrlAlt, 'H').OtherKey(kCtrl, 'H')
          .Hint("Replace specified text", "Remplacer le texte spécifié"),
      Row(kCmdViewNote, kAlways, ViewNote).States(O, I, O).ListKey(0, kVkReturn, ShowSelectedPage).Icon("View")
          .Hint("Display selected note", "Afficher la note sélectionnée"),
      ButtonRow(kBtnEditNote, kToc, OpenNote).States(O, I, O),
      Row(kCmdToc, kAlways, ShowToc).States(O, O, I).Key(kCtrlAlt, kVkBack).Icon("Table")
          .Hint("Show table of contents", "Afficher la Table des Matières"),
      ButtonRow(kBtnToc, kPage, ShowToc).States(O, O, I),
      Row(kCmdPreviousNote, kPage, PreviousNote).Button(kBtnPreviousNote).States(O, O, I).Key(kCtrlAlt, kVkLeft)
          .Icon("Previous").Hint("Display previous note", "Afficher la note précédente"),
      Row(kCmdNextNote, kPage, NextNote).Button(kBtnNextNote).States(O, O, I).Key(kCtrlAlt, kVkRight).Icon("Next")
          .Hint("Display next note", "Afficher la note suivante"),
      Row(kCmdFont, kAlways, ChooseFont).Button(kBtnFont).Key(0, kVkF4).Icon("Police")
          .Hint("Select font to display notes", "Sélectionner une police d'affichage"),
      // Ins and Del edit text in the page and the search box.
      NoteRow(kCmdInsertNote, kCtxInsertNote, kBtnInsertNote, kToc, InsertNote)
          .KeyButText(0, kVkInsert).Icon("Insert")
          .Hint("Insert a new note in the list", "Insérer une nouvelle note"),
      NoteRow(kCmdRemoveNote, kCtxRemoveNote, kBtnRemoveNote, kToc, RemoveNote)
          .KeyButText(0, kVkDelete).Icon("Remove")
          .Hint("Remove selection from list", "Supprimer note sélectionnée"),
      // Ctrl+Z in the table brings back what the last Remove emptied; the page keeps its own.
      Row(0, kToc, UndoRemoveNote).ListKey(kCtrl, 'Z'),
      // Moving and marking act only on the table of contents of an open pad.
      NoteRow(kCmdMoveUp, kCtxMoveUp, kBtnMoveUp, kAlways, Move<MoveDirection::kUp, false>)
          .ListKey(kCtrl, kVkUp, Move<MoveDirection::kUp, true>).Icon("Move_Up")
          .Hint("Move selection up", "Déplacer la note vers le haut"),
      NoteRow(kCmdMoveDown, kCtxMoveDown, kBtnMoveDown, kAlways, Move<MoveDirection::kDown, false>)
          .ListKey(kCtrl, kVkDown, Move<MoveDirection::kDown, true>).Icon("Move_Down")
          .Hint("Move selection down", "Déplacer la note vers le bas"),
      NoteRow(kCmdUrgent, kCtxUrgent, kBtnUrgent, kAlways, ToggleState<kUrgent>)
          .ListKey(kCtrl, 'U').Icon("Urgent")
          .Hint("Mark selection as urgent", "Marquer la note comme urgente"),
      NoteRow(kCmdCompleted, kCtxCompleted, kBtnCompleted, kAlways, ToggleState<kCompleted>)
          .ListKey(kCtrl, 'L').Icon("Completed")
          .Hint("Mark selection as completed", "Marquer la note comme complétée"),
      NoteRow(kCmdCompact, kCtxCompact, kBtnCompact, kToc, CompactNotes)
          .ListKey(kCtrl, 'K').Icon("Compact")
          .Hint("Compact the table of contents", "Compacter la Table des Matières"),
      Row(kCmdAesCrypt, kAlways, OpenAesTool).Icon("AES")
          .Hint("Encrypt / Decrypt padfiles using AES", "Encrypter / Décrypter bloc-notes avec AES"),
      Row(kCmdContacts, kAlways, OpenContacts).Icon("Contacts").MenuDefault()
          .Hint("Open Contacts manager", "Ouvrir le gestionnaire de contacts"),
      Row(kCmdLoupe, kAlways, ToggleLoupe).Icon("loupe").Hint("Show / Hide magnifyer", "Ouvrir / Fermer la loupe"),
      Row(kCmdPassword, kAlways, OpenPasswordGenerator).Icon("Password")
          .Hint("Generate password", "Générer mot de passe"),
      Row(kCmdRecorder, kAlways, OpenRecorder).Icon("Recorder").Hint("Record sound to MP3", "Enregistrer du son en MP3"),
      Row(kCmdSnapshot, kAlways, OpenSnapshot).Icon("Snapshot").Hint("Capture a window to BMP", "Capturer une fenêtre en BMP"),
      Row(kCmdMailAuthor, kAlways, [] { Sys().desktop->ShellOpen(std::string("mailto:") + kAuthorMail); })
          .Icon("Mail_Author")
          .Hint("Send suggestion, comment, bug report", "Envoyer suggestion, commentaire, rapport de bug"),
      Row(kCmdAbout, kAlways, [] { ShowOptionsDialog(kOptionsAboutTab); }).Button(kBtnAbout).Key(0, kVkF1)
          .Icon("About").MenuDefault().Hint("Display program info", "Afficher les infos de version"),
      // Their hints are the entries' folders.
      Row(kCmdMruFirst, kAlways, OpenRecent<kCmdMruFirst>),
      Row(kCmdMruFirst + 1, kAlways, OpenRecent<kCmdMruFirst + 1>),
      Row(kCmdMruFirst + 2, kAlways, OpenRecent<kCmdMruFirst + 2>),
      Row(kCmdMruFirst + 3, kAlways, OpenRecent<kCmdMruFirst + 3>),
      Row(kCmdMruLast, kAlways, OpenRecent<kCmdMruLast>),
      Row(kCmdAutoscroll, kPage, ToggleAutoscroll).PageKey(0, kVkF2)
          .Hint("Toggle Autoscroll on/off", "Basculer Autoscroll on/off"),
      Row(kCmdSizeSmall, kAlways, [] { ResizePreset(Preset::kSmall); }).Key(0, kVkF6)
          .Hint("Resize window to 295x295 px", "Redimensionner à 295x295 px"),
      Row(kCmdSizeMedium, kAlways, [] { ResizePreset(Preset::kMedium); }).Key(0, kVkF7).Icon("Resize").MenuDefault()
          .Hint("Resize window to 400x400 px", "Redimensionner à 400x400 px"),
      Row(kCmdSizeLarge, kAlways, [] { ResizePreset(Preset::kLarge); }).Key(0, kVkF8)
          .Hint("Resize window to 640x480 px", "Redimensionner à 640x480 px"),
      Row(kCmdThemeClassic, kAlways, ChooseTheme<kCmdThemeClassic>).MenuDefault(),
      Row(kCmdThemeDeepsky, kAlways, ChooseTheme<kCmdThemeDeepsky>),
      Row(kCmdThemeMidnight, kAlways, ChooseTheme<kCmdThemeMidnight>),
      Row(kCmdThemeOlive, kAlways, ChooseTheme<kCmdThemeOlive>),
      Row(kCmdThemePeru, kAlways, ChooseTheme<kCmdThemePeru>),
      Row(kCmdThemeSunny, kAlways, ChooseTheme<kCmdThemeSunny>),
      Row(kCmdUserThemes, kAlways, ShowUserThemesDialog).Icon("Usr_Themes")
          .Hint("Build a color scheme", "Définir un jeu de couleurs"),
      Row(kCmdEnglish, kAlways, [] { ChangeLanguage(1); }).Hint("English language interface", "Interface en Anglais"),
      Row(kCmdFrench, kAlways, [] { ChangeLanguage(0); }).Hint("French language interface", "Interface en Français"),
      Row(kCmdSearchToc, kAlways, ShowSearchBox).MenuDefault()
          .ListKey(kCtrl, kVkSpace, [] {
            // The row's guard is kAlways, and ShowSearchBox calls ToggleSearchBox in any view. The
            // test confines the key to the table of contents, while the menu command works without
            // it.
            if (TocView()) ShowSearchBox();
          })
          .Hint("Show TOC search box", "Afficher la boîte de recherche TDM"),
      Row(kCmdExport, kPad, ShowExportDialog).Button(kBtnExport).States(O, I, O).Icon("Export")
          .Hint("Export notes to text files", "Exporter les notes vers fichiers TXT"),
      Row(kCmdManageRecent, kAlways, ManageRecentFiles).Hint("Manage recent files", "Gérer les fichiers récents"),
      ButtonRow(kBtnTopmost, kAlways, ToggleTopmost),
      ButtonRow(kBtnHelp, kAlways, OpenManual),
      ButtonRow(kBtnRecent, kAlways, ShowRecentFilesMenu).States(I, I, O),
      // In the page too, by its key: the page's unsaved text is searched as it stands.
      Row(kCmdFindAll, kPad, OpenFindAllWindow).Context(kCtxFindAll).States(O, I, I).Key(kCtrl | kModShift, 'F')
          .Icon("Find").Hint("Find a text in every note", "Chercher un texte dans toutes les notes"),
      Row(0, kPage, FindAllNext).PageKey(0, kVkF3),
  };
  return table;
}

const CommandRow* RowOfCommand(int command) {
  // Zero marks a row without a command, such as a button's or a key's own row. Searching for it
  // would return such a row instead of nothing.
  if (command == 0) return nullptr;
  // The context menu's number finds the same row as the main menu's, so both run one action under
  // one guard.
  for (const CommandRow& row : CommandTable())
    if (row.command == command || row.context == command) return &row;
  return nullptr;
}

const CommandRow* RowOfButton(int button) {
  // Many rows have no button, so zero must not be searched for here either.
  if (button == 0) return nullptr;
  for (const CommandRow& row : CommandTable())
    if (row.button == button) return &row;
  return nullptr;
}

bool GuardMet(Guard guard) {
  // The state is read at the moment of the call. A command that comes by key or from a context
  // menu is therefore judged by the current view, whether or not its menu item has been greyed
  // yet.
  const NotebookState& nb = Notebook();
  switch (guard) {
    case Guard::kPadOpen: return !nb.noPad;
    // This looks at the view alone and does not ask whether a pad is open, which is why some
    // actions test PadOpen themselves.
    case Guard::kTocView: return nb.view == ViewMode::kToc;
    case Guard::kPageView: return nb.view == ViewMode::kPage;
    // kAlways ends up here, and so would a new guard that was given no case of its own.
    default: return true;
  }
}

const CommandRow* RowToRun(int command) {
  const CommandRow* row = RowOfCommand(command);
  // Null stands both for an unknown command and for one whose guard is not met. Nothing is run
  // here; the caller gets the row and with it the action.
  return row && GuardMet(row->guard) ? row : nullptr;
}

const CommandRow* ButtonRowToRun(int button) {
  const CommandRow* row = RowOfButton(button);
  // A row with both a command and a button has one guard, so the toolbar and the menu allow it
  // under the same condition.
  return row && GuardMet(row->guard) ? row : nullptr;
}

// Builds the text from the modifiers and then the key's name. Find All, with Ctrl, Shift and F,
// reads "Ctrl+Shift+F" in English and "Ctrl+Maj+F" in French.
std::string KeyText(const CommandKey& key, bool english) {
  if (key.taker == KeyTaker::kNone) return "";
  std::string text;
  // The modifiers are bits tested one after another, so the text has the order Ctrl, Alt, Shift
  // however the row combined them.
  if (key.modifiers & kModCtrl) text += "Ctrl+";
  if (key.modifiers & kModAlt) text += "Alt+";
  if (key.modifiers & kModShift) text += english ? "Shift+" : "Maj+";
  for (const KeyName& name : kKeyNames)
    if (name.vk == key.vk) return text + (english ? name.english : name.french);
  // Function keys have consecutive codes: kVkF5 lies 4 above kVkF1, and adding 1 gives "F5". The
  // range ends at F12.
  if (key.vk >= kVkF1 && key.vk < kVkF1 + 12) return text + "F" + std::to_string(key.vk - kVkF1 + 1);
  // The code of a letter key is its capital letter, so 'N' with Ctrl gives "Ctrl+N". Rows must
  // therefore name letters as capitals.
  return text + char(key.vk);
}

bool TextKeepsKey(int vk) {
  // Only the key code is compared, not the modifiers. The table's KeyButText rows make this true
  // for Ins and Del; another such row extends it without a change here.
  for (const CommandRow& row : CommandTable())
    if (row.key.taker == KeyTaker::kWindowButText && row.key.vk == vk) return true;
  return false;
}

void ApplyCommandTable(WindowState state) {
  MainWindow& w = *Sys().window;
  for (const TopMenuRow& m : kTopMenus) {
    // The same choice as CommandRow::In makes, repeated because TopMenuRow is a type of its own. A
    // new window state has to be handled in both places.
    Shown s = state == WindowState::kNoPad ? m.noPad : state == WindowState::kToc ? m.toc : m.page;
    w.EnableTopMenu(m.position, s == Shown::kOn);
  }
  for (const CommandRow& row : CommandTable()) {
    Shown s = row.In(state);
    // Such a row is skipped altogether, so its menu item and button stay as they were last set.
    if (s == Shown::kKeep) continue;
    // Command and button are handled separately because a row may have just one of them; zero
    // means it has none. The context menu's number is not touched here.
    if (row.command) w.EnableMenuItem(row.command, s == Shown::kOn);
    if (row.button) w.EnableButton(row.button, s == Shown::kOn);
  }
}

}  // namespace qm
