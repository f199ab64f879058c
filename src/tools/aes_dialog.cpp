// The AES front-end: picks padfiles or ".aes" files of a folder and runs AESCmd.exe on each.
#include "tools/aes_dialog.h"
#include "ui/behaviours.h"

#include "appearance/theme.h"
#include "base/ids.h"
#include "base/text_rules.h"
#include "pad/archive.h"
#include "pad/pad.h"
#include "platform/dialog_rows.h"
#include "ui/lang.h"

namespace qm {

// Converts chosen files of one folder between ".qmz" and ".aes" by running a command-line tool
// once per file, from a modal dialog. ShowAesDialog runs AesDialog on the table from AesLayout;
// the dialog lists the names AesListed accepts for the current mode, and Proceed passes the
// selected ones through RunAll to ProcessAesFile. That function builds the quoted command line,
// checks the result and deletes the input only after a good run. List rows and names_ must stay in
// step, since a row number is the index of its name.
std::string QuoteArgument(const std::string& argument, bool always) {
  // An empty argument is quoted too: without the quotes it would vanish from the command line and
  // the next word would take its place.
  bool plain = !argument.empty() && argument.find_first_of(" \t\"") == std::string::npos;
  if (plain && !always) return argument;
  // Backslashes count only before a quote: double those, and those before the closing one.
  std::string out = "\"";
  size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Doubles the pending backslashes and adds one to escape the quote itself. For a\"b the count
    // goes from 1 to 3, so the result is "a\\\"b".
    if (c == '"') backslashes = backslashes * 2 + 1;
    // Before an ordinary character the count is unchanged, so the backslashes inside a path come
    // out as they went in.
    out.append(backslashes, '\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, '\\');
  out += '"';
  return out;
}

// Only the last extension is replaced: "a.b.qmz" gives "a.b.aes". Without a dot, rfind returns
// npos, substr keeps the whole name and the extension is added to it.
std::string AesOutputName(const std::string& input, bool encrypt) {
  size_t dot = input.rfind('.');
  return input.substr(0, dot) + (encrypt ? ".aes" : ".qmz");
}

// Encrypting n.qmz with password abcd gives the quoted tool path, then -e -p abcd -o "n.aes"
// "n.qmz". Paths are quoted whatever they hold, the password only when it needs it. ProcessAesFile
// passes names without a folder here and gives the folder to RunAndWait separately.
std::string AesCommandLine(const std::string& toolPath, bool encrypt, const std::string& password,
                           const std::string& input) {
  return QuoteArgument(toolPath, true) + (encrypt ? " -e" : " -d") + " -p " + QuoteArgument(password) + " -o " +
         QuoteArgument(AesOutputName(input, encrypt), true) + " " + QuoteArgument(input, true);
}

bool AesListed(const std::string& name, bool encrypt) {
  size_t dot = name.rfind('.');
  // The npos test must come first, because substr throws when it starts past the end of the name.
  return dot != std::string::npos && SameFileName(name.substr(dot), encrypt ? ".qmz" : ".aes");
}

namespace {

// A folder of that name counts as existing too, so it also blocks the output name.
bool Exists(const std::string& path) { return Sys().files->GetAttributes(path) != kInvalidAttributes; }

// Demands a successful read and at least one full record, so that output which merely has some
// bytes in it does not pass for a decrypted pad.
bool ReadsAsPadfile(const std::string& path) {
  std::string content;
  return ReadPadMember(path, content) == 0 && content.size() >= size_t(kRecordSize);
}

}  // namespace

AesOutcome ProcessAesFile(const std::string& folder, const std::string& input, bool encrypt,
                          const std::string& password) {
  FileSystem& files = *Sys().files;
  const std::string output = folder + AesOutputName(input, encrypt);
  // A file already there is the user's: the tool would write over it, and its presence
  // would prove nothing about this run.
  if (Exists(output)) return AesOutcome::kOutputExisted;
  const std::string tool = Sys().kernel->ProgramFolder() + kAesToolName;
  uint32_t exitCode = 1;
  if (!Sys().tools->RunAndWait(tool, AesCommandLine(tool, encrypt, password, input), folder, exitCode))
    return AesOutcome::kNotStarted;
  if (exitCode != 0 || files.FileSize(output) <= 0) {
    // Whatever the failed run left is a fragment of this run, and would block the next one.
    if (Exists(output)) files.DeleteFile(output);
    return AesOutcome::kToolFailed;
  }
  // Any file can be encrypted: one that was not a padfile comes back as what it was.
  if (!encrypt && !ReadsAsPadfile(output)) return AesOutcome::kNotPadfile;
  return files.DeleteFile(folder + input) ? AesOutcome::kDone : AesOutcome::kInputKept;
}

// Draws the text twice, clipped on either side of the bar's edge, so that letters crossing the
// edge change colour there. With width 340 and 50 percent, split is 170: the left part has
// face-coloured text on the highlight bar, the right part the reverse.
void PaintProgressText(Canvas& canvas, int width, int height, const std::string& text, int percent,
                       Color highlight, Color face) {
  const DialogFont font{"Tahoma", 10, 700, false};  // a 16-pixel cell at 96 dpi, to fit the button
  int split = width * percent / 100;
  canvas.FillRect(0, 0, width, height, face);
  // The bar is inset by 2 pixels at each end; up to a split of 4 nothing would be left to fill.
  if (split > 4) canvas.FillRect(2, 2, split - 4, height - 4, highlight);
  int x = (width - canvas.TextWidth(text, font)) / 2;
  // Half of the 16-pixel cell above the middle: a height of 20 gives y = 2.
  int y = height / 2 - 8;
  canvas.ClippedText(x, y, text, face, font, 2, 2, split - 4, height - 4);
  canvas.ClippedText(x, y, text, highlight, font, split + 1, 1, width - split - 2, height - 2);
}

namespace {

using namespace aes_dialog;

constexpr int kColorHighlight = 13, kColorBtnFace = 15;
constexpr int kPasswordMin = 4, kPasswordMax = 255;
constexpr const char* kAesHome = "https://www.aescrypt.com/download/";
// What a run leaves disabled: every control the user works with.
constexpr int kWorkingControls[] = {kPassword, kSelectAll, kDeselectAll, kProceed, kClose, kFiles,
                                    kHome, kPasswordLabel, kFolder, kEncrypt, kDecrypt, kModeLabel};

int Tell(const std::string& text) { return Sys().window->MessageBox(text, "AESCrypt", kMbInfoOk); }

// A number that is not negative gets a leading blank, so 3 gives " 3" and the progress text shows
// two blanks before it.
std::string Number(int n) { return (n < 0 ? "" : " ") + std::to_string(n); }

class AesDialog : public DialogHandler {
 public:
  void OnInit(DialogHost& d) override {
    d.Center();
    d.Show(kProgress, false);
    d.SetFont(kFolder, DialogFont{"Tahoma", 7, 400, false});
    d.AttachBalloonTip(kPassword, "AESCrypt",
                       Tr("Recommended : Paste your password here", "Recommandé : coller votre mot de passe ici"));
    d.AttachBalloonTip(kHome, "AESCrypt",
                       Tr("Download AESCrypt Console 32bit Zip Archive here", "Télécharger AESCrypt Console 32bit ici"));
    d.AttachBalloonTip(kFolder, "AESCrypt", Tr("Browse for another Directory", "Choisir un autre dossier"));
    d.AttachBalloonTip(kFiles, "AESCrypt",
                       Tr("Click once to Select, twice to Deselect",
                          "Clicker une fois pour sélectionner, deux fois pour déselectionner"));
    d.SetChecked(kEncrypt, true);
    d.SetChecked(kDecrypt, false);
    d.SetIcon(kModeIcon, "LOCKED_ico");
    SetFolder(d, Sys().kernel->ProgramFolder());
    d.LimitText(kPassword, kPasswordMax);
    d.Focus(kPassword);
    const std::string tool = Sys().kernel->ProgramFolder() + kAesToolName;
    uint32_t attributes = Sys().files->GetAttributes(tool);
    if (attributes == kInvalidAttributes || (attributes & kAttrDirectory)) {
      for (int id : kWorkingControls)
        if (id != kClose && id != kHome) d.Enable(id, false);
      d.Enable(kModeIcon, false);
      d.Enable(kFrame, false);
      Sys().window->MessageBox(
          Tr("AESCmd.exe was not found in the Quillmarks program folder\r\nPlease visit AESCrypt home to download "
             "the Win32console\r\nversion first, then extract its content to the Quillmarks\r\nfolder to enable "
             "encryption/decryption of padfiles ...",
             "AESCmd.exe n'est pas présent dans le dossier de Quillmarks\r\nVisitez la page AESCrypt pour "
             "télécharger la version Win32console\r\nd'abord, puis l'extraire dans le dossier\r\nde Quillmarks pour "
             "activer l'encryption/décryption..."),
          Tr("AESCrypt plugin is missing :", "Greffon AESCrypt manquant :"), kMbInfoOk);
      d.Focus(kClose);
    }
  }

  void OnCommand(DialogHost& d, int id) override {
    if (busy_) return;
    switch (id) {
      case kEncrypt:
      case kDecrypt:
        encrypt_ = id == kEncrypt;
        d.SetChecked(kEncrypt, encrypt_);
        d.SetChecked(kDecrypt, !encrypt_);
        d.SetIcon(kModeIcon, encrypt_ ? "LOCKED_ico" : "UNLOCKED_ico");
        FillList(d);
        d.Focus(kPassword);
        break;
      case kFolder: {
        std::string chosen = Sys().tools->BrowseForFolder(
            Tr("Folder Selection", "Sélection dosiier"),
            Tr("Choose a folder containing\r\nQMZ or AES files :",
               "Choisir un dossier contenant\r\ndes fichiers QMZ ou AES :"),
            Sys().kernel->ProgramFolder());
        if (!chosen.empty()) SetFolder(d, chosen);
        break;
      }
      case kSelectAll: d.Lists()->SelectAllListRows(kFiles, true); break;
      case kDeselectAll: d.Lists()->SelectAllListRows(kFiles, false); break;
      case kProceed: Proceed(d); break;
      case kHome: Sys().desktop->ShellOpen(kAesHome); break;
      case kClose: d.Close(kClose); break;
      default: break;
    }
  }

  // Esc comes as the id of Select All (kSelectAll) and selects every row; only the close box
  // and Close end the dialog.
  void OnClose(DialogHost& d) override {
    if (!busy_) d.Close(kClose);
  }

  void OnPaint(DialogHost&, int id, Canvas& canvas, int width, int height) override {
    if (id != kProgress) return;
    MainWindow& w = *Sys().window;
    PaintProgressText(canvas, width, height, progressText_, progressPercent_, w.SystemColor(kColorHighlight),
                      w.SystemColor(kColorBtnFace));
  }

 private:
  void SetFolder(DialogHost& d, std::string folder) {
    if (folder.empty() || folder.back() != '\\') folder += '\\';
    folder_ = folder;
    std::string shown = Sys().tools->ShortPath(folder_);
    if (shown.empty() || shown.back() != '\\') shown += '\\';
    d.SetText(kFolder, shown);
    FillList(d);
  }

  void FillList(DialogHost& d) {
    d.Lists()->ClearList(kFiles);
    names_.clear();
    for (const std::string& name : Sys().tools->ListFiles(folder_)) {
      if (!AesListed(name, encrypt_)) continue;
      names_.push_back(name);
      d.Lists()->AddListRow(kFiles, name);
    }
  }

  void EnableWork(DialogHost& d, bool on) {
    for (int id : kWorkingControls) d.Enable(id, on);
  }

  void Proceed(DialogHost& d) {
    busy_ = true;
    EnableWork(d, false);
    Sys().files->SetCurrentDir(Sys().kernel->ProgramFolder());
    std::string password = d.Text(kPassword);
    std::vector<int> rows = d.Lists()->SelectedListRows(kFiles);
    if (password.size() < size_t(kPasswordMin) || password.size() > size_t(kPasswordMax)) {
      Tell(Tr("You must input a password first :\r\n\r\n4 chars minimum\r\n255 chars maximum",
             "Vous devez entrer un mot de passe :\r\n\r\n4 lettres minimum\r\n255 lettres maximum"));
    } else if (rows.empty()) {
      Tell(Tr("You must select a few files first\r\n( One file at least )",
             "Vous devez sélectionner quelques fichiers d'abord\r\n( Au moins un fichier )"));
    } else {
      RunAll(d, password, rows);
    }
    FillList(d);
    EnableWork(d, true);
    busy_ = false;
    d.Focus(kPassword);
  }

  void RunAll(DialogHost& d, const std::string& password, const std::vector<int>& rows) {
    const int n = int(rows.size());
    std::string failed, notPadfiles;
    for (int k = 1; k <= n; ++k) {
      int row = rows[size_t(k - 1)];
      if (row < 0 || row >= int(names_.size())) continue;
      const std::string& input = names_[size_t(row)];
      AesOutcome outcome = ProcessAesFile(folder_, input, encrypt_, password);
      progressText_ = Tr("Processing File ", "Traitement du Fichier ") + Number(k) + " / " + Number(n);
      progressPercent_ = k * 100 / n;
      d.Show(kProgress, true);
      d.Redraw(kProgress);
      if (outcome == AesOutcome::kNotPadfile)
        notPadfiles += input + "  ->  " + AesOutputName(input, false) + "\r\n";
      else if (outcome != AesOutcome::kDone)
        failed += input + Reason(outcome) + "\r\n";
    }
    d.Show(kProgress, false);
    if (!failed.empty())
      Tell(Tr("An error has occured while processing\r\nthe following files :\r\n\r\n",
             "Une erreur est survenue lors du traitement\r\ndes fichiers suivants :\r\n\r\n") +
          failed);
    if (!notPadfiles.empty())
      Tell(Tr("Decrypted, but the result is not a padfile\r\n(both files were kept) :\r\n\r\n",
             "Décrypté, mais le résultat n'est pas un bloc-notes\r\n(les deux fichiers sont conservés) :\r\n\r\n") +
          notPadfiles);
  }

  // A tool failure falls to the default and lists the file name alone. RunAll does not ask for a
  // reason when the outcome is kDone.
  static std::string Reason(AesOutcome outcome) {
    switch (outcome) {
      case AesOutcome::kOutputExisted:
        return Tr("  (its output name is already taken)", "  (le nom de sortie existe déjà)");
      case AesOutcome::kNotStarted:
        return Tr("  (AESCmd.exe could not be started)", "  (AESCmd.exe n'a pas pu être lancé)");
      case AesOutcome::kInputKept:
        return Tr("  (done, but the original could not be deleted)", "  (traité, mais l'original n'a pas pu être supprimé)");
      default: return "";
    }
  }

  bool encrypt_ = true;
  // True from the start to the end of Proceed; OnCommand and OnClose do nothing meanwhile.
  bool busy_ = false;
  // Ends in a backslash once SetFolder has run.
  std::string folder_;
  // The name at index r belongs to list row r.
  std::vector<std::string> names_;
  // RunAll sets the text and the percentage before each Redraw, and OnPaint reads them.
  std::string progressText_;
  int progressPercent_ = 0;
};

}  // namespace

DialogLayout AesLayout() {
  using K = ControlKind;
  const bool en = InterfaceEnglish();
  const RowStyle face{kTahoma8Bold, ColorRole::kButton};
  const RowStyle field{kTahoma8Bold, ColorRole::kInput};
  auto pick = [en](Box english, Box french) { return en ? english : french; };
  DialogLayout l{TrUi("AES Encryption / Decryption", "AES Encryption / Décryption"), 366, 267, true, {}, true, "AES"};
  l.inputText = ThemeColors().PageText;
  l.inputBack = ThemeColors().PageBack;
  l.controls = {
      Control(face, kModeIcon, K::kIcon, "LOCKED_ico", {3, 1, 32, 32}),
      Control(face, kModeLabel, K::kLabel, TrUi("Select Mode :", "Sélection:"),
              pick({40, 8, 79, 20}, {40, 8, 60, 20}), kHover | kNoWrap),
      Control(face, kEncrypt, K::kRadioButton, TrUi("&Encrypt", "&Encryption"),
              pick({121, 5, 60, 20}, {101, 5, 80, 20}), kHover | kGroupStart),
      Control(face, kDecrypt, K::kRadioButton, TrUi("&Decrypt", "&Décryption"),
              pick({188, 5, 65, 20}, {183, 5, 80, 20}), kHover),
      Control(face, kHome, K::kButton, TrUi("AESCrypt &Home", "Page &AESCrypt"),
              pick({260, 3, 100, 20}, {266, 3, 94, 20}), kHover | kGroupStart),
      Control(face, kFrame, K::kGroupBox, "", {5, 30, 357, 205}),
      Control(face, kPasswordLabel, K::kLabel, TrUi("Password :", "Mot de Passe:"),
              pick({15, 42, 75, 20}, {15, 42, 80, 20}), kHover | kNoWrap),
      Control(field, kPassword, K::kEdit, "", pick({80, 38, 272, 20}, {100, 38, 252, 20}),
              kHover | kMaskedInput | kFlatBorder | kGroupStart),
      Control(face, kFolder, K::kButton, "", {13, 68, 340, 20}, kHover | kGroupStart),
      Control(face, kProgress, K::kPaintBox, "", {13, 68, 340, 20}),
      Control(field, kFiles, K::kListBox, "", {13, 98, 340, 128}, kHover | kMultiSelect | kFlatBorder | kGroupStart),
      Control(face, kSelectAll, K::kButton, TrUi("&Select All", "&Sélectionner Tout"),
              pick({5, 240, 75, 20}, {5, 240, 112, 20}), kHover | kGroupStart),
      Control(face, kDeselectAll, K::kButton, TrUi("Deselect &All", "Déselectionner &Tout"),
              pick({84, 240, 80, 20}, {119, 240, 126, 20}), kHover),
      Control(face, kProceed, K::kButton, TrUi("&Proceed", "&Procéder"), pick({207, 240, 75, 20}, {247, 240, 62, 20}),
              kHover),
      Control(face, kClose, K::kButton, TrUi("&Close", "&Fermer"), pick({286, 240, 75, 20}, {311, 240, 50, 20}),
              kHover),
  };
  return l;
}

void ShowAesDialog() {
  // The handler lives on this stack frame, which lasts until the modal dialog has closed.
  AesDialog handler;
  Sys().window->RunModalDialog(AesLayout(), handler);
  Sys().kernel->TrimWorkingSet();
  ActivateMainWindow();
}

}  // namespace qm
