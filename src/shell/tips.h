// The tip of the day and the language change.
#pragma once

#include <string>

namespace qm {

// Tip of the day number index (0 to 9) in the current language.
std::string TipOfTheDay(int index);
// Attaches a tip drawn from the platform's random source to the status bar.
void ShowTipOfTheDay();
// Commands kCmdEnglish and kCmdFrench: the setting changes now, the interface at the next start.
void ChangeLanguage(bool english);

}  // namespace qm
