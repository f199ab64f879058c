// The note page end to end: the timestamp key and the clipboard, the text limit and its
// message, Ctrl+click on a web address, autoscroll, Previous and Next at the ends of the pad,
// the character count, the editing keys that are also table commands, and the font dialog.
#include "harness.h"

#include <functional>

namespace e2e {
namespace {

using Page = ProgramFolder;

constexpr int kLimit = 32766;

// Lines "line 1" .. "line n" joined by CR LF.
std::string NumberedLines(int n) {
  std::string text;
  for (int i = 1; i <= n; ++i) text += (i > 1 ? "\r\n" : "") + std::string("line ") + std::to_string(i);
  return text;
}

std::string Formatted(const SYSTEMTIME& t, const char* picture, bool time) {
  char buf[256] = "";
  if (time) GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &t, picture, buf, sizeof buf);
  else GetDateFormatA(LOCALE_USER_DEFAULT, 0, &t, picture, buf, sizeof buf);
  return buf;
}

struct Stamp {
  const char* name;
  const char* useSysDate;
  const char* useLongDate;
  const char* useSysTime;
  const char* dateFirst;
  // The text for a moment, from this process's own date and time formatter.
  std::function<std::string(const SYSTEMTIME&)> expected;
};

// Failure messages name the case.
void PrintTo(const Stamp& c, std::ostream* os) { *os << c.name; }

std::string ShortDate(const SYSTEMTIME& t) { return Formatted(t, "dd'/'MM'/'yyyy", false); }
std::string LongDate(const SYSTEMTIME& t) { return Formatted(t, "dddd',' dd MMMM yyyy", false); }
std::string Time(const SYSTEMTIME& t) { return Formatted(t, "HH':'mm':'ss", true); }

class Timestamp : public ProgramFolder, public ::testing::WithParamInterface<Stamp> {};

TEST_P(Timestamp, F5InsertsItAtTheCaretAndLeavesItOnTheClipboard) {
  const Stamp& c = GetParam();
  Put("Quillmarks.ini", IniText({{"UseSysDate", c.useSysDate},
                                 {"UseLongDate", c.useLongDate},
                                 {"UseSysTime", c.useSysTime},
                                 {"DateFirst", c.dateFirst}}));
  PadImage pad;
  pad.SetText(1, "Meeting ");
  const std::string path = PutPad("Work.qmz", pad);
  App app(ExePath());
  ASSERT_TRUE(app.Start(path));
  ASSERT_TRUE(app.OpenSelectedNote());
  ASSERT_TRUE(app.Key(VK_END, kCtrl));
  ASSERT_TRUE(SetClipboardText("older clipboard text"));

  SYSTEMTIME before, after;
  GetLocalTime(&before);
  ASSERT_TRUE(app.Key(VK_F5));
  std::string stamp = c.expected(before);
  bool hasText = true;
  if (stamp.empty()) {
    // Nothing to insert: the page and the user's clipboard stay as they were. A letter typed
    // after F5 shows that the key was taken before the look.
    ASSERT_TRUE(app.Type("x"));
    EXPECT_TRUE(Becomes(std::string("Meeting x"), [&] { return app.PageText(); }));
    EXPECT_EQ("older clipboard text", ClipboardText(&hasText));
    EXPECT_TRUE(hasText);
  } else {
    ASSERT_TRUE(WaitFor([&] { return app.PageText() != "Meeting "; })) << "F5 inserted nothing";
    GetLocalTime(&after);
    const std::string page = app.PageText();
    // The stamp was taken at some second between the two readings of the clock.
    if (page != "Meeting " + stamp) stamp = c.expected(after);
    EXPECT_EQ("Meeting " + stamp, page);
    EXPECT_EQ(stamp, ClipboardText(&hasText));
    EXPECT_TRUE(hasText);
    const std::pair<int, int> caret(static_cast<int>(page.size()), static_cast<int>(page.size()));
    EXPECT_EQ(caret, app.PageSelection()) << "the caret follows the inserted text";
  }
  ASSERT_TRUE(app.Exit());
}

INSTANTIATE_TEST_SUITE_P(
    Page, Timestamp,
    ::testing::Values(
        Stamp{"TimeThenShortDate", "1", "0", "1", "0",
              [](const SYSTEMTIME& t) { return "(" + Time(t) + ") " + ShortDate(t); }},
        Stamp{"LongDateThenTime", "1", "1", "1", "1",
              [](const SYSTEMTIME& t) { return LongDate(t) + " (" + Time(t) + ")"; }},
        Stamp{"ShortDateAlone", "1", "0", "0", "0",
              [](const SYSTEMTIME& t) { return ShortDate(t); }},
        Stamp{"TimeAlone", "0", "0", "1", "1",
              [](const SYSTEMTIME& t) { return " (" + Time(t) + ")"; }},
        Stamp{"Nothing", "0", "0", "0", "0", [](const SYSTEMTIME&) { return std::string(); }}),
    [](const ::testing::TestParamInfo<Stamp>& p) { return p.param.name; });

struct OverLimit {
  const char* name;
  int length;          // of the note's text, in lines of 98 characters and CR LF
  std::string pasted;  // empty: the key "y" is typed instead
  int kept;            // characters of the input that the page takes
};

// Failure messages name the case.
void PrintTo(const OverLimit& c, std::ostream* os) { *os << c.name; }

std::string LongText(int length) {
  std::string text;
  while (static_cast<int>(text.size()) < length) {
    text += std::string(98, static_cast<char>('a' + (text.size() / 100) % 26));
    text += "\r\n";
  }
  text.resize(length);
  if (text.back() == '\r') text.back() = '.';  // never half a line break
  return text;
}

class TextLimit : public ProgramFolder, public ::testing::WithParamInterface<OverLimit> {};

TEST_P(TextLimit, StopsTheInputAndSaysSo) {
  const OverLimit& c = GetParam();
  PadImage pad;
  pad.SetText(1, LongText(c.length));
  const std::string path = PutPad("Work.qmz", pad);
  App app(ExePath());
  ASSERT_TRUE(app.Start(path));
  ASSERT_TRUE(app.OpenSelectedNote());
  ASSERT_EQ(static_cast<size_t>(c.length), app.PageText().size());
  ASSERT_TRUE(app.Key(VK_END, kCtrl));
  if (c.pasted.empty()) {
    ASSERT_TRUE(app.Type("y"));
  } else {
    ASSERT_TRUE(SetClipboardText(c.pasted));
    ASSERT_TRUE(app.Key('V', kCtrl));
  }
  MessageBoxInfo box;
  ASSERT_TRUE(app.WaitMessageBox(&box, "Info :", 5000)) << "no message; the page holds "
                                                 << app.PageText().size() << " characters";
  EXPECT_EQ("You've just hit the 32k text\r\nsize limit For this note...", box.text);
  EXPECT_EQ(app.Main(), GetWindow(box.hwnd, GW_OWNER)) << "the message belongs to the window";
  ASSERT_TRUE(app.Answer(box));

  const std::string want = LongText(c.length) + (c.pasted.empty() ? "y" : c.pasted).substr(0, c.kept);
  EXPECT_EQ(static_cast<size_t>(kLimit), want.size());
  const std::string page = app.PageText();
  EXPECT_EQ(want.size(), page.size());
  EXPECT_TRUE(page == want) << "the page does not end with the accepted input: ..."
                            << page.substr(page.size() > 20 ? page.size() - 20 : 0);
  ASSERT_TRUE(app.Exit());
  PadImage saved;
  ASSERT_TRUE(ReadPadfile(path, &saved));
  EXPECT_TRUE(saved.Text(1) == want) << "note 1 on disk has " << saved.Text(1).size()
                                     << " characters";
}

INSTANTIATE_TEST_SUITE_P(
    Page, TextLimit,
    ::testing::Values(OverLimit{"TypingAtTheLimit", kLimit, "", 0},
                      OverLimit{"PastingPastTheLimit", kLimit - 6, "0123456789", 6}),
    [](const ::testing::TestParamInfo<OverLimit>& p) { return p.param.name; });

// A note may hold 32767 bytes, one more than the page's limit. Under Wine the page reports
// its loading as a change and then takes 32767 characters.
TEST_F(Page, ANoteOfTheFullRecordSizeIsNoInputPastTheLimit) {
  const std::string note = "ab\r\n" + LongText(kLimit - 3);
  ASSERT_EQ(32767u, note.size());
  PadImage pad;
  pad.SetText(1, note);
  const std::string path = PutPad("Work.qmz", pad);
  App app(ExePath());
  ASSERT_TRUE(app.Start(path));
  MessageBoxInfo box;
  EXPECT_FALSE(app.WaitMessageBox(&box, "Info :", 1500)) << "a message at start: " << box.text;
  if (box.hwnd) {
    ASSERT_TRUE(app.Answer(box));
  }
  ASSERT_TRUE(app.OpenSelectedNote());
  EXPECT_FALSE(app.WaitMessageBox(&box, "Info :", 1000)) << "a message on opening the note";
  if (box.hwnd) {
    ASSERT_TRUE(app.Answer(box));
  }

  // Enter typed over the selected line break changes nothing.
  ASSERT_TRUE(app.Key(VK_HOME, kCtrl));
  ASSERT_TRUE(app.Key(VK_END));
  ASSERT_TRUE(app.Key(VK_RIGHT, kShift));
  ASSERT_TRUE(WaitFor([&] { return app.PageSelection().first == 2 && app.PageSelection().second > 2; }))
      << "the line break is not selected";
  ASSERT_TRUE(app.Type("\n"));
  EXPECT_FALSE(app.WaitMessageBox(&box, "Info :", 1500)) << "a message for a line break that fits";
  if (box.hwnd) {
    ASSERT_TRUE(app.Answer(box));
  }
  EXPECT_TRUE(app.PageText() == note) << "the page holds " << app.PageText().size() << " characters";
  ASSERT_TRUE(app.Exit());
  PadImage saved;
  ASSERT_TRUE(ReadPadfile(path, &saved));
  EXPECT_TRUE(saved.Text(1) == note) << "note 1 on disk has " << saved.Text(1).size() << " bytes";
}

// Puts the caret at the start of a page line with the keyboard, then Ctrl+clicks below the
// text: the address is taken from the line that held the caret before the click.
// Clicks go to different points, so that two in a row are never taken for a double click.
::testing::AssertionResult CtrlClickWithCaretOnLine(const App& app, int line) {
  ::testing::AssertionResult keys = app.Key(VK_HOME, kCtrl);
  if (keys && !WaitFor([&] { return app.PageSelection() == std::make_pair(0, 0); }))
    return ::testing::AssertionFailure() << "Ctrl+Home does not reach the top";
  if (keys && line > 0) keys = app.Key(VK_DOWN, kNone, nullptr, line);
  if (!keys) return keys;
  if (!Becomes(line, [&] { return app.PageLineFromCaret(); }))
    return ::testing::AssertionFailure() << "the caret does not reach line " << line;
  HWND page = app.Control(qm::kPageId);
  RECT rc;
  GetClientRect(page, &rc);
  return app.Click(page, 20 + 30 * line, rc.bottom - 12, kCtrl);
}

TEST_F(Page, CtrlClickOpensTheAddressOfTheCaretLineInTheConfiguredBrowser) {
  const std::string browser = PutHelper("fake_browser.exe");
  Put("Quillmarks.ini", IniText({{"Browser", browser}, {"BrowserAlways", "1"}}));
  const std::string text =
      "see http://example.com/a?b=1 now\r\n"
      "no address on this line\r\n"
      "mixed HTTPS://Example.org/x\r\n"
      "www.example.net/page and http://later.example\r\n"
      "end";
  PadImage pad;
  pad.SetText(1, text);
  const std::string path = PutPad("Work.qmz", pad);
  App app(ExePath());
  ASSERT_TRUE(app.Start(path));
  ASSERT_TRUE(app.OpenSelectedNote());

  const struct {
    int line;
    const char* address;  // nullptr: nothing is opened
  } clicks[] = {
      {1, nullptr},
      {0, "http://example.com/a?b=1"},
      {2, "HTTPS://Example.org/x"},  // the address ends with its line
      {3, "http://later.example"},   // a scheme goes before "www."
  };
  std::vector<std::string> opened;
  for (const auto& click : clicks) {
    SCOPED_TRACE("caret on line " + std::to_string(click.line));
    ASSERT_TRUE(CtrlClickWithCaretOnLine(app, click.line));
    if (!click.address) continue;
    opened.push_back(click.address);
    EXPECT_TRUE(Becomes(opened, [&] { return SplitCrLf(Get("browser.txt")); }, 10000));
  }
  EXPECT_EQ(text, app.PageText()) << "the clicks changed the note";
  ASSERT_TRUE(app.Exit());
}

TEST_F(Page, CtrlClickWithAMissingBrowserSaysSo) {
  const std::string missing = Path("no such browser.exe");
  Put("Quillmarks.ini", IniText({{"Browser", missing}, {"BrowserAlways", "1"}}));
  PadImage pad;
  pad.SetText(1, "http://example.com");
  const std::string path = PutPad("Work.qmz", pad);
  App app(ExePath());
  ASSERT_TRUE(app.Start(path));
  ASSERT_TRUE(app.OpenSelectedNote());
  ASSERT_TRUE(CtrlClickWithCaretOnLine(app, 0));
  MessageBoxInfo box;
  ASSERT_TRUE(app.WaitMessageBox(&box, "Error"));
  EXPECT_EQ("Couldn't execute :\r\n" + missing + "\r\nPath is invalid or File is missing...",
            box.text);
  ASSERT_TRUE(app.Answer(box));
  ASSERT_TRUE(app.Exit());
}

TEST_F(Page, F2ScrollsThePageLineByLineUntilF2Again) {
  PadImage pad;
  pad.SetText(1, NumberedLines(300));
  const std::string path = PutPad("Work.qmz", pad);
  App app(ExePath());
  ASSERT_TRUE(app.Start(path));
  ASSERT_TRUE(app.OpenSelectedNote());
  ASSERT_EQ(0, app.PageFirstVisibleLine());
  AwayFromTheMinuteTurn(4);

  ASSERT_TRUE(app.Key(VK_F2));
  const ULONGLONG on = GetTickCount64();
  EXPECT_TRUE(Becomes("Press [F2] to stop", [&] { return app.StatusText(0); }));
  ASSERT_TRUE(WaitFor([&] { return app.PageFirstVisibleLine() > 0; }, 4000))
      << "the page did not move";
  EXPECT_GE(GetTickCount64() - on, 800u) << "the first line moves after a second";
  EXPECT_EQ(1, app.PageFirstVisibleLine()) << "one line at a time";

  ASSERT_TRUE(app.Key(VK_F2));
  EXPECT_TRUE(Becomes("Autoscroll stopped", [&] { return app.StatusText(0); }));
  const int stoppedAt = app.PageFirstVisibleLine();
  // Running on, the next line would come 4 s after the first.
  EXPECT_FALSE(WaitFor([&] { return app.PageFirstVisibleLine() != stoppedAt; }, 4500, 100))
      << "the page still moves after F2";
  EXPECT_EQ(NumberedLines(300), app.PageText());
  ASSERT_TRUE(app.Exit());
}

struct Step {
  const char* what;
  int row;        // the note opened first (zero-based)
  WORD arrow;     // with Ctrl+Alt
  bool toc;       // the table of contents is shown afterwards
  int selection;  // and this row is selected
};

TEST_F(Page, PreviousAndNextStopAtTheEndsOfThePad) {
  PadImage pad;
  for (int n = 1; n <= kNotes; ++n) pad.SetText(n, "note " + std::to_string(n));
  const std::string path = PutPad("Work.qmz", pad);
  App app(ExePath());
  ASSERT_TRUE(app.Start(path));
  const Step steps[] = {
      {"Previous on note 1", 0, VK_LEFT, true, 0},
      {"Previous on note 2", 1, VK_LEFT, false, 0},
      {"Next on note 49", 48, VK_RIGHT, false, 49},
      {"Next on note 50", 49, VK_RIGHT, false, 49},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    ASSERT_TRUE(app.SelectRowWithKeys(s.row));
    ASSERT_TRUE(app.OpenSelectedNote());
    ASSERT_TRUE(app.Key(s.arrow, kCtrl | kAlt));
    const std::string number = std::to_string(s.selection + 1);
    if (s.toc) {
      EXPECT_TRUE(WaitFor([&] { return app.Visible(qm::kListId) && !app.Visible(qm::kPageId); }));
      EXPECT_TRUE(Becomes("TOC", [&] { return app.StatusText(1); }));
    } else {
      EXPECT_TRUE(Becomes("# " + number, [&] { return app.StatusText(1); }));
      EXPECT_TRUE(app.Visible(qm::kPageId));
    }
    EXPECT_TRUE(Becomes("note " + number, [&] { return app.PageText(); }));
    EXPECT_EQ(s.selection, app.ListSelection());
    if (!s.toc) {
      ASSERT_TRUE(app.Key(VK_BACK, kCtrl | kAlt));
    }
    ASSERT_TRUE(WaitFor([&] { return app.Visible(qm::kListId); }));
  }
  ASSERT_TRUE(app.Exit());
}

TEST_F(Page, StatusBarCountsThePagesCharacters) {
  PadImage pad;
  pad.SetText(1, LongText(1300));
  pad.SetText(2, LongText(532));
  const std::string path = PutPad("Work.qmz", pad);
  App app(ExePath());
  ASSERT_TRUE(app.Start(path));
  // The end of the opening's progress display would replace the first count; on a loaded
  // machine it can come after the first page is shown.
  ASSERT_TRUE(Becomes("Work.qmz extracted", [&] { return app.StatusText(0); }));
  const struct {
    int row;
    const char* count;
  } notes[] = {{0, "1.26 KB"}, {1, "532 bytes"}, {2, "0 bytes"}};
  for (const auto& note : notes) {
    SCOPED_TRACE(note.count);
    ASSERT_TRUE(app.SelectRowWithKeys(note.row));
    AwayFromTheMinuteTurn(2);
    ASSERT_TRUE(app.OpenSelectedNote());
    EXPECT_TRUE(Becomes(std::string(note.count) + " / 31.9 KB in this note",
                        [&] { return app.StatusText(0); }));
    if (note.row == 2) {
      ASSERT_TRUE(app.Type("abc"));
      EXPECT_TRUE(Becomes("3 bytes / 31.9 KB in this note", [&] { return app.StatusText(0); }))
          << "typing updates the count";
    }
    ASSERT_TRUE(app.Key(VK_BACK, kCtrl | kAlt));
    ASSERT_TRUE(WaitFor([&] { return app.Visible(qm::kListId); }));
  }
  ASSERT_TRUE(app.Exit());
}

// Insert and Delete are table commands in the table of contents only; on the page Delete
// deletes and Insert leaves the table alone.
TEST_F(Page, DeleteAndInsertKeysAreNoTableCommandsOnThePage) {
  PadImage pad;
  pad.SetText(1, "abc");
  pad.SetText(2, "kept");
  const std::string path = PutPad("Work.qmz", pad);
  App app(ExePath());
  ASSERT_TRUE(app.Start(path));
  ASSERT_TRUE(app.OpenSelectedNote());
  ASSERT_TRUE(app.Key(VK_HOME, kCtrl));
  ASSERT_TRUE(app.Key(VK_DELETE));
  EXPECT_TRUE(Becomes("bc", [&] { return app.PageText(); })) << "Delete did not delete";
  ASSERT_TRUE(app.Key(VK_INSERT));
  ASSERT_TRUE(app.Type("X"));
  ASSERT_TRUE(WaitFor([&] { return app.PageText().find('X') == 0; }));
  ASSERT_TRUE(app.Key(VK_BACK, kCtrl | kAlt));
  ASSERT_TRUE(WaitFor([&] { return app.Visible(qm::kListId); }));
  EXPECT_EQ(" 1 : " + app.PageText(), app.ListRow(0));
  EXPECT_EQ(" 2 : kept", app.ListRow(1)) << "a key on the page acted on the table";
  EXPECT_EQ(" 3 : ", app.ListRow(2));
  ASSERT_TRUE(app.Exit());
}

constexpr int kFaceBox = 0x470, kStyleBox = 0x471, kSizeBox = 0x472;

// Picks an entry of one of the font dialog's boxes as a click in its list would.
::testing::AssertionResult PickInFontDialog(HWND dialog, int box, const std::string& entry) {
  HWND combo = GetDlgItem(dialog, box);
  std::wstring wide = Widen(entry);
  DWORD_PTR index = 0;
  SendMessageTimeoutW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                      reinterpret_cast<LPARAM>(wide.c_str()), SMTO_ABORTIFHUNG, 5000, &index);
  if (static_cast<LRESULT>(index) == CB_ERR)
    return ::testing::AssertionFailure() << "the font dialog does not offer " << entry;
  SendMessageTimeoutW(combo, CB_SETCURSEL, index, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(box, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
  return Becomes(entry, [&] { return ControlText(combo); });
}

int RowHeight(const App& app) {
  DWORD_PTR height = 0;
  SendMessageTimeoutW(app.Control(qm::kListId), LB_GETITEMHEIGHT, 0, 0, SMTO_ABORTIFHUNG, 5000, &height);
  return static_cast<int>(height);
}

// The font dialog opens on the current face, bold, 8 points; Cancel keeps the font, OK puts
// the chosen one on the page and the list and into the ini.
TEST_F(Page, F4ChoosesTheFontOfPageAndList) {
  PadImage pad;
  pad.SetText(1, "some text");
  const std::string path = PutPad("Work.qmz", pad);
  App app(ExePath());
  ASSERT_TRUE(app.Start(path));
  ASSERT_TRUE(app.OpenSelectedNote());
  const int height = RowHeight(app);
  auto openDialog = [&] {
    EXPECT_TRUE(app.Key(VK_F4));
    return app.WaitDialog("Font");
  };
  auto closeDialog = [&](HWND dialog, int button) {
    ASSERT_TRUE(PressButton(dialog, button));
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }));
  };

  HWND dialog = openDialog();
  ASSERT_TRUE(dialog) << app.DescribeWindows();
  ASSERT_NO_FATAL_FAILURE(closeDialog(dialog, IDCANCEL));
  EXPECT_EQ(height, RowHeight(app)) << "Cancel changed the font";

  dialog = openDialog();
  ASSERT_TRUE(dialog);
  // A face the system lists (under Wine the dialog does not offer Wine's own Tahoma).
  std::string face;
  for (const char* candidate : {"DejaVu Sans", "Liberation Sans", "Noto Sans", "FreeSans", "Arial"})
    if (PickInFontDialog(dialog, kFaceBox, candidate)) {
      face = candidate;
      break;
    }
  ASSERT_FALSE(face.empty()) << "none of the usual faces is offered";
  ASSERT_TRUE(PickInFontDialog(dialog, kStyleBox, "Italic"));
  ASSERT_TRUE(PickInFontDialog(dialog, kSizeBox, "14"));
  ASSERT_NO_FATAL_FAILURE(closeDialog(dialog, IDOK));
  EXPECT_TRUE(WaitFor([&] { return RowHeight(app) > height; })) << "the list kept its font";

  dialog = openDialog();
  ASSERT_TRUE(dialog);
  EXPECT_TRUE(Becomes(face, [&] { return ControlText(GetDlgItem(dialog, kFaceBox)); }));
  EXPECT_EQ("Bold", ControlText(GetDlgItem(dialog, kStyleBox)));
  EXPECT_EQ("8", ControlText(GetDlgItem(dialog, kSizeBox)));
  ASSERT_NO_FATAL_FAILURE(closeDialog(dialog, IDCANCEL));
  EXPECT_EQ("some text", app.PageText());
  ASSERT_TRUE(app.Exit());

  const std::string ini = Get("Quillmarks.ini");
  for (const std::string& line : {"[Font]=" + face, std::string("[FontSize]=14"),
                                 std::string("[Fontweight]=400"), std::string("[Fontflags]=1")})
    EXPECT_NE(std::string::npos, ini.find("\r\n" + line + "\r\n")) << line << " not in\n" << ini;
}

}  // namespace
}  // namespace e2e
