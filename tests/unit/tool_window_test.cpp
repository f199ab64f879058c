// The tool-window rule: one instance, a flash on the second open, the main window given back.
#include <gtest/gtest.h>

#include "fake_platform.h"
#include "ui/shell_state.h"
#include "ui/tool_window.h"

namespace qm {
namespace {

// Counts the two hooks that Open chooses between: Create when no window is open, Flash when one
// is.
class CountingTool : public ToolWindow {
 public:
  int created = 0, flashed = 0;
  bool failToOpen = false;

 protected:
  void Create() override {
    ++created;
    // The failure is reported from inside Create, while Open is still running. Open must therefore
    // not mark the tool as open after Create returns, or the failed window would count as open.
    if (failToOpen) Closed();
  }
  void Flash() override { ++flashed; }
};

TEST(ToolWindow, OneInstanceThenAFlash) {
  test::FakePlatform fake;
  CountingTool tool;
  tool.Open();
  tool.Open();
  tool.Open();
  EXPECT_EQ(tool.created, 1);
  EXPECT_EQ(tool.flashed, 2);
  EXPECT_TRUE(tool.IsOpen());
}

TEST(ToolWindow, ClosingGivesTheMainWindowBackOnce) {
  test::FakePlatform fake;
  CountingTool tool;
  tool.Open();
  // Taken after Open, so only the activations caused by Closed are counted.
  int before = fake.window.activations;
  tool.Closed();
  EXPECT_FALSE(tool.IsOpen());
  EXPECT_EQ(fake.window.activations, before + 1);
  tool.Closed();  // a second report changes nothing
  EXPECT_EQ(fake.window.activations, before + 1);
  tool.Open();
  EXPECT_EQ(tool.created, 2);
  EXPECT_EQ(tool.flashed, 0);
}

TEST(ToolWindow, ClosingLeavesAMainWindowInTheTrayThere) {
  test::FakePlatform fake;
  CountingTool tool;
  tool.Open();
  // A main window in the tray must not be brought up by a closing tool.
  Shell().inTray = true;
  int before = fake.window.activations;
  tool.Closed();
  EXPECT_EQ(fake.window.activations, before);
  EXPECT_FALSE(tool.IsOpen());
}

TEST(ToolWindow, AWindowThatCouldNotOpenIsNotFlashed) {
  test::FakePlatform fake;
  CountingTool tool;
  tool.failToOpen = true;
  tool.Open();
  EXPECT_FALSE(tool.IsOpen());
  // The failed first try left nothing open, so this call creates again.
  tool.Open();
  EXPECT_EQ(tool.created, 2);
  EXPECT_EQ(tool.flashed, 0);
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// The unnamed namespace is the same one throughout the file, so CountingTool can be used here.
TEST(ToolWindow, ClosingLeavesAMainWindowInTheNotificationAreaThere) {
  test::FakePlatform fake;
  CountingTool tool;
  tool.Open();
  Shell().inTray = true;
  int before = fake.window.activations;
  tool.Closed();
  EXPECT_FALSE(tool.IsOpen());
  EXPECT_EQ(fake.window.activations, before);
}

}  // namespace
}  // namespace qm
