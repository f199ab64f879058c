// Start-up and exit: the command text, the single-instance hand-over, the placement rules,
// the start-up padfile, the ordered shut-down and the exit clean-up.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "appearance/theme.h"
#include "fake_platform.h"
#include "base/ids.h"
#include "ui/lang.h"
#include "pad/pad.h"
#include "pad/padfile.h"
#include "shell/pad_commands.h"
#include "pad/zip_codec.h"
#include "settings/settings.h"
#include "ui/behaviours.h"
#include "shell/program_state.h"
#include "ui/settings_file.h"
#include "ui/shell_state.h"
#include "shell/startup.h"

namespace qm {
namespace {

using test::ReadHostFile;
using test::WriteHostFile;

using OwnerWindow = test::FakeWindow;

// Blanks at both ends go first, then the quotes at both ends, and nothing is trimmed after that.
// So ` " C:\Work.qmz " ` becomes `" C:\Work.qmz "` and then ` C:\Work.qmz `, still with its inner
// blanks. A run of quotes goes as a whole: two pairs are removed like one, and three quotes alone
// leave an empty text.
TEST(StartupCommandText, BlanksAndQuotes) {
  struct Case {
    const char *arguments, *text;
  } cases[] = {
      {"", ""},
      {"    ", ""},
      {" C:\\Pads\\Work.qmz  ", "C:\\Pads\\Work.qmz"},
      {" \"C:\\My Pads\\Work.qmz\"", "C:\\My Pads\\Work.qmz"},
      {"\"\"C:\\Work.qmz\"\"", "C:\\Work.qmz"},
      {"\"\"\"", ""},
      {" \" C:\\Work.qmz \" ", " C:\\Work.qmz "},  // blanks inside the quotes stay
      {"C:\\a\"b.qmz", "C:\\a\"b.qmz"},           // so do quotes inside
  };
  // The brackets in the failure message make leading and trailing blanks of the arguments visible.
  for (const Case& c : cases) EXPECT_EQ(CleanCommandText(c.arguments), c.text) << "[" << c.arguments << "]";
}

// The comparison is case-sensitive and looks at the very end of the path: an extension in a folder
// name, or one followed by `.txt` or by a blank, does not count. A blank that CleanCommandText
// keeps inside the quotes therefore makes the argument no padfile.
TEST(StartupCommandText, OnlyAnExactQmzExtensionIsAPadfile) {
  struct Case {
    const char* path;
    bool padfile;
  } cases[] = {
      {"C:\\Pads\\Work.qmz", true},   {"Work.qmz", true},           {"C:\\Pads\\my.notes.qmz", true},
      {"C:\\Pads\\Work.QMZ", false},  {"C:\\Pads\\Work.Qmz", false}, {"C:\\Pads\\Work.qmz.txt", false},
      {"C:\\my.qmz\\Work", false},    {"C:\\Pads\\Work", false},    {"", false},
      {"C:\\Pads\\Work.qmz ", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsPadfileArgument(c.path), c.padfile) << c.path;
}

// Runs the start and exit code against a fake platform and a fake main window. Files are real ones
// in the fake's host folder, so a test can write them before a start and read back what the
// program left.
class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    // The program keeps a pointer to this member. Tests that want a fresh window assign
    // `OwnerWindow{}` to it, which replaces the contents but not the address, so the pointer stays
    // valid.
    Sys().window = &window;
  }
  void TearDown() override {
    // The hotkey is given up before the reset, while the program state still has what the test
    // registered.
    UnregisterGlobalHotkey();
    Reset();
    // Comes after the reset so that it acts on the reset configuration and not on the settings the
    // test loaded.
    ApplyAlphaBlendSetting();
  }
  // Resets the program state only. The window and the files on disk keep what an earlier case
  // left, so tests that loop over cases clear those themselves where it matters.
  void Reset() {
    ResetProgramState();
  }
  // The start of a first copy with this configuration file ("" for none).
  void Start(const std::string& ini, const std::string& arguments = "") {
    // An empty text writes nothing, but it does not delete a file that is already there. A test
    // that loops and needs a start without settings has to remove the file first.
    if (!ini.empty()) WriteHostFile(fake.HostPath("Quillmarks.ini"), ini);
    LoadStartupSettings();
    // The settings must be loaded before this, because the window's place and the padfile are
    // chosen from them. The plan that the preparation returns is what the last step finishes, so
    // the order of the three calls is fixed.
    FinishStartup(PrepareStartupWindow(arguments));
  }
  // The default window is 400 by 400 and the work area is 1280 by 994, so the left edge is (1280 -
  // 400) / 2 = 440, the top is (994 - 400) / 2 = 297 and the right edge is 440 + 400 = 840. The
  // bottom edge is not part of this check.
  bool Centred() { return window.rect[0] == 440 && window.rect[1] == 297 && window.rect[2] == 840; }
  std::string Pad(const std::string& name, const std::string& note1) { return test::MakePadfile(fake, name, note1); }
  // Note 1 of a padfile as it is on disk.
  std::string Note1OnDisk(const std::string& name) {
    const std::string archive = ReadHostFile(fake.HostPath(name));  // the reader keeps a view of it
    zip::Reader reader;
    // Each failure gives "?", which no test stores as a note, so a broken archive shows up as a
    // failed comparison and not as an empty note.
    if (reader.Open(archive) != zip::Error::kOk || reader.FirstFile() < 0) return "?";
    std::string raw;
    reader.Extract(size_t(reader.FirstFile()), 2 * kRawFileSize, raw);
    // The copy below takes a whole record, so shorter data has to be turned away here. Note 1 is
    // the first record of the extracted data.
    if (raw.size() < size_t(kRecordSize)) return "?";
    NoteRecord r{};
    std::memcpy(&r, raw.data(), kRecordSize);
    return r.Text();
  }
  // A missing file has a negative size, so an empty file still counts as existing.
  bool Exists(const std::string& name) { return fake.files.FileSize(fake.Path(name)) >= 0; }

  test::FakePlatform fake;
  OwnerWindow window;
};

// Only the first line is taken, without its line end, and the file goes with whatever else it
// held: of `D:\First.qmz` and `D:\Second.qmz` the second is lost. An empty result means that
// nothing was handed over.
TEST_F(StartupTest, HandOverFileWritesReadsAndDeletes) {
  EXPECT_EQ(TakeHandOverFile(), "");  // nothing handed over
  WriteHandOverFile("C:\\Pads\\Work.qmz");
  EXPECT_EQ(ReadHostFile(fake.HostPath("cmdLine")), "C:\\Pads\\Work.qmz\r\n");
  EXPECT_EQ(TakeHandOverFile(), "C:\\Pads\\Work.qmz");
  EXPECT_FALSE(Exists("cmdLine"));
  WriteHostFile(fake.HostPath("cmdLine"), "D:\\First.qmz\r\nD:\\Second.qmz\r\n");
  EXPECT_EQ(TakeHandOverFile(), "D:\\First.qmz");
  EXPECT_FALSE(Exists("cmdLine"));
}

TEST_F(StartupTest, TheFirstCopyTakesTheMutexAndGoesOn) {
  // False tells the caller to go on with its own start; true means that another copy holds the
  // mutex and this one is finished, whether or not the hand-over worked.
  EXPECT_FALSE(HandOffToRunningCopy(" \"C:\\Pads\\Work.qmz\""));
  EXPECT_EQ(fake.kernel.mutexes.count("Quillmarks v. 1.0.4.6"), 1u);
  EXPECT_TRUE(fake.kernel.drops.empty());
  EXPECT_TRUE(window.messages.empty());
  EXPECT_FALSE(Exists("cmdLine"));
}

TEST_F(StartupTest, ASecondCopyHandsItsPadfileToTheFirst) {
  // A mutex of this name that exists before the call plays the copy that is already running.
  fake.kernel.mutexes.insert(kVersionText);
  EXPECT_TRUE(HandOffToRunningCopy("  \"C:\\My Pads\\Work.qmz\" "));
  EXPECT_EQ(ReadHostFile(fake.HostPath("cmdLine")), "C:\\My Pads\\Work.qmz\r\n");
  // The running copy is looked for by the start of its window title, which is the same with a pad,
  // as in `Quillmarks - [Work.qmz]`, and without one, as in `Quillmarks - [ --- ]`.
  EXPECT_EQ(fake.kernel.drops, std::vector<std::string>{"Quillmarks - ["});
  EXPECT_TRUE(window.messages.empty());
  // The running copy's drop event takes it and leaves nothing behind.
  EXPECT_EQ(TakeHandOverFile(), "C:\\My Pads\\Work.qmz");
  EXPECT_FALSE(Exists("cmdLine"));
}

// The first copy of two started at the same instant may have no window yet when the second
// gives up waiting for it: nothing stays in cmdLine for a later drop to open, and the user is
// told which padfile was not opened.
TEST_F(StartupTest, ASecondCopyThatFindsNoWindowLeavesNothingAndSaysSo) {
  fake.kernel.mutexes.insert(kVersionText);
  fake.kernel.peerExists = false;
  EXPECT_TRUE(HandOffToRunningCopy("\"C:\\Pads\\Other.qmz\""));
  // The attempt is recorded even though no window answers, which shows that the hand-over was
  // tried before the user was told.
  EXPECT_EQ(fake.kernel.drops, std::vector<std::string>{"Quillmarks - ["});
  EXPECT_FALSE(Exists("cmdLine"));
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_NE(window.messages[0].text.find("C:\\Pads\\Other.qmz\r\nwas not opened."), std::string::npos)
      << window.messages[0].text;
  // The box has no owner, since this copy has made no main window that could own it.
  EXPECT_EQ(window.ownedBoxes, std::vector<bool>{false});
}

TEST_F(StartupTest, ASecondCopyWithoutAPadfileSaysSoInEnglish) {
  // None of these passes IsPadfileArgument: there is no argument, the extension is in capitals, or
  // it is another one. So neither a drop nor a hand-over file may result.
  for (const char* arguments : {"", "C:\\Pads\\Work.QMZ", "C:\\Pads\\Notes.txt"}) {
    // The set is replaced, not added to, so each round begins with the running copy's mutex and
    // nothing else.
    fake.kernel.mutexes = {kVersionText};
    fake.kernel.drops.clear();
    window.messages.clear();
    window.ownedBoxes.clear();
    Config().EnglishLang = 0;  // the language is not read before the test
    EXPECT_TRUE(HandOffToRunningCopy(arguments));
    ASSERT_EQ(window.messages.size(), 1u) << arguments;
    EXPECT_EQ(window.messages[0].text, "Quillmarks is already loaded.\r\nCheck Taskmanager to kill it.");
    EXPECT_EQ(window.messages[0].caption, "Previous instance !");
    EXPECT_EQ(window.messages[0].style, 0x50u);
    EXPECT_EQ(window.ownedBoxes, std::vector<bool>{false});
    EXPECT_TRUE(fake.kernel.drops.empty());
    EXPECT_FALSE(Exists("cmdLine"));
  }
}

// Unlike the box about a running copy, this one follows EnglishLang. The name is appended
// unchanged, question marks included, and the caller decides whether the main window owns the box.
TEST_F(StartupTest, AnUnusableNameIsToldInTheLanguageOfTheSettingsWithTheName) {
  const struct {
    int english;
    bool owned;
    const char* start;
  } cases[] = {
      {1, true, "The name of this file has characters that Quillmarks cannot use, and the system "
                "gives no short name for it:\r\n"},
      {0, false, "Le nom de ce fichier a des caractères que Quillmarks ne peut pas utiliser, et le "
                 "système ne lui donne pas de nom court :\r\n"},
  };
  for (const auto& c : cases) {
    window.messages.clear();
    window.ownedBoxes.clear();
    Config().EnglishLang = c.english;
    ShowUnusableName("C:\\Pads\\????.qmz", c.owned);
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].text, std::string(c.start) + "C:\\Pads\\????.qmz");
    EXPECT_EQ(window.messages[0].caption, "Info :");
    EXPECT_EQ(window.ownedBoxes, std::vector<bool>{c.owned});
  }
}

TEST_F(StartupTest, AFirstStartWithoutSettingsIsCentredAndClassic) {
  Start("");
  EXPECT_TRUE(Shell().noSettings);
  EXPECT_FALSE(Shell().settingsLoaded);
  EXPECT_TRUE(Centred());
  EXPECT_EQ(window.rect[3] - window.rect[1], 400);
  EXPECT_EQ(Config().Theme, "Classic");
  EXPECT_EQ(ThemeColors().ListBack, Rgb(176, 196, 222));
  EXPECT_EQ(Config().EnglishLang, 1);
  EXPECT_FALSE(Shell().inTray);
  EXPECT_TRUE(window.mainShown);
  EXPECT_TRUE(Notebook().noPad);
  EXPECT_EQ(window.title, "Quillmarks - [ --- ]");
  EXPECT_TRUE(window.messages.empty());
  EXPECT_EQ(window.timers[kTimerClock], 1000u);
  EXPECT_TRUE(Shell().running);
  EXPECT_FALSE(Shell().minimized);
  // The configuration file is written at exit.
  std::remove(fake.HostPath("Quillmarks.ini").c_str());
  // The start has already written the configuration file. With that one removed, a file found now
  // can only come from the shut-down.
  ShutDown();
  EXPECT_NE(ReadHostFile(fake.HostPath("Quillmarks.ini")).find("[Theme]=Classic\r\n"), std::string::npos);
}

// The stored place counts only with RememberSizePos=1 and a corner inside the work area, whose far
// edges are excluded: Left=1280 or Top=994 is already outside, and so is Left=-10. StartInTray
// counts only when the stored place is used and its value is exactly 1. With Top=994 and
// StartInTray=1 the window is therefore centred and shown, not hidden in the tray.
TEST_F(StartupTest, Placement) {
  struct Case {
    const char* what;
    std::string ini;
    bool centred;
    bool inTray;
  } cases[] = {
      {"placement not remembered", "[RememberSizePos]=0\r\n[Left]=30\r\n[Top]=40\r\n", true, false},
      {"remembered", "[RememberSizePos]=1\r\n[Left]=30\r\n[Top]=40\r\n[Width]=500\r\n[Height]=300\r\n", false,
       false},
      {"corner left of the screen", "[RememberSizePos]=1\r\n[Left]=-10\r\n[Top]=40\r\n[StartInTray]=1\r\n", true,
       false},
      {"corner at the work area's height", "[RememberSizePos]=1\r\n[Left]=30\r\n[Top]=994\r\n[StartInTray]=1\r\n",
       true, false},
      {"corner at the work area's width", "[RememberSizePos]=1\r\n[Left]=1280\r\n[Top]=40\r\n", true, false},
      {"tray without the stored placement", "[RememberSizePos]=0\r\n[StartInTray]=1\r\n", true, false},
      {"tray value other than 1", "[RememberSizePos]=1\r\n[Left]=30\r\n[Top]=40\r\n[StartInTray]=2\r\n", false,
       false},
      {"start in the tray",
       "[RememberSizePos]=1\r\n[Left]=30\r\n[Top]=40\r\n[Width]=500\r\n[Height]=300\r\n[StartInTray]=1\r\n", false,
       true},
  };
  for (const Case& c : cases) {
    Reset();
    window = OwnerWindow{};
    Shell().inTray = true;  // whatever it was, the start decides it
    Start(c.ini);
    EXPECT_TRUE(Shell().settingsLoaded) << c.what;
    EXPECT_FALSE(Shell().noSettings) << c.what;
    EXPECT_EQ(Centred(), c.centred) << c.what;
    if (!c.centred) {
      EXPECT_EQ(window.rect[0], 30) << c.what;
      EXPECT_EQ(window.rect[1], 40) << c.what;
    }
    EXPECT_EQ(Shell().inTray, c.inTray) << c.what;
    EXPECT_EQ(window.mainShown, !c.inTray) << c.what;
    EXPECT_EQ(window.trayIcon, c.inTray) << c.what;
    EXPECT_EQ(window.pumps, c.inTray ? 1 : 0) << c.what;
    // The flag covers the start itself only. It has to be off afterwards in the tray case too, or
    // a later open would not bring the window up.
    EXPECT_FALSE(Shell().startingInTray) << c.what;
  }
  // These look at the window of the last case, which stores 500 by 300. A case added at the end of
  // the table must store the same size. The size is applied even though that start stays in the
  // tray.
  EXPECT_EQ(window.rect[2] - window.rect[0], 500);
  EXPECT_EQ(window.rect[3] - window.rect[1], 300);
}

TEST_F(StartupTest, TopmostHotkeyAndTranslucencyFromTheSettings) {
  Start("[Topmost]=1\r\n[UseHotkey]=1\r\n[HotkeyMod]=3\r\n[HotkeyVk]=75\r\n[Alphablend]=1\r\n");
  EXPECT_EQ(window.buttonImage[12], 11);
  EXPECT_TRUE(window.buttonChecked[12]);
  EXPECT_TRUE(window.topmost);
  EXPECT_EQ(window.hotkeyMod, 3);
  EXPECT_EQ(window.hotkeyVk, 75);
  EXPECT_EQ(window.hotkeyAtom, "Quillmarks 123456");
  // Zero means that no hotkey is registered.
  EXPECT_NE(Shell().hotkey, 0);
  EXPECT_EQ(window.timers[kTimerAlphaWatch], 1000u);
  EXPECT_TRUE(window.layered);
}

TEST_F(StartupTest, FlagsOffLeaveTheButtonAndTheHotkeyAlone) {
  Start("[Topmost]=2\r\n[UseHotkey]=0\r\n[Alphablend]=0\r\n");
  // Asks for the entry's presence, because reading it with brackets would create one, and an
  // untouched button would then look like a button with image 0. Topmost=2 shows that only the
  // value 1 turns the setting on.
  EXPECT_EQ(window.buttonImage.count(12), 0u);
  EXPECT_FALSE(window.buttonChecked[12]);
  EXPECT_FALSE(window.topmost);
  EXPECT_TRUE(window.hotkeyAtom.empty());
  EXPECT_EQ(window.timers.count(kTimerAlphaWatch), 0u);
}

// A combination that cannot be held is told, in the box of the Options window, and the setting
// goes off so that the next write names nothing; the combination itself stays in the file.
TEST_F(StartupTest, AHotkeyThatCannotBeHeldIsToldAndTheSettingGoesOff) {
  struct Case {
    const char* name;
    bool taken;  // by another program
    int mod, vk;
    const char* caption;
    const char* text;
  } cases[] = {
      {"taken elsewhere", true, 2, 65, "Error Info :", "Access denied."},
      {"without Ctrl or Alt", false, 0, 81, "Global hotkey", "A global hotkey needs Ctrl or Alt; F1 to F12 may stand alone."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    window.messages.clear();
    // The window is kept from case to case, so whether it accepts the combination is set anew each
    // time.
    window.hotkeyOk = !c.taken;
    // The error is set in both cases, but only the first shows its text. The second is refused by
    // the program's own rule, so its box must not repeat a system error.
    fake.kernel.lastError = 5;
    Start("[UseHotkey]=1\r\n[HotkeyMod]=" + std::to_string(c.mod) + "\r\n[HotkeyVk]=" + std::to_string(c.vk) +
          "\r\n");
    EXPECT_EQ(Shell().hotkey, 0);
    EXPECT_EQ(window.hotkeyId, 0);
    EXPECT_EQ(window.hotkeyHeld, std::make_pair(0, 0));
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].caption, c.caption);
    EXPECT_EQ(window.messages[0].text, c.text);
    EXPECT_EQ(Config().UseHotkey, 0);
    ASSERT_TRUE(WriteSettings());
    const std::string ini = ReadHostFile(fake.HostPath("Quillmarks.ini"));
    // The switch is written as 0, while the modifier and the key stay as they were read, so the
    // user's choice is not lost when the registration fails.
    EXPECT_NE(ini.find("[UseHotkey]=0\r\n[HotkeyMod]=" + std::to_string(c.mod) + "\r\n[HotkeyVk]=" +
                       std::to_string(c.vk) + "\r\n"),
              std::string::npos)
        << ini;
  }
}

// A padfile on the command line wins over the one in the settings. An argument that is no padfile,
// such as `Command.QMZ`, is ignored and the setting is used, but a padfile argument whose file is
// missing does not fall back to the setting: the program starts empty.
TEST_F(StartupTest, TheStartupPadfile) {
  const std::string fromSetting = Pad("Setting.qmz", "from the setting");
  const std::string fromCommand = Pad("Command.qmz", "from the command line");
  const std::string ini = "[PadFile]=" + fromSetting + "\r\n";
  struct Case {
    std::string arguments;
    const char* title;
  } cases[] = {
      {"", "Quillmarks - [Setting.qmz]"},
      {" \"" + fromCommand + "\" ", "Quillmarks - [Command.qmz]"},
      {fake.Path("Command.QMZ"), "Quillmarks - [Setting.qmz]"},  // not a padfile argument
      {fake.Path("Missing.qmz"), "Quillmarks - [ --- ]"},          // no message either
  };
  for (const Case& c : cases) {
    Reset();
    window = OwnerWindow{};
    Start(ini, c.arguments);
    EXPECT_EQ(window.title, c.title) << c.arguments;
    EXPECT_EQ(window.ErrorBoxes(), 0) << c.arguments;
    EXPECT_EQ(Notebook().view, ViewMode::kToc);
    // Saves while the case's pad is still open, before the next round resets the state. In the
    // last case it runs with no pad open.
    SavePad();
  }
}

// The name `my.notes.qmz` passes as a padfile argument and the file exists, so the refusal comes
// from the opening itself. Unlike a missing file it is told, in a single box.
TEST_F(StartupTest, ARefusedStartupPadfileLeavesTheNoPadState) {
  Pad("my.qmz", "mine");
  const std::string notes = Pad("my.notes.qmz", "notes");
  Start("", notes);
  EXPECT_EQ(window.title, "Quillmarks - [ --- ]");
  EXPECT_TRUE(Notebook().noPad);
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0].caption, "Info");
}

// Opening a padfile normally brings the window out of the tray. During a start in the tray that
// must not happen, and it must work again as soon as the start is over.
TEST_F(StartupTest, StartingInTheTrayOpensThePadfileWithoutShowingTheWindow) {
  const std::string pad = Pad("Work.qmz", "hidden");
  Start("[RememberSizePos]=1\r\n[Left]=30\r\n[Top]=40\r\n[StartInTray]=1\r\n[PadFile]=" + pad + "\r\n");
  EXPECT_FALSE(Notebook().noPad);
  EXPECT_FALSE(window.mainShown);
  EXPECT_TRUE(Shell().inTray);
  EXPECT_FALSE(Shell().startingInTray);
  // A later open from the tray brings the window back.
  OpenPadFile(pad);
  EXPECT_TRUE(window.mainShown);
  EXPECT_FALSE(Shell().inTray);
}

// No padfile is opened here, so the start has to end its tray phase by itself; otherwise the first
// file opened later would stay hidden.
TEST_F(StartupTest, AStartInTheTrayWithoutPadfileStillRestoresForALaterOpen) {
  const std::string pad = Pad("Work.qmz", "later");
  Start("[RememberSizePos]=1\r\n[Left]=30\r\n[Top]=40\r\n[StartInTray]=1\r\n");
  EXPECT_TRUE(Notebook().noPad);
  EXPECT_FALSE(window.mainShown);
  OpenPadFile(pad);  // a file handed over while the window is still in the tray
  EXPECT_TRUE(window.mainShown);
  EXPECT_FALSE(Notebook().noPad);
}

// The menu bar and the band take the user theme's colours from the start, with or without a
// pad; a theme file that cannot be read is reported once and leaves Classic's colours.
TEST_F(StartupTest, AUserThemeShowsFromTheStart) {
  // Holds the built-in colours that the cases without a theme file must end up with.
  ThemeColorSet classic;
  ASSERT_TRUE(BuiltInScheme("Classic", classic));
  struct Case {
    bool themeFile, pad;
    Color listBack, toolbar;
    int boxes;
  } cases[] = {
      {true, false, 11, 20, 0},
      {true, true, 11, 20, 0},
      {false, false, classic.ListBack, classic.ToolbarColor, 1},
      {false, true, classic.ListBack, classic.ToolbarColor, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.themeFile) + " " + std::to_string(c.pad));
    Reset();
    // The window is not renewed between cases, so the colours of the case before are wiped; what
    // is found later was set by this start.
    window.menuBar = window.background = 0;
    std::filesystem::remove_all(fake.HostPath("Themes"));
    // The error boxes add up over the cases, so each case counts only the ones that came after
    // this point.
    const int boxesBefore = window.ErrorBoxes();
    if (c.themeFile) {
      std::filesystem::create_directory(fake.HostPath("Themes"));
      // One colour to a line: the first line, 11, is the list background and the tenth, 20, is the
      // toolbar.
      WriteHostFile(fake.HostPath("Themes/Mine.rgb"), "11\r\n12\r\n13\r\n14\r\n15\r\n16\r\n17\r\n18\r\n19\r\n20\r\n");
    }
    std::string ini = "[Theme]=~User~\r\n[ThemeFile]=.\\Themes\\Mine.rgb\r\n";
    if (c.pad) ini += "[PadFile]=" + Pad("Work.qmz", "coloured") + "\r\n";
    Start(ini);
    EXPECT_EQ(Notebook().noPad, !c.pad);
    EXPECT_EQ(ThemeColors().ListBack, c.listBack);
    EXPECT_EQ(ThemeColors().ToolbarColor, c.toolbar);
    EXPECT_EQ(window.menuBar, c.listBack);
    EXPECT_EQ(window.background, c.listBack);
    // Both this flag and the theme setting stay on the user theme even when its file could not be
    // read and Classic's colours are shown, so the choice survives in the settings.
    EXPECT_TRUE(Appearance().userTheme);
    EXPECT_EQ(window.ErrorBoxes() - boxesBefore, c.boxes);
    EXPECT_EQ(Config().Theme, "~User~");
  }
}

// The start-up writes the settings with the window where it put it (not where the window was
// made): a missing file is made, and a file that already holds them is not written again.
TEST_F(StartupTest, TheStartupWritesTheSettingsWithTheWindowsPlace) {
  const std::string path = fake.HostPath("Quillmarks.ini");
  struct Case {
    const char* what;
    std::string ini;
    const char* placement;
  } cases[] = {
      {"no file", "", "[Left]=440\r\n[Top]=297\r\n[Width]=400\r\n[Height]=400\r\n"},
      {"remembered", "[RememberSizePos]=1\r\n[Left]=30\r\n[Top]=40\r\n[Width]=500\r\n[Height]=300\r\n",
       "[Left]=30\r\n[Top]=40\r\n[Width]=500\r\n[Height]=300\r\n"},
      {"not remembered", "[RememberSizePos]=0\r\n[Left]=30\r\n[Top]=40\r\n[Width]=500\r\n[Height]=300\r\n",
       "[Left]=440\r\n[Top]=297\r\n[Width]=400\r\n[Height]=400\r\n"},
  };
  for (const Case& c : cases) {
    Reset();
    window = OwnerWindow{};
    std::remove(path.c_str());
    if (!c.ini.empty()) WriteHostFile(path, c.ini);
    LoadStartupSettings();
    // The preparation alone writes the file. In the last case the stored 30, 40, 500 and 300 are
    // replaced by the centred 440, 297, 400 and 400, because the file records where the window
    // really is.
    PrepareStartupWindow("");  // before the window shows
    const std::string written = ReadHostFile(path);
    EXPECT_NE(written.find(c.placement), std::string::npos) << c.what << ":\n" << written;
    EXPECT_TRUE(window.messages.empty()) << c.what;

    // The next start finds them as it would write them.
    Reset();
    window = OwnerWindow{};
    // Cleared so that only this start's changes count. Start puts the file back through
    // WriteHostFile, which does not enter this record.
    fake.files.mutations.clear();
    Start(written);
    EXPECT_EQ(ReadHostFile(path), written) << c.what;
    // Equal contents alone would not show that the file was left untouched, since a rewrite with
    // the same text looks the same. The record of changes tells the two apart.
    for (const test::Mutation& m : fake.files.mutations)
      EXPECT_EQ(m.path.find("Quillmarks.ini"), std::string::npos) << c.what << ": " << m.Describe();
  }
}

// Without a padfile to open the window shows the empty program, as a closed pad leaves it,
// before it is shown: the title, the menus and buttons of no pad, no padfile kept.
TEST_F(StartupTest, WithoutAPadTheEmptyProgramIsSetUpBeforeTheWindowShows) {
  // The second text names a padfile that does not exist; it has to end in the same state as no
  // settings at all, and without a message.
  for (const std::string& ini : {std::string(), std::string("[PadFile]=") + fake.Path("Missing.qmz") + "\r\n"}) {
    Reset();
    window = OwnerWindow{};
    std::remove(fake.HostPath("Quillmarks.ini").c_str());
    if (!ini.empty()) WriteHostFile(fake.HostPath("Quillmarks.ini"), ini);
    LoadStartupSettings();
    // FinishStartup is deliberately not called, so what follows is the state before the window is
    // shown.
    const StartupPlan plan = PrepareStartupWindow("");
    EXPECT_EQ(plan.padfile, "") << ini;
    EXPECT_EQ(window.title, "Quillmarks - [ --- ]") << ini;
    EXPECT_TRUE(Notebook().noPad) << ini;
    EXPECT_EQ(Pads().padfilePath, "") << ini;
    EXPECT_FALSE(window.menuEnabled[kCmdSave]) << ini;
    EXPECT_TRUE(window.menuEnabled[kCmdOpen]) << ini;
    EXPECT_TRUE(window.messages.empty()) << ini;
  }
}

TEST_F(StartupTest, ShutDownKeepsTheShownPageInItsNoteBeforeSaving) {
  const std::string pad = Pad("Work.qmz", "before");
  Start("[PadFile]=" + pad + "\r\n");
  ASSERT_FALSE(Notebook().noPad);
  Notebook().view = ViewMode::kPage;
  fake.list.Select(-1);  // no selection: row 0
  // The text is only in the page control so far. It has to pass into the selected row's note and
  // from there into the padfile: row 0 is note 1, which is then checked in memory and on disk.
  fake.page.text = "typed before exit";
  std::remove(fake.HostPath("Quillmarks.ini").c_str());

  ShutDown();

  EXPECT_EQ(fake.list.Selected(), 0);
  EXPECT_EQ(ReadNote(1).Text(), "typed before exit");
  EXPECT_EQ(Note1OnDisk("Work.qmz"), "typed before exit");
  EXPECT_NE(ReadHostFile(fake.HostPath("Quillmarks.ini")).find("[PadFile]="), std::string::npos);
  // Once only: the end of a Windows session and the end of the loop do not both run it.
  std::remove(fake.HostPath("Quillmarks.ini").c_str());
  // The file removed just before must stay away, which shows that a second call does nothing.
  ShutDown();
  EXPECT_FALSE(Exists("Quillmarks.ini"));
}

TEST_F(StartupTest, ShutDownInTheTableOfContentsLeavesThePageAlone) {
  const std::string pad = Pad("Work.qmz", "kept");
  Start("[PadFile]=" + pad + "\r\n");
  // The start leaves the table of contents in view, so this text belongs to no note. Storing it at
  // exit would overwrite "kept".
  fake.page.text = "not stored";
  ShutDown();
  EXPECT_EQ(Note1OnDisk("Work.qmz"), "kept");
}

TEST_F(StartupTest, ExitCleanupStopsTimersAndReleasesTheHotkey) {
  Start("[UseHotkey]=1\r\n[HotkeyMod]=2\r\n[HotkeyVk]=65\r\n[Alphablend]=1\r\n");
  // Without a registered hotkey the zero checked after the clean-up would prove nothing.
  ASSERT_NE(Shell().hotkey, 0);
  // Each timer number from 0 to 10 is set, including those the start did not use, so the check
  // covers the whole range and not just the clock and the translucency watch.
  for (int t = 0; t <= 10; ++t) window.timers[t] = 1000;
  ExitCleanup();
  for (int t = 0; t <= 10; ++t) EXPECT_EQ(window.timers.count(t), 0u) << t;
  EXPECT_EQ(Shell().hotkey, 0);
  EXPECT_EQ(window.hotkeyId, 0);
  EXPECT_FALSE(window.trayIcon);
}

}  // namespace
}  // namespace qm
