// Find and replace end to end on a real note page: the hits that Find selects, the end of a
// find cycle in the status bar, Replace, and Replace All with its report and what it leaves on
// the page and in the padfile.
#include <cstdio>

#include "appearance_helpers.h"

namespace e2e {
namespace {

constexpr COLORREF kCyan = Rgb(0, 255, 255);

// "fish" stands at 4 and 13 on the first line, "Fish" at 23 and "fish" at 33 on the second
// (a line break counts two).
const char kFishText[] = "one fish two fish\r\nred Fish blue fish";
constexpr int kEndOfFirstLine = 17;

using Selection = std::pair<int, int>;

int CyanPixelsInStatus(const App& app) {
  HWND bar = app.Control(qm::kStatusId);
  RECT r = ClientOnScreen(bar);
  r.right = r.left + (r.right - r.left) / 2;  // part 0
  return Capture::Screen(r).Count(r, kCyan);
}

struct FindCase {
  const char* name;
  bool exact;
  std::vector<int> hits;  // in the order Find selects them, from the end of the first line
};

void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }

class FindCycle : public ProgramFolder, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindCycle, SelectsTheHitsAfterTheCaretThenBeforeItThenPassesTheEnd) {
  const FindCase& c = GetParam();
  PadImage pad;
  pad.SetText(1, kFishText);
  App app(ExePath());
  ASSERT_TRUE(app.Start(PutPad("Fish.qmz", pad)));
  // The archive progress ends by writing to the status bar: find reports come after it.
  ASSERT_TRUE(Becomes(
      std::string("Fish.qmz extracted"), [&] { return app.StatusText(0); }, 10000));
  ASSERT_TRUE(app.OpenSelectedNote());
  ASSERT_TRUE(app.Key(VK_END));
  ASSERT_TRUE(
      Becomes(Selection{kEndOfFirstLine, kEndOfFirstLine}, [&] { return app.PageSelection(); }));

  ASSERT_TRUE(app.Key('F', kCtrl | kAlt));
  HWND dialog = app.WaitDialog("Find :");
  ASSERT_TRUE(dialog) << app.DescribeWindows();
  ASSERT_TRUE(app.Type("fish", dialog));
  ASSERT_TRUE(
      Becomes(std::string("fish"), [&] { return ControlText(GetDlgItem(dialog, qm::find_dialog::kSearch)); }));
  if (c.exact) {
    ASSERT_TRUE(app.Click(GetDlgItem(dialog, qm::find_dialog::kExact)));
    ASSERT_TRUE(Becomes(static_cast<LRESULT>(BST_CHECKED), [&] {
      return SendMessageW(GetDlgItem(dialog, qm::find_dialog::kExact), BM_GETCHECK, 0, 0);
    }));
  }

  AwayFromTheMinuteTurn();  // the clock takes status part 0 at the minute's first second
  for (size_t i = 0; i < c.hits.size(); ++i) {
    ASSERT_TRUE(PressButton(dialog, qm::find_dialog::kNext));
    const int hit = c.hits[i];
    EXPECT_TRUE(Becomes(Selection{hit, hit + 4}, [&] { return app.PageSelection(); }))
        << "press " << i + 1;
    EXPECT_TRUE(Becomes(std::string("Found fish"), [&] { return app.StatusText(0); }));
    const std::string selected = SelectedText(app);
    EXPECT_EQ(0, _stricmp(selected.c_str(), "fish")) << "selected \"" << selected << "\"";
    if (c.exact) {
      EXPECT_EQ("fish", selected);
    }
    if (i == 0 && !c.exact) SaveShot(Capture::ProcessWindows(app.Pid()), "find-dialog");
  }
  const Selection last = app.PageSelection();
  ASSERT_TRUE(PressButton(dialog, qm::find_dialog::kNext));
  EXPECT_TRUE(Becomes(std::string("Passed end of text"), [&] { return app.StatusText(0); }));
  EXPECT_EQ(last, app.PageSelection()) << "the end of the cycle moves the selection";
  // Cyan for half a second, then the note's colour again.
  EXPECT_TRUE(WaitFor([&] { return CyanPixelsInStatus(app) > 50; }, 1500))
      << "the status bar never turned cyan";
  EXPECT_TRUE(WaitFor([&] { return CyanPixelsInStatus(app) == 0; }, 3000))
      << "the status bar stays cyan";
  // The next press starts a new cycle from the selection, the last hit before the caret.
  ASSERT_TRUE(PressButton(dialog, qm::find_dialog::kNext));
  const int again = c.hits.front();
  EXPECT_TRUE(Becomes(Selection{again, again + 4}, [&] { return app.PageSelection(); }));

  ASSERT_TRUE(CloseDialog(dialog, qm::find_dialog::kClose));
  ASSERT_TRUE(app.Exit());
}

INSTANTIATE_TEST_SUITE_P(Find, FindCycle,
                         ::testing::Values(FindCase{"AnyCase", false, {23, 33, 4, 13}},
                                           FindCase{"Exactly", true, {33, 4, 13}}),
                         [](const ::testing::TestParamInfo<FindCase>& p) { return p.param.name; });

// Replace All on one note each: the page, the status text and the "Results :" report.
struct ReplaceAllCase {
  std::string text, search, replacement, result;
  int count;
};
const ReplaceAllCase kReplaceAllCases[] = {
    {"aaa", "a", "aa", "aaaaaa", 3},  // what it inserts is not searched again
    {"x1x2x", "x", "", "12", 3},
    {"Fish and fish\r\nFISH", "fish", "cod", "cod and cod\r\ncod", 3},
    {"abc", "zzz", "q", "abc", 0},
};

// Opens the selected note and its Find and Replace dialog with both texts filled in.
::testing::AssertionResult OpenReplaceDialog(App& app, const std::string& search, const std::string& with,
                                             HWND* dialog) {
  if (!app.OpenSelectedNote()) return ::testing::AssertionFailure() << "the note does not open";
  if (!app.Key('H', kCtrl | kAlt)) return ::testing::AssertionFailure() << "Ctrl+Alt+H not sent";
  *dialog = app.WaitDialog("Find and Replace :");
  if (!*dialog) return ::testing::AssertionFailure() << "no dialog; " << app.DescribeWindows();
  ::testing::AssertionResult set = SetEditText(*dialog, qm::replace_dialog::kSearch, search);
  if (set) set = SetEditText(*dialog, qm::replace_dialog::kReplacement, with);
  return set;
}

// PutPad for the helpers below.
class FindAndReplaceTest : public ProgramFolder {
 public:
  using ProgramFolder::PutPad;
};
using FindAndReplace = FindAndReplaceTest;

TEST_F(FindAndReplace, ReplaceThenReplaceAllChangeThePageAndThePadfile) {
  PadImage pad;
  pad.SetText(1, "cat cat cat");
  const int cases = static_cast<int>(sizeof kReplaceAllCases / sizeof kReplaceAllCases[0]);
  for (int i = 0; i < cases; ++i) pad.SetText(i + 2, kReplaceAllCases[i].text);
  const std::string path = PutPad("Work.qmz", pad);
  App app(ExePath());
  ASSERT_TRUE(app.Start(path));
  // The archive progress ends by writing to the status bar: replace reports come after it.
  ASSERT_TRUE(Becomes(
      std::string("Work.qmz extracted"), [&] { return app.StatusText(0); }, 10000));

  // Next selects the first hit after the caret; Replace puts the replacement there and
  // selects the hit behind it.
  HWND dialog = nullptr;
  ASSERT_TRUE(OpenReplaceDialog(app, "cat", "dog", &dialog));
  AwayFromTheMinuteTurn();  // the clock takes status part 0 at the minute's first second
  ASSERT_TRUE(PressButton(dialog, qm::replace_dialog::kNext));
  EXPECT_TRUE(Becomes(Selection{4, 7}, [&] { return app.PageSelection(); }));
  SaveShot(Capture::ProcessWindows(app.Pid()), "replace-dialog");
  ASSERT_TRUE(PressButton(dialog, qm::replace_dialog::kReplace));
  EXPECT_TRUE(Becomes(std::string("cat dog cat"), [&] { return app.PageText(); }));
  EXPECT_TRUE(Becomes(Selection{8, 11}, [&] { return app.PageSelection(); }));
  EXPECT_EQ("Found cat", app.StatusText(0));
  ASSERT_TRUE(CloseDialog(dialog, qm::replace_dialog::kClose));

  for (int i = 0; i < cases; ++i) {
    const ReplaceAllCase& c = kReplaceAllCases[i];
    SCOPED_TRACE("replace all of \"" + c.search + "\" in \"" + c.text + "\"");
    ASSERT_TRUE(app.Key(VK_BACK, kCtrl | kAlt));
    ASSERT_TRUE(WaitFor([&] { return app.Visible(qm::kListId); }));
    ASSERT_TRUE(app.SelectRowWithKeys(i + 1));
    ASSERT_TRUE(OpenReplaceDialog(app, c.search, c.replacement, &dialog));
    AwayFromTheMinuteTurn();
    ASSERT_TRUE(PressButton(dialog, qm::replace_dialog::kReplaceAll));
    MessageBoxInfo box;
    ASSERT_TRUE(app.WaitMessageBox(&box, "Results :")) << app.DescribeWindows();
    EXPECT_EQ(std::to_string(c.count) + " changes made.", box.text);
    EXPECT_EQ("Found " + std::to_string(c.count) + " occurences", app.StatusText(0));
    ASSERT_TRUE(app.Answer(box));
    EXPECT_TRUE(Becomes(c.result, [&] { return app.PageText(); }));
    ASSERT_TRUE(CloseDialog(dialog, qm::replace_dialog::kClose));
  }
  ASSERT_TRUE(app.Key(VK_BACK, kCtrl | kAlt));
  ASSERT_TRUE(WaitFor([&] { return app.Visible(qm::kListId); }));
  ASSERT_TRUE(app.Exit());

  PadImage saved;
  ASSERT_TRUE(ReadPadfile(path, &saved));
  EXPECT_EQ("cat dog cat", saved.Text(1));
  for (int i = 0; i < cases; ++i)
    EXPECT_EQ(kReplaceAllCases[i].result, saved.Text(i + 2)) << "note " << i + 2;
}

// A full note of short lines: 5,000 replacements in a 32,000-character page are one edit of the
// page, not 5,000 (those take many seconds under Wine). About 250 ms on a quiet machine; the
// bound leaves room for a loaded 2-core one.
std::string FullNote(const std::string& word) {
  std::string text;
  for (int line = 0; line < 500; ++line) {
    for (int i = 0; i < 10; ++i) text += word + ", ";
    text += "\r\n";
  }
  while (text.size() + 52 <= 32000) text += std::string(50, '-') + "\r\n";
  return text + std::string(32000 - text.size(), '-');
}

// Replace All of "cat" by "dog" in a pad whose note 1 is `text`: the program started on it,
// the note opened with its Find and Replace dialog, the button pressed; `elapsed` is the time
// until the report `box`.
struct CatsReplaced {
  std::string path;
  HWND dialog = nullptr;
  MessageBoxInfo box;
  DWORD elapsed = 0;
};

void ReplaceAllCats(FindAndReplaceTest& folder, App& app, const std::string& text, CatsReplaced* run) {
  PadImage pad;
  pad.SetText(1, text);
  run->path = folder.PutPad("Work.qmz", pad);
  ASSERT_TRUE(app.Start(run->path));
  ASSERT_TRUE(Becomes(
      std::string("Work.qmz extracted"), [&] { return app.StatusText(0); }, 10000));
  ASSERT_TRUE(OpenReplaceDialog(app, "cat", "dog", &run->dialog));
  AwayFromTheMinuteTurn();
  const DWORD started = GetTickCount();
  ASSERT_TRUE(PressButton(run->dialog, qm::replace_dialog::kReplaceAll));
  ASSERT_TRUE(app.WaitMessageBox(&run->box, "Results :", 20000)) << app.DescribeWindows();
  run->elapsed = GetTickCount() - started;
}

TEST_F(FindAndReplace, ReplaceAllIsFastOnAFullNote) {
  App app(ExePath());
  CatsReplaced run;
  ASSERT_NO_FATAL_FAILURE(ReplaceAllCats(*this, app, FullNote("cat"), &run));
  const DWORD elapsed = run.elapsed;
  MessageBoxInfo& box = run.box;
  HWND dialog = run.dialog;
  std::printf("replace all: 5000 replacements in %lu ms\n", static_cast<unsigned long>(elapsed));
  EXPECT_LT(elapsed, 2000u);
  EXPECT_EQ("5000 changes made.", box.text);
  ASSERT_TRUE(app.Answer(box));
  EXPECT_TRUE(Becomes(FullNote("dog"), [&] { return app.PageText(); }));
  ASSERT_TRUE(CloseDialog(dialog, qm::replace_dialog::kClose));
  ASSERT_TRUE(app.Exit());
}

// One line of 30,000 characters, wrapped on the page: Replace All changes exactly its hits,
// selects the last replacement, and one Undo gives the line back as it was. Laid out in
// pieces, the line takes well under a second where it took seconds.
TEST_F(FindAndReplace, ReplaceAllInOneLongLineAndItsUndo) {
  std::string line;
  while (line.size() < 30000) line += "the cat sat on its mat, catalogue in hand ";
  line.resize(30000);
  std::string replaced;
  int last = -1, hits = 0;
  for (size_t at = 0; at < line.size();) {
    size_t hit = line.find("cat", at);
    if (hit == std::string::npos) {
      replaced += line.substr(at);
      break;
    }
    replaced += line.substr(at, hit - at);
    last = static_cast<int>(replaced.size());
    replaced += "dog";
    ++hits;
    at = hit + 3;
  }
  App app(ExePath());
  CatsReplaced run;
  ASSERT_NO_FATAL_FAILURE(ReplaceAllCats(*this, app, line, &run));
  const DWORD elapsed = run.elapsed;
  MessageBoxInfo& box = run.box;
  HWND dialog = run.dialog;
  const std::string& path = run.path;
  std::printf("replace all in the long line: %d replacements in %lu ms\n", hits, static_cast<unsigned long>(elapsed));
  EXPECT_LT(elapsed, 1500u);
  EXPECT_EQ(std::to_string(hits) + " changes made.", box.text);
  ASSERT_TRUE(app.Answer(box));
  EXPECT_TRUE(app.PageText() == replaced) << "the page holds " << app.PageText().size() << " characters";
  EXPECT_EQ(Selection(last, last + 3), app.PageSelection());
  EXPECT_GT(app.PageLineCount(), 300) << "the line is not wrapped";
  ASSERT_TRUE(CloseDialog(dialog, qm::replace_dialog::kClose));
  ASSERT_TRUE(app.Key('Z', kCtrl));
  EXPECT_TRUE(Becomes(line, [&] { return app.PageText(); })) << "one Undo does not give the line back";
  ASSERT_TRUE(app.Key(VK_BACK, kCtrl | kAlt));
  ASSERT_TRUE(WaitFor([&] { return app.Visible(qm::kListId); }));
  ASSERT_TRUE(app.Exit());
  PadImage saved;
  ASSERT_TRUE(ReadPadfile(path, &saved));
  EXPECT_TRUE(saved.Text(1) == line) << "note 1 on disk has " << saved.Text(1).size() << " bytes";
}

}  // namespace
}  // namespace e2e
