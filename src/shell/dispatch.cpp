// The command, notification and timer tables of the main window.
#include "shell/dispatch.h"

#include "appearance/theme.h"
#include "notebook/page.h"
#include "notebook/toc.h"
#include "pad/pad.h"
#include "pad/padfile.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "shell/lang.h"
#include "shell/main_window.h"
#include "shell/shell_state.h"

namespace qm {

static bool PadOpen() { return !Notebook().noPad; }
static bool TocView() { return Notebook().view == ViewMode::kToc; }
static bool PageView() { return Notebook().view == ViewMode::kPage; }

static void Exit() { Shell().running = 0; }

// Enter in the list or a double click.
static void OpenSelectedFromList() { ShowSelectedPage(); }

void OnCommand(int command) {
  switch (command) {
    case 10007: NewPad(); break;
    case 10008: OpenCommand(); break;
    case 10010: if (PadOpen()) ClosePad(); break;
    case 10011: if (TocView()) SaveCommand(); break;
    case 10012: if (TocView()) SavePadAs(); break;
    case 10015: Exit(); break;
    case 10024: SearchBoxWanted() = false; ToggleSearchBox(); OpenNote(); break;
    case 10025: if (PageView()) ShowToc(); break;
    case 10053: case 10054: case 10055: case 10056: case 10057: case 10058: {
      static const char* const names[] = {"Classic", "Deepsky", "Midnight", "Olive", "Peru", "Sunny"};
      for (int c = 10053; c <= 10061; ++c) Sys().window->CheckMenuItem(c, false);
      Config().Theme = names[command - 10053];
      ToolbarRefresh() = true;
      ApplyTheme(Config().Theme);
      ApplyListColors();
      break;
    }
    case 10062:
      if (TocView()) SearchBoxWanted() = true;
      ToggleSearchBox();
      break;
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
      UpdateCharCount();
    } else if (code == 1281) {
      Sys().window->MessageBox(Tr("You've just hit the 32k text\r\nsize limit For this note...",
                                  "Vous avez atteint la limite de\r\n 32ko de texte pour cette page..."),
                               "Info :", kMbInfoOk);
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
  if (code != 0) return;
  switch (controlId) {
    case 2: if (PageView()) ShowToc(); break;
    case 8: if (TocView()) OpenNote(); break;
    default: break;
  }
}

void OnListKey() {
  MainWindow& w = *Sys().window;
  if (w.KeyDown(kVkReturn)) OpenSelectedFromList();
  if (!w.KeyDown(kVkControl)) return;
  if (w.KeyDown(kVkSpace) && TocView()) {
    SearchBoxWanted() = true;
    ToggleSearchBox();
  }
}

void OnTimer(int timer) {
  MainWindow& w = *Sys().window;
  switch (timer) {
    case 3: {
      std::string now = Sys().kernel->FormatTime("HH':'mm':'ss");
      if (now.size() >= 2 && now.compare(now.size() - 2, 2, "01") == 0) ShowClockText();
      break;
    }
    case 4: ArchiveProgressTick(); break;
    case 5: NewPadArchiveTick(); break;
    case 6: PleaseWaitTick(); break;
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
  int command = Sys().window->TrackPopupMenu(ListContextMenu(English()), x, y);
  if (command) OnCommand(command);
}

void OnCloseRequest() { Exit(); }

void OnDropFiles(const std::vector<std::string>& files) {
  Sys().window->Activate();
  std::string path = files.empty() ? std::string() : files.front();
  PadPaths& p = Pads();
  p.padfilePath = path;
  if (Notebook().noPad && path.size() >= 4 && path.compare(path.size() - 4, 4, ".qmz") == 0)
    Notebook().view = ViewMode::kToc;
  OpenPadFile(p.padfilePath);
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
