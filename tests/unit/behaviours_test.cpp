// Window behaviours: sticking to the borders, the translucency watch and fade, the hotkey,
// the trip to the notification area and back, and the preset sizes.
#include <gtest/gtest.h>

#include <vector>

#include "fake_platform.h"
#include "base/ids.h"
#include "pad/pad.h"
#include "settings/settings.h"
#include "shell/dispatch.h"
#include "ui/behaviours.h"
#include "ui/shell_state.h"

namespace qm {
namespace {

// Records every opacity step and every released hotkey.
class BehaviourWindow : public test::FakeWindow {
 public:
  // Notes the step, then forwards to the fake, so window.opacity still follows the fade while
  // steps keeps the whole path it took.
  void SetOpacity(int alpha) override {
    steps.push_back(alpha);
    FakeWindow::SetOpacity(alpha);
  }
  void UnregisterHotkey(int id) override {
    released.push_back(id);
    FakeWindow::UnregisterHotkey(id);
  }
  std::vector<int> steps;
  std::vector<int> released;
};

// Settings, notebook and shell state are reached through global accessors and outlive a test, so
// both SetUp and TearDown put them back to their defaults.
class BehaviourTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDefaultSettings();
    Notebook() = NotebookState{};
    Shell() = ShellState{};
    Shell().running = true;
    // Must come before the calls below: they act on the window through Sys(), and would otherwise
    // not reach the recording one.
    Sys().window = &window;
    ApplyAlphaBlendSetting();  // Alphablend 0: the watch is stopped, alpha 255
    UnregisterGlobalHotkey();
    // The two resets above may themselves stop timers, set the opacity or release a hotkey.
    // Clearing the records last lets a test count what it caused itself.
    window.timers.clear();
    window.steps.clear();
    window.released.clear();
  }
  void TearDown() override {
    UnregisterGlobalHotkey();
    SetDefaultSettings();
    ApplyAlphaBlendSetting();
    Notebook() = NotebookState{};
    Shell() = ShellState{};
  }
  // Applying the setting puts the window at full opacity, which may record a step; dropping it
  // leaves steps empty for the fade that follows.
  void StartWatch() {
    Config().Alphablend = 1;
    ApplyAlphaBlendSetting();
    window.steps.clear();
  }
  void PointerAt(int x, int y) { window.cursor[0] = x, window.cursor[1] = y; }
  // Needs a running watch and the window at full opacity. The watch tick sees the pointer outside
  // and arms the fade timer; a single fade tick then goes all the way from 255 to 80. The steps
  // are dropped so the caller counts the next fade from zero.
  void FadeOut() {
    PointerAt(0, 0);
    AlphaWatchTick();
    AlphaFadeTick();
    window.steps.clear();
  }
  test::FakePlatform fake;
  BehaviourWindow window;
};

TEST_F(BehaviourTest, StickRule) {
  // Work area 1280 x 994; every window here is 400 x 300 unless the case says otherwise.
  struct Case {
    // A border attracts an edge up to 20 pixels away, and the size is kept. A right edge at 1260
    // is 20 from 1280, so left becomes 1280 - 400 = 880. In the row near all four borders the
    // window is 1290 x 1000, larger than the work area, so aligning right and bottom gives 1280 -
    // 1290 = -10 and 994 - 1000 = -6.
    int left, top, right, bottom;
    int newLeft, newTop;
  } cases[] = {
      {15, 100, 415, 400, 0, 100},        // 15 pixels from the left border snaps
      {25, 100, 425, 400, 25, 100},       // 25 does not
      {20, 100, 420, 400, 0, 100},        // 20 is still near
      {21, 100, 421, 400, 21, 100},
      {-40, 100, 360, 400, 0, 100},       // past the border comes back
      {300, 12, 700, 312, 300, 0},        // top
      {300, 21, 700, 321, 300, 21},
      {860, 100, 1260, 400, 880, 100},    // right edge at work width - 20 snaps
      {859, 100, 1259, 400, 859, 100},
      {300, 674, 700, 974, 300, 694},     // bottom edge at work height - 20 snaps
      {300, 673, 700, 973, 300, 673},
      {10, 10, 1300, 1010, -10, -6},      // near all four borders: right and bottom win
      {5, 5, 1275, 990, 10, 9},
  };
  for (const Case& c : cases) {
    int l = 0, t = 0;
    StickPosition(c.left, c.top, c.right, c.bottom, 1280, 994, l, t);
    EXPECT_EQ(l, c.newLeft) << c.left << "," << c.top;
    EXPECT_EQ(t, c.newTop) << c.left << "," << c.top;
  }
}

TEST_F(BehaviourTest, StickToBordersMovesOnlyWhenAllowed) {
  struct Case {
    // The first row is the one that moves; the others change one condition each. Sticky has to be
    // exactly 1, as 2 counts as off.
    bool running;
    int sticky;
    bool minimized;
    bool moves;
  } cases[] = {{true, 1, false, true}, {true, 0, false, false}, {true, 2, false, false}, {false, 1, false, false}, {true, 1, true, false}};
  for (const Case& c : cases) {
    // Left 15 is within reach of the border and top 300 is not, so a snap shows as left 0. The
    // window is placed again for each case because an earlier one may have moved it.
    window.PlaceWindow(15, 300, 400, 300);
    Shell().running = c.running, Shell().minimized = c.minimized;
    Config().Sticky = c.sticky;
    StickToBorders();
    EXPECT_EQ(window.rect[0], c.moves ? 0 : 15) << c.running << c.sticky << c.minimized;
    EXPECT_EQ(window.rect[2] - window.rect[0], 400);
    EXPECT_EQ(window.rect[3] - window.rect[1], 300);
  }
}

TEST_F(BehaviourTest, TheWatchStartsAtFullOpacity) {
  Config().Alphablend = 1;
  // A fade timer left over from before. Applying the setting has to remove it, or its tick would
  // start fading a window that was just made opaque.
  window.timers[kTimerAlphaFade] = 40;
  ApplyAlphaBlendSetting();
  // The count is checked before the interval is read, because indexing a map adds a missing entry
  // and would hide a timer that was never set.
  EXPECT_EQ(window.timers.count(kTimerAlphaWatch), 1u);
  EXPECT_EQ(window.timers[kTimerAlphaWatch], 1000u);
  EXPECT_EQ(window.timers.count(kTimerAlphaFade), 0u);
  EXPECT_TRUE(window.layered);
  EXPECT_EQ(window.opacity, 255);
  EXPECT_EQ(Shell().alpha, 255);
}

TEST_F(BehaviourTest, ThePointerAwayFadesTheWindowTo80InSingleSteps) {
  StartWatch();
  // The window is 100,100 - 500,500; the border itself is outside, and so is the space
  // directly above or below the window.
  const int outside[][2] = {{100, 300}, {500, 300}, {300, 100}, {300, 500}, {300, 50}, {300, 900}, {0, 0}};
  for (const auto& p : outside) {
    // Starting the watch again removes the fade timer armed for the previous point, so the count
    // of 1 below belongs to this point alone.
    StartWatch();
    PointerAt(p[0], p[1]);
    AlphaWatchTick();
    EXPECT_EQ(window.timers.count(kTimerAlphaFade), 1u) << p[0] << "," << p[1];
    EXPECT_EQ(window.timers[kTimerAlphaFade], 40u);
    EXPECT_EQ(window.timers.count(kTimerAlphaWatch), 1u) << "the watch keeps running";
  }
  AlphaFadeTick();
  // From 255 down to 80 is 175 steps: the first sets 254 and the last 254 - 174 = 80. All of them
  // come from the one fade tick above.
  ASSERT_EQ(window.steps.size(), 175u);
  for (size_t i = 0; i < window.steps.size(); ++i) EXPECT_EQ(window.steps[i], 254 - int(i));
  EXPECT_EQ(window.opacity, 80);
  EXPECT_EQ(Shell().alpha, 80);
  EXPECT_EQ(window.timers.count(kTimerAlphaFade), 0u);
  EXPECT_EQ(window.timers.count(kTimerAlphaWatch), 1u);
  // Already faded: the next ticks leave it alone.
  AlphaWatchTick();
  EXPECT_EQ(window.timers.count(kTimerAlphaFade), 0u);
}

TEST_F(BehaviourTest, ThePointerBackRestoresFullOpacityAndRestartsTheWatch) {
  StartWatch();
  PointerAt(101, 499);  // just inside: at full opacity nothing happens
  AlphaWatchTick();
  EXPECT_EQ(window.timers.count(kTimerAlphaFade), 0u);
  EXPECT_TRUE(window.steps.empty());

  FadeOut();
  PointerAt(300, 300);
  AlphaWatchTick();
  // On the way back up the watch is stopped while the fade timer is pending. The fade sets it
  // going again once it reaches 255, as checked below.
  EXPECT_EQ(window.timers.count(kTimerAlphaWatch), 0u);
  EXPECT_EQ(window.timers.count(kTimerAlphaFade), 1u);
  AlphaFadeTick();
  ASSERT_EQ(window.steps.size(), 175u);
  // The rise begins one above the faded value and includes 255 itself, so 81 to 255 is again 175
  // steps.
  EXPECT_EQ(window.steps.front(), 81);
  EXPECT_EQ(window.steps.back(), 255);
  EXPECT_EQ(Shell().alpha, 255);
  EXPECT_EQ(window.timers.count(kTimerAlphaFade), 0u);
  ASSERT_EQ(window.timers.count(kTimerAlphaWatch), 1u);
  EXPECT_EQ(window.timers[kTimerAlphaWatch], 1000u);
  // And away again fades down, not up.
  PointerAt(0, 0);
  AlphaWatchTick();
  AlphaFadeTick();
  EXPECT_EQ(Shell().alpha, 80);
}

TEST_F(BehaviourTest, SwitchingTranslucencyOffStopsTheWatch) {
  StartWatch();
  FadeOut();
  // The watch itself notices the setting.
  Config().Alphablend = 0;
  // With the setting off, a single watch tick brings back full opacity and leaves no timer behind;
  // no fade tick is needed.
  AlphaWatchTick();
  EXPECT_EQ(window.opacity, 255);
  EXPECT_EQ(Shell().alpha, 255);
  EXPECT_TRUE(window.timers.empty());

  // And switching it off stops the watch at once, so no later tick makes the window layered.
  StartWatch();
  FadeOut();
  Config().Alphablend = 0;
  ApplyAlphaBlendSetting();
  EXPECT_FALSE(window.layered);
  EXPECT_TRUE(window.timers.empty());
  EXPECT_EQ(Shell().alpha, 255);
}

TEST_F(BehaviourTest, HotkeyAtomName) {
  struct Case {
    // The name carries the tick divided by 1000 with the remainder dropped, so 999 still gives 0.
    // The last case is the largest 32-bit tick, which would come out negative if it were handled
    // as signed.
    uint32_t tick;
    const char* name;
  } cases[] = {{0, "Quillmarks 0"},
               {999, "Quillmarks 0"},
               {1000, "Quillmarks 1"},
               {123456789, "Quillmarks 123456"},
               {4294967295u, "Quillmarks 4294967"}};
  for (const Case& c : cases) EXPECT_EQ(HotkeyAtomName(c.tick), c.name) << c.tick;
}

TEST_F(BehaviourTest, RegisterGlobalHotkeyUsesTheSettingsAndReplacesThePreviousOne) {
  fake.kernel.tick = 86400500;
  Config().HotkeyMod = 3;
  Config().HotkeyVk = 75;
  EXPECT_TRUE(RegisterGlobalHotkey());
  EXPECT_EQ(window.hotkeyAtom, "Quillmarks 86400");
  EXPECT_EQ(window.hotkeyMod, 3);
  EXPECT_EQ(window.hotkeyVk, 75);
  EXPECT_EQ(Shell().hotkey, window.hotkeyId);
  EXPECT_NE(Shell().hotkey, 0);
  EXPECT_TRUE(window.released.empty());

  const int first = Shell().hotkey;
  Config().HotkeyMod = 4;
  Config().HotkeyVk = 116;
  // Makes the fake refuse the registration. The old hotkey is released all the same, so a failed
  // change leaves the earlier key combination gone.
  window.hotkeyOk = false;
  EXPECT_FALSE(RegisterGlobalHotkey());
  EXPECT_EQ(window.released, std::vector<int>{first});
  EXPECT_EQ(window.hotkeyVk, 116);

  UnregisterGlobalHotkey();
  EXPECT_EQ(Shell().hotkey, 0);
  UnregisterGlobalHotkey();  // nothing left to release
  // One release came from the replacement and one from the first unregister call. The last call
  // finds the identifier already 0 and adds none.
  EXPECT_EQ(window.released.size(), 2u);
}

TEST_F(BehaviourTest, TrayStateHidesWithTheTooltipInTheLanguageAndRestores) {
  struct Case {
    // Only 1 selects English here; 0 and 2 both give the French tooltip.
    int english;
    const char* tip;
  } cases[] = {{1, "Left Click to Restore\r\nRight Click to Quit"},
               {0, "Click Gauche pour Restaurer\r\nClick Droit pour Quitter"},
               {2, "Click Gauche pour Restaurer\r\nClick Droit pour Quitter"}};
  for (const Case& c : cases) {
    Config().EnglishLang = c.english;
    window.animations.clear();
    window.PlaceWindow(40, 50, 300, 200);
    // The fake's counters run on through the three cases, so the checks compare with the value
    // just before the change.
    const int trims = fake.kernel.trims;
    Shell().inTray = true;
    ApplyTrayState();
    EXPECT_FALSE(window.mainShown);
    EXPECT_TRUE(window.trayIcon);
    EXPECT_EQ(window.trayTip, c.tip);
    // Leaves room for the closing null in a 64-character tooltip field. The French text is the
    // longer one, at 27 + 2 + 24 = 53 characters.
    EXPECT_LE(window.trayTip.size(), 63u);
    EXPECT_EQ(fake.kernel.trims, trims + 1);
    // Kept for the settings writer while the window is away.
    EXPECT_EQ(Shell().trayLeft, 40);
    // Placed at top 50 with height 200, so the bottom is 250.
    EXPECT_EQ(Shell().trayBottom, 250);

    const int activations = window.activations;
    Shell().inTray = false;
    ApplyTrayState();
    EXPECT_TRUE(window.mainShown);
    EXPECT_FALSE(window.trayIcon);
    EXPECT_GT(window.activations, activations);
    EXPECT_EQ(window.animations, (std::vector<bool>{true, false}));
  }
  // The loop set the flag by hand and applied it; these two functions do both steps themselves.
  SendToTray();
  EXPECT_TRUE(Shell().inTray);
  EXPECT_FALSE(window.mainShown);
  RestoreFromTray();
  EXPECT_FALSE(Shell().inTray);
  EXPECT_TRUE(window.mainShown);
}

// The registered hotkey sends the window to the tray and brings it back; another identifier
// leaves it where it is.
TEST_F(BehaviourTest, TheHotkeyTogglesTheTray) {
  Config().HotkeyMod = 3, Config().HotkeyVk = 'Q';
  ASSERT_TRUE(RegisterGlobalHotkey());
  const int hotkey = Shell().hotkey;
  const struct {
    int id;
    bool inTray;
  } presses[] = {{hotkey, true}, {hotkey + 1, true}, {hotkey, false}, {hotkey + 1, false}, {hotkey, true}};
  for (const auto& p : presses) {
    OnHotkey(p.id);
    EXPECT_EQ(Shell().inTray, p.inTray) << p.id;
    EXPECT_EQ(window.mainShown, !p.inTray) << p.id;
    EXPECT_EQ(window.trayIcon, p.inTray) << p.id;
  }
}

TEST_F(BehaviourTest, ResizePresets) {
  struct Case {
    Preset preset;
    int width, height;
  } cases[] = {{Preset::kSmall, 295, 295}, {Preset::kMedium, 400, 400}, {Preset::kLarge, 640, 480}};
  for (const Case& c : cases) {
    window.PlaceWindow(70, 80, 500, 500);
    Shell().minimized = true;
    ResizePreset(c.preset);
    // The placed right edge, 70 + 500, still stands: a preset leaves a minimized window's
    // rectangle alone.
    EXPECT_EQ(window.rect[2], 570) << "nothing while minimized";
    EXPECT_EQ(window.rect[3], 580);
    Shell().minimized = false;
    ResizePreset(c.preset);
    // A preset keeps the top left corner and moves the other two edges; small, for example, puts
    // the right edge at 70 + 295 = 365.
    EXPECT_EQ(window.rect[0], 70);
    EXPECT_EQ(window.rect[1], 80);
    EXPECT_EQ(window.rect[2] - window.rect[0], c.width);
    EXPECT_EQ(window.rect[3] - window.rect[1], c.height);
  }
}

TEST_F(BehaviourTest, Topmost) {
  SetTopmost(true);
  EXPECT_TRUE(window.topmost);
  SetTopmost(false);
  EXPECT_FALSE(window.topmost);
}

}  // namespace
}  // namespace qm
