// Settings controls bound by table: shown, enabled, ticked, chosen and typed through the one
// refresh and the one take.
#include <gtest/gtest.h>

#include "fake_platform.h"
#include "settings/setting_bindings.h"

namespace qm {
namespace {

enum Id { kSticky = 10, kTray, kBrowser, kAlways, kChoose, kLast, kThisPad, kPadFile, kPick, kLong, kShort, kSysDate };

// The table the tests run on. Each row ties a control to a member of Settings; a radio row also
// names the value it stands for. EnabledBy and DisabledBy name the control whose state decides,
// which may come later in the table, as kAlways does after the rows it locks.
std::vector<SettingControl> Rows() {
  return {
      CheckBox(kSticky, &Settings::Sticky),
      CheckBox(kTray, &Settings::SystemTray),
      EditBox(kBrowser, &Settings::Browser).DisabledBy(kAlways),
      Button(kChoose).DisabledBy(kAlways),
      CheckBox(kAlways, &Settings::BrowserAlways),
      RadioButton(kLast, &Settings::OpenLast, 1),
      RadioButton(kThisPad, &Settings::OpenLast, 0),
      EditBox(kPadFile, &Settings::PadFile).Limit(261).EnabledBy(kThisPad),
      Button(kPick).EnabledBy(kThisPad),
      CheckBox(kSysDate, &Settings::UseSysDate),
      RadioButton(kLong, &Settings::UseLongDate, 1).EnabledBy(kSysDate),
      RadioButton(kShort, &Settings::UseLongDate, 0).Otherwise().EnabledBy(kSysDate),
  };
}

class SettingBindings : public ::testing::Test {
 protected:
  test::FakePlatform fake;
  test::FakeDialog d;
  SettingControls controls{Rows()};
  Settings s;
};

TEST_F(SettingBindings, ShowsFlagsAsTheFileMeansThem) {
  struct Case {
    int value;
    bool ticked;
  } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
  // Only exactly 1 counts as on; 2 and -1 show as clear, just like 0. A new dialog each round
  // keeps a tick from the round before out of the result.
  for (const Case& c : cases) {
    s.Sticky = c.value;
    s.Browser = "C:\\Web\\browse.exe";
    test::FakeDialog shown;
    controls.Refresh(shown, s);
    EXPECT_EQ(shown.checked[kSticky], c.ticked) << c.value;
    EXPECT_FALSE(shown.checked[kTray]);
    EXPECT_EQ(shown.texts[kBrowser], "C:\\Web\\browse.exe");
    EXPECT_EQ(shown.limits[kPadFile], 261);
  }
}

TEST_F(SettingBindings, AClickMovesOnlyItsOwnFlag) {
  s.Sticky = 2;  // not on: ticking makes it 1
  controls.Refresh(d, s);
  // The dialog already holds the state after the click, and Take copies it into the setting. It
  // does not flip the old value, which is why 2 becomes 1 here.
  d.checked[kSticky] = true;
  EXPECT_TRUE(controls.Take(d, kSticky, s));
  EXPECT_EQ(s.Sticky, 1);
  EXPECT_EQ(s.SystemTray, 0);
  d.checked[kSticky] = false;
  EXPECT_TRUE(controls.Take(d, kSticky, s));
  EXPECT_EQ(s.Sticky, 0);
  Settings before = s;
  d.checked[kBrowser] = true;  // an edit box takes its text, never a flag
  // The box still holds the text Refresh gave it, so taking it changes nothing and the comparison
  // with the earlier settings holds. Take answers true for a row that stores a setting, and false
  // for an unknown id or a plain button.
  EXPECT_TRUE(controls.Take(d, kBrowser, s));
  EXPECT_FALSE(controls.Take(d, 99, s));
  EXPECT_FALSE(controls.Take(d, kChoose, s));  // a button's click is the window's own
  EXPECT_EQ(s, before);
}

TEST_F(SettingBindings, TypingIsTheSetting) {
  controls.Refresh(d, s);
  d.texts[kBrowser] = "System default";
  EXPECT_EQ(s.Browser, "");
  EXPECT_TRUE(controls.Take(d, kBrowser, s));
  EXPECT_EQ(s.Browser, "System default");
}

// A radio button is chosen for its value; "otherwise" takes the values no radio writes.
TEST_F(SettingBindings, RadioGroupsShowTheirValueAndChoosingWritesIt) {
  struct Case {
    int openLast, longDate;
    bool last, thisPad, longShown, shortShown;
  } cases[] = {
      {1, 1, true, false, true, false},
      {0, 0, false, true, false, true},
      {2, 2, false, false, false, true},
      {-1, -1, false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.openLast);
    // The date buttons are shown only while UseSysDate is 1, so it is switched on for every case.
    // With the value 2 neither OpenLast button is ticked, but kShort is, because its row takes
    // whatever kLong does not.
    s.OpenLast = c.openLast, s.UseLongDate = c.longDate, s.UseSysDate = 1;
    test::FakeDialog shown;
    controls.Refresh(shown, s);
    EXPECT_EQ(shown.checked[kLast], c.last);
    EXPECT_EQ(shown.checked[kThisPad], c.thisPad);
    EXPECT_EQ(shown.checked[kLong], c.longShown);
    EXPECT_EQ(shown.checked[kShort], c.shortShown);
  }
  s.UseLongDate = 7;
  controls.Refresh(d, s);
  // The test ticks nothing itself: Take marks the chosen button and clears the other one of its
  // group. kShort is shown for 7 as well, yet choosing it writes its own value 0.
  EXPECT_TRUE(controls.Take(d, kLong, s));
  EXPECT_EQ(s.UseLongDate, 1);
  EXPECT_TRUE(d.checked[kLong]);
  EXPECT_FALSE(d.checked[kShort]);
  EXPECT_TRUE(controls.Take(d, kShort, s));
  EXPECT_EQ(s.UseLongDate, 0);
  EXPECT_FALSE(d.checked[kLong]);
  EXPECT_TRUE(d.checked[kShort]);
  EXPECT_EQ(s.OpenLast, -1) << "another group";
}

TEST_F(SettingBindings, ChoicesEnableAndDisableTheirControls) {
  struct Case {
    int always, openLast, sysDate;
  } cases[] = {{0, 0, 1}, {1, 1, 0}, {2, 2, 2}, {1, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.always << c.openLast << c.sysDate);
    s.BrowserAlways = c.always, s.OpenLast = c.openLast, s.UseSysDate = c.sysDate;
    s.Browser = "C:\\Web\\browse.exe", s.PadFile = "C:\\Pads\\Mine.qmz", s.UseLongDate = 1;
    test::FakeDialog shown;
    controls.Refresh(shown, s);
    // The conditions use the same strict reading of 1. In the case of three 2s the browser stays
    // enabled, since "always" is not on, while the path and the dates are both disabled.
    const bool browser = c.always != 1, pad = c.openLast == 0, dates = c.sysDate == 1;
    EXPECT_EQ(shown.enabled[kBrowser], browser);
    EXPECT_EQ(shown.enabled[kChoose], browser);
    EXPECT_EQ(shown.enabled[kPadFile], pad);
    EXPECT_EQ(shown.enabled[kPick], pad);
    EXPECT_EQ(shown.enabled[kLong], dates);
    EXPECT_EQ(shown.enabled[kShort], dates);
    EXPECT_FALSE(shown.enabled.count(kSticky)) << "a control of no relation is left alone";
    // What a lock disables still shows; what a choice enables means nothing without it.
    EXPECT_EQ(shown.texts[kBrowser], "C:\\Web\\browse.exe");
    EXPECT_EQ(shown.texts[kPadFile], pad ? "C:\\Pads\\Mine.qmz" : "");
    EXPECT_EQ(shown.checked[kLong], dates);
    // A disabled edit box wears the button face.
    const std::pair<Color, Color> plain{kDefaultColor, kDefaultColor};
    const std::pair<Color, Color> face{fake.window.SystemColor(18), fake.window.SystemColor(15)};
    EXPECT_EQ(shown.colors[kBrowser], browser ? plain : face);
    EXPECT_EQ(shown.colors[kPadFile], pad ? plain : face);
  }
}

TEST_F(SettingBindings, ATakeEnablesWhatFollowsItsSettingAndShowsAPathItEnables) {
  s.OpenLast = 1, s.PadFile = "C:\\Pads\\Mine.qmz";
  controls.Refresh(d, s);
  EXPECT_FALSE(d.enabled[kPadFile]);
  d.checked[kAlways] = true;
  // Emptying the maps leaves only what the next Take touches, so the count of 2 below proves that
  // unrelated controls were not set again.
  d.enabled.clear(), d.colors.clear();
  ASSERT_TRUE(controls.Take(d, kAlways, s));
  EXPECT_FALSE(d.enabled[kBrowser]);
  EXPECT_FALSE(d.enabled[kChoose]);
  EXPECT_EQ(d.enabled.size(), 2u) << "only the controls that follow BrowserAlways";

  // Enabling the path box has to replace this text with the stored path, since the box was shown
  // blank while it was disabled.
  d.texts[kPadFile] = "stale";
  ASSERT_TRUE(controls.Take(d, kThisPad, s));
  EXPECT_EQ(s.OpenLast, 0);
  EXPECT_TRUE(d.enabled[kPadFile]);
  EXPECT_TRUE(d.enabled[kPick]);
  EXPECT_EQ(d.texts[kPadFile], "C:\\Pads\\Mine.qmz");
  EXPECT_EQ(d.colors[kPadFile], std::make_pair(kDefaultColor, kDefaultColor));
  d.texts[kPadFile] = "C:\\Typed.qmz";
  ASSERT_TRUE(controls.Take(d, kLast, s));
  EXPECT_FALSE(d.enabled[kPadFile]);
  EXPECT_EQ(d.texts[kPadFile], "C:\\Typed.qmz") << "disabling leaves the text";
  // Ticking the box that enables two radio buttons leaves them as the user left them.
  d.checked[kSysDate] = true;
  // The stored date value would tick one of these buttons if the whole dialog were refreshed. Both
  // staying clear shows that a Take changes only whether they are enabled.
  d.checked[kLong] = d.checked[kShort] = false;
  ASSERT_TRUE(controls.Take(d, kSysDate, s));
  EXPECT_TRUE(d.enabled[kLong]);
  EXPECT_FALSE(d.checked[kLong] || d.checked[kShort]);
}

// A dialog whose edit boxes report every text set into them, as the system's do.
class ReportingDialog : public test::FakeDialog {
 public:
  void SetText(int id, const std::string& t) override {
    // The base class stores the text first, so that the Take which follows reads the new text.
    // That call arrives in the middle of Refresh, which is the situation under test; until both
    // pointers are set the dialog reports nothing.
    FakeDialog::SetText(id, t);
    if (controls && settings) taken.push_back(controls->Take(*this, id, *settings));
  }
  SettingControls* controls = nullptr;
  Settings* settings = nullptr;
  std::vector<bool> taken;
};

TEST_F(SettingBindings, TheWindowsOwnTextIsNotTyping) {
  ReportingDialog shown;
  shown.controls = &controls, shown.settings = &s;
  s.OpenLast = 1, s.PadFile = "C:\\Pads\\Mine.qmz", s.Browser = "C:\\Web\\browse.exe";
  controls.Refresh(shown, s);
  // The table has two edit boxes, so Refresh causes two reports and both are refused. Otherwise
  // the blank shown for the disabled path would be stored over the real one. Once Refresh is done,
  // a Take is accepted again.
  EXPECT_EQ(shown.taken, (std::vector<bool>{false, false}));
  EXPECT_EQ(s.PadFile, "C:\\Pads\\Mine.qmz") << "the blank of a disabled path is not its setting";
  EXPECT_EQ(s.Browser, "C:\\Web\\browse.exe");
  shown.texts[kBrowser] = "C:\\Typed.exe";
  EXPECT_TRUE(controls.Take(shown, kBrowser, s));
  EXPECT_EQ(s.Browser, "C:\\Typed.exe");
}

TEST_F(SettingBindings, ARowsOwnStepFollowsItsTake) {
  // Static so that the step below can use it without capturing anything; it is cleared first
  // because it would outlive a single run of the test.
  static std::vector<std::string> seen;
  seen.clear();
  SettingControls stepping({CheckBox(kSticky, &Settings::Sticky).AndThen([](DialogHost& d, Settings& s) {
    seen.push_back(std::to_string(s.Sticky) + (d.Checked(kSticky) ? " ticked" : " clear"));
  })});
  stepping.Refresh(d, s);
  EXPECT_TRUE(seen.empty()) << "showing is no take";
  d.checked[kSticky] = true;
  stepping.Take(d, kSticky, s);
  d.checked[kSticky] = false;
  stepping.Take(d, kSticky, s);
  // By the time the step runs the setting already holds the new value, so it sees 1 with the tick
  // and 0 without it.
  EXPECT_EQ(seen, (std::vector<std::string>{"1 ticked", "0 clear"}));
}

}  // namespace
}  // namespace qm
