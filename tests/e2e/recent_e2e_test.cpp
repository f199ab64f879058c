// Recent padfiles end to end: the five [MRU n] entries after padfiles opened in every way a
// user can (command line, the Open dialog, a second copy's hand-over), and the drop-down under
// toolbar button 27 driven with the keyboard.
#include "appearance_helpers.h"

namespace e2e {
namespace {

using qm::kBtnRecent;
using qm::kCmdOpen;

PadImage NamedPad(const std::string& name) {
  PadImage pad;
  pad.SetText(1, "pad " + name);
  return pad;
}

std::vector<std::string> MruEntries(const std::string& ini) {
  std::vector<std::string> out;
  for (int n = 1; n <= 5; ++n) out.push_back(IniValue(ini, "MRU " + std::to_string(n)));
  return out;
}

// A second copy started with a padfile hands it to the running one and ends.
::testing::AssertionResult HandOver(const std::string& exe, const std::string& pad) {
  App second(exe);
  ::testing::AssertionResult launched = second.Launch("\"" + pad + "\"");
  if (!launched) return launched;
  if (!second.WaitEnded(15000))
    return ::testing::AssertionFailure() << "the second copy did not end";
  return ::testing::AssertionSuccess();
}

using RecentFiles = ProgramFolder;

TEST_F(RecentFiles, SixPadfilesLeaveTheFiveNewestAndAReopenedOneKeepsItsPlace) {
  std::vector<std::string> pads;
  for (int n = 1; n <= 6; ++n)
    pads.push_back(PutPad("P" + std::to_string(n) + ".qmz", NamedPad(std::to_string(n))));
  App app(ExePath());
  ASSERT_TRUE(app.Start(pads[0]));
  auto opened = [&](int n) {
    return Becomes("Quillmarks - [P" + std::to_string(n) + ".qmz]", [&] { return app.Title(); }) &&
           Becomes(" 1 : pad " + std::to_string(n), [&] { return app.ListRow(0); });
  };
  ASSERT_TRUE(opened(1));
  for (int n : {2, 3}) {
    app.Command(kCmdOpen);
    ASSERT_TRUE(app.SubmitFileDialog("Load File", pads[n - 1]));
    ASSERT_TRUE(opened(n));
  }
  for (int n : {4, 5, 6}) {
    ASSERT_TRUE(HandOver(ExePath(), pads[n - 1]));
    ASSERT_TRUE(opened(n));
  }
  // P4 is entry 3 now; opening it again moves nothing.
  app.Command(kCmdOpen);
  ASSERT_TRUE(app.SubmitFileDialog("Load File", pads[3]));
  ASSERT_TRUE(opened(4));
  ASSERT_TRUE(app.Exit());

  const std::vector<std::string> want = {".\\P6.qmz", ".\\P5.qmz", ".\\P4.qmz", ".\\P3.qmz",
                                         ".\\P2.qmz"};
  EXPECT_EQ(want, MruEntries(Get("Quillmarks.ini")));
}

TEST_F(RecentFiles, DropDownOpensTheEntryChosenWithTheKeyboard) {
  ASSERT_TRUE(CreateDirectoryW(Widen(Path("Sub")).c_str(), nullptr));
  const std::string a = PutPad("A.qmz", NamedPad("A"));
  const std::string b = PutPad("Sub\\B.qmz", NamedPad("B"));
  Put("Quillmarks.ini", IniText({{"MRU 1", ".\\A.qmz"}, {"MRU 2", b}}));
  App app(ExePath());
  ASSERT_TRUE(app.Start(a));
  ASSERT_TRUE(Becomes(" 1 : pad A", [&] { return app.ListRow(0); }));
  // The archive progress ends by writing to the status bar: the hints come after it.
  ASSERT_TRUE(Becomes(
      std::string("A.qmz extracted"), [&] { return app.StatusText(0); }, 10000));

  ASSERT_TRUE(PressToolbarButton(app, kBtnRecent));
  HWND menu = app.WaitPopupMenu();
  ASSERT_TRUE(menu) << app.DescribeWindows();
  AwayFromTheMinuteTurn();  // the clock takes status part 0 at the minute's first second
  // While an item is highlighted the status bar shows its entry's folder.
  ASSERT_TRUE(app.Key(VK_DOWN));
  EXPECT_TRUE(Becomes(Dir(), [&] { return app.StatusText(0); }));
  ASSERT_TRUE(app.Key(VK_DOWN));
  EXPECT_TRUE(Becomes(Dir() + "Sub\\", [&] { return app.StatusText(0); }));
  SaveShot(Capture::ProcessWindows(app.Pid()), "recent-dropdown");
  ASSERT_TRUE(app.Key(VK_RETURN));
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(menu) || !IsWindowVisible(menu); }));
  EXPECT_TRUE(Becomes("Quillmarks - [B.qmz]", [&] { return app.Title(); }));
  EXPECT_TRUE(Becomes(" 1 : pad B", [&] { return app.ListRow(0); }));
  ASSERT_TRUE(app.Exit());

  // B was listed already: it keeps its place, and the unused entries stay empty.
  const std::vector<std::string> want = {".\\A.qmz", b, "", "", ""};
  EXPECT_EQ(want, MruEntries(Get("Quillmarks.ini")));
}

}  // namespace
}  // namespace e2e
