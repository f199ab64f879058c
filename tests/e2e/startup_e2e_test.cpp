// Start-up and exit end to end: the first start, the single running copy and the hand-over of
// a padfile, dropped files, the placement kept in the ini, the French texts, and what Exit
// keeps of a page being edited.
#include "harness.h"

#include <commctrl.h>

namespace e2e {
namespace {

using Startup = ProgramFolder;

// Serves both as the pad written to disk and as the expected one afterwards. The name within the
// texts lets a list row tell which pad was opened.
PadImage NamedPad(const std::string& name) {
  PadImage pad;
  pad.SetText(1, name + " first");
  pad.SetText(2, name + " second\r\nbody");
  return pad;
}

// The primary monitor without the task bar, in screen coordinates.
RECT WorkArea() {
  RECT r = {};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
  return r;
}

// In a work area of 1920 x 1040 at 0, 0, a 400 x 400 window gets left 760 and top 320, so the
// result is 760, 320, 1160, 720. The area's own corner is added because a task bar at the left or
// top moves it.
RECT Centred(int width, int height) {
  RECT area = WorkArea();
  int left = area.left + (area.right - area.left - width) / 2;
  int top = area.top + (area.bottom - area.top - height) / 2;
  return {left, top, left + width, top + height};
}

// Rectangles are compared as text so that a failure prints readable numbers: {100, 120, 600, 570}
// becomes "100,120 500x450".
std::string Describe(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " +
         std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
}

// The value of one "[Key]=value" line of an ini text; "(missing)" when there is none.
std::string IniValue(const std::string& ini, const std::string& key) {
  // With the bracket and the equals sign in the compared head, a key matches only as a whole. A
  // line with nothing after the sign gives "", which stays distinct from "(missing)"; the first
  // matching line wins.
  const std::string head = "[" + key + "]=";
  for (const std::string& line : SplitCrLf(ini))
    if (line.compare(0, head.size(), head) == 0) return line.substr(head.size());
  return "(missing)";
}

TEST_F(Startup, FirstStartIsCentredInEnglishWithoutAPadAndExitKeepsThePlacement) {
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  EXPECT_EQ("Quillmarks - [ --- ]", app.Title());
  // The placement is polled, while the ini is read once, after the program has ended.
  EXPECT_TRUE(Becomes(Describe(Centred(400, 400)), [&] { return Describe(app.WindowRect()); }));
  EXPECT_TRUE(Becomes("Waiting", [&] { return app.StatusText(1); }));
  EXPECT_FALSE(app.Visible(qm::kListId));
  ASSERT_TRUE(app.Exit());

  const std::string ini = Get("Quillmarks.ini");
  const RECT r = Centred(400, 400);
  EXPECT_EQ("1", IniValue(ini, "EnglishLang"));
  EXPECT_EQ(std::to_string(r.left), IniValue(ini, "Left"));
  EXPECT_EQ(std::to_string(r.top), IniValue(ini, "Top"));
  EXPECT_EQ("400", IniValue(ini, "Width"));
  EXPECT_EQ("400", IniValue(ini, "Height"));
  // The key has to be present with an empty value; a missing line would fail here.
  EXPECT_EQ("", IniValue(ini, "PadFile"));
}

RECT ScreenRect(HWND w) {
  RECT r = {};
  GetWindowRect(w, &r);
  return r;
}

// The page's control is made after the first window is up: once made it stands hidden where
// the list stands, after it among the window's children, with the list's font, no sunken
// edge and the note's limit, and it shows a note opened later.
TEST_F(Startup, ThePageIsMadeOnceTheFirstWindowIsIdleAsItWasMadeBefore) {
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  const HWND list = app.Control(qm::kListId);
  HWND page = nullptr;
  // Made and then set up in steps: the last puts it after the list and drops its sunken edge.
  ASSERT_TRUE(WaitFor([&] {
    page = app.Control(qm::kPageId);
    return page && GetWindow(list, GW_HWNDNEXT) == page && !(GetWindowLongA(page, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  }, 5000)) << "the page was not made, or not made whole";
  EXPECT_FALSE(IsWindowVisible(page));
  EXPECT_EQ(Describe(ScreenRect(list)), Describe(ScreenRect(page)));
  EXPECT_EQ(page, GetWindow(list, GW_HWNDNEXT));
  EXPECT_EQ(SendMessageA(list, WM_GETFONT, 0, 0), SendMessageA(page, WM_GETFONT, 0, 0));
  EXPECT_EQ(0, GetWindowLongA(page, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  EXPECT_EQ(32766, SendMessageA(page, EM_GETLIMITTEXT, 0, 0));

  const std::string pad = PutPad("Work.qmz", NamedPad("Work"));
  ASSERT_TRUE(app.DropFiles({pad}));
  ASSERT_TRUE(Becomes(kNotes, [&] { return app.ListCount(); }));
  ASSERT_TRUE(app.SelectRowWithKeys(1));
  ASSERT_TRUE(app.OpenSelectedNote());
  EXPECT_TRUE(Becomes("Work second\r\nbody", [&] { return app.PageText(); }));
  EXPECT_TRUE(IsWindowVisible(page));
  EXPECT_EQ(page, app.Focus());
  ASSERT_TRUE(app.Exit());
}

// Both toolbars have their three image lists once the first window is idle: the hover images
// come a moment after the window shows, and are a list of their own.
TEST_F(Startup, TheToolbarsHaveTheirHoverImagesOnceIdle) {
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  for (int id : {qm::kToolbar1Id, qm::kToolbar2Id}) {
    SCOPED_TRACE(id);
    const HWND bar = GetDlgItem(app.Main(), id);
    ASSERT_NE(bar, nullptr);
    LRESULT hot = 0;
    EXPECT_TRUE(WaitFor([&] { return (hot = SendMessageA(bar, TB_GETHOTIMAGELIST, 0, 0)) != 0; }, 5000));
    const LRESULT normal = SendMessageA(bar, TB_GETIMAGELIST, 0, 0), disabled = SendMessageA(bar, TB_GETDISABLEDIMAGELIST, 0, 0);
    EXPECT_NE(normal, 0);
    EXPECT_NE(disabled, 0);
    EXPECT_NE(hot, normal);
    EXPECT_NE(hot, disabled);
  }
  ASSERT_TRUE(app.Exit());
}

// The parameter says whether the path is put in quotes on the second copy's command line.
class HandOver : public ProgramFolder, public ::testing::WithParamInterface<bool> {};

TEST_P(HandOver, ASecondCopyGivesItsPadfileToTheRunningCopyAndEnds) {
  const std::string pad = PutPad("Work.qmz", NamedPad("Work"));
  App first(ExePath());
  ASSERT_TRUE(first.Start());
  // Makes sure that the title seen later comes from the hand-over and not from the first start.
  ASSERT_EQ("Quillmarks - [ --- ]", first.Title());

  App second(ExePath());
  ASSERT_TRUE(second.Launch(GetParam() ? "\"" + pad + "\"" : pad));
  EXPECT_TRUE(second.WaitEnded(15000)) << "the second copy keeps running";
  EXPECT_EQ(0u, second.ExitCode());

  EXPECT_TRUE(Becomes("Quillmarks - [Work.qmz]", [&] { return first.Title(); }));
  // Rows count from 0 and notes from 1, so row 1 is note 2. The row shows just the first line of
  // its text; "body" is left out.
  EXPECT_TRUE(Becomes(" 2 : Work second", [&] { return first.ListRow(1); }));
  EXPECT_TRUE(Becomes("TOC", [&] { return first.StatusText(1); }));
  EXPECT_TRUE(Becomes(first.Main(), [] { return GetForegroundWindow(); }))
      << "the running copy does not come to the front";
  EXPECT_FALSE(Has("cmdLine")) << "the hand-over file is left behind";
  ASSERT_TRUE(first.Exit());
  PadImage saved;
  // The file is read after the exit, and an empty difference means that opening it through the
  // hand-over changed none of the compared content.
  ASSERT_TRUE(ReadPadfile(pad, &saved));
  EXPECT_EQ("", PadDifference(NamedPad("Work"), saved));
}

// Bool() runs the test with false and with true, under the names Bare and Quoted.
INSTANTIATE_TEST_SUITE_P(Startup, HandOver, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) {
                           return p.param ? "Quoted" : "Bare";
                         });

// The running copy shows a box, and the padfile it is handed gives another (it is corrupt):
// the second copy gives up waiting instead of hanging until someone answers. Handed over
// while a box is up, the padfile waits for the box to be answered.
TEST_F(Startup, ASecondCopyEndsWhileTheRunningCopyShowsABox) {
  Put("Bad.qmz", RandomBytes(4096, 7));
  App first(ExePath());
  ASSERT_TRUE(first.Start());
  for (bool boxFirst : {true, false}) {
    SCOPED_TRACE(boxFirst ? "handed over inside a box" : "the box comes from the open");
    MessageBoxInfo language;
    if (boxFirst) {
      first.Command(10060);  // English: "Please Re-Start Quillmarks"
      ASSERT_TRUE(first.WaitMessageBox(&language, "Change Lang :"));
    }
    App second(ExePath());
    const DWORD started = GetTickCount();
    ASSERT_TRUE(second.Launch(Path("Bad.qmz")));
    MessageBoxInfo error;
    if (boxFirst) {
      EXPECT_TRUE(second.WaitEnded(12000)) << "the second copy waits for the running copy's box";
      EXPECT_FALSE(first.WaitMessageBox(&error, "Error Info :", 1000)) << "the drop was opened inside the box";
      ASSERT_TRUE(first.Answer(language));
    }
    EXPECT_TRUE(first.WaitMessageBox(&error, "Error Info :", 10000)) << "the drop was not handled";
    EXPECT_TRUE(second.WaitEnded(12000)) << "the second copy waits for the running copy's box";
    EXPECT_LT(GetTickCount() - started, 12000u);
    EXPECT_FALSE(Has("cmdLine"));
    while (first.WaitMessageBox(&error, "", 1500)) ASSERT_TRUE(first.Answer(error));
  }
  ASSERT_TRUE(first.Exit());
  EXPECT_TRUE(Has("Bad.qmz"));
}

// The folder is known only while a test runs, but the cases are built earlier, hence the
// placeholder in the arguments.
struct NotAPadfile {
  // Also the test's suffix, so it is limited to letters and digits.
  const char* name;
  std::string args;  // "@" stands for the program folder
};

// Failure messages name the case.
void PrintTo(const NotAPadfile& c, std::ostream* os) { *os << c.name; }

class AlreadyLoaded : public ProgramFolder, public ::testing::WithParamInterface<NotAPadfile> {};

// The running copy is French; the message of the second copy is English all the same, since
// it comes before any settings are read.
TEST_P(AlreadyLoaded, ASecondCopyWithoutAPadfileSaysSoAndEnds) {
  Put("Quillmarks.ini", IniText({{"EnglishLang", "0"}}));
  // The file exists and holds a valid pad, so the capitals case is turned down for its extension
  // and not for a missing file.
  const std::string pad = PutPad("Work.QMZ", NamedPad("Work"));
  App first(ExePath());
  ASSERT_TRUE(first.Start());
  // The French text proves that the running copy took the setting before the second one starts.
  ASSERT_TRUE(Becomes("En attente", [&] { return first.StatusText(1); }));

  std::string args = GetParam().args;
  // Replaces the first "@" and keeps quotes around it. The case without arguments has none and
  // passes unchanged.
  if (size_t at = args.find('@'); at != std::string::npos) args.replace(at, 1, Dir());
  App second(ExePath());
  ASSERT_TRUE(second.Launch(args));
  MessageBoxInfo box;
  ASSERT_TRUE(second.WaitMessageBox(&box, "Previous instance !"))
      << "no message; the second copy " << (second.Running() ? "runs" : "ended");
  EXPECT_EQ("Quillmarks is already loaded.\r\nCheck Taskmanager to kill it.", box.text);
  // The message has to hold the process until it is answered, so this check comes before the
  // answer.
  EXPECT_TRUE(second.Running()) << "the second copy ends before the message is answered";
  ASSERT_TRUE(second.Answer(box));
  EXPECT_TRUE(second.WaitEnded()) << "the second copy keeps running after OK";

  // Checked after the second copy has ended, when a hand-over would already have been made.
  EXPECT_EQ("Quillmarks - [ --- ]", first.Title()) << "the running copy opened something";
  EXPECT_FALSE(Has("cmdLine"));
  EXPECT_FALSE(Has("Quillmarks.tmp"));
  ASSERT_TRUE(first.Exit());
}

// Three command lines that must count as having no padfile: nothing at all, an extension in
// capitals, and another extension.
INSTANTIATE_TEST_SUITE_P(
    Startup, AlreadyLoaded,
    ::testing::Values(NotAPadfile{"None", ""},
                      NotAPadfile{"ExtensionInCapitals", "\"@Work.QMZ\""},
                      NotAPadfile{"TextFile", "@notes.txt"}),
    [](const ::testing::TestParamInfo<NotAPadfile>& p) { return p.param.name; });

TEST_F(Startup, DroppedPadfilesOpenOnlyTheFirst) {
  const std::string a = PutPad("Alpha.qmz", NamedPad("Alpha"));
  const std::string b = PutPad("Beta.qmz", NamedPad("Beta"));
  const std::string c = PutPad("Gamma.qmz", NamedPad("Gamma"));
  // The bytes are kept from before the start, to show at the end that the two later files were not
  // rewritten.
  const std::string betaBytes = Get("Beta.qmz"), gammaBytes = Get("Gamma.qmz");
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  ASSERT_TRUE(app.DropFiles({a, b, c}));
  EXPECT_TRUE(Becomes("Quillmarks - [Alpha.qmz]", [&] { return app.Title(); }));
  EXPECT_TRUE(Becomes(" 1 : Alpha first", [&] { return app.ListRow(0); }));
  EXPECT_TRUE(app.Visible(qm::kListId)) << "a pad dropped on the empty window shows its notes";
  EXPECT_TRUE(Becomes("TOC", [&] { return app.StatusText(1); }));
  EXPECT_FALSE(Has("Beta.qmn") || Has("Gamma.qmn")) << "a later dropped file was opened";
  ASSERT_TRUE(app.Exit());
  PadImage saved;
  ASSERT_TRUE(ReadPadfile(a, &saved));
  EXPECT_EQ("", PadDifference(NamedPad("Alpha"), saved));
  // Compared inside EXPECT_TRUE so that a failure doesn't print the binary contents.
  EXPECT_TRUE(Get("Beta.qmz") == betaBytes && Get("Gamma.qmz") == gammaBytes);
}

TEST_F(Startup, ExitWhileAPageIsShownKeepsTheTypedText) {
  const std::string pad = PutPad("Work.qmz", NamedPad("Work"));
  App app(ExePath());
  ASSERT_TRUE(app.Start(pad));
  // Row 3 is note 4, which NamedPad leaves without text; the expected pad below sets the same
  // number.
  ASSERT_TRUE(app.SelectRowWithKeys(3));
  ASSERT_TRUE(app.OpenSelectedNote());
  ASSERT_TRUE(app.Type("typed before exit\nsecond line"));
  // A typed "\n" arrives in the page as "\r\n". The wait makes sure that the last key has arrived
  // before the exit.
  ASSERT_TRUE(Becomes("typed before exit\r\nsecond line", [&] { return app.PageText(); }));
  ASSERT_TRUE(app.Exit());

  PadImage want = NamedPad("Work"), saved;
  want.SetText(4, "typed before exit\r\nsecond line");
  // Caret lines count from 0: after typing, the caret stands in the second line, and that is saved
  // too.
  want.SetCaretLine(4, 1);
  ASSERT_TRUE(ReadPadfile(pad, &saved));
  EXPECT_EQ("", PadDifference(want, saved));
}

struct Placement {
  const char* name;
  std::vector<std::pair<std::string, std::string>> ini;
  // Edges, not sizes: left 100 with width 500 gives right 600, and top 120 with height 450 gives
  // bottom 570.
  RECT expected;  // left, top, right, bottom
};

// Failure messages name the case.
void PrintTo(const Placement& c, std::ostream* os) { *os << c.name; }

class StoredPlacement : public ProgramFolder, public ::testing::WithParamInterface<Placement> {};

TEST_P(StoredPlacement, PlacesTheWindowAtStart) {
  Put("Quillmarks.ini", IniText(GetParam().ini));
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  EXPECT_TRUE(Becomes(Describe(GetParam().expected), [&] { return Describe(app.WindowRect()); }));
  // A window hidden in the tray can still have the expected rectangle, so visibility is checked
  // separately.
  EXPECT_TRUE(IsWindowVisible(app.Main())) << "the window is not on screen";
  ASSERT_TRUE(app.Exit());
}

// Centred runs when the cases are registered, before the tests, so the work area must stay the
// same until they end. When the stored corner is refused or not remembered, the stored 500 x 450
// is dropped as well and 400 x 400 is expected.
INSTANTIATE_TEST_SUITE_P(
    Startup, StoredPlacement,
    ::testing::Values(
        Placement{"Remembered",
                  {{"RememberSizePos", "1"}, {"Left", "100"}, {"Top", "120"}, {"Width", "500"},
                   {"Height", "450"}},
                  {100, 120, 600, 570}},
        // Off the work area: centred, and the start in the tray is skipped.
        Placement{"OffScreenCornerIsCentred",
                  {{"RememberSizePos", "1"}, {"StartInTray", "1"}, {"Left", "-10"},
                   {"Top", "120"}, {"Width", "500"}, {"Height", "450"}},
                  Centred(400, 400)},
        Placement{"NotRememberedIsCentred",
                  {{"RememberSizePos", "0"}, {"Left", "100"}, {"Top", "120"}, {"Width", "500"},
                   {"Height", "450"}},
                  Centred(400, 400)}),
    [](const ::testing::TestParamInfo<Placement>& p) { return p.param.name; });

// The window is placed and set up while hidden: the first moment it is on the screen it is
// where the settings put it, with the title of the empty program, and a command given at that
// moment is carried out.
TEST_F(Startup, TheWindowFirstShowsWhereItStaysAndTakesACommandAtOnce) {
  Put("Quillmarks.ini", IniText({{"RememberSizePos", "1"}, {"Left", "100"}, {"Top", "120"}, {"Width", "500"},
                                 {"Height", "450"}}));
  App app(ExePath());
  ASSERT_TRUE(app.Launch());
  HWND shown = nullptr;
  RECT first = {};
  std::string title;
  ASSERT_TRUE(WaitFor([&] {
    const std::vector<HWND> windows = ProcessWindows(app.Pid());
    if (windows.empty()) return false;
    shown = windows.front();
    GetWindowRect(shown, &first);
    title = WindowTitle(shown);
    return true;
  }, 15000, 1));
  ASSERT_TRUE(PostMessageA(shown, WM_COMMAND, qm::kCmdThemeMidnight, 0));
  EXPECT_EQ("100,120 500x450", Describe(first));
  EXPECT_EQ("Quillmarks - [ --- ]", title);
  ASSERT_TRUE(PostMessageA(shown, WM_COMMAND, qm::kCmdExit, 0));
  ASSERT_TRUE(app.WaitEnded());
  const std::string ini = Get("Quillmarks.ini");
  EXPECT_EQ("Midnight", IniValue(ini, "Theme"));
  EXPECT_EQ("500", IniValue(ini, "Width"));
}

// The value line "[key]=value" of an ini text replaced.
std::string WithValue(std::string ini, const std::string& key, const std::string& value) {
  const std::string head = "[" + key + "]=";
  const size_t at = ini.find(head);
  if (at == std::string::npos) return ini;
  const size_t end = ini.find("\r\n", at);
  return ini.replace(at + head.size(), end - at - head.size(), value);
}

FILETIME LastWrite(const std::string& path) {
  FILETIME t = {};
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (h != INVALID_HANDLE_VALUE) GetFileTime(h, nullptr, nullptr, &t), CloseHandle(h);
  return t;
}

// Without an exit (a crash, a power cut) the settings the start-up keeps hold the window's real
// place: a first start makes the file, and a later start that changes nothing leaves the file,
// the remembered place in it, as it was.
TEST_F(Startup, TheStartupKeepsTheWindowsRealPlaceAndLeavesAnUnchangedFileAlone) {
  {
    App app(ExePath());
    ASSERT_TRUE(app.Start());
    ASSERT_TRUE(WaitFor([&] { return Has("Quillmarks.ini"); }, 5000)) << "no settings file after the start";
    app.Kill();
  }
  const std::string made = Get("Quillmarks.ini");
  const RECT r = Centred(400, 400);
  EXPECT_EQ(std::to_string(r.left), IniValue(made, "Left"));
  EXPECT_EQ(std::to_string(r.top), IniValue(made, "Top"));
  EXPECT_EQ("400", IniValue(made, "Width"));
  EXPECT_EQ("400", IniValue(made, "Height"));

  std::string kept = WithValue(made, "RememberSizePos", "1");
  for (auto [key, value] : {std::pair<const char*, const char*>{"Left", "100"}, {"Top", "120"}, {"Width", "500"},
                            {"Height", "450"}})
    kept = WithValue(kept, key, value);
  ASSERT_EQ("450", IniValue(kept, "Height"));
  Put("Quillmarks.ini", kept);
  const FILETIME before = LastWrite(Path("Quillmarks.ini"));
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  EXPECT_TRUE(Becomes(Describe(RECT{100, 120, 600, 570}), [&] { return Describe(app.WindowRect()); }));
  Sleep(1000);  // well past the start-up's write
  app.Kill();
  EXPECT_EQ(kept, Get("Quillmarks.ini"));
  const FILETIME after = LastWrite(Path("Quillmarks.ini"));
  EXPECT_EQ(0, CompareFileTime(&before, &after)) << "the unchanged file was written again";
}

TEST_F(Startup, ASettingsFileWithLineFeedsAloneIsReadLineByLine) {
  // As an editor of another system saves it: read whole as one line, the window started in the
  // tray, one pixel wide, and the exit wrote values holding line feeds.
  std::string text = IniText({{"RememberSizePos", "1"}, {"StartInTray", "0"}, {"Left", "100"},
                              {"Top", "120"}, {"Width", "500"}, {"Height", "450"}});
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  Put("Quillmarks.ini", text);
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  EXPECT_TRUE(Becomes(Describe(RECT{100, 120, 600, 570}), [&] { return Describe(app.WindowRect()); }));
  EXPECT_TRUE(IsWindowVisible(app.Main())) << "the window is not on screen";
  ASSERT_TRUE(app.Exit());

  const std::string ini = Get("Quillmarks.ini");
  EXPECT_EQ("500", IniValue(ini, "Width"));
  size_t lineFeeds = std::count(ini.begin(), ini.end(), '\n');
  EXPECT_EQ(lineFeeds, size_t(std::count(ini.begin(), ini.end(), '\r'))) << "a value holds a line end";
  EXPECT_EQ(lineFeeds, 41u);
}

TEST_F(Startup, FrenchStatusTexts) {
  Put("Quillmarks.ini", IniText({{"EnglishLang", "0"}}));
  PadImage pad = NamedPad("Work");
  // Exactly 532 one-byte characters, the count that the status text must show.
  pad.SetText(3, std::string(532, 'f'));
  const std::string path = PutPad("Work.qmz", pad);
  App app(ExePath());
  ASSERT_TRUE(app.Start(path));
  AwayFromTheMinuteTurn(4);
  EXPECT_TRUE(Becomes("TDM", [&] { return app.StatusText(1); }));
  // Row 2 is note 3, the one with the long text, and the number in the deletion message below.
  ASSERT_TRUE(app.SelectRowWithKeys(2));
  ASSERT_TRUE(app.OpenSelectedNote());
  EXPECT_TRUE(Becomes("532 bytes / 31.9 KB dans cette note", [&] { return app.StatusText(0); }));
  // Goes back from the page to the list. The wait for "TDM" after it matters: sent earlier, Delete
  // would go to the page's text.
  ASSERT_TRUE(app.Key(VK_BACK, kCtrl | kAlt));
  EXPECT_TRUE(Becomes("TDM", [&] { return app.StatusText(1); }));
  ASSERT_TRUE(app.Key(VK_DELETE));
  // "\xE9" is the é of the Western Windows code page. It ends the literal because hex digits after
  // it would be read as part of the escape.
  EXPECT_TRUE(Becomes("# 3 supprim\xE9", [&] { return app.StatusText(0); }));
  ASSERT_TRUE(app.Exit());
}

// A hotkey another program holds at start-up is told in the box the Options window shows for
// it (the caption in the interface's language, the system's own text), and the setting goes
// off: the next write names no hotkey, and keeps the combination for the next tick.
struct HeldHotkey {
  const char* name;
  const char* englishLang;
  const char* caption;
};
void PrintTo(const HeldHotkey& c, std::ostream* os) { *os << c.name; }
class HotkeyAtStart : public ProgramFolder, public ::testing::WithParamInterface<HeldHotkey> {};

TEST_P(HotkeyAtStart, HeldByAnotherProgramIsToldAndNotWrittenAsHeld) {
  const HeldHotkey& c = GetParam();
  ASSERT_TRUE(RegisterHotKey(nullptr, 0x5153, MOD_CONTROL | MOD_ALT, 'J')) << "Ctrl+Alt+J is taken";
  struct Release {
    ~Release() { UnregisterHotKey(nullptr, 0x5153); }
  } release;
  Put("Quillmarks.ini", IniText({{"EnglishLang", c.englishLang}, {"UseHotkey", "1"}, {"HotkeyMod", "3"},
                                 {"HotkeyVk", "74"}}));
  wchar_t systemText[256] = L"";
  FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                 ERROR_HOTKEY_ALREADY_REGISTERED, 0, systemText, 256, nullptr);
  std::string expected = Narrow(systemText);
  while (!expected.empty() && (expected.back() == '\n' || expected.back() == '\r' || expected.back() == ' '))
    expected.pop_back();
  ASSERT_FALSE(expected.empty());
  // The box may come before the main window: answered from here while the start waits.
  std::string text;
  App app(ExePath());
  ASSERT_TRUE(StartAnsweringBox(app, c.caption, &text));
  EXPECT_EQ(expected, text) << "no box \"" << c.caption << "\" at start-up";
  ASSERT_TRUE(app.Exit());
  const std::string ini = Get("Quillmarks.ini");
  EXPECT_EQ("0 3 74", IniValue(ini, "UseHotkey") + " " + IniValue(ini, "HotkeyMod") + " " +
                          IniValue(ini, "HotkeyVk"));
}

INSTANTIATE_TEST_SUITE_P(Startup, HotkeyAtStart,
                         ::testing::Values(HeldHotkey{"English", "1", "Error Info :"},
                                           HeldHotkey{"French", "0", "Info Erreur :"}),
                         [](const ::testing::TestParamInfo<HeldHotkey>& p) { return p.param.name; });

}  // namespace
}  // namespace e2e
