// The command, notification and timer tables of the main window.
#include "shell/dispatch.h"

#include "appearance/theme.h"
#include "appearance/user_themes_dialog.h"
#include "base/text_rules.h"
#include "notebook/export_dialog.h"
#include "notebook/find.h"
#include "notebook/find_dialog.h"
#include "notebook/note_ops.h"
#include "notebook/page.h"
#include "notebook/properties_dialog.h"
#include "notebook/toc.h"
#include "pad/pad.h"
#include "pad/padfile.h"
#include "shell/pad_commands.h"
#include "platform/platform.h"
#include "settings/options/options_dialog.h"
#include "settings/settings.h"
#include "ui/settings_file.h"
#include "ui/behaviours.h"
#include "shell/commands.h"
#include "base/ids.h"
#include "shell/tips.h"
#include "ui/lang.h"
#include "shell/main_window.h"
#include "shell/recent.h"
#include "shell/recent_dialog.h"
#include "ui/report.h"
#include "ui/shell_state.h"
#include "shell/startup.h"
#include "tools/aes_dialog.h"
#include "tools/contacts_window.h"
#include "tools/loupe_window.h"
#include "tools/password_window.h"
#include "tools/recorder_window.h"
#include "tools/snapshot_window.h"

namespace qm {

// Where Mail Author writes to.
static constexpr const char* kAuthorMail = "quillmarks@users.sourceforge.net";
// How long after a restore or a drop the window takes its focus back.
static constexpr unsigned kActivateDelay = 40;

static bool PadOpen() { return !Notebook().noPad; }
static bool TocView() { return Notebook().view == ViewMode::kToc; }

static void Exit() { RequestExit(); }

// Enter in the list or a double click.
static void OpenSelectedFromList() { ShowSelectedPage(); }

static void ToggleState(int requested) {
  if (PadOpen()) ToggleNoteState(requested);
  ApplyListColors();
  SelectNote();
}

static void Move(MoveDirection direction, bool fromKeys) {
  if (TocView()) MoveNote(direction, fromKeys);
}

// The shell shows nothing of its own when the manual is missing or has no viewer, so the
// user is told here rather than left with a button that does nothing.
static void OpenManual() {
  std::string path = Sys().kernel->ProgramFolder() + "Manual.chm";
  if (Sys().files->GetAttributes(path) == kInvalidAttributes || !Sys().desktop->ShellOpen(path))
    ShowErrorInfo(Sys().kernel->LastError(), path, Tr("The manual was not opened.", "Le manuel n'a pas été ouvert."));
}

static void ChooseTheme(int command) {
  ClearThemeMarks();
  Config().Theme = kThemeNames[command - kCmdThemeFirst];
  Shell().toolbarRefresh = true;
  ApplyTheme(Config().Theme);
  ApplyListColors();
}

void OnCommand(int command) {
  const CommandRow* row = RowOfCommand(command);
  if (!row || !GuardMet(row->guard)) return;
  switch (command) {
    case kCmdNewPad: NewPad(); break;
    case kCmdOpen: OpenCommand(); break;
    case kCmdProperties: ShowPadProperties(); break;
    case kCmdClose: ClosePad(); break;
    case kCmdSave: SaveCommand(); break;
    case kCmdSaveAs: SavePadAs(); break;
    case kCmdPrint: PrintPage(); break;
    case kCmdOptions: ShowOptionsDialog(kOptionsFirstTab); break;
    case kCmdExit: Exit(); break;
    case kCmdUndo: case kCtxUndo: case kCmdCut: case kCtxCut: case kCmdCopy: case kCtxCopy:
    case kCmdPaste: case kCtxPaste: case kCmdSelectAll: case kCtxSelectAll: case kCtxVisitUrl:
      PageCommand(command);
      break;
    case kCmdTimestamp: InsertTimestamp(); break;
    case kCmdFind: ShowFindDialog(); break;
    case kCmdReplace: ShowReplaceDialog(); break;
    case kCmdViewNote: Notebook().searchBoxWanted = false; ToggleSearchBox(); OpenNote(); break;
    case kCmdToc: ShowToc(); break;
    case kCmdPreviousNote: PreviousNote(); break;
    case kCmdNextNote: NextNote(); break;
    case kCmdFont: ChooseFont(); break;
    case kCmdInsertNote: case kCtxInsertNote: InsertNote(); break;
    case kCmdRemoveNote: case kCtxRemoveNote: RemoveNote(); break;
    case kCmdMoveUp: case kCtxMoveUp: Move(MoveDirection::kUp, false); break;
    case kCmdMoveDown: case kCtxMoveDown: Move(MoveDirection::kDown, false); break;
    case kCmdUrgent: case kCtxUrgent: ToggleState(kUrgent); break;
    case kCmdCompleted: case kCtxCompleted: ToggleState(kCompleted); break;
    case kCmdCompact: case kCtxCompact: CompactNotes(); break;
    case kCmdAesCrypt:
      // The page's edits reach the padfile only through its note.
      if (PadOpen() && Notebook().view == ViewMode::kPage) StorePage();
      // Closing after a failed save would delete the only copy of the edits.
      if (PadOpen() && !SavePad(Tr("The notes were not saved, so the pad stays open.",
                                   "Les notes n'ont pas été enregistrées : le bloc-notes reste ouvert.")))
        break;
      ClosePad();
      ShowAesDialog();
      break;
    case kCmdContacts: OpenContacts(); break;
    case kCmdLoupe: ToggleLoupe(); break;
    case kCmdPassword: OpenPasswordGenerator(); break;
    case kCmdRecorder: OpenRecorder(); break;
    case kCmdSnapshot: OpenSnapshot(); break;
    case kCmdMailAuthor: Sys().desktop->ShellOpen(std::string("mailto:") + kAuthorMail); break;
    case kCmdAbout: ShowOptionsDialog(kOptionsAboutTab); break;
    case kCmdAutoscroll: ToggleAutoscroll(); break;
    case kCmdSizeSmall: ResizePreset(Preset::kSmall); break;
    case kCmdSizeMedium: ResizePreset(Preset::kMedium); break;
    case kCmdSizeLarge: ResizePreset(Preset::kLarge); break;
    case kCmdUserThemes: ShowUserThemesDialog(); break;
    case kCmdEnglish: ChangeLanguage(1); break;
    case kCmdFrench: ChangeLanguage(0); break;
    case kCmdSearchToc:
      if (TocView()) Notebook().searchBoxWanted = true;
      ToggleSearchBox();
      break;
    case kCmdExport: ShowExportDialog(); break;
    case kCmdManageRecent: ManageRecentFiles(); break;
    default:
      if (command >= kCmdMruFirst && command <= kCmdMruLast) {
        if (!Config().MRU[command - kCmdMruFirst].empty()) OpenRecentFile(command - kCmdMruFirst + 1);
      } else if (command >= kCmdThemeFirst && command <= kCmdThemeLast) {
        ChooseTheme(command);
      }
      break;
  }
}

// One refused input gives one message, whether the page reports its limit or not.
static void ShowPageLimit() {
  if (Notebook().limitShown) return;
  Notebook().limitShown = true;
  Sys().window->MessageBox(Tr("You've just hit the 32k text\r\nsize limit For this note...",
                              "Vous avez atteint la limite de\r\n 32ko de texte pour cette page..."),
                           "Info :", kMbInfoOk);
}

static void ToolbarClick(int button) {
  const CommandRow* row = RowOfButton(button);
  if (!row || !GuardMet(row->guard)) return;
  switch (button) {
    case kBtnToc: ShowToc(); break;
    case kBtnEditNote: OpenNote(); break;
    case kBtnTopmost: {
      bool on = Sys().window->ButtonChecked(kBtnTopmost);
      Config().Topmost = on ? 1 : 0;
      SetTopmost(on);
      Sys().window->SetButtonImage(kBtnTopmost, on ? kImgTopmostOn : kImgTopmostOff);
      break;
    }
    case kBtnHelp: OpenManual(); break;
    case kBtnRecent: ShowRecentFilesMenu(); break;
    // The rest do what their menu command does.
    default: OnCommand(row->command); break;
  }
}

void OnControlEvent(int controlId, int code) {
  if (controlId == kListId) {
    if (code == kListSelChange) {
      SelectNote();
      if (Notebook().searchBoxWanted) Sys().window->SetFocus(kSearchId);
    } else if (code == kListDoubleClick) {
      OpenSelectedFromList();
    }
    return;
  }
  if (controlId == kPageId) {
    if (code == kEditChange) {
      Notebook().pageChanged = true;
      if (TakeBackInputPastLimit()) ShowPageLimit();
      UpdateCharCount();
    } else if (code == kEditMaxText) {
      ShowPageLimit();
      Notebook().limitShown = false;
    }
    return;
  }
  if (controlId == kSearchId) {
    if (code == kEditChange) {
      SearchToc();
    } else if (code == kCodeSearchEnter) {
      Notebook().searchBoxWanted = false;
      ToggleSearchBox();
    }
    return;
  }
  if (code == kCodeClick) ToolbarClick(controlId);
}

void OnPageInput(int message, int code, int x, int y) {
  MainWindow& w = *Sys().window;
  if (message == kWmKeyDown || message == kWmChar) Notebook().limitShown = false;
  if (message == kWmKeyDown && w.KeyDown(kVkF2)) {
    ToggleAutoscroll();
  } else if (message == kWmLButtonDown && w.KeyDown(kVkControl)) {
    LaunchLineUrl();
  } else if (message == kWmRButtonUp) {
    PageContextMenu(x, y);
  } else if (message == kWmChar && (code >= 32 || code == '\r' || code == '\t')) {
    // A character typed into a full page with nothing selected is refused by the page; some
    // rich edit versions refuse it without telling.
    int start = 0, end = 0;
    Sys().page->GetSelection(start, end);
    if (start == end && Sys().page->TextLength() >= kPageLimit) ShowPageLimit();
  }
}

void OnListKey() {
  MainWindow& w = *Sys().window;
  if (w.KeyDown(kVkReturn)) OpenSelectedFromList();
  if (!w.KeyDown(kVkControl)) return;
  if (w.KeyDown(kVkUp)) Move(MoveDirection::kUp, true);
  if (w.KeyDown(kVkDown)) Move(MoveDirection::kDown, true);
  if (w.KeyDown('U')) ToggleState(kUrgent);
  if (w.KeyDown('L')) ToggleState(kCompleted);
  if (w.KeyDown('K') && TocView()) CompactNotes();
  if (w.KeyDown(kVkSpace) && TocView()) {
    Notebook().searchBoxWanted = true;
    ToggleSearchBox();
  }
}

void OnTimer(int timer) {
  MainWindow& w = *Sys().window;
  switch (timer) {
    case kTimerAlphaWatch: AlphaWatchTick(); break;
    case kTimerAlphaFade: AlphaFadeTick(); break;
    case kTimerClock: {
      std::string now = Sys().kernel->FormatTime("HH':'mm':'ss");
      if (now.size() >= 2 && now.compare(now.size() - 2, 2, "01") == 0) ShowClockText();
      break;
    }
    case kTimerArchiveProgress: ArchiveProgressTick(); break;
    case kTimerFindFlash: FindFlashTick(); break;
    case kTimerScrollPause: case kTimerScrollStep: case kTimerScrollRestart: AutoscrollTick(timer); break;
    case kTimerActivate:
      ActivateMainWindow();
      w.KillTimer(kTimerActivate);
      break;
    default: break;
  }
}

void OnListRightClick(int row, int x, int y) {
  if (row < 0 || row >= Sys().list->Count()) return;
  Sys().list->Select(row);
  SelectNote();
  int command = Sys().window->TrackPopupMenu(ListContextMenu(InterfaceEnglish()), x, y);
  if (command) OnCommand(command);
}

void OnCloseRequest() {
  if (Config().SystemTray == 1) {
    SendToTray();
  } else {
    Exit();
  }
}

void OnTrayMessage(int mouseMessage) {
  if (mouseMessage == kWmLButtonUp) {
    RestoreFromTray();
  } else if (mouseMessage == kWmRButtonUp) {
    Exit();
  }
}

void OnHotkey(int id) {
  if (id == Shell().hotkey) Shell().inTray = !Shell().inTray;
  ApplyTrayState();
}

void OnRestoreRequest() {
  Shell().minimized = false;
  Sys().window->SetTimer(kTimerActivate, kActivateDelay);
}

void OnMoved() {
  if (Shell().running && Config().Sticky == 1 && !Shell().minimized) StickToBorders();
}

void OnSystemColorsChanged() { ApplyTheme(Config().Theme); }

void OnNonClientButton(int hit, bool maximized) {
  if (hit == kHitCaption) {
    ActivateMainWindow();
  } else if (hit == kHitMinButton) {
    Shell().minimized = true;
  } else if (hit == kHitMaxButton) {
    ReadSettings();
    if (!maximized && Config().Sticky == 1) Config().Sticky = 0;
  }
}

void OnSizeMessage() {
  if (!Shell().minimized) ActivateMainWindow();
}

void OnDropFiles(const std::vector<std::string>& files) {
  Sys().window->Activate();
  std::string handOver = TakeHandOverFile();
  PadPaths& p = Pads();
  const std::string previousPath = p.padfilePath;
  // A copy: the open changes the pad's paths while it works.
  const std::string path = !handOver.empty() ? handOver : files.empty() ? std::string() : files.front();
  p.padfilePath = path;
  if (Notebook().noPad && HasPadExtension(path, CaseRule::kExact))
    Notebook().view = ViewMode::kToc;
  // A refused drop leaves the open pad as it was, its path included.
  if (!OpenPadFile(path) && !Notebook().noPad) p.padfilePath = previousPath;
  Shell().minimized = false;
  Sys().window->SetTimer(kTimerActivate, kActivateDelay);
}

struct Hint {
  int command;
  const char* english;
  const char* french;
};

static const Hint kHints[] = {
    {kCmdNewPad, "Create new pad", "Créer nouveau bloc-notes"},
    {kCmdOpen, "Open existing pad", "Ouvrir un bloc-notes"},
    {kCmdProperties, "Info on current pad", "Infos sur le bloc-notes courant"},
    {kCmdClose, "Close without saving any changes", "Fermer sans enregistrer les changements"},
    {kCmdSave, "Save current pad", "Enregistrer le bloc-notes courant"},
    {kCmdSaveAs, "Save current pad under new name", "Enregistrer le bloc-notes sous un nouveau nom"},
    {kCmdPrint, "Print current page", "Imprimer la page courante"},
    {kCmdOptions, "Configure program", "Configurer le programme"},
    {kCmdExit, "Exit Quillmarks", "Quitter Quillmarks"},
    {kCmdUndo, "Undo last action", "Annuler la dernière action"},
    {kCmdCut, "Cut selection and put it to clipboard", "Couper la sélection vers le presse-papier"},
    {kCmdCopy, "Copy selection and put it to clipboard", "Copier la sélection vers le presse-papier"},
    {kCmdPaste, "Insert clipboard content", "Insérer le contenu du presse-papier"},
    {kCmdSelectAll, "Select the entire page", "Sélectionner la page entière"},
    {kCmdTimestamp, "Insert timestamp", "Insérer horodatage"},
    {kCmdFind, "Find specified text", "Chercher le texte spécifié"},
    {kCmdReplace, "Replace specified text", "Remplacer le texte spécifié"},
    {kCmdViewNote, "Display selected note", "Afficher la note sélectionnée"},
    {kCmdToc, "Show table of contents", "Afficher la Table des Matières"},
    {kCmdPreviousNote, "Display previous note", "Afficher la note précédente"},
    {kCmdNextNote, "Display next note", "Afficher la note suivante"},
    {kCmdFont, "Select font to display notes", "Sélectionner une police d'affichage"},
    {kCmdInsertNote, "Insert a new note in the list", "Insérer une nouvelle note"},
    {kCmdRemoveNote, "Remove selection from list", "Supprimer note sélectionnée"},
    {kCmdMoveUp, "Move selection up", "Déplacer la note vers le haut"},
    {kCmdMoveDown, "Move selection down", "Déplacer la note vers le bas"},
    {kCmdUrgent, "Mark selection as urgent", "Marquer la note comme urgente"},
    {kCmdCompleted, "Mark selection as completed", "Marquer la note comme complétée"},
    {kCmdCompact, "Compact the table of contents", "Compacter la Table des Matières"},
    {kCmdAesCrypt, "Encrypt / Decrypt padfiles using AES", "Encrypter / Décrypter bloc-notes avec AES"},
    {kCmdContacts, "Open Contacts manager", "Ouvrir le gestionnaire de contacts"},
    {kCmdLoupe, "Show / Hide magnifyer", "Ouvrir / Fermer la loupe"},
    {kCmdPassword, "Generate password", "Générer mot de passe"},
    {kCmdRecorder, "Record sound to MP3", "Enregistrer du son en MP3"},
    {kCmdSnapshot, "Capture a window to BMP", "Capturer une fenêtre en BMP"},
    {kCmdMailAuthor, "Send suggestion, comment, bug report", "Envoyer suggestion, commentaire, rapport de bug"},
    {kCmdAbout, "Display program info", "Afficher les infos de version"},
    {kCmdAutoscroll, "Toggle Autoscroll on/off", "Basculer Autoscroll on/off"},
    {kCmdSizeSmall, "Resize window to 295x295 px", "Redimensionner à 295x295 px"},
    {kCmdSizeMedium, "Resize window to 400x400 px", "Redimensionner à 400x400 px"},
    {kCmdSizeLarge, "Resize window to 640x480 px", "Redimensionner à 640x480 px"},
    {kCmdUserThemes, "Build a color scheme", "Définir un jeu de couleurs"},
    {kCmdEnglish, "English language interface", "Interface en Anglais"},
    {kCmdFrench, "French language interface", "Interface en Français"},
    {kCmdSearchToc, "Show TOC search box", "Afficher la boîte de recherche TDM"},
    {kCmdExport, "Export notes to text files", "Exporter les notes vers fichiers TXT"},
    {kCmdManageRecent, "Manage recent files", "Gérer les fichiers récents"},
    {kCtxUndo, "Undo the last action", "Annuler la dernière action"},
    {kCtxCut, "Cut selection and put it to clipboard", "Couper la sélection vers le presse-papier"},
    {kCtxCopy, "Copy selection and put it to clipboard", "Copier la sélection vers le presse-papier"},
    {kCtxPaste, "Insert clipboard content", "Insérer le contenu du presse-papier"},
    {kCtxSelectAll, "Select the entire page", "Sélectionner la page entière"},
    {kCtxVisitUrl, "Visit the hilighted website url", "Visiter l'url surlignée"},
    {kCtxInsertNote, "Insert a new note in the list", "Insérer une nouvelle note"},
    {kCtxRemoveNote, "Remove selection from list", "Supprimer note sélectionnée"},
    {kCtxMoveUp, "Move selection up", "Déplacer la note vers le haut"},
    {kCtxMoveDown, "Move selection down", "Déplacer la note vers le bas"},
    {kCtxUrgent, "Mark selection as urgent", "Marquer la note comme urgente"},
    {kCtxCompleted, "Mark selection as completed", "Marquer la note comme complétée"},
    {kCtxCompact, "Compact the table of contents", "Compacter la Table des Matières"},
};

std::string MenuHint(int command) {
  if (command >= kCmdMruFirst && command <= kCmdMruLast) {
    std::string folder, name;
    SplitPath(Config().MRU[command - kCmdMruFirst], folder, name);
    return folder;
  }
  for (const Hint& h : kHints)
    if (h.command == command) return Tr(h.english, h.french);
  return "";
}

void OnMenuSelect(int command, bool isItem) {
  std::string hint = isItem ? MenuHint(command) : std::string();
  Sys().window->SetStatusText(0, hint.empty() ? Tr("Ready...", "Prêt...") : hint);
}

}  // namespace qm
