// Windows that are not built yet: their commands open nothing for now.
#include "shell/features.h"

namespace qm {

void ShowPadProperties() {}
void ShowOptionsDialog(int) {}
void ShowFindDialog() {}
void ShowReplaceDialog() {}
void ShowAesDialog() {}
void OpenContacts() {}
void ToggleLoupe() {}
void OpenPasswordGenerator() {}
void OpenRecorder() {}
void OpenSnapshot() {}
void ShowUserThemesDialog() {}
void ShowExportDialog() {}
void ManageRecentFiles() {}
void FindFlashTick() {}

}  // namespace qm
