// The "Export Notes" dialog: a range of notes, as last saved, to one text file each.
#include "notebook/export_dialog.h"
#include "ui/behaviours.h"

#include <algorithm>

#include "appearance/theme.h"
#include "base/text_rules.h"
#include "pad/pad.h"
#include "pad/padfile.h"
#include "platform/dialog_rows.h"
#include "settings/settings.h"
#include "base/ids.h"
#include "ui/lang.h"
#include "ui/report.h"
#include "ui/shell_state.h"

namespace qm {

using namespace export_dialog;

namespace {

// Lets the user choose a range of pages and a folder, and writes the text of each page to a file
// of its own. Proceed checks the input, resolves the folder and hands over to ExportPages, which
// reads the raw record file once and cuts every page from that image. Edits not yet saved are
// therefore not exported. The folder is kept in Config().ExportDir, resolved when the dialog opens
// and stored as typed on Proceed.
constexpr int kFolderLimit = 260;

void Refuse(const std::string& text) { Sys().window->MessageBox(text, Tr("Error :", "Erreur :"), kMbInfoOk); }

class ExportDialog : public DialogHandler {
 public:
  void OnInit(DialogHost& d) override {
    d.Center();
    for (int id = kProceed; id <= kStatus; ++id)
      if (id != kRangeGroup && id != kFolderGroup && id != kCount) d.UseIconTitleFont(id);
    d.Ranges()->SetSpinRange(kFirstSpin, 1, kNoteCount);
    d.Ranges()->SetSpinRange(kLastSpin, 1, kNoteCount);
    int page = std::clamp(Sys().list->Selected() + 1, 1, kNoteCount);
    d.Ranges()->SetSpinValue(kFirstSpin, page);
    d.Ranges()->SetSpinValue(kLastSpin, page);
    d.SetText(kFirst, std::to_string(page));
    d.SetText(kLast, std::to_string(page));
    d.LimitText(kFolder, kFolderLimit);
    Settings& s = Config();
    s.ExportDir = ResolveExportDir(s.ExportDir);
    d.SetText(kFolder, s.ExportDir.substr(0, kFolderLimit));
  }

  void OnCommand(DialogHost& d, int id) override {
    if (id == kProceed) Proceed(d);
    else if (id == kBrowse) Browse(d);
    else if (id == kClose || id == kIdCancel) {
      // Kept so that ShowExportDialog can tell the Close button from Esc once the dialog has
      // ended.
      closedBy_ = id;
      d.Close(id);
    }
  }

  void OnNotify(DialogHost& d, int id, int code) override {
    if (code != kSpinChange || (id != kFirstSpin && id != kLastSpin)) return;
    // The last page follows the first upwards.
    int first = ParsePageNumber(d.Text(kFirst)), last = ParsePageNumber(d.Text(kLast));
    d.Ranges()->SetSpinRange(kLastSpin, std::clamp(first, 1, kNoteCount), kNoteCount);
    if (first >= 1 && first <= kNoteCount && first >= last) {
      d.Ranges()->SetSpinValue(kLastSpin, first);
      d.SetText(kLast, std::to_string(first));
    }
  }

  int closedBy() const { return closedBy_; }

 private:
  void Browse(DialogHost& d) {
    std::string start = ResolveExportDir(d.Text(kFolder));
    std::string chosen = Sys().desktop->BrowseForFolder(
        TrUi("Browse for folder", "Sélectionner un dossier"),
        TrUi("Select a folder to write exported pages.", "Sélectionner un dossier pour enregistrer les pages exportées."),
        start);
    // An empty answer or a path longer than the box allows leaves the folder as it was; a
    // shortened path would name a different folder.
    if (chosen.empty() || chosen.size() > size_t(kFolderLimit)) return;
    d.SetText(kFolder, chosen);
  }

  void Proceed(DialogHost& d) {
    // The controls from kProceed to kIcon stay disabled during the work. No branch below returns
    // early, so a refusal also reaches the loop that enables them again.
    for (int id = kProceed; id <= kIcon; ++id) d.Enable(id, false);
    int first = ParsePageNumber(d.Text(kFirst)), last = ParsePageNumber(d.Text(kLast));
    if (first < 1 || first > kNoteCount || last < 1 || last > kNoteCount) {
      Refuse(Tr("Invalid value : Pages are numbered\r\nfrom 1 to 50...",
                "Valeur invalide : Les pages sont numérotées\r\nde 1 à 50..."));
    } else if (last < first) {
      Refuse(Tr("Invalid value : Range End cannot\r\nbe less than Range Start...",
                "Valeur invalide : La page de Fin ne peut\r\npas être inférieure à la page de Départ..."));
    } else {
      Settings& s = Config();
      // The setting takes the text as typed, so ".\notes" stays relative until the dialog is next
      // opened, while the export itself uses the resolved folder.
      s.ExportDir = d.Text(kFolder);
      std::string folder = ResolveExportDir(s.ExportDir);
      uint32_t attributes = Sys().files->GetAttributes(folder);
      // A failed lookup needs its own test: the Windows failure value has all bits set, the
      // directory bit among them.
      if (attributes == kInvalidAttributes || !(attributes & kAttrDirectory)) {
        Refuse(s.ExportDir + Tr("\r\n\r\nPath is not valid !", "\r\n\r\nChemin d'accès invalide !"));
      } else {
        int written = ExportPages(Pads().rawPath, folder, first, last);
        d.SetText(kCount, NumberText(written));
        d.SetText(kStatus, Tr("file(s) written to disk", "fichier(s) enregistré(s)"));
      }
    }
    for (int id = kProceed; id <= kIcon; ++id) d.Enable(id, true);
    d.Focus(kClose);
  }

  int closedBy_ = 0;
};

}  // namespace

int ParsePageNumber(const std::string& text) {
  // Only blanks are skipped, so "-3" or "x3" gives 0, which Proceed refuses as out of range.
  size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) return 0;
  // Far above any page, and far below where an int would overflow.
  constexpr int64_t kCeiling = 1000000000;
  int64_t value = 0;
  // Capping after each digit keeps the product within 64 bits and the result within an int,
  // however long the text is.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = std::min(kCeiling, value * 10 + (text[i] - '0'));
  // Only the first decimal decides: "12.5" gives 13, "12.49" gives 12 and ".7" gives 1.
  if (i + 1 < text.size() && text[i] == '.' && text[i + 1] >= '5' && text[i + 1] <= '9') value = std::min(kCeiling, value + 1);
  return int(value);
}

std::string ResolveExportDir(const std::string& dir) {
  std::string program = Sys().kernel->ProgramFolder();
  if (dir.empty() || dir == ".\\") return program;
  // Nothing is inserted between the two parts, so this relies on ProgramFolder() ending in a
  // backslash.
  if (dir.compare(0, 2, ".\\") == 0) return program + dir.substr(2);
  return dir;
}

std::string ExportFileName(const std::string& folder, int page) {
  std::string name = folder;
  if (name.empty() || name.back() != '\\') name += '\\';
  return name + " " + std::to_string(page) + ".txt";
}

std::string ExportedNoteBytes(const std::string& raw, int page) {
  std::string text;
  size_t start = size_t(page - 1) * kRecordSize;
  // For page 0 start wraps round and start + kRecordSize comes out as 0, so the size test alone
  // would pass; the page test keeps the read inside the image.
  if (page >= 1 && page <= kNoteCount && raw.size() >= start + kRecordSize) {
    // The text field is the last kTextFieldSize bytes of a record.
    const char* field = raw.data() + start + (kRecordSize - kTextFieldSize);
    size_t length = 0;
    while (length < size_t(kTextFieldSize - 1) && field[length] != '\0') ++length;
    text.assign(field, length);
  }
  return text + "\r\n";
}

int ExportPages(const std::string& rawPath, const std::string& folder, int first, int last) {
  FileSystem& files = *Sys().files;
  std::string raw;
  if (rawPath.empty() || !files.ReadFile(rawPath, raw, uint64_t(kRawFileSize))) {
    // With an empty path no read was tried, so LastError() would hold the code of some earlier
    // call; a fixed one is reported instead.
    uint32_t code = rawPath.empty() ? kErrorFileNotFound : Sys().kernel->LastError();
    ShowErrorInfo(code, rawPath, Tr("No page was exported.", "Aucune page n'a été exportée."));
    return 0;
  }
  int written = 0;
  // Bounds outside 1..50 are cut to it, and a range that is then empty returns 0. A page that
  // fails is reported and the loop goes on, so the count can be smaller than the range.
  for (int n = std::max(first, 1); n <= std::min(last, kNoteCount); ++n) {
    std::string name = ExportFileName(folder, n);
    std::string temporary = name + ".tmp";
    // An old export stays whole until its new copy is complete.
    if (files.WriteFile(temporary, ExportedNoteBytes(raw, n)) && files.ReplaceFile(temporary, name)) {
      ++written;
      continue;
    }
    // Fetched before DeleteFile, which could replace the code with its own.
    uint32_t code = Sys().kernel->LastError();
    files.DeleteFile(temporary);
    ShowErrorInfo(code, name, Tr("This page was not exported.", "Cette page n'a pas été exportée."));
  }
  return written;
}

DialogLayout ExportLayout() {
  using K = ControlKind;
  const RowStyle plain{kTahoma8, ColorRole::kButton};
  const RowStyle bold{kTahoma8Bold, ColorRole::kButton};
  const RowStyle field{kTahoma8, ColorRole::kInput};
  const bool en = InterfaceEnglish();
  // The French range labels are longer: the window is 20 pixels wider, so that each label
  // stays on one line before its field and the fields keep their spinners.
  const int wider = en ? 0 : 20;
  DialogLayout l{TrUi("Export Notes", "Exporter Notes"), 300 + wider, 198, true, {}, true, "Export"};
  l.inputText = ThemeColors().PageText;
  l.inputBack = ThemeColors().PageBack;
  l.controls = {
      EscapeRow(kIdCancel),
      Control(bold, kRangeGroup, K::kGroupBox, TrUi("Select Range", "Sélectionner l'étendue"), {11, 9, 278 + wider, 60}),
      Control(plain, kFromLabel, K::kLabel, TrUi("Export from page #", "Exporter de la page #"),
              en ? Box{20, 32, 104, 24} : Box{20, 32, 114, 22}, kHover),
      Control(field, kFirst, K::kEdit, "", en ? Box{126, 29, 44, 22} : Box{136, 29, 32, 22},
              kHover | kDigitsOnly | kGroupStart),
      Control(plain, kFirstSpin, K::kUpDown, "", en ? Box{170, 29, 16, 22} : Box{168, 29, 16, 22}),
      Control(plain, kToLabel, K::kLabel, TrUi("to page  #", "à la page  #"),
              en ? Box{175, 32, 55, 22} : Box{189, 32, 66, 22}, kHover),
      Control(field, kLast, K::kEdit, "", en ? Box{233, 30, 44, 22} : Box{256, 30, 32, 22},
              kHover | kDigitsOnly | kGroupStart),
      Control(plain, kLastSpin, K::kUpDown, "", en ? Box{277, 30, 16, 22} : Box{288, 30, 16, 22}),
      Control(bold, kFolderGroup, K::kGroupBox, TrUi("Write files in", "Enregistrer les fichiers dans"),
              {12, 75, 277 + wider, 71}),
      Control(plain, kIcon, K::kIcon, "TxtExp_ico", {17, 100, 32, 32}),
      Control(field, kFolder, K::kEdit, "", {59, 104, 188 + wider, 22}, kHover | kGroupStart),
      Control(plain, kBrowse, K::kButton, "...", {251 + wider, 104, 22, 22}, kHover),
      LineRow(kLine, {0, 155, 310 + wider, 2}),
      Control(bold, kCount, K::kLabel, "", {5, 170, 18, 18}, kHover | kNoWrap),
      Control(plain, kStatus, K::kLabel, TrUi("Waiting...", "En attente..."),
              en ? Box{25, 171, 115, 18} : Box{25, 170, 120 + wider, 18}, kHover | kNoWrap),
      Control(plain, kClose, K::kButton, TrUi("&Close", "&Fermer"), {147 + wider, 165, 70, 24}, kHover | kGroupStart),
      Control(plain, kProceed, K::kDefaultButton, TrUi("&Proceed", "&Procéder"), {222 + wider, 165, 70, 24}, kHover),
  };
  return l;
}

void ShowExportDialog() {
  ExportDialog handler;
  Sys().window->RunModalDialog(ExportLayout(), handler);
  // Esc and the close box leave a main window in the notification area there.
  if (handler.closedBy() == kClose || !Shell().inTray) ActivateMainWindow();
}

}  // namespace qm
