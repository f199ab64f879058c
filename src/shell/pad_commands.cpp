// Opening, saving, creating and closing padfiles, with their reports in the status bar.
#include "shell/pad_commands.h"

#include <optional>

#include "appearance/theme.h"
#include "base/ids.h"
#include "base/text_rules.h"
#include "notebook/find_all_window.h"
#include "notebook/note_ops.h"
#include "notebook/page.h"
#include "notebook/toc.h"
#include "pad/pad.h"
#include "pad/padfile.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "shell/commands.h"
#include "shell/journal_keeper.h"
#include "shell/pad_guard.h"
#include "shell/please_wait_dialog.h"
#include "shell/recent.h"
#include "ui/behaviours.h"
#include "ui/lang.h"
#include "ui/report.h"
#include "ui/settings_file.h"
#include "ui/shell_state.h"

namespace qm {

static uint32_t LastError() { return Sys().kernel->LastError(); }

static std::string FileNameOf(const std::string& path) {
  std::string folder, name;
  SplitPath(path, folder, name);
  return name;
}

static std::string ArchivedText(const std::string& padfileName) {
  return padfileName + Tr(" archived", " archivé");
}

static void ShowReady() { Sys().window->SetStatus(0, "INFO_ico", Tr("Ready...", "Prêt...")); }

ArchiveProgress& Progress() {
  static ArchiveProgress progress;
  return progress;
}

void StartArchiveProgress(const std::string& endText) {
  Progress() = ArchiveProgress{0, endText};
  Sys().window->SetTimer(kTimerArchiveProgress, 1);
}

void ArchiveProgressTick() {
  ArchiveProgress& p = Progress();
  MainWindow& w = *Sys().window;
  w.PaintStatusProgress(p.percent, ThemeColors().ToolbarColor, Rgb(47, 79, 79));
  if (p.percent < 100) {
    p.percent += 5;
    return;
  }
  w.KillTimer(kTimerArchiveProgress);
  w.SetStatusBackground(kDefaultColor);
  w.SetStatusText(0, p.endText);
}

// The open pad into its raw record file, then from the same bytes into its padfile.
static bool SaveOpenPad(RawFile after, const ConsequenceOf& consequence) {
  PadPaths& p = Pads();
  // No raw record file: the table of contents of a new pad stands there while its padfile is
  // made, and the store holds nothing of it.
  if (Notebook().noPad || p.rawPath.empty()) return true;
  MainWindow& w = *Sys().window;
  PadPacker packer(p.rawPath);
  w.SetStatus(0, "Save", Tr("Saving padfile...", "Sauvegarde bloc-notes..."));
  const Outcome written = WriteRawRecordFile(p.rawPath, packer.Data());
  if (!written.ok) {
    ShowErrorInfo(written.error, written.file, consequence(written.error));
    ShowReady();
    return false;
  }
  w.SetStatus(0, "Zip", Tr("Zipping padfile...", "Compression bloc-notes..."));
  if (!KeepPadfileChangedElsewhere(p.rawPath, consequence)) { ShowReady(); return false; }
  const Archived archived = ArchivePad(p.rawPath, after, &packer.Packed(), p.unreadablePadfile);
  if (archived.keptUnreadable) p.unreadablePadfile.clear();
  if (archived.ok) JournalSaved(packer.Data());
  if (archived.ok) StartArchiveProgress(ArchivedText(p.padfileName));
  else ShowErrorInfo(archived.error, archived.file, consequence(archived.error));
  PadfileSaveDone(p.rawPath, archived.ok, packer.Data());
  ShowReady();
  ActivateMainWindow();
  return archived.ok;
}

bool SavePad(const ConsequenceOf& consequence) { return SaveOpenPad(RawFile::kDelete, consequence); }

bool SavePad(const std::string& consequence) {
  return SavePad([&consequence](uint32_t) { return consequence; });
}

bool SaveCommand() {
  return SaveOpenPad(RawFile::kKeep, [](uint32_t) { return std::string(); });
}

bool LoadPad(const std::string& rawPath, bool reportMissing, const std::string* image, bool reportOther,
             bool* storeIsImage) {
  Kernel& k = *Sys().kernel;
  ColorList& list = *Sys().list;
  CloseFindAllWindow();  // its hits are the other pad's
  k.SetHighPriority(true);
  list.Reserve(kNoteCount);
  list.SetRedraw(false);
  list.Clear();
  ClearThemeMarks();
  ApplyTheme(Config().Theme);
  const LoadedPad loaded = LoadRawRecordFile(rawPath, image);
  if (storeIsImage) *storeIsImage = image && loaded.ok && loaded.exact;
  ForgetRemovedNote();  // another pad's note is not this one's to bring back
  if (!loaded.ok && reportOther && (reportMissing || loaded.error != kErrorFileNotFound))
    ShowErrorInfo(loaded.error, loaded.file);
  if (loaded.ok) {
    for (int n = 1; n <= kNoteCount; ++n)
      list.AddRow(TocLine(n, TitleFromStore(Store().notes[n - 1].Text())), TocRowColor(n - 1));
  }
  ApplyListColors(false);
  list.SetRedraw(true);
  k.SetHighPriority(false);
  Sys().window->SetTitle("Quillmarks - [" + Pads().padfileName + "]");
  Sys().window->SetPointer(Pointer::kArrow);
  if (loaded.ok && loaded.records < kNoteCount) {
    std::string first = std::to_string(loaded.records + 1);
    Sys().window->MessageBox(
        Tr("The padfile is short: notes " , "Le bloc-notes est incomplet : les notes ") + first +
            Tr(" to 50 could not be read and are empty.",
               " à 50 n'ont pu être lues et sont vides."),
        "Info", kMbInfoOk);
  }
  SelectNote();
  return loaded.ok;
}

// What an open does with a raw record file left beside the padfile (by a crash or a failed
// save) that differs from the padfile's member: it holds work the padfile does not, so it is
// never overwritten silently.
enum class Found { kNothing, kUnreadablePadfile, kRecover, kSetAside, kRefused };

static Found CheckWorkingCopy(const std::string& padfilePath, const std::string& rawPath) {
  switch (CompareWorkingCopy(padfilePath, rawPath)) {
    case WorkingCopy::kNone: return Found::kNothing;
    case WorkingCopy::kUnreadablePadfile: return Found::kUnreadablePadfile;
    case WorkingCopy::kDiffers: break;
  }
  int answer = Sys().window->MessageBox(
      Tr("A working copy newer than the padfile was found:\r\n",
         "Une copie de travail plus récente que le bloc-notes a été trouvée :\r\n") +
          rawPath +
          Tr("\r\nIt holds changes that were not saved into the padfile.\r\n\r\nRecover it?"
             "\r\n(No keeps it aside as ",
             "\r\nElle contient des modifications absentes du bloc-notes.\r\n\r\nLa récupérer ?"
             "\r\n(Non la garde de côté sous le nom ") +
          FileNameOf(rawPath) + ".old)",
      "Quillmarks", kMbQuestionYesNo);
  if (answer == kIdYes) return Found::kRecover;
  const Outcome aside = SetWorkingCopyAside(rawPath);
  if (aside.ok) return Found::kSetAside;
  ShowErrorInfo(aside.error, aside.file, Tr("The padfile was not opened.", "Le bloc-notes n'a pas été ouvert."));
  return Found::kRefused;
}

// my.notes.qmz is saved back as my.qmz: refuse when that would replace a different padfile.
// refusal is the box's last sentence, what was not done.
static bool SaveNameTaken(const std::string& path, const std::string& refusal) {
  const std::string target = SaveNameTakenBy(path);
  if (target.empty()) return false;
  Sys().window->MessageBox(
      Tr("File : ", "Fichier : ") + FileNameOf(path) +
          Tr("\r\nThis padfile is saved as ", "\r\nCe bloc-notes s'enregistre sous ") +
          FileNameOf(target) +
          Tr(", and another padfile of that name is already in its folder:\r\n",
             ", et un autre bloc-notes de ce nom est déjà dans son dossier :\r\n") +
          target + "\r\n\r\n" + refusal,
      "Info", kMbInfoOk);
  return true;
}

// The status bar's progress after an extraction, or why it failed.
static void TellExtraction(const Extracted& extracted, const std::string& name) {
  if (extracted.ok) StartArchiveProgress(name + Tr(" extracted", " décompressé"));
  else ShowErrorInfo(extracted.error, extracted.file);
}

static void LeaveOpenRefused() {
  ActivateMainWindow();
  Sys().window->SetPointer(Pointer::kArrow);
  Shell().startingInTray = false;
}

bool OpenPadFile(const std::string& path, BeforeOpen before) {
  PadPaths& p = Pads();
  NotebookState& nb = Notebook();
  FileSystem& fs = *Sys().files;
  MainWindow& w = *Sys().window;
  const std::string savedName = p.padfileName;
  bool opened = false;
  if (Shell().inTray && !Shell().startingInTray) RestoreFromTray();
  if (!path.empty()) {
    std::string previousDir = fs.GetCurrentDir();
    std::string folder, name;
    SplitPath(path, folder, name);
    std::optional<ExtractionBuffer> buffer;
    if (HasPadExtension(name, CaseRule::kAscii)) buffer.emplace();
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
      if (size > kPageLimit) {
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
      fs.ReadFile(path, text, kPageLimit);
      Sys().page->SetText(text);
      fs.SetCurrentDir(previousDir);
      opened = true;
    } else {
      if (!nb.noPad && nb.view == ViewMode::kPage) {
        // Refused: nothing is saved or changed.
        LeaveOpenRefused();
        return false;
      }
      if (SaveNameTaken(path, Tr("It was not opened. Rename one of them, then open it again.",
                                 "Il n'a pas été ouvert. Renommez l'un des deux, puis ouvrez-le à nouveau."))) {
        fs.SetCurrentDir(previousDir);
        LeaveOpenRefused();
        return false;
      }
      w.SetPointer(Pointer::kWait);
      if (before == BeforeOpen::kSaveOpenPad && nb.view == ViewMode::kToc && !p.rawPath.empty()) {
        // Replacing the store after a failed save would lose its notes.
        if (!SavePad(Tr("The notes were not saved, so the other padfile was not opened.",
                        "Les notes n'ont pas été enregistrées : l'autre bloc-notes n'a pas été ouvert."))) {
          LeaveOpenRefused();
          return false;
        }
        // A refusal below leaves the pad open, still saved to its own raw record file.
      }
      const std::string rawPath = RawPathFor(path);
      const Found found = CheckWorkingCopy(path, rawPath);
      if (found == Found::kRefused) {
        LeaveOpenRefused();
        return false;
      }
      p.padfileName = name;
      p.padfilePath = path;
      // The settings first: from here to the filled table the raw record file is written on a
      // worker, the open's only step on the disk meanwhile.
      AddRecentFile(path);
      WriteSettingsIfChanged();
      std::optional<PadExtraction> extraction;
      Extracted extracted;
      if (found != Found::kRecover) {
        extraction.emplace(path, buffer->Take());
        // A failed read is told at once, and a short member's box waits for the write's outcome.
        if (!extraction->HasImage() || extraction->image().size() != size_t(kRawFileSize)) {
          extracted = extraction->Finish();
          extraction.reset();
          TellExtraction(extracted, name);
        }
      }
      p.folder = folder;
      p.rawPath = rawPath;
      // The notes come from a raw record file beside a padfile that could not be read.
      p.unreadablePadfile = found == Found::kUnreadablePadfile ? path : std::string();
      // The list shows once, filled: held from here to the end of the load.
      Sys().list->SetRedraw(false);
      if (nb.noPad) EnterPadState();
      // Without a working copy of its own, what the load finds is what the failed extraction
      // left: that failure was told already.
      StopJournal();
      bool storeIsImage = false;
      const std::string* image = extraction ? &extraction->image() : extracted.ok ? &extracted.image : nullptr;
      const bool fromPadfile = image != nullptr;
      opened = LoadPad(p.rawPath, fromPadfile || found == Found::kRecover, image, fromPadfile || found != Found::kNothing,
                       &storeIsImage);
      if (extraction) {
        extracted = extraction->Finish();
        extraction.reset();
        TellExtraction(extracted, name);
        // The write failed: the pad is what the disk holds, as after a failed extraction.
        if (!extracted.ok) opened = LoadPad(p.rawPath, false, nullptr, found != Found::kNothing, &storeIsImage);
      }
      if (opened) {
        // The extraction's bytes and CRC are the store's image and its CRC when the store holds
        // them unchanged: no copy of the store, no second CRC, no second read of the padfile.
        JournalBase base = storeIsImage ? JournalBase(std::move(extracted.image), extracted.stamp.memberCrc)
                                        : JournalBase(StoreImage());
        RememberOpenedPad(p.rawPath, found == Found::kNothing || found == Found::kSetAside, base.image,
                          path, extracted.ok ? &extracted.stamp : nullptr);
        OfferJournal(p.rawPath, std::move(base));
      } else {
        // Nothing was read: keeping the pad open would save the previous notes over this
        // file. A raw record file that was there before stays for the user.
        p.unreadablePadfile.clear();
        LeavePadState(extracted.ok);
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
  FileDialog request{Tr("Load File", "Charger fichier"), kPadFilter, "qmz", "", ""};
  std::string chosen = Sys().window->OpenFileDialog(request);
  if (chosen.empty()) return;
  const std::string previousPath = p.padfilePath;
  p.padfilePath = chosen;
  // A refused open leaves the open pad as it was, its path included.
  if (!OpenPadFile(chosen) && !Notebook().noPad) p.padfilePath = previousPath;
  Sys().kernel->TrimWorkingSet();
  ActivateMainWindow();
}

void NewPad() {
  PadPaths& p = Pads();
  FileDialog request{Tr("Save File", "Enregistrer Fichier"), kPadFilter, "qmz", "", ""};
  const std::string chosen = Sys().window->SaveFileDialog(request);
  if (chosen.empty()) return;
  // The padfile made is named after the raw record file: my.notes.qmz gives my.qmz, which
  // must not replace another padfile.
  if (SaveNameTaken(chosen, Tr("It was not made. Choose another name.",
                               "Il n'a pas été créé. Choisissez un autre nom."))) {
    ActivateMainWindow();
    return;
  }
  if (!Notebook().noPad &&
      !SavePad(Tr("The notes were not saved, so the new padfile was not made.",
                  "Les notes n'ont pas été enregistrées : le nouveau bloc-notes n'a pas été créé.")))
    return;
  const std::string rawPath = RawPathFor(chosen);
  const Outcome made = WriteNewRawRecordFile(rawPath);
  if (!made.ok) {
    ShowErrorInfo(made.error, made.file);
    return;
  }
  // Until the new padfile is open the store holds the pad that was open (or none): a save
  // meanwhile goes to that pad's own padfile.
  const PadPaths open = p;
  const bool ready = ShowPleaseWaitDialog([&rawPath] {
    const Archived archived = ArchivePad(rawPath, RawFile::kDelete);
    if (!archived.ok) {
      ShowErrorInfo(archived.error, archived.file);
      return false;
    }
    StartArchiveProgress(ArchivedText(archived.padfileName));
    return true;
  });
  // A raw record file left by a failed archiving holds no notes.
  if (!ready) Sys().files->DeleteFile(rawPath);
  const bool opened = ready && OpenPadFile(ArchivePathFor(rawPath), BeforeOpen::kNothingToSave);
  if (!opened && !Notebook().noPad) {
    // Saving the store as the new pad would put its notes in the wrong padfile.
    if (open.rawPath.empty()) LeavePadState(false);
    else p = open;
  }
  RefreshRecentFilesMenu();
  Sys().kernel->TrimWorkingSet();
  ActivateMainWindow();
}

// The store straight into the new raw record file and its padfile: the old folder may be
// read-only or full (the reason for a rescue Save As), so nothing is written there. False,
// with nothing left behind, when either file cannot be made.
static bool WritePadCopy(const std::string& rawPath, std::string& padfileName) {
  FileSystem& fs = *Sys().files;
  PadPacker packer(rawPath);
  const Outcome written = WriteRawRecordFile(rawPath, packer.Data());
  if (!written.ok) {
    ShowErrorInfo(written.error, written.file);
    return false;
  }
  const Archived made = ArchivePad(rawPath, RawFile::kKeep, &packer.Packed());
  if (!made.ok) {
    fs.DeleteFile(rawPath);
    ShowErrorInfo(made.error, made.file);
    return false;
  }
  padfileName = made.padfileName;
  return true;
}

void SavePadAs() {
  PadPaths& p = Pads();
  NotebookState& nb = Notebook();
  if (nb.noPad || nb.view != ViewMode::kToc) return;
  FileDialog request{Tr("Save file as...", "Enregistrer fichier sous..."), kPadFilter, "qmz",
                     Sys().kernel->ProgramFolder(), p.padfileName};
  std::string chosen = Sys().window->SaveFileDialog(request);
  if (chosen.empty()) return;
  const std::string copy = RawPathFor(chosen);
  // Under the pad's own name it is a save (a file cannot be copied onto itself).
  if (SameFileName(copy, p.rawPath)) {
    SaveCommand();
    return;
  }
  if (SaveNameTaken(chosen, Tr("It was not saved. Choose another name.",
                               "Il n'a pas été enregistré. Choisissez un autre nom."))) {
    ActivateMainWindow();
    return;
  }
  std::string padfileName;
  const bool made = WritePadCopy(copy, padfileName);
  ShowReady();
  if (!made) return;  // the pad stays open under its old name
  // From here the pad is the new one: its title, paths, recent files, next save and exit.
  FileSystem& fs = *Sys().files;
  // The old working copy is not needed any more; one that cannot go is offered back by the
  // next open of the old padfile, as any leftover.
  fs.DeleteFile(p.rawPath);
  std::string folder, name;
  SplitPath(copy, folder, name);
  p.folder = folder;
  p.padfileName = padfileName;
  p.rawPath = copy;
  p.padfilePath = ArchivePathFor(copy);
  p.unreadablePadfile.clear();
  // What the new padfile holds is the pad as last saved, and the file its next save checks.
  const std::string image = StoreImage();
  PadfileSaveDone(copy, true, image);
  JournalSavedAs(copy, image);
  fs.SetCurrentDir(folder);
  StartArchiveProgress(ArchivedText(padfileName));
  Sys().window->SetTitle("Quillmarks - [" + p.padfileName + "]");
  AddRecentFile(p.padfilePath);
  RefreshRecentFilesMenu();
  ActivateMainWindow();
}

void LeavePadState(bool deleteRawFile) {
  PadPaths& p = Pads();
  MainWindow& w = *Sys().window;
  w.SetPointer(Pointer::kWait);
  if (deleteRawFile && !p.rawPath.empty()) Sys().files->DeleteFile(p.rawPath);
  Notebook().noPad = true;
  CloseFindAllWindow();
  ForgetRemovedNote();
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

void ClosePad() {
  CloseJournal();
  LeavePadState(true);
}

}  // namespace qm
