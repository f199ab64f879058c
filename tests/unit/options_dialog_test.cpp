// The Options window's handler on the test platform: what its controls change, what Apply,
// OK and Esc write, the hotkey capture and the About text.
#include <gtest/gtest.h>

#include <set>

#include "appearance/theme.h"
#include "base/ids.h"
#include "fake_platform.h"
#include "pad/padfile.h"
#include "settings/options/about_text.h"
#include "settings/options/options_dialog.h"
#include "settings/settings.h"
#include "settings/timestamp.h"
#include "shell/program_state.h"
#include "ui/behaviours.h"
#include "ui/settings_file.h"
#include "ui/shell_state.h"

namespace qm {
namespace {

using namespace options_dialog;

using test::FakeDialog;
using test::ReadHostFile;
using test::WriteHostFile;

class Options : public ::testing::Test {
 protected:
  void SetUp() override { WriteHostFile(fake.HostPath("Quillmarks.ini"), ""); }
  // Opens the dialog on a page and runs what the test does while it is up.
  void Open(int page, const std::function<void(FakeDialog&, DialogHandler&)>& act) {
    fake.window.onDialog = [&](DialogHost& d, DialogHandler& h) { act(static_cast<FakeDialog&>(d), h); };
    ShowOptionsDialog(page);
  }
  std::string Ini() { return ReadHostFile(fake.HostPath("Quillmarks.ini")); }
  // The file as start-up reads it into the settings in force.
  void Load(const std::string& ini) {
    WriteHostFile(fake.HostPath("Quillmarks.ini"), ini);
    SetDefaultSettings();
    ReadSettings();
  }

  test::FakePlatform fake;
};

// The window shows the settings in force, not the file: what changed elsewhere since the
// last write (Topmost from the toolbar, a box ticked at an earlier opening and not applied)
// is shown, and Apply writes it.
TEST_F(Options, OpeningShowsTheSettingsInForceAndApplyWritesThem) {
  Load("[Topmost]=0\r\n[OpenLast]=0\r\n[PadFile]=C:\\Pads\\Work.qmz\r\n[Sticky]=0\r\n[BrowserAlways]=1\r\n"
       "[UseSysDate]=1\r\n[UseLongDate]=0\r\n[UseSysTime]=0\r\n");
  Config().Topmost = 1;  // switched from the toolbar, never written
  Config().Sticky = 1;   // ticked at an earlier opening, closed with OK
  Open(kOptionsOther, [&](FakeDialog& d, DialogHandler& h) {
    EXPECT_EQ(Config().Topmost, 1);
    EXPECT_TRUE(d.checked[kUseThisPad]);
    EXPECT_EQ(d.texts[kPadFile], "C:\\Pads\\Work.qmz");
    EXPECT_TRUE(d.checked[kSticky]);
    EXPECT_EQ(Config().Sticky, 1);
    EXPECT_FALSE(d.checked[kRememberPlace]);
    EXPECT_EQ(d.texts[kBrowser], "System default");
    EXPECT_EQ(Config().Browser, "System default");
    EXPECT_FALSE(d.enabled[kBrowser]);
    EXPECT_FALSE(d.enabled[kChooseBrowser]);
    EXPECT_TRUE(d.checked[kShortDate]);
    EXPECT_FALSE(d.enabled[kDateFirst]);
    EXPECT_FALSE(d.enabled[kApply]);
    EXPECT_EQ(d.SelectedTab(kTabs), kOptionsOther);
    EXPECT_TRUE(d.Shown(kBrowser));
    EXPECT_FALSE(d.Shown(kRememberPlace));
    EXPECT_EQ(d.icons[kPageIcon], "COGS_ico");
    EXPECT_TRUE(d.centeredOnScreen);
    EXPECT_EQ(d.tabs[kTabs], (std::vector<std::string>{"Main", "Other", "System", "About"}));
    d.Tick(h, kHideAtLaunch);
    d.Click(h, kApply);
    d.Click(h, kOk);
  });
  EXPECT_NE(Ini().find("[Topmost]=1\r\n"), std::string::npos) << Ini();
  EXPECT_NE(Ini().find("[Sticky]=1\r\n"), std::string::npos) << Ini();
  EXPECT_NE(Ini().find("[onStartHideMain]=1\r\n"), std::string::npos) << Ini();
  EXPECT_EQ(Config().Topmost, 1);
}

TEST_F(Options, ClicksChangeMemoryAtOnceApplyWritesOkAndEscDoNot) {
  const std::string before = Ini();
  struct Case {
    const char* what;
    int closer;  // 0: Apply first, then OK
  } cases[] = {{"OK", kOk}, {"Esc", kEscape}, {"Apply", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteHostFile(fake.HostPath("Quillmarks.ini"), before);
    SetDefaultSettings();
    Open(kOptionsMain, [&](FakeDialog& d, DialogHandler& h) {
      d.Tick(h, kSticky);
      EXPECT_EQ(Config().Sticky, 1);
      EXPECT_TRUE(d.enabled[kApply]);
      d.Tick(h, kCloseToTray);
      EXPECT_EQ(Config().SystemTray, 1);
      if (c.closer == 0) {
        d.Click(h, kApply);
        EXPECT_FALSE(d.enabled[kApply]);
        d.Click(h, kOk);
      } else {
        d.Click(h, c.closer);
      }
      EXPECT_TRUE(d.closed);
    });
    EXPECT_EQ(Config().Sticky, 1);  // in force until the file is read again
    if (c.closer == 0) {
      EXPECT_NE(Ini().find("[Sticky]=1"), std::string::npos);
    } else {
      EXPECT_EQ(Ini(), before);
    }
  }
}

TEST_F(Options, ApplyAfterAFailedWriteKeepsTheUsersChoices) {
  Open(kOptionsMain, [&](FakeDialog& d, DialogHandler& h) {
    d.Tick(h, kRememberPlace);
    fake.files.failWrites = 10;
    d.Click(h, kApply);
    fake.files.failWrites = 0;
    EXPECT_EQ(fake.window.ErrorBoxes(), 1);
    EXPECT_EQ(Config().RememberSizePos, 1);
    EXPECT_TRUE(d.enabled[kApply]) << "the user can try again without changing anything";
    d.Click(h, kApply);
    EXPECT_EQ(fake.window.ErrorBoxes(), 1);
    EXPECT_FALSE(d.enabled[kApply]);
    EXPECT_NE(Ini().find("[RememberSizePos]=1"), std::string::npos);
    d.Click(h, kOk);
  });
}

TEST_F(Options, SwitchingPagesDisablesApplyButKeepsTheChange) {
  Open(kOptionsMain, [&](FakeDialog& d, DialogHandler& h) {
    d.Tick(h, kAlphablend);
    EXPECT_TRUE(d.enabled[kApply]);
    d.PickTab(h, kTabs, kOptionsAbout);
    EXPECT_FALSE(d.enabled[kApply]);
    EXPECT_EQ(Config().Alphablend, 1);
    EXPECT_TRUE(d.Shown(kAboutText));
    EXPECT_FALSE(d.Shown(kAlphablend));
    EXPECT_EQ(d.timers[1], 50u);
    d.PickTab(h, kTabs, kOptionsMain);
    EXPECT_FALSE(d.timers.count(1));
    d.Click(h, kOk);
  });
}

TEST_F(Options, ThePadFileChoice) {
  Config().OpenLast = 0;
  WriteHostFile(fake.HostPath("Quillmarks.ini"), "[OpenLast]=0\r\n[PadFile]=C:\\Pads\\Mine.qmz\r\n");
  Pads().padfilePath = "C:\\Open\\Now.qmz";
  Open(kOptionsMain, [&](FakeDialog& d, DialogHandler& h) {
    EXPECT_EQ(d.limits[kPadFile], 261);
    d.checked[kOpenLast] = true, d.checked[kUseThisPad] = false;
    d.Click(h, kOpenLast);
    EXPECT_EQ(Config().OpenLast, 1);
    EXPECT_EQ(Config().PadFile, "C:\\Open\\Now.qmz") << "the padfile open now";
    EXPECT_FALSE(d.enabled[kPadFile]);
    EXPECT_FALSE(d.enabled[kChoosePad]);
    d.checked[kOpenLast] = false, d.checked[kUseThisPad] = true;
    d.Click(h, kUseThisPad);
    EXPECT_EQ(Config().OpenLast, 0);
    EXPECT_TRUE(d.enabled[kPadFile]);
    // Showing the setting again, which is not taken as typing.
    EXPECT_EQ(d.texts[kPadFile], "C:\\Open\\Now.qmz");
    EXPECT_EQ(Config().PadFile, "C:\\Open\\Now.qmz");
    fake.window.dialogAnswers.push_back("C:\\Other\\Chosen.qmz");
    d.Click(h, kChoosePad);
    EXPECT_EQ(Config().PadFile, "C:\\Other\\Chosen.qmz");
    EXPECT_EQ(d.texts[kPadFile], "C:\\Other\\Chosen.qmz");
    d.Click(h, kChoosePad);  // cancelled: nothing changes
    EXPECT_EQ(Config().PadFile, "C:\\Other\\Chosen.qmz");
    d.Click(h, kOk);
  });
}

// What Apply writes is read back: the program runs with the file's values, such as the
// program folder (written ".\\") and a typed path without its trailing blanks.
TEST_F(Options, ApplyRunsWithWhatItWrote) {
  const std::string folder = Sys().kernel->ProgramFolder();
  Open(kOptionsOther, [&](FakeDialog& d, DialogHandler& h) {
    Config().ExportDir = folder;
    d.Type(h, kBrowser, "C:\\Web\\browse.exe  ");
    EXPECT_EQ(Config().Browser, "C:\\Web\\browse.exe  ");
    d.Click(h, kApply);
    EXPECT_NE(Ini().find("[ExportDir]=.\\\r\n"), std::string::npos);
    EXPECT_NE(Ini().find("[Browser]=C:\\Web\\browse.exe  \r\n"), std::string::npos);
    EXPECT_EQ(Config().ExportDir, folder);
    EXPECT_EQ(Config().Browser, "C:\\Web\\browse.exe");
    d.Click(h, kOk);
  });
}

// The choices the window opens with, and what each enables, from the file.
TEST_F(Options, TheOpeningShowsEveryChoiceAndWhatItEnables) {
  struct Case {
    const char* ini;
    int checked[3];    // chosen among: "Last opened" / "Use this pad", the date length, the order
    bool enabled[4];   // the pad path, the browser, the date lengths, the orders
    const char* padFile;
    const char* sample;
  } cases[] = {
      {"[OpenLast]=1\r\n[UseSysDate]=1\r\n[UseLongDate]=1\r\n[UseSysTime]=1\r\n[DateFirst]=1\r\n",
       {kOpenLast, kLongDate, kDateFirst}, {false, true, true, true}, "", "date<dddd',' dd MMMM yyyy> (time<HH':'mm':'ss>)"},
      {"[OpenLast]=0\r\n[BrowserAlways]=1\r\n[UseSysDate]=1\r\n[UseLongDate]=0\r\n[UseSysTime]=1\r\n"
       "[DateFirst]=0\r\n",
       {kUseThisPad, kShortDate, kTimeFirst}, {true, false, true, true}, "C:\\Pads\\Mine.qmz",
       "(time<HH':'mm':'ss>) date<dd'/'MM'/'yyyy>"},
      // Values the window never writes are read as the nearest it does, so that the window and
      // the timestamp agree: 2 and 7 as 1, -3 as 0; a flag other than 1 is off.
      {"[OpenLast]=2\r\n[BrowserAlways]=2\r\n[UseSysDate]=1\r\n[UseLongDate]=2\r\n[UseSysTime]=1\r\n"
       "[DateFirst]=5\r\n",
       {kOpenLast, kLongDate, kDateFirst}, {false, true, true, true}, "", "date<dddd',' dd MMMM yyyy> (time<HH':'mm':'ss>)"},
      {"[OpenLast]=7\r\n[UseSysDate]=1\r\n[UseLongDate]=-3\r\n[UseSysTime]=1\r\n[DateFirst]=-1\r\n",
       {kOpenLast, kShortDate, kTimeFirst}, {false, true, true, true}, "", "(time<HH':'mm':'ss>) date<dd'/'MM'/'yyyy>"},
      {"[OpenLast]=-4\r\n[UseSysDate]=1\r\n[UseLongDate]=99999\r\n[UseSysTime]=1\r\n[DateFirst]=0\r\n",
       {kUseThisPad, kLongDate, kTimeFirst}, {true, true, true, true}, "C:\\Pads\\Mine.qmz",
       "(time<HH':'mm':'ss>) date<dddd',' dd MMMM yyyy>"},
      // Off: nothing chosen where nothing applies.
      {"[OpenLast]=1\r\n[UseSysDate]=0\r\n[UseLongDate]=1\r\n[UseSysTime]=2\r\n[DateFirst]=1\r\n",
       {kOpenLast, 0, 0}, {false, true, false, false}, "", ""},
  };
  const int groups[3][2] = {{kOpenLast, kUseThisPad}, {kLongDate, kShortDate}, {kDateFirst, kTimeFirst}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ini);
    Load(std::string(c.ini) + "[PadFile]=C:\\Pads\\Mine.qmz\r\n");
    Open(kOptionsOther, [&](FakeDialog& d, DialogHandler& h) {
      for (int g = 0; g < 3; ++g)
        for (int id : groups[g]) EXPECT_EQ(d.checked[id], id == c.checked[g]) << id;
      const int followers[4][2] = {{kPadFile, kChoosePad}, {kBrowser, kChooseBrowser}, {kLongDate, kShortDate},
                                   {kDateFirst, kTimeFirst}};
      for (int f = 0; f < 4; ++f)
        for (int id : followers[f]) EXPECT_EQ(d.enabled[id], c.enabled[f]) << id;
      EXPECT_EQ(d.texts[kPadFile], c.padFile);
      EXPECT_EQ(d.texts[kSample], c.sample);
      EXPECT_FALSE(d.enabled[kApply]);
      d.Click(h, kOk);
    });
  }
}

TEST_F(Options, ACancelledBrowserChoiceIsTheSystemDefault) {
  Open(kOptionsOther, [&](FakeDialog& d, DialogHandler& h) {
    fake.window.dialogAnswers.push_back("C:\\Web\\browser.exe");
    d.Click(h, kChooseBrowser);
    EXPECT_EQ(Config().Browser, "C:\\Web\\browser.exe");
    d.Click(h, kChooseBrowser);
    EXPECT_EQ(Config().Browser, "System default");
    EXPECT_EQ(d.texts[kBrowser], "System default");
    d.Tick(h, kBrowserAlways);
    EXPECT_EQ(Config().BrowserAlways, 1);
    EXPECT_FALSE(d.enabled[kBrowser]);
    d.Click(h, kOk);
  });
}

TEST_F(Options, TheTimestampSampleFollowsTheBoxes) {
  Open(kOptionsOther, [&](FakeDialog& d, DialogHandler& h) {
    d.Tick(h, kSysTime);
    EXPECT_TRUE(d.enabled[kDateFirst]);
    d.checked[kDateFirst] = true;
    d.Click(h, kDateFirst);
    EXPECT_EQ(d.texts[kSample], " (time<HH':'mm':'ss>)");
    d.Click(h, kTimeFirst);
    EXPECT_EQ(d.texts[kSample], "(time<HH':'mm':'ss>) ");
    d.Tick(h, kSysDate);
    d.Click(h, kShortDate);
    EXPECT_EQ(d.texts[kSample], "(time<HH':'mm':'ss>) date<dd'/'MM'/'yyyy>");
    d.Tick(h, kSysTime);
    EXPECT_FALSE(d.enabled[kDateFirst]);
    EXPECT_EQ(d.texts[kSample], "date<dd'/'MM'/'yyyy>");
    d.Click(h, kOk);
  });
}

// Each box moves its own setting and no other, on either page.
TEST_F(Options, EachBoxMovesItsOwnSetting) {
  const struct {
    int page, id;
    int Settings::*flag;
  } boxes[] = {
      {kOptionsMain, kRememberPlace, &Settings::RememberSizePos}, {kOptionsMain, kCloseToTray, &Settings::SystemTray},
      {kOptionsMain, kAlphablend, &Settings::Alphablend},         {kOptionsMain, kSticky, &Settings::Sticky},
      {kOptionsMain, kStartInTray, &Settings::StartInTray},       {kOptionsMain, kUseHotkey, &Settings::UseHotkey},
      {kOptionsOther, kBrowserAlways, &Settings::BrowserAlways},  {kOptionsOther, kHideAtLaunch, &Settings::onStartHideMain},
      {kOptionsOther, kSysDate, &Settings::UseSysDate},           {kOptionsOther, kSysTime, &Settings::UseSysTime},
  };
  for (const auto& b : boxes) {
    SCOPED_TRACE(b.id);
    SetDefaultSettings();
    Open(b.page, [&](FakeDialog& d, DialogHandler& h) {
      Settings expected = Config();
      d.Tick(h, b.id);
      expected.*b.flag = 1;
      EXPECT_EQ(Config(), expected);
      d.Tick(h, b.id);
      expected.*b.flag = 0;
      EXPECT_EQ(Config(), expected);
      d.Click(h, kOk);
    });
  }
}

// The sample shows at once what every date and time control makes of the timestamp.
TEST_F(Options, EveryTimestampControlRedrawsTheSample) {
  Open(kOptionsOther, [&](FakeDialog& d, DialogHandler& h) {
    for (int id : {kSysDate, kLongDate, kShortDate, kSysTime, kDateFirst, kTimeFirst, kSysDate, kSysTime}) {
      SCOPED_TRACE(id);
      d.texts[kSample] = "stale";
      if (id == kSysDate || id == kSysTime) d.Tick(h, id);
      else d.Click(h, id);
      EXPECT_EQ(d.texts[kSample], BuildTimestamp());
    }
    d.Click(h, kOk);
  });
}

// The combination is the field's own, as it took it at the key's key-down: the keys still
// down when the notification arrives do not count (typed quickly, all are up already). Only
// a key from 48 to 123 changes the hotkey, so modifiers alone and the releases change nothing.
TEST_F(Options, TheHotkeyIsTheFieldsCombinationAtItsKeyDown) {
  constexpr int kAlt = 1, kCtrl = 2, kShift = 4;
  Open(kOptionsMain, [&](FakeDialog& d, DialogHandler& h) {
    d.Tick(h, kUseHotkey);
    EXPECT_EQ(Config().UseHotkey, 1);
    EXPECT_TRUE(d.Shown(kHotkey));
    EXPECT_FALSE(d.Shown(kUseHotkey));
    EXPECT_EQ(d.focus, kHotkey);
    fake.window.keysDown = {};  // every key up by the time the field tells
    d.PressHotkey(h, kHotkey, 'K', kCtrl | kAlt);
    EXPECT_EQ(Config().HotkeyMod, 3);
    EXPECT_EQ(Config().HotkeyVk, 75);
    EXPECT_EQ(fake.window.hotkeyHeld, std::make_pair(3, 75));
    fake.window.keysDown = {0x11, 0x12, 0x10, 'J'};  // held at notification time: not the field's
    d.PressHotkey(h, kHotkey, 0, kShift);             // modifiers alone
    d.PressHotkey(h, kHotkey, 0x24, kCtrl);           // Ctrl+Home: outside the range
    EXPECT_EQ(Config().HotkeyMod, 3);
    EXPECT_EQ(Config().HotkeyVk, 75);
    EXPECT_EQ(fake.window.hotkeyHeld, std::make_pair(3, 75));
    d.PressHotkey(h, kHotkey, 'Q', kCtrl | kShift);
    EXPECT_EQ(fake.window.hotkeyHeld, std::make_pair(6, 'Q' + 0));
    d.PressHotkey(h, kHotkey, 116, kShift);  // Shift+F5
    EXPECT_EQ(Config().HotkeyMod, 4);
    EXPECT_EQ(Config().HotkeyVk, 116);
    EXPECT_EQ(fake.window.hotkeyHeld, std::make_pair(4, 116));
    EXPECT_EQ(fake.window.messages.size(), 0u);
    d.Click(h, kOk);
  });
}

// Without Ctrl or Alt a key would be taken from every program's typing: refused with a short
// box, the combination held stays. An F-key may stand alone.
TEST_F(Options, AHotkeyWithoutCtrlOrAltIsRefusedButAnFKeyAloneIsTaken) {
  constexpr int kAlt = 1, kCtrl = 2, kShift = 4;
  const struct {
    int vk, modifiers;
    bool taken;
  } cases[] = {{'Q', 0, false}, {'Q', kShift, false}, {'7', 0, false}, {0x60, kShift, false},
               {'Q', kAlt, true}, {'Q', kCtrl | kShift, true}, {0x70, 0, true}, {0x7B, kShift, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.vk) + " " + std::to_string(c.modifiers));
    SetDefaultSettings();
    fake.window.messages.clear();
    Open(kOptionsMain, [&](FakeDialog& d, DialogHandler& h) {
      d.Tick(h, kUseHotkey);
      d.PressHotkey(h, kHotkey, 'K', kCtrl | kAlt);
      d.PressHotkey(h, kHotkey, c.vk, c.modifiers);
      const std::pair<int, int> expected = c.taken ? std::make_pair(c.modifiers, c.vk) : std::make_pair(3, 75);
      EXPECT_EQ(fake.window.hotkeyHeld, expected);
      EXPECT_EQ(std::make_pair(Config().HotkeyMod, Config().HotkeyVk), expected);
      if (c.taken) {
        EXPECT_EQ(fake.window.messages.size(), 0u);
      } else {
        ASSERT_EQ(fake.window.messages.size(), 1u);
        EXPECT_EQ(fake.window.messages[0].text, "A global hotkey needs Ctrl or Alt; F1 to F12 may stand alone.");
        EXPECT_EQ(d.hotkeys[kHotkey], std::make_pair(75, 3)) << "the field shows the combination held";
        EXPECT_TRUE(d.Shown(kHotkey));
      }
      d.Click(h, kOk);
    });
  }
  // Nor is such a combination taken from the file.
  Config().UseHotkey = 1, Config().HotkeyMod = 0, Config().HotkeyVk = 'Q';
  EXPECT_FALSE(RegisterGlobalHotkey());
  EXPECT_EQ(fake.window.hotkeyHeld, std::make_pair(0, 0));
}

// A combination another program holds: the error box, the field stays for another, and the
// combination held before stays registered and named, so that Apply writes what is held.
TEST_F(Options, ARefusedCombinationLeavesTheOneHeldRegisteredAndWritten) {
  Open(kOptionsMain, [&](FakeDialog& d, DialogHandler& h) {
    d.Tick(h, kUseHotkey);
    d.PressHotkey(h, kHotkey, 'K', 3);
    fake.window.hotkeysTaken = {{3, 'J'}};
    d.PressHotkey(h, kHotkey, 'J', 3);
    EXPECT_EQ(fake.window.ErrorBoxes(), 1);
    EXPECT_TRUE(d.Shown(kHotkey));
    EXPECT_EQ(d.focus, kHotkey);
    EXPECT_EQ(d.hotkeys[kHotkey], std::make_pair(75, 3));
    EXPECT_EQ(fake.window.hotkeyHeld, std::make_pair(3, 75));
    EXPECT_NE(Shell().hotkey, 0);
    d.Click(h, kApply);
    d.Click(h, kOk);
  });
  EXPECT_NE(Ini().find("[UseHotkey]=1\r\n[HotkeyMod]=3\r\n[HotkeyVk]=75\r\n"), std::string::npos) << Ini();
}

// Nothing held when the box is ticked and no combination taken: the box is unticked again
// and Apply writes it off, whether the only try was refused or none was made.
TEST_F(Options, ATickedBoxWithNothingRegisteredIsNotWritten) {
  for (bool tries : {true, false}) {
    SCOPED_TRACE(tries);
    SetDefaultSettings();
    Open(kOptionsMain, [&](FakeDialog& d, DialogHandler& h) {
      d.Tick(h, kUseHotkey);
      fake.window.hotkeysTaken = {{3, 'J'}};
      if (tries) d.PressHotkey(h, kHotkey, 'J', 3);
      d.Click(h, kApply);
      EXPECT_FALSE(d.checked[kUseHotkey]);
      EXPECT_TRUE(d.Shown(kUseHotkey));
      d.Click(h, kOk);
    });
    EXPECT_EQ(Config().UseHotkey, 0);
    EXPECT_NE(Ini().find("[UseHotkey]=0\r\n"), std::string::npos) << Ini();
    EXPECT_EQ(fake.window.hotkeyHeld, std::make_pair(0, 0));
    fake.window.hotkeysTaken.clear();
  }
}

// Unticking lets the combination go; ticking again takes the one the settings name back at
// once, so keys outside the range typed then leave it registered as the file says.
TEST_F(Options, UntickingAndTickingAgainKeepsTheNamedCombination) {
  Load("[UseHotkey]=1\r\n[HotkeyMod]=3\r\n[HotkeyVk]=75\r\n");
  ASSERT_TRUE(RegisterGlobalHotkey());
  Open(kOptionsMain, [&](FakeDialog& d, DialogHandler& h) {
    EXPECT_TRUE(d.checked[kUseHotkey]);
    d.Tick(h, kUseHotkey);
    EXPECT_EQ(fake.window.hotkeyHeld, std::make_pair(0, 0));
    d.Tick(h, kUseHotkey);
    EXPECT_EQ(fake.window.hotkeyHeld, std::make_pair(3, 75));
    EXPECT_EQ(d.hotkeys[kHotkey], std::make_pair(75, 3));
    d.PressHotkey(h, kHotkey, 0, 4);
    d.PressHotkey(h, kHotkey, 0x24, 2);
    d.Click(h, kOk);
  });
  EXPECT_EQ(fake.window.hotkeyHeld, std::make_pair(3, 75));
  EXPECT_EQ(Config().UseHotkey, 1);
  EXPECT_EQ(std::make_pair(Config().HotkeyMod, Config().HotkeyVk), std::make_pair(3, 75));
}

TEST_F(Options, HintsFollowThePointer) {
  Open(kOptionsMain, [&](FakeDialog& d, DialogHandler& h) {
    h.OnPointerOver(d, kCloseToTray);
    EXPECT_EQ(d.texts[kHint], "will send the program to the tray notification area when its window is closed");
    h.OnPointerOver(d, 0);
    EXPECT_EQ(d.texts[kHint], "\r\nhint display");
    d.Click(h, kOk);
  });
  Config().EnglishLang = 0;
  EXPECT_EQ(OptionsHint(kOpenLast), "\r\nRouvrira le dernier fichier utilisé");
}

TEST_F(Options, TheAboutPageHasItsLinksAndScrolls) {
  Open(kOptionsAbout, [&](FakeDialog& d, DialogHandler& h) {
    EXPECT_EQ(d.links[kAuthorLink], "mailto:quillmarks@users.sourceforge.net");
    EXPECT_EQ(d.balloons[kHomepage].first, "Visit Homepage :");
    EXPECT_EQ(d.playing[kTitle], "TITLE");
    h.OnTimer(d, 1);
    EXPECT_EQ(d.redraws[kAboutText], 1);
    d.Click(h, kHomepage);
    EXPECT_TRUE(d.closed);
    EXPECT_FALSE(d.links.count(kAuthorLink));
    EXPECT_FALSE(d.timers.count(1));
  });
  EXPECT_EQ(fake.desktop.opened.back(), "https://quillmarks.sourceforge.net/");
}

// Homepage and Donate go through the page's launcher: the browser of the settings, or its
// box when that browser is missing and must always be used.
TEST_F(Options, HomepageAndDonateUseTheConfiguredBrowser) {
  const std::string browser = Sys().kernel->ProgramFolder() + "browse.exe";
  WriteHostFile(fake.HostPath("browse.exe"), "MZ");
  const struct {
    int link;
    const char* browser;  // "" the one above
    int always;
    const char* url;
    bool ran, box;
  } cases[] = {
      {kHomepage, "", 0, "https://quillmarks.sourceforge.net/", true, false},
      {kCoffee, "", 1, "https://quillmarks.sourceforge.net/donate.html", true, false},
      {kCoffee, "C:\\Missing\\web.exe", 1, "", false, true},
      {kHomepage, "C:\\Missing\\web.exe", 0, "https://quillmarks.sourceforge.net/", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.browser);
    Config().Browser = *c.browser ? c.browser : browser;
    Config().BrowserAlways = c.always;
    fake.desktop.opened.clear();
    fake.desktop.runs.clear();
    fake.window.messages.clear();
    Open(kOptionsAbout, [&](FakeDialog& d, DialogHandler& h) { d.Click(h, c.link); });
    if (c.ran) {
      ASSERT_EQ(fake.desktop.runs.size(), 1u);
      EXPECT_EQ(fake.desktop.runs[0].first, browser);
      EXPECT_EQ(fake.desktop.runs[0].second, c.url);
      EXPECT_TRUE(fake.desktop.opened.empty());
    } else {
      EXPECT_TRUE(fake.desktop.runs.empty());
      EXPECT_EQ(fake.desktop.opened, c.box ? std::vector<std::string>{} : std::vector<std::string>{c.url});
    }
    ASSERT_EQ(fake.window.messages.size(), c.box ? 1u : 0u);
    if (c.box) {
      EXPECT_EQ(fake.window.messages[0].text.rfind("Couldn't execute :\r\nC:\\Missing\\web.exe", 0), 0u);
    }
  }
}

// Draws nothing; keeps where each line of text went.
class TextCanvas : public Canvas {
 public:
  void FillRect(int, int, int, int, Color) override {}
  void HorizontalLine(int, int, int, Color) override {}
  void FrameRect(int, int, int, int, Color, Color) override {}
  bool BitmapSize(const std::string&, int&, int&) override { return false; }
  void DrawBitmap(const std::string&, int, int) override {}
  void Text(int, int y, const std::string&, Color, const DialogFont&) override { ys.push_back(y); }
  int TextHeight(const DialogFont&) override { return 10; }
  int TextWidth(const std::string& t, const DialogFont&) override { return int(t.size()) * 5; }
  void ClippedText(int, int, const std::string&, Color, const DialogFont&, int, int, int, int) override {}
  std::vector<int> ys;
};

// The About text goes on where it was at the last opening, and starts at the top again after
// the program-wide reset.
TEST_F(Options, TheAboutTextKeepsItsPlaceBetweenOpenings) {
  auto firstLineAt = [&](int ticks) {
    int y = 1;
    Open(kOptionsAbout, [&](FakeDialog& d, DialogHandler& h) {
      for (int i = 0; i < ticks; ++i) h.OnTimer(d, 1);
      TextCanvas canvas;
      h.OnPaint(d, kAboutText, canvas, 272, 85);
      y = canvas.ys.at(0);
      d.Click(h, kOk);
    });
    return y;
  };
  EXPECT_EQ(firstLineAt(3), -3);
  EXPECT_EQ(firstLineAt(2), -5);
  ResetProgramState();
  WriteHostFile(fake.HostPath("Quillmarks.ini"), "");
  EXPECT_EQ(firstLineAt(0), 0);
}

TEST(AboutText, LinesColoursAndScrolling) {
  // This test has no fixture, so it makes its own platform before touching the settings.
  test::FakePlatform fake;
  std::vector<std::string> lines = AboutLines();
  ASSERT_EQ(lines.size(), 23u);
  EXPECT_EQ(lines[13], std::string(31, ' ') + "AESCmd 32bits");
  EXPECT_EQ(lines[8], std::string(28, ' '));
  // Lines 13 to 17 raise green by 100, line 21 red; an overflow runs into the next byte.
  EXPECT_EQ(AboutLineColor(0, Rgb(10, 20, 30)), Rgb(10, 20, 30));
  EXPECT_EQ(AboutLineColor(15, Rgb(10, 20, 30)), Rgb(10, 120, 30));
  EXPECT_EQ(AboutLineColor(21, Rgb(10, 20, 30)), Rgb(110, 20, 30));
  EXPECT_EQ(AboutLineColor(13, Rgb(0, 200, 0)), Color(0x012C00));  // 300 = 0x12C
  // 255 + 100 = 355 = 0x163. Red is the lowest byte, so the carried 1 lands in green.
  EXPECT_EQ(AboutLineColor(21, Rgb(255, 0, 0)), Color(0x000163));
  // One pixel per tick; after the last line has left the top, in again from the bottom.
  EXPECT_EQ(NextAboutOffset(0, 10, 85), -1);
  // 23 lines of 10 pixels are 230 high. One more step from -229 reaches -230, where nothing is
  // left in view, so the text restarts at the view height, 85.
  EXPECT_EQ(NextAboutOffset(-229, 10, 85), 85);
  Config().EnglishLang = 0;
  EXPECT_EQ(AboutLines()[11], std::string(11, ' ') + "Le programme utilise ces composants :");
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// Under the pointer the buttons, boxes and both edit fields (the padfile's, the browser's)
// swap their colours; the groups, icons, the hint and the sample do not, nor anything past 429.
TEST(OptionsLayoutTable, WhichControlsSwapTheirColoursUnderThePointer) {
  test::FakePlatform fake;
  const std::set<int> swapping = {398, 399, 402, 403, 404, 405, 406, 407, 408, 409, 410, 411, 412, 413,
                                  416, 417, 419, 420, 424, 425, 426, 427, 428, 429};
  for (const DialogControl& c : OptionsLayout().controls)
    EXPECT_EQ(c.hover, swapping.count(c.id) > 0) << c.id;
}

// An etched line is a thin rule between rows, in both languages: it takes no other control's
// place, where it would paint its band behind a label.
TEST(OptionsLayoutTable, EtchedLinesAreThinAndCrossNoOtherControl) {
  test::FakePlatform fake;
  for (int english : {1, 0}) {
    Config().EnglishLang = english;
    const std::vector<DialogControl> controls = OptionsLayout().controls;
    int lines = 0;
    for (const DialogControl& line : controls) {
      if (line.kind != ControlKind::kEtchedLine) continue;
      ++lines;
      EXPECT_EQ(line.height, 2) << english << " " << line.id;
      for (const DialogControl& c : controls) {
        // Controls of the same page (its range of identifiers) and those under every page.
        auto page = [](int id) { return id >= 502 ? 3 : id >= 432 ? 2 : id >= 415 ? 1 : id >= 400 ? 0 : -1; };
        if (c.id == line.id || c.id == kTabs || c.id == kHotkey || (page(c.id) != page(line.id) && page(c.id) >= 0))
          continue;
        const bool crosses = c.x < line.x + line.width && line.x < c.x + c.width && c.y < line.y + line.height &&
                             line.y < c.y + c.height;
        EXPECT_FALSE(crosses) << (english ? "English " : "French ") << line.id << " crosses " << c.id;
      }
    }
    EXPECT_EQ(lines, 3);
  }
  Config().EnglishLang = 1;
}

}  // namespace
}  // namespace qm
