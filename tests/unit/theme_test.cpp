// Colour schemes: the built-in tables, the row colours of the table of contents, user theme
// files, and what applying a scheme does to the menus, the configuration and the toolbars.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>

#include "appearance/theme.h"
#include "fake_platform.h"
#include "base/ids.h"
#include "pad/pad.h"
#include "pad/padfile.h"
#include "settings/settings.h"
#include "ui/settings_file.h"
#include "shell/program_state.h"
#include "ui/shell_state.h"

namespace qm {
namespace {

using test::ReadHostFile;
using test::WriteHostFile;

// An array can be compared with one ==. The order here is also the line order of a theme file, as
// ThemeFileLines shows, so a slot's index is its line number minus one.
std::array<Color, 10> Slots(const ThemeColorSet& c) {
  return {c.ListBack,      c.ListAlternate, c.ListUrgent, c.ListCompleted, c.ListHighlight,
          c.ListHighlightText, c.ListText,  c.PageBack,   c.PageText,      c.ToolbarColor};
}

// The members are filled by position, so their declaration order in ThemeColorSet decides which
// colour goes where, not their names.
ThemeColorSet FromSlots(const std::array<Color, 10>& s) {
  return {s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8], s[9]};
}

// A window whose button-shadow colour a test can change between two applications.
class ShadowWindow : public test::FakeWindow {
 public:
  Color SystemColor(int index) override {
    return index == kColorBtnShadow ? shadow : FakeWindow::SystemColor(index);
  }
  Color shadow = Rgb(128, 128, 128);
};

class ThemeTest : public ::testing::Test {
 protected:
  // The program state is global, so it is reset before and after each test. The window is replaced
  // after the reset, and from then on calls reach this fixture's window; checks must read window
  // and not fake.window.
  void SetUp() override {
    ResetProgramState();
    Sys().window = &window;
  }
  void TearDown() override {
    ResetProgramState();
  }
  void FillRows() {
    for (int n = 1; n <= kNoteCount; ++n) fake.list.AddRow(TocLine(n, ""), fake.list.DefaultRowColor());
  }
  test::FakePlatform fake;
  ShadowWindow window;
};

TEST_F(ThemeTest, BuiltInSchemesFillAllTenSlots) {
  // Classic's last slot is the system's button-shadow colour, so the expected value is taken from
  // the window instead of being a constant.
  const Color shadow = window.shadow;
  struct Case {
    const char* name;
    std::array<Color, 10> slots;
  } cases[] = {
      {"Classic",
       {Rgb(176, 196, 222), Rgb(255, 255, 224), Rgb(255, 99, 71), Rgb(173, 255, 47), Rgb(47, 79, 79),
        Rgb(255, 250, 240), Rgb(0, 0, 0), Rgb(255, 250, 205), Rgb(0, 0, 0), shadow}},
      {"Deepsky",
       {Rgb(0, 191, 255), Rgb(135, 206, 235), Rgb(255, 127, 80), Rgb(0, 255, 127), Rgb(25, 25, 112),
        Rgb(135, 206, 235), Rgb(25, 25, 112), Rgb(135, 206, 235), Rgb(25, 25, 112), Rgb(0, 191, 255)}},
      {"Midnight",
       {Rgb(0, 0, 0), Rgb(25, 25, 112), Rgb(139, 0, 0), Rgb(0, 100, 0), Rgb(0, 255, 255), Rgb(0, 0, 0),
        Rgb(0, 255, 255), Rgb(0, 0, 0), Rgb(0, 255, 255), Rgb(95, 158, 160)}},
      {"Olive",
       {Rgb(107, 142, 35), Rgb(154, 205, 50), Rgb(255, 69, 0), Rgb(0, 255, 0), Rgb(0, 0, 139),
        Rgb(255, 215, 0), Rgb(0, 0, 139), Rgb(154, 205, 50), Rgb(0, 0, 139), Rgb(107, 142, 35)}},
      {"Peru",
       {Rgb(205, 133, 63), Rgb(244, 164, 96), Rgb(255, 69, 0), Rgb(152, 251, 152), Rgb(128, 0, 0),
        Rgb(244, 164, 96), Rgb(128, 0, 0), Rgb(244, 164, 96), Rgb(128, 0, 0), Rgb(205, 133, 63)}},
      {"Sunny",
       {Rgb(255, 165, 0), Rgb(255, 215, 0), Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 128),
        Rgb(255, 215, 0), Rgb(0, 0, 128), Rgb(255, 215, 0), Rgb(0, 0, 128), Rgb(255, 165, 0)}},
  };
  for (const Case& c : cases) {
    // The colours are cleared first, so a slot that the scheme fails to set shows up as 0 and not
    // as a leftover of the scheme before.
    ThemeColors() = ThemeColorSet{};
    ApplyTheme(c.name);
    EXPECT_EQ(Slots(ThemeColors()), c.slots) << c.name;
    // Slot 0, ListBack, also colours the window background and the menu bar.
    EXPECT_EQ(window.background, c.slots[0]) << c.name;
    EXPECT_EQ(window.menuBar, c.slots[0]) << c.name;
    EXPECT_FALSE(Appearance().userTheme) << c.name;
  }
  // 14599344 is the value a theme file holds for Classic's list background.
  EXPECT_EQ(Rgb(176, 196, 222), 14599344u);
}

TEST_F(ThemeTest, ClassicReadsTheShadowColourAtEachApplication) {
  ApplyTheme("Classic");
  EXPECT_EQ(ThemeColors().ToolbarColor, Rgb(128, 128, 128));
  // Changing the system colour between two applications shows that it is asked for again and not
  // remembered from the first one.
  window.shadow = Rgb(10, 20, 30);
  ApplyTheme("Classic");
  EXPECT_EQ(ThemeColors().ToolbarColor, Rgb(10, 20, 30));
}

TEST_F(ThemeTest, AnUnknownNameKeepsTheColoursButStillDoesTheCommonSteps) {
  ApplyTheme("Olive");
  const auto olive = Slots(ThemeColors());
  // Every mark is set beforehand, so the checks below can only pass if the unknown name clears the
  // scheme marks.
  for (int c = kCmdThemeClassic; c <= kCmdFrench; ++c) window.menuChecked[c] = true;
  // Applying Olive has already written the configuration. Without this removal the last check
  // would find that file and prove nothing about the unknown names.
  std::remove(fake.HostPath("Quillmarks.ini").c_str());
  // Names are compared exactly: "classic" and "MIDNIGHT" differ from built-in names only in case
  // and still count as unknown.
  for (const char* name : {"Ocean", "classic", "", "MIDNIGHT"}) {
    ApplyTheme(name);
    EXPECT_EQ(Slots(ThemeColors()), olive) << name;
    for (int c = kCmdThemeClassic; c <= kCmdThemeSunny; ++c) EXPECT_FALSE(window.menuChecked[c]) << name << " " << c;
  }
  EXPECT_TRUE(window.menuChecked[kCmdEnglish]);
  EXPECT_FALSE(ReadHostFile(fake.HostPath("Quillmarks.ini")).empty());
}

TEST_F(ThemeTest, RowColoursAlternateAndMarksWin) {
  FillRows();
  std::array<Color, 10> distinct;
  // Ten different colours, from Rgb(1, 1, 1) for slot 0 to Rgb(10, 19, 28) for slot 9, so two
  // slots mixed up cannot give a passing result.
  for (int i = 0; i < 10; ++i) distinct[size_t(i)] = Rgb(i + 1, 2 * i + 1, 3 * i + 1);
  ThemeColors() = FromSlots(distinct);
  const ThemeColorSet& c = ThemeColors();
  Store().notes[2].state = kUrgent;     // row 2, an even row
  Store().notes[3].state = kCompleted;  // row 3, an odd row
  Store().notes[48].state = kCompleted; // the last even row
  Store().notes[10].state = 7;          // not a state the program writes: an ordinary row
  Notebook().view = ViewMode::kToc;
  int activations = window.activations;

  ApplyListColors();

  // Even rows get ListAlternate and odd rows ListBack, counted from 0. A mark replaces that colour
  // whatever the parity, and the unknown state in row 10 falls back to the even colour.
  struct Row {
    int row;
    Color color;
  } rows[] = {{0, c.ListAlternate}, {1, c.ListBack},      {2, c.ListUrgent},
              {3, c.ListCompleted}, {4, c.ListAlternate}, {10, c.ListAlternate},
              {47, c.ListBack},     {48, c.ListCompleted}, {49, c.ListBack}};
  for (const Row& r : rows) EXPECT_EQ(fake.list.RowColor(r.row), r.color) << "row " << r.row;
  // Recolouring must neither add nor drop rows.
  EXPECT_EQ(fake.list.rows.size(), 50u);
  EXPECT_EQ(fake.list.back, c.ListBack);
  EXPECT_EQ(fake.list.text, c.ListText);
  EXPECT_EQ(fake.list.selBack, c.ListHighlight);
  EXPECT_EQ(fake.list.selText, c.ListHighlightText);
  EXPECT_EQ(fake.page.textColor, c.PageText);
  EXPECT_EQ(fake.page.backColor, c.PageBack);
  EXPECT_GT(window.activations, activations);
  EXPECT_EQ(window.focus, kListId);
}

TEST_F(ThemeTest, ASelectedMarkedRowShowsItsTextInTheMarkColour) {
  FillRows();
  ApplyTheme("Peru");
  const ThemeColorSet& c = ThemeColors();
  // The marks are set after the scheme was applied, so only the ApplyListColors call in the loop
  // can bring them in.
  Store().notes[4].state = kUrgent;
  Store().notes[5].state = kCompleted;
  struct Case {
    int row;
    Color selText;
  } cases[] = {{4, c.ListUrgent}, {5, c.ListCompleted}, {6, c.ListHighlightText}};
  // The list has one selected-text colour for all rows, not one per row. It depends on the row
  // selected at that moment, so ApplyListColors has to run again after each selection.
  for (const Case& k : cases) {
    fake.list.Select(k.row);
    ApplyListColors();
    EXPECT_EQ(fake.list.selText, k.selText) << "row " << k.row;
    EXPECT_EQ(fake.list.selBack, c.ListHighlight) << "row " << k.row;
  }
}

// A colour is stored as red + 256 * green + 65536 * blue. The first line, 14599344, is 176 + 256 *
// 196 + 65536 * 222, Classic's list background.
TEST_F(ThemeTest, ThemeFileLines) {
  auto V = [](uint32_t v) { return Color(v); };
  struct Case {
    const char* what;
    std::string text;
    std::array<Color, 10> slots;
  } cases[] = {
      {"ten CR LF lines",
       "14599344\r\n14745599\r\n4678655\r\n3145645\r\n5197615\r\n15792895\r\n0\r\n13499135\r\n0\r\n"
       "10526880\r\n",
       {V(14599344), V(14745599), V(4678655), V(3145645), V(5197615), V(15792895), 0, V(13499135), 0,
        V(10526880)}},
      {"short file", "1\r\n2\r\n3\r\n", {1, 2, 3, 0, 0, 0, 0, 0, 0, 0}},
      {"no final line end", "1\r\n2", {1, 2, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"empty file", "", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"extra lines ignored", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n",
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"number rules", "  42\r\n7.5\r\n7.4\r\n12abc\r\nabc\r\n\r\n\t9 \r\n1e3\r\n.\r\n255\r\n",
       {42, 8, 7, 12, 0, 0, 9, 1, 0, 255}},
      {"out of range keeps 24 bits", "-1\r\n99999999999\r\n16777216\r\n16777215\r\n",
       {0xFFFFFF, 0xFFFFFF, 0, 0xFFFFFF, 0, 0, 0, 0, 0, 0}},
      {"LF line ends", "1\n2\n3\n", {1, 2, 3, 0, 0, 0, 0, 0, 0, 0}},
      {"CR line ends", "1\r2\r3\r", {1, 2, 3, 0, 0, 0, 0, 0, 0, 0}},
  };
  // Numbers round to the nearest (7.5 is 8, 7.4 is 7) and end at the first character that does not
  // fit, so "12abc" is 12 and "1e3" is 1. Lines without a number give 0 but still use up a slot.
  // Large values are limited before the low 24 bits are kept: 99999999999 gives 0xFFFFFF, while
  // its own low bits would be 0x76E7FF. 16777216 is exactly 2^24 and gives 0.
  for (const Case& c : cases) EXPECT_EQ(Slots(ParseThemeFile(c.text)), c.slots) << c.what;
}

TEST_F(ThemeTest, AUserThemeComesFromItsFileAndSetsTheFlag) {
  std::filesystem::create_directory(fake.HostPath("Themes"));
  WriteHostFile(fake.HostPath("Themes/Dusk.rgb"), "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n");
  Config().ThemeFile = fake.Path("Themes\\Dusk.rgb");
  Config().Theme = "~User~";
  FillRows();
  // Starting from a built-in scheme gives the user theme real colours to replace and a cleared
  // flag to set.
  ApplyTheme("Sunny");
  for (int c = kCmdThemeClassic; c <= kCmdThemeSunny; ++c) window.menuChecked[c] = true;

  ApplyTheme("~User~");

  // The values 1 to 10 equal the line numbers, so each later check tells which line a colour came
  // from.
  EXPECT_EQ(Slots(ThemeColors()), (std::array<Color, 10>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_TRUE(Appearance().userTheme);
  EXPECT_EQ(window.ErrorBoxes(), 0);
  // The colours reach the list and the page at once.
  EXPECT_EQ(fake.list.RowColor(0), 2u);
  EXPECT_EQ(fake.list.RowColor(1), 1u);
  EXPECT_EQ(fake.page.backColor, 8u);
  EXPECT_EQ(window.background, 1u);
  for (int c = kCmdThemeClassic; c <= kCmdThemeSunny; ++c) EXPECT_FALSE(window.menuChecked[c]) << c;

  // A built-in scheme takes the flag back, so it does not stay set once a user theme has been
  // active.
  ApplyTheme("Classic");
  EXPECT_FALSE(Appearance().userTheme);
}

TEST_F(ThemeTest, AMissingUserThemeFileIsReportedAndTheColoursStay) {
  FillRows();
  ApplyTheme("Deepsky");
  const auto deepsky = Slots(ThemeColors());
  // The list is blanked behind the theme code's back. Otherwise its colours would still be
  // Deepsky's and the checks below would pass even if nothing were pushed.
  fake.list.SetColors(0, 0, 0, 0);
  Config().ThemeFile = fake.Path("Themes\\Gone.rgb");

  ApplyTheme("~User~");

  EXPECT_EQ(window.ErrorBoxes(), 1);
  EXPECT_EQ(Slots(ThemeColors()), deepsky);
  // The flag follows the requested name, not the success of reading the file.
  EXPECT_TRUE(Appearance().userTheme);
  // The kept colours are pushed to the list again.
  EXPECT_EQ(fake.list.back, deepsky[0]);
  EXPECT_EQ(fake.list.RowColor(0), deepsky[1]);
}

TEST_F(ThemeTest, MenuMarksAreSetForTheSchemeAndTheLanguage) {
  struct Case {
    const char* name;
    int english;
    int themeItem;  // 0: none
    int langItem;
  } cases[] = {{"Midnight", 1, kCmdThemeMidnight, kCmdEnglish}, {"Classic", 0, kCmdThemeClassic, kCmdFrench}, {"Sunny", 2, kCmdThemeSunny, kCmdFrench},
               {"~User~", 1, 0, kCmdEnglish}};
  for (const Case& c : cases) {
    // With all marks set at the start, the first round has to clear the wrong ones and the second
    // has to leave the right ones alone.
    for (int m = kCmdThemeClassic; m <= kCmdFrench; ++m) window.menuChecked[m] = true;
    // Only 1 selects English. The value 2 is treated like 0 and marks French.
    Config().EnglishLang = c.english;
    // Twice: the marks are set, so a second application (a system colour change) keeps them.
    for (int round = 0; round < 2; ++round) {
      ApplyTheme(c.name);
      // The range runs on to kCmdUserThemes, and themeItem 0 equals none of these ids, so for
      // "~User~" every item is expected to be unmarked.
      for (int m = kCmdThemeClassic; m <= kCmdUserThemes; ++m)
        EXPECT_EQ(window.menuChecked[m], m == c.themeItem) << c.name << " item " << m;
      EXPECT_EQ(window.menuChecked[kCmdEnglish], c.langItem == kCmdEnglish) << c.name;
      EXPECT_EQ(window.menuChecked[kCmdFrench], c.langItem == kCmdFrench) << c.name;
    }
  }
}

TEST_F(ThemeTest, ApplyingASchemeWritesTheConfiguration) {
  // No configuration exists yet, so the text found below can only come from ApplyTheme.
  ASSERT_TRUE(ReadHostFile(fake.HostPath("Quillmarks.ini")).empty());
  Config().Theme = "Olive";
  ApplyTheme(Config().Theme);
  const std::string ini = ReadHostFile(fake.HostPath("Quillmarks.ini"));
  EXPECT_NE(ini.find("[Theme]=Olive\r\n"), std::string::npos);
  // A second, different scheme shows that the file is written at every application and not just
  // when it is missing.
  Config().Theme = "Peru";
  ApplyTheme(Config().Theme);
  EXPECT_NE(ReadHostFile(fake.HostPath("Quillmarks.ini")).find("[Theme]=Peru\r\n"), std::string::npos);
}

TEST_F(ThemeTest, TheToolbarBandIsRepaintedOnlyWhenAsked) {
  for (bool flag : {false, true}) {
    // The window's counter runs on through the loop, so only the difference counts. The request is
    // used up by one application: one repaint, then the flag is false again.
    int before = window.toolbarRefreshes;
    Shell().toolbarRefresh = flag;
    ApplyTheme("Sunny");
    EXPECT_EQ(window.toolbarRefreshes - before, flag ? 1 : 0) << flag;
    EXPECT_FALSE(Shell().toolbarRefresh);
  }
  // Reading the configuration asks for it.
  WriteHostFile(fake.HostPath("Quillmarks.ini"), "[Theme]=Midnight\r\n");
  // Reading the settings only raises the request; the repaint itself waits for the next
  // ApplyTheme.
  ReadSettings();
  EXPECT_TRUE(Shell().toolbarRefresh);
  ApplyTheme(Config().Theme);
  EXPECT_FALSE(Shell().toolbarRefresh);
  EXPECT_EQ(ThemeColors().ListBack, Rgb(0, 0, 0));
}

}  // namespace
}  // namespace qm
