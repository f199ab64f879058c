// The table of contents end to end: opening a note from the keyboard and coming back,
// rearranging and marking notes with the list's keys and context menu, compacting, the
// question before note 50 is given up, and the search box; each checked on screen and in the
// padfile written at exit.
#include "appearance_helpers.h"
#include "harness.h"

namespace e2e {
namespace {

using Toc = ProgramFolder;

// Colours of the Classic scheme, the one of a first start.
constexpr uint32_t kUrgentRow = 0x4763FF;     // RGB(255, 99, 71)
// The value has the COLORREF layout 0x00BBGGRR with red in the low byte, so 0x2FFFAD reads blue
// 0x2F = 47, green 0xFF = 255, red 0xAD = 173.
constexpr uint32_t kCompletedRow = 0x2FFFAD;  // RGB(173, 255, 47)

// A pad holding `texts` as notes 1, 2, ...
PadImage PadOf(const std::vector<std::string>& texts) {
  PadImage pad;
  // Notes count from 1 and the vector from 0, so texts[0] becomes note 1. An empty string in the
  // list leaves a gap between notes.
  for (size_t i = 0; i < texts.size(); ++i) pad.SetText(static_cast<int>(i) + 1, texts[i]);
  return pad;
}

// The 50 rows for notes whose titles are `titles` (1, 2, ...); the rest are empty.
std::vector<std::string> Rows(const std::vector<std::string>& titles) {
  std::vector<std::string> rows;
  // The result has kNotes rows, so it can be compared with the whole list at once. Titles are the
  // first lines of the notes, not their full texts: a note "four\r\nbody" is expected as " 4 :
  // four", and an empty note as its number and colon followed by a space.
  for (int n = 1; n <= kNotes; ++n)
    rows.push_back(" " + std::to_string(n) + " : " +
                   (n <= static_cast<int>(titles.size()) ? titles[n - 1] : ""));
  return rows;
}

std::vector<std::string> Texts(const PadImage& pad) {
  std::vector<std::string> texts;
  // Note n lands at index n - 1, and empty notes keep their place, so the result lines up with a
  // `want` vector of kNotes strings.
  for (int n = 1; n <= kNotes; ++n) texts.push_back(pad.Text(n));
  return texts;
}

TEST_F(Toc, EnterShowsTheSelectedNoteAndCtrlAltBackspaceReturns) {
  const std::string pad = PutPad("Work.qmz", PadOf({"one", "two", "three", "four\r\nbody"}));
  App app(ExePath());
  ASSERT_TRUE(app.Start(pad));
  // Three steps down from the first row reach row 3, which is note 4, the one with a second line.
  // That lets the test tell the page text from the row title.
  ASSERT_TRUE(app.Key(VK_DOWN, kNone, nullptr, 3));
  ASSERT_TRUE(Becomes(3, [&] { return app.ListSelection(); }));
  EXPECT_TRUE(Becomes("four\r\nbody", [&] { return app.PageText(); }))
      << "the hidden page follows the selection";
  ASSERT_TRUE(app.OpenSelectedNote());
  EXPECT_EQ(app.Control(qm::kPageId), app.Focus()) << "the page takes the keyboard";

  ASSERT_TRUE(app.Key(VK_BACK, kCtrl | kAlt));
  // Both windows are tested in one condition, since the return is complete only when the list is
  // shown and the page is hidden.
  EXPECT_TRUE(WaitFor([&] { return app.Visible(qm::kListId) && !app.Visible(qm::kPageId); }));
  EXPECT_TRUE(Becomes("TOC", [&] { return app.StatusText(1); }));
  EXPECT_EQ(3, app.ListSelection());
  EXPECT_EQ(app.Control(qm::kListId), app.Focus());
  EXPECT_EQ(Rows({"one", "two", "three", "four"}), app.ListRows());
  ASSERT_TRUE(app.Exit());
}

// Each step: keys on the list, then the rows and the selection the user sees.
struct ListStep {
  const char* what;
  WORD vk;
  int modifiers;
  int repeat;
  // The full list of leading titles after the step, not just what changed. Rows past the last
  // title are expected empty.
  std::vector<std::string> titles;
  // Zero-based row, so 4 means note 5.
  int selection;
};

TEST_F(Toc, InsertDeleteAndCtrlArrowsRearrangeTheNotesAndTheSavedPad) {
  const std::string pad = PutPad("Work.qmz", PadOf({"A", "B", "C", "D", "E"}));
  App app(ExePath());
  AwayFromTheMinuteTurn(6);
  ASSERT_TRUE(app.Start(pad));
  // The end of the opening's progress display would replace the removal's status text.
  ASSERT_TRUE(Becomes("Work.qmz extracted", [&] { return app.StatusText(0); }));
  const ListStep steps[] = {
      {"Down twice", VK_DOWN, kNone, 2, {"A", "B", "C", "D", "E"}, 2},
      {"Insert on row 3", VK_INSERT, kNone, 1, {"A", "B", "", "C", "D", "E"}, 2},
      {"Down twice", VK_DOWN, kNone, 2, {"A", "B", "", "C", "D", "E"}, 4},
      {"Delete on row 5", VK_DELETE, kNone, 1, {"A", "B", "", "C", "", "E"}, 4},
      {"Down", VK_DOWN, kNone, 1, {"A", "B", "", "C", "", "E"}, 5},
      {"Ctrl+Up on row 6", VK_UP, kCtrl, 1, {"A", "B", "", "C", "E", ""}, 4},
      {"Home", VK_HOME, kNone, 1, {"A", "B", "", "C", "E", ""}, 0},
      {"Ctrl+Up on row 1", VK_UP, kCtrl, 1, {"A", "B", "", "C", "E", ""}, 0},
      {"Ctrl+Down on row 1", VK_DOWN, kCtrl, 1, {"B", "A", "", "C", "E", ""}, 1},
      {"End", VK_END, kNone, 1, {"B", "A", "", "C", "E", ""}, 49},
      {"Ctrl+Down on row 50", VK_DOWN, kCtrl, 1, {"B", "A", "", "C", "E", ""}, 49},
  };
  // The steps run on one program and build on each other: the rows and selection one step leaves
  // are the start of the next. Changing or moving a step means working out all later expectations
  // again. Insert pushes the following notes down, Delete blanks a note without closing the gap,
  // and Ctrl with an arrow swaps two neighbours and takes the selection along, except at row 1 and
  // row 50, where nothing moves.
  for (const ListStep& step : steps) {
    SCOPED_TRACE(step.what);
    ASSERT_TRUE(app.Key(step.vk, step.modifiers, nullptr, step.repeat));
    EXPECT_TRUE(Becomes(Rows(step.titles), [&] { return app.ListRows(); }));
    EXPECT_TRUE(Becomes(step.selection, [&] { return app.ListSelection(); }));
    // The table has a single Delete, on row index 4, so the status text can name note 5 outright.
    if (step.vk == VK_DELETE) {
      EXPECT_TRUE(Becomes("# 5 removed", [&] { return app.StatusText(0); }));
    }
  }
  ASSERT_TRUE(app.Exit());

  PadImage saved;
  ASSERT_TRUE(ReadPadfile(pad, &saved));
  std::vector<std::string> want(kNotes);
  // Only the first five notes are filled in, with the gap at note 3; the other strings of `want`
  // stay empty and so demand empty notes.
  for (int i = 0; i < 5; ++i) want[i] = std::vector<std::string>{"B", "A", "", "C", "E"}[i];
  EXPECT_EQ(want, Texts(saved));
  // Moves carry whole records: the slot bytes are not renumbered.
  EXPECT_EQ(2, saved.Slot(1));
  // A began as note 1 and was swapped into note 2, still carrying slot byte 1; B took its slot
  // byte 2 to note 1 in the same way.
  EXPECT_EQ(1, saved.Slot(2));
}

// Pixels of a colour in the status bar's left part.
int StatusPixels(const App& app, COLORREF color) {
  RECT r = ClientOnScreen(app.Control(qm::kStatusId));
  r.right = r.left + (r.right - r.left) / 2;
  return Capture::Screen(r).Count(r, color);
}

// Arrow keys past the last row on screen scroll the list: each step leaves the rows as they
// were, the selection on the row reached and on screen, the hidden page holding its note and
// the status bar in the colour of that note's state (the bar is repainted only when the
// colour changes, so a stale colour would stay).
TEST_F(Toc, ScrollingMovesKeepRowsSelectionPageAndStatusColour) {
  PadImage before;
  std::vector<std::string> titles;
  for (int n = 1; n <= kNotes; ++n) {
    titles.push_back("Title " + std::to_string(n));
    before.SetText(n, titles.back() + "\r\nbody of " + std::to_string(n));
  }
  before.SetState(40, 1);  // urgent
  before.SetState(41, 1);
  before.SetState(42, 2);  // completed
  before.SetState(45, 2);
  const std::string pad = PutPad("Work.qmz", before);
  App app(ExePath());
  ASSERT_TRUE(app.Start(pad));
  ASSERT_TRUE(Becomes("Work.qmz extracted", [&] { return app.StatusText(0); }));
  const HWND list = app.Control(qm::kListId);
  RECT item = {};
  SendMessageA(list, LB_GETITEMRECT, 0, LPARAM(&item));
  RECT client = ClientOnScreen(list);
  const int onScreen = (client.bottom - client.top) / std::max<int>(1, item.bottom - item.top);
  ASSERT_LT(onScreen, 39) << "the list must scroll to reach the coloured notes";
  struct Step {
    WORD vk;
    int repeat;
    int row;
    COLORREF status;  // 0: neither urgent nor completed
  };
  const Step steps[] = {
      {VK_DOWN, 39, 39, kUrgentRow},     // scrolling all the way
      {VK_DOWN, 1, 40, kUrgentRow},      // urgent after urgent
      {VK_DOWN, 1, 41, kCompletedRow},   // completed after urgent
      {VK_DOWN, 1, 42, 0},
      {VK_DOWN, 2, 44, kCompletedRow},
      {VK_DOWN, 5, 49, 0},
      {VK_UP, 5, 44, kCompletedRow},
      {VK_UP, 44, 0, 0},                 // scrolling back to the top
  };
  for (const Step& step : steps) {
    SCOPED_TRACE("to row " + std::to_string(step.row));
    ASSERT_TRUE(app.Key(step.vk, kNone, nullptr, step.repeat));
    ASSERT_TRUE(Becomes(step.row, [&] { return app.ListSelection(); }));
    EXPECT_EQ(Rows(titles), app.ListRows());
    const int top = int(SendMessageA(list, LB_GETTOPINDEX, 0, 0));
    EXPECT_LE(top, step.row);
    EXPECT_LT(step.row, top + onScreen) << "top row " << top;
    EXPECT_TRUE(Becomes(before.Text(step.row + 1), [&] { return app.PageText(); }));
    for (COLORREF colour : {kUrgentRow, kCompletedRow}) {
      if (colour == step.status) {
        EXPECT_TRUE(WaitFor([&] { return StatusPixels(app, colour) > 100; }, 1500)) << std::hex << colour;
      } else {
        EXPECT_TRUE(WaitFor([&] { return StatusPixels(app, colour) == 0; }, 1500)) << std::hex << colour;
      }
    }
  }
  ASSERT_TRUE(app.Exit());
}

// An open fills the list out of sight and shows it once, scroll bar and all: on screen it is
// what a repaint of the whole list draws, after the start's open, an open by a drop once the
// pad was closed, and a drop that opens another padfile over the open one.
TEST_F(Toc, AnOpenShowsTheRowsAndScrollBarAsAWholeRepaint) {
  const std::string pad = PutPad("Work.qmz", PadOf({"one", "two"}));
  const std::string other = PutPad("Other.qmz", PadOf({"three"}));
  App app(ExePath());
  ASSERT_TRUE(app.Start(pad));
  const HWND list = app.Control(qm::kListId);
  auto shownWhole = [&](const std::string& what, const std::vector<std::string>& titles) {
    SCOPED_TRACE(what);
    ASSERT_TRUE(Becomes(Rows(titles), [&] { return app.ListRows(); }));
    EXPECT_TRUE(IsWindowVisible(list));
    EXPECT_TRUE(GetWindowLongPtrA(list, GWL_STYLE) & WS_VSCROLL) << "fifty rows and no scroll bar";
    EXPECT_EQ(0, app.ListSelection());
    EXPECT_TRUE(PaintedAsAWhole(list, 0));
  };
  shownWhole("the start's open", {"one", "two"});
  app.Command(qm::kCmdClose);
  ASSERT_TRUE(Becomes(0, [&] { return app.ListCount(); }));
  EXPECT_FALSE(IsWindowVisible(list));
  ASSERT_TRUE(app.DropFiles({pad}));
  shownWhole("a drop after Close", {"one", "two"});
  ASSERT_TRUE(app.DropFiles({other}));
  shownWhole("a drop over the open pad", {"three"});
  ASSERT_TRUE(app.Exit());
}

TEST_F(Toc, DelThenCtrlZBringsTheNoteBackAndExitSavesIt) {
  PadImage before = PadOf({"A", "B\r\nbody", "C"});
  before.SetState(2, 1);  // urgent
  const std::string pad = PutPad("Work.qmz", before);
  App app(ExePath());
  AwayFromTheMinuteTurn(6);
  ASSERT_TRUE(app.Start(pad));
  ASSERT_TRUE(Becomes("Work.qmz extracted", [&] { return app.StatusText(0); }));
  ASSERT_TRUE(app.SelectRowWithKeys(1));
  ASSERT_TRUE(app.Key(VK_DELETE));
  EXPECT_TRUE(Becomes(Rows({"A", "", "C"}), [&] { return app.ListRows(); }));
  ASSERT_TRUE(app.Key(VK_DOWN));
  ASSERT_TRUE(app.Key('Z', kCtrl));
  EXPECT_TRUE(Becomes(Rows({"A", "B", "C"}), [&] { return app.ListRows(); }));
  EXPECT_TRUE(Becomes("# 2 restored", [&] { return app.StatusText(0); }));
  EXPECT_TRUE(Becomes(1, [&] { return app.ListSelection(); }));
  // Once: a second Ctrl+Z has nothing left to bring back.
  ASSERT_TRUE(app.Key('Z', kCtrl));
  ASSERT_TRUE(app.Exit());

  PadImage saved;
  ASSERT_TRUE(ReadPadfile(pad, &saved));
  EXPECT_EQ("B\r\nbody", Texts(saved)[1]);
  EXPECT_EQ(1, saved.State(2));
}

// The parameter is the answer given to the question: true presses Yes, false presses No.
class TrashLastNote : public ProgramFolder, public ::testing::WithParamInterface<bool> {};

TEST_P(TrashLastNote, InsertAsksFirstWhenNote50HoldsText) {
  const bool yes = GetParam();
  PadImage before = PadOf({"A", "B", "C"});
  // Insert shifts the notes below it down by one, so text in note 50 has nowhere to go. Without
  // this text the question would have no cause.
  before.SetText(50, "Last");
  const std::string pad = PutPad("Work.qmz", before);
  App app(ExePath());
  ASSERT_TRUE(app.Start(pad));
  // Row 1 is note 2, so the blank goes in above "B" and the notes read A, blank, B, C after Yes.
  ASSERT_TRUE(app.SelectRowWithKeys(1));
  ASSERT_TRUE(app.Key(VK_INSERT));
  MessageBoxInfo box;
  ASSERT_TRUE(app.WaitMessageBox(&box, "Info")) << app.DescribeWindows();
  EXPECT_EQ("Trash the last note in the table ?", box.text);
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(box.hwnd, IDYES)) && IsWindowVisible(GetDlgItem(box.hwnd, IDNO)));
  ASSERT_TRUE(app.Answer(box, yes ? IDYES : IDNO));

  std::vector<std::string> rows = Rows(yes ? std::vector<std::string>{"A", "", "B", "C"}
                                           : std::vector<std::string>{"A", "B", "C"});
  // Rows() fills titles from the top only, so the kept note 50 is put in by hand. After Yes row 50
  // is expected empty, because the empty note 49 has moved into it.
  if (!yes) rows[49] = " 50 : Last";
  EXPECT_TRUE(Becomes(rows, [&] { return app.ListRows(); }));
  EXPECT_EQ(1, app.ListSelection());
  ASSERT_TRUE(app.Exit());

  PadImage saved;
  ASSERT_TRUE(ReadPadfile(pad, &saved));
  // After Yes the texts alone are compared. After No the saved pad is compared with the one the
  // test began with, since a refused insert must change nothing.
  if (yes) {
    std::vector<std::string> want(kNotes);
    want[0] = "A", want[2] = "B", want[3] = "C";
    EXPECT_EQ(want, Texts(saved));
  } else {
    EXPECT_EQ("", PadDifference(before, saved));
  }
}

// Bool() runs the test with false and with true; the function below turns these into the test name
// endings No and Yes.
INSTANTIATE_TEST_SUITE_P(Toc, TrashLastNote, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) {
                           return p.param ? "Yes" : "No";
                         });

// Each step: Ctrl+key on a row, then the state the note has.
struct MarkStep {
  int row;
  char key;
  // State as stored in the padfile: 0 unmarked, 1 urgent, 2 completed.
  int state;
};

TEST_F(Toc, CtrlUAndCtrlLMarkAndUnmarkNotes) {
  const std::string pad = PutPad("Work.qmz", PadOf({"one", "two", "three", "four"}));
  App app(ExePath());
  ASSERT_TRUE(app.Start(pad));
  // The plain colours are read before the first mark. Rows alternate, so an unmarked row has to
  // return to its own earlier colour, not to one common value.
  std::vector<uint32_t> normal;
  for (int row = 0; row < kNotes; ++row) normal.push_back(app.ListRowColor(row));
  ASSERT_NE(normal[0], normal[1]) << "rows alternate their colours";

  const MarkStep steps[] = {
      {1, 'U', 1}, {1, 'L', 2},   // completed replaces urgent
      {2, 'U', 1}, {2, 'U', 0},   // a second Ctrl+U unmarks
      {3, 'L', 2}, {10, 'U', 1},  // an empty note can be marked too
  };
  // Marks add up over the steps: row 1 ends completed, row 2 unmarked, row 3 completed and row 10
  // urgent. The saved states below depend on that sum.
  for (const MarkStep& step : steps) {
    SCOPED_TRACE("Ctrl+" + std::string(1, step.key) + " on row " + std::to_string(step.row));
    ASSERT_TRUE(app.SelectRowWithKeys(step.row));
    ASSERT_TRUE(app.Key(step.key, kCtrl));
    const uint32_t want = step.state == 1 ? kUrgentRow : step.state == 2 ? kCompletedRow
                                                                          : normal[step.row];
    EXPECT_TRUE(Becomes(want, [&] { return app.ListRowColor(step.row); }));
  }
  // Rows next to the marked ones, such as 9 and 11 around 10, must have kept their colours.
  for (int row : {0, 4, 9, 11}) EXPECT_EQ(normal[row], app.ListRowColor(row)) << "row " << row;
  ASSERT_TRUE(app.Exit());

  PadImage saved;
  ASSERT_TRUE(ReadPadfile(pad, &saved));
  // Indexed by note number less one, so the marks on rows 1, 3 and 10 are expected at notes 2, 4
  // and 11. The table has 13 entries, which is also the bound of the loop below.
  const int wantState[] = {0, 2, 0, 2, 0, 0, 0, 0, 0, 0, 1, 0, 0};
  for (int n = 1; n <= 13; ++n) EXPECT_EQ(wantState[n - 1], saved.State(n)) << "note " << n;
  EXPECT_EQ("two", saved.Text(2));
}

TEST_F(Toc, CtrlKClosesTheGapsAndRenumbersTheSlots) {
  PadImage before;
  before.SetText(2, "second");
  before.SetText(7, "seventh\r\nbody\r\nmore\r\nend");
  before.SetState(7, 1);
  // The caret line and the urgent mark belong to note 7 and must travel with it to note 2.
  before.SetCaretLine(7, 3);
  before.SetText(40, "fortieth");
  before.SetState(10, 2);  // an empty note goes with its mark
  const std::string pad = PutPad("Work.qmz", before);
  App app(ExePath());
  ASSERT_TRUE(app.Start(pad));
  // Row 7 is the empty note 8, beyond the three notes that remain at the top after compacting, so
  // a selection that followed a note would show.
  ASSERT_TRUE(app.SelectRowWithKeys(7));
  ASSERT_TRUE(app.Key('K', kCtrl));
  EXPECT_TRUE(Becomes(Rows({"second", "seventh", "fortieth"}), [&] { return app.ListRows(); }));
  EXPECT_EQ(7, app.ListSelection()) << "the selection keeps its row";
  // Row 1 is now note 2, the former note 7, and its mark has come along.
  EXPECT_EQ(kUrgentRow, app.ListRowColor(1));
  ASSERT_TRUE(app.Exit());

  PadImage want;  // slots 1..50, all else zero
  want.SetText(1, "second");
  want.SetText(2, "seventh\r\nbody\r\nmore\r\nend");
  want.SetState(2, 1);
  want.SetCaretLine(2, 3);
  want.SetText(3, "fortieth");
  PadImage saved;
  ASSERT_TRUE(ReadPadfile(pad, &saved));
  // Comparing whole pads covers the order, mark, caret line and slot numbers together, and also
  // that the mark of the empty note 10 is gone.
  EXPECT_EQ("", PadDifference(want, saved));
}

struct Search {
  const char* what;
  std::string typed;
  int row;  // -1: the selection stays where it was
};

TEST_F(Toc, SearchBoxSelectsTheFirstRowHoldingTheText) {
  PadImage notes = PadOf({"alpha", "beta", "gamma", "zebra crossing"});
  notes.SetText(9, "a zebra too");
  notes.SetText(12, "twelve");
  notes.SetText(15, "shopping list");
  const std::string pad = PutPad("Work.qmz", notes);
  App app(ExePath());
  ASSERT_TRUE(app.Start(pad));
  // Row 6 is none of the rows searched for, so the first search has to move the selection to pass.
  ASSERT_TRUE(app.SelectRowWithKeys(6));
  const Search searches[] = {
      {"a word in notes 4 and 9", "zebra", 3},
      {"the number part of note 12", " 12 : ", 11},
      {"capitals find small letters", "SHOP", 14},
      {"two characters do nothing", "ze", -1},
  };
  for (const Search& s : searches) {
    SCOPED_TRACE(s.what);
    // Read before Ctrl+Space, so that a selection moved by opening the box is noticed too. In the
    // last case it is 14, left by the search for "SHOP".
    const int was = app.ListSelection();
    ASSERT_TRUE(app.Key(VK_SPACE, kCtrl));
    ASSERT_TRUE(WaitFor([&] { return app.Visible(qm::kSearchId); })) << "Ctrl+Space shows no box";
    // The prompt is back at every opening, and typing replaces it: the box must then hold the
    // typed text alone.
    EXPECT_EQ("<Search TOC>", app.SearchText());
    EXPECT_TRUE(Becomes(app.Control(qm::kSearchId), [&] { return app.Focus(); }));
    ASSERT_TRUE(app.Type(s.typed));
    // The box reads the typed text once its change has been handled.
    ASSERT_TRUE(Becomes(s.typed, [&] { return app.SearchText(); }));
    const int want = s.row < 0 ? was : s.row;
    // Where the selection must stay, this is true at the first look. The wait above for the typed
    // text is therefore needed before it, so that the change has been handled by then.
    EXPECT_TRUE(Becomes(want, [&] { return app.ListSelection(); }))
        << (s.row < 0 ? "neither Ctrl+Space nor two characters may move the selection" : "");
    // Rows count from 0 and notes from 1: a match on row 11 must show the text of note 12.
    EXPECT_EQ(notes.Text(want + 1), app.PageText()) << "the page holds the selected note";
    EXPECT_EQ(app.Control(qm::kSearchId), app.Focus()) << "typing goes on in the box";
    ASSERT_TRUE(app.Key(VK_RETURN));
    EXPECT_TRUE(Becomes(false, [&] { return app.Visible(qm::kSearchId); }));
    EXPECT_TRUE(app.Visible(qm::kListId)) << "Enter in the box opened the note";
    EXPECT_TRUE(Becomes(app.Control(qm::kListId), [&] { return app.Focus(); }));
  }
  // A third character starts the search.
  ASSERT_TRUE(app.Key(VK_SPACE, kCtrl));
  ASSERT_TRUE(WaitFor([&] { return app.Visible(qm::kSearchId); }));
  ASSERT_TRUE(app.Type("zeb"));
  // The selection stood on row 14, below both zebra notes, so reaching row 3 shows that the search
  // starts from the top of the list.
  EXPECT_TRUE(Becomes(3, [&] { return app.ListSelection(); }));
  ASSERT_TRUE(app.Exit());
}

TEST_F(Toc, RightClickOnARowOffersTheNoteCommands) {
  const std::string pad = PutPad("Work.qmz", PadOf({"one", "two", "three", "four", "five", "six"}));
  App app(ExePath());
  ASSERT_TRUE(app.Start(pad));
  ASSERT_TRUE(app.ClickRow(5, Mouse::kRight));
  HWND menu = app.WaitPopupMenu();
  ASSERT_TRUE(menu) << "no context menu; windows: " << app.DescribeWindows();
  EXPECT_EQ(5, app.ListSelection()) << "the right click selects its row first";
  EXPECT_EQ("six", app.PageText());
  // A plain U, without Ctrl, picks the item by its menu letter while the menu is open.
  ASSERT_TRUE(app.Key('U'));  // &Urgent
  // The menu counts as closed whether its window was destroyed or only hidden.
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(menu) || !IsWindowVisible(menu); }));
  EXPECT_TRUE(Becomes(kUrgentRow, [&] { return app.ListRowColor(5); }));
  EXPECT_EQ(Rows({"one", "two", "three", "four", "five", "six"}), app.ListRows());
  ASSERT_TRUE(app.Exit());

  PadImage saved;
  ASSERT_TRUE(ReadPadfile(pad, &saved));
  // Row 5 is note 6, the only one that may carry a mark; note 7, an empty one, is checked as well.
  for (int n = 1; n <= 7; ++n) EXPECT_EQ(n == 6 ? 1 : 0, saved.State(n)) << "note " << n;
}

// Titles far longer than a row can show: a long first line with a body after it, one that
// fills the whole record with no line break at all, and an ordinary one beside them.
TEST_F(Toc, NotesWithVeryLongFirstLinesOpenAndShowTheirRows) {
  const std::string long2000(2000, 'w');
  const std::string long32000(32767, 'x');  // the whole record but its closing zero
  const std::string pad = PutPad("Work.qmz", PadOf({long2000 + "\r\nbody", long32000, "short"}));
  App app(ExePath());
  ASSERT_TRUE(app.Start(pad));
  ASSERT_TRUE(Becomes(kNotes, [&] { return app.ListCount(); }));
  EXPECT_EQ(" 3 : short", app.ListRow(2));
  for (int row : {0, 1}) {
    SCOPED_TRACE(row);
    // Each row begins with its number and title; how much of a long title a row keeps is
    // the row's business, but it is the title's start and never runs past it.
    const std::string title = row == 0 ? long2000 : long32000;
    const std::string shown = app.ListRow(row);
    const std::string head = " " + std::to_string(row + 1) + " : ";
    ASSERT_GE(shown.size(), head.size() + 50);
    EXPECT_EQ(head, shown.substr(0, head.size()));
    EXPECT_EQ(title.substr(0, shown.size() - head.size()), shown.substr(head.size()));
  }
  // The table's search reads the rows too.
  for (const auto& [typed, row] : {std::pair<const char*, int>{"xxxx", 1}, {"shor", 2}, {"wwww", 0}}) {
    SCOPED_TRACE(typed);
    ASSERT_TRUE(app.Key(VK_SPACE, kCtrl));
    ASSERT_TRUE(WaitFor([&] { return app.Visible(qm::kSearchId); }));
    ASSERT_TRUE(app.Type(typed));
    EXPECT_TRUE(Becomes(row, [&] { return app.ListSelection(); }));
    ASSERT_TRUE(app.Key(VK_RETURN));
    ASSERT_TRUE(WaitFor([&] { return !app.Visible(qm::kSearchId); }));
  }
  ASSERT_TRUE(app.SelectRowWithKeys(0));
  ASSERT_TRUE(app.OpenSelectedNote());
  EXPECT_EQ(long2000 + "\r\nbody", app.PageText());
  ASSERT_TRUE(app.Key(VK_BACK, kCtrl | kAlt));
  ASSERT_TRUE(WaitFor([&] { return app.Visible(qm::kListId); }));
  ASSERT_TRUE(app.SelectRowWithKeys(1));
  ASSERT_TRUE(app.OpenSelectedNote());
  EXPECT_EQ(long32000, app.PageText());
  ASSERT_TRUE(app.Running());
  ASSERT_TRUE(app.Exit());
  PadImage saved;
  ASSERT_TRUE(ReadPadfile(pad, &saved));
  EXPECT_EQ(long2000 + "\r\nbody", saved.Text(1));
  EXPECT_EQ(long32000, saved.Text(2));
}

// Find in All Notes on a note whose first line is long: its hits in that line and after it are
// listed and counted, the row of a search as long as a row can be drawn too, and Enter opens
// the note at its hit.
TEST_F(Toc, FindInAllNotesListsHitsInANoteWithAVeryLongFirstLine) {
  const std::string first = std::string(1000, 'w') + " needle " + std::string(1000, 'w');
  const std::string text = first + "\r\nbody with a needle";
  const std::string pad = PutPad("Work.qmz", PadOf({"ordinary", text}));
  App app(ExePath());
  ASSERT_TRUE(app.Start(pad));
  ASSERT_TRUE(Becomes(kNotes, [&] { return app.ListCount(); }));
  ASSERT_TRUE(app.Key('F', kCtrl | kShift));
  HWND dialog = app.WaitDialog("Find in All Notes");
  ASSERT_TRUE(dialog) << app.DescribeWindows();
  HWND box = GetDlgItem(dialog, qm::find_all_window::kSearch);
  HWND list = GetDlgItem(dialog, qm::find_all_window::kList);
  HWND count = GetDlgItem(dialog, qm::find_all_window::kCount);
  struct Search {
    std::string text;
    std::string count;
  };
  const Search searches[] = {
      {"needle", "2 hits in 1 note"},
      {std::string(900, 'w'), "2 hits in 1 note"},
      {"ordinary", "1 hit in 1 note"},
  };
  for (const Search& s : searches) {
    SCOPED_TRACE(s.text.substr(0, 20));
    ASSERT_TRUE(SetControlText(box, s.text));
    EXPECT_TRUE(Becomes(s.count, [&] { return ControlText(count); }));
    UpdateWindow(list);
    ASSERT_TRUE(app.Running());
  }
  ASSERT_TRUE(SetControlText(box, "needle"));
  ASSERT_TRUE(Becomes(std::string("2 hits in 1 note"), [&] { return ControlText(count); }));
  ASSERT_TRUE(app.Key(VK_DOWN, kNone, dialog));
  ASSERT_TRUE(app.Key(VK_RETURN, kNone, dialog));
  const int second = static_cast<int>(text.rfind("needle"));
  EXPECT_TRUE(Becomes(std::make_pair(second, second + 6), [&] { return app.PageSelection(); }));
  EXPECT_EQ(text, app.PageText());
  ASSERT_TRUE(app.Exit());
}

}  // namespace
}  // namespace e2e
