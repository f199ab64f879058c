// Window behaviours end to end: the tray on close and the tray icon's clicks, the global
// hotkey pressed in X, the three preset sizes, sticking to the borders, topmost and the
// translucency while the pointer is elsewhere.
#include "appearance_helpers.h"

#include <commctrl.h>

namespace e2e {
namespace {

using qm::kCmdInsertNote;

RECT WindowRectOf(HWND w) {
  RECT r = {};
  GetWindowRect(w, &r);
  return r;
}

struct Placement {
  long left, top, width, height;
  bool operator==(const Placement& o) const {
    return left == o.left && top == o.top && width == o.width && height == o.height;
  }
};
void PrintTo(const Placement& p, std::ostream* os) {
  *os << "(" << p.left << "," << p.top << " " << p.width << "x" << p.height << ")";
}
Placement PlacementOf(HWND w) {
  RECT r = WindowRectOf(w);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// Waits until the program has handled what was sent before.
void RoundTrip(const App& app) {
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(app.Main(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
}

using WindowBehaviours = ProgramFolder;

TEST_F(WindowBehaviours, CloseGoesToTheTrayLeftClickRestoresRightClickQuitsAndSaves) {
  Put("Quillmarks.ini", IniText({{"SystemTray", "1"}}));
  PadImage pad;
  pad.SetText(1, "keep me");
  const std::string path = PutPad("Work.qmz", pad);
  App app(ExePath());
  ASSERT_TRUE(app.Start(path));
  // A change that only the save at exit can bring to disk.
  app.Command(kCmdInsertNote);
  ASSERT_TRUE(Becomes(" 2 : keep me", [&] { return app.ListRow(1); }));

  for (int round = 0; round < 2; ++round) {
    PostMessageW(app.Main(), WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(Becomes(false, [&] { return IsWindowVisible(app.Main()) != 0; }))
        << "round " << round;
    EXPECT_TRUE(app.Running());
    if (round == 0) {
      PostMessageW(app.Main(), qm::kMsgTray, qm::kTrayIconId, WM_LBUTTONUP);
      ASSERT_TRUE(Becomes(true, [&] { return IsWindowVisible(app.Main()) != 0; }));
      EXPECT_TRUE(app.Running());
    }
  }
  PostMessageW(app.Main(), qm::kMsgTray, qm::kTrayIconId, WM_RBUTTONUP);
  ASSERT_TRUE(WaitFor([&] { return !app.Running(); }, 15000))
      << "a right click on the tray icon did not quit";
  EXPECT_EQ(0u, app.ExitCode());

  const std::string ini = Get("Quillmarks.ini");
  EXPECT_EQ(41u, SplitCrLf(ini).size()) << "the settings were not written in full:\n" << ini;
  EXPECT_EQ("1", IniValue(ini, "SystemTray"));
  PadImage saved;
  ASSERT_TRUE(ReadPadfile(path, &saved));
  EXPECT_EQ("", saved.Text(1));
  EXPECT_EQ("keep me", saved.Text(2));
  EXPECT_FALSE(Has("Work.qmn"));
}

// Handles the test's own window messages, and so the X events that reach its windows.
void PumpMessages() {
  MSG m;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
}

// A window of "another program" that takes the keys while Quillmarks is hidden. Without a
// window manager X gives the keys to the window under the pointer, and Wine finds hotkeys
// only in keys that reach one of its windows.
class OtherProgramWindow {
 public:
  OtherProgramWindow()
      : hwnd_(CreateWindowExW(0, L"BUTTON", L"another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              20, 20, 200, 100, nullptr, nullptr, nullptr, nullptr)) {}
  ~OtherProgramWindow() {
    if (hwnd_) DestroyWindow(hwnd_);
  }
  HWND Hwnd() const { return hwnd_; }
  // Brought to the front, as when the user turns to that program.
  void Raise() {
    SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(hwnd_);
    PumpMessages();
  }
  ::testing::AssertionResult TakeKeys() {
    RECT r;
    GetWindowRect(hwnd_, &r);
    SetForegroundWindow(hwnd_);
    return MovePointer((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }

 private:
  HWND hwnd_;
};

TEST_F(WindowBehaviours, HotkeyPressedInXHidesAndShowsTheWindow) {
  Put("Quillmarks.ini", IniText({{"UseHotkey", "1"}, {"HotkeyMod", "2"}, {"HotkeyVk", "81"}}));
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  OtherProgramWindow other;
  for (bool visible : {false, true}) {
    if (visible) {
      ASSERT_TRUE(other.TakeKeys());
    } else {
      ASSERT_TRUE(app.Foreground());
      const RECT r = WindowRectOf(app.Main());
      ASSERT_TRUE(MovePointer((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    }
    std::string how;
    ASSERT_TRUE(RunUnix("/usr/bin/xdotool key ctrl+q", 10000, &how)) << how;
    EXPECT_TRUE(WaitFor([&] {
      return PumpMessages(), (IsWindowVisible(app.Main()) != 0) == visible;
    })) << "Ctrl+Q from xdotool should "
        << (visible ? "show" : "hide") << " the window; " << how;
  }
  ASSERT_TRUE(app.Exit());
}

TEST_F(WindowBehaviours, PresetKeysGiveTheirOuterSizesInPlace) {
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  const Placement start = PlacementOf(app.Main());
  const struct {
    WORD key;
    long width, height;
  } presets[] = {{VK_F8, 640, 480}, {VK_F6, 295, 295}, {VK_F7, 400, 400}};
  for (const auto& p : presets) {
    ASSERT_TRUE(app.Key(p.key));
    EXPECT_TRUE(Becomes(Placement{start.left, start.top, p.width, p.height},
                        [&] { return PlacementOf(app.Main()); }))
        << "F" << p.key - VK_F1 + 1;
  }
  ASSERT_TRUE(app.Exit());
}

// The buttons of a toolbar the toolbar hides, in their order.
std::vector<int> HiddenButtons(HWND bar, int first, int last) {
  std::vector<int> hidden;
  for (int command = first; command <= last; ++command) {
    DWORD_PTR on = 0;
    if (SendMessageTimeoutW(bar, TB_ISBUTTONHIDDEN, command, 0, SMTO_ABORTIFHUNG, 5000, &on) && on)
      hidden.push_back(command);
  }
  return hidden;
}

// Clicks item `index` of the `count` items of a popup menu of equal rows.
::testing::AssertionResult ClickMenuItem(const App& app, HWND menu, int index, int count) {
  RECT r;
  GetClientRect(menu, &r);
  return app.Click(menu, r.right / 2, r.bottom * (2 * index + 1) / (2 * count));
}

// Opens the chevron's menu and clicks one of its items.
::testing::AssertionResult PickFromChevron(const App& app, HWND chevron, int index, int count) {
  ::testing::AssertionResult clicked = app.Click(chevron);
  if (!clicked) return clicked;
  HWND menu = app.WaitPopupMenu();
  if (!menu) return ::testing::AssertionFailure() << "the chevron opens no menu " << app.DescribeWindows();
  SaveShot(Capture::ProcessWindows(app.Pid()), "small-size-chevron-menu-" + std::to_string(GetDlgCtrlID(chevron)));
  clicked = ClickMenuItem(app, menu, index, count);
  if (clicked && !WaitFor([&] { return !app.FindDialog("#32768"); }))
    return ::testing::AssertionFailure() << "the menu stays open";
  return clicked;
}

// At the Small size the toolbars are wider than the window: each shows a chevron at the
// window's edge whose menu runs the buttons hidden behind it, check button included. The
// Medium size shows every button again.
TEST_F(WindowBehaviours, AtTheSmallSizeAChevronHoldsTheButtonsPastTheEdge) {
  PadImage pad;
  pad.SetText(1, "some text");
  App app(ExePath());
  ASSERT_TRUE(app.Start(PutPad("Work.qmz", pad)));
  HWND one = app.Control(qm::kToolbar1Id), two = app.Control(qm::kToolbar2Id);
  HWND chevronOne = app.Control(qm::kToolbar1Id + qm::kChevronOffset);
  HWND chevronTwo = app.Control(qm::kToolbar2Id + qm::kChevronOffset);
  ASSERT_TRUE(one && two && chevronOne && chevronTwo);
  EXPECT_FALSE(IsWindowVisible(chevronOne));
  EXPECT_FALSE(IsWindowVisible(chevronTwo));
  ASSERT_TRUE(app.Key(VK_F6));
  ASSERT_TRUE(WaitFor([&] { return PlacementOf(app.Main()).width == 295; }));
  ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(chevronOne) && IsWindowVisible(chevronTwo); }));
  const std::vector<int> hiddenOne = HiddenButtons(one, qm::kBtnToc, qm::kBtnAbout);
  const std::vector<int> hiddenTwo = HiddenButtons(two, qm::kBtnUndo, qm::kBtnRecent);
  EXPECT_EQ(hiddenOne, (std::vector<int>{qm::kBtnTopmost, qm::kBtnOptions, qm::kBtnHelp, qm::kBtnAbout}));
  ASSERT_FALSE(hiddenTwo.empty());
  EXPECT_EQ(hiddenTwo.back(), qm::kBtnExport);
  // Each chevron sits at the window's edge, level with its toolbar.
  const RECT client = ClientOnScreen(app.Main());
  for (auto [bar, chevron] : {std::pair<HWND, HWND>{one, chevronOne}, {two, chevronTwo}}) {
    const RECT c = WindowRectOf(chevron), b = WindowRectOf(bar);
    EXPECT_EQ(client.right, c.right);
    EXPECT_EQ(b.top, c.top);
  }
  SaveShot(Capture::Window(app.Main()), "small-size");

  // The topmost pin through the chevron, on and off.
  ASSERT_TRUE(PickFromChevron(app, chevronOne, 0, int(hiddenOne.size())));
  EXPECT_TRUE(WaitFor([&] { return (GetWindowLongW(app.Main(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }));
  EXPECT_NE(0, SendMessageW(one, TB_ISBUTTONCHECKED, qm::kBtnTopmost, 0));
  ASSERT_TRUE(PickFromChevron(app, chevronOne, 0, int(hiddenOne.size())));
  EXPECT_TRUE(WaitFor([&] { return (GetWindowLongW(app.Main(), GWL_EXSTYLE) & WS_EX_TOPMOST) == 0; }));
  EXPECT_EQ(0, SendMessageW(one, TB_ISBUTTONCHECKED, qm::kBtnTopmost, 0));
  // About, the last of toolbar 1, opens the Options window.
  ASSERT_TRUE(PickFromChevron(app, chevronOne, int(hiddenOne.size()) - 1, int(hiddenOne.size())));
  HWND options = app.WaitDialog("Options");
  ASSERT_TRUE(options) << app.DescribeWindows();
  PostMessageW(options, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(options) || !IsWindowVisible(options); }));
  // Export, the last of toolbar 2.
  ASSERT_TRUE(PickFromChevron(app, chevronTwo, int(hiddenTwo.size()) - 1, int(hiddenTwo.size())));
  HWND exporting = app.WaitDialog("Export Notes");
  ASSERT_TRUE(exporting) << app.DescribeWindows();
  PostMessageW(exporting, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(exporting) || !IsWindowVisible(exporting); }));

  ASSERT_TRUE(app.Foreground());
  ASSERT_TRUE(app.Key(VK_F7));
  ASSERT_TRUE(WaitFor([&] { return PlacementOf(app.Main()).width == 400; }));
  EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(chevronOne) && !IsWindowVisible(chevronTwo); }));
  EXPECT_TRUE(HiddenButtons(one, qm::kBtnToc, qm::kBtnAbout).empty());
  EXPECT_TRUE(HiddenButtons(two, qm::kBtnUndo, qm::kBtnRecent).empty());
  ASSERT_TRUE(app.Exit());
}

// Ctrl+F and Ctrl+H open Find and Replace in the page as Ctrl+Alt+F and Ctrl+Alt+H do, and
// take nothing from the text (Ctrl+H is a backspace to an edit box); in the table of
// contents they open nothing.
TEST_F(WindowBehaviours, CtrlFAndCtrlHOpenFindAndReplaceInThePage) {
  PadImage pad;
  pad.SetText(1, "some text");
  App app(ExePath());
  ASSERT_TRUE(app.Start(PutPad("Work.qmz", pad)));
  const struct {
    WORD key;
    int modifiers;
    const char* title;
  } cases[] = {{'F', kCtrl, "Find :"},
               {'H', kCtrl, "Find and Replace :"},
               {'F', kCtrl | kAlt, "Find :"},
               {'H', kCtrl | kAlt, "Find and Replace :"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title + std::string(c.modifiers & kAlt ? " with Alt" : ""));
    ASSERT_TRUE(app.Foreground());
    ASSERT_TRUE(app.Key(c.key, c.modifiers));
    EXPECT_FALSE(app.WaitDialog(c.title, 500)) << "opened in the table of contents";
    ASSERT_TRUE(app.OpenSelectedNote());
    ASSERT_TRUE(app.Key(VK_END, kCtrl));
    ASSERT_TRUE(app.Key(c.key, c.modifiers));
    HWND dialog = app.WaitDialog(c.title);
    ASSERT_TRUE(dialog) << app.DescribeWindows();
    EXPECT_EQ("some text", app.PageText());
    ASSERT_TRUE(app.Key(VK_ESCAPE, kNone, dialog));
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }));
    app.Command(qm::kCmdToc);
    ASSERT_TRUE(WaitFor([&] { return app.Visible(qm::kListId); }));
  }
  ASSERT_TRUE(app.Exit());
}

TEST_F(WindowBehaviours, StickyWindowSnapsToBordersWithinTwentyPixels) {
  Put("Quillmarks.ini", IniText({{"Sticky", "1"}}));
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const Placement size = PlacementOf(app.Main());
  const long w = size.width, h = size.height, ww = work.right - work.left;
  const struct {
    long left, top, wantLeft, wantTop;
  } moves[] = {
      {15, 300, 0, 300},                // near the left border
      {25, 300, 25, 300},               // too far from it
      {200, 10, 200, 0},                // near the top
      {ww - w - 15, 300, ww - w, 300},  // right edge near the work area's right
      {ww - w - 25, 300, ww - w - 25, 300},
  };
  for (const auto& m : moves) {
    SetWindowPos(app.Main(), nullptr, m.left, m.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RoundTrip(app);
    EXPECT_TRUE(
        Becomes(Placement{m.wantLeft, m.wantTop, w, h}, [&] { return PlacementOf(app.Main()); }))
        << "moved to " << m.left << "," << m.top;
  }
  ASSERT_TRUE(app.Exit());
}

// Whether `upper` comes before `lower` in the desktop's z-order.
bool Above(HWND upper, HWND lower) {
  for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (w == upper) return true;
    if (w == lower) return false;
  }
  return false;
}

class TopmostSetting : public ProgramFolder, public ::testing::WithParamInterface<bool> {};

TEST_P(TopmostSetting, DecidesTheWindowsPlaceAndTheButton) {
  const bool on = GetParam();
  Put("Quillmarks.ini", IniText({{"Topmost", on ? "1" : "0"}}));
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  EXPECT_TRUE(Becomes(
      on, [&] { return (GetWindowLongW(app.Main(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }, 2000));
  OtherProgramWindow other;
  other.Raise();
  EXPECT_TRUE(Becomes(
      on, [&] { return Above(app.Main(), other.Hwnd()); }, 2000))
      << "another program's window brought to the front " << (on ? "covers" : "stays under")
      << " the main window";
  HWND bar = ToolbarWith(app, 12);
  ASSERT_TRUE(bar) << "no toolbar button 12";
  EXPECT_EQ(on, SendMessageW(bar, TB_ISBUTTONCHECKED, 12, 0) != 0);
  ASSERT_TRUE(app.Exit());
  EXPECT_EQ(on ? "1" : "0", IniValue(Get("Quillmarks.ini"), "Topmost"));
}

INSTANTIATE_TEST_SUITE_P(WindowBehaviours, TopmostSetting, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) {
                           return p.param ? "On" : "Off";
                         });

// The opacity the system holds for the window; -1 when it is not layered, -2 when the
// attributes cannot be read from this process.
int Opacity(HWND w) {
  if (!(GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_LAYERED)) return -1;
  BYTE alpha = 0;
  DWORD flags = 0;
  COLORREF key = 0;
  if (!GetLayeredWindowAttributes(w, &key, &alpha, &flags) || !(flags & LWA_ALPHA)) return -2;
  return alpha;
}

TEST_F(WindowBehaviours, AlphablendFadesWhileThePointerIsElsewhere) {
  Put("Quillmarks.ini", IniText({{"Alphablend", "1"}}));
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  const RECT r = WindowRectOf(app.Main());
  const POINT inside = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ASSERT_TRUE(MovePointer(inside.x, inside.y));
  ASSERT_TRUE(Becomes(255, [&] { return Opacity(app.Main()); }))
      << "-1: not layered; -2: the attributes cannot be read across processes";
  // Away to a corner, then straight above the window within its width: both count as away.
  const POINT away[] = {{GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2},
                        {inside.x, r.top - 5}};
  for (const POINT& p : away) {
    ASSERT_TRUE(MovePointer(p.x, p.y));
    EXPECT_TRUE(Becomes(
        80, [&] { return Opacity(app.Main()); }, 3000))
        << "pointer at " << p.x << "," << p.y;
    ASSERT_TRUE(MovePointer(inside.x, inside.y));
    EXPECT_TRUE(Becomes(
        255, [&] { return Opacity(app.Main()); }, 3000))
        << "pointer back inside from " << p.x << "," << p.y;
  }
  ASSERT_TRUE(app.Exit());
}

// Each item of a chevron's drop-down, highlighted, shows its button's hint in the status bar
// as a menu item shows its own, in both languages.
TEST_F(WindowBehaviours, AChevronsItemsShowTheirButtonsHints) {
  struct Language {
    const char* setting;
    std::vector<std::string> hints;  // Topmost, Options, Help, About
  } languages[] = {
      {"1", {"Topmost", "Configure program", "Help", "Display program info"}},
      {"0", {"Au premier plan", "Configurer le programme", "Aide", "Afficher les infos de version"}},
  };
  for (const Language& language : languages) {
    SCOPED_TRACE(language.setting);
    Put("Quillmarks.ini", IniText({{"EnglishLang", language.setting}}));
    App app(ExePath());
    ASSERT_TRUE(app.Start());
    ASSERT_TRUE(app.Key(VK_F6));
    HWND chevron = app.Control(qm::kToolbar1Id + qm::kChevronOffset);
    ASSERT_TRUE(WaitFor([&] { return chevron && IsWindowVisible(chevron); }));
    ASSERT_EQ(HiddenButtons(app.Control(qm::kToolbar1Id), qm::kBtnToc, qm::kBtnAbout),
              (std::vector<int>{qm::kBtnTopmost, qm::kBtnOptions, qm::kBtnHelp, qm::kBtnAbout}));
    ASSERT_TRUE(app.Click(chevron));
    ASSERT_TRUE(app.WaitPopupMenu()) << app.DescribeWindows();
    for (const std::string& hint : language.hints) {
      ASSERT_TRUE(app.Key(VK_DOWN));
      EXPECT_TRUE(Becomes(hint, [&] { return app.StatusText(0); }));
    }
    SaveShot(Capture::ProcessWindows(app.Pid()), std::string("small-size-chevron-hint-") + language.setting);
    ASSERT_TRUE(app.Key(VK_ESCAPE));
    ASSERT_TRUE(WaitFor([&] { return !app.FindDialog("#32768"); }));
    ASSERT_TRUE(app.Exit());
  }
}

}  // namespace
}  // namespace e2e
