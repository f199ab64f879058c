// The note page end to end: the timestamp key and the clipboard, the text limit and its
// message, Ctrl+click on a web address, autoscroll, Previous and Next at the ends of the pad,
// the character count, the editing keys that are also table commands, and the font dialog.
#include "appearance_helpers.h"

#include <richedit.h>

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
    // Nothing to insert: the clipboard loses its text all the same.
    EXPECT_TRUE(WaitFor([&] { return ClipboardText(&hasText), !hasText; }))
        << "the clipboard still holds \"" << ClipboardText() << "\"";
    EXPECT_EQ("Meeting ", app.PageText());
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

// ---- Long lines ----------------------------------------------------------------------------

// Words of every width class, punctuation, letters of the code page beyond ASCII, ligatures and
// many pairs that fonts kern, as one line of `size` characters.
std::string ProseLine(size_t size) {
  static const char* words[] = {"AVAVAT", "WAVY", "To,", "Ta", "Yo", "WAY.", "\"Yes,\"", "LT", "fi", "ffl", "P.", "Vo", "Wa",
                                "Ye", "r.", "y;", "(quite)", "\xE9t\xE9", "\xE7\xE0", "1234,56", "--",
                                "mmm", "iii", "T'", "f.", "x", "Kj"};
  std::string text;
  for (size_t i = 0; text.size() < size; ++i) {
    text += words[(i * 7 + i / 5) % (sizeof words / sizeof *words)];
    text += i % 29 == 28 ? "  " : " ";  // a double blank now and then
  }
  text.resize(size);
  return text;
}

// A line of normal words broken by words longer than a whole row of the page.
std::string LongWordsLine(size_t size) {
  std::string text;
  for (size_t i = 0; text.size() < size; ++i)
    text += i % 40 == 39 ? std::string(150 + i % 7 * 30, static_cast<char>('a' + i % 26)) + " "
                         : std::string("word") + std::to_string(i) + " ";
  text.resize(size);
  return text;
}

// Kerned pairs, close together.
std::string KernedLine(size_t size) {
  std::string text;
  while (text.size() < size) text += "AVAVAVAV To WAVY ";
  text.resize(size);
  return text;
}

std::string CatLine(size_t size) {
  std::string text;
  while (text.size() < size) text += "the cat sat on its mat ";
  text.resize(size);
  return text;
}

// The layout of a text in Wine's own rich edit of this process, as the page is made (class,
// styles, text mode, font, the formatting rectangle's margins) at the page's size: where each
// visual line starts and where each character stands.
struct Layout {
  std::vector<int> lineStarts;
  std::vector<LRESULT> positions;  // EM_POSFROMCHAR, x and y packed
};

Layout LayoutOf(HWND w, int length) {
  Layout layout;
  auto send = [w](UINT message, WPARAM wp) {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(w, message, wp, 0, SMTO_ABORTIFHUNG, 60000, &result);
    return static_cast<LRESULT>(result);
  };
  const int lines = static_cast<int>(send(EM_GETLINECOUNT, 0));
  for (int line = 0; line < lines; ++line) layout.lineStarts.push_back(static_cast<int>(send(EM_LINEINDEX, line)));
  for (int i = 0; i < length; ++i) layout.positions.push_back(send(EM_POSFROMCHAR, i));
  return layout;
}

// The page's font, as the settings give it.
struct PageFont {
  const char* face;
  int points, weight;
};

Layout ReferenceLayout(HWND page, const std::string& text, const PageFont& f) {
  LoadLibraryA("riched32.dll");
  RECT window;
  GetWindowRect(page, &window);
  // The page shows its vertical scroll bar for a text this long; the reference keeps it from
  // the start, so that it lays the text out once, at the width the page ends up with.
  HWND w = CreateWindowExA(0, "RichEdit", "",
                           WS_POPUP | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL |
                               ES_DISABLENOSCROLL,
                           0, 0, window.right - window.left, window.bottom - window.top, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
  EXPECT_TRUE(w);
  LoadPrefixFonts();  // Tahoma
  HDC dc = GetDC(nullptr);
  HFONT font = CreateFontA(-MulDiv(f.points, GetDeviceCaps(dc, LOGPIXELSY), 72), 0, 0, 0, f.weight, FALSE, FALSE,
                           FALSE, 0, 0, 0, 0, 0, f.face);
  HGDIOBJ old = SelectObject(dc, font);
  char face[LF_FACESIZE] = "";
  GetTextFaceA(dc, LF_FACESIZE, face);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  EXPECT_STREQ(f.face, face);
  SendMessageA(w, EM_EXLIMITTEXT, 0, 32766);
  SendMessageA(w, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  SendMessageA(w, EM_AUTOURLDETECT, TRUE, 0);
  SendMessageA(w, EM_SETTEXTMODE, TM_PLAINTEXT | TM_MULTILEVELUNDO | TM_MULTICODEPAGE, 0);
  RECT client;
  GetClientRect(page, &client);
  InflateRect(&client, -4, -2);
  SendMessageA(w, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&client));
  SetWindowTextA(w, text.c_str());
  Layout layout = LayoutOf(w, static_cast<int>(text.size()));
  DestroyWindow(w);
  DeleteObject(font);
  return layout;
}

::testing::AssertionResult SameLayout(const Layout& want, const Layout& got) {
  if (want.lineStarts != got.lineStarts)
    return ::testing::AssertionFailure() << "visual lines: " << ::testing::PrintToString(got.lineStarts)
                                         << ", the rich edit's own: " << ::testing::PrintToString(want.lineStarts);
  for (size_t i = 0; i < want.positions.size(); ++i)
    if (i >= got.positions.size() || want.positions[i] != got.positions[i])
      return ::testing::AssertionFailure() << "character " << i << " stands at x " << LOWORD(got.positions[i])
                                           << " y " << HIWORD(got.positions[i]) << ", in the rich edit's own layout at x "
                                           << LOWORD(want.positions[i]) << " y " << HIWORD(want.positions[i]);
  return ::testing::AssertionSuccess();
}

struct LongLineCase {
  const char* name;
  std::string text;
  PageFont font;
};

// Failure messages name the case.
void PrintTo(const LongLineCase& c, std::ostream* os) { *os << c.name; }

class LongLine : public ProgramFolder, public ::testing::WithParamInterface<LongLineCase> {};

// A note of very long lines is laid out on the page line for line and character for character
// as the rich edit lays it out by itself: wrapped at the page's width, at its size when opened
// and after the window is made narrower.
TEST_P(LongLine, WrapsAsTheRichEditItself) {
  const std::string& text = GetParam().text;
  const PageFont& font = GetParam().font;
  Put("Quillmarks.ini", IniText({{"Font", font.face},
                                 {"FontSize", std::to_string(font.points)},
                                 {"Fontweight", std::to_string(font.weight)}}));
  PadImage pad;
  pad.SetText(1, text);
  App app(ExePath());
  ASSERT_TRUE(app.Start(PutPad("Work.qmz", pad)));
  ASSERT_TRUE(app.OpenSelectedNote());
  ASSERT_EQ(text, app.PageText());
  const HWND page = app.Control(qm::kPageId);
  const int length = static_cast<int>(text.size());
  for (int narrower : {0, 130}) {
    SCOPED_TRACE(narrower ? "after a resize" : "as opened");
    if (narrower) {
      const RECT r = app.WindowRect();
      SetWindowPos(app.Main(), nullptr, 0, 0, r.right - r.left - narrower, r.bottom - r.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      Settle(app);
    }
    EXPECT_EQ(0, app.PageFirstVisibleLine());
    const Layout got = LayoutOf(page, length);
    EXPECT_GT(got.lineStarts.size(), static_cast<size_t>(length / 200)) << "the page does not wrap";
    EXPECT_TRUE(SameLayout(ReferenceLayout(page, text, font), got));
    SaveShot(Capture::Window(app.Main()), std::string("long-line-") + GetParam().name + (narrower ? "-narrower" : ""));
  }
  ASSERT_TRUE(app.Exit());
}

INSTANTIATE_TEST_SUITE_P(
    Page, LongLine,
    ::testing::Values(LongLineCase{"Words", CatLine(30000), {"Tahoma", 8, 700}},
                      LongLineCase{"ProseInLargeTahoma", ProseLine(9000), {"Tahoma", 20, 400}},
                      LongLineCase{"ProseInDejaVu", ProseLine(9000), {"DejaVu Sans", 14, 400}},
                      LongLineCase{"KernedPairsInDejaVu", KernedLine(6000), {"DejaVu Sans", 14, 400}},
                      LongLineCase{"WordsLongerThanALine", LongWordsLine(9000), {"DejaVu Sans", 11, 700}},
                      LongLineCase{"AmongShortLinesWithAnAddress",
                                   "first line\r\n" + CatLine(4000) + " see http://example.com/a/b?c=d " +
                                       ProseLine(4000) + "\r\nlast line\r\n" + CatLine(300),
                                   {"Tahoma", 8, 700}}),
    [](const ::testing::TestParamInfo<LongLineCase>& p) { return p.param.name; });

}  // namespace
}  // namespace e2e
