// Find in All Notes end to end on a full pad: the hits listed and counted as the user types,
// Enter on the second hit opening its note at the hit, F3 going on to the third, the page's
// unsaved text searched as it stands, the French window, and the window closing with the pad.
#include "appearance_helpers.h"

namespace e2e {
namespace {

using namespace qm::find_all_window;
using Selection = std::pair<int, int>;

constexpr const char* kWord = "invoice";
constexpr int kNotesWithTheWord[] = {5, 17, 33};

// A 32,000-byte note of plain lines; the word, when asked for, stands on line `line`.
std::string FullNote(int note, int line = -1) {
  const std::string text = "Note " + std::to_string(note) + " holds lines of plain words, numbers and dates 2027";
  std::string t;
  for (int i = 0; t.size() + text.size() + 2 <= 32000; ++i) {
    t += text;
    if (i == line) t += std::string(" the ") + kWord + " of May";
    t += "\r\n";
  }
  return t;
}

PadImage WordPad() {
  PadImage pad;
  for (int n = 1; n <= 50; ++n) pad.SetText(n, FullNote(n));
  pad.SetText(5, FullNote(5, 120));
  pad.SetText(17, FullNote(17, 400));
  pad.SetText(33, FullNote(33, 250));
  return pad;
}

int Offset(const PadImage& pad, int note) { return int(pad.Text(note).find(kWord)); }

LRESULT Rows(HWND dialog) { return SendMessageW(GetDlgItem(dialog, kList), LB_GETCOUNT, 0, 0); }
std::string Count(HWND dialog) { return ControlText(GetDlgItem(dialog, kCount)); }
std::string SearchBox(HWND dialog) { return ControlText(GetDlgItem(dialog, kSearch)); }

// The selection's line lies in the page's visible lines (a line is at least 10 pixels high).
bool SelectionInView(const App& app) {
  RECT r{};
  GetClientRect(app.Control(qm::kPageId), &r);
  int first = app.PageFirstVisibleLine(), line = app.PageLineFromCaret();
  return first > 0 && line >= first && line <= first + r.bottom / 10;
}

class FindAll : public ProgramFolder {
 protected:
  // Starts the program on the word pad and opens the window with its key.
  ::testing::AssertionResult OpenWindow(App& app, const std::string& caption, HWND* dialog) {
    pad_ = WordPad();
    ::testing::AssertionResult started = app.Start(PutPad("Work.qmz", pad_));
    if (!started) return started;
    if (!Becomes(std::string("Work.qmz"), [&] { return app.StatusText(0).substr(0, 8); }, 10000))
      return ::testing::AssertionFailure() << "the pad was not extracted";
    if (!app.Key('F', kCtrl | kShift)) return ::testing::AssertionFailure() << "Ctrl+Shift+F not sent";
    *dialog = app.WaitDialog(caption);
    if (!*dialog) return ::testing::AssertionFailure() << "no window; " << app.DescribeWindows();
    return ::testing::AssertionSuccess();
  }
  PadImage pad_;
};

TEST_F(FindAll, ListsTheHitsOpensTheSecondAtItsHitAndF3GoesToTheThird) {
  App app(ExePath());
  HWND dialog = nullptr;
  ASSERT_TRUE(OpenWindow(app, "Find in All Notes", &dialog));
  EXPECT_EQ(GetWindow(dialog, GW_OWNER), app.Main()) << "the window is owned by the main window";
  EXPECT_TRUE(WaitFor([&] { return app.Focus() == GetDlgItem(dialog, kSearch); })) << "the box has no focus";
  EXPECT_EQ(static_cast<LRESULT>(BST_UNCHECKED), SendMessageW(GetDlgItem(dialog, kMatchCase), BM_GETCHECK, 0, 0));
  EXPECT_EQ("Match &case", ControlText(GetDlgItem(dialog, kMatchCase)));

  ASSERT_TRUE(app.Type("INVOICE", dialog));
  ASSERT_TRUE(Becomes(std::string("INVOICE"), [&] { return SearchBox(dialog); }));
  EXPECT_TRUE(Becomes(std::string("3 hits in 3 notes"), [&] { return Count(dialog); }));
  EXPECT_EQ(3, Rows(dialog));
  EXPECT_EQ(0, ListBoxSelection(GetDlgItem(dialog, kList)));
  Settle(app);
  SaveShot(Capture::ProcessWindows(app.Pid()), "find-all-window");
  // Match case: none of them.
  ASSERT_TRUE(app.Click(GetDlgItem(dialog, kMatchCase)));
  EXPECT_TRUE(Becomes(std::string("0 hits in 0 notes"), [&] { return Count(dialog); }));
  EXPECT_EQ(0, Rows(dialog));
  ASSERT_TRUE(app.Click(GetDlgItem(dialog, kMatchCase)));
  EXPECT_TRUE(Becomes(std::string("3 hits in 3 notes"), [&] { return Count(dialog); }));
  ASSERT_TRUE(app.Click(GetDlgItem(dialog, kSearch)));

  // Down in the box selects the second hit; Enter opens its note with the hit selected.
  ASSERT_TRUE(app.Key(VK_DOWN, kNone, dialog));
  EXPECT_TRUE(Becomes(1, [&] { return ListBoxSelection(GetDlgItem(dialog, kList)); }));
  EXPECT_EQ(std::string("INVOICE"), ControlText(GetDlgItem(dialog, kSearch))) << "Down moved into the box";
  ASSERT_TRUE(app.Key(VK_RETURN, kNone, dialog));
  const int second = Offset(pad_, 17);
  EXPECT_TRUE(Becomes(std::string("# 17"), [&] { return app.StatusText(1); }));
  EXPECT_TRUE(Becomes(Selection{second, second + 7}, [&] { return app.PageSelection(); }));
  EXPECT_EQ(kWord, SelectedText(app));
  EXPECT_TRUE(WaitFor([&] { return SelectionInView(app); })) << "line " << app.PageLineFromCaret() << ", first shown "
                                                               << app.PageFirstVisibleLine();
  EXPECT_TRUE(WaitFor([&] { return app.Focus() == app.Control(qm::kPageId); })) << "the page has no focus";
  EXPECT_TRUE(IsWindowVisible(dialog)) << "the window closed";
  bool above = false;  // the window stays above the main window it is owned by
  for (HWND w = GetWindow(dialog, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT)) above = above || w == app.Main();
  EXPECT_TRUE(above) << "the main window came over the window";
  Settle(app);
  Sleep(300);  // the repaint of what the window covered
  SaveShot(Capture::ProcessWindows(app.Pid()), "find-all-opened-second");

  // F3 in the page: the third hit, in the next note.
  ASSERT_TRUE(app.Key(VK_F3));
  const int third = Offset(pad_, 33);
  EXPECT_TRUE(Becomes(std::string("# 33"), [&] { return app.StatusText(1); }));
  EXPECT_TRUE(Becomes(Selection{third, third + 7}, [&] { return app.PageSelection(); }));
  EXPECT_TRUE(WaitFor([&] { return SelectionInView(app); }));
  EXPECT_EQ(2, ListBoxSelection(GetDlgItem(dialog, kList)));

  // The page's unsaved edit: typing over the selected word leaves two hits of it, and the
  // new word is found in the page's text as it stands.
  ASSERT_TRUE(app.Type("zebra"));
  ASSERT_TRUE(WaitFor([&] { return app.PageText().find("the zebra of May") != std::string::npos; }));
  EXPECT_EQ(std::string::npos, app.PageText().find(kWord));
  ASSERT_TRUE(SetEditText(dialog, kSearch, "zebra"));
  EXPECT_TRUE(Becomes(std::string("1 hit in 1 note"), [&] { return Count(dialog); }));
  ASSERT_TRUE(SetEditText(dialog, kSearch, kWord));
  EXPECT_TRUE(Becomes(std::string("2 hits in 2 notes"), [&] { return Count(dialog); }));
  // An empty box clears the list and the count; a text longer than a note finds nothing.
  ASSERT_TRUE(SetEditText(dialog, kSearch, ""));
  EXPECT_TRUE(Becomes(LRESULT(0), [&] { return Rows(dialog); }));
  EXPECT_EQ("", Count(dialog));
  ASSERT_TRUE(SetEditText(dialog, kSearch, pad_.Text(1) + "x"));
  EXPECT_TRUE(Becomes(std::string("0 hits in 0 notes"), [&] { return Count(dialog); }));

  // Esc closes it; the key opens it again, one at a time.
  ASSERT_TRUE(app.Key(VK_ESCAPE, kNone, dialog));
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(dialog); })) << "Esc left the window open";
  ASSERT_TRUE(app.Key('F', kCtrl | kShift));
  HWND again = app.WaitDialog("Find in All Notes");
  ASSERT_TRUE(again);
  ASSERT_TRUE(app.Key('F', kCtrl | kShift, app.Main()));
  Settle(app);
  EXPECT_EQ(1, CountWindows(app, "Find in All Notes"));
  ASSERT_TRUE(app.Exit());
}

TEST_F(FindAll, SpeaksFrench) {
  Put("Quillmarks.ini", IniText({{"EnglishLang", "0"}}));
  App app(ExePath());
  HWND dialog = nullptr;
  ASSERT_TRUE(OpenWindow(app, "Chercher dans toutes les notes", &dialog));
  EXPECT_EQ("Respecter la &casse", ControlText(GetDlgItem(dialog, kMatchCase)));
  EXPECT_EQ("Trouver ceci :", ControlText(GetDlgItem(dialog, kLabel)));
  ASSERT_TRUE(app.Type(kWord, dialog));
  ASSERT_TRUE(Becomes(std::string(kWord), [&] { return SearchBox(dialog); }));
  EXPECT_TRUE(Becomes(std::string("3 résultats dans 3 notes"), [&] { return Count(dialog); }));
  ASSERT_TRUE(SetEditText(dialog, kSearch, "Note 17 holds lines of plain words, numbers and dates 2027 the invoice"));
  EXPECT_TRUE(Becomes(std::string("1 résultat dans 1 note"), [&] { return Count(dialog); }));
  ASSERT_TRUE(SetEditText(dialog, kSearch, kWord));
  EXPECT_TRUE(Becomes(std::string("3 résultats dans 3 notes"), [&] { return Count(dialog); }));
  Settle(app);
  SaveShot(Capture::ProcessWindows(app.Pid()), "find-all-window-fr");
  ASSERT_TRUE(app.Exit());
}

// The last item of the Table menu and of the table's context menu open it too.
TEST_F(FindAll, TheTableMenuAndTheTablesContextMenuEndWithIt) {
  PadImage pad;
  pad.SetText(1, std::string("the ") + kWord);
  App app(ExePath());
  ASSERT_TRUE(app.Start(PutPad("Work.qmz", pad)));
  for (bool context : {false, true}) {
    SCOPED_TRACE(context ? "context menu" : "Table menu");
    ASSERT_TRUE(app.Foreground());
    if (context) {
      ASSERT_TRUE(app.ClickRow(0, Mouse::kRight));
    } else {
      ASSERT_TRUE(app.Key('T', kAlt));
    }
    HWND menu = app.WaitPopupMenu();
    ASSERT_TRUE(menu) << app.DescribeWindows();
    Settle(app);
    Sleep(300);
    RECT shown = app.WindowRect(), drop{};
    GetWindowRect(menu, &drop);
    UnionRect(&shown, &shown, &drop);
    SaveShot(Capture::Screen(shown), context ? "find-all-context-menu" : "find-all-table-menu");
    ASSERT_TRUE(app.Key('A'));  // its access key
    HWND dialog = app.WaitDialog("Find in All Notes");
    ASSERT_TRUE(dialog) << app.DescribeWindows();
    ASSERT_TRUE(app.Type(kWord, dialog));
    EXPECT_TRUE(Becomes(std::string("1 hit in 1 note"), [&] { return Count(dialog); }));
    // The close box closes it.
    PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }));
  }
  ASSERT_TRUE(app.Exit());
}

// The window closes with the pad, however it closes.
struct Closing {
  const char* name;
  void (*close)(const App& app, const std::string& other);
};

void PrintTo(const Closing& c, std::ostream* os) { *os << c.name; }

class FindAllClosing : public FindAll, public ::testing::WithParamInterface<Closing> {};

TEST_P(FindAllClosing, TheWindowClosesWithThePad) {
  App app(ExePath());
  HWND dialog = nullptr;
  ASSERT_TRUE(OpenWindow(app, "Find in All Notes", &dialog));
  ASSERT_TRUE(app.Type(kWord, dialog));
  ASSERT_TRUE(Becomes(std::string(kWord), [&] { return SearchBox(dialog); }));
  ASSERT_TRUE(Becomes(std::string("3 hits in 3 notes"), [&] { return Count(dialog); }));
  PadImage other;
  other.SetText(1, std::string("another ") + kWord);
  const std::string otherPath = PutPad("Other.qmz", other);
  ASSERT_TRUE(app.Foreground(app.Main()));
  GetParam().close(app, otherPath);
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(dialog); }, 15000)) << app.DescribeWindows();
  ASSERT_TRUE(app.Exit());
}

INSTANTIATE_TEST_SUITE_P(
    FindAll, FindAllClosing,
    ::testing::Values(Closing{"Close", [](const App& app, const std::string&) { app.Command(qm::kCmdClose); }},
                      Closing{"OpenAnother",
                              [](const App& app, const std::string& other) {
                                app.Command(qm::kCmdOpen);
                                EXPECT_TRUE(app.SubmitFileDialog("Load File", other));
                              }},
                      Closing{"New",
                              [](const App& app, const std::string& other) {
                                app.Command(qm::kCmdNewPad);
                                EXPECT_TRUE(app.SubmitFileDialog("Save File", other.substr(0, other.size() - 9) + "New.qmz"));
                                HWND wait = app.WaitDialog("Please wait");
                                EXPECT_TRUE(wait);
                                EXPECT_TRUE(Becomes("&Okay", [&] { return ControlText(GetDlgItem(wait, 1)); }, 5000));
                                EXPECT_TRUE(PressButton(wait, 1));
                              }}),
    [](const ::testing::TestParamInfo<Closing>& p) { return p.param.name; });

}  // namespace
}  // namespace e2e
