// Find in all notes: the search over the notes, the rows and count it shows, and its window
// over the test platform (typing, the keys of the box, opening a hit, F3, the pad closing).
#include <gtest/gtest.h>

#include "appearance/theme.h"
#include "base/ids.h"
#include "fake_platform.h"
#include "notebook/find_all.h"
#include "notebook/find_all_window.h"
#include "notebook/toc.h"
#include "pad/pad.h"
#include "settings/settings.h"
#include "shell/dispatch.h"
#include "shell/pad_commands.h"

namespace qm {
namespace {

// The views borrow the bytes of texts, so they hold only while that vector lives. A braced list
// passed in a call lasts to the end of the full expression, which covers the search made in it.
std::vector<std::string_view> Views(const std::vector<std::string>& texts) {
  return {texts.begin(), texts.end()};
}

// Each hit as "note:offset#ordinal".
std::vector<std::string> Listed(const FindAllResult& r) {
  // Notes count from 1, offsets are bytes from 0 and ordinals restart at 0 in each note. In
  // "invoice, invoice" as note 3 the second hit starts after 7 + 2 bytes, so it reads "3:9#1".
  std::vector<std::string> out;
  for (const FindAllHit& h : r.hits)
    out.push_back(std::to_string(h.note) + ":" + std::to_string(h.at) + "#" + std::to_string(h.ordinal));
  return out;
}

TEST(FindAllSearch, HitsInNoteOrderWithTheirPlaces) {
  struct Case {
    const char* name;
    std::vector<std::string> notes;
    std::string search;
    bool matchCase;
    std::vector<std::string> hits;
    // Notes with at least one hit, not notes searched: the first case passes three notes and
    // expects 2.
    int notesHit;
  } cases[] = {
      {"two notes, three hits", {"an invoice", "", "invoice, invoice"}, "invoice", false,
       {"1:3#0", "3:0#0", "3:9#1"}, 2},
      {"hits do not overlap", {"aaaaa"}, "aa", false, {"1:0#0", "1:2#1"}, 1},
      {"letter case ignored", {"Invoice INVOICE invoice"}, "invoice", false, {"1:0#0", "1:8#1", "1:16#2"}, 1},
      {"letter case kept", {"Invoice INVOICE invoice"}, "INVOICE", true, {"1:8#0"}, 1},
      {"accented capitals fold", {"\xC9t\xE9 \xC9T\xC9 \xE9t\xE9"}, "\xE9t\xE9", false,
       {"1:0#0", "1:4#1", "1:8#2"}, 1},
      {"accented capitals kept", {"\xC9t\xE9 \xC9T\xC9 \xE9t\xE9"}, "\xC9T\xC9", true, {"1:4#0"}, 1},
      {"OE, S and Z caron, Y diaeresis fold", {"\x8C\x8A\x8E\x9F"}, "\x9C\x9A\x9E\xFF", false, {"1:0#0"}, 1},
      {"times and divide are no letter pair", {"\xD7 \xF7"}, "\xF7", false, {"1:2#0"}, 1},
      {"sharp s has no capital here", {"\xDF \xFF"}, "\xDF", false, {"1:0#0"}, 1},
      {"a hit across a line end", {"end of line\r\nstart"}, "line\r\nstart", false, {"1:7#0"}, 1},
      {"hits on every line, first and last byte", {"x\r\nab x\r\nx"}, "x", false, {"1:0#0", "1:6#1", "1:9#2"}, 1},
      {"an empty search finds nothing", {"abc"}, "", false, {}, 0},
      {"a text longer than the note finds nothing", {"abc"}, "abcd", false, {}, 0},
      {"empty notes show nothing", {"", "", ""}, "a", false, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The search goes on after the end of a hit, not one byte after its start: "aa" in "aaaaa" is
    // found at 0 and 2, and the single letter left at 4 is no hit. A line end counts as two bytes
    // in the offsets.
    FindAllResult r = FindInNotes(Views(c.notes), c.search, c.matchCase);
    EXPECT_EQ(Listed(r), c.hits);
    // Total and list length agree here only because no case comes near the row cap; the next test
    // covers where they part.
    EXPECT_EQ(r.total, int(c.hits.size()));
    EXPECT_EQ(r.notes, c.notesHit);
  }
}

TEST(FindAllSearch, ListsTheFirstHitsUpToTheCapAndCountsThemAll) {
  // 50 notes of 32767 bytes, every one of them a hit of "e": far beyond the cap.
  std::vector<std::string> notes(kNoteCount, std::string(kTextFieldSize - 1, 'e'));
  // Note 11 is emptied so that the count of notes hit, 49, differs from the count of notes passed.
  notes[10] = "";
  FindAllResult r = FindInNotes(Views(notes), "E", false);
  ASSERT_EQ(r.hits.size(), size_t(kFindAllRowCap));
  EXPECT_EQ(r.total, 49 * (kTextFieldSize - 1));
  EXPECT_EQ(r.notes, 49);
  // Note 1 alone has more hits than the cap, so the last row listed is still in it, at offset cap
  // - 1, while the total goes on through the other notes.
  EXPECT_EQ(r.hits.back().note, 1);
  EXPECT_EQ(r.hits.back().at, kFindAllRowCap - 1);
  // A smaller cap: the first hits of the next notes.
  r = FindInNotes(Views({"ab", "b", "bbb"}), "b", false, 3);
  // The notes hold 1 + 1 + 3 hits. The cap of 3 is used up by the first "b" of the third note; its
  // other two are counted but not listed.
  EXPECT_EQ(Listed(r), (std::vector<std::string>{"1:1#0", "2:0#0", "3:0#0"}));
  EXPECT_EQ(r.total, 5);
  EXPECT_EQ(r.notes, 3);
}

TEST(FindAllSearch, FindsAHitAgainByItsPlace) {
  // Ignoring case, the hits start at 0, 3, 6 and 10, so ordinal 4 is past the last. With case kept
  // only 3 and 10 remain, and ordinal 1 means 10: an ordinal is good only for the same search text
  // and case setting.
  const std::string text = "Ab ab AB\r\nab";
  EXPECT_EQ(NthHitIn(text, "ab", false, 0), 0u);
  EXPECT_EQ(NthHitIn(text, "ab", false, 2), 6u);
  EXPECT_EQ(NthHitIn(text, "ab", false, 3), 10u);
  EXPECT_EQ(NthHitIn(text, "ab", false, 4), std::string::npos);
  EXPECT_EQ(NthHitIn(text, "ab", true, 1), 10u);
}

TEST(FindAllRows, NumberTitleAndTheLineAroundTheHitMarked) {
  // FOUND starts at 37, after 36 letters and digits and a space. The row expected begins at "l",
  // offset 21, which keeps 16 bytes before the hit.
  const std::string longLine = "0123456789abcdefghijklmnopqrstuvwxyz FOUND " + std::string(70, '.') + "end";
  struct Case {
    const char* name;
    int note;
    std::string title, text;
    // Both are bytes in the whole text, not in the line shown: "milk" is at 14 because "Shopping"
    // and its line end take 10. A length may run past the line, as 11 does for "line\r\nstart",
    // and the mark then stops at the line's end.
    size_t at, length;
    std::string row, mark;
  } cases[] = {
      {"a hit on the second line", 7, "Shopping", "Shopping\r\nbuy milk and eggs\r\nthen bread", 14, 4,
       " 7 : Shopping  -  buy milk and eggs", "milk"},
      {"a hit on the first line", 12, "invoice 12", "invoice 12\r\npaid", 0, 7, " 12 : invoice 12  -  invoice 12", "invoice"},
      {"a long line is cut around the hit", 3, "t", longLine, 37, 5,
       " 3 : t  -  ...lmnopqrstuvwxyz FOUND " + std::string(59, '.') + "...", "FOUND"},
      {"a hit across a line end is marked to it", 1, "t", "end of line\r\nstart", 7, 11, " 1 : t  -  end of line",
       "line"},
      {"tabs show as spaces", 2, "t", "a\tb\tc", 2, 1, " 2 : t  -  a b c", "b"},
      {"a long title is cut", 50, "A title of more than twenty-four letters", "x", 0, 1,
       " 50 : A title of mo...  -  x", "x"},
      {"a hit at the very end", 4, "t", "abc", 2, 1, " 4 : t  -  abc", "c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FindAllRow row = HitRow(c.note, c.title, c.text, c.at, c.length);
    EXPECT_EQ(row.text, c.row);
    // An assertion that ends the test, since substr throws when the start lies past the end of the
    // row.
    ASSERT_LE(size_t(row.markStart + row.markLength), row.text.size());
    EXPECT_EQ(row.text.substr(size_t(row.markStart), size_t(row.markLength)), c.mark);
  }
}

TEST(FindAllRows, CountAndMoreTextsInBothLanguages) {
  struct Case {
    int hits, notes;
    bool english;
    const char* text;
  } cases[] = {
      {12, 5, true, "12 hits in 5 notes"},       {1, 1, true, "1 hit in 1 note"},
      {3, 1, true, "3 hits in 1 note"},          {0, 0, true, "0 hits in 0 notes"},
      {12, 5, false, "12 résultats dans 5 notes"}, {1, 1, false, "1 résultat dans 1 note"},
      {3, 1, false, "3 résultats dans 1 note"},   {0, 0, false, "0 résultat dans 0 note"},
  };
  // Zero separates the languages: English takes the plural for it, French the singular.
  for (const Case& c : cases) EXPECT_EQ(CountText(c.hits, c.notes, c.english), c.text);
  EXPECT_EQ(MoreRowText(57, true), "and 57 more");
  EXPECT_EQ(MoreRowText(57, false), "et 57 autres");
}

using namespace find_all_window;

// The window over an open pad whose notes 4, 9 and 20 hold "invoice".
class FindAllWindowTest : public ::testing::Test {
 protected:
  FindAllWindowTest() {
    Config().Theme = "Classic";
    // Note n sits at index n - 1, so the three texts set below at 3, 8 and 19 belong to notes 4, 9
    // and 20. The plain "note n" texts must not contain the search word, or the counts in the
    // tests shift.
    for (int n = 1; n <= kNoteCount; ++n) {
      Store().notes[n - 1].slot = uint8_t(n);
      Store().notes[n - 1].SetText("note " + std::to_string(n));
    }
    Store().notes[3].SetText("Bills\r\nthe invoice of May");
    Store().notes[8].SetText("Work\r\nsend INVOICE today\r\nand the Invoice copy");
    Store().notes[19].SetText("Misc\r\nold invoice");
    Notebook().noPad = true;
    EnterPadState();
    FillToc();
  }
  // Members are destroyed after this body, so the window closes while the fake platform is still
  // there.
  ~FindAllWindowTest() override { p.window.CloseModeless(); }

  // For a command that must open a new window. Tests that expect a refusal or a flash send the
  // command themselves.
  test::FakeDialog& Open() {
    size_t before = p.window.modeless.size();
    OnCommand(kCmdFindAll);
    EXPECT_EQ(p.window.modeless.size(), before + 1);
    return *p.window.modeless.back();
  }
  // Belongs to the window opened last, so the dialog passed to it must be that one too.
  DialogHandler& Handler() { return *p.window.modelessHandlers.back(); }
  void Type(test::FakeDialog& d, const std::string& text) {
    // The text is in place before the notice goes out, as with a real edit box, which reports a
    // change already made.
    d.texts[kSearch] = text;
    Handler().OnNotify(d, kSearch, kEditChange);
  }
  void PressF3() {
    // F3 counts as held only during the key message; cleared afterwards, it cannot leak into later
    // input.
    p.window.keysDown = {kVkF3};
    OnPageInput(kWmKeyDown, kVkF3, 0, 0);
    p.window.keysDown.clear();
  }
  std::string Selected() { return p.page.SelectedText(); }

  test::FakePlatform p;
};

TEST_F(FindAllWindowTest, TypingListsEveryHitWithTheFirstSelected) {
  test::FakeDialog& d = Open();
  EXPECT_EQ(d.focus, kSearch);
  EXPECT_FALSE(d.Checked(kMatchCase));
  EXPECT_TRUE(d.lists[kList].empty());
  EXPECT_EQ(d.texts[kCount], "");
  Type(d, "invoice");
  // One row per hit, not per note: note 9 has two, each showing its own line.
  EXPECT_EQ(d.lists[kList], (std::vector<std::string>{" 4 : Bills  -  the invoice of May", " 9 : Work  -  send INVOICE today",
                                                       " 9 : Work  -  and the Invoice copy", " 20 : Misc  -  old invoice"}));
  EXPECT_EQ(d.ListSelected(kList), 0);
  EXPECT_EQ(d.texts[kCount], "4 hits in 3 notes");
  const MarkedRow& second = d.markedRows[kList][1];
  EXPECT_EQ(second.text.substr(size_t(second.markStart), size_t(second.markLength)), "INVOICE");
  EXPECT_EQ(d.markedColors[kList].back, ThemeColors().ListBack);
  // Match case, then an empty box.
  d.checked[kMatchCase] = true;
  Handler().OnCommand(d, kMatchCase);
  // Only the lower-case hits of notes 4 and 20 are left; both in note 9 have capitals.
  EXPECT_EQ(d.lists[kList].size(), 2u);
  EXPECT_EQ(d.texts[kCount], "2 hits in 2 notes");
  Type(d, "");
  EXPECT_TRUE(d.lists[kList].empty());
  // An empty box shows no count at all, unlike a search without hits, which shows zeros.
  EXPECT_EQ(d.texts[kCount], "");
  // One byte longer than the longest text a note can hold, so it can match nothing.
  Type(d, std::string(kTextFieldSize, 'x'));
  EXPECT_TRUE(d.lists[kList].empty());
  EXPECT_EQ(d.texts[kCount], "0 hits in 0 notes");
}

TEST_F(FindAllWindowTest, DownAndEnterOpenTheHitThenF3GoesOnAcrossNotes) {
  test::FakeDialog& d = Open();
  Type(d, "invoice");
  // Up on the first row stays there. The three keys after it go 0, 1, 2, 1.
  Handler().OnNotify(d, kSearch, kEditLineUp);
  EXPECT_EQ(d.ListSelected(kList), 0);
  Handler().OnNotify(d, kSearch, kEditLineDown);
  Handler().OnNotify(d, kSearch, kEditLineDown);
  Handler().OnNotify(d, kSearch, kEditLineUp);
  EXPECT_EQ(d.ListSelected(kList), 1);
  Handler().OnCommand(d, kIdOk);
  EXPECT_EQ(Notebook().view, ViewMode::kPage);
  EXPECT_EQ(Notebook().currentNote, 8);
  // "Work", its line end and "send " take 4 + 2 + 5 bytes. The note's second hit, reached by F3
  // below, is at 34.
  EXPECT_EQ(p.page.selStart, 11);
  EXPECT_EQ(Selected(), "INVOICE");
  EXPECT_TRUE(p.page.selectionShown);
  PressF3();
  EXPECT_EQ(Notebook().currentNote, 8);
  EXPECT_EQ(p.page.selStart, 34);
  // F3 moves the window's selected row along with the page, so Enter and F3 share one position.
  EXPECT_EQ(d.ListSelected(kList), 2);
  PressF3();
  EXPECT_EQ(Notebook().currentNote, 19);
  EXPECT_EQ(Selected(), "invoice");
  PressF3();  // after the last hit, the first
  EXPECT_EQ(Notebook().currentNote, 3);
  EXPECT_EQ(Selected(), "invoice");
  // Nothing opens while a modal loop runs: the page is the step's that opened it.
  {
    ModalLoop box;
    PressF3();
    // Row 1 is in note 9, so had Enter opened it the current note would be 8 instead of 3.
    d.SelectListRow(kList, 1);
    Handler().OnCommand(d, kIdOk);
    EXPECT_EQ(Notebook().currentNote, 3);
  }
  // A double click opens the row clicked.
  d.SelectListRow(kList, 3);
  Handler().OnNotify(d, kList, kListDoubleClick);
  EXPECT_EQ(Notebook().currentNote, 19);
}

TEST_F(FindAllWindowTest, ThePagesUnsavedTextIsSearchedAndKeptOnOpeningAnother) {
  Sys().list->Select(1);
  OpenNote();
  p.page.SetText("note 2 and an invoice typed now");
  // The text was put on the page directly, so the change is flagged by hand; the store still has
  // the old "note 2".
  Notebook().pageChanged = true;
  test::FakeDialog& d = Open();
  Type(d, "invoice");
  // The four stored hits and the one that exists only on the page.
  ASSERT_EQ(d.lists[kList].size(), 5u);
  EXPECT_EQ(d.lists[kList][0], " 2 : note 2 and an...  -  note 2 and an invoice typed now");
  Handler().OnCommand(d, kIdOk);
  EXPECT_EQ(Notebook().currentNote, 1);
  EXPECT_EQ(p.page.selStart, 14);
  Handler().OnNotify(d, kSearch, kEditLineDown);
  Handler().OnCommand(d, kIdOk);
  EXPECT_EQ(Notebook().currentNote, 3);
  // Leaving the page for note 4 wrote the typed text into the store first; without that step it
  // would be lost.
  EXPECT_EQ(Store().notes[1].Text(), "note 2 and an invoice typed now");
  EXPECT_EQ(Selected(), "invoice");
}

TEST_F(FindAllWindowTest, TheWindowClosesWithThePadAndF3ThenDoesNothing) {
  test::FakeDialog& d = Open();
  Type(d, "invoice");
  OnCommand(kCmdFindAll);  // one at a time: the open one flashes
  EXPECT_EQ(p.window.modeless.size(), 1u);
  EXPECT_EQ(d.flashes.size(), 1u);
  ClosePad();
  EXPECT_TRUE(d.closed);
  // A pad and a page holding a match are set up by hand, so F3 has something it could select. A
  // hit would put the selection end at 7.
  Notebook().noPad = false;
  Notebook().view = ViewMode::kPage;
  p.page.SetText("invoice");
  PressF3();
  EXPECT_EQ(p.page.selEnd, 0);
  // Esc closes it too; the command is refused without a pad.
  test::FakeDialog& again = Open();
  Handler().OnCommand(again, kIdCancel);
  EXPECT_TRUE(again.closed);
  Notebook().noPad = true;
  OnCommand(kCmdFindAll);
  // Closed windows stay in the fake's list, so 2 means the first one and the one just cancelled,
  // with none added by the refused command.
  EXPECT_EQ(p.window.modeless.size(), 2u);
}

}  // namespace
}  // namespace qm
