// The User Themes window on the test platform: names it refuses, the theme file it writes and
// reads back, and the save / load / modify / delete / apply round of its two pages.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "appearance/theme.h"
#include "appearance/user_themes_dialog.h"
#include "fake_platform.h"
#include "settings/settings.h"
#include "base/ids.h"

namespace qm {
namespace {

using namespace user_themes_dialog;
using test::FakeDialog;
using test::ReadHostFile;
using test::WriteHostFile;

TEST(UserThemeName, RefusesNamesThatAreNotOneFileInTheFolder) {
  // The refused names fall into groups: empty, path separators and drive colons, wildcards and
  // other characters Windows forbids, control characters, device names, and a final dot or space.
  // Device names count in any case and also with an extension, even with a space before the dot as
  // in "aux .x".
  for (const char* name : {"", "..\\x", "../x", "a/b", "C:x", "a*", "a?", "a\"b", "<a>", "a|b", "tab\tname",
                           "bell\x07", "NUL", "nul", "Con", "PRN", "AUX", "COM1", "com9", "LPT1", "lpt9",
                           "NUL.txt", "aux .x", "Dots.", "..", "blank "}) {
    EXPECT_FALSE(UserThemeNameAllowed(name)) << '"' << name << '"';
  }
}

TEST(UserThemeName, AcceptsOrdinaryNames) {
  // Near misses of the refused names: COM needs a digit, COM10 has one too many, LPT0 is outside 1
  // to 9, and Nullish and CONSOLE merely begin like a device. Dots are fine at the start or in the
  // middle.
  for (const char* name : {"Ocean", "My theme 2", "Thème été", "COM", "COM10", "LPT0", "Nullish", "CONSOLE",
                           ".hidden", "a.b", "x-y_z (1)"}) {
    EXPECT_TRUE(UserThemeNameAllowed(name)) << '"' << name << '"';
  }
}

TEST(UserThemeFile, RoundTripsEverySlotThroughARealFile) {
  test::FakePlatform fake;
  ThemeColorSet colors{Rgb(1, 2, 3),   0,           Rgb(255, 255, 255), Rgb(0, 0, 255), Rgb(18, 52, 86),
                       Rgb(9, 8, 7),   Rgb(0, 1, 0), Rgb(200, 100, 50),  Rgb(3, 3, 3),   Rgb(166, 166, 166)};
  ASSERT_TRUE(WriteThemeFile(fake.Path("t.rgb"), colors));
  std::string text = ReadHostFile(fake.HostPath("t.rgb"));
  // Rgb(1, 2, 3) is 1 + 2 * 256 + 3 * 65536 = 197121. The 21 characters are the first three lines
  // with their CR LF: 8 + 3 + 10.
  EXPECT_EQ(text.substr(0, 21), "197121\r\n0\r\n16777215\r\n");
  ThemeColorSet back = ParseThemeFile(text);
  EXPECT_EQ(0, std::memcmp(&back, &colors, sizeof colors));
  // The text goes to a ".tmp" file first, which then replaces the target, so none may be left
  // after success.
  EXPECT_FALSE(std::filesystem::exists(fake.HostPath("t.rgb.tmp")));
}

TEST(UserThemeFile, AFailedWriteKeepsTheOldFileWhole) {
  test::FakePlatform fake;
  WriteHostFile(fake.HostPath("t.rgb"), "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n");
  // All zeros, unlike the old file's 1 to 10, so any part that got through would be seen.
  ThemeColorSet colors{};
  // The two rounds fail at different steps: first writing the temporary file, then putting it in
  // place of the old one. Either way the old file stays, the temporary one is gone and an error
  // code is left for the caller.
  for (bool replaceFails : {false, true}) {
    fake.files.failWrites = replaceFails ? 0 : 1;
    fake.files.failReplace = replaceFails;
    EXPECT_FALSE(WriteThemeFile(fake.Path("t.rgb"), colors));
    EXPECT_NE(fake.kernel.LastError(), 0u);
    EXPECT_EQ(ReadHostFile(fake.HostPath("t.rgb")), "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n");
    EXPECT_FALSE(std::filesystem::exists(fake.HostPath("t.rgb.tmp")));
  }
}

class UserThemes : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteHostFile(fake.HostPath("Quillmarks.ini"), "");
    Config().Theme = "Midnight";
    Config().EnglishLang = 1;
  }
  // The fake window calls onDialog where a real one would show the dialog, so act plays the user
  // while the dialog is open. act is held by reference, which is valid only because
  // ShowUserThemesDialog runs it before Open returns.
  void Open(const std::function<void(FakeDialog&, DialogHandler&)>& act) {
    fake.window.onDialog = [&](DialogHost& d, DialogHandler& h) { act(static_cast<FakeDialog&>(d), h); };
    ShowUserThemesDialog();
  }
  std::string ThemePath(const std::string& file) { return fake.HostPath("Themes/" + file); }
  // The steps follow the user's order: the field gets the focus, typing a name enables Save, then
  // Save is clicked.
  void SaveAs(FakeDialog& d, DialogHandler& h, const std::string& name) {
    h.OnNotify(d, kName, 0x100);  // focus clears the prompt
    d.Type(h, kName, name);
    d.Click(h, kSave);
  }

  test::FakePlatform fake;
};

TEST_F(UserThemes, OpensOnTheNewThemePageWithTheClassicColours) {
  Open([&](FakeDialog& d, DialogHandler& h) {
    EXPECT_EQ(d.windowSize, std::make_pair(388, 325));
    // Eight rows cover ten slots because rows 5 and 6 each carry a background and a text colour.
    // The row order is not the slot order: row 0 is ListText, row 1 is ListBack.
    ASSERT_EQ(d.lists[kElements].size(), 8u);
    EXPECT_EQ(d.lists[kElements][5], "Listbox Hilighted");
    EXPECT_EQ(d.rowColors[kElements][1], Rgb(176, 196, 222));  // ListBack
    EXPECT_EQ(d.rowColors[kElements][0], Rgb(0, 0, 0));        // ListText
    EXPECT_EQ(d.ListSelected(kElements), 0);
    EXPECT_FALSE(d.enabled[kSave]);
    EXPECT_EQ(d.texts[kName], "Input a Name for this Theme...");
    for (int id : {kModify, kDelete, kApply, kThemes, kTextSwatch}) EXPECT_FALSE(d.Shown(id)) << id;
    // Only the highlighted and page rows have a text colour.
    for (int row = 0; row < 8; ++row) {
      d.PickRow(h, kElements, row);
      EXPECT_EQ(d.Shown(kTextSwatch), row == 5 || row == 6) << row;
    }
    d.Type(h, kName, "Ocean");
    EXPECT_TRUE(d.enabled[kSave]);
    d.Type(h, kName, "");
    EXPECT_FALSE(d.enabled[kSave]);
  });
}

TEST_F(UserThemes, ColoursPickedAreSavedListedLoadedModifiedAndDeleted) {
  Open([&](FakeDialog& d, DialogHandler& h) {
    d.PickRow(h, kElements, 6);  // Note Page: back and text
    // Queued picks are used up in order, one for each colour dialog: the first for the background,
    // the second for the text.
    d.colorPicks = {Rgb(10, 20, 30), Rgb(40, 50, 60)};
    d.Click(h, kBackSwatch);
    d.Click(h, kTextSwatch);
    EXPECT_EQ(d.colors[kBackSwatch].second, Rgb(10, 20, 30));
    EXPECT_EQ(d.rowColors[kElements][6], Rgb(10, 20, 30));
    // Both dialogs start at 0 and not at the colour the swatch shows.
    EXPECT_EQ(d.colorDialogStarts, (std::vector<Color>{0, 0}));
    SaveAs(d, h, "Ocean");
    // Saved after Ocean on purpose: listing Abyss first then proves the sorting.
    SaveAs(d, h, "Abyss");
    std::string ocean = ReadHostFile(ThemePath("Ocean.rgb"));
    EXPECT_EQ(ParseThemeFile(ocean).PageBack, Rgb(10, 20, 30));
    EXPECT_EQ(ParseThemeFile(ocean).PageText, Rgb(40, 50, 60));
    EXPECT_EQ(ParseThemeFile(ocean).ListBack, Rgb(176, 196, 222));

    // The list is sorted and loading the first entry puts its name in the field.
    WriteHostFile(ThemePath("notes.txt"), "x");
    // Turning to the second page reads the folder, leaves out notes.txt because it is no ".rgb"
    // file, selects the first entry and loads it.
    d.PickTab(h, kTabs, 1);
    EXPECT_EQ(d.windowSize, std::make_pair(582, 325));
    EXPECT_EQ(d.lists[kThemes], (std::vector<std::string>{"Abyss.rgb", "Ocean.rgb"}));
    EXPECT_EQ(d.ListSelected(kThemes), 0);
    EXPECT_EQ(d.texts[kName], "Abyss");

    // Modify the loaded theme: a new list colour written under the same name.
    d.PickRow(h, kElements, 1);
    d.colorPicks = {Rgb(1, 1, 1)};
    d.Click(h, kBackSwatch);
    d.Click(h, kModify);
    EXPECT_EQ(ParseThemeFile(ReadHostFile(ThemePath("Abyss.rgb"))).ListBack, Rgb(1, 1, 1));
    EXPECT_EQ(ParseThemeFile(ReadHostFile(ThemePath("Ocean.rgb"))).ListBack, Rgb(176, 196, 222));

    d.PickRow(h, kThemes, 1);
    EXPECT_EQ(d.texts[kName], "Ocean");
    // Selecting a theme loads its colours from the file, so the change made to Abyss does not
    // carry over into Ocean.
    EXPECT_EQ(d.rowColors[kElements][1], Rgb(176, 196, 222));
    d.Click(h, kDelete);
    EXPECT_FALSE(std::filesystem::exists(ThemePath("Ocean.rgb")));
    EXPECT_EQ(d.lists[kThemes], (std::vector<std::string>{"Abyss.rgb"}));
    // After a deletion the remaining entry becomes selected, which keeps the buttons usable. Only
    // deleting the last one disables them.
    EXPECT_EQ(d.ListSelected(kThemes), 0);
    EXPECT_TRUE(d.enabled[kApply]);
    d.Click(h, kDelete);
    EXPECT_TRUE(d.lists[kThemes].empty());
    for (int id : {kModify, kDelete, kApply, kThemes}) EXPECT_FALSE(d.enabled[id]) << id;
    // Nothing selected: the buttons do nothing even if pressed.
    d.Click(h, kApply);
    d.Click(h, kDelete);
    EXPECT_FALSE(Appearance().userTheme);
  });
  EXPECT_EQ(Config().Theme, "Midnight");
  EXPECT_TRUE(std::filesystem::exists(fake.HostPath("Themes/notes.txt")));
}

TEST_F(UserThemes, ApplyMakesTheEditedColoursCurrentAndKeepsTheUserTheme) {
  std::filesystem::create_directory(fake.HostPath("Themes"));
  // Ten distinct values, line n holding n * 100, so 100 stands for ListBack and 1000 for
  // ToolbarColor.
  WriteHostFile(ThemePath("Dusk.rgb"), "100\r\n200\r\n300\r\n400\r\n500\r\n600\r\n700\r\n800\r\n900\r\n1000\r\n");
  Open([&](FakeDialog& d, DialogHandler& h) {
    d.PickTab(h, kTabs, 1);
    d.PickRow(h, kElements, 7);
    d.colorPicks = {Rgb(5, 6, 7)};
    d.Click(h, kBackSwatch);
    // Apply uses the colours in the editor, not those in the file. The unsaved toolbar colour
    // becomes current, while the configuration records the path of Dusk.rgb, which still holds
    // 1000.
    d.Click(h, kApply);
    EXPECT_TRUE(Appearance().userTheme);
    EXPECT_EQ(ThemeColors().ListBack, 100u);
    EXPECT_EQ(ThemeColors().ToolbarColor, Rgb(5, 6, 7));
    EXPECT_EQ(fake.window.background, 100u);
    EXPECT_EQ(fake.list.back, 100u);
    EXPECT_EQ(fake.window.toolbarRefreshes, 1);
    EXPECT_TRUE(fake.window.menuChecked[kCmdEnglish]);
    EXPECT_FALSE(fake.window.menuChecked[kCmdThemeMidnight]);
    EXPECT_EQ(d.focus, kApply);
    EXPECT_EQ(d.broughtToFront, 1);
    // Cancel only closes the window; what was applied before it stays.
    d.Click(h, kIdCancel);
  });
  EXPECT_EQ(Config().Theme, kUserThemeName);
  EXPECT_EQ(Config().ThemeFile, fake.Path("Themes\\Dusk.rgb"));
  // The applied file was not rewritten with the edited colour.
  EXPECT_EQ(ParseThemeFile(ReadHostFile(ThemePath("Dusk.rgb"))).ToolbarColor, 1000u);
  EXPECT_NE(ReadHostFile(fake.HostPath("Quillmarks.ini")).find("Themes\\Dusk.rgb"), std::string::npos);
}

TEST_F(UserThemes, RefusedNamesAndFailedWritesSayWhyAndWriteNothing) {
  Open([&](FakeDialog& d, DialogHandler& h) {
    for (const char* name : {"..\\x", "NUL", "Dots."}) {
      // Cleared for each name, so the size check means exactly one message per refusal.
      fake.window.messages.clear();
      SaveAs(d, h, name);
      ASSERT_EQ(fake.window.messages.size(), 1u) << name;
      EXPECT_EQ(fake.window.messages[0].caption, "Error Info :");
    }
    // "..\\x" would have ended up here, one level above the Themes folder.
    EXPECT_FALSE(std::filesystem::exists(fake.HostPath("x.rgb")));
    // A refused name is refused before the folder is made.
    EXPECT_FALSE(std::filesystem::exists(fake.HostPath("Themes")));

    fake.window.messages.clear();
    // The failure is used up by one write, so the same name can be saved on the second attempt.
    fake.files.failWrites = 1;
    SaveAs(d, h, "Ocean");
    EXPECT_EQ(fake.window.messages.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(ThemePath("Ocean.rgb")));
    fake.window.messages.clear();
    SaveAs(d, h, "Ocean");
    EXPECT_TRUE(fake.window.messages.empty());
    EXPECT_TRUE(std::filesystem::exists(ThemePath("Ocean.rgb")));
  });
}

TEST_F(UserThemes, CancelledColourDialogAndNoSelectionChangeNothing) {
  Open([&](FakeDialog& d, DialogHandler& h) {
    ThemeColorSet before = Appearance().editColors;
    d.Click(h, kBackSwatch);  // cancelled: no picks queued
    d.SelectListRow(kElements, -1);
    d.colorPicks = {Rgb(9, 9, 9)};
    // With no row selected the colour dialog is not even opened, so the queued pick stays unused.
    // The cancelled click above is the only one counted in colorDialogStarts.
    d.Click(h, kBackSwatch);
    d.SelectListRow(kElements, 0);
    d.Click(h, kTextSwatch);  // row 0 has no text colour
    EXPECT_EQ(0, std::memcmp(&before, &Appearance().editColors, sizeof before));
    EXPECT_EQ(d.colorDialogStarts.size(), 1u);
  });
}

TEST_F(UserThemes, TheEditorAndCustomColoursLastForTheRun) {
  Open([&](FakeDialog& d, DialogHandler& h) {
    d.PickRow(h, kElements, 2);
    d.colorPicks = {Rgb(77, 88, 99)};
    d.Click(h, kBackSwatch);
    // Closed without saving: the edited colours are kept in Appearance().editColors, which
    // outlives the dialog.
    d.Click(h, kIdCancel);
  });
  Open([&](FakeDialog& d, DialogHandler& h) {
    EXPECT_EQ(d.rowColors[kElements][2], Rgb(77, 88, 99));
    d.PickRow(h, kElements, 2);
    d.Click(h, kBackSwatch);
    // The earlier pick has become the first custom colour offered by the next colour dialog.
    EXPECT_EQ(d.customSeen[0], Rgb(77, 88, 99));
  });
}

}  // namespace
}  // namespace qm
