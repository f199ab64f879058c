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
      ASSERT_TRUE(app.Foreground());
      ASSERT_TRUE(app.Key(WORD(key), kAlt));
      HWND menu = app.WaitPopupMenu();
      ASSERT_TRUE(menu) << app.DescribeWindows();
      RECT r;
      GetWindowRect(menu, &r);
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

}  // namespace
}  // namespace e2e
