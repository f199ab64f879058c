// Find and replace on the test page, and the two dialogs' handlers.
#include <gtest/gtest.h>

#include "fake_platform.h"
#include "notebook/find.h"
#include "notebook/find_dialog.h"
#include "notebook/page.h"
#include "notebook/toc.h"
#include "pad/pad.h"
#include "settings/settings.h"

namespace qm {
namespace {

// Gives the tests an open pad in page view with a clean search state. They put text and a
// selection straight into the test page, call the find functions or press the dialogs' buttons,
// and read back the selection, the page text and the status.
class FindTest : public ::testing::Test {
 protected:
  // The search state, settings and notebook are global, so values from an earlier test are cleared
  // first.
  FindTest() {
    Finder() = FindState{};
    Config() = Settings{};
    Notebook() = NotebookState{};
    Notebook().noPad = false;
    Notebook().view = ViewMode::kPage;
  }
  ~FindTest() override {
    // A test below makes note 1 urgent, and the store outlives the test.
    Store().notes[0].state = kNormal;
    Finder() = FindState{};
    Config() = Settings{};
    Notebook() = NotebookState{};
  }

  // Equal start and end place a caret with nothing selected.
  void Page(const std::string& text, int selStart, int selEnd) {
    p.page.text = text;
    p.page.selStart = selStart, p.page.selEnd = selEnd;
  }
  // Reading the entry creates an empty one if there is none, so a test that asks whether a message
  // was written must count the entries first.
  std::string Status() { return p.window.status[0]; }

  test::FakePlatform p;
};

// A cycle starts one character after the caret, wraps to the top and ends when it comes back
// round. In the first case the hits are at 1, 4, 7 and 10: from caret 3 the presses give 4, 7, 10,
// then 1. The fifth stays on 1 and reports the end, and the sixth begins again with 4.
TEST_F(FindTest, FindNextCycles) {
  // A step's selection afterwards, and whether it ended the cycle.
  struct Step {
    int start, end;
    bool passedEnd;
  };
  struct Case {
    const char *name, *text;
    int caret;
    const char* search;
    bool exact;
    // The search goes on one character after a hit's start, not after its end. In "aaa" with the
    // caret at 0, "aa" is first found at 1, and the hit at 0 comes last, after the wrap.
    std::vector<Step> steps;
  } cases[] = {
      {"three hits after the caret, one before", "xab.ab.ab.ab", 3, "ab", false,
       {{4, 6, false}, {7, 9, false}, {10, 12, false}, {1, 3, false}, {1, 3, true}, {4, 6, false}}},
      {"no hit: caret to the top", "hello", 3, "zz", false, {{0, 0, true}, {0, 0, true}}},
      {"only hit at position 0", "abc def", 0, "abc", false, {{0, 3, false}, {0, 3, true}, {0, 3, false}}},
      {"overlapping hits", "aaa", 0, "aa", false, {{1, 3, false}, {0, 2, false}, {0, 2, true}}},
      {"case ignored", "xABC", 0, "abc", false, {{1, 4, false}}},
      {"exact", "xABC", 0, "abc", true, {{0, 0, true}}},
      {"empty text finds nothing", "abc", 1, "", false, {{0, 0, true}}},
      {"line breaks count two", "x\r\nab", 0, "ab", false, {{3, 5, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Finder() = FindState{};
    Page(c.text, c.caret, c.caret);
    // Called once the caret is in place, so that the presses below form one cycle from there.
    ResetFindCycle();
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      // Colour and timers are cleared so that the checks see what this press did. Finder() is left
      // alone, because it carries the cycle from one press to the next.
      p.window.statusBack = kDefaultColor;
      p.window.timers.clear();
      FindNext(c.search, c.exact);
      SCOPED_TRACE("press " + std::to_string(i + 1));
      EXPECT_EQ(p.page.selStart, s.start);
      EXPECT_EQ(p.page.selEnd, s.end);
      EXPECT_EQ(Status(), s.passedEnd ? "Passed end of text" : std::string("Found ") + c.search);
      EXPECT_EQ(p.window.statusBack, s.passedEnd ? kPassedEndColor : kDefaultColor);
      // The timer starts on a hit as well, although only the end of a cycle changes the colour.
      EXPECT_EQ(p.window.timers[kTimerFindFlash], 500u);
    }
  }
}

TEST_F(FindTest, FlashTickGivesBackTheNoteStateColour) {
  Store().notes[0].state = kUrgent;
  Page("hello", 0, 0);
  FindFlashTick();  // before any cycle ended: the colour is left alone
  EXPECT_EQ(p.window.statusBack, kDefaultColor);

  // "zz" is not on the page, so the first press already ends the cycle and marks the flash as
  // pending.
  FindNext("zz", false);
  EXPECT_EQ(Finder().findFlash, 1);
  Notebook().view = ViewMode::kToc;
  // Outside the page view the tick stops the timer but leaves the colour. The flash stays pending,
  // and the next tick on the page ends it.
  FindFlashTick();
  EXPECT_EQ(p.window.statusBack, kPassedEndColor);
  EXPECT_EQ(p.window.timers.count(kTimerFindFlash), 0u);

  Notebook().view = ViewMode::kPage;
  // The tick before removed the timer, so it is set again to show that this one stops it too.
  p.window.SetTimer(kTimerFindFlash, 500);
  FindFlashTick();
  // The colour returns to that of the note's state, not to the default.
  EXPECT_EQ(p.window.statusBack, kUrgentStatus);
  EXPECT_EQ(p.window.timers.count(kTimerFindFlash), 0u);
}

TEST_F(FindTest, FrenchCycleEnd) {
  Config().EnglishLang = 0;
  Page("abc", 0, 0);
  FindNext("b", false);
  EXPECT_EQ(Status(), "Trouvé b");
  // "b" occurs once, so the second press ends the cycle.
  FindNext("b", false);
  EXPECT_EQ(Status(), "Fin du texte dépassée");
}

// ReplaceNext replaces whatever is selected, hit or not, then searches from the end of the
// inserted text. "hello" becomes "J" although the search is for "o", and the next "o" is at 3. In
// "aXa" the new "aa" fills 1 to 3, so the next hit is at 3. With no hit left, the caret stays
// behind the replacement and the status still reads "Found".
TEST_F(FindTest, ReplaceNext) {
  struct Case {
    const char *name, *text;
    int selStart, selEnd;
    const char *search, *replacement, *after;
    int afterStart, afterEnd;
    const char* status;  // nullptr: no status message
  } cases[] = {
      {"no selection does nothing", "cat cat", 2, 2, "cat", "dog", "cat cat", 2, 2, nullptr},
      {"a hit, then the next", "cat cat", 0, 3, "cat", "dog", "dog cat", 4, 7, "Found cat"},
      {"a selection that is not a hit", "hello world", 0, 5, "o", "J", "J world", 3, 4, "Found o"},
      {"no further hit leaves the caret behind", "cat", 0, 3, "cat", "dog", "dog", 3, 3, "Found cat"},
      {"the inserted text is not searched", "aXa", 1, 2, "a", "aa", "aaaa", 3, 4, "Found a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied so that the count below tells a new message from one of the previous case.
    p.window.status.clear();
    Notebook().pageChanged = false;
    Page(c.text, c.selStart, c.selEnd);
    ReplaceNext(c.search, c.replacement, false);
    EXPECT_EQ(p.page.text, c.after);
    EXPECT_EQ(p.page.selStart, c.afterStart);
    EXPECT_EQ(p.page.selEnd, c.afterEnd);
    EXPECT_EQ(p.window.status.count(0), c.status ? 1u : 0u);
    if (c.status) {
      EXPECT_EQ(Status(), c.status);
    }
    // The page is marked as changed just when a replacement was made, which in this table is where
    // a status is expected.
    EXPECT_EQ(Notebook().pageChanged, c.status != nullptr);
  }
}

TEST_F(FindTest, ReplaceNextThatWouldOverfillTheNoteIsNotMade) {
  // The text is exactly kPageLimit long, so the two extra characters of "xyz" do not fit and the
  // replacement is refused as a whole.
  std::string full = "x" + std::string(kPageLimit - 1, '.');
  Page(full, 0, 1);
  ReplaceNext("x", "xyz", false);
  EXPECT_EQ(p.page.text, full);
  ReplaceNext("x", "y", false);  // the same size fits
  EXPECT_EQ(p.page.text[0], 'y');
}

// ReplaceAll goes over the text once and does not search what it inserts: "aaa" with "a" to "aa"
// ends at 6 characters after 3 changes. Its hits do not overlap, unlike those of FindNext, so
// "aaaa" holds "aa" twice.
TEST_F(FindTest, ReplaceAll) {
  struct Case {
    const char *text, *search, *replacement;
    bool exact;
    const char* after;
    int count;
  } cases[] = {
      {"aaa", "a", "aa", false, "aaaaaa", 3},
      {"xaxbx", "x", "", false, "ab", 3},
      {"abc", "", "z", false, "abc", 0},
      {"abc def abc", "abc", "Q", false, "Q def Q", 2},
      {"ABC abc", "abc", "x", true, "ABC x", 1},
      {"ABC abc", "abc", "x", false, "x x", 2},
      {"aaaa", "aa", "b", false, "bb", 2},
      {"a\r\nb\r\n", "\r\n", " ", false, "a b ", 2},
      {"nothing here", "zz", "y", false, "nothing here", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.search + " / " + c.replacement);
    p.window.messages.clear();
    Notebook().pageChanged = false;
    // The caret stands after the first character, yet hits before it are replaced too, such as the
    // "x" at 0 in "xaxbx".
    Page(c.text, 1, 1);
    ReplaceAll(c.search, c.replacement, c.exact);
    EXPECT_EQ(p.page.text, c.after);
    std::string n = std::to_string(c.count);
    EXPECT_EQ(Status(), "Found " + n + " occurences");
    // The result box is shown for 0 changes as well.
    ASSERT_EQ(p.window.messages.size(), 1u);
    EXPECT_EQ(p.window.messages[0].text, n + " changes made.");
    EXPECT_EQ(p.window.messages[0].caption, "Results :");
    EXPECT_EQ(p.window.messages[0].style, 0x50u);
    EXPECT_EQ(Notebook().pageChanged, c.count > 0);
    // Redrawing must be on at the end, also when nothing was replaced, or the page would stop
    // updating.
    EXPECT_TRUE(p.page.redraw);
  }
}

TEST_F(FindTest, ReplaceAllSelectsTheLastReplacement) {
  Page("a-a-a", 0, 0);
  ReplaceAll("a", "bb", false);
  EXPECT_EQ(p.page.text, "bb-bb-bb");
  EXPECT_EQ(p.page.SelectedText(), "bb");
  // The last "a" was at 4, and the two replacements before it added one character each: 4 + 2 = 6.
  EXPECT_EQ(p.page.selStart, 6);
}

TEST_F(FindTest, ReplaceAllInFrench) {
  Config().EnglishLang = 0;
  Page("aaa", 0, 0);
  ReplaceAll("a", "b", false);
  EXPECT_EQ(Status(), "Trouvé 3 occurences");
  EXPECT_EQ(p.window.messages.at(0).text, "3 changements effectués");
  EXPECT_EQ(p.window.messages.at(0).caption, "Results :");
}

TEST_F(FindTest, ReplaceAllStopsBeforeTheNoteOverflows) {
  // The text is two characters short of kPageLimit and each change adds one, so two fit and the
  // third would pass the limit. The six leading letters are four from the changes and two left as
  // they were.
  std::string text = "aaaa" + std::string(kPageLimit - 6, '.');
  Page(text, 0, 0);
  ReplaceAll("a", "aa", false);
  EXPECT_EQ(p.page.text.size(), size_t(kPageLimit));
  EXPECT_EQ(p.page.text.substr(0, 7), "aaaaaa.");
  EXPECT_EQ(p.window.messages.at(0).text, "2 changes made.");
}

// A page control that also folds accented capitals, as some rich edit versions do: its
// hits no longer agree with a plain comparison, and every one must still be replaced once.
class FoldingPage : public test::FakePage {
 public:
  // Returns the start of the first hit at or after from, or -1. A negative from counts as 0, and
  // an empty text has no hit.
  int FindText(const std::string& t, int from, bool matchCase) override {
    // With matchCase the bytes are compared as they are.
    auto fold = [matchCase](char c) {
      if (matchCase) return c;
      if (c >= 'A' && c <= 'Z') return char(c - 'A' + 'a');
      if (c == '\xC9') return '\xE9';  // É, é in CP1252
      return c;
    };
    // The length check keeps text[i + k] inside the page text in the loop below.
    for (size_t i = size_t(std::max(from, 0)); !t.empty() && i + t.size() <= text.size(); ++i) {
      size_t k = 0;
      while (k < t.size() && fold(text[i + k]) == fold(t[k])) ++k;
      if (k == t.size()) return int(i);
    }
    return -1;
  }
};

TEST_F(FindTest, ReplaceAllFollowsTheControlsOwnComparison) {
  FoldingPage page;
  Sys().page = &page;
  // A comparison that folds only A to Z would see two hits here, while the control finds four. The
  // count of 4 shows that the hits come from FindText; the "T" is no part of a hit and keeps its
  // case.
  page.text = "\xE9t\xE9 \xC9T\xC9";
  ReplaceAll("\xE9", "ee", false);
  EXPECT_EQ(page.text, "eetee eeTee");
  EXPECT_EQ(p.window.messages.at(0).text, "4 changes made.");
  EXPECT_TRUE(page.redraw);
  // The page is a local object, so the global pointer must go back to the fixture's page before it
  // is destroyed.
  Sys().page = &p.page;
}

// The Find dialog's events, pressed on the test dialog.
TEST_F(FindTest, FindDialogOpensWithTheSelectionAndRemembersOnClose) {
  // In the Find dialog 601 is the search text, 602 finds, 603 closes and 604 is the check box for
  // an exact search.
  Page("one two one", 0, 3);
  // The hook runs while the dialog is open and plays the user's part.
  p.window.onDialog = [&](DialogHost& host, DialogHandler& h) {
    auto& d = static_cast<test::FakeDialog&>(host);
    EXPECT_EQ(d.texts[601], "one");
    EXPECT_FALSE(d.checked[604]);
    EXPECT_EQ(d.limits[601], kFindTextLimit);
    EXPECT_EQ(d.opacity, 255);
    EXPECT_TRUE(d.centered);
    d.Type(h, 601, "two");
    d.Click(h, 603);
    EXPECT_TRUE(d.closed);
  };
  // Compared as a difference, so that earlier activations do not matter.
  int activations = p.window.activations;
  ShowFindDialog();
  EXPECT_EQ(Finder().searchText, "two");
  EXPECT_EQ(p.window.activations, activations + 1);

  // Without a selection the remembered text comes back; a long selection is cut.
  Page(std::string(300, 'q'), 5, 5);
  p.window.onDialog = [&](DialogHost& host, DialogHandler& h) {
    auto& d = static_cast<test::FakeDialog&>(host);
    EXPECT_EQ(d.texts[601], "two");
    h.OnCommand(d, 2);  // Esc
  };
  ShowFindDialog();
  p.page.selStart = 0, p.page.selEnd = 300;
  // With no hook nothing is typed or pressed: opening the dialog on the 300 selected characters is
  // enough to remember them, cut to kFindTextLimit.
  p.window.onDialog = nullptr;
  ShowFindDialog();
  EXPECT_EQ(Finder().searchText, std::string(kFindTextLimit, 'q'));
}

TEST_F(FindTest, FindDialogTranslucentAfterAFindUntilTheMouseMoves) {
  Page("ab ab", 0, 0);
  p.window.onDialog = [&](DialogHost& host, DialogHandler& h) {
    auto& d = static_cast<test::FakeDialog&>(host);
    d.Type(h, 601, "ab");
    // The caret is on the hit at 0, so the find moves to the one at 3. The dialog drops to opacity
    // 100 of 255, which lets the page behind it show through.
    d.Click(h, 602);
    EXPECT_EQ(d.opacity, 100);
    EXPECT_EQ(p.page.selStart, 3);
    EXPECT_TRUE(p.page.selectionShown);
    h.OnMouseMove(d);
    EXPECT_EQ(d.opacity, 255);
  };
  ShowFindDialog();
  EXPECT_EQ(Finder().searchText, "ab");
}

TEST_F(FindTest, TypingOrTickingStartsANewCycleAtTheSelection) {
  // Hits at 0, 3 and 6. Without a new cycle, after 3 and 6 come 0 and the end; a new cycle
  // begun at 6 goes on to 0, 3 and 6 before it ends.
  for (bool byTicking : {false, true}) {
    SCOPED_TRACE(byTicking ? "check box" : "typing");
    Page("ab1ab2ab", 0, 0);
    std::vector<int> starts;
    p.window.onDialog = [&](DialogHost& host, DialogHandler& h) {
      auto& d = static_cast<test::FakeDialog&>(host);
      d.Type(h, 601, "ab");
      // Records the start of the hit, or -1 for the end of the cycle. The status is emptied first
      // so that an older message cannot be read as this press's result.
      auto press = [&] {
        p.window.status[0].clear();
        d.Click(h, 602);
        starts.push_back(Status() == "Passed end of text" ? -1 : p.page.selStart);
      };
      press(), press();
      // Two ticks put the box back as it was, and the same text is typed again, so the search
      // itself does not change and only the restart of the cycle shows.
      if (byTicking) d.Tick(h, 604), d.Tick(h, 604);
      else d.Type(h, 601, "ab");
      press(), press(), press(), press();
    };
    ShowFindDialog();
    EXPECT_EQ(starts, (std::vector<int>{3, 6, 0, 3, 6, -1}));
    EXPECT_EQ(Finder().exact, 0);
  }
}

TEST_F(FindTest, ExactCheckBoxIsRemembered) {
  Page("ABC", 0, 0);
  p.window.onDialog = [&](DialogHost& host, DialogHandler& h) {
    auto& d = static_cast<test::FakeDialog&>(host);
    d.Type(h, 601, "abc");
    d.Tick(h, 604);
    d.Click(h, 602);
    EXPECT_EQ(Status(), "Passed end of text");
  };
  ShowFindDialog();
  EXPECT_EQ(Finder().exact, 1);
  p.window.onDialog = [&](DialogHost& host, DialogHandler&) {
    // The exact setting lives in Finder(), which both dialogs use, so ticking 604 in one shows as
    // 704 in the other.
    EXPECT_TRUE(static_cast<test::FakeDialog&>(host).checked[704]);
  };
  ShowReplaceDialog();
}

// In the Replace dialog 701 is the search text, 706 the replacement, 702 finds, 707 replaces the
// selection, 708 replaces throughout and 703 closes.
TEST_F(FindTest, ReplaceDialogButtons) {
  Page("red red red", 0, 0);
  p.window.onDialog = [&](DialogHost& host, DialogHandler& h) {
    auto& d = static_cast<test::FakeDialog&>(host);
    EXPECT_EQ(d.limits[706], kFindTextLimit);
    d.Type(h, 701, "red");
    d.Type(h, 706, "blue");
    d.Click(h, 707);  // nothing selected: nothing happens
    EXPECT_EQ(p.page.text, "red red red");
    // The search starts after the caret at 0, so this selects the second "red", at 4.
    d.Click(h, 702);
    EXPECT_EQ(p.page.SelectedText(), "red");
    d.Click(h, 707);
    EXPECT_EQ(p.page.text, "red blue red");
    // "blue" fills 4 to 8 and a space follows, which puts the next "red" at 9.
    EXPECT_EQ(p.page.selStart, 9);
    // This also reaches the "red" at 0, before the selection, which makes the 2 changes reported.
    d.Click(h, 708);
    EXPECT_EQ(p.page.text, "blue blue blue");
    d.Click(h, 703);
  };
  ShowReplaceDialog();
  EXPECT_EQ(p.window.messages.at(0).text, "2 changes made.");

  // Both texts come back when the dialog opens again, the search text in the Find dialog too.
  p.page.selStart = p.page.selEnd = 0;
  // The selection was emptied just above because selected text would take the place of the
  // remembered search text.
  p.window.onDialog = [&](DialogHost& host, DialogHandler& h) {
    auto& d = static_cast<test::FakeDialog&>(host);
    EXPECT_EQ(d.texts[701], "red");
    EXPECT_EQ(d.texts[706], "blue");
    h.OnCommand(d, 2);
  };
  ShowReplaceDialog();
  // The Find dialog shows the text typed in the Replace dialog, as the two share one remembered
  // search text.
  p.window.onDialog = [&](DialogHost& host, DialogHandler& h) {
    auto& d = static_cast<test::FakeDialog&>(host);
    EXPECT_EQ(d.texts[601], "red");
    h.OnCommand(d, 2);
  };
  ShowFindDialog();
}

}  // namespace
}  // namespace qm
