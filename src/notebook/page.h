// The note page: its commands, notifications and the handling of web addresses.
#pragma once

#include <string>

namespace qm {

constexpr int kPageLimit = 32766;

// Status bar, left part: "1.26 KB / 31.9 KB in this note" (page view only).
void UpdateCharCount();
// "Sunday, 20 December 2026 (22:38)" in the user's language.
std::string ClockText();

void PreviousNote();
void NextNote();
void InsertTimestamp();
void ChooseFont();
void PrintPage();
void ToggleAutoscroll();
// The timers of the autoscroll cycle.
void AutoscrollTick(int timer);
// The popup menu of the page at a client position of the main window.
void PageContextMenu(int x, int y);
// The address on the caret's line (Ctrl + left click).
void LaunchLineUrl();
void VisitUrl(const std::string& address);
// The address in a line: from the first "https://" or "http://" (either letter case), else
// "www.", up to a blank or a line break; empty when there is none.
std::string AddressInLine(const std::string& line, const std::string& fromAddress);
// Index of the address's start in a line, or npos.
size_t AddressStart(const std::string& line);
// Undo, Cut, Copy, Paste, Select All and Visit URL, by menu or context command (menu, toolbar and context commands).
void PageCommand(int command);
// Cuts a page text that no longer fits a note record, and says so.
std::string FitPageText(const std::string& text);
// What the page's change notifications need to know of the text the program put there. Only
// a change that makes the page longer can be input past the limit, and the page reports the
// program's own text as a change too, while it is being set.
struct PageInputState {
  int knownLength = 0;       // the page's length after the program set it and after each change
  bool settingText = false;  // the program is putting a note's text into the page
};
PageInputState& PageInput();

// Puts a note's own text into the page. A note may hold one byte more than the page's limit;
// that text is the note as stored, no input past the limit.
void SetPageText(const std::string& text);
// For each change of the page's text: takes back, from just before the caret, what an input
// put past the limit (some rich edit versions let a paste run past it); true when the change
// grew the page past the limit, so that the input was refused in part or whole.
bool TakeBackInputPastLimit();

// The transfers between the current note and the page.
void LoadPage();
void StorePage();

}  // namespace qm
