// The table of contents: filling, selection, the two views and the search box.
#pragma once

#include "pad/pad.h"
#include "base/ids.h"

namespace qm {

// Fixed status-bar colours of urgent and completed notes.
constexpr unsigned kUrgentStatus = 0x4763FF;     // RGB(255, 99, 71)
constexpr unsigned kCompletedStatus = 0x2FFFAD;  // RGB(173, 255, 47)

// The selected row of the list, with "none" taken as row 0.
int SelectedRowOrFirst();
// Replaces a row's TOC line by the one built from a page text (TitleFromPage), keeping the
// row's colour.
void RebuildRowFromPage(int row, const std::string& pageText);
void FillToc();
void SelectNote();
void ShowView();
void OpenNote();
// Leaving the page: selects the selected row (none: row 0), stores the page into its note when
// it changed, clears the flag, and returns the row.
int StoreChangedPage();
void ShowToc();
// Enter in the list or a double click: the selected note's page.
void ShowSelectedPage();
// Status bar background by the current note's state.
void SetStatusColorByState();
// Leaves the no-pad state: the enables, view and status of a freshly opened pad.
void EnterPadState();
void ToggleSearchBox();
void SearchToc();
// The clock text: "Sunday, 20 December 2026 (22:38)".
void ShowClockText();

}  // namespace qm
