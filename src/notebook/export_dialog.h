// The text export dialog: notes to text files.
#pragma once

namespace qm {

// Command kCmdExport, toolbar Export.
void ShowExportDialog();

}  // namespace qm
