// Windows that are not built yet: their commands open nothing for now.
#include "appearance/user_themes_dialog.h"
#include "tools/contacts_window.h"
#include "tools/password_window.h"

namespace qm {

void OpenContacts() {}
void OpenPasswordGenerator() {}
void ShowUserThemesDialog() {}

}  // namespace qm
