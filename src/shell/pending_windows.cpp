// Windows that are not built yet: their commands open nothing for now.
#include "notebook/export_dialog.h"
#include "notebook/properties_dialog.h"
#include "tools/aes_dialog.h"
#include "tools/contacts_window.h"
#include "tools/loupe_window.h"
#include "tools/password_window.h"
#include "tools/recorder_window.h"
#include "tools/snapshot_window.h"

namespace qm {

void ShowPadProperties() {}
void ShowAesDialog() {}
void OpenContacts() {}
void ToggleLoupe() {}
void OpenPasswordGenerator() {}
void OpenRecorder() {}
void OpenSnapshot() {}
void ShowExportDialog() {}

}  // namespace qm
