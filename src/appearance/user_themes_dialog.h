// The "User Themes" dialog: builds and picks colour theme files.
#pragma once

namespace qm {

// Command kCmdUserThemes.
void ShowUserThemesDialog();

}  // namespace qm
