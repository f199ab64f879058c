// Windows that are not built yet: their commands open nothing for now.
#include "appearance/user_themes_dialog.h"
#include "notebook/export_dialog.h"
#include "notebook/properties_dialog.h"
#include "tools/aes_dialog.h"
#include "tools/loupe_window.h"
#include "tools/recorder_window.h"
#include "tools/snapshot_window.h"

namespace qm {

void ShowPadProperties() {}
void ShowAesDialog() {}
void ToggleLoupe() {}
void OpenRecorder() {}
void OpenSnapshot() {}
void ShowUserThemesDialog() {}
void ShowExportDialog() {}

}  // namespace qm
