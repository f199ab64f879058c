// The language rule.
#include "ui/lang.h"

#include "settings/settings.h"
#include "ui/shell_state.h"

namespace qm {

bool English() { return Config().EnglishLang == 1; }

void FixInterfaceLanguage() { Shell().interfaceLanguage = English() ? 1 : 0; }

void SetInterfaceLanguage(int language) { Shell().interfaceLanguage = language; }

// Any negative value reads the live setting, so both language rules agree until
// FixInterfaceLanguage has run; from then on, whatever is not 1 is French.
bool InterfaceEnglish() {
  int language = Shell().interfaceLanguage;
  return language < 0 ? English() : language == 1;
}

}  // namespace qm
