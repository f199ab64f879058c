// The note page's commands on the test platform.
#include <gtest/gtest.h>

#include "fake_platform.h"
#include "base/ids.h"
#include "notebook/page.h"
#include "notebook/toc.h"
#include "pad/pad.h"
#include "settings/settings.h"
#include "settings/timestamp.h"
#include "shell/dispatch.h"

namespace qm {
namespace {

// Gives each test a known notebook: the notes hold "note 1", "note 2" and so on, and the table is
// filled from them. Store(), Notebook() and Config() reach state that outlives a test, so SetUp
// and TearDown both reset it. The fake platform is a member, so it exists before SetUp runs and
// until after TearDown.
class PageCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDefaultSettings();
    Store() = PadStore{};
    for (int n = 1; n <= kNoteCount; ++n) {
      // Slots count from 1 and the array from 0, so table row r shows note r + 1.
      Store().notes[n - 1].slot = uint8_t(n);
      Store().notes[n - 1].SetText("note " + std::to_string(n));
    }
    Notebook() = NotebookState{};
    Notebook().noPad = false;
    FillToc();
    Notebook().autoscroll = false;
  }
  void TearDown() override {
    Store() = PadStore{};
    Notebook() = NotebookState{};
    SetDefaultSettings();
    Notebook().autoscroll = false;
  }
  // Takes the row, not the note number: ShowPage(3) opens note 4. OpenNote works on whatever the
  // list has selected, so the selection must come first.
  void ShowPage(int row) {
    fake.list.Select(row);
    OpenNote();
  }
  test::FakePlatform fake;
};

TEST_F(PageCommands, CharCountUsesTheByteSizeForm) {
  ShowPage(0);
  // 1300 / 1024 is 1.2695, and the expected 1.26 shows that digits are cut, not rounded. In the
  // same way a limit just under 32 KB reads 31.9 and not 32.0.
  fake.page.text = std::string(1300, 'c');
  UpdateCharCount();
  EXPECT_EQ(fake.window.status[0], "1.26 KB / 31.9 KB in this note");
  Config().EnglishLang = 0;
  UpdateCharCount();
  EXPECT_EQ(fake.window.status[0], "1.26 KB / 31.9 KB dans cette note");
}

TEST_F(PageCommands, PreviousOnNoteOneReturnsToTheTable) {
  // Row 1 is note 2, so the first step back stays in page view on note 1. The second has no
  // earlier note and switches to the table, with row 0 still selected.
  ShowPage(1);
  PreviousNote();
  EXPECT_EQ(Notebook().view, ViewMode::kPage);
  EXPECT_EQ(fake.list.selected, 0);
  EXPECT_EQ(fake.page.text, "note 1");
  EXPECT_EQ(fake.window.status[1], "# 1");
  PreviousNote();
  EXPECT_EQ(Notebook().view, ViewMode::kToc);
  EXPECT_EQ(fake.list.selected, 0);
  EXPECT_EQ(fake.window.status[1], "TOC");
  EXPECT_TRUE(fake.window.visible[kListId]);
}

TEST_F(PageCommands, NextOnNoteFiftyStaysThere) {
  // Row 48 is note 49. The first step reaches the last note; the second must neither wrap round to
  // note 1 nor leave the page view's text.
  ShowPage(48);
  NextNote();
  EXPECT_EQ(fake.list.selected, 49);
  EXPECT_EQ(fake.page.text, "note 50");
  NextNote();
  EXPECT_EQ(fake.list.selected, 49);
  EXPECT_EQ(fake.page.text, "note 50");
  EXPECT_EQ(fake.window.status[1], "# 50");
}

TEST_F(PageCommands, LeavingAChangedPageStoresIt) {
  ShowPage(2);
  fake.page.text = "edited third";
  // The text is put straight into the fake control, so the test raises the changed flag itself.
  // Moving to the next note must then store the page, refresh its table row and lower the flag.
  Notebook().pageChanged = true;
  NextNote();
  // ReadNote takes the note number, so 3 here is the note in row 2.
  EXPECT_EQ(ReadNote(3).Text(), "edited third");
  EXPECT_EQ(fake.list.rows[2].text, " 3 : edited third");
  EXPECT_FALSE(Notebook().pageChanged);
}

// The fake platform returns the format pattern inside date<> or time<>, which makes the chosen
// pattern visible. The separating space belongs to the time part: it trails the time when the time
// comes first and leads it when the date does, even if there is no date. A date alone has no
// space.
TEST_F(PageCommands, TimestampForEveryCombination) {
  struct Case {
    int date, longDate, time, dateFirst;
    std::string expected;
  } cases[] = {
      {0, 0, 0, 0, ""},
      {1, 0, 0, 0, "date<dd'/'MM'/'yyyy>"},
      {1, 1, 0, 1, "date<dddd',' dd MMMM yyyy>"},
      {0, 0, 1, 0, "(time<HH':'mm':'ss>) "},
      {0, 0, 1, 1, " (time<HH':'mm':'ss>)"},
      {1, 0, 1, 0, "(time<HH':'mm':'ss>) date<dd'/'MM'/'yyyy>"},
      {1, 0, 1, 1, "date<dd'/'MM'/'yyyy> (time<HH':'mm':'ss>)"},
      {1, 1, 1, 1, "date<dddd',' dd MMMM yyyy> (time<HH':'mm':'ss>)"},
      {1, 1, 1, 0, "(time<HH':'mm':'ss>) date<dddd',' dd MMMM yyyy>"},
  };
  for (const Case& c : cases) {
    Settings& s = Config();
    s.UseSysDate = c.date, s.UseLongDate = c.longDate, s.UseSysTime = c.time, s.DateFirst = c.dateFirst;
    // The four flags are printed on failure as one group, so 1011 means short date, time, date
    // first.
    EXPECT_EQ(BuildTimestamp(), c.expected) << c.date << c.longDate << c.time << c.dateFirst;
  }
  // Any other DateFirst is date first, as the options show it, never the previous sample.
  Config().DateFirst = 5;
  // The last case left date, long date and time on with the time first, so changing DateFirst to 5
  // is what turns the order round.
  EXPECT_EQ(BuildTimestamp(), "date<dddd',' dd MMMM yyyy> (time<HH':'mm':'ss>)");
  Config().UseSysDate = 0;
  EXPECT_EQ(BuildTimestamp(), " (time<HH':'mm':'ss>)");
}

TEST_F(PageCommands, InsertTimestampLeavesItOnTheClipboard) {
  ShowPage(0);
  Config().UseSysTime = 1;
  // Characters 4 to 6 of "note 1" are " 1". The stamp replaces that selection, which leaves "note"
  // directly before it.
  fake.page.SetSelection(4, 6);
  InsertTimestamp();
  EXPECT_EQ(fake.desktop.clipboard, "(time<HH':'mm':'ss>) ");
  EXPECT_EQ(fake.page.text, "note(time<HH':'mm':'ss>) ");
}

// With both parts off the clipboard's text is emptied and nothing goes in; a clipboard that
// will not take the stamp leaves the page and the user's clipboard as they were.
TEST_F(PageCommands, InsertTimestampWithoutStampOrClipboard) {
  struct Case {
    const char* name;
    int date, time;
    bool busy;
    const char* clipboard;
  } cases[] = {{"both parts off", 0, 0, false, ""}, {"clipboard busy", 1, 1, true, "the user's text"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShowPage(0);
    fake.page.SetSelection(4, 4);
    Config().UseSysDate = c.date, Config().UseSysTime = c.time;
    fake.desktop.clipboard = "the user's text";
    fake.desktop.clipboardHasText = true;
    fake.desktop.clipboardBusy = c.busy;
    const std::string before = fake.page.text;
    InsertTimestamp();
    EXPECT_EQ(fake.desktop.clipboard, c.clipboard);
    EXPECT_EQ(fake.page.text, before);
  }
}

TEST_F(PageCommands, AddressRule) {
  // The address runs up to a space or the line's end and keeps its own case, although the prefix
  // is matched in either case. An http address wins over a www one that stands earlier in the
  // line; www counts when there is no http.
  struct Case {
    std::string line, address;
  } cases[] = {
      {"see http://example.org/a and more", "http://example.org/a"},
      {"HTTPS://Secure.example.org/x", "HTTPS://Secure.example.org/x"},
      {"first www.plain.org then http://later.org", "http://later.org"},
      {"only www.plain.org here", "www.plain.org"},
      {"no address on this line", ""},
      {"http://at-end.org", "http://at-end.org"},
  };
  for (const Case& c : cases) {
    // The line below carries an address of its own, so the case without one also proves that the
    // search stays on the caret's line.
    fake.page.text = "line above\r\n" + c.line + "\r\nline below with http://other.org";
    // "line above" and its line break take 12 characters, so position 14 is the third character of
    // the middle line.
    fake.page.SetSelection(14, 14);  // caret inside the middle line
    fake.desktop.opened.clear();
    Config().Browser = "System default";
    LaunchLineUrl();
    if (c.address.empty()) {
      EXPECT_TRUE(fake.desktop.opened.empty()) << c.line;
    } else {
      // Stops the test here if nothing was opened, since the next line indexes the first entry.
      ASSERT_EQ(fake.desktop.opened.size(), 1u) << c.line;
      EXPECT_EQ(fake.desktop.opened[0], c.address);
    }
    EXPECT_FALSE(fake.page.selectionHidden);
  }
}

TEST_F(PageCommands, VisitUrlBranches) {
  // The file is written through its host path, while the settings name it by the path the program
  // sees.
  test::WriteHostFile(fake.HostPath("browser.exe"), "MZ");
  Settings& s = Config();
  s.Browser = "System default";
  VisitUrl("http://a.org");
  EXPECT_EQ(fake.desktop.opened, std::vector<std::string>{"http://a.org"});
  s.Browser = fake.Path("browser.exe");
  VisitUrl("http://b.org");
  ASSERT_EQ(fake.desktop.runs.size(), 1u);
  EXPECT_EQ(fake.desktop.runs[0].first, fake.Path("browser.exe"));
  EXPECT_EQ(fake.desktop.runs[0].second, "http://b.org");
  s.Browser = fake.Path("missing.exe");
  // A missing browser falls back to the system's own with BrowserAlways at 0. At 1 it gives an
  // error box and opens nothing, so the opened list stays at two: a.org and c.org.
  s.BrowserAlways = 0;
  VisitUrl("http://c.org");
  EXPECT_EQ(fake.desktop.opened.back(), "http://c.org");
  s.BrowserAlways = 1;
  VisitUrl("http://d.org");
  EXPECT_EQ(fake.desktop.opened.size(), 2u);
  ASSERT_FALSE(fake.window.messages.empty());
  EXPECT_EQ(fake.window.messages.back().caption, "Error");
  EXPECT_EQ(fake.window.messages.back().text,
            "Couldn't execute :\r\n" + s.Browser + "\r\nPath is invalid or File is missing...");
}

TEST_F(PageCommands, AutoscrollChain) {
  ShowPage(0);
  ToggleAutoscroll();
  EXPECT_TRUE(Notebook().autoscroll);
  EXPECT_EQ(fake.window.timers.count(kTimerScrollStep), 1u);
  EXPECT_EQ(fake.window.status[0], "Press [F2] to stop");
  // Each timer starts the next: the step scrolls one line, ends itself and starts the 1000 pause,
  // the pause starts the 2000 restart, and the restart starts the step again. The test fires them
  // by hand in that order.
  OnTimer(kTimerScrollStep);
  EXPECT_EQ(fake.page.firstLine, 1);
  EXPECT_EQ(fake.window.timers.count(kTimerScrollStep), 0u);
  EXPECT_EQ(fake.window.timers[kTimerScrollPause], 1000u);
  OnTimer(kTimerScrollPause);
  EXPECT_EQ(fake.window.timers[kTimerScrollRestart], 2000u);
  OnTimer(kTimerScrollRestart);
  EXPECT_EQ(fake.window.timers[kTimerScrollStep], 1000u);
  // Stopping happens while the step timer is running, so the toggle has to remove a live timer as
  // well as reset the status text and the menu check.
  ToggleAutoscroll();
  EXPECT_FALSE(Notebook().autoscroll);
  for (int t : {8, 9, 10}) EXPECT_EQ(fake.window.timers.count(t), 0u) << t;
  EXPECT_EQ(fake.window.status[0], "Autoscroll stopped");
  EXPECT_FALSE(fake.window.menuChecked[kCmdAutoscroll]);
}

TEST_F(PageCommands, FontChoiceIsKeptOnlyWhenConfirmed) {
  // No answer is set yet, so this dialog counts as cancelled and the font must stay as it was.
  ChooseFont();
  EXPECT_EQ(Config().Font, "Tahoma");
  // The last field packs two numbers, 1 in the low 16 bits and 238 above them. It must reach the
  // settings whole.
  FontChoice chosen{"Courier New", 12, 400, 1 | (238 << 16)};
  fake.desktop.fontAnswer = &chosen;
  ChooseFont();
  EXPECT_EQ(Config().Font, "Courier New");
  EXPECT_EQ(Config().FontSize, 12);
  EXPECT_EQ(Config().Fontweight, 400);
  EXPECT_EQ(Config().Fontflags, 1 | (238 << 16));
  EXPECT_EQ(fake.desktop.viewFont.face, "Courier New");
  // Entry 0 is the cancelled dialog, which was offered the size and weight then in the settings.
  EXPECT_EQ(fake.desktop.fontDialogs[0].size, 8);
  EXPECT_EQ(fake.desktop.fontDialogs[0].weight, 700);
}

TEST_F(PageCommands, PrintOnlyFromThePage) {
  PrintPage();
  EXPECT_TRUE(fake.desktop.printed.empty());
  ShowPage(3);
  PrintPage();
  ASSERT_EQ(fake.desktop.printed.size(), 1u);
  EXPECT_EQ(fake.desktop.printed[0].text, "note 4");
  EXPECT_EQ(fake.desktop.printed[0].document, "(Untitled)");
  EXPECT_EQ(fake.desktop.printed[0].margin, 770);
}

TEST_F(PageCommands, TooLongAPageIsCutWholeLinesFirstAndTheUserIsTold) {
  ShowPage(0);
  // Each line is 12 bytes, so the loop ends at exactly 33000. A limit of 32767 holds 2730 whole
  // lines, 32760 bytes, and up to seven digits of the next.
  std::string text;
  while (text.size() < 33000) text += "0123456789\r\n";
  fake.page.text = text;
  StorePage();
  std::string kept = ReadNote(1).Text();
  EXPECT_LE(kept.size(), 32767u);
  EXPECT_GE(kept.size(), 32766u);
  EXPECT_EQ(kept, text.substr(0, kept.size()));
  EXPECT_NE(kept.back(), '\r');  // never half a line break
  ASSERT_FALSE(fake.window.messages.empty());
  EXPECT_EQ(fake.window.messages.back().caption, "Info :");
}

// The page's record of the length the program set goes with the rest of the program state:
// a paste into the next run's empty page is measured from nothing, not from the last note.
TEST(PageInputRecord, ANewPlatformMeasuresInputFromAnEmptyPage) {
  {
    // The inner scope destroys this platform before the next one is built.
    test::FakePlatform first;
    SetPageText(std::string(kPageLimit + 1, 'x'));  // a note at the full record size
  }
  test::FakePlatform fake;
  // Written straight into the control, as input would be, and not through SetPageText. It is as
  // long as the earlier note, so a length left over from that note would show no growth.
  fake.page.text = std::string(kPageLimit + 1, 'y');  // one paste past the limit
  fake.page.SetSelection(kPageLimit + 1, kPageLimit + 1);
  EXPECT_TRUE(TakeBackInputPastLimit());
  EXPECT_EQ(fake.page.text, std::string(kPageLimit, 'y'));
}

// A note opens with the caret at the start of its stored line, scrolled to the top; past the
// last line the caret goes to the end of the text.
TEST_F(PageCommands, OpeningANotePutsTheCaretOnItsStoredLine) {
  struct Case {
    int caretLine;
    int position;
    int firstLine;
  };
  const Case cases[] = {{0, 0, 0}, {2, 7, 2}, {3, 10, 3}, {9, 10, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caretLine);
    Store().notes[2].SetText("a\r\nbb\r\nccc");
    Store().notes[2].caretLine = c.caretLine;
    ShowPage(2);
    EXPECT_EQ(fake.page.text, "a\r\nbb\r\nccc");
    EXPECT_EQ(fake.page.selStart, c.position);
    EXPECT_EQ(fake.page.selEnd, c.position);
    EXPECT_EQ(fake.page.firstLine, c.firstLine);
    // Back to the table, so that the next pass changes the stored note and opens it afresh.
    ShowToc();
  }
}

}  // namespace
}  // namespace qm
