// Colour schemes: the ten colour slots of the current scheme and their application.
#pragma once

#include <string>

#include "platform/platform.h"

namespace qm {

struct ThemeColorSet {
  Color ListBack, ListAlternate, ListUrgent, ListCompleted, ListHighlight, ListHighlightText,
      ListText, PageBack, PageText, ToolbarColor;
};

struct AppearanceState {
  ThemeColorSet colors{};
  bool userTheme = false;       // the colours in use came from a user theme
  // The user themes dialog's scheme being edited and the colour dialog's custom colours,
  // kept for the run; the editor starts from Classic.
  ThemeColorSet editColors{};
  bool editColorsSet = false;
  Color customColors[16] = {};
};
AppearanceState& Appearance();
inline ThemeColorSet& ThemeColors() { return Appearance().colors; }

// The built-in schemes in the order of their commands, kCmdThemeFirst onwards.
constexpr const char* kThemeNames[] = {"Classic", "Deepsky", "Midnight", "Olive", "Peru", "Sunny"};
constexpr const char* kUserThemeName = "~User~";
// Clears the marks of the Themes and Lang submenus.
void ClearThemeMarks();

// The six built-in schemes by name; false for any other name. Classic's slot 9 is the
// system's button-shadow colour at the time of the call.
bool BuiltInScheme(const std::string& name, ThemeColorSet& colors);
// Ten decimal lines of a ".rgb" file; missing lines are 0.
ThemeColorSet ParseThemeFile(const std::string& text);
// Makes the named scheme ("Classic" ... "Sunny", "~User~") current and shows it everywhere.
// False when a user theme's file cannot be read (the colours stay as they were); the box
// saying so comes unless `report` is false.
bool ApplyTheme(const std::string& name, bool report = true);
// The same without writing the settings: the start-up writes them once the window is placed.
bool ShowTheme(const std::string& name, bool report = true);
// The colour of a row of the table of contents whose note has no mark: the rows alternate.
Color PlainRowColor(int row);
// A row's colour: its note's mark, else the plain alternate.
Color TocRowColor(int row);
// The current colours onto the list, its rows and the page; the rows are left as they are when
// they were just added with their TocRowColor.
void ApplyListColors(bool rowsToo = true);

}  // namespace qm
