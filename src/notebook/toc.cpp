// The table of contents view: filling and colouring the list, the selection, switching
// between the list and the page, and the search box.
#include "notebook/toc.h"

#include <string>

#include "appearance/theme.h"
#include "base/text_rules.h"
#include "notebook/page.h"
#include "pad/pad.h"
#include "platform/platform.h"
#include "ui/behaviours.h"
#include "ui/lang.h"
#include "ui/window_state.h"

namespace qm {

// A fallback for reading only: the list's selection is not changed, and an empty list also gives
// 0. Callers that need the row selected must select it themselves.
int SelectedRowOrFirst() {
  int row = Sys().list->Selected();
  return row < 0 ? 0 : row;
}

// The colour is read before the row is deleted and goes back with the new text, so an urgent or
// completed mark stays. The selection is not restored here; StorePage and ShowToc select the row
// again afterwards.
void RebuildRowFromPage(int row, const std::string& pageText) {
  ColorList& list = *Sys().list;
  if (row < 0 || row >= list.Count()) return;
  Color color = list.RowColor(row);
  list.DeleteRow(row);
  list.InsertRow(row, TocLine(row + 1, TitleFromPage(pageText)), color);
}

// Rebuilds every row from the store. The closing SelectNote loads a note into the page, so page
// text not yet stored must be saved before this call. Callers that want a particular row select it
// afterwards.
void FillToc() {
  ColorList& list = *Sys().list;
  list.Reserve(kNoteCount);
  list.SetRedraw(false);
  list.Clear();
  for (int n = 1; n <= kNoteCount; ++n)
    list.AddRow(TocLine(n, TitleFromStore(Store().notes[n - 1].Text())), TocRowColor(n - 1));
  // Applied while redraw is still off, so rows and colours appear together.
  ApplyListColors(false);
  list.SetRedraw(true);
  SelectNote();
}

void SetStatusColorByState() {
  int row = SelectedRowOrFirst();
  uint8_t state = row < kNoteCount ? Store().notes[row].state : 0;
  Sys().window->SetStatusBackground(state == kUrgent      ? kUrgentStatus
                                    : state == kCompleted ? kCompletedStatus
                                                          : kDefaultColor);
}

// Makes the list's selection the current note and loads it into the page, replacing what is there;
// a changed page must be stored first. With no valid selection it takes row 0, and with an empty
// list it leaves everything as it was.
void SelectNote() {
  NotebookState& nb = Notebook();
  if (nb.noPad) return;
  ColorList& list = *Sys().list;
  int row = list.Selected();
  if (row < 0 || row > kNoteCount - 1) {
    if (list.Count() == 0) return;
    list.Select(0);
    row = 0;
  }
  nb.currentNote = row;
  Sys().page->SetText("");
  LoadPage();
  const ThemeColorSet& c = ThemeColors();
  uint8_t state = Store().notes[row].state;
  // The highlight would hide the row's own colour, so the selected text takes the colour of the
  // note's mark.
  Color selText = state == kUrgent ? c.ListUrgent : state == kCompleted ? c.ListCompleted : c.ListHighlightText;
  list.SetColors(c.ListBack, c.ListText, c.ListHighlight, selText);
  SetStatusColorByState();
}

// Only brings the controls in line with nb.view, so callers set the view first. In page view the
// left status part is left to UpdateCharCount.
void ShowView() {
  NotebookState& nb = Notebook();
  if (nb.noPad) return;
  MainWindow& w = *Sys().window;
  bool page = nb.view == ViewMode::kPage;
  ApplyCommandStates(page ? WindowState::kPage : WindowState::kToc);
  w.ShowControl(kPageId, page);
  w.ShowControl(kListId, !page);
  // Icon and text together: the bar repaints once for both.
  if (page) {
    w.SetStatus(1, "NOTE_ico", "# " + std::to_string(SelectedRowOrFirst() + 1));
    w.SetFocus(kPageId);
  } else {
    w.SetStatus(1, "TABLE_ico", Tr("TOC", "TDM"));
    ShowClockText();
    w.SetFocus(kListId);
  }
}

// Leaves the no-pad state for an empty page and the list view. It neither fills the list nor loads
// a note.
void EnterPadState() {
  NotebookState& nb = Notebook();
  MainWindow& w = *Sys().window;
  Sys().page->SetText("");
  nb.noPad = false;
  nb.view = ViewMode::kToc;
  ApplyCommandStates(WindowState::kToc);
  w.ShowControl(kListId, true);
  w.ShowControl(kPageId, false);
  w.SetFocus(kListId);
  w.SetStatus(1, "TABLE_ico", Tr("TOC", "TDM"));
  w.Invalidate();
}

// Does not load anything: the page already holds the selected note, put there by SelectNote.
void ShowSelectedPage() {
  NotebookState& nb = Notebook();
  if (nb.noPad) return;
  nb.searchBoxWanted = false;
  // With searchBoxWanted false this hides the box and gives its space back to the list.
  ToggleSearchBox();
  nb.view = ViewMode::kPage;
  UpdateCharCount();
  ShowView();
  SetStatusColorByState();
}

void OpenNote() {
  NotebookState& nb = Notebook();
  if (nb.noPad) return;
  ColorList& list = *Sys().list;
  int row = SelectedRowOrFirst();
  list.Select(row);
  nb.currentNote = row;
  Sys().page->SetText("");
  LoadPage();
  nb.view = ViewMode::kPage;
  ShowView();
  UpdateCharCount();
  Sys().window->SetStatusText(1, "# " + std::to_string(row + 1));
  SetStatusColorByState();
}

// The row is selected before storing because StorePage rebuilds the selected row. Callers use the
// returned row as the starting point for their move.
int StoreChangedPage() {
  NotebookState& nb = Notebook();
  int row = SelectedRowOrFirst();
  Sys().list->Select(row);
  if (nb.pageChanged) StorePage();
  nb.pageChanged = false;
  return row;
}

void ShowToc() {
  NotebookState& nb = Notebook();
  if (nb.noPad) return;
  ColorList& list = *Sys().list;
  int row = StoreChangedPage();
  if (nb.view == ViewMode::kPage) {
    nb.view = ViewMode::kToc;
    // Takes the title from the page, so it has to run before the page is cleared below.
    RebuildRowFromPage(row, Sys().page->Text());
    ShowView();
  }
  Sys().page->SetText("");
  list.Select(row);
  SelectNote();
  Sys().window->SetStatusBackground(kDefaultColor);
}

// For a client height of 500 and a status bar of 20, the list spans 56 to 479 without the box;
// with it, the list ends at 459 and the box fills 459 to 479.
void ToggleSearchBox() {
  MainWindow& w = *Sys().window;
  int width = 0, height = 0;
  w.ClientSize(width, height);
  int status = w.StatusBarHeight();
  if (!Notebook().searchBoxWanted) {
    w.MoveControl(kListId, 0, 56, width, height - status - 57);
    w.ShowControl(kSearchId, false);
    ActivateMainWindow();
    return;
  }
  if (Notebook().view != ViewMode::kToc) return;
  w.MoveControl(kListId, 0, 56, width, height - status - 77);
  w.SetControlText(kSearchId, Tr("<Search TOC>", "<Recherche TDM>"));
  w.MoveControl(kSearchId, 0, height - 41, width, 20);
  w.ShowControl(kSearchId, true);
  // The prompt is selected so that the first key typed replaces it.
  w.SelectAllText(kSearchId);
  w.SetFocus(kSearchId);
}

// Searches the row texts, not the note bodies, from the top on each call and stops at the first
// match. Fewer than three bytes only reset the colours.
void SearchToc() {
  MainWindow& w = *Sys().window;
  ColorList& list = *Sys().list;
  int r = list.Selected();
  std::string text = w.ControlText(kSearchId);
  // Set to the no-match colour first; a match below changes it to green.
  w.SetEditColors(kSearchId, Rgb(0, 0, 0), Rgb(255, 69, 0));
  if (text.size() <= 2) return;
  for (int i = 0; i < kNoteCount && i < list.Count(); ++i) {
    if (FindFoldedAscii(list.RowText(i), text) != std::string::npos) {
      w.SetEditColors(kSearchId, Rgb(0, 0, 0), Rgb(144, 238, 144));
      list.Select(i);
      SelectNote();
      // SelectNote activates the main window through LoadPage, so the focus returns to the box for
      // further typing.
      w.SetFocus(kSearchId);
      return;
    }
  }
  list.Select(r);
}

void ShowClockText() { Sys().window->SetStatusText(0, ClockText()); }

}  // namespace qm
