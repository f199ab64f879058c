// The "Manage MRU Files" dialog on the test dialog: its list, moves and removal.
#include <gtest/gtest.h>

#include <functional>

#include "fake_platform.h"
#include "settings/settings.h"
#include "shell/recent.h"
#include "shell/recent_dialog.h"

namespace qm {
namespace {

class RecentDialogTest : public ::testing::Test {
 protected:
  // The settings are program-wide, so they are reset before and after each test. The empty fourth
  // slot is deliberate: it lets the tests see that gaps are kept and moved like other entries.
  RecentDialogTest() {
    Config() = Settings{};
    const char* paths[5] = {"C:\\A\\one.qmz", "C:\\B\\two.qmz", "C:\\C\\three.qmz", "", "C:\\E\\five.qmz"};
    for (int i = 0; i < 5; ++i) Config().MRU[i] = paths[i];
  }
  ~RecentDialogTest() override { Config() = Settings{}; }

  // A copy of the five slots as stored, gaps included, for comparing with a whole expected list.
  std::vector<std::string> Entries() { return {Config().MRU, Config().MRU + 5}; }

  // Runs the dialog with a user's actions; returns what the dialog showed at the end.
  test::FakeDialog Run(const std::function<void(test::FakeDialog&, DialogHandler&)>& actions) {
    test::FakeDialog shown;
    // ManageRecentFiles blocks until the dialog ends, and the fake calls this function in the
    // meantime. The state is copied out here because the host belongs to that call. The function
    // refers to locals of Run, so it must not be called after Run has returned.
    p.window.onDialog = [&](DialogHost& host, DialogHandler& h) {
      auto& d = static_cast<test::FakeDialog&>(host);
      actions(d, h);
      shown = d;
    };
    ManageRecentFiles();
    return shown;
  }

  test::FakePlatform p;
};

TEST_F(RecentDialogTest, ListsTheFiveEntriesInOrder) {
  test::FakeDialog d = Run([](test::FakeDialog& d, DialogHandler& h) {
    // Until a row is picked, the folder field shows the word "null".
    EXPECT_EQ(d.texts[6], "null");
    d.PickRow(h, 1, 2);
  });
  // The list shows bare file names and keeps a blank row for the empty slot, so row numbers and
  // slots stay in step. Row 2 is therefore the third slot, whose folder is "C:\C\".
  EXPECT_EQ(d.lists[1], (std::vector<std::string>{"one.qmz", "two.qmz", "three.qmz", "", "five.qmz"}));
  EXPECT_EQ(d.texts[6], "C:\\C\\");
  EXPECT_TRUE(d.centered);
  EXPECT_EQ(p.window.dialogCaptions.back(), "Manage MRU Files");
}

// A move swaps the row with its neighbour and the selection follows it: "down" on row 3 swaps the
// empty slot with "five.qmz" and selects row 4. At either end, and without a selection, nothing
// changes. Remove blanks the slot and leaves it selected.
TEST_F(RecentDialogTest, MovesAndRemove) {
  const std::string a = "C:\\A\\one.qmz", b = "C:\\B\\two.qmz", c = "C:\\C\\three.qmz", e = "C:\\E\\five.qmz";
  struct Case {
    const char* name;
    int row;  // -1: nothing selected
    int button;
    std::vector<std::string> entries;
    int selectedAfter;
  } cases[] = {
      {"up", 2, 3, {a, c, b, "", e}, 1},
      {"up on the first row", 0, 3, {a, b, c, "", e}, 0},
      {"down", 3, 4, {a, b, c, e, ""}, 4},
      {"down on the last row", 4, 4, {a, b, c, "", e}, 4},
      {"remove keeps the rows below in place", 1, 5, {a, "", c, "", e}, 1},
      {"up without a selection", -1, 3, {a, b, c, "", e}, -1},
      {"down without a selection", -1, 4, {a, b, c, "", e}, -1},
      {"remove without a selection", -1, 5, {a, b, c, "", e}, -1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const char* paths[5] = {a.c_str(), b.c_str(), c.c_str(), "", e.c_str()};
    // The previous case changed the stored list, so each one starts from the same five paths.
    for (int i = 0; i < 5; ++i) Config().MRU[i] = paths[i];
    test::FakeDialog d = Run([&](test::FakeDialog& d, DialogHandler& h) {
      if (k.row >= 0) d.PickRow(h, 1, k.row);
      d.Click(h, k.button);
    });
    EXPECT_EQ(Entries(), k.entries);
    EXPECT_EQ(d.ListSelected(1), k.selectedAfter);
    ASSERT_EQ(d.lists[1].size(), 5u);
    // Rows count from 0 and RecentFile from 1. The list on screen must match the settings after
    // each button, not just at opening.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(d.lists[1][i], RecentFile(i + 1).fileName);
  }
}

TEST_F(RecentDialogTest, RemovedEntryShowsAsUnusedInTheDropDown) {
  Run([](test::FakeDialog& d, DialogHandler& h) {
    d.PickRow(h, 1, 2);
    d.Click(h, 5);
  });
  EXPECT_EQ(RecentFile(3).displayName, "Unused");
  // Row 2 is entry 3. Entry 4 was empty from the start, and entry 5 keeps its number because a
  // removal does not close the gap.
  EXPECT_EQ(RecentFile(3).unused, 1);
  EXPECT_EQ(RecentFile(4).unused, 1);
  EXPECT_EQ(RecentFile(5).fileName, "five.qmz");
}

TEST_F(RecentDialogTest, CloseAndEscapeCloseAndActivate) {
  // Both ids must close the dialog and activate the main window exactly once.
  for (int button : {7, 2}) {
    int before = p.window.activations;
    test::FakeDialog d = Run([&](test::FakeDialog& d, DialogHandler& h) { d.Click(h, button); });
    EXPECT_TRUE(d.closed) << button;
    EXPECT_EQ(p.window.activations, before + 1) << button;
  }
}

}  // namespace
}  // namespace qm
