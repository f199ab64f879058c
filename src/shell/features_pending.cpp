// Windows that are not built yet: their commands open nothing for now.
#include "shell/features.h"

namespace qm {

void ShowPadProperties() {}
void ShowOptionsDialog(int) {}
void ShowAesDialog() {}
void OpenContacts() {}
void ToggleLoupe() {}
void OpenPasswordGenerator() {}
void OpenRecorder() {}
void OpenSnapshot() {}
void ShowUserThemesDialog() {}
void ShowExportDialog() {}

}  // namespace qm
