// Colour schemes: the ten colour slots of the current scheme and their application.
#pragma once

#include <string>

#include "platform/platform.h"

namespace qm {

struct ThemeColorSet {
  Color ListBack, ListAlternate, ListUrgent, ListCompleted, ListHighlight, ListHighlightText,
      ListText, PageBack, PageText, ToolbarColor;
};

ThemeColorSet& ThemeColors();
// Set whenever settings are read, so the next application repaints the toolbar band.
bool& ToolbarRefresh();

// The six built-in schemes by name; false for any other name. Classic's slot 9 is the
// system's button-shadow colour at the time of the call.
bool BuiltInScheme(const std::string& name, ThemeColorSet& colors);
// Ten decimal lines of a ".rgb" file; missing lines are 0.
ThemeColorSet ParseThemeFile(const std::string& text);
// Makes the named scheme ("Classic" ... "Sunny", "~User~") current and shows it everywhere.
void ApplyTheme(const std::string& name);
// On while the colours in use came from a user theme.
bool& UserThemeFlag();
// The current colours onto the list, its rows and the page.
void ApplyListColors();

}  // namespace qm
