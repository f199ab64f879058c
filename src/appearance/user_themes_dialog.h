// The "User Themes" dialog: builds and picks colour theme files.
#pragma once

#include <string>

#include "appearance/theme.h"
#include "platform/platform.h"

namespace qm {

// Command kCmdUserThemes.
void ShowUserThemesDialog();

// The table of controls in the interface language (for tests).
DialogLayout UserThemesLayout();

// Whether a typed name can name a theme file "Themes\<name>.rgb" and nothing else: no path
// characters or control characters, no device name, no trailing dot or blank, not empty.
bool UserThemeNameAllowed(const std::string& name);

// The ten slots as the theme file holds them: decimal lines ending in CR LF.
std::string ThemeFileText(const ThemeColorSet& colors);

// Writes a theme file through a temporary file renamed over it, so a failure never leaves a
// short file under the name. False on failure (the system's code kept for LastError).
bool WriteThemeFile(const std::string& path, const ThemeColorSet& colors);

}  // namespace qm
