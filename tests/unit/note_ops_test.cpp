// Insert, remove, move, mark and compact notes: the store's records and the list's rows after each.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "appearance/theme.h"
#include "fake_platform.h"
#include "notebook/note_ops.h"
#include "notebook/toc.h"
#include "pad/pad.h"
#include "settings/settings.h"

namespace qm {
namespace {

// The colors differ from one another, so a row's color tells which theme entry it came from. Their
// three bytes are equal, so the order of the channels plays no part.
constexpr Color kBack = 0x010101, kAlternate = 0x020202, kUrgentRow = 0x030303,
                kCompletedRow = 0x040404, kHighlightText = 0x060606;

// Gives each test an empty pad in table view. Tests that loop over cases call SetUp again for a
// fresh store, but that does not rebuild the fake platform: its messages, status texts and
// activation count carry on from case to case, so such loops clear them or compare with an earlier
// value.
class NoteOps : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDefaultSettings();
    // The colors are assigned by position, so a field added in the middle of the theme structure
    // would shift the ones after it.
    ThemeColors() = {kBack, kAlternate, kUrgentRow, kCompletedRow, 0x050505, kHighlightText,
                     0x070707, 0x080808, 0x090909, 0x0A0A0A};
    Store() = PadStore{};
    // Note n sits at index n - 1 and starts with slot n. Since the numbers differ, the slot byte
    // later shows which record has ended up where.
    for (int n = 1; n <= kNoteCount; ++n) Store().notes[n - 1].slot = uint8_t(n);
    Notebook() = NotebookState{};
    // Both this flag and the table view are needed; without them the operations under test do
    // nothing.
    Notebook().noPad = false;
    Notebook().view = ViewMode::kToc;
  }
  void TearDown() override {
    Store() = PadStore{};
    Notebook() = NotebookState{};
    ThemeColors() = {};
    SetDefaultSettings();
  }

  // Puts texts into notes 1, 2, ... ("" leaves a slot empty), fills the list, selects a row.
  void Pad(const std::vector<std::string>& texts, int selectedRow = 0) {
    // Only the leading notes are written; the rest stay as they were, which is empty right after
    // SetUp.
    for (size_t i = 0; i < texts.size(); ++i) Store().notes[i].SetText(texts[i]);
    // The rows must exist before one can be selected, and SelectNote then takes over the selected
    // row, as a click by the user would.
    FillToc();
    fake.list.Select(selectedRow);
    SelectNote();
  }
  static NoteRecord& Note(int n) { return Store().notes[n - 1]; }

  // Every note's text and every row, for the given leading notes and empty ones after them.
  void ExpectNotes(const std::vector<std::string>& texts) {
    ASSERT_EQ(fake.list.rows.size(), size_t(kNoteCount));
    for (int n = 1; n <= kNoteCount; ++n) {
      std::string text = n <= int(texts.size()) ? texts[n - 1] : "";
      EXPECT_EQ(Note(n).Text(), text) << "note " << n;
      std::string title = text.substr(0, text.find('\r'));  // fixtures keep first lines short
      // A row reads like " 3 : three": a space, the note number by position, then the first line.
      // A text without a line break is used whole, because substr accepts npos as a length.
      EXPECT_EQ(fake.list.rows[n - 1].text, " " + std::to_string(n) + " : " + title) << "row " << n;
    }
  }

  std::unique_ptr<PadStore> Snapshot() { return std::make_unique<PadStore>(Store()); }
  static bool Unchanged(const PadStore& before) {
    // Comparing raw bytes covers slots, marks, caret lines and reserved bytes as well as the
    // texts, so a change that the rows do not show is still caught.
    return std::memcmp(&before, &Store(), sizeof(PadStore)) == 0;
  }

  test::FakePlatform fake;
};

TEST_F(NoteOps, InsertInTheMiddleShiftsTheRestDownWithTheirRecords) {
  Pad({"one", "two", "three", "four", "five"}, 2);
  Note(4).state = kUrgent;
  Note(4).caretLine = 7;
  // Row 2 is the third note, so \"three\" moves to note 4, \"four\" to note 5 with its mark and
  // caret line, and \"five\" to note 6. Note 50 is empty, so nothing is asked.
  InsertNote();
  ExpectNotes({"one", "two", "", "three", "four", "five"});
  EXPECT_EQ(Note(5).state, kUrgent);
  EXPECT_EQ(Note(5).caretLine, 7);
  EXPECT_EQ(Note(4).slot, 3);  // the slot byte travels with the record
  EXPECT_EQ(Note(6).slot, 5);
  EXPECT_EQ(Note(3).state, kNormal);
  EXPECT_EQ(Note(3).caretLine, 0);
  EXPECT_EQ(fake.list.rows[4].color, kUrgentRow);
  EXPECT_EQ(fake.list.selected, 2);
  EXPECT_EQ(fake.page.text, "");  // the new note is loaded
  EXPECT_TRUE(fake.window.messages.empty());
}

TEST_F(NoteOps, InsertDropsTheGapsBelowAndClearsTheirMarks) {
  Pad({"A", "", "", "B"}, 0);
  Note(2).state = kCompleted;  // an empty, marked note in the shifted range
  Note(4).caretLine = 2;
  InsertNote();
  // The new note takes slot 1, A moves to 2, and B goes from 4 to 3 because the two empty notes
  // between them are swallowed. The mark on the empty note 2 disappears with it.
  ExpectNotes({"", "A", "B"});
  EXPECT_EQ(Note(3).caretLine, 2);
  for (int n = 4; n <= kNoteCount; ++n) {
    EXPECT_EQ(Note(n).state, kNormal) << n;
    EXPECT_EQ(Note(n).caretLine, 0) << n;
  }
  EXPECT_EQ(fake.list.selected, 0);
}

TEST_F(NoteOps, InsertKeepsTheNotesAboveEvenEmptyMarkedOnes) {
  Pad({"x", "", "y"}, 2);
  Note(2).state = kUrgent;
  InsertNote();
  // Closing gaps starts at the insertion point: the empty note 2 lies above it, so it stays and
  // keeps its mark.
  ExpectNotes({"x", "", "", "y"});
  EXPECT_EQ(Note(2).state, kUrgent);
}

// One insert into a completely full pad: the zero-based row it happens at, the user's answer and
// the resulting order.
struct TrashCase {
  const char* name;
  int english;
  int selectedRow;
  int answer;
  std::vector<int> expected;  // old note number per slot, 0 for a new empty note
  const char* question;
};

TEST_F(NoteOps, AFullLastSlotIsGivenUpOnlyOnYes) {
  std::vector<int> all;
  for (int n = 1; n <= kNoteCount; ++n) all.push_back(n);
  // Inserting at row 1 keeps note 1, puts the new note in slot 2 and moves notes 2 to 49 down by
  // one; note 50 has no place left and is dropped.
  std::vector<int> atRow2 = {1, 0};
  for (int n = 2; n <= 49; ++n) atRow2.push_back(n);
  // At the last row nothing is shifted: the new empty note simply takes the place of note 50.
  std::vector<int> atRow50(all.begin(), all.end() - 1);
  atRow50.push_back(0);
  const TrashCase cases[] = {
      {"no", 1, 1, kIdNo, all, "Trash the last note in the table ?"},
      {"yes", 1, 1, kIdYes, atRow2, "Trash the last note in the table ?"},
      {"yes at row 50", 1, 49, kIdYes, atRow50, "Trash the last note in the table ?"},
      {"non, en français", 0, 1, kIdNo, all, "Supprimer la dernière note dans la table ?"},
  };
  for (const TrashCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Config().EnglishLang = c.english;
    std::vector<std::string> texts;
    for (int n = 1; n <= kNoteCount; ++n) texts.push_back("note " + std::to_string(n));
    Pad(texts, c.selectedRow);
    Note(50).state = kCompleted;
    auto before = Snapshot();
    fake.window.messages.clear();
    int activations = fake.window.activations;
    fake.window.messageAnswers = {c.answer};

    InsertNote();

    ASSERT_EQ(fake.window.messages.size(), 1u);
    EXPECT_EQ(fake.window.messages[0].text, c.question);
    EXPECT_EQ(fake.window.messages[0].caption, "Info");
    EXPECT_EQ(fake.window.messages[0].style, 0x24u);
    if (c.answer == kIdNo) {
      // Declining must leave every byte of the store alone; the window is activated again and the
      // selection stays where it was.
      EXPECT_TRUE(Unchanged(*before));
      EXPECT_GT(fake.window.activations, activations);
      EXPECT_EQ(fake.list.selected, c.selectedRow);
      continue;
    }
    std::vector<std::string> expected;
    for (int old : c.expected) expected.push_back(old ? "note " + std::to_string(old) : "");
    ExpectNotes(expected);
    for (int n = 1; n <= kNoteCount; ++n) {
      int old = c.expected[n - 1];
      if (old) {
        EXPECT_EQ(Note(n).slot, old) << n;
      }
      EXPECT_EQ(Note(n).state, kNormal) << n;  // note 50's mark went with it
    }
    EXPECT_EQ(fake.list.selected, c.selectedRow);
  }
}

// The question depends on the last slot alone. Closing the gap at note 2 would have made room for
// everything, but the last note is still asked about and, after a yes, lost.
TEST_F(NoteOps, YesGivesUpTheLastNoteEvenWhenGapsLeaveRoom) {
  Pad({"a", "", "b"}, 0);
  Note(50).SetText("last");
  fake.window.messageAnswers = {kIdYes};
  InsertNote();
  ASSERT_EQ(fake.window.messages.size(), 1u);
  ExpectNotes({"", "a", "b"});
}

TEST_F(NoteOps, RemoveEmptiesInPlaceAndReports) {
  Pad({"n1", "n2", "n3", "n4", "n5\r\nbody", "n6", "n7"}, 4);
  Note(5).state = kUrgent;
  Note(5).caretLine = 1;
  fake.window.status.clear();
  RemoveNote();
  ExpectNotes({"n1", "n2", "n3", "n4", "", "n6", "n7"});  // rows below stay put
  EXPECT_EQ(Note(5).state, kNormal);
  EXPECT_EQ(Note(5).caretLine, 0);
  EXPECT_EQ(Note(5).slot, 5);
  EXPECT_EQ(Note(6).slot, 6);
  // Row index 4 falls on the alternate background, while index 1 in the toggle test gets the plain
  // one, so an unmarked row's color depends on its position.
  EXPECT_EQ(fake.list.rows[4].color, kAlternate);  // no longer urgent
  EXPECT_EQ(fake.window.status[0], "# 5 removed");
  EXPECT_EQ(fake.list.selected, 4);
  EXPECT_EQ(fake.page.text, "");
}

TEST_F(NoteOps, RemoveLeavesAnEmptyNoteUntouchedAndSpeaksFrench) {
  Config().EnglishLang = 0;
  Pad({"a", "", "c"}, 1);
  Note(2).state = kUrgent;
  Note(2).caretLine = 4;
  auto before = Snapshot();
  // An empty note is left as it is, mark and caret line included, but the status line reports the
  // removal all the same.
  RemoveNote();
  EXPECT_TRUE(Unchanged(*before));
  EXPECT_EQ(fake.window.status[0], "# 2 supprimé");
}

TEST_F(NoteOps, UndoBringsBackWhatTheLastRemoveEmptied) {
  Pad({"n1", "n2", "n3", "n4", "n5\r\nbody", "n6"}, 4);
  Note(5).state = kUrgent;
  Note(5).caretLine = 1;
  RemoveNote();
  fake.list.Select(1);  // the user has moved on in the table
  SelectNote();
  // The undo goes by the note that was removed, not by the current selection, and it selects that
  // row again. This is why the next remove hits note 5 once more.
  UndoRemoveNote();
  ExpectNotes({"n1", "n2", "n3", "n4", "n5\r\nbody", "n6"});
  EXPECT_EQ(Note(5).state, kUrgent);
  EXPECT_EQ(Note(5).caretLine, 1);
  EXPECT_EQ(Note(5).slot, 5);
  EXPECT_EQ(fake.list.rows[4].color, kUrgentRow);
  EXPECT_EQ(fake.list.selected, 4);
  EXPECT_EQ(fake.window.status[0], "# 5 restored");

  // Once only: a second undo has nothing left to bring back.
  RemoveNote();
  Note(5).SetText("");
  UndoRemoveNote();
  // Taken after the first undo, so any effect of the second one would show.
  auto before = Snapshot();
  UndoRemoveNote();
  EXPECT_TRUE(Unchanged(*before));
}

TEST_F(NoteOps, UndoOfRemoveEndsWithTheNextNoteOperationOrAnotherPad) {
  struct Case {
    const char* name;
    // The step that should make the undo lapse. Note 3 has just been removed and is still
    // selected, so the plain RemoveNote case works on a note that is already empty.
    std::function<void()> between;
  } cases[] = {
      {"insert", [] { InsertNote(); }},
      {"move", [] { MoveNote(MoveDirection::kUp, false); }},
      {"mark", [] { ToggleNoteState(kCompleted); }},
      {"compact", [] { CompactNotes(); }},
      {"remove of an empty note", [] { RemoveNote(); }},
      {"another pad", [] { ForgetRemovedNote(); }},
      // Typed into since: the new text is not thrown away for the old.
      {"typed into", [] { Store().notes[2].SetText("new"); }},
  };
  for (const Case& c : cases) {
    SetUp();
    Pad({"a", "b", "c", "d"}, 2);
    RemoveNote();
    c.between();
    // Taken after the step in between, so the comparison judges the undo alone and not what that
    // step changed.
    auto before = Snapshot();
    UndoRemoveNote();
    EXPECT_TRUE(Unchanged(*before)) << c.name;
  }
}

TEST_F(NoteOps, UndoOfRemoveSpeaksFrench) {
  Config().EnglishLang = 0;
  Pad({"a", "b"}, 1);
  RemoveNote();
  UndoRemoveNote();
  EXPECT_EQ(Note(2).Text(), "b");
  EXPECT_EQ(fake.window.status[0], "# 2 restauré");
}

struct MoveCase {
  const char* name;
  int selectedRow;  // -1: nothing selected
  MoveDirection direction;
  bool fromKeyboard;
  int swapWith;      // zero-based row the selected note trades places with, -1: no move
  int rowAfterCall;  // selection when the command returns
  int finalRow;      // after the list's own arrow step (keyboard moves only)
};

// With the keyboard, the list handles the arrow key itself after the command, so MoveNote leaves
// the selection where that extra step will land on the moved note. Moving row 9 up swaps it with
// row 8 but returns with row 9 selected; the list's step then reaches 8. From the menu no step
// follows, so the selection goes to 8 directly.
TEST_F(NoteOps, MoveSwapsNeighboursAndEndsOnTheMovedNote) {
  using D = MoveDirection;
  const MoveCase cases[] = {
      {"row 10 up, menu", 9, D::kUp, false, 8, 8, 8},
      {"row 10 up, Ctrl+Up", 9, D::kUp, true, 8, 9, 8},
      {"row 10 down, menu", 9, D::kDown, false, 10, 10, 10},
      {"row 10 down, Ctrl+Down", 9, D::kDown, true, 10, 9, 10},
      {"row 2 up, menu", 1, D::kUp, false, 0, 0, 0},
      {"row 49 down, menu", 48, D::kDown, false, 49, 49, 49},
      {"row 1 up, menu", 0, D::kUp, false, -1, 0, 0},
      {"row 1 up, Ctrl+Up", 0, D::kUp, true, -1, 0, 0},
      {"row 50 down, menu", 49, D::kDown, false, -1, 49, 49},
      {"row 50 down, Ctrl+Down", 49, D::kDown, true, -1, 49, 49},
      {"nothing selected, up", -1, D::kUp, false, -1, 0, 0},
      {"nothing selected, down", -1, D::kDown, false, -1, 0, 0},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    std::vector<std::string> texts;
    for (int n = 1; n <= kNoteCount; ++n) texts.push_back("t" + std::to_string(n));
    Pad(texts, 0);
    // With nothing selected, the marks go on note 1, the row the command falls back to, to show
    // that it selects that row without moving anything.
    int from = c.selectedRow < 0 ? 0 : c.selectedRow;
    Note(from + 1).state = kUrgent;
    Note(from + 1).caretLine = 3;
    fake.list.Select(c.selectedRow);
    auto before = Snapshot();

    MoveNote(c.direction, c.fromKeyboard);

    EXPECT_EQ(fake.list.selected, c.rowAfterCall);
    if (c.swapWith < 0) {
      EXPECT_TRUE(Unchanged(*before));
    } else {
      std::swap(texts[from], texts[c.swapWith]);
      ExpectNotes(texts);
      const NoteRecord& moved = Store().notes[c.swapWith];
      // The slot bytes trade places along with the records; a move does not renumber them, unlike
      // CompactNotes.
      EXPECT_EQ(moved.slot, from + 1);
      EXPECT_EQ(moved.state, kUrgent);
      EXPECT_EQ(moved.caretLine, 3);
      EXPECT_EQ(Store().notes[from].slot, c.swapWith + 1);
      EXPECT_EQ(fake.list.rows[c.swapWith].color, kUrgentRow);
    }
    if (c.fromKeyboard) {
      int step = c.direction == D::kUp ? -1 : 1;
      // Plays the list's own arrow step, held at the first and last row as the edge cases need.
      fake.list.Select(std::clamp(fake.list.selected + step, 0, kNoteCount - 1));
      SelectNote();
    }
    EXPECT_EQ(fake.list.selected, c.finalRow);
    EXPECT_EQ(fake.page.text, Store().notes[c.finalRow].Text());
  }
}

// The requests are applied in order to note 2; the rest is the expected outcome. A marked note
// lends its row color to the selected text as well, while an unmarked one uses the highlight text
// color.
struct ToggleCase {
  const char* name;
  std::vector<uint8_t> requests;
  uint8_t state;
  Color rowColor, selectionText, statusBack;
};

// Asking for the mark a note already has clears it, and asking for the other one replaces it. The
// values 0, 3 and 255 match no mark and change nothing.
TEST_F(NoteOps, ToggleMarksUnmarksAndReplaces) {
  const ToggleCase cases[] = {
      {"urgent", {kUrgent}, kUrgent, kUrgentRow, kUrgentRow, kUrgentStatus},
      {"urgent twice", {kUrgent, kUrgent}, kNormal, kBack, kHighlightText, kDefaultColor},
      {"urgent then completed", {kUrgent, kCompleted}, kCompleted, kCompletedRow, kCompletedRow,
       kCompletedStatus},
      {"completed twice", {kCompleted, kCompleted}, kNormal, kBack, kHighlightText, kDefaultColor},
      {"completed then urgent", {kCompleted, kUrgent}, kUrgent, kUrgentRow, kUrgentRow, kUrgentStatus},
      {"no pad state passed", {0}, kNormal, kBack, kHighlightText, kDefaultColor},
      {"no such state", {3, 255}, kNormal, kBack, kHighlightText, kDefaultColor},
  };
  for (const ToggleCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Pad({"a", "b\r\nsecond", "c"}, 1);
    Note(2).caretLine = 1;
    for (uint8_t r : c.requests) ToggleNoteState(r);
    EXPECT_EQ(Note(2).state, c.state);
    EXPECT_EQ(Note(2).Text(), "b\r\nsecond");
    EXPECT_EQ(Note(2).caretLine, 1);
    EXPECT_EQ(fake.list.rows[1].color, c.rowColor);
    EXPECT_EQ(fake.list.selText, c.selectionText);
    EXPECT_EQ(fake.window.statusBack, c.statusBack);
    EXPECT_EQ(fake.list.selected, 1);
    EXPECT_EQ(Note(1).state, kNormal);
    EXPECT_EQ(Note(3).state, kNormal);
  }
}

TEST_F(NoteOps, ToggleMarksAnEmptyNoteAndFallsBackToNoteOne) {
  Pad({"", "b"}, 0);
  fake.list.Select(-1);
  // With no selection the command falls back to note 1 and selects it; being empty does not keep a
  // note from being marked.
  ToggleNoteState(kCompleted);
  EXPECT_EQ(Note(1).state, kCompleted);
  EXPECT_EQ(fake.list.rows[0].color, kCompletedRow);
  EXPECT_EQ(fake.list.selected, 0);
}

TEST_F(NoteOps, CompactClosesGapsRenumbersAndKeepsTheRow) {
  std::vector<std::string> texts(40);
  texts[1] = "second";
  texts[6] = "seventh\r\nbody";
  texts[39] = "fortieth";
  Pad(texts, 6);
  Note(2).state = kCompleted;
  Note(7).caretLine = 1;
  Note(7).reserved[0] = 0xAB;
  Note(40).state = kUrgent;
  Note(3).state = kUrgent;  // empty and marked: squeezed out
  Note(3).caretLine = 9;
  // A slot number that fits no position shows that compacting renumbers the whole table and does
  // not just carry the old bytes along.
  Note(20).slot = 99;
  CompactNotes();
  ExpectNotes({"second", "seventh\r\nbody", "fortieth"});
  EXPECT_EQ(Note(1).state, kCompleted);
  EXPECT_EQ(Note(2).caretLine, 1);
  EXPECT_EQ(Note(2).reserved[0], 0xAB);
  EXPECT_EQ(Note(3).state, kUrgent);
  for (int n = 1; n <= kNoteCount; ++n) EXPECT_EQ(Note(n).slot, n) << n;
  // The freed notes must equal a zeroed record apart from their slot, so no mark or caret line,
  // such as those of the empty note 3, may remain behind.
  NoteRecord blank{};
  for (int n = 4; n <= kNoteCount; ++n) {
    blank.slot = uint8_t(n);
    EXPECT_EQ(std::memcmp(&Note(n), &blank, sizeof blank), 0) << n;
  }
  EXPECT_EQ(fake.list.rows[2].color, kUrgentRow);
  EXPECT_EQ(fake.list.selected, 6);  // same row, now an empty note
  EXPECT_EQ(fake.page.text, "");
}

TEST_F(NoteOps, CompactWithoutSelectionSelectsRowZero) {
  Pad({"", "only"}, 0);
  fake.list.Select(-1);
  CompactNotes();
  ExpectNotes({"only"});
  EXPECT_EQ(fake.list.selected, 0);
  // The fallback to row 0 happens together with the compacting, so the page shows the text that
  // has just moved up into note 1.
  EXPECT_EQ(fake.page.text, "only");
}

TEST_F(NoteOps, NothingHappensWithoutAPadOrInPageView) {
  const std::function<void()> ops[] = {
      [] { InsertNote(); },
      [] { RemoveNote(); },
      [] { MoveNote(MoveDirection::kUp, false); },
      [] { MoveNote(MoveDirection::kDown, true); },
      [] { ToggleNoteState(kUrgent); },
      [] { CompactNotes(); },
  };
  // Each pass breaks one condition alone: first no pad but the table view, then a pad but the page
  // view.
  for (bool noPad : {true, false}) {
    SetUp();
    std::vector<std::string> texts;
    // Odd notes have text and even ones are empty, and note 50 is filled afterwards. That way the
    // operations have something to act on: gaps to close, a text to remove, and a last note that
    // an insert would ask about.
    for (int n = 1; n <= kNoteCount; n += 2) texts.insert(texts.end(), {"x" + std::to_string(n), ""});
    Pad(texts, 2);
    Note(50).SetText("last");
    Notebook().noPad = noPad;
    Notebook().view = noPad ? ViewMode::kToc : ViewMode::kPage;
    auto before = Snapshot();
    auto rows = fake.list.rows;
    for (const auto& op : ops) op();
    EXPECT_TRUE(Unchanged(*before)) << "noPad " << noPad;
    EXPECT_EQ(fake.list.selected, 2);
    EXPECT_EQ(fake.list.rows.size(), rows.size());
    EXPECT_TRUE(fake.window.messages.empty());
  }
}

}  // namespace
}  // namespace qm
