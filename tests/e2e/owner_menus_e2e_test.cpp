// Owner-drawn menus end to end: menus opened from the keyboard show the scheme's colours on
// the screen and their access keys still run the commands.
#include "appearance_helpers.h"

namespace e2e {
namespace {

class OwnerMenus : public ProgramFolder {};

struct MenuScheme {
  const char* name;
  int command;
  COLORREF alternate, text;  // ListAlternate fills the items, PageText writes them
};

const MenuScheme kMenuSchemes[] = {
    {"Classic", qm::kCmdThemeClassic, Rgb(255, 255, 224), Rgb(0, 0, 0)},
    {"Midnight", qm::kCmdThemeMidnight, Rgb(25, 25, 112), Rgb(0, 255, 255)},
};

TEST_F(OwnerMenus, KeyboardMenusAreDrawnInEachSchemeAndRunTheirCommands) {
  PadImage pad;
  pad.SetText(1, "first note");
  const std::string path = PutPad("Work.qmz", pad);
  App app(ExePath());
  ASSERT_TRUE(app.Start(path));
  for (const MenuScheme& s : kMenuSchemes) {
    SCOPED_TRACE(s.name);
    app.Command(s.command);
    for (char key : {'F', 'V'}) {
      RECT r;
      ASSERT_TRUE(app.OpenMenuBarMenu(key, &r));
      // Rows of the drop-down in the scheme's colours: the fill and the item texts.
      EXPECT_TRUE(WaitFor([&] { return Capture::Screen(r).Count(r, s.alternate) > 2000; }))
          << "no " << ColorText(s.alternate) << " fill";
      EXPECT_TRUE(WaitFor([&] { return Capture::Screen(r).Count(r, s.text) > 100; }))
          << "no " << ColorText(s.text) << " text";
      SaveShot(Capture::ProcessWindows(app.Pid()), std::string("menu-") + (key == 'F' ? "file-" : "view-") + s.name);
      ASSERT_TRUE(app.Key(VK_ESCAPE));
      ASSERT_TRUE(app.Key(VK_ESCAPE));
      ASSERT_TRUE(WaitFor([&] { return !app.FindDialog("#32768"); }));
    }
  }
  // The table's context menu is drawn the same way (Midnight is on now).
  ASSERT_TRUE(app.ClickRow(0, Mouse::kRight));
  HWND context = app.WaitPopupMenu();
  ASSERT_TRUE(context);
  RECT r;
  GetWindowRect(context, &r);
  EXPECT_TRUE(WaitFor([&] { return Capture::Screen(r).Count(r, kMenuSchemes[1].alternate) > 1000; }));
  SaveShot(Capture::ProcessWindows(app.Pid()), "menu-context-Midnight");
  ASSERT_TRUE(app.Key(VK_ESCAPE));
  ASSERT_TRUE(WaitFor([&] { return !app.FindDialog("#32768"); }));
  // The access key of an owner-drawn item: Alt+F then T opens the Options window.
  ASSERT_TRUE(app.Foreground());
  ASSERT_TRUE(app.Key('F', kAlt));
  ASSERT_TRUE(app.WaitPopupMenu());
  ASSERT_TRUE(app.Key('T'));
  HWND options = app.WaitDialog("Options");
  ASSERT_TRUE(options) << app.DescribeWindows();
  PostMessageW(options, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(options); }));
  ASSERT_TRUE(app.Exit());
}

// The bar's pixels as the screen shows them, row by row.
std::vector<COLORREF> MenuBarPixels(const App& app) {
  const RECT client = ClientOnScreen(app.Main());
  const RECT bar{client.left, client.top - GetSystemMetrics(SM_CYMENU), client.right, client.top};
  const Capture shot = Capture::Screen(bar);
  std::vector<COLORREF> pixels;
  if (shot.Empty()) return pixels;
  for (int y = bar.top; y < bar.bottom; ++y)
    for (int x = bar.left; x < bar.right; ++x) pixels.push_back(shot.AtScreen(x, y));
  return pixels;
}

// Each view greys other menus (Edit in the table, Table on the page); the bar on the screen
// follows at once, redrawn alone.
TEST_F(OwnerMenus, TheBarOnTheScreenFollowsTheViewsMenus) {
  PadImage pad;
  pad.SetText(1, "first note");
  App app(ExePath());
  ASSERT_TRUE(app.Start(PutPad("Work.qmz", pad)));
  std::vector<COLORREF> table;
  // Settled: the same pixels twice over.
  ASSERT_TRUE(WaitFor([&] {
    std::vector<COLORREF> before = MenuBarPixels(app);
    Sleep(100);
    table = MenuBarPixels(app);
    return !table.empty() && table == before;
  }));
  app.Command(qm::kCmdViewNote);
  ASSERT_TRUE(WaitFor([&] { return app.Visible(qm::kPageId); }));
  EXPECT_TRUE(WaitFor([&] {
    std::vector<COLORREF> page = MenuBarPixels(app);
    return !page.empty() && page != table;
  })) << "the bar still shows the table's menus";
  app.Command(qm::kCmdToc);
  ASSERT_TRUE(WaitFor([&] { return app.Visible(qm::kListId); }));
  EXPECT_TRUE(WaitFor([&] { return MenuBarPixels(app) == table; })) << "the bar does not show the table's menus again";
  ASSERT_TRUE(app.Exit());
}

// The state GetMenuState gives for a command of the main window's menu bar, asked inside the
// program: under Wine another process cannot read its menus. A few bytes of code written there
// call GetMenuState(GetMenu(window), command, MF_BYCOMMAND) (user32 sits at the same address in
// every process of the prefix); the thread's exit code is the state. ~0u when it cannot be read.
UINT MenuStateInProgram(const App& app, int command) {
  auto address = [](const char* name) {
    return reinterpret_cast<uint32_t>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name));
  };
  const uint32_t getMenu = address("GetMenu"), getMenuState = address("GetMenuState");
  auto put = [](std::vector<uint8_t>& code, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) code.push_back(uint8_t(v >> shift));
  };
  std::vector<uint8_t> code = {0x53, 0x8B, 0x5C, 0x24, 0x08,  // push ebx; mov ebx, [esp+8]
                               0xFF, 0x33, 0xB8};             // push dword [ebx]; mov eax, GetMenu
  put(code, getMenu);
  for (uint8_t b : {0xFF, 0xD0, 0x6A, 0x00,  // call eax; push MF_BYCOMMAND
                    0xFF, 0x73, 0x04,        // push dword [ebx+4]
                    0x50, 0xB8})             // push eax; mov eax, GetMenuState
    code.push_back(b);
  put(code, getMenuState);
  for (uint8_t b : {0xFF, 0xD0, 0x5B, 0xC2, 0x04, 0x00}) code.push_back(b);  // call eax; pop ebx; ret 4
  const uint32_t data[2] = {uint32_t(reinterpret_cast<uintptr_t>(app.Main())), uint32_t(command)};
  HANDLE process = OpenProcess(PROCESS_CREATE_THREAD | PROCESS_QUERY_INFORMATION | PROCESS_VM_OPERATION |
                                   PROCESS_VM_WRITE,
                               FALSE, app.Pid());
  if (!process) return ~0u;
  const size_t dataAt = 64;
  char* remote = static_cast<char*>(
      VirtualAllocEx(process, nullptr, dataAt + sizeof data, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE));
  DWORD state = ~0u;
  if (remote && code.size() <= dataAt && WriteProcessMemory(process, remote, code.data(), code.size(), nullptr) &&
      WriteProcessMemory(process, remote + dataAt, data, sizeof data, nullptr)) {
    HANDLE thread = CreateRemoteThread(process, nullptr, 0, reinterpret_cast<LPTHREAD_START_ROUTINE>(remote),
                                       remote + dataAt, 0, nullptr);
    if (thread && WaitForSingleObject(thread, 5000) == WAIT_OBJECT_0) GetExitCodeThread(thread, &state);
    else remote = nullptr;  // still running there: its code must stay
    if (thread) CloseHandle(thread);
  }
  if (remote) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  CloseHandle(process);
  return state;
}

// Each menu's default item carries the state, in both languages; the items beside it do not.
TEST_F(OwnerMenus, TheSevenDefaultItemsHaveTheDefaultState) {
  const int defaults[] = {qm::kCmdOptions, qm::kCmdFind,       qm::kCmdContacts,  qm::kCmdAbout,
                          qm::kCmdSizeMedium, qm::kCmdThemeClassic, qm::kCmdSearchToc};
  const int others[] = {qm::kCmdExit, qm::kCmdReplace, qm::kCmdLoupe, qm::kCmdMailAuthor,
                        qm::kCmdSizeSmall, qm::kCmdThemeDeepsky, qm::kCmdExport};
  for (const char* language : {"1", "0"}) {
    SCOPED_TRACE(language);
    Put("Quillmarks.ini", IniText({{"EnglishLang", language}}));
    App app(ExePath());
    ASSERT_TRUE(app.Start());
    for (int command : defaults) {
      const UINT state = MenuStateInProgram(app, command);
      ASSERT_NE(state, ~0u) << command;
      EXPECT_TRUE(state & MFS_DEFAULT) << command << " state " << state;
    }
    for (int command : others) {
      const UINT state = MenuStateInProgram(app, command);
      ASSERT_NE(state, ~0u) << command;
      EXPECT_FALSE(state & MFS_DEFAULT) << command << " state " << state;
    }
    ASSERT_TRUE(app.Exit());
  }
}

// The text of a drop-down's items as the screen shows it, one band of rows per item: for
// each, the share of its ink's horizontal runs that are two pixels or wider. A bold face
// has strokes of two pixels, the regular one mostly of one.
std::vector<double> WideStrokeShares(const Capture& shot, const RECT& menu, COLORREF ink) {
  std::vector<double> shares;
  int runs = 0, wide = 0, rows = 0;
  auto close = [&] {
    if (rows > 2 && runs > 0) shares.push_back(double(wide) / runs);  // a band of one or two rows is an outline
    runs = wide = rows = 0;
  };
  for (int y = menu.top; y < menu.bottom; ++y) {
    int rowRuns = 0, length = 0;
    // The text column only: the icons and the selected item's rounded sides stay out.
    for (int x = menu.left + 30; x <= menu.right - 6; ++x) {
      if (x < menu.right - 6 && shot.AtScreen(x, y) == ink) {
        ++length;
        continue;
      }
      if (length > 0) ++rowRuns, wide += length >= 2 ? 1 : 0;
      length = 0;
    }
    if (rowRuns == 0) {
      close();
      continue;
    }
    runs += rowRuns, ++rows;
  }
  close();
  return shares;
}

// The File menu's default item, Options, is drawn bold in both languages, and only it.
TEST_F(OwnerMenus, TheDefaultItemIsDrawnBold) {
  for (const char* language : {"1", "0"}) {
    SCOPED_TRACE(language);
    Put("Quillmarks.ini", IniText({{"EnglishLang", language}}));
    App app(ExePath());
    ASSERT_TRUE(app.Start());
    app.Command(qm::kCmdThemeClassic);
    RECT r;
    ASSERT_TRUE(app.OpenMenuBarMenu('F', &r));
    std::vector<double> shares;
    // Without a pad only New, Open, Options and Exit are in the ink; the rest are grey.
    bool settled = WaitFor([&] {
      shares = WideStrokeShares(Capture::Screen(r), r, kMenuSchemes[0].text);
      return shares.size() == 4;
    });
    SaveShot(Capture::ProcessWindows(app.Pid()), std::string("menu-file-default-") + (language[0] == '1' ? "en" : "fr"));
    ASSERT_TRUE(settled) << shares.size() << " bands";
    for (size_t i = 0; i < shares.size(); ++i) {
      if (i == 2) EXPECT_GT(shares[i], 0.6) << "Options";
      else EXPECT_LT(shares[i], 0.45) << "item " << i;
    }
    ASSERT_TRUE(app.Key(VK_ESCAPE));
    ASSERT_TRUE(app.Key(VK_ESCAPE));
    ASSERT_TRUE(WaitFor([&] { return !app.FindDialog("#32768"); }));
    ASSERT_TRUE(app.Exit());
  }
}

}  // namespace
}  // namespace e2e
