// The error-info box.
#include "ui/report.h"

#include "platform/platform.h"
#include "ui/lang.h"

namespace qm {

// Texts for the codes the program sets itself, where a system (Wine among them) has none.
static std::string OwnErrorText(uint32_t code) {
  // Tr picks the language when the box is composed, so these texts follow the current setting. A
  // code without a case still gets a line: 1234 gives "Error 1234" or "Erreur 1234".
  switch (code) {
    case kErrorFileTooLarge:
      return Tr("The file is too large to be a padfile.",
                "Le fichier est trop gros pour être un bloc-notes.");
    case kErrorInvalidData: return Tr("Invalid data.", "Données non valides.");
    case kErrorFileNotFound: return Tr("File not found.", "Fichier introuvable.");
    default: return Tr("Error ", "Erreur ") + std::to_string(code);
  }
}

// text is taken by value and extended in place. An empty file adds no line, while a consequence
// still gets its blank line.
static std::string BoxText(std::string text, const std::string& file, const std::string& consequence) {
  if (!file.empty()) text += "\r\n" + file;
  if (!consequence.empty()) text += "\r\n\r\n" + consequence;
  return text;
}

std::string ErrorInfoText(uint32_t code, const std::string& file, const std::string& consequence) {
  std::string text = Sys().kernel->ErrorText(code);
  // System messages usually end in a line break, which would push the file name down a line. A
  // text of nothing but blanks becomes empty here and falls through to OwnErrorText.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
    text.pop_back();
  if (text.empty()) text = OwnErrorText(code);
  return BoxText(text, file, consequence);
}

void ShowErrorBox(const std::string& what, const std::string& file, const std::string& consequence) {
  Sys().window->MessageBox(BoxText(what, file, consequence), Tr("Error Info :", "Info Erreur :"), kMbInfoOk);
}

void ShowErrorInfo(uint32_t code, const std::string& file, const std::string& consequence) {
  Sys().window->MessageBox(ErrorInfoText(code, file, consequence),
                           Tr("Error Info :", "Info Erreur :"), kMbInfoOk);
}

}  // namespace qm
