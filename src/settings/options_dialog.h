// The options dialog: every setting on tabs, and the about tab.
#pragma once

namespace qm {

// The tab shown first.
constexpr int kOptionsFirstTab = 0;
constexpr int kOptionsAboutTab = 3;

// Commands kCmdOptions and kCmdAbout, toolbar Options and About.
void ShowOptionsDialog(int tab);

}  // namespace qm
