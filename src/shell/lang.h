// The language rule: EnglishLang 1 is English, any other value French.
#pragma once

#include <string>

namespace qm {

bool English();
// The English or the French text, by the language setting at the time of the call.
inline const char* Tr(const char* english, const char* french) { return English() ? english : french; }

// Tip of the day number index (0 to 9) in the current language.
std::string TipOfTheDay(int index);
// Attaches a tip drawn at random to the status bar.
void ShowTipOfTheDay();
// Commands 10060 (1) and 10061 (0): the setting changes now, the interface at the next start.
void ChangeLanguage(int english);

}  // namespace qm
