// The Options window: every setting on four pages (Main, Other, System, About).
#pragma once

#include <string>

#include "platform/platform.h"

namespace qm {

// The pages, in tab order.
enum OptionsPage { kOptionsMain = 0, kOptionsOther = 1, kOptionsSystem = 2, kOptionsAbout = 3 };
constexpr int kOptionsFirstTab = kOptionsMain;
constexpr int kOptionsAboutTab = kOptionsAbout;

// Commands kCmdOptions and kCmdAbout, toolbar Options and About: shows the dialog modally on
// a page; returns when it closes.
void ShowOptionsDialog(int page);

// The table of controls in the interface language (for tests).
DialogLayout OptionsLayout();

// The hint shown in the hint box for the control under the pointer (0: the dialog itself).
std::string OptionsHint(int id);

// What the window keeps from one opening to the next.
struct OptionsWindowState {
  int aboutOffset = 0;  // the About text's scroll position (pixels, 0 or less once scrolling)
};
OptionsWindowState& OptionsWindow();

}  // namespace qm
