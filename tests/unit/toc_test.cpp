// The table of contents: filling, selection colours, views and the search box.
#include <gtest/gtest.h>

#include "appearance/theme.h"
#include "fake_platform.h"
#include "notebook/toc.h"
#include "pad/pad.h"
#include "settings/settings.h"

namespace qm {
namespace {

// Runs FillToc, SelectNote, SearchToc and ToggleSearchBox against a fake list, window and page.
// SetUp gives four notes a text, fills the list and opens the search box; the tests then change
// the typed text, the selected row or a note's state and read the result back from the fakes. Rows
// count from 0 and notes from 1, so row 3 is note 4.
class Toc : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* texts[kNoteCount] = {};
    texts[3] = "shopping list\r\nmilk";
    texts[8] = "more shopping";
    texts[11] = "twelve";
    texts[20] = "\xC9t\xE9 plans";  // "Été plans"
    for (int n = 1; n <= kNoteCount; ++n) {
      Store().notes[n - 1].slot = uint8_t(n);
      if (texts[n - 1]) Store().notes[n - 1].SetText(texts[n - 1]);
    }
    Notebook().noPad = false;
    ThemeColorSet colors;
    ASSERT_TRUE(BuiltInScheme("Classic", colors));
    ThemeColors() = colors;
    FillToc();
    Notebook().searchBoxWanted = true;
    ToggleSearchBox();
    // Row 30 holds note 31, which has no text, so a search that finds nothing can be told from one
    // that moved the selection.
    fake.list.Select(30);
  }
  // Types into the search box and reports the change, as the box does.
  void Search(const std::string& text) {
    fake.window.texts[kSearchId] = text;
    SearchToc();
  }
  Color Back() { return fake.window.editColors[kSearchId].second; }
  test::FakePlatform fake;
};

TEST_F(Toc, FillShowsEveryNoteByTheStoreRule) {
  ASSERT_EQ(fake.list.rows.size(), 50u);
  // Only the first line is shown: the text stops at the CR LF, so "milk" is missing.
  EXPECT_EQ(fake.list.rows[3].text, " 4 : shopping list");
  EXPECT_EQ(fake.list.rows[49].text, " 50 : ");
  EXPECT_TRUE(fake.list.redraw);  // resumed after the fill
}

TEST_F(Toc, SearchRules) {
  struct Case {
    std::string text;
    int row;     // selected afterwards
    Color back;  // of the box
  } cases[] = {
      {"sh", 30, Rgb(255, 69, 0)},             // two characters do nothing but colour the box
      {"shop", 3, Rgb(144, 238, 144)},         // notes 4 and 9 hold it: the first wins
      {"SHOP", 3, Rgb(144, 238, 144)},         // A to Z fold
      {" 12 : ", 11, Rgb(144, 238, 144)},      // the number part matches too
      {"more", 8, Rgb(144, 238, 144)},
      {"\xE9t\xE9", 30, Rgb(255, 69, 0)},      // accented letters do not fold
      {"\xC9t\xE9", 20, Rgb(144, 238, 144)},
      {"nowhere", 30, Rgb(255, 69, 0)},
  };
  for (const Case& c : cases) {
    // Without this reset, a search that selects nothing would show the row found by the case
    // before.
    fake.list.Select(30);
    Search(c.text);
    EXPECT_EQ(fake.list.selected, c.row) << c.text;
    EXPECT_EQ(Back(), c.back) << c.text;
    EXPECT_EQ(fake.window.editColors[kSearchId].first, Rgb(0, 0, 0)) << c.text;
  }
}

TEST_F(Toc, AFoundNoteIsLoadedAndTheBoxKeepsTheFocus) {
  Search("twelve");
  EXPECT_EQ(fake.page.text, "twelve");
  EXPECT_EQ(fake.window.focus, kSearchId);
}

TEST_F(Toc, TheBoxShortensTheListAndGoesAgain) {
  EXPECT_TRUE(fake.window.visible[kSearchId]);
  int height = fake.window.clientHeight - fake.window.StatusBarHeight();
  // The open box costs the list 20 units: 77 are taken from the height here, 57 once it is closed.
  EXPECT_EQ(fake.window.rects[kListId].h, height - 77);
  EXPECT_EQ(fake.window.rects[kSearchId].y, fake.window.clientHeight - 41);
  EXPECT_TRUE(fake.window.selectAll.count(kSearchId));
  Notebook().searchBoxWanted = false;
  ToggleSearchBox();
  EXPECT_FALSE(fake.window.visible[kSearchId]);
  EXPECT_EQ(fake.window.rects[kListId].h, height - 57);
}

TEST_F(Toc, SelectingAMarkedNoteColoursItsSelectionAndTheStatusBar) {
  Store().notes[5].state = kUrgent;
  Store().notes[6].state = kCompleted;
  const ThemeColorSet& c = ThemeColors();
  struct Case {
    int row;
    Color selectionText, status;
  } cases[] = {{5, c.ListUrgent, kUrgentStatus}, {6, c.ListCompleted, kCompletedStatus},
               {7, c.ListHighlightText, kDefaultColor}};
  // The unmarked row 7 comes last, so it also has to undo the colours set for row 6. The back
  // colour is the same for all three; only the text and the status bar tell the marks apart.
  for (const Case& k : cases) {
    fake.list.Select(k.row);
    SelectNote();
    EXPECT_EQ(fake.list.selText, k.selectionText) << k.row;
    EXPECT_EQ(fake.list.selBack, c.ListHighlight) << k.row;
    EXPECT_EQ(fake.window.statusBack, k.status) << k.row;
  }
}

TEST_F(Toc, AnEmptyListSelectsNothing) {
  fake.list.Clear();
  // With no row there is no note to load, and the selection must read -1 afterwards.
  SelectNote();
  EXPECT_EQ(fake.list.selected, -1);
}

}  // namespace
}  // namespace qm
