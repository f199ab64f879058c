// Opening, saving, creating and closing padfiles, with their reports in the status bar.
#include "shell/pad_commands.h"

#include <algorithm>

#include "appearance/theme.h"
#include "base/ids.h"
#include "base/text_rules.h"
#include "base/workers.h"
#include "notebook/page.h"
#include "notebook/toc.h"
#include "pad/archive.h"
#include "pad/pad.h"
#include "pad/padfile.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "shell/commands.h"
#include "shell/recent.h"
#include "ui/behaviours.h"
#include "ui/lang.h"
#include "ui/report.h"
#include "ui/shell_state.h"

namespace qm {

static bool SameName(const std::string& a, const std::string& b) { return SameFileName(a, b); }

static uint32_t LastError() { return Sys().kernel->LastError(); }

static bool Exists(const std::string& path) {
  uint32_t attributes = Sys().files->GetAttributes(path);
  return attributes != kInvalidAttributes && !(attributes & kAttrDirectory);
}

// The countdown (2 ticks) outlasts the archiving, so the new padfile exists when its button
// can be pressed.
constexpr unsigned kPleaseWaitTick = 1000, kNewPadArchiveDelay = 1000;

static std::string RecordImage() {
  return std::string(reinterpret_cast<const char*>(&Store()), sizeof(PadStore));
}

static void StartArchiveProgress() {
  Pads().progress = 0;
  Sys().window->SetTimer(kTimerArchiveProgress, 1);
}

void ArchiveProgressTick() {
  PadPaths& p = Pads();
  MainWindow& w = *Sys().window;
  w.PaintStatusProgress(p.progress, ThemeColors().ToolbarColor, Rgb(47, 79, 79));
  if (p.progress < 100) {
    p.progress += 5;
    return;
  }
  w.KillTimer(kTimerArchiveProgress);
  w.SetStatusBackground(kDefaultColor);
  if (p.archiveDirection == 0) {
    std::string folder, name;
    SplitPath(p.padfilePath, folder, name);
    w.SetStatusText(0, name + Tr(" extracted", " décompressé"));
  } else {
    w.SetStatusText(0, p.padfileName + Tr(" archived", " archivé"));
  }
}

bool ArchivePad(const std::string& rawPath, const std::string& consequence, const PackedPad* prepared) {
  PadPaths& p = Pads();
  p.archiveDirection = 1;
  bool ok = false;
  if (ZLIB_INITIALIZE() == 0) {
    ShowErrorInfo(LastError(), rawPath, consequence);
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
    // A padfile that could not be read may still be recovered by another tool: keep it once
    // before the first save replaces it.
    bool kept = true;
    if (!p.unreadablePadfile.empty() && SameName(p.unreadablePadfile, archive) && Exists(archive)) {
      kept = fs.CopyFile(archive, archive + ".bad");
      if (kept) p.unreadablePadfile.clear();
      else ShowErrorInfo(LastError(), archive + ".bad", consequence);
    }
    if (!kept) {
      // reported above
    } else if ((prepared ? ZLIB_ADDPACKED(rawPath, archive, prepared->data, prepared->packing, prepared->packed)
                         : ZLIB_ADDTOZIP(rawPath, archive)) == 0) {
      StartArchiveProgress();
      if (!p.keepForSave && !p.keepForSaveAs) fs.DeleteFile(rawPath);
      p.keepForSave = p.keepForSaveAs = false;
      ok = true;
    } else {
      ShowErrorInfo(LastError(), archive, consequence);
    }
  }
  ZLIB_CLOSE();
  ZLIB_TERMINATE();
  return ok;
}

bool ExtractPad(const std::string& padfilePath, std::string* image) {
  Pads().archiveDirection = 0;
  bool ok = false;
  std::string content;
  if (ZLIB_INITIALIZE() == 0) {
    ShowErrorInfo(LastError(), padfilePath);
  } else if (ZLIB_EXTRACTFROMZIP(padfilePath, content) != 0) {
    if (image) *image = std::move(content);
    StartArchiveProgress();
    ok = true;
  } else {
    ShowErrorInfo(LastError(), padfilePath);
  }
  ZLIB_CLOSE();
  ZLIB_TERMINATE();
  return ok;
}

// Writes the store into the raw record file through a temporary file, so that a failing write
// leaves the previous raw record file whole. A full disk has no room for the copy, but the raw
// record file's own blocks take the notes again: rewritten in place, the edits are on disk for
// the next start to recover even when the padfile cannot be saved.
static bool WriteRawRecordFile(const std::string& rawPath, const std::string& image, uint32_t& code) {
  FileSystem& fs = *Sys().files;
  std::string temp = rawPath + ".tmp";
  if (fs.WriteFile(temp, image) && fs.ReplaceFile(temp, rawPath)) return true;
  code = LastError();
  fs.DeleteFile(temp);
  if (fs.FileSize(rawPath) == int64_t(sizeof(PadStore)) && fs.WriteFile(rawPath, image)) return true;
  return false;
}

// Deflates the store's bytes for the padfile on the workers from the moment it is made, while
// the status bar and the raw record file are written: the flush waits on the disk, the
// deflating on the processors. The padfile is still written only after the raw record file is
// safely on disk, and only from these bytes, the ones the raw record file got.
class PadPacker {
 public:
  explicit PadPacker(const std::string& rawPath) : rawPath_(rawPath) {
    pad_.data = RecordImage();
    pad_.packing = zip::Error::kZlib;  // until the packing says otherwise: it may not finish
    packing_.Run([this] { pad_.packing = PackPadMember(rawPath_, pad_.data, pad_.packed); });
  }
  const std::string& Data() const { return pad_.data; }
  const PackedPad& Packed() {
    packing_.Wait();
    return pad_;
  }

 private:
  std::string rawPath_;
  PackedPad pad_;
  TaskGroup packing_;  // last: waited for (also when a write unwinds) before the bytes go
};

bool SavePad(const std::string& consequence) {
  if (Notebook().noPad) return true;
  PadPaths& p = Pads();
  MainWindow& w = *Sys().window;
  PadPacker packer(p.rawPath);
  w.SetStatus(0, "Save", Tr("Saving padfile...", "Sauvegarde bloc-notes..."));
  uint32_t code = 0;
  if (!WriteRawRecordFile(p.rawPath, packer.Data(), code)) {
    ShowErrorInfo(code, p.rawPath, consequence);
    w.SetStatus(0, "INFO_ico", Tr("Ready...", "Prêt..."));
    return false;
  }
  w.SetStatus(0, "Zip", Tr("Zipping padfile...", "Compression bloc-notes..."));
  std::string name = p.padfileName;
  bool archived = ArchivePad(p.rawPath, consequence, &packer.Packed());
  p.padfileName = name;
  w.SetStatus(0, "INFO_ico", Tr("Ready...", "Prêt..."));
  ActivateMainWindow();
  return archived;
}

bool LoadPad(const std::string& rawPath, bool reportMissing, const std::string* image) {
  Kernel& k = *Sys().kernel;
  ColorList& list = *Sys().list;
  k.SetHighPriority(true);
  list.Reserve(kNoteCount);
  list.SetRedraw(false);
  list.Clear();
  ClearThemeMarks();
  ApplyTheme(Config().Theme);
  std::string data;
  bool read = true;
  if (image) data.assign(*image, 0, std::min(image->size(), size_t(kRawFileSize)));
  else read = Sys().files->ReadFile(rawPath, data, kRawFileSize);
  // A file without one whole record holds no notes: opening it as 50 empty ones would let the
  // next save write them over the real notes.
  bool whole = read && data.size() >= size_t(kRecordSize);
  if (!read) {
    uint32_t code = LastError();
    if (reportMissing || code != kErrorFileNotFound) ShowErrorInfo(code, rawPath);
  } else if (!whole) {
    ShowErrorInfo(kErrorInvalidData, rawPath);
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
  if (whole && data.size() < size_t(kRawFileSize)) {
    int records = int(data.size() / kRecordSize);
    std::string first = std::to_string(records + 1);
    Sys().window->MessageBox(
        Tr("The padfile is short: notes " , "Le bloc-notes est incomplet : les notes ") + first +
            Tr(" to 50 could not be read and are empty.",
               " à 50 n'ont pu être lues et sont vides."),
        "Info", kMbInfoOk);
  }
  SelectNote();
  return whole;
}

// A raw record file left beside the padfile (by a crash or a failed save) that differs from
// the padfile's member holds work the padfile does not: never overwrite it silently.
enum class WorkingCopy { kNone, kUnreadablePadfile, kRecover, kSetAside, kRefused };

static WorkingCopy CheckWorkingCopy(const std::string& padfilePath, const std::string& rawPath) {
  FileSystem& fs = *Sys().files;
  std::string raw;
  if (fs.FileSize(rawPath) < 0 || !fs.ReadFile(rawPath, raw, kRawFileSize + 1)) return WorkingCopy::kNone;
  std::string member;
  // An unreadable padfile: the raw record file is loaded after the failed extraction.
  if (ReadPadMember(padfilePath, member) != 0) return WorkingCopy::kUnreadablePadfile;
  if (member == raw) return WorkingCopy::kNone;
  std::string folder, name;
  SplitPath(rawPath, folder, name);
  int answer = Sys().window->MessageBox(
      Tr("A working copy newer than the padfile was found:\r\n",
         "Une copie de travail plus récente que le bloc-notes a été trouvée :\r\n") +
          rawPath +
          Tr("\r\nIt holds changes that were not saved into the padfile.\r\n\r\nRecover it?"
             "\r\n(No keeps it aside as ",
             "\r\nElle contient des modifications absentes du bloc-notes.\r\n\r\nLa récupérer ?"
             "\r\n(Non la garde de côté sous le nom ") +
          name + ".old)",
      "Quillmarks", kMbQuestionYesNo);
  if (answer == kIdYes) return WorkingCopy::kRecover;
  if (fs.ReplaceFile(rawPath, rawPath + ".old")) return WorkingCopy::kSetAside;
  ShowErrorInfo(LastError(), rawPath + ".old",
                Tr("The padfile was not opened.", "Le bloc-notes n'a pas été ouvert."));
  return WorkingCopy::kRefused;
}

// my.notes.qmz is saved back as my.qmz: refuse when that would replace a different padfile.
static bool SaveNameTaken(const std::string& path) {
  std::string target = ArchivePathFor(RawPathFor(path));
  if (SameName(target, path) || !Exists(target)) return false;
  std::string folder, name, targetName;
  SplitPath(path, folder, name);
  SplitPath(target, folder, targetName);
  Sys().window->MessageBox(
      Tr("File : ", "Fichier : ") + name +
          Tr("\r\nThis padfile is saved as ", "\r\nCe bloc-notes s'enregistre sous ") +
          targetName +
          Tr(", and another padfile of that name is already in its folder:\r\n",
             ", et un autre bloc-notes de ce nom est déjà dans son dossier :\r\n") +
          target +
          Tr("\r\n\r\nIt was not opened. Rename one of them, then open it again.",
             "\r\n\r\nIl n'a pas été ouvert. Renommez l'un des deux, puis ouvrez-le à nouveau."),
      "Info", kMbInfoOk);
  return true;
}

static void LeaveOpenRefused() {
  ActivateMainWindow();
  Sys().window->SetPointer(Pointer::kArrow);
  Shell().startingInTray = false;
}

bool OpenPadFile(const std::string& path) {
  PadPaths& p = Pads();
  NotebookState& nb = Notebook();
  FileSystem& fs = *Sys().files;
  MainWindow& w = *Sys().window;
  const std::string savedName = p.padfileName, savedPath = p.padfilePath;
  bool opened = false;
  if (Shell().inTray && !Shell().startingInTray) RestoreFromTray();
  if (!path.empty()) {
    std::string previousDir = fs.GetCurrentDir();
    std::string folder, name;
    SplitPath(path, folder, name);
    if (!folder.empty()) fs.SetCurrentDir(folder);
    std::string probe;
    if (!fs.ReadFile(path, probe, 0)) {
      ShowErrorInfo(LastError(), path);
    } else if (!HasPadExtension(name, CaseRule::kAscii)) {
      // A text file for the page.
      if (nb.view == ViewMode::kToc || nb.noPad) {
        fs.SetCurrentDir(previousDir);
        p.padfileName = savedName;
        ActivateMainWindow();
        Shell().startingInTray = false;
        return false;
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
        Shell().startingInTray = false;
        return false;
      }
      std::string text;
      fs.ReadFile(path, text, 32766);
      Sys().page->SetText(text);
      fs.SetCurrentDir(previousDir);
      opened = true;
    } else {
      if (!nb.noPad && nb.view == ViewMode::kPage) {
        // Refused: nothing is saved or changed.
        LeaveOpenRefused();
        return false;
      }
      if (SaveNameTaken(path)) {
        fs.SetCurrentDir(previousDir);
        LeaveOpenRefused();
        return false;
      }
      w.SetPointer(Pointer::kWait);
      if (!p.skipSave && nb.view == ViewMode::kToc && !p.rawPath.empty()) {
        // Replacing the store after a failed save would lose its notes.
        if (!SavePad(Tr("The notes were not saved, so the other padfile was not opened.",
                        "Les notes n'ont pas été enregistrées : l'autre bloc-notes n'a pas été ouvert."))) {
          LeaveOpenRefused();
          return false;
        }
        p.rawPath.clear();
      }
      p.skipSave = false;
      const std::string rawPath = RawPathFor(path);
      WorkingCopy copy = CheckWorkingCopy(path, rawPath);
      if (copy == WorkingCopy::kRefused) {
        LeaveOpenRefused();
        return false;
      }
      p.padfileName = name;
      p.padfilePath = path;
      bool extracted = false;
      std::string image;
      if (copy != WorkingCopy::kRecover) extracted = ExtractPad(path, &image);
      AddRecentFile(path);
      p.folder = folder;
      p.rawPath = rawPath;
      // The notes come from a raw record file beside a padfile that could not be read.
      p.unreadablePadfile = copy == WorkingCopy::kUnreadablePadfile ? path : std::string();
      if (nb.noPad) EnterPadState();
      opened = LoadPad(p.rawPath, extracted || copy == WorkingCopy::kRecover, extracted ? &image : nullptr);
      if (!opened) {
        // Nothing was read: keeping the pad open would save the previous notes over this
        // file. A raw record file that was there before stays for the user.
        p.unreadablePadfile.clear();
        LeavePadState(extracted);
      }
    }
  }
  RefreshRecentFilesMenu();
  ActivateMainWindow();
  Shell().startingInTray = false;
  return opened;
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
  const std::string previousPath = p.padfilePath;
  p.padfilePath = chosen;
  // A refused open leaves the open pad as it was, its path included.
  if (!OpenPadFile(chosen) && !Notebook().noPad) p.padfilePath = previousPath;
  Sys().kernel->TrimWorkingSet();
  ActivateMainWindow();
}

bool SaveCommand() {
  Pads().keepForSave = true;
  return SavePad();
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
  if (nb.noPad) {
    EnterPadState();
    // The dialog stands over the new pad's table of contents, not over a blank list. Only the
    // list shows it: the store is filled when the padfile is opened.
    const ThemeColorSet& c = ThemeColors();
    ColorList& list = *Sys().list;
    list.SetRedraw(false);
    list.Clear();
    list.SetColors(c.ListBack, c.ListText, c.ListHighlight, c.ListHighlightText);
    for (int row = 0; row < kNoteCount; ++row) list.AddRow(TocLine(row + 1, ""), PlainRowColor(row));
    list.SetRedraw(true);
  }
  if (nb.view == ViewMode::kPage) {
    nb.view = ViewMode::kToc;
    ShowView();
  }
  countdown = 2;
  d.PlayAnimation(please_wait_dialog::kAnimation, "NEW_PAD");
  d.Center();
  d.UseIconTitleFont(please_wait_dialog::kCountdown);
  d.UseIconTitleFont(please_wait_dialog::kText);
  d.Enable(please_wait_dialog::kCountdown, false);
  Sys().window->SetTimer(kTimerPleaseWait, kPleaseWaitTick);
}

void PleaseWaitDialog::OnCommand(DialogHost& d, int id) {
  // Esc and the close box would leave a half-made pad: only the button ends the dialog.
  if (id != please_wait_dialog::kCountdown || countdown > 0) return;
  d.Close(1);
}

void PleaseWaitTick() {
  if (!g_pleaseWait || !g_pleaseWaitHandler) {
    Sys().window->KillTimer(kTimerPleaseWait);
    return;
  }
  DialogHost& d = *g_pleaseWait;
  int& count = g_pleaseWaitHandler->countdown;
  --count;
  d.SetText(please_wait_dialog::kCountdown, "( " + std::string(" ") + std::to_string(count) + " )");
  if (count <= 0) {
    Sys().window->KillTimer(kTimerPleaseWait);
    d.SetText(please_wait_dialog::kText, Tr("Your padfile is ready !\r\npress [Space] to use it.",
                    "Votre bloc-notes est prêt !\r\nPresser [Espace] pour l'utiliser."));
    d.SetText(please_wait_dialog::kCountdown, "&Okay");
    d.Enable(please_wait_dialog::kCountdown, true);
    d.Focus(please_wait_dialog::kCountdown);
    d.StopAnimation(please_wait_dialog::kAnimation);
  }
}

void NewPadArchiveTick() {
  Sys().window->KillTimer(kTimerNewPadArchive);
  ArchivePad(Pads().rawPath);
}

static DialogLayout PleaseWaitLayout() {
  bool en = InterfaceEnglish();
  return DialogLayout{
      TrUi("Please wait", "Patientez SVP"), 220, 94, false,
      {{please_wait_dialog::kCountdown, ControlKind::kDefaultButton, "( 2 )", 80, 67, 70, 22},
       {please_wait_dialog::kText, ControlKind::kCenteredLabel,
        TrUi("Please wait :\r\n building new file ...", "Un moment :\r\n Création du fichier ..."),
        en ? 40 : 45, 25, 164, 38},
       {please_wait_dialog::kAnimation, ControlKind::kAnimation, "", 10, 20, 32, 32}}};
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
    if (!SavePad(Tr("The notes were not saved, so the new padfile was not made.",
                    "Les notes n'ont pas été enregistrées : le nouveau bloc-notes n'a pas été créé.")))
      return;
  }
  const PadPaths open = p;
  p.padfilePath = chosen;
  std::string folder, name;
  SplitPath(chosen, folder, name);
  p.folder = folder;
  p.padfileName = name;
  p.rawPath = RawPathFor(chosen);
  std::string image(sizeof(PadStore), '\0');
  for (int i = 0; i < kNoteCount; ++i) image[size_t(i) * kRecordSize] = char(i + 1);
  // Through a temporary file: a half-written new pad beside an existing padfile of that name
  // would later be offered as a newer working copy.
  const std::string temp = p.rawPath + ".tmp";
  if (!Sys().files->WriteFile(temp, image) || !Sys().files->ReplaceFile(temp, p.rawPath)) {
    uint32_t failed = LastError();
    Sys().files->DeleteFile(temp);
    ShowErrorInfo(failed, p.rawPath);
    // The store still holds the open pad: its next save must go to its own padfile.
    p = open;
    return;
  }
  p.skipSave = true;
  Sys().window->SetTimer(kTimerNewPadArchive, kNewPadArchiveDelay);
  PleaseWaitDialog handler;
  g_pleaseWaitHandler = &handler;
  int result = Sys().window->RunModalDialog(PleaseWaitLayout(), handler);
  g_pleaseWait = nullptr;
  g_pleaseWaitHandler = nullptr;
  Sys().window->KillTimer(kTimerPleaseWait);
  bool opened = result == 1 && OpenPadFile(p.padfilePath);
  if (!opened && !Notebook().noPad) {
    // The store still holds the pad that was open (or none): saving it as the new pad would
    // put its notes in the wrong padfile.
    if (open.rawPath.empty()) LeavePadState(false);
    else p = open;
  }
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
  uint32_t code = 0;
  PadPacker packer(p.rawPath);
  if (!WriteRawRecordFile(p.rawPath, packer.Data(), code)) {
    ShowErrorInfo(code, p.rawPath);
    return;
  }
  p.keepForSaveAs = true;
  // The copy is still made when the pad's own padfile cannot be brought up to date: the raw
  // record file holds the notes either way.
  if (!ArchivePad(p.rawPath, std::string(), &packer.Packed())) p.keepForSaveAs = false;
  const std::string ownName = p.padfileName, ownFolder = p.folder;
  std::string folder, name;
  SplitPath(chosen, folder, name);
  std::string copy = RawPathFor(chosen);
  // Saving under the pad's own name needs no copy (a file cannot be copied onto itself).
  bool sameName = SameName(copy, p.rawPath);
  if (!sameName && !fs.CopyFile(p.rawPath, copy)) {
    ShowErrorInfo(LastError(), copy);
    return;
  }
  if (!sameName) {
    // The new padfile was not made: the pad stays open under its old name.
    if (!ArchivePad(copy)) {
      fs.DeleteFile(copy);
      p.padfileName = ownName;
      p.folder = ownFolder;
      return;
    }
    Sys().window->SetTitle("Quillmarks - [" + p.padfileName + "]");
  }
  p.padfilePath = ArchivePathFor(copy);
  OpenPadFile(p.padfilePath);
}

void LeavePadState(bool deleteRawFile) {
  PadPaths& p = Pads();
  MainWindow& w = *Sys().window;
  w.SetPointer(Pointer::kWait);
  if (deleteRawFile && !p.rawPath.empty()) Sys().files->DeleteFile(p.rawPath);
  Notebook().noPad = true;
  Sys().list->Clear();
  p.rawPath.clear();
  p.padfilePath.clear();
  p.unreadablePadfile.clear();
  Sys().page->SetText("");
  ApplyCommandStates(WindowState::kNoPad);
  w.ShowControl(kPageId, false);
  w.ShowControl(kListId, false);
  w.ShowControl(kSearchId, false);
  Notebook().searchBoxWanted = false;
  w.Invalidate();
  w.SetTitle("Quillmarks - [ --- ]");
  w.SetStatusIcon(1, "WAIT_ico");
  w.SetStatusText(0, Tr("Quillmarks ready...", "Quillmarks prêt..."));
  w.SetStatusText(1, Tr("Waiting", "En attente"));
  w.SetPointer(Pointer::kArrow);
}

void ClosePad() { LeavePadState(true); }

}  // namespace qm
