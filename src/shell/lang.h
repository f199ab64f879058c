// The language rule: EnglishLang 1 is English, any other value French.
#pragma once

#include <string>

namespace qm {

bool English();
// The English or the French text, by the language setting at the time of the call.
inline const char* Tr(const char* english, const char* french) { return English() ? english : french; }

}  // namespace qm
