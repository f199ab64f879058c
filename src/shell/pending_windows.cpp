// Windows that are not built yet: their commands open nothing for now.
#include "appearance/user_themes_dialog.h"
#include "notebook/export_dialog.h"
#include "notebook/properties_dialog.h"
#include "tools/contacts_window.h"
#include "tools/password_window.h"

namespace qm {

void ShowPadProperties() {}
void OpenContacts() {}
void OpenPasswordGenerator() {}
void ShowUserThemesDialog() {}
void ShowExportDialog() {}

}  // namespace qm
