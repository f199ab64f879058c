// The Options window's handler on the test platform: what its controls change, what Apply,
// OK and Esc write, the hotkey capture and the About text.
#include <gtest/gtest.h>

#include "appearance/theme.h"
#include "fake_platform.h"
#include "settings/options/about_text.h"
#include "settings/options/options_dialog.h"
#include "settings/settings.h"
#include "ui/behaviours.h"
#include "ui/shell_state.h"

namespace qm {
namespace {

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

  test::FakePlatform fake;
};

TEST_F(Options, OpeningReadsTheFileAndShowsTheSettings) {
  WriteHostFile(fake.HostPath("Quillmarks.ini"),
                "[Topmost]=0\r\n[OpenLast]=0\r\n[PadFile]=C:\\Pads\\Work.qmz\r\n[Sticky]=1\r\n[BrowserAlways]=1\r\n"
                "[UseSysDate]=1\r\n[UseLongDate]=0\r\n[UseSysTime]=0\r\n");
  Config().Topmost = 1;  // switched from the toolbar, never written: the file wins
  Open(kOptionsOther, [&](FakeDialog& d, DialogHandler& h) {
    EXPECT_EQ(Config().Topmost, 0);
    EXPECT_TRUE(d.checked[403]);
    EXPECT_EQ(d.texts[404], "C:\\Pads\\Work.qmz");
    EXPECT_TRUE(d.checked[411]);
    EXPECT_FALSE(d.checked[408]);
    EXPECT_EQ(d.texts[416], "System default");
    EXPECT_EQ(Config().Browser, "System default");
    EXPECT_FALSE(d.enabled[416]);
    EXPECT_FALSE(d.enabled[417]);
    EXPECT_TRUE(d.checked[426]);
    EXPECT_FALSE(d.enabled[428]);
    EXPECT_FALSE(d.enabled[399]);
    EXPECT_EQ(d.SelectedTab(1), kOptionsOther);
    EXPECT_TRUE(d.Shown(416));
    EXPECT_FALSE(d.Shown(408));
    EXPECT_EQ(d.icons[616], "COGS_ico");
    EXPECT_TRUE(d.centeredOnScreen);
    EXPECT_EQ(d.tabs[1], (std::vector<std::string>{"Main", "Other", "System", "About"}));
    d.Click(h, 398);
  });
}

TEST_F(Options, ClicksChangeMemoryAtOnceApplyWritesOkAndEscDoNot) {
  const std::string before = Ini();
  struct Case {
    const char* what;
    int closer;  // 0: Apply first, then OK
  } cases[] = {{"OK", 398}, {"Esc", 2}, {"Apply", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteHostFile(fake.HostPath("Quillmarks.ini"), before);
    SetDefaultSettings();
    Open(kOptionsMain, [&](FakeDialog& d, DialogHandler& h) {
      d.Tick(h, 411);
      EXPECT_EQ(Config().Sticky, 1);
      EXPECT_TRUE(d.enabled[399]);
      d.Tick(h, 409);
      EXPECT_EQ(Config().SystemTray, 1);
      if (c.closer == 0) {
        d.Click(h, 399);
        EXPECT_FALSE(d.enabled[399]);
        d.Click(h, 398);
      } else {
        d.Click(h, c.closer);
      }
      EXPECT_TRUE(d.closed);
    });
    EXPECT_EQ(Config().Sticky, 1);  // in force until the file is read again
    if (c.closer == 0) EXPECT_NE(Ini().find("[Sticky]=1"), std::string::npos);
    else EXPECT_EQ(Ini(), before);
  }
}

TEST_F(Options, ApplyAfterAFailedWriteKeepsTheUsersChoices) {
  Open(kOptionsMain, [&](FakeDialog& d, DialogHandler& h) {
    d.Tick(h, 408);
    fake.files.failWrites = 10;
    d.Click(h, 399);
    fake.files.failWrites = 0;
    EXPECT_EQ(fake.window.ErrorBoxes(), 1);
    EXPECT_EQ(Config().RememberSizePos, 1);
    d.Click(h, 398);
  });
}

TEST_F(Options, SwitchingPagesDisablesApplyButKeepsTheChange) {
  Open(kOptionsMain, [&](FakeDialog& d, DialogHandler& h) {
    d.Tick(h, 410);
    EXPECT_TRUE(d.enabled[399]);
    d.PickTab(h, 1, kOptionsAbout);
    EXPECT_FALSE(d.enabled[399]);
    EXPECT_EQ(Config().Alphablend, 1);
    EXPECT_TRUE(d.Shown(506));
    EXPECT_FALSE(d.Shown(410));
    EXPECT_EQ(d.timers[1], 50u);
    d.PickTab(h, 1, kOptionsMain);
    EXPECT_FALSE(d.timers.count(1));
    d.Click(h, 398);
  });
}

TEST_F(Options, ThePadFileChoice) {
  Config().OpenLast = 0;
  WriteHostFile(fake.HostPath("Quillmarks.ini"), "[OpenLast]=0\r\n[PadFile]=C:\\Pads\\Mine.qmz\r\n");
  Open(kOptionsMain, [&](FakeDialog& d, DialogHandler& h) {
    d.checked[402] = true, d.checked[403] = false;
    d.Click(h, 402);
    EXPECT_EQ(Config().OpenLast, 1);
    EXPECT_FALSE(d.enabled[404]);
    EXPECT_FALSE(d.enabled[405]);
    d.checked[402] = false, d.checked[403] = true;
    d.Click(h, 403);
    EXPECT_EQ(Config().OpenLast, 0);
    EXPECT_TRUE(d.enabled[404]);
    // Emptied, then showing the setting again; the emptying is not taken as typing.
    EXPECT_EQ(d.texts[404], Config().PadFile);
    fake.window.dialogAnswers.push_back("C:\\Other\\Chosen.qmz");
    d.Click(h, 405);
    EXPECT_EQ(Config().PadFile, "C:\\Other\\Chosen.qmz");
    EXPECT_EQ(d.texts[404], "C:\\Other\\Chosen.qmz");
    d.Click(h, 405);  // cancelled: nothing changes
    EXPECT_EQ(Config().PadFile, "C:\\Other\\Chosen.qmz");
    d.Click(h, 398);
  });
}

TEST_F(Options, ACancelledBrowserChoiceIsTheSystemDefault) {
  Open(kOptionsOther, [&](FakeDialog& d, DialogHandler& h) {
    fake.window.dialogAnswers.push_back("C:\\Web\\browser.exe");
    d.Click(h, 417);
    EXPECT_EQ(Config().Browser, "C:\\Web\\browser.exe");
    d.Click(h, 417);
    EXPECT_EQ(Config().Browser, "System default");
    EXPECT_EQ(d.texts[416], "System default");
    d.Tick(h, 419);
    EXPECT_EQ(Config().BrowserAlways, 1);
    EXPECT_FALSE(d.enabled[416]);
    d.Click(h, 398);
  });
}

TEST_F(Options, TheTimestampSampleFollowsTheBoxes) {
  Open(kOptionsOther, [&](FakeDialog& d, DialogHandler& h) {
    d.Tick(h, 427);
    EXPECT_TRUE(d.enabled[428]);
    d.checked[428] = true;
    d.Click(h, 428);
    EXPECT_EQ(d.texts[422], " (time<HH':'mm':'ss>)");
    d.Click(h, 429);
    EXPECT_EQ(d.texts[422], "(time<HH':'mm':'ss>) ");
    d.Tick(h, 424);
    d.Click(h, 426);
    EXPECT_EQ(d.texts[422], "(time<HH':'mm':'ss>) date<dd'/'MM'/'yyyy>");
    d.Tick(h, 427);
    EXPECT_FALSE(d.enabled[428]);
    EXPECT_EQ(d.texts[422], "date<dd'/'MM'/'yyyy>");
    d.Click(h, 398);
  });
}

// The field also reports the keys as they are released: only a notification with a key
// from 48 to 123 down changes the hotkey, so releasing never leaves a bare letter.
TEST_F(Options, TheHotkeyIsCapturedOnlyWithAKeyDown) {
  Open(kOptionsMain, [&](FakeDialog& d, DialogHandler& h) {
    d.Tick(h, 413);
    EXPECT_EQ(Config().UseHotkey, 1);
    EXPECT_TRUE(d.Shown(1000));
    EXPECT_FALSE(d.Shown(413));
    EXPECT_EQ(d.focus, 1000);
    fake.window.keysDown = {0x11, 0x12, 'K'};
    h.OnNotify(d, 1000, kEditChange);
    EXPECT_EQ(Config().HotkeyMod, 3);
    EXPECT_EQ(Config().HotkeyVk, 75);
    EXPECT_EQ(fake.window.hotkeyMod, 3);
    EXPECT_EQ(fake.window.hotkeyVk, 75);
    fake.window.keysDown = {0x11, 0x12};  // K released
    h.OnNotify(d, 1000, kEditChange);
    fake.window.keysDown = {};
    h.OnNotify(d, 1000, kEditChange);
    EXPECT_EQ(Config().HotkeyMod, 3);
    EXPECT_EQ(Config().HotkeyVk, 75);
    fake.window.keysDown = {0x10, 116};
    h.OnNotify(d, 1000, kEditChange);
    EXPECT_EQ(Config().HotkeyMod, 4);
    EXPECT_EQ(Config().HotkeyVk, 116);
    // A combination another program holds: the box, and the field stays for another.
    fake.window.hotkeyOk = false;
    fake.window.keysDown = {0x11, 'Q'};
    h.OnNotify(d, 1000, kEditChange);
    EXPECT_EQ(fake.window.ErrorBoxes(), 1);
    EXPECT_EQ(Shell().hotkey, 0);
    EXPECT_TRUE(d.Shown(1000));
    EXPECT_EQ(d.focus, 1000);
    d.Click(h, 398);
  });
}

TEST_F(Options, HintsFollowThePointer) {
  Open(kOptionsMain, [&](FakeDialog& d, DialogHandler& h) {
    h.OnPointerOver(d, 409);
    EXPECT_EQ(d.texts[414], "will send the program to the tray notification area when its window is closed");
    h.OnPointerOver(d, 0);
    EXPECT_EQ(d.texts[414], "\r\nhint display");
    d.Click(h, 398);
  });
  Config().EnglishLang = 0;
  EXPECT_EQ(OptionsHint(402), "\r\nRouvrira le dernier fichier utilisé");
}

TEST_F(Options, TheAboutPageHasItsLinksAndScrolls) {
  Open(kOptionsAbout, [&](FakeDialog& d, DialogHandler& h) {
    EXPECT_EQ(d.links[509], "mailto:quillmarks@users.sourceforge.net");
    EXPECT_EQ(d.balloons[507].first, "Visit Homepage :");
    EXPECT_EQ(d.playing[503], "TITLE");
    h.OnTimer(d, 1);
    EXPECT_EQ(d.redraws[506], 1);
    d.Click(h, 507);
    EXPECT_TRUE(d.closed);
    EXPECT_FALSE(d.links.count(509));
    EXPECT_FALSE(d.timers.count(1));
  });
  EXPECT_EQ(fake.desktop.opened.back(), "https://quillmarks.sourceforge.net/");
}

TEST(AboutText, LinesColoursAndScrolling) {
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
  EXPECT_EQ(AboutLineColor(21, Rgb(255, 0, 0)), Color(0x000163));
  // One pixel per tick; after the last line has left the top, in again from the bottom.
  EXPECT_EQ(NextAboutOffset(0, 10, 85), -1);
  EXPECT_EQ(NextAboutOffset(-229, 10, 85), 85);
  Config().EnglishLang = 0;
  EXPECT_EQ(AboutLines()[11], std::string(11, ' ') + "Le programme utilise ces composants :");
}

}  // namespace
}  // namespace qm
