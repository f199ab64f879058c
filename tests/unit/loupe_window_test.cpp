// The loupe's toggle, its size in the settings file and its screen copy.
#include "tools/loupe_window.h"

#include <gtest/gtest.h>

#include "fake_platform.h"
#include "settings/settings.h"
#include "shell/program_state.h"
#include "base/ids.h"

namespace qm {
namespace {

// The file and the memory disagree about the font on purpose. If opening reloaded the whole file,
// Courier New would fall back to Verdana; closing then writes the value in memory along with the
// new size.
TEST(Loupe, OpeningReadsOnlyItsOwnSizeAndClosingStoresIt) {
  test::FakePlatform fake;
  test::WriteHostFile(fake.HostPath(kSettingsFileName), "[Font]=Verdana\r\n[LoupeWidth]=300\r\n[LoupeHeight]=240\r\n");
  Config().Font = "Courier New";  // chosen since the last write
  ToggleLoupe();
  ASSERT_EQ(fake.screen.popups.size(), 1u);
  // The fake keeps closed popups in its list, so this reference can still be read after the second
  // toggle.
  test::FakePopup& popup = *fake.screen.popups[0];
  EXPECT_EQ(Config().Font, "Courier New");
  EXPECT_EQ(popup.layout.x, 0);
  EXPECT_EQ(popup.layout.y, 0);
  EXPECT_EQ(popup.layout.clientWidth, 300);
  EXPECT_EQ(popup.layout.clientHeight, 240);
  EXPECT_EQ(popup.layout.minOuter, 185);
  EXPECT_EQ(popup.layout.maxOuter, 555);
  EXPECT_EQ(popup.timers[kTimerLoupe], 50u);

  popup.width = 330, popup.height = 201;  // sized by the user
  int activations = fake.window.activations;
  ToggleLoupe();
  EXPECT_TRUE(popup.closed);
  EXPECT_TRUE(popup.timers.empty());
  // Closing hands the activation back to the main window, exactly once.
  EXPECT_EQ(fake.window.activations, activations + 1);
  std::string ini = test::ReadHostFile(fake.HostPath(kSettingsFileName));
  EXPECT_NE(ini.find("[LoupeWidth]=330\r\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("[LoupeHeight]=201\r\n"), std::string::npos);
  EXPECT_NE(ini.find("[Font]=Courier New\r\n"), std::string::npos);

  ToggleLoupe();  // opens again with the stored size
  ASSERT_EQ(fake.screen.popups.size(), 2u);
  EXPECT_EQ(fake.screen.popups[1]->layout.clientWidth, 330);
  fake.screen.popups[1]->handler->OnRightButtonUp(*fake.screen.popups[1]);
  EXPECT_TRUE(fake.screen.popups[1]->closed);
}

// The limits of 185 and 555 apply to the outer size, so the frame comes off before the client size
// is held to them: with a frame of 8, 5000 becomes 555 - 8 = 547 and -3 becomes 185 - 8 = 177.
TEST(Loupe, SizesOutsideTheLimitsAreHeldToThem) {
  test::FakePlatform fake;
  fake.screen.frame = 8;
  test::WriteHostFile(fake.HostPath(kSettingsFileName), "[LoupeWidth]=5000\r\n[LoupeHeight]=-3\r\n");
  ToggleLoupe();
  ASSERT_EQ(fake.screen.popups.size(), 1u);
  EXPECT_EQ(fake.screen.popups[0]->layout.clientWidth, 547);
  EXPECT_EQ(fake.screen.popups[0]->layout.clientHeight, 177);
  ToggleLoupe();
}

TEST(Loupe, EachTickCopiesAThirdOfTheClientFromAboveLeftOfThePointer) {
  test::FakePlatform fake;
  ToggleLoupe();  // no settings file: 180 x 180
  ASSERT_EQ(fake.screen.popups.size(), 1u);
  test::FakePopup& popup = *fake.screen.popups[0];
  EXPECT_EQ(popup.layout.clientWidth, 180);
  struct Case {
    int x, y, width, height;
    // The source starts 10 pixels left of and above the pointer and spans a third of the client,
    // cut to an integer. For a client of 300 x 241 at pointer 0, 0 that is 100 x 80, so it runs
    // from -10 to 90 and from -10 to 70; negative coordinates are passed on as they are.
    ScreenRect source;
  } cases[] = {{100, 200, 180, 180, {90, 190, 150, 250}}, {0, 0, 300, 241, {-10, -10, 90, 70}}};
  for (const Case& c : cases) {
    fake.screen.cursor[0] = c.x, fake.screen.cursor[1] = c.y;
    popup.width = c.width, popup.height = c.height;
    popup.handler->OnTimer(popup, kTimerLoupe);
    ScreenRect got = popup.copies.back();
    EXPECT_EQ(got.left, c.source.left);
    EXPECT_EQ(got.top, c.source.top);
    EXPECT_EQ(got.right, c.source.right);
    EXPECT_EQ(got.bottom, c.source.bottom);
  }
  popup.handler->OnLeftButtonDown(popup);
  EXPECT_EQ(popup.moves, 1);
  ToggleLoupe();
}

// The program-wide reset forgets an open loupe: the next toggle opens one, and never reaches
// into a window of the run before (whose platform may be gone).
TEST(Loupe, TheResetForgetsAnOpenLoupe) {
  test::FakePlatform fake;
  ToggleLoupe();
  // The reset drops the loupe without closing its window, which is why the first popup still
  // counts as open below.
  ResetProgramState();
  ToggleLoupe();
  ASSERT_EQ(fake.screen.popups.size(), 2u);
  EXPECT_FALSE(fake.screen.popups[0]->closed);
  EXPECT_FALSE(fake.screen.popups[1]->closed);
  // This toggle must reach the second popup, which shows that the state follows the window opened
  // after the reset.
  ToggleLoupe();
  EXPECT_TRUE(fake.screen.popups[1]->closed);
}

}  // namespace
}  // namespace qm
