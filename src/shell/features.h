// Operations the dispatcher calls whose windows live in their own modules. Each is defined
// where its window is built; until then the command opens nothing.
#pragma once

namespace qm {

void ShowPadProperties();            // 10009
void ShowOptionsDialog(int tab);     // 10014, 10043, toolbar 13 and 15
void ShowFindDialog();               // 10022, toolbar 6
void ShowReplaceDialog();            // 10023, toolbar 7
void ShowAesDialog();                // 10036
void OpenContacts();                 // 10037
void ToggleLoupe();                  // 10038
void OpenPasswordGenerator();        // 10039
void OpenRecorder();                 // 10040
void OpenSnapshot();                 // 10041
void ShowUserThemesDialog();         // 10059
void ShowExportDialog();             // 10063, toolbar 26
void ShowRecentFilesMenu();          // toolbar 27
void OpenRecentFile(int entry);      // 10044 to 10048
void ManageRecentFiles();            // 10064
// Timer 7: the find step's status colour.
void FindFlashTick();

}  // namespace qm
