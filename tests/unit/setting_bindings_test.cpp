// Settings controls bound by table: shown, ticked and taken back through the one handler.
#include <gtest/gtest.h>

#include "fake_ui.h"
#include "settings/setting_bindings.h"

namespace qm {
namespace {

enum Id { kSticky = 10, kTray, kBrowser };

// Each row ties a control id to a Settings member through a member pointer. The first list holds
// the tick boxes, the second the edit boxes.
const SettingBindings kBindings{{{kSticky, &Settings::Sticky}, {kTray, &Settings::SystemTray}},
                                {{kBrowser, &Settings::Browser}}};

// Only the value 1 counts as on; 2 and -1 show as unticked, so a plain test for non-zero would be
// wrong.
TEST(SettingBindings, ShowsFlagsAsTheFileMeansThem) {
  struct Case {
    int value;
    bool ticked;
  } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
  for (const Case& c : cases) {
    Settings s;
    s.Sticky = c.value;
    s.Browser = "C:\\Web\\browse.exe";
    test::FakeDialog d;
    ShowBoundSettings(d, kBindings, s);
    EXPECT_EQ(d.checked[kSticky], c.ticked) << c.value;
    EXPECT_FALSE(d.checked[kTray]);
    EXPECT_EQ(d.texts[kBrowser], "C:\\Web\\browse.exe");
  }
}

TEST(SettingBindings, AClickMovesOnlyItsOwnFlag) {
  Settings s;
  s.Sticky = 2;  // not on: ticking makes it 1
  test::FakeDialog d;
  ShowBoundSettings(d, kBindings, s);
  // The tick is set before the call because the handler is given only the dialog and the id, not
  // the new state.
  d.checked[kSticky] = true;
  EXPECT_TRUE(TakeBoundClick(d, kBindings, kSticky, s));
  EXPECT_EQ(s.Sticky, 1);
  EXPECT_EQ(s.SystemTray, 0);
  d.checked[kSticky] = false;
  EXPECT_TRUE(TakeBoundClick(d, kBindings, kSticky, s));
  EXPECT_EQ(s.Sticky, 0);
  // Ids that are not bound to a flag return false and must leave the whole Settings object as it
  // was.
  Settings before = s;
  EXPECT_FALSE(TakeBoundClick(d, kBindings, kBrowser, s));  // an edit box is no flag
  EXPECT_FALSE(TakeBoundClick(d, kBindings, 99, s));
  EXPECT_EQ(s, before);
}

TEST(SettingBindings, TextsAreTakenWhenThePageIsAccepted) {
  Settings s;
  test::FakeDialog d;
  ShowBoundSettings(d, kBindings, s);
  d.texts[kBrowser] = "System default";
  // Typing alone changes nothing; the text stays in the dialog until TakeBoundTexts copies it.
  EXPECT_EQ(s.Browser, "");
  TakeBoundTexts(d, kBindings, s);
  EXPECT_EQ(s.Browser, "System default");
}

}  // namespace
}  // namespace qm
