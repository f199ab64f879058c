// The working journal's life: scheduled by changes, written on the workers, deleted at a save
// or a close, offered at an open.
#include "shell/journal_keeper.h"

#include <algorithm>
#include <memory>

#include "base/ids.h"
#include "notebook/toc.h"
#include "pad/journal.h"
#include "pad/pad.h"
#include "pad/padfile.h"
#include "platform/platform.h"
#include "ui/lang.h"
#include "ui/report.h"

namespace qm {

namespace {

// Whatever was typed 2 s before a crash is on disk: 1.5 s after the last change, and every
// 1.5 s while typing goes on (a write costs the typing about half a millisecond), leaving the
// rest of the 2 s for the write itself.
constexpr unsigned kIdleMs = 1500;
constexpr unsigned kBurstMs = 1500;

struct JournalKeeper {
  bool active = false;  // a pad is open and journalled
  bool burst = false;   // the burst timer runs
  bool onDisk = false;  // a journal of this pad may be on disk
  std::string path;
  JournalBase base;
  std::string written;  // the bytes last handed to the writer
  std::unique_ptr<JournalWriter> writer = std::make_unique<JournalWriter>();
  std::unique_ptr<NoteRecord> kept = std::make_unique<NoteRecord>();  // a record: not on the stack
};

JournalKeeper& Keeper() {
  static JournalKeeper* keeper = new JournalKeeper;  // outlives every static that may write
  return *keeper;
}

void StopTimers() {
  Sys().window->KillTimer(kTimerJournalIdle);
  Sys().window->KillTimer(kTimerJournalBurst);
  Keeper().burst = false;
}

// The notes of now against the base. The page is folded into its note the way StorePage does
// (nothing for an empty page), in the store itself for the moment of the comparison and put
// back after: a copy of one record instead of the whole pad.
std::string BytesNow() {
  JournalKeeper& k = Keeper();
  const NotebookState& nb = Notebook();
  PadStore& store = Store();
  if (nb.view != ViewMode::kPage || !nb.pageChanged) return JournalBytes(k.base, store);
  Page& page = *Sys().page;
  const std::string text = page.Text();
  if (text.empty()) return JournalBytes(k.base, store);
  NoteRecord& note = store.notes[std::clamp(nb.currentNote, 0, kNoteCount - 1)];
  struct PutBack {
    NoteRecord& note;
    const NoteRecord& kept;
    ~PutBack() { note = kept; }
  };
  *k.kept = note;
  PutBack putBack{note, *k.kept};
  int start = 0, end = 0;
  page.GetSelection(start, end);
  note.caretLine = page.LineFromChar(start);
  // The page never holds more than a note; the record's own cut covers the rest.
  note.SetText(text);
  return JournalBytes(k.base, store);
}

// Hands the deletion to the writer after what it still holds, and waits for it.
void DeleteJournal() {
  JournalKeeper& k = Keeper();
  if (!k.onDisk) return;
  k.writer->Write(k.path, std::string());
  k.writer->Wait();
  k.onDisk = k.writer->LastFailure() != 0;
  k.written.clear();
}

std::string FileNameOf(const std::string& path) {
  std::string folder, name;
  SplitPath(path, folder, name);
  return name;
}

// Renames the journal to name + ".old", over an older one. A journal that cannot be moved
// aside stays as it is and this pad is not journalled: a write would replace it.
bool SetJournalAside(const std::string& path) {
  if (Sys().files->ReplaceFile(path, path + ".old")) return true;
  ShowErrorInfo(Sys().kernel->LastError(), path,
                Tr("It was left as it is: what is changed now is not journalled until the pad is opened again.",
                   "Il a été laissé tel quel : les modifications ne sont pas journalisées avant la "
                   "prochaine ouverture du bloc-notes."));
  return false;
}

bool AskToRecover(const std::string& path) {
  const int answer = Sys().window->MessageBox(
      Tr("Unsaved changes from ", "Des modifications non enregistrées de ") + path +
          Tr(" were found.\r\nRecover them?\r\n(No keeps them aside as ",
             " ont été trouvées.\r\nLes récupérer ?\r\n(Non les garde de côté sous le nom ") +
          FileNameOf(path) + ".old)",
      "Quillmarks", kMbQuestionYesNo);
  return answer == kIdYes;
}

}  // namespace

void JournalChanged() {
  JournalKeeper& k = Keeper();
  if (!k.active) return;
  MainWindow& w = *Sys().window;
  w.SetTimer(kTimerJournalIdle, kIdleMs);
  if (k.burst) return;
  w.SetTimer(kTimerJournalBurst, kBurstMs);
  k.burst = true;
}

void JournalTick() {
  StopTimers();
  JournalKeeper& k = Keeper();
  if (!k.active) return;
  std::string bytes = BytesNow();
  // The same notes again need no write, unless the last one failed.
  if (bytes == k.written && k.writer->LastFailure() == 0) return;
  k.written = bytes;
  k.onDisk = true;
  k.writer->Write(k.path, std::move(bytes));
}

void StopJournal() {
  StopTimers();
  Keeper().active = false;
}

void OfferJournal(const std::string& rawPath, JournalBase base) {
  StopJournal();
  JournalKeeper& k = Keeper();
  FileSystem& fs = *Sys().files;
  k.path = JournalPathFor(rawPath);
  k.base = std::move(base);
  k.written.clear();
  k.onDisk = false;
  // Writes to this path still running for an earlier open of the same pad end first.
  k.writer->Wait();
  if (fs.FileSize(k.path) >= 0) {
    std::string bytes;
    const Journal journal = fs.ReadFile(k.path, bytes, kMaxJournalBytes + 1) ? ReadJournal(bytes) : Journal{};
    if (!journal.ok) {
      // What may still be recovered by hand is never destroyed.
      if (!SetJournalAside(k.path)) return;
    } else if (!JournalHoldsChanges(journal, Store())) {
      fs.DeleteFile(k.path);
    } else if (AskToRecover(k.path)) {
      ApplyJournal(journal, Store());
      FillToc();
      k.onDisk = true;
    } else if (!SetJournalAside(k.path)) {
      return;
    }
  }
  k.active = true;
}

void JournalSaved(const std::string& image) {
  JournalKeeper& k = Keeper();
  if (!k.active) return;
  StopTimers();
  DeleteJournal();
  k.base = JournalBase(image);
  // Typing on the page that the save did not take is still to be journalled.
  if (Notebook().view == ViewMode::kPage && Notebook().pageChanged) JournalChanged();
}

void JournalSavedAs(const std::string& rawPath, const std::string& image) {
  JournalSaved(image);
  JournalKeeper& k = Keeper();
  if (!k.active) return;
  k.writer->Wait();
  k.path = JournalPathFor(rawPath);
  k.written.clear();
  k.onDisk = false;
}

void CloseJournal() {
  if (!Keeper().active) return;
  DeleteJournal();
  StopJournal();
}

void WaitForJournal() { Keeper().writer->Wait(); }

void ResetJournalKeeper() {
  JournalKeeper& k = Keeper();
  k.writer->Wait();
  k.active = k.burst = k.onDisk = false;
  k.path.clear();
  k.base = JournalBase();
  k.written.clear();
  k.writer = std::make_unique<JournalWriter>();
}

}  // namespace qm
