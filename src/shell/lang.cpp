// The language rule.
#include "shell/lang.h"

#include "settings/settings.h"

namespace qm {

// Chooses between English and French and keeps two answers to that question. Messages and tips
// read the setting at each call, while interface texts read a copy in the shell state, so a change
// of the setting does not leave menus and windows in mixed languages. ChangeLanguage writes the
// setting and leaves the copy alone.
bool English() { return Config().EnglishLang == 1; }

}  // namespace qm
