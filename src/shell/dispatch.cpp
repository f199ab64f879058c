// The command, notification and timer tables of the main window.
#include "shell/dispatch.h"

#include "appearance/theme.h"
#include "notebook/note_ops.h"
#include "notebook/page.h"
#include "shell/behaviours.h"
#include "shell/features.h"
#include "notebook/page.h"
#include "notebook/toc.h"
#include "pad/pad.h"
#include "pad/padfile.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "shell/lang.h"
#include "shell/main_window.h"
#include "shell/shell_state.h"
#include "shell/startup.h"

namespace qm {

// Where Mail Author writes to.
static constexpr const char* kAuthorMail = "quillmarks@users.sourceforge.net";

static bool PadOpen() { return !Notebook().noPad; }
static bool TocView() { return Notebook().view == ViewMode::kToc; }
static bool PageView() { return Notebook().view == ViewMode::kPage; }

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

static void ChooseTheme(int command) {
  static const char* const names[] = {"Classic", "Deepsky", "Midnight", "Olive", "Peru", "Sunny"};
  for (int c = 10053; c <= 10061; ++c) Sys().window->CheckMenuItem(c, false);
  Config().Theme = names[command - 10053];
  ToolbarRefresh() = true;
  ApplyTheme(Config().Theme);
  ApplyListColors();
}

void OnCommand(int command) {
  switch (command) {
    case 10007: NewPad(); break;
    case 10008: OpenCommand(); break;
    case 10009: if (PadOpen()) ShowPadProperties(); break;
    case 10010: if (PadOpen()) ClosePad(); break;
    case 10011: if (TocView()) SaveCommand(); break;
    case 10012: if (TocView()) SavePadAs(); break;
    case 10013: PrintPage(); break;
    case 10014: ShowOptionsDialog(0); break;
    case 10015: Exit(); break;
    case 10016: case 200: case 10017: case 210: case 10018: case 220: case 10019: case 230:
    case 10020: case 240: case 250:
      PageCommand(command);
      break;
    case 10021: if (PageView()) InsertTimestamp(); break;
    case 10022: if (PageView()) ShowFindDialog(); break;
    case 10023: if (PageView()) ShowReplaceDialog(); break;
    case 10024: SearchBoxWanted() = false; ToggleSearchBox(); OpenNote(); break;
    case 10025: ShowToc(); break;
    case 10026: if (PageView()) PreviousNote(); break;
    case 10027: if (PageView()) NextNote(); break;
    case 10028: ChooseFont(); break;
    case 10029: case 260: if (TocView()) InsertNote(); break;
    case 10030: case 270: if (TocView()) RemoveNote(); break;
    case 10031: case 280: Move(MoveDirection::kUp, false); break;
    case 10032: case 290: Move(MoveDirection::kDown, false); break;
    case 10033: case 300: ToggleState(kUrgent); break;
    case 10034: case 310: ToggleState(kCompleted); break;
    case 10035: case 320: if (TocView()) CompactNotes(); break;
    case 10036:
      // Closing after a failed save would delete the only copy of the edits.
      if (PadOpen() && !SavePad(Tr("The notes were not saved, so the pad stays open.",
                                   "Les notes n'ont pas été enregistrées : le bloc-notes reste ouvert.")))
        break;
      ClosePad();
      ShowAesDialog();
      break;
    case 10037: OpenContacts(); break;
    case 10038: ToggleLoupe(); break;
    case 10039: OpenPasswordGenerator(); break;
    case 10040: OpenRecorder(); break;
    case 10041: OpenSnapshot(); break;
    case 10042: Sys().desktop->ShellOpen(std::string("mailto:") + kAuthorMail); break;
    case 10043: ShowOptionsDialog(3); break;
    case 10044: case 10045: case 10046: case 10047: case 10048:
      if (!Config().MRU[command - 10044].empty()) OpenRecentFile(command - 10043);
      break;
    case 10049: if (PageView()) ToggleAutoscroll(); break;
    case 10050: ResizePreset(Preset::kSmall); break;
    case 10051: ResizePreset(Preset::kMedium); break;
    case 10052: ResizePreset(Preset::kLarge); break;
    case 10053: case 10054: case 10055: case 10056: case 10057: case 10058: ChooseTheme(command); break;
    case 10059: ShowUserThemesDialog(); break;
    case 10060: ChangeLanguage(1); break;
    case 10061: ChangeLanguage(0); break;
    case 10062:
      if (TocView()) SearchBoxWanted() = true;
      ToggleSearchBox();
      break;
    case 10063: if (PadOpen()) ShowExportDialog(); break;
    case 10064: ManageRecentFiles(); break;
    default: break;
  }
}

// One refused input gives one message, whether the page reports its limit or not.
static bool g_limitShown = false;

static void ShowPageLimit() {
  if (g_limitShown) return;
  g_limitShown = true;
  Sys().window->MessageBox(Tr("You've just hit the 32k text\r\nsize limit For this note...",
                              "Vous avez atteint la limite de\r\n 32ko de texte pour cette page..."),
                           "Info :", kMbInfoOk);
}

static void ToolbarClick(int button) {
  switch (button) {
    case 2: if (PageView()) ShowToc(); break;
    case 3: if (PageView()) PreviousNote(); break;
    case 4: if (PageView()) NextNote(); break;
    case 5: if (PageView()) InsertTimestamp(); break;
    case 6: if (PageView()) ShowFindDialog(); break;
    case 7: if (PageView()) ShowReplaceDialog(); break;
    case 8: if (TocView()) OpenNote(); break;
    case 9: ToggleNoteState(kUrgent); ApplyListColors(); SelectNote(); break;
    case 10: ToggleNoteState(kCompleted); ApplyListColors(); SelectNote(); break;
    case 11: ChooseFont(); break;
    case 12: {
      bool on = Sys().window->ButtonChecked(12);
      Config().Topmost = on ? 1 : 0;
      SetTopmost(on);
      Sys().window->SetButtonImage(12, on ? 11 : 10);
      break;
    }
    case 13: ShowOptionsDialog(0); break;
    case 14: Sys().desktop->ShellOpen(Sys().kernel->ProgramFolder() + "Manual.chm"); break;
    case 15: ShowOptionsDialog(3); break;
    case 16: case 17: case 18: case 19: case 20: {
      static const int commands[] = {10016, 10017, 10018, 10019, 10020};
      PageCommand(commands[button - 16]);
      break;
    }
    case 21: if (TocView()) InsertNote(); break;
    case 22: if (TocView()) RemoveNote(); break;
    case 23: Move(MoveDirection::kUp, false); break;
    case 24: Move(MoveDirection::kDown, false); break;
    case 25: if (TocView()) CompactNotes(); break;
    case 26: if (PadOpen()) ShowExportDialog(); break;
    case 27: ShowRecentFilesMenu(); break;
    default: break;
  }
}

void OnControlEvent(int controlId, int code) {
  if (controlId == kListId) {
    if (code == 1) {
      SelectNote();
      if (SearchBoxWanted()) Sys().window->SetFocus(kSearchId);
    } else if (code == 2) {
      OpenSelectedFromList();
    }
    return;
  }
  if (controlId == kPageId) {
    if (code == 768) {
      Notebook().pageChanged = true;
      if (TakeBackInputPastLimit()) ShowPageLimit();
      UpdateCharCount();
    } else if (code == 1281) {
      ShowPageLimit();
      g_limitShown = false;
    }
    return;
  }
  if (controlId == kSearchId) {
    if (code == 768) {
      SearchToc();
    } else if (code == 2560) {
      SearchBoxWanted() = false;
      ToggleSearchBox();
    }
    return;
  }
  if (code == 0) ToolbarClick(controlId);
}

void OnPageInput(int message, int code, int x, int y) {
  MainWindow& w = *Sys().window;
  if (message == kWmKeyDown || message == kWmChar) g_limitShown = false;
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
    if (start == end && int(Sys().page->Text().size()) >= kPageLimit) ShowPageLimit();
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
    SearchBoxWanted() = true;
    ToggleSearchBox();
  }
}

void OnTimer(int timer) {
  MainWindow& w = *Sys().window;
  switch (timer) {
    case 1: AlphaWatchTick(); break;
    case 2: AlphaFadeTick(); break;
    case 3: {
      std::string now = Sys().kernel->FormatTime("HH':'mm':'ss");
      if (now.size() >= 2 && now.compare(now.size() - 2, 2, "01") == 0) ShowClockText();
      break;
    }
    case 4: ArchiveProgressTick(); break;
    case 5: NewPadArchiveTick(); break;
    case 6: PleaseWaitTick(); break;
    case 7: FindFlashTick(); break;
    case 8: case 9: case 10: AutoscrollTick(timer); break;
    case 9999:
      ActivateMainWindow();
      w.KillTimer(9999);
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
  if (id == HotkeyId()) Shell().trayState = Shell().trayState ? 0 : 1;
  ApplyTrayState();
}

void OnRestoreRequest() {
  Shell().minimized = 0;
  Sys().window->SetTimer(9999, 40);
}

void OnMoved() {
  if (Shell().running == 1 && Config().Sticky == 1 && Shell().minimized != 1) StickToBorders();
}

void OnSystemColorsChanged() { ApplyTheme(Config().Theme); }

void OnNonClientButton(int hit, bool maximized) {
  if (hit == 2) {
    ActivateMainWindow();
  } else if (hit == 8) {
    Shell().minimized = 1;
  } else if (hit == 9) {
    ReadSettings();
    if (!maximized && Config().Sticky == 1) Config().Sticky = 0;
  }
}

void OnSizeMessage() {
  if (Shell().minimized == 0) ActivateMainWindow();
}

void OnDropFiles(const std::vector<std::string>& files) {
  Sys().window->Activate();
  std::string handOver = HandOverFile(0);
  PadPaths& p = Pads();
  const std::string previousPath = p.padfilePath;
  // A copy: the open changes the pad's paths while it works.
  const std::string path = !handOver.empty() ? handOver : files.empty() ? std::string() : files.front();
  p.padfilePath = path;
  if (Notebook().noPad && path.size() >= 4 && path.compare(path.size() - 4, 4, ".qmz") == 0)
    Notebook().view = ViewMode::kToc;
  // A refused drop leaves the open pad as it was, its path included.
  if (!OpenPadFile(path) && !Notebook().noPad) p.padfilePath = previousPath;
  Shell().minimized = 0;
  Sys().window->SetTimer(9999, 40);
}

struct Hint {
  int command;
  const char* english;
  const char* french;
};

static const Hint kHints[] = {
    {10007, "Create new pad", "Créer nouveau bloc-notes"},
    {10008, "Open existing pad", "Ouvrir un bloc-notes"},
    {10009, "Info on current pad", "Infos sur le bloc-notes courant"},
    {10010, "Close without saving any changes", "Fermer sans enregistrer les changements"},
    {10011, "Save current pad", "Enregistrer le bloc-notes courant"},
    {10012, "Save current pad under new name", "Enregistrer le bloc-notes sous un nouveau nom"},
    {10013, "Print current page", "Imprimer la page courante"},
    {10014, "Configure program", "Configurer le programme"},
    {10015, "Exit Quillmarks", "Quitter Quillmarks"},
    {10016, "Undo last action", "Annuler la dernière action"},
    {10017, "Cut selection and put it to clipboard", "Couper la sélection vers le presse-papier"},
    {10018, "Copy selection and put it to clipboard", "Copier la sélection vers le presse-papier"},
    {10019, "Insert clipboard content", "Insérer le contenu du presse-papier"},
    {10020, "Select the entire page", "Sélectionner la page entière"},
    {10021, "Insert timestamp", "Insérer horodatage"},
    {10022, "Find specified text", "Chercher le texte spécifié"},
    {10023, "Replace specified text", "Remplacer le texte spécifié"},
    {10024, "Display selected note", "Afficher la note sélectionnée"},
    {10025, "Show table of contents", "Afficher la Table des Matières"},
    {10026, "Display previous note", "Afficher la note précédente"},
    {10027, "Display next note", "Afficher la note suivante"},
    {10028, "Select font to display notes", "Sélectionner une police d'affichage"},
    {10029, "Insert a new note in the list", "Insérer une nouvelle note"},
    {10030, "Remove selection from list", "Supprimer note sélectionnée"},
    {10031, "Move selection up", "Déplacer la note vers le haut"},
    {10032, "Move selection down", "Déplacer la note vers le bas"},
    {10033, "Mark selection as urgent", "Marquer la note comme urgente"},
    {10034, "Mark selection as completed", "Marquer la note comme complétée"},
    {10035, "Compact the table of contents", "Compacter la Table des Matières"},
    {10036, "Encrypt / Decrypt padfiles using AES", "Encrypter / Décrypter bloc-notes avec AES"},
    {10037, "Open Contacts manager", "Ouvrir le gestionnaire de contacts"},
    {10038, "Show / Hide magnifyer", "Ouvrir / Fermer la loupe"},
    {10039, "Generate password", "Générer mot de passe"},
    {10040, "Record sound to MP3", "Enregistrer du son en MP3"},
    {10041, "Capture a window to BMP", "Capturer une fenêtre en BMP"},
    {10042, "Send suggestion, comment, bug report", "Envoyer suggestion, commentaire, rapport de bug"},
    {10043, "Display program info", "Afficher les infos de version"},
    {10049, "Toggle Autoscroll on/off", "Basculer Autoscroll on/off"},
    {10050, "Resize window to 295x295 px", "Redimensionner à 295x295 px"},
    {10051, "Resize window to 400x400 px", "Redimensionner à 400x400 px"},
    {10052, "Resize window to 640x480 px", "Redimensionner à 640x480 px"},
    {10059, "Build a color scheme", "Définir un jeu de couleurs"},
    {10060, "English language interface", "Interface en Anglais"},
    {10061, "French language interface", "Interface en Français"},
    {10062, "Show TOC search box", "Afficher la boîte de recherche TDM"},
    {10063, "Export notes to text files", "Exporter les notes vers fichiers TXT"},
    {10064, "Manage recent files", "Gérer les fichiers récents"},
    {200, "Undo the last action", "Annuler la dernière action"},
    {210, "Cut selection and put it to clipboard", "Couper la sélection vers le presse-papier"},
    {220, "Copy selection and put it to clipboard", "Copier la sélection vers le presse-papier"},
    {230, "Insert clipboard content", "Insérer le contenu du presse-papier"},
    {240, "Select the entire page", "Sélectionner la page entière"},
    {250, "Visit the hilighted website url", "Visiter l'url surlignée"},
    {260, "Insert a new note in the list", "Insérer une nouvelle note"},
    {270, "Remove selection from list", "Supprimer note sélectionnée"},
    {280, "Move selection up", "Déplacer la note vers le haut"},
    {290, "Move selection down", "Déplacer la note vers le bas"},
    {300, "Mark selection as urgent", "Marquer la note comme urgente"},
    {310, "Mark selection as completed", "Marquer la note comme complétée"},
    {320, "Compact the table of contents", "Compacter la Table des Matières"},
};

std::string MenuHint(int command) {
  if (command >= 10044 && command <= 10048) {
    std::string folder, name;
    SplitPath(Config().MRU[command - 10044], folder, name);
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
