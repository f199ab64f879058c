// The six built-in colour schemes, user theme files, and putting a scheme into effect.
#include "appearance/theme.h"

#include <cstdlib>

#include "pad/pad.h"
#include "base/ids.h"
#include "ui/report.h"
#include "platform/platform.h"
#include "ui/shell_state.h"
#include "ui/behaviours.h"
#include "settings/settings.h"
#include "ui/settings_file.h"

namespace qm {

AppearanceState& Appearance() {
  static AppearanceState state;
  return state;
}

void ClearThemeMarks() {
  for (int c = kCmdMarksFirst; c <= kCmdMarksLast; ++c) Sys().window->CheckMenuItem(c, false);
}

// The slots of each built-in scheme, in the order of kThemeNames.
static const ThemeColorSet kSchemes[] = {
    {Rgb(176, 196, 222), Rgb(255, 255, 224), Rgb(255, 99, 71), Rgb(173, 255, 47), Rgb(47, 79, 79),
     Rgb(255, 250, 240), Rgb(0, 0, 0), Rgb(255, 250, 205), Rgb(0, 0, 0), kDefaultColor},
    {Rgb(0, 191, 255), Rgb(135, 206, 235), Rgb(255, 127, 80), Rgb(0, 255, 127), Rgb(25, 25, 112),
     Rgb(135, 206, 235), Rgb(25, 25, 112), Rgb(135, 206, 235), Rgb(25, 25, 112), Rgb(0, 191, 255)},
    {Rgb(0, 0, 0), Rgb(25, 25, 112), Rgb(139, 0, 0), Rgb(0, 100, 0), Rgb(0, 255, 255),
     Rgb(0, 0, 0), Rgb(0, 255, 255), Rgb(0, 0, 0), Rgb(0, 255, 255), Rgb(95, 158, 160)},
    {Rgb(107, 142, 35), Rgb(154, 205, 50), Rgb(255, 69, 0), Rgb(0, 255, 0), Rgb(0, 0, 139),
     Rgb(255, 215, 0), Rgb(0, 0, 139), Rgb(154, 205, 50), Rgb(0, 0, 139), Rgb(107, 142, 35)},
    {Rgb(205, 133, 63), Rgb(244, 164, 96), Rgb(255, 69, 0), Rgb(152, 251, 152), Rgb(128, 0, 0),
     Rgb(244, 164, 96), Rgb(128, 0, 0), Rgb(244, 164, 96), Rgb(128, 0, 0), Rgb(205, 133, 63)},
    {Rgb(255, 165, 0), Rgb(255, 215, 0), Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 128),
     Rgb(255, 215, 0), Rgb(0, 0, 128), Rgb(255, 215, 0), Rgb(0, 0, 128), Rgb(255, 165, 0)},
};
static_assert(sizeof kSchemes / sizeof kSchemes[0] == sizeof kThemeNames / sizeof kThemeNames[0]);

bool BuiltInScheme(const std::string& name, ThemeColorSet& c) {
  for (size_t i = 0; i < sizeof kSchemes / sizeof kSchemes[0]; ++i) {
    if (name != kThemeNames[i]) continue;
    c = kSchemes[i];
    if (i == 0) c.ToolbarColor = Sys().window->SystemColor(kColorBtnShadow);
    return true;
  }
  return false;
}

// Lines end at CR LF as the program writes them; a lone CR or LF (a file edited elsewhere)
// ends a line too. A colour keeps its low 24 bits only: the file is not trusted, and a high
// byte would turn the value into a palette index or the "no colour" marker.
ThemeColorSet ParseThemeFile(const std::string& text) {
  Color slots[10] = {};
  size_t pos = 0;
  for (int i = 0; i < 10 && pos < text.size(); ++i) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = text.size();
    slots[i] = Color(SettingsNumber(text.substr(pos, end - pos))) & 0xFFFFFFu;
    pos = end;
    if (pos < text.size() && text[pos] == '\r') ++pos;
    if (pos < text.size() && text[pos] == '\n') ++pos;
  }
  return {slots[0], slots[1], slots[2], slots[3], slots[4],
          slots[5], slots[6], slots[7], slots[8], slots[9]};
}

bool ApplyTheme(const std::string& name, bool report) {
  const bool read = ShowTheme(name, report);
  WriteSettingsIfChanged();
  return read;
}

bool ShowTheme(const std::string& name, bool report) {
  MainWindow& w = *Sys().window;
  AppearanceState& a = Appearance();
  a.userTheme = false;
  bool read = true;
  ThemeColorSet colors;
  if (BuiltInScheme(name, colors)) {
    ThemeColors() = colors;
  } else if (name == kUserThemeName) {
    std::string text;
    read = Sys().files->ReadFile(Config().ThemeFile, text, 64 * 1024);
    if (read) ThemeColors() = ParseThemeFile(text);
    else if (report) ShowErrorInfo(Sys().kernel->LastError(), Config().ThemeFile);
    ApplyListColors();
    a.userTheme = true;
  }
  // Set, not toggled: a repeated application keeps the marks.
  for (int i = 0; i < 6; ++i) w.CheckMenuItem(kCmdThemeFirst + i, name == kThemeNames[i]);
  w.CheckMenuItem(kCmdUserThemes, false);
  w.CheckMenuItem(kCmdEnglish, Config().EnglishLang == 1);
  w.CheckMenuItem(kCmdFrench, Config().EnglishLang != 1);
  w.SetBackgroundColor(ThemeColors().ListBack);
  w.SetMenuBarColor(ThemeColors().ListBack);
  if (Shell().toolbarRefresh) {
    w.RefreshToolbars();
    Shell().toolbarRefresh = false;
  }
  return read;
}

Color PlainRowColor(int row) {
  return row % 2 == 0 ? ThemeColors().ListAlternate : ThemeColors().ListBack;
}

Color TocRowColor(int row) {
  uint8_t state = row >= 0 && row < kNoteCount ? Store().notes[row].state : 0;
  return state == kUrgent ? ThemeColors().ListUrgent : state == kCompleted ? ThemeColors().ListCompleted : PlainRowColor(row);
}

void ApplyListColors(bool rowsToo) {
  const ThemeColorSet& c = ThemeColors();
  ColorList& list = *Sys().list;
  list.SetColors(c.ListBack, c.ListText, c.ListHighlight, c.ListHighlightText);
  Sys().page->SetColors(c.PageText, c.PageBack);
  if (rowsToo)
    for (int r = 0, rows = list.Count(); r < rows; ++r) list.SetRowColor(r, TocRowColor(r));
  // The selected row of a marked note shows its text in the mark's colour.
  int sel = list.Selected();
  if (sel >= 0 && sel < kNoteCount) {
    uint8_t state = Store().notes[sel].state;
    if (state == kUrgent) list.SetColors(c.ListBack, c.ListText, c.ListHighlight, c.ListUrgent);
    else if (state == kCompleted) list.SetColors(c.ListBack, c.ListText, c.ListHighlight, c.ListCompleted);
  }
  ActivateMainWindow();
}

}  // namespace qm
