// The "PadFile Infos" dialog: facts about the open padfile.
#pragma once

namespace qm {

// Command kCmdProperties.
void ShowPadProperties();

}  // namespace qm
