// Find and replace in the note page; the dialogs are in find_dialog.h.
#pragma once

#include <string>

#include "platform/platform.h"

namespace qm {

constexpr int kFindTextLimit = 254;
constexpr Color kPassedEndColor = Rgb(0, 255, 255);

// Shared by both dialogs for the whole run; nothing of it is saved.
struct FindState {
  std::string searchText, replacementText;  // at most kFindTextLimit characters
  int exact = 0;                            // 1: letter case counts
  int anchor = 0;                           // selection start when the find cycle began
  int wrapped = 0;                          // 1 once the cycle went back to the top
  int findFlash = 0;                        // 1 once "Passed end of text" was shown
};
FindState& Finder();

void ResetFindCycle();
// Selects the next hit after the selection's start, going back to the top once per cycle;
// "Passed end of text" in cyan when the cycle is over.
void FindNext(const std::string& text, bool exact);
// Replaces a non-empty selection, whatever it holds, and selects the next hit behind it.
void ReplaceNext(const std::string& search, const std::string& replacement, bool exact);
// Replaces every hit from the top, never inside text it inserted, as one edit of the page.
void ReplaceAll(const std::string& search, const std::string& replacement, bool exact);

// The most of a text that is remembered: its first kFindTextLimit characters.
std::string Remembered(const std::string& text);
// Timer kTimerFindFlash: the find step's status colour.
void FindFlashTick();

}  // namespace qm
