// Changes since the last save, the question of Close, and the conflict copy before a save.
#include "shell/pad_guard.h"

#include <cstring>

#include "notebook/toc.h"
#include "pad/pad.h"
#include "pad/padfile.h"
#include "platform/platform.h"
#include "shell/pad_commands.h"
#include "ui/lang.h"
#include "ui/report.h"
#include "ui/shell_state.h"

namespace qm {

namespace {

std::string NameOf(const std::string& path) {
  std::string folder, name;
  SplitPath(path, folder, name);
  return name;
}

// A record's caret line is where the caret last stood, not part of the note.
constexpr size_t kCaretOffset = offsetof(NoteRecord, caretLine);
constexpr size_t kAfterCaret = kCaretOffset + sizeof(int32_t);

bool SameNotes(const std::string& image, const PadStore& store) {
  if (image.size() != sizeof store) return false;
  const char* now = reinterpret_cast<const char*>(&store);
  for (size_t at = 0; at < image.size(); at += kRecordSize) {
    if (std::memcmp(image.data() + at, now + at, kCaretOffset) != 0 ||
        std::memcmp(image.data() + at + kAfterCaret, now + at + kAfterCaret, kRecordSize - kAfterCaret) != 0)
      return false;
  }
  return true;
}

// The page's text differs from its note's as leaving the page would store it. The page reports
// the program's own text as a change too, so the text itself decides; an empty page is never
// stored into its note.
bool PageHasEdit() {
  const NotebookState& nb = Notebook();
  if (nb.view != ViewMode::kPage || !nb.pageChanged) return false;
  const std::string text = Sys().page->Text();
  if (text.empty()) return false;
  const NoteRecord note = ReadNote(nb.currentNote + 1);
  NoteRecord stored = note;
  stored.SetText(text);
  return stored.Text() != note.Text();
}

void TakeStamp(const std::string& rawPath) {
  SavedPad& s = LastSaved();
  s.stampPath = ArchivePathFor(rawPath);
  s.stamp = ReadPadfileStamp(s.stampPath);
}

}  // namespace

SavedPad& LastSaved() {
  static SavedPad saved;
  return saved;
}

void RememberOpenedPad(const std::string& rawPath, bool storeIsPadfile) {
  RememberOpenedPad(rawPath, storeIsPadfile, storeIsPadfile ? StoreImage() : std::string(), std::string(), nullptr);
}

void RememberOpenedPad(const std::string& rawPath, bool storeIsPadfile, const std::string& image,
                       const std::string& readPath, const PadfileStamp* readStamp) {
  SavedPad& s = LastSaved();
  if (storeIsPadfile) s.image = image;
  else s.image.clear();
  s.keptCopy.clear();
  if (readStamp && readPath == ArchivePathFor(rawPath)) {
    s.stampPath = readPath;
    s.stamp = *readStamp;
  } else {
    TakeStamp(rawPath);
  }
}

void ForgetSavedNotes() { LastSaved().image.clear(); }

bool PadHasChanges() {
  if (Notebook().noPad || Pads().rawPath.empty()) return false;
  return PageHasEdit() || !SameNotes(LastSaved().image, Store());
}

void CloseCommand() {
  if (!PadHasChanges()) {
    ClosePad();
    return;
  }
  const std::string name = Pads().padfileName;
  const int answer = Sys().window->MessageBox(
      Tr("Save the changes to ", "Enregistrer les modifications de ") + name +
          Tr(" before closing?", " avant de fermer ?"),
      "Quillmarks", kMbQuestionYesNoCancel);
  if (answer != kIdYes && answer != kIdNo) return;
  if (answer == kIdYes) {
    if (Notebook().view == ViewMode::kPage) StoreChangedPage();
    if (!SavePad(Tr("The notes were not saved, so the pad stays open.",
                    "Les notes n'ont pas été enregistrées : le bloc-notes reste ouvert.")))
      return;
  }
  ClosePad();
}

bool KeepPadfileChangedElsewhere(const std::string& rawPath,
                                 const std::function<std::string(uint32_t)>& consequence) {
  SavedPad& s = LastSaved();
  s.keptCopy.clear();
  const std::string padfile = ArchivePathFor(rawPath);
  // A file this program never read or wrote is written as before; one that is gone has
  // nothing to keep.
  if (s.stampPath != padfile) return true;
  const PadfileStamp now = ReadPadfileStamp(padfile);
  if (!now.present || SameStamp(now, s.stamp)) return true;
  std::string copy;
  if (!KeepConflictCopy(padfile, copy)) {
    const uint32_t code = Sys().kernel->LastError();
    ShowErrorInfo(code, copy.empty() ? padfile : copy,
                  NameOf(padfile) +
                      Tr(" was changed by another program, and that version could not be kept, so the notes "
                         "were not saved over it. ",
                         " a été modifié par un autre programme et cette version n'a pu être gardée : les notes "
                         "n'y ont pas été enregistrées. ") +
                      consequence(code));
    return false;
  }
  // That version is safe in its copy: a save that fails now and is tried again keeps no
  // second copy of it.
  s.stamp = now;
  s.keptCopy = copy;
  return true;
}

void PadfileSaveDone(const std::string& rawPath, bool saved, const std::string& image) {
  SavedPad& s = LastSaved();
  if (saved) {
    s.image = image;
    TakeStamp(rawPath);
  }
  const std::string copy = s.keptCopy;
  s.keptCopy.clear();
  // At the end of the session no box can wait for an answer; the copy is there all the same.
  if (copy.empty() || Shell().shutDown) return;
  const std::string name = NameOf(ArchivePathFor(rawPath));
  Sys().window->MessageBox(
      name +
          Tr(" was changed by another program since it was last opened or saved.\r\nThat version was kept as:\r\n",
             " a été modifié par un autre programme depuis sa dernière ouverture ou sauvegarde.\r\n"
             "Cette version a été gardée sous :\r\n") +
          copy +
          (saved ? Tr("\r\nYour notes were saved into ", "\r\nVos notes ont été enregistrées dans ") + name + "."
                 : Tr("\r\nYour notes were not saved into ", "\r\nVos notes n'ont pas été enregistrées dans ") +
                       name + "."),
      "Info", kMbInfoOk);
}

}  // namespace qm
