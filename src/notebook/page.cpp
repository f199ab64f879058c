// The note page's commands: previous and next note, timestamp, font, printing, autoscroll,
// the context menu and web addresses.
#include "notebook/page.h"

#include <algorithm>

#include "base/text_rules.h"
#include "notebook/toc.h"
#include "pad/pad.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "settings/timestamp.h"
#include "ui/behaviours.h"
#include "base/ids.h"
#include "ui/lang.h"

namespace qm {

// Autoscroll steps a line a second and rests longer at each restart.
constexpr unsigned kScrollPeriod = 1000, kScrollRestartPeriod = 2000;
// A twip is 1/1440 inch, so the margin is about 0.53 inch, or 13.6 mm.
constexpr int kPrintMarginTwips = 770;

void UpdateCharCount() {
  if (Notebook().view != ViewMode::kPage) return;
  Kernel& k = *Sys().kernel;
  std::string count = k.ByteSizeText(int64_t(Sys().page->TextLength()));
  Sys().window->SetStatusText(0, count + " / " + k.ByteSizeText(kPageLimit) +
                                     Tr(" in this note", " dans cette note"));
}

std::string ClockText() {
  Kernel& k = *Sys().kernel;
  return k.FormatDate("dddd',' dd MMMM yyyy") + " (" + k.FormatTime("HH':'mm") + ")";
}

// Text shorter than kTextFieldSize comes back unchanged. Longer text is cut to kTextFieldSize - 1
// bytes, and the user is told how many were lost: 32770 bytes keep 32767 and lose 3, or lose 4
// when the last kept byte would be a '\r'.
std::string FitPageText(const std::string& text) {
  if (text.size() < size_t(kTextFieldSize)) return text;
  size_t n = kTextFieldSize - 1;
  // A cut between '\r' and '\n' would leave half a line break at the end, so the '\r' goes too.
  if (text[n - 1] == '\r') --n;
  Sys().window->MessageBox(
      Tr("This note is longer than a note can hold (32767 bytes, line breaks count two).\r\n",
         "Cette note dépasse la taille d'une note (32767 octets, un saut de ligne compte deux).\r\n") +
          std::to_string(text.size() - n) +
          Tr(" characters at its end were not kept.", " caractères de la fin n'ont pas été gardés."),
      "Info :", kMbInfoOk);
  return text.substr(0, n);
}

PageInputState& PageInput() {
  static PageInputState state;
  return state;
}

void SetPageText(const std::string& text) {
  PageInputState& input = PageInput();
  input.settingText = true;
  Sys().page->SetText(text);
  input.settingText = false;
  // Read back from the page, so that it is in the same measure as the lengths
  // TakeBackInputPastLimit compares it with.
  input.knownLength = Sys().page->TextLength();
}

// Growth is measured against the last known length. With 32760 known, a paste of 20 gives 32780:
// the excess is min(20, 14) = 14, and the 14 characters before the caret go, leaving 32766. A note
// loaded at 32767 that gets one more character loses min(1, 2) = 1 and is back at 32767.
bool TakeBackInputPastLimit() {
  Page& page = *Sys().page;
  PageInputState& input = PageInput();
  int length = page.TextLength();
  int grown = length - input.knownLength;
  // Updated before any return, so that deletions and the program's own text move the base as well.
  // It also covers the removal below: if that is reported as a change, the nested call sees
  // negative growth and stops.
  input.knownLength = length;
  if (input.settingText || grown <= 0 || length <= kPageLimit) return false;
  // A note loaded at 32767 bytes keeps them; only the input's part past the limit goes.
  int excess = std::min(grown, length - kPageLimit);
  int start = 0, end = 0;
  page.GetSelection(start, end);
  // With fewer characters before the caret than the excess, nothing is removed, yet the result is
  // still true.
  if (start >= excess) {
    page.SetSelection(start - excess, start);
    page.ReplaceSelection("");
  }
  input.knownLength = page.TextLength();
  return true;
}

static void ShowNoteNumber(int row) { Sys().window->SetStatusText(1, "# " + std::to_string(row + 1)); }

// Stores the page, then steps one row up: from row 4 to row 3, shown as "# 4". From row 0 it
// switches to the table of contents and keeps row 0 selected. The changed page must be stored
// before it is cleared, because SelectNote then loads another note over it.
void PreviousNote() {
  NotebookState& nb = Notebook();
  if (nb.noPad) return;
  ColorList& list = *Sys().list;
  int row = StoreChangedPage();
  Sys().page->SetText("");
  --row;
  bool toToc = row < 0;
  if (toToc) {
    row = 0;
    nb.view = ViewMode::kToc;
  }
  list.Select(row);
  SelectNote();
  UpdateCharCount();
  ShowNoteNumber(row);
  if (toToc) {
    // SelectNote has just coloured the status bar by the note's state; the list view uses the
    // default colour, so this must come after it.
    Sys().window->SetStatusBackground(kDefaultColor);
    ShowView();
  } else {
    SetStatusColorByState();
  }
}

// The step is taken only in page view; from the list, the selected row itself is loaded. On the
// last row, 49 goes back to 48 and up again, so note 50 stays current and is reloaded.
void NextNote() {
  NotebookState& nb = Notebook();
  if (nb.noPad) return;
  ColorList& list = *Sys().list;
  int row = std::min(StoreChangedPage(), kNoteCount - 1);
  Sys().page->SetText("");
  if (nb.view == ViewMode::kPage) {
    if (row == kNoteCount - 1) row = kNoteCount - 2;
    ++row;
  }
  nb.view = ViewMode::kPage;
  list.Select(row);
  // LoadPage picks its record by currentNote, which has to be set by hand here because SelectNote
  // is not called.
  nb.currentNote = row;
  LoadPage();
  UpdateCharCount();
  ShowNoteNumber(row);
  SetStatusColorByState();
}

// The stamp goes in through the clipboard, as a paste, and stays there (with both parts off,
// an empty text). A clipboard that will not take it would paste what it held instead.
void InsertTimestamp() {
  const std::string stamp = BuildTimestamp();
  if (!Sys().desktop->SetClipboardText(stamp)) return;
  Sys().page->Paste();
}

// The settings and the view font change together, and only when the dialog is accepted with a face
// name. Trimming and reactivating the window happen after a cancel too.
void ChooseFont() {
  Settings& s = Config();
  FontChoice font{s.Font, 8, 700, 0};
  if (Sys().desktop->ChooseFontDialog(font) && !font.face.empty()) {
    s.Font = font.face;
    s.FontSize = font.size;
    s.Fontweight = font.weight;
    s.Fontflags = font.flags;
    Sys().desktop->SetViewFont(font);
  }
  Sys().kernel->TrimWorkingSet();
  ActivateMainWindow();
}

void PrintPage() {
  NotebookState& nb = Notebook();
  // The page control holds the selected note's text in the list view as well, because SelectNote
  // loads it there; the view check is what keeps the command from printing then.
  if (nb.noPad || nb.view != ViewMode::kPage) return;
  Sys().desktop->PrintText(Sys().page->Text(), "(Untitled)", kPrintMarginTwips);
  Sys().kernel->TrimWorkingSet();
  ActivateMainWindow();
}

// Starting sets only the step timer; AutoscrollTick then chains the others. Stopping has to kill
// all three, since it can come at any point of the cycle.
void ToggleAutoscroll() {
  if (Notebook().noPad) return;
  MainWindow& w = *Sys().window;
  bool& on = Notebook().autoscroll;
  on = !on;
  w.CheckMenuItem(kCmdAutoscroll, on);
  if (!on) {
    for (int t : {kTimerScrollPause, kTimerScrollStep, kTimerScrollRestart}) w.KillTimer(t);
    w.SetPointer(Pointer::kArrow);
    w.SetStatusText(0, "Autoscroll stopped");
    ActivateMainWindow();
  } else {
    w.SetTimer(kTimerScrollStep, kScrollPeriod);
    w.SetStatusText(0, "Press [F2] to stop");
  }
}

// Each tick kills its own timer and starts the next one: step, pause, restart, then step again.
// The first line scrolls after 1 second and the following ones 1 + 2 + 1 = 4 seconds apart.
void AutoscrollTick(int timer) {
  MainWindow& w = *Sys().window;
  w.KillTimer(timer);
  bool on = Notebook().autoscroll;
  if (timer == kTimerScrollStep) {
    if (on) Sys().page->ScrollLines(1);
    w.SetTimer(kTimerScrollPause, kScrollPeriod);
  } else if (timer == kTimerScrollPause) {
    // With autoscroll off the chain ends here, as no further timer is set.
    if (on) w.SetTimer(kTimerScrollRestart, kScrollRestartPeriod);
  } else if (timer == kTimerScrollRestart) {
    w.SetTimer(kTimerScrollStep, kScrollPeriod);
  }
}

void PageContextMenu(int x, int y) {
  bool en = InterfaceEnglish();
  auto T = [en](const char* e, const char* f) { return std::string(en ? e : f); };
  std::vector<MenuEntry> items = {{kCtxUndo, T("&Undo", "&Défaire"), {}},
                                  {},
                                  {kCtxCut, T("Cu&t", "Cou&per"), {}},
                                  {kCtxCopy, T("&Copy", "&Copier"), {}},
                                  {kCtxPaste, T("&Paste", "Co&ller"), {}},
                                  {},
                                  {kCtxSelectAll, T("Select &All", "Tout &Selectionner"), {}},
                                  {},
                                  {kCtxVisitUrl, T("&Visit URL", "&Visiter URL"), {}}};
  int command = Sys().window->TrackPopupMenu(items, x, y);
  // 0 means the menu was closed without a choice.
  if (command) PageCommand(command);
}

size_t AddressStart(const std::string& line) {
  size_t https = FindFoldedAscii(line, "https://"), http = FindFoldedAscii(line, "http://");
  // npos is the largest size_t, so the minimum picks the scheme that was found, or the earlier one
  // if both were.
  size_t start = std::min(https, http);
  if (start == std::string::npos) start = line.find("www.");
  return start;
}

// fromAddress must already begin at the address. Only a space or '\r' ends it, so a tab or a
// closing bracket stays in.
std::string AddressInLine(const std::string&, const std::string& fromAddress) {
  size_t end = fromAddress.find_first_of(" \r");
  return end == std::string::npos ? fromAddress : fromAddress.substr(0, end);
}

// Reads the line by selecting it, because the page gives out part of its text only as a selection
// here; the selection is hidden meanwhile so that these moves do not show.
void LaunchLineUrl() {
  Page& page = *Sys().page;
  page.HideSelection(true);
  int s = 0, e = 0;
  page.GetSelection(s, e);
  int line = page.LineFromChar(s);
  int b = page.LineIndex(line);
  // The length is asked for by a character position in the line, not by the line's number.
  int n = page.LineLength(b);
  page.SetSelection(b, b + n);
  std::string text = page.SelectedText();
  size_t start = AddressStart(text);
  if (start != std::string::npos) {
    int from = b + int(start);
    // The same length n counted from the address can run past the line: a line at 100 with 30
    // characters and the address at 10 selects 110 to 140, though the line ends at 130.
    // AddressInLine cuts the surplus at the '\r'.
    page.SetSelection(from, from + n);
    std::string address = AddressInLine(text, page.SelectedText());
    if (!address.empty()) VisitUrl(address);
  }
  page.HideSelection(false);
}

// "System default" goes straight to the shell. Otherwise the configured browser runs if its path
// is an existing file; if not, the shell takes over, unless BrowserAlways is 1, when an error is
// shown and nothing opens.
void VisitUrl(const std::string& address) {
  const Settings& s = Config();
  if (s.onStartHideMain == 1) SendToTray();
  Desktop& d = *Sys().desktop;
  if (s.Browser == "System default") {
    d.ShellOpen(address);
    return;
  }
  // An empty path is treated as a missing file without asking the file system.
  uint32_t attributes = s.Browser.empty() ? kInvalidAttributes : Sys().files->GetAttributes(s.Browser);
  if (attributes != kInvalidAttributes && !(attributes & kAttrDirectory)) {
    d.RunProgram(s.Browser, address);
  } else if (s.BrowserAlways != 1) {
    d.ShellOpen(address);
  } else {
    Sys().window->MessageBox(
        Tr("Couldn't execute :\r\n", "Impossible d'éxécuter :\r\n") + s.Browser +
            Tr("\r\nPath is invalid or File is missing...", "\r\nChemin d'accès invalide ou fichier manquant..."),
        Tr("Error", "Erreur"), kMbInfoOk, false);
  }
}

// Menu and context commands share one case each. Undo and the clipboard commands are ignored
// outside page view, where the page control is hidden but still holds a note.
void PageCommand(int command) {
  Page& page = *Sys().page;
  bool pageView = Notebook().view == ViewMode::kPage;
  switch (command) {
    case kCmdUndo: case kCtxUndo: if (pageView) page.Undo(); break;
    case kCmdCut: case kCtxCut: if (pageView) page.Cut(); break;
    case kCmdCopy: case kCtxCopy: if (pageView) page.Copy(); break;
    case kCmdPaste: case kCtxPaste: if (pageView) page.Paste(); break;
    case kCmdSelectAll: case kCtxSelectAll:
      if (pageView) page.HideSelection(false);
      // 0 to -1 is the edit control's convention for the whole text.
      page.SetSelection(0, -1);
      break;
    case kCtxVisitUrl: VisitUrl(page.SelectedText()); break;
    default: break;
  }
}

void LoadPage() {
  NotebookState& nb = Notebook();
  if (nb.noPad) return;
  // The clamp keeps the read inside the store; currentNote itself is not corrected.
  NoteRecord& record = Store().notes[std::clamp(nb.currentNote, 0, kNoteCount - 1)];
  Page& page = *Sys().page;
  // Goes through SetPageText so that a stored note of 32767 bytes is not trimmed as input past the
  // limit.
  SetPageText(record.Text());
  page.PutCaretOnLine(record.caretLine, true);
  ActivateMainWindow();
  page.PutCaretOnLine(record.caretLine, false);
}

// Writes to the note in currentNote but rebuilds the list row of the selection, so the two must
// agree when it is called.
void StorePage() {
  NotebookState& nb = Notebook();
  if (nb.noPad) return;
  Page& page = *Sys().page;
  int start = 0, end = 0;
  page.GetSelection(start, end);
  std::string text = page.Text();
  int note = nb.currentNote + 1;
  if (!text.empty()) {
    // The whole record is read first so that the fields not set here, such as the urgent or
    // completed state, survive the write.
    NoteRecord record = ReadNote(note);
    record.caretLine = page.LineFromChar(start);
    record.SetText(FitPageText(text));
    WriteNote(note, record);
  }
  int row = SelectedRowOrFirst();
  RebuildRowFromPage(row, text);
  // The rebuild deletes and reinserts the row, so the selection is set again.
  Sys().list->Select(row);
}

}  // namespace qm
