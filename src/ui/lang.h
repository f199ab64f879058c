// The language rule: EnglishLang 1 is English, any other value French.
#pragma once

#include <string>

namespace qm {

bool English();
// The English or the French text, by the language setting at the time of the call.
inline const char* Tr(const char* english, const char* french) { return English() ? english : french; }

// Windows, menus and dialogs keep the language of the start (a change takes effect after a
// restart); messages follow the setting as it is when they are shown.
void FixInterfaceLanguage();
// 1 English, 0 French, -1 follow the setting (before the start has fixed it).
void SetInterfaceLanguage(int language);
bool InterfaceEnglish();
inline const char* TrUi(const char* english, const char* french) { return InterfaceEnglish() ? english : french; }

}  // namespace qm
