// Opening, saving, creating and closing padfiles, with their reports in the status bar.
#include "pad/padfile.h"

#include <algorithm>
#include <cctype>

#include "appearance/theme.h"
#include "notebook/toc.h"
#include "pad/archive.h"
#include "pad/pad.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "shell/behaviours.h"
#include "shell/lang.h"
#include "shell/recent.h"
#include "shell/shell_state.h"

namespace qm {

PadPaths& Pads() {
  static PadPaths paths;
  return paths;
}

void SplitPath(const std::string& path, std::string& folder, std::string& name) {
  size_t slash = path.rfind('\\');
  if (slash == std::string::npos) {
    folder.clear();
    name = path;
  } else {
    folder = path.substr(0, slash + 1);
    name = path.substr(slash + 1);
  }
}

std::string WorkingName(const std::string& fileName) {
  size_t dot = fileName.find('.');
  return dot == std::string::npos ? std::string() : fileName.substr(0, dot + 1);
}

std::string RawPathFor(const std::string& padfilePath) {
  std::string folder, name;
  SplitPath(padfilePath, folder, name);
  return folder + WorkingName(name) + "qmn";
}

std::string ArchivePathFor(const std::string& rawPath) {
  std::string folder, name;
  SplitPath(rawPath, folder, name);
  return folder + WorkingName(name) + "qmz";
}

static std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

static std::string Extension(const std::string& name) {
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

void ShowErrorInfo() {
  uint32_t code = Sys().kernel->LastError();
  std::string text = Sys().kernel->ErrorText(code);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  if (text.empty()) text = "Error " + std::to_string(code);
  Sys().window->MessageBox(text, Tr("Error Info :", "Info Erreur :"), kMbInfoOk);
}

static std::string RecordImage() {
  return std::string(reinterpret_cast<const char*>(&Store()), sizeof(PadStore));
}

static void StartArchiveProgress() {
  Pads().progress = 0;
  Sys().window->SetTimer(4, 1);
}

void ArchiveProgressTick() {
  PadPaths& p = Pads();
  MainWindow& w = *Sys().window;
  w.PaintStatusProgress(p.progress, ThemeColors().ToolbarColor, Rgb(47, 79, 79));
  if (p.progress < 100) {
    p.progress += 5;
    return;
  }
  w.KillTimer(4);
  w.SetStatusBackground(kDefaultColor);
  if (p.archiveDirection == 0) {
    std::string folder, name;
    SplitPath(p.padfilePath, folder, name);
    w.SetStatusText(0, name + Tr(" extracted", " décompressé"));
  } else {
    w.SetStatusText(0, p.padfileName + Tr(" archived", " archivé"));
  }
}

void ArchivePad(const std::string& rawPath) {
  PadPaths& p = Pads();
  p.archiveDirection = 1;
  if (ZLIB_INITIALIZE() == 0) {
    ShowErrorInfo();
  } else {
    std::string folder, name;
    SplitPath(rawPath, folder, name);
    p.folder = folder;
    p.padfileName = WorkingName(name) + "qmz";
    std::string archive = folder + p.padfileName;
    FileSystem& fs = *Sys().files;
    uint32_t attributes = fs.GetAttributes(archive);
    if (attributes != kInvalidAttributes && (attributes & kAttrReadOnly))
      fs.SetAttributes(archive, attributes & ~kAttrReadOnly);
    if (ZLIB_ADDTOZIP(rawPath, archive) == 0) {
      StartArchiveProgress();
      if (!p.keepForSave && !p.keepForSaveAs) fs.DeleteFile(rawPath);
      p.keepForSave = p.keepForSaveAs = false;
    } else {
      ShowErrorInfo();
    }
  }
  ZLIB_CLOSE();
  ZLIB_TERMINATE();
}

// True when the member is now beside the padfile.
static bool ExtractPadChecked(const std::string& padfilePath) {
  Pads().archiveDirection = 0;
  bool ok = false;
  if (ZLIB_INITIALIZE() == 0) {
    ShowErrorInfo();
  } else if (ZLIB_EXTRACTFROMZIP(padfilePath) != 0) {
    StartArchiveProgress();
    ok = true;
  } else {
    ShowErrorInfo();
  }
  ZLIB_CLOSE();
  ZLIB_TERMINATE();
  return ok;
}

void ExtractPad(const std::string& padfilePath) { ExtractPadChecked(padfilePath); }

void SavePad() {
  if (Notebook().noPad) return;
  PadPaths& p = Pads();
  MainWindow& w = *Sys().window;
  w.SetStatusIcon(0, "Save");
  w.SetStatusText(0, Tr("Saving padfile...", "Sauvegarde bloc-notes..."));
  if (!Sys().files->WriteFile(p.rawPath, RecordImage())) {
    ShowErrorInfo();
    w.SetStatusIcon(0, "INFO_ico");
    w.SetStatusText(0, Tr("Ready...", "Prêt..."));
    return;
  }
  w.SetStatusIcon(0, "Zip");
  w.SetStatusText(0, Tr("Zipping padfile...", "Compression bloc-notes..."));
  std::string name = p.padfileName;
  ArchivePad(p.rawPath);
  p.padfileName = name;
  w.SetStatusIcon(0, "INFO_ico");
  w.SetStatusText(0, Tr("Ready...", "Prêt..."));
  ActivateMainWindow();
}

// Returns whether the raw record file could be read into the store.
static bool LoadPadChecked(const std::string& rawPath) {
  Kernel& k = *Sys().kernel;
  ColorList& list = *Sys().list;
  k.SetHighPriority(true);
  list.Reserve(kNoteCount);
  list.SetRedraw(false);
  list.Clear();
  for (int c = 10053; c <= 10061; ++c) Sys().window->CheckMenuItem(c, false);
  ApplyTheme(Config().Theme);
  std::string data;
  bool read = Sys().files->ReadFile(rawPath, data, kRawFileSize);
  if (!read) {
    ShowErrorInfo();
  } else {
    for (int n = 1; n <= kNoteCount; ++n) {
      NoteRecord record{};
      size_t offset = size_t(n - 1) * kRecordSize;
      // A record that cannot be read whole is an empty note.
      if (offset + kRecordSize <= data.size()) {
        std::memcpy(&record, data.data() + offset, kRecordSize);
        record.text[kTextFieldSize - 1] = 0;
      } else {
        record.slot = uint8_t(n);
      }
      WriteNote(n, record);
      list.AddRow(TocLine(n, TitleFromStore(record.Text())), list.DefaultRowColor());
    }
  }
  ApplyListColors();
  list.SetRedraw(true);
  k.SetHighPriority(false);
  Sys().window->SetTitle("Quillmarks - [" + Pads().padfileName + "]");
  Sys().window->SetPointer(Pointer::kArrow);
  if (read && data.size() < size_t(kRawFileSize)) {
    int whole = int(data.size() / kRecordSize);
    std::string first = std::to_string(whole + 1);
    Sys().window->MessageBox(
        Tr("The padfile is short: notes " , "Le bloc-notes est incomplet : les notes ") + first +
            Tr(" to 50 could not be read and are empty.",
               " à 50 n'ont pu être lues et sont vides."),
        "Info", kMbInfoOk);
  }
  SelectNote();
  return read;
}

void LoadPad(const std::string& rawPath) { LoadPadChecked(rawPath); }

void OpenPadFile(const std::string& path) {
  PadPaths& p = Pads();
  NotebookState& nb = Notebook();
  FileSystem& fs = *Sys().files;
  MainWindow& w = *Sys().window;
  const std::string savedName = p.padfileName, savedPath = p.padfilePath;
  if (Shell().trayState == 0 && !Shell().startingInTray) RestoreFromTray();
  if (!path.empty()) {
    std::string previousDir = fs.GetCurrentDir();
    std::string folder, name;
    SplitPath(path, folder, name);
    if (!folder.empty()) fs.SetCurrentDir(folder);
    std::string probe;
    if (!fs.ReadFile(path, probe, 0)) {
      ShowErrorInfo();
    } else if (Lower(Extension(name)) != ".qmz") {
      // A text file for the page.
      if (nb.view == ViewMode::kToc || nb.noPad) {
        fs.SetCurrentDir(previousDir);
        p.padfileName = savedName;
        ActivateMainWindow();
        Shell().startingInTray = 0;
        return;
      }
      int64_t size = fs.FileSize(path);
      if (size > 32766) {
        Sys().window->MessageBox(
            Tr("File : ", "File : ") + name +
                Tr("\r\nCan't load : file is too large.\r\nFilesize : ",
                   "\r\nOuverture impossible : fichier trop large.\r\nTaille du fichier : ") +
                Sys().kernel->ByteSizeText(size),
            "Info", kMbInfoOk);
        ActivateMainWindow();
        Shell().startingInTray = 0;
        return;
      }
      std::string text;
      fs.ReadFile(path, text, 32766);
      Sys().page->SetText(text);
      fs.SetCurrentDir(previousDir);
    } else {
      w.SetPointer(Pointer::kWait);
      if (!p.skipSave && nb.view == ViewMode::kToc && !p.rawPath.empty()) {
        SavePad();
        p.rawPath.clear();
      }
      p.skipSave = false;
      p.padfileName = name;
      p.padfilePath = path;
      if (!nb.noPad && nb.view == ViewMode::kPage) {
        p.padfileName = savedName;
        p.padfilePath = savedPath;
        ActivateMainWindow();
        w.SetPointer(Pointer::kArrow);
        Shell().startingInTray = 0;
        return;
      }
      ExtractPad(path);
      AddRecentFile(path);
      p.folder = folder;
      p.rawPath = folder + WorkingName(name) + "qmn";
      if (nb.noPad) EnterPadState();
      if (!LoadPadChecked(p.rawPath)) {
        // Nothing was read: keeping the pad open would save the previous notes over this file.
        ClosePad();
      }
    }
  }
  RefreshRecentFilesMenu();
  ActivateMainWindow();
  Shell().startingInTray = 0;
}

void OpenCommand() {
  PadPaths& p = Pads();
  std::string raw = p.rawPath;
  FileDialog request{Tr("Load File", "Charger fichier"), kPadFilter, "qmz", "", ""};
  std::string chosen = Sys().window->OpenFileDialog(request);
  if (chosen.empty()) {
    p.rawPath = raw;
    return;
  }
  p.padfilePath = chosen;
  OpenPadFile(chosen);
  Sys().kernel->TrimWorkingSet();
  ActivateMainWindow();
}

void SaveCommand() {
  Pads().keepForSave = true;
  SavePad();
}

// The Please wait dialog shown while a new padfile is made.
class PleaseWaitDialog : public DialogHandler {
 public:
  void OnInit(DialogHost& d) override;
  void OnCommand(DialogHost& d, int id) override;
  int countdown = 2;
};

static DialogHost* g_pleaseWait = nullptr;
static PleaseWaitDialog* g_pleaseWaitHandler = nullptr;

void PleaseWaitDialog::OnInit(DialogHost& d) {
  g_pleaseWait = &d;
  NotebookState& nb = Notebook();
  if (nb.noPad) EnterPadState();
  if (nb.view == ViewMode::kPage) {
    nb.view = ViewMode::kToc;
    ShowView();
  }
  countdown = 2;
  d.PlayAnimation(4, "NEW_PAD");
  d.Center();
  d.UseIconTitleFont(1);
  d.UseIconTitleFont(2);
  d.Enable(1, false);
  Sys().window->SetTimer(6, 1000);
}

void PleaseWaitDialog::OnCommand(DialogHost& d, int id) {
  // Esc and the close box would leave a half-made pad: only the button ends the dialog.
  if (id != 1 || countdown > 0) return;
  d.Close(1);
}

void PleaseWaitTick() {
  if (!g_pleaseWait || !g_pleaseWaitHandler) {
    Sys().window->KillTimer(6);
    return;
  }
  DialogHost& d = *g_pleaseWait;
  int& count = g_pleaseWaitHandler->countdown;
  --count;
  d.SetText(1, "( " + std::string(" ") + std::to_string(count) + " )");
  if (count <= 0) {
    Sys().window->KillTimer(6);
    d.SetText(2, Tr("Your padfile is ready !\r\npress [Space] to use it.",
                    "Votre bloc-notes est prêt !\r\nPresser [Espace] pour l'utiliser."));
    d.SetText(1, "&Okay");
    d.Enable(1, true);
    d.Focus(1);
    d.StopAnimation(4);
  }
}

void NewPadArchiveTick() {
  Sys().window->KillTimer(5);
  ArchivePad(Pads().rawPath);
}

static DialogLayout PleaseWaitLayout() {
  bool en = InterfaceEnglish();
  return DialogLayout{
      TrUi("Please wait", "Patientez SVP"), 220, 94, false,
      {{1, ControlKind::kDefaultButton, "( 2 )", 80, 67, 70, 22},
       {2, ControlKind::kCenteredLabel,
        TrUi("Please wait :\r\n building new file ...", "Un moment :\r\n Création du fichier ..."),
        en ? 40 : 45, 25, 164, 38},
       {4, ControlKind::kAnimation, "", 10, 20, 32, 32}}};
}

void NewPad() {
  PadPaths& p = Pads();
  std::string raw = p.rawPath;
  p.rawPath.clear();
  FileDialog request{Tr("Save File", "Enregistrer Fichier"), kPadFilter, "qmz", "", ""};
  std::string chosen = Sys().window->SaveFileDialog(request);
  if (chosen.empty()) {
    p.rawPath = raw;
    return;
  }
  if (!Notebook().noPad) {
    p.rawPath = raw;
    SavePad();
  }
  p.padfilePath = chosen;
  std::string folder, name;
  SplitPath(chosen, folder, name);
  p.folder = folder;
  p.padfileName = name;
  p.rawPath = folder + WorkingName(name) + "qmn";
  std::string image(sizeof(PadStore), '\0');
  for (int i = 0; i < kNoteCount; ++i) image[size_t(i) * kRecordSize] = char(i + 1);
  if (!Sys().files->WriteFile(p.rawPath, image)) {
    ShowErrorInfo();
    return;
  }
  p.skipSave = true;
  Sys().window->SetTimer(5, 1000);
  PleaseWaitDialog handler;
  g_pleaseWaitHandler = &handler;
  int result = Sys().window->RunModalDialog(PleaseWaitLayout(), handler);
  g_pleaseWait = nullptr;
  g_pleaseWaitHandler = nullptr;
  Sys().window->KillTimer(6);
  if (result == 1) OpenPadFile(p.padfilePath);
  RefreshRecentFilesMenu();
  Sys().kernel->TrimWorkingSet();
  ActivateMainWindow();
}

void SavePadAs() {
  PadPaths& p = Pads();
  NotebookState& nb = Notebook();
  if (nb.noPad || nb.view != ViewMode::kToc) return;
  FileDialog request{Tr("Save file as...", "Enregistrer fichier sous..."), kPadFilter, "qmz",
                     Sys().kernel->ProgramFolder(), p.padfileName};
  std::string chosen = Sys().window->SaveFileDialog(request);
  if (chosen.empty()) return;
  FileSystem& fs = *Sys().files;
  if (!fs.WriteFile(p.rawPath, RecordImage())) {
    ShowErrorInfo();
    return;
  }
  p.keepForSaveAs = true;
  ArchivePad(p.rawPath);
  std::string folder, name;
  SplitPath(chosen, folder, name);
  std::string copy = folder + WorkingName(name) + "qmn";
  // Saving under the pad's own name needs no copy (a file cannot be copied onto itself).
  if (Lower(copy) != Lower(p.rawPath) && !fs.CopyFile(p.rawPath, copy)) {
    ShowErrorInfo();
    return;
  }
  if (Lower(copy) != Lower(p.rawPath)) {
    ArchivePad(copy);
    Sys().window->SetTitle("Quillmarks - [" + p.padfileName + "]");
  }
  p.padfilePath = folder + WorkingName(name) + "qmz";
  OpenPadFile(p.padfilePath);
}

void ClosePad() {
  PadPaths& p = Pads();
  MainWindow& w = *Sys().window;
  w.SetPointer(Pointer::kWait);
  if (!p.rawPath.empty()) Sys().files->DeleteFile(p.rawPath);
  Notebook().noPad = true;
  Sys().list->Clear();
  p.rawPath.clear();
  p.padfilePath.clear();
  Sys().page->SetText("");
  w.EnableTopMenu(1, false);
  w.EnableTopMenu(2, false);
  w.EnableTopMenu(3, false);
  w.EnableMenuItem(10007, true);
  w.EnableMenuItem(10008, true);
  for (int c = 10009; c <= 10013; ++c) w.EnableMenuItem(c, false);
  for (int b = 2; b <= 10; ++b) w.EnableButton(b, false);
  for (int b = 16; b <= 26; ++b) w.EnableButton(b, false);
  w.EnableButton(27, true);
  w.ShowControl(kPageId, false);
  w.ShowControl(kListId, false);
  w.ShowControl(kSearchId, false);
  SearchBoxWanted() = false;
  w.Invalidate();
  w.SetTitle("Quillmarks - [ --- ]");
  w.SetStatusIcon(1, "WAIT_ico");
  w.SetStatusText(0, Tr("Quillmarks ready...", "Quillmarks prêt..."));
  w.SetStatusText(1, Tr("Waiting", "En attente"));
  w.SetPointer(Pointer::kArrow);
}

}  // namespace qm
