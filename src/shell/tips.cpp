// The tip of the day and the language change.
#include "shell/tips.h"

#include <cstdint>

#include "appearance/theme.h"
#include "base/ids.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "ui/settings_file.h"
#include "ui/lang.h"

namespace qm {

static const char* const kTips[10][2] = {
    {"Press [Ctrl] + [Space] keys to popup a\r\nsearch field and quickly find text in the TOC",
     "Presser [Ctrl] + [Espace] pour faire\r\nune recherche dans la Table des Matières."},
    {"Press [Ctrl] while scrolling back/forward\r\nwith the mouse wheel to zoom in/out text in your notes",
     "Presser [Ctrl] en scrollant en arrière/avant\r\navec la molette pour zoomer sur le texte de vos notes."},
    {"Right-Click in the TOC for the popup context\r\nmenu to delete, move or mark items",
     "Click-Droit sur la TDM pour le menu contextuel\r\nafin de déplacer, effacer ou marquer les éléments."},
    {"Drop QMZ padfiles on the Table of Contents\r\nview to quickly open your documents",
     "Glisser-Déposer un fichier QMZ sur la Table des Matières\r\npour ouvrir rapidement un document."},
    {"Drop an ASCII text file on an individual page\r\nto easily add a text to an opened padfile",
     "Glisser-Déposer un fichier texte sur une page vierge\r\npour l'ajouter à votre bloc-notes."},
    {"Insert timestamps at any point in a note. Use [F5] to\r\ninsert the date and time at the cursor while editing",
     "Insérer l'horodatage n'importe où dans une note. Presser [F5]\r\npour insérer la date et l'heure à la position du curseur."},
    {"You can change the display font for the program by pres\r\nsing [F4]. Quillmarks will remember your favorite font.",
     "Vous pouvez changer la police de caractères du programme en pres\r\nsant [F4]. Quillmarks se souviendra de votre police favorite."},
    {"Highlighting an URL in a note, then right-clicking will popup\r\na context menu. Choose \"Visit URL\" to launch your browser",
     "Surligner une URL dans une note, puis faire un click-droit pour avoir un menu\r\ncontextuel. Choisir \"Visiter URL\" pour démarrer le navigateur"},
    {"You can create different padfiles for different activities : \r\ntutorials library, web URLs storage, cooking recipes, games walkthrough ...",
     "Vous pouvez créer différents bloc-notes pour des activités différentes : \r\ntutoriels, listes d'URLs, recettes de cuisine, solutions pour les jeux..."},
    {"Click on a line that contains an URL then press\r\n[Ctrl] and left-click to launch your browser",
     "Clicker sur une ligne contenant une URL puis presser\r\n[Ctrl] et clicker pour démarrer le navigateur"},
};

std::string TipOfTheDay(int index) { return kTips[((index % 10) + 10) % 10][English() ? 0 : 1]; }

void ShowTipOfTheDay() {
  // Without random bytes from the system the first tip shows.
  uint32_t word = 0;
  if (!Sys().random || !Sys().random->Fill(&word, sizeof word)) word = 0;
  int index = int(word % 10);
  Sys().window->AttachStatusTip(Tr("Tip of the day :", "Astuce du jour :"), TipOfTheDay(index));
}

void ChangeLanguage(bool english) {
  MainWindow& w = *Sys().window;
  ClearThemeMarks();
  Config().EnglishLang = english ? 1 : 0;
  w.CheckMenuItem(english ? kCmdEnglish : kCmdFrench, true);
  WriteSettings();
  constexpr unsigned kMbExclamationOk = 0x30;
  w.MessageBox(Tr("Please Re-Start Quillmarks", "Redémarrez Quillmarks SVP"),
               Tr("Change Lang :", "Changement de Langue :"), kMbExclamationOk);
}

}  // namespace qm
