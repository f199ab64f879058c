// The configuration file: reading rules, writing rules, round trips and safe replacement.
#include "settings/settings.h"
#include "ui/settings_file.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <filesystem>
#include <sstream>

#include "appearance/theme.h"
#include "fake_platform.h"
#include "base/ids.h"
#include "pad/padfile.h"
#include "ui/shell_state.h"

namespace qm {
namespace {

const std::string kTools = R"(C:\Tools\)";

// The value of "[Key]=" in a written file, or "<missing>".
std::string LineValue(const std::string& text, const std::string& key) {
  // The key is passed with its brackets and without the "=", and the first matching line decides.
  // For "[Left]" the first seven characters are compared, and the value starts at index 7.
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // getline splits at the line feed and leaves the carriage return of a CR LF on the line. Kept,
    // it would turn the value "0" into "0\r" and fail each comparison.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.compare(0, key.size() + 1, key + "=") == 0) return line.substr(key.size() + 1);
  }
  // Kept apart from an empty value: a line "[Theme]=" gives "", while a file without that line
  // gives this text.
  return "<missing>";
}

// A write with the program in C:\Tools\ and the window at the given placement.
SettingsWriteContext Context(int left = 0, int top = 0, int width = 0, int height = 0) {
  SettingsWriteContext context;
  context.programFolder = kTools;
  // FormatSettings writes [Left] to [Height] from these four numbers, not from the fields of
  // Settings. A test that compares placements has to pass them in here.
  context.left = left, context.top = top, context.width = width, context.height = height;
  return context;
}

// The settings come in by non-const reference because FormatSettings may rewrite some of them, as
// PathRules checks for ExportDir and AudioDir. The flag it reports is dropped here;
// OpenLastWritesTheOpenPad calls FormatSettings itself to look at it.
std::string Write(Settings& s, const SettingsWriteContext& context = Context()) {
  bool openFolderIsProgram = false;
  return FormatSettings(s, context, openFolderIsProgram);
}

struct NumberCase {
  const char* text;
  // A pointer to member lets one table cover many int fields. It need not be the field the text
  // names: the LoupeHeight line is also checked against LoupeWidth, which must stay as it was.
  int Settings::*field;
  int expected;
};

TEST(SettingsRead, NumberLines) {
  // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3, while -2.49 gives -2. Reading
  // stops at the first character that does not fit, so 12px gives 12, and a text that does not
  // start as a number, +5 included, gives 0. HotkeyMod is clamped to 0..7 and not masked: 9 gives
  // 7, where a mask of three bits would give 1.
  const NumberCase cases[] = {
      {"[Topmost]", &Settings::Topmost, 0},  // no "=" reads as "0"
      {"  [FontSize]= 12  ", &Settings::FontSize, 12},
      {"\t[FontSize]=\t 12\t", &Settings::FontSize, 12},
      {"[FontSize]=9.6", &Settings::FontSize, 10},
      {"[FontSize]=9.4", &Settings::FontSize, 9},
      {"[FontSize]=2.5", &Settings::FontSize, 3},
      {"[FontSize]=-2.5", &Settings::FontSize, -3},
      {"[FontSize]=-2.49", &Settings::FontSize, -2},
      {"[FontSize]=abc", &Settings::FontSize, 0},
      {"[FontSize]=", &Settings::FontSize, 0},
      {"[FontSize]=+5", &Settings::FontSize, 0},
      {"[FontSize]=-", &Settings::FontSize, 0},
      {"[Left]=-8", &Settings::Left, -8},
      {"[Left]=12px", &Settings::Left, 12},
      {"[Left]=1=2", &Settings::Left, 1},
      {"[Left] =  7", &Settings::Left, 7},
      {"[Left]=99999999999999999999", &Settings::Left, INT_MAX},
      {"[Left]=-99999999999999999999", &Settings::Left, INT_MIN},
      {"junk [Width]=4", &Settings::Width, 4},  // the key may stand anywhere
      {"[topmost]=1", &Settings::Topmost, 77},  // case matters
      {"[Top most]=1", &Settings::Topmost, 77},
      {"[LoupeHeight]=300", &Settings::LoupeHeight, 300},
      {"[LoupeHeight]=300", &Settings::LoupeWidth, 77},
      // Choices of two outside their values are the nearest of them; flags are left as read
      // (off unless 1), HotkeyMod is held to its three bits.
      {"[OpenLast]=7", &Settings::OpenLast, 1},
      {"[OpenLast]=-2", &Settings::OpenLast, 0},
      {"[OpenLast]=1", &Settings::OpenLast, 1},
      {"[UseLongDate]=-3", &Settings::UseLongDate, 0},
      {"[UseLongDate]=99999999999", &Settings::UseLongDate, 1},
      {"[DateFirst]=5", &Settings::DateFirst, 1},
      {"[DateFirst]=0", &Settings::DateFirst, 0},
      {"[HotkeyMod]=9", &Settings::HotkeyMod, 7},
      {"[HotkeyMod]=-1", &Settings::HotkeyMod, 0},
      {"[HotkeyMod]=6", &Settings::HotkeyMod, 6},
      {"[Sticky]=2", &Settings::Sticky, 2},
      {"[Topmost]=-1", &Settings::Topmost, -1},
  };
  for (const NumberCase& c : cases) {
    Settings s;
    // Neither a default nor a value expected from a recognised key, so 77 afterwards means that
    // the line did not set the field, and 0 means that it was set to 0.
    s.*c.field = 77;
    ApplySettingsText(s, c.text, kTools);
    EXPECT_EQ(s.*c.field, c.expected) << c.text;
  }
}

struct TextCase {
  const char* text;
  // A function instead of a pointer to member, because an array element such as MRU[4] cannot be
  // named by a pointer to member. Lambdas without captures convert to this type.
  std::string& (*field)(Settings&);
  const char* expected;
};

TEST(SettingsRead, TextLines) {
  // The return type has to be spelled out. Without it the lambda would return a copy of the
  // string, and would not convert to the function pointer in TextCase.
  auto theme = [](Settings& s) -> std::string& { return s.Theme; };
  auto font = [](Settings& s) -> std::string& { return s.Font; };
  auto browser = [](Settings& s) -> std::string& { return s.Browser; };
  auto mru1 = [](Settings& s) -> std::string& { return s.MRU[0]; };
  auto mru5 = [](Settings& s) -> std::string& { return s.MRU[4]; };
  auto pad = [](Settings& s) -> std::string& { return s.PadFile; };
  auto themeFile = [](Settings& s) -> std::string& { return s.ThemeFile; };
  auto exportDir = [](Settings& s) -> std::string& { return s.ExportDir; };
  auto audioDir = [](Settings& s) -> std::string& { return s.AudioDir; };
  // Only some relative forms become absolute. PadFile and MRU need a bare name behind ".\",
  // ThemeFile needs ".\Themes\" in exactly that case, and the two folders need ".\" alone.
  // Anything else, such as .\sub\notes.qmz, is kept as it was read. The brackets belong to the
  // key, so [ThemeFile] does not set Theme.
  const TextCase cases[] = {
      {"[Theme]", theme, "0"},
      {"[Theme]=Deepsky", theme, "Deepsky"},
      {"[ThemeFile]=x.rgb", theme, "untouched"},
      {"  [Font]=  Courier New \t", font, "Courier New"},
      {R"([Browser]=C:\a=b\fox.exe)", browser, R"(C:\a=b\fox.exe)"},
      {R"([MRU 1]=D:\a.qmz)", mru1, R"(D:\a.qmz)"},
      {R"([MRU 5]=D:\e.qmz)", mru5, R"(D:\e.qmz)"},
      {R"([MRU1]=D:\a.qmz)", mru1, "untouched"},
      // Stored relative paths, program in C:\Tools\.
      {R"([PadFile]=.\notes.qmz)", pad, R"(C:\Tools\notes.qmz)"},
      {R"([PadFile]=.\sub\notes.qmz)", pad, R"(.\sub\notes.qmz)"},
      {R"([PadFile]=..\notes.qmz)", pad, R"(..\notes.qmz)"},
      {R"([MRU 1]=.\b.qmz)", mru1, R"(C:\Tools\b.qmz)"},
      {R"([ThemeFile]=.\Themes\Blue.rgb)", themeFile, R"(C:\Tools\Themes\Blue.rgb)"},
      {R"([ThemeFile]=.\Blue.rgb)", themeFile, R"(.\Blue.rgb)"},
      {R"([ThemeFile]=.\themes\Blue.rgb)", themeFile, R"(.\themes\Blue.rgb)"},
      {R"([ExportDir]=.\)", exportDir, R"(C:\Tools\)"},
      {R"([ExportDir]=.\Export\)", exportDir, R"(.\Export\)"},
      {R"([AudioDir]=.\)", audioDir, R"(C:\Tools\)"},
  };
  for (const TextCase& c : cases) {
    Settings s;
    // Stands for "not set by this line". The rows with [MRU1], which lacks the blank, and with
    // [ThemeFile] read through Theme expect it back.
    c.field(s) = "untouched";
    ApplySettingsText(s, c.text, kTools);
    EXPECT_EQ(c.field(s), c.expected) << c.text;
  }
}

TEST(SettingsRead, ValueHoldingAKeyNameSetsThatKeyToo) {
  Settings s;
  // Any value but 0 would do. The key is found inside the path too, and what is read for it is no
  // number, so Top goes from 5 to 0 while PadFile still gets the whole path.
  s.Top = 5;
  ApplySettingsText(s, R"([PadFile]=C:\[Top]\a.qmz)", kTools);
  EXPECT_EQ(s.PadFile, R"(C:\[Top]\a.qmz)");
  EXPECT_EQ(s.Top, 0);
}

TEST(SettingsRead, LineEndsAndRepeatedKeys) {
  Settings s;
  // Differs from the default Tahoma, so the check at the end would also notice a reader that
  // resets absent keys to their defaults.
  s.Font = "Arial";
  // CR alone, CR LF, an empty line, a last line without end; the last [Left] wins.
  ApplySettingsText(s, "[Left]=1\r[Top]=2\r\n\r\n[Width]=3\r\n[Left]=4\r\n[Height]=5", kTools);
  EXPECT_EQ(s.Left, 4);
  EXPECT_EQ(s.Top, 2);
  EXPECT_EQ(s.Width, 3);
  EXPECT_EQ(s.Height, 5);
  EXPECT_EQ(s.Font, "Arial");  // absent keys keep their values
}

// Declared ahead because the next test needs it before its definition beside the round trip tests.
Settings Unusual();  // every key away from its default, below

TEST(SettingsRead, LineFeedsAloneEndLinesAsCrLfDoes) {
  Settings s;
  ApplySettingsText(s, "[Left]=1\n[Top]=2", kTools);
  EXPECT_EQ(s.Left, 1);
  EXPECT_EQ(s.Top, 2);

  // A whole file saved by an editor that writes LF: the same settings as the file we write, and
  // no value keeps a line feed that the next write would put back into the file.
  Settings original = Unusual();
  // With OpenLast on, the writer would take [PadFile] from the open folder and name in the
  // context, which are not set here, and the comparison with the original would fail on PadFile.
  original.OpenLast = 0;
  std::string text = Write(original, Context(original.Left, original.Top, original.Width, original.Height));
  // Dropping each CR leaves one LF at the end of a line, so the line count stays the same as in
  // the written text.
  std::string lf;
  for (char c : text)
    if (c != '\r') lf += c;
  Settings back;
  // One for each line FormatSettings writes. The end of the last line does not count as the start
  // of a 42nd. A new key changes this number as well as the text in
  // DefaultsGiveTheFortyOneLinesInOrder.
  EXPECT_EQ(ApplySettingsText(back, lf, kTools), 41);
  EXPECT_TRUE(back == original) << lf;
  EXPECT_EQ(Write(back, Context(back.Left, back.Top, back.Width, back.Height)), text);
}

// Making paths absolute is not tied to the key being read. Paths already in memory are converted
// as soon as the text holds one line, even a line that sets nothing, while an empty text leaves
// them relative.
TEST(SettingsRead, PathsBecomeAbsoluteAfterAnyLineAndLinesAreCounted) {
  Settings s;
  s.PadFile = R"(.\x.qmz)";
  s.AudioDir = R"(.\)";
  EXPECT_EQ(ApplySettingsText(s, "", kTools), 0);
  EXPECT_EQ(s.PadFile, R"(.\x.qmz)");  // no line, no rule

  EXPECT_EQ(ApplySettingsText(s, "not a setting", kTools), 1);
  EXPECT_EQ(s.PadFile, R"(C:\Tools\x.qmz)");
  EXPECT_EQ(s.AudioDir, kTools);
  // CR LF counts as one line end and a lone CR as another, so a, b and c make three lines, and the
  // final CR LF adds no fourth.
  EXPECT_EQ(ApplySettingsText(s, "a\r\nb\rc\r\n", kTools), 3);
}

// The whole text is compared, so spelling, order and line ends are all fixed. The reader is
// case-sensitive, so a key respelled here, such as [Fontweight] or [onStartHideMain], would no
// longer be found in files written before.
TEST(SettingsWrite, DefaultsGiveTheFortyOneLinesInOrder) {
  Settings s;
  EXPECT_EQ(Write(s, Context(10, 20, 300, 400)),
            "[EnglishLang]=1\r\n[Theme]=\r\n[ThemeFile]=\r\n[Topmost]=0\r\n[OpenLast]=0\r\n"
            "[AutoStart]=0\r\n[RememberSizePos]=0\r\n[SystemTray]=0\r\n[Alphablend]=0\r\n"
            "[Sticky]=0\r\n[StartInTray]=0\r\n[UseHotkey]=0\r\n[HotkeyMod]=0\r\n[HotkeyVk]=0\r\n"
            "[Left]=10\r\n[Top]=20\r\n[Width]=300\r\n[Height]=400\r\n[PadFile]=\r\n"
            "[Font]=Tahoma\r\n[FontSize]=8\r\n[Fontweight]=700\r\n[Fontflags]=0\r\n"
            "[Browser]=\r\n[BrowserAlways]=0\r\n[onStartHideMain]=0\r\n[UseSysDate]=0\r\n"
            "[UseLongDate]=0\r\n[UseSysTime]=0\r\n[DateFirst]=0\r\n[MRU 1]=\r\n[MRU 2]=\r\n"
            "[MRU 3]=\r\n[MRU 4]=\r\n[MRU 5]=\r\n[LoupeWidth]=180\r\n[LoupeHeight]=180\r\n"
            "[ExportDir]=\r\n[AudioDir]=\r\n[presetMP3]=\r\n[presetWAV]=\r\n");
}

struct WriteCase {
  const char* key;
  std::string& (*field)(Settings&);
  const char* value;
  const char* written;
  // Held apart from the written text because the two can differ. ExportDir and AudioDir become
  // relative in the Settings object itself, while PadFile, MRU and ThemeFile are shortened in the
  // output alone.
  const char* inMemoryAfter;
};

TEST(SettingsWrite, PathRules) {
  auto pad = [](Settings& s) -> std::string& { return s.PadFile; };
  auto themeFile = [](Settings& s) -> std::string& { return s.ThemeFile; };
  auto mru2 = [](Settings& s) -> std::string& { return s.MRU[1]; };
  auto exportDir = [](Settings& s) -> std::string& { return s.ExportDir; };
  auto audioDir = [](Settings& s) -> std::string& { return s.AudioDir; };
  auto browser = [](Settings& s) -> std::string& { return s.Browser; };
  const WriteCase cases[] = {
      {"[ExportDir]", exportDir, R"(C:\Tools\Export\)", R"(.\Export\)", R"(.\Export\)"},
      {"[AudioDir]", audioDir, R"(C:\Tools\)", R"(.\)", R"(.\)"},
      {"[AudioDir]", audioDir, R"(c:\tools\Rec\)", R"(c:\tools\Rec\)", R"(c:\tools\Rec\)"},
      {"[ThemeFile]", themeFile, R"(C:\Tools\Themes\Blue.rgb)", R"(.\Themes\Blue.rgb)",
       R"(C:\Tools\Themes\Blue.rgb)"},
      {"[ThemeFile]", themeFile, R"(D:\Blue.rgb)", R"(D:\Blue.rgb)", R"(D:\Blue.rgb)"},
      {"[PadFile]", pad, R"(C:\Tools\x.qmz)", R"(.\x.qmz)", R"(C:\Tools\x.qmz)"},
      {"[PadFile]", pad, R"(C:\Tools\sub\a.qmz)", R"(C:\Tools\sub\a.qmz)", R"(C:\Tools\sub\a.qmz)"},
      {"[PadFile]", pad, R"(c:\tools\x.qmz)", R"(c:\tools\x.qmz)", R"(c:\tools\x.qmz)"},
      {"[MRU 2]", mru2, R"(C:\Tools\m.qmz)", R"(.\m.qmz)", R"(C:\Tools\m.qmz)"},
      {"[MRU 2]", mru2, R"(C:\Tools\sub\m.qmz)", R"(C:\Tools\sub\m.qmz)", R"(C:\Tools\sub\m.qmz)"},
      {"[Browser]", browser, R"(C:\Tools\fox.exe)", R"(C:\Tools\fox.exe)", R"(C:\Tools\fox.exe)"},
  };
  for (const WriteCase& c : cases) {
    Settings s;
    c.field(s) = c.value;
    // The write has to come before the check of the field, since it is the write that may change
    // the field.
    EXPECT_EQ(LineValue(Write(s), c.key), c.written) << c.value;
    EXPECT_EQ(c.field(s), c.inMemoryAfter) << c.value;
  }
}

TEST(SettingsWrite, NumbersArePlainDecimal) {
  Settings s;
  s.Fontflags = -5;
  // The largest int: all ten digits have to come out, with no grouping and no exponent.
  s.HotkeyVk = 2147483647;
  const std::string text = Write(s);
  EXPECT_EQ(LineValue(text, "[Fontflags]"), "-5");
  EXPECT_EQ(LineValue(text, "[HotkeyVk]"), "2147483647");
}

TEST(SettingsWrite, OpenLastWritesTheOpenPad) {
  // With OpenLast on, [PadFile] is made of openFolder and openName and not of the setting. The
  // flag reports that openFolder was spelled as the program folder, so the third row, already
  // ".\", gives the same line as the first but reports false.
  struct Case {
    const char* openFolder;
    const char* written;
    bool folderIsProgram;
  } cases[] = {
      {R"(C:\Tools\)", R"(.\Work.qmz)", true},
      {R"(D:\Pads\)", R"(D:\Pads\Work.qmz)", false},
      {R"(.\)", R"(.\Work.qmz)", false},  // already made relative by an earlier write
  };
  for (const Case& c : cases) {
    Settings s;
    s.OpenLast = 1;
    s.PadFile = R"(D:\Chosen.qmz)";
    SettingsWriteContext context = Context();
    context.openFolder = c.openFolder;
    context.openName = "Work.qmz";
    // Starts as the opposite of what is expected, so FormatSettings has to store the flag in both
    // directions to pass.
    bool folderIsProgram = !c.folderIsProgram;
    EXPECT_EQ(LineValue(FormatSettings(s, context, folderIsProgram), "[PadFile]"), c.written);
    EXPECT_EQ(folderIsProgram, c.folderIsProgram) << c.openFolder;
    // The pad chosen in the settings must survive, although another one went into the file.
    EXPECT_EQ(s.PadFile, R"(D:\Chosen.qmz)");
  }
}

// A key left at its default would pass the round trip even if it were never written, so a new
// setting needs a value here as well. The value must also be one the reader keeps: HotkeyMod
// within 0..7, and 0 or 1 for the choices of two.
Settings Unusual() {
  Settings s;
  s.EnglishLang = 0;
  s.Theme = "~User~";
  s.ThemeFile = R"(C:\Tools\Themes\Blue.rgb)";
  s.Topmost = s.OpenLast = s.AutoStart = s.RememberSizePos = s.SystemTray = 1;
  s.Alphablend = s.Sticky = s.StartInTray = s.UseHotkey = 1;
  s.HotkeyMod = 6;
  s.HotkeyVk = 81;
  s.Left = -7;
  s.Top = 33;
  s.Width = 640;
  s.Height = 480;
  // Lies directly in the program folder, so it is written as .\notes.qmz and has to come back
  // absolute.
  s.PadFile = R"(C:\Tools\notes.qmz)";
  s.Font = "Courier New";
  s.FontSize = 11;
  s.Fontweight = 400;
  // Goes into the file as decimal 65553.
  s.Fontflags = 0x10011;
  s.Browser = R"(C:\Program Files\fox.exe)";
  s.BrowserAlways = s.onStartHideMain = s.UseSysDate = s.UseLongDate = s.UseSysTime = 1;
  s.DateFirst = 1;
  for (int i = 0; i < 5; ++i) s.MRU[i] = R"(D:\Pads\)" + std::to_string(i) + ".qmz";
  // One recent file in the program folder among four outside it, so that both forms of an MRU line
  // are covered.
  s.MRU[2] = R"(C:\Tools\two.qmz)";
  s.LoupeWidth = 250;
  s.LoupeHeight = 120;
  s.ExportDir = R"(D:\Out\)";
  s.AudioDir = R"(.\Rec\)";
  s.presetMP3 = "--preset phon+";
  s.presetWAV = "Phone";
  return s;
}

TEST(SettingsRoundTrip, WriteThenReadGivesEqualSettings) {
  Settings original = Unusual();
  original.OpenLast = 0;  // PadFile from the setting itself
  // The placement comes from the context, so the original's own numbers are handed over; otherwise
  // Left to Height would come back as 0.
  const std::string text =
      Write(original, Context(original.Left, original.Top, original.Width, original.Height));
  Settings back;
  ApplySettingsText(back, text, kTools);
  EXPECT_TRUE(back == original) << text;
  // Guards the check above: an operator== that calls everything equal would pass that one and fail
  // here.
  EXPECT_FALSE(back == Settings());
}

TEST(SettingsRoundTrip, LongPathsAreKeptWhole) {
  Settings original;
  // 307 characters in all, past the 260 at which ReadSettings refuses a path. ApplySettingsText
  // and FormatSettings themselves must not cut or refuse it.
  original.PadFile = R"(D:\)" + std::string(300, 'p') + ".qmz";
  original.MRU[0] = R"(C:\Tools\)" + std::string(300, 'm') + R"(\a.qmz)";
  original.ExportDir = R"(E:\)" + std::string(300, 'e') + "\\";
  Settings back;
  ApplySettingsText(back, Write(original), kTools);
  EXPECT_EQ(back.PadFile, original.PadFile);
  EXPECT_EQ(back.MRU[0], original.MRU[0]);
  EXPECT_EQ(back.ExportDir, original.ExportDir);
}

// File-level behaviour on the fake platform; the program folder is the temporary folder.
class SettingsFile : public ::testing::Test {
 protected:
  // Config, Shell and Pads outlive a single test, so they are reset before it, against what others
  // left, and after it, for those that follow.
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    SetDefaultSettings();
    Shell() = ShellState();
    Pads() = PadPaths();
  }
  std::string IniOnDisk() const { return test::ReadHostFile(p.HostPath(kSettingsFileName)); }
  // The new text goes to a file of this name, which then replaces the settings file. It must be
  // gone after a successful write and after a failed one.
  bool TempLeft() const { return std::filesystem::exists(p.HostPath(kSettingsTempName)); }

  test::FakePlatform p;
};

TEST_F(SettingsFile, ReadAppliesTheFileAgainstTheProgramFolder) {
  test::WriteHostFile(p.HostPath(kSettingsFileName),
                      "[FontSize]=12\r\n[PadFile]=.\\Work.qmz\r\n[Alphablend]=1");
  ReadSettings();
  EXPECT_EQ(p.window.timers.count(kTimerAlphaWatch), 1u);  // translucency watch follows the new setting
  EXPECT_EQ(Config().FontSize, 12);
  EXPECT_EQ(Config().PadFile, p.folder + "Work.qmz");
  EXPECT_EQ(p.window.ErrorBoxes(), 0);
}

// The file keeps long lines whole, but a path the system's calls cannot take is not passed
// on: each one over 260 characters is named in a box and left empty; the rest is read.
TEST_F(SettingsFile, ReadRefusesEveryPathOver260CharactersWithABox) {
  // 3 + 580 + 4 = 587 characters. Together with the 260 and the 265 below, this puts one path on
  // the limit and two beyond it.
  const std::string pad = "D:\\" + std::string(580, 'p') + ".qmz";
  const std::string recent = "D:\\" + std::string(253, 'r') + ".qmz";  // 260: still taken
  const std::string browser = "C:\\" + std::string(258, 'b') + ".exe";  // 265
  test::WriteHostFile(p.HostPath(kSettingsFileName), "[PadFile]=" + pad + "\r\n[MRU 1]=" + recent +
                                                         "\r\n[Browser]=" + browser +
                                                         "\r\n[FontSize]=12\r\n[Font]=" + std::string(300, 'f'));
  ASSERT_EQ(recent.size(), 260u);
  ReadSettings();
  ASSERT_EQ(p.window.messages.size(), 2u);
  const char* keys[] = {"[PadFile]", "[Browser]"};
  // The boxes come for PadFile first and Browser second. The recent file of exactly 260
  // characters, which stands between them in the file, gets none.
  for (int i = 0; i < 2; ++i) {
    const std::string& text = p.window.messages[size_t(i)].text;
    EXPECT_EQ(text.rfind("A path in the settings is longer than 260 characters.", 0), 0u) << text;
    EXPECT_NE(text.find(keys[i]), std::string::npos) << text;
    EXPECT_NE(text.find("It is not used."), std::string::npos) << text;
  }
  EXPECT_EQ(Config().PadFile, "");
  EXPECT_EQ(Config().Browser, "");
  EXPECT_EQ(Config().MRU[0], recent);
  EXPECT_EQ(Config().Font, std::string(300, 'f')) << "not a path";
  EXPECT_EQ(Config().FontSize, 12);
}

TEST_F(SettingsFile, UnreadableFileShowsErrorAndChangesNothing) {
  struct Case {
    const char* name;
    size_t size;  // 0: no file
    const char* firstLine;
  } cases[] = {{"missing", 0, "File not found."},
               {"oversized", kMaxSettingsFileBytes + 1, "The file is too large to be a settings file."}};
  for (const Case& c : cases) {
    Reset();
    p.window.messages.clear();
    // The file starts with a valid line. Had any part of the oversized file been applied, Left
    // would be 3 and not the 42 set below.
    if (c.size) test::WriteHostFile(p.HostPath(kSettingsFileName), "[Left]=3\r\n" + std::string(c.size, 'x'));
    Config().Left = 42;
    Config().Alphablend = 1;
    // Cleared so that a timer found after the read can only have been started by ReadSettings,
    // which applies the settings in memory even when the file fails.
    p.window.timers.clear();
    ReadSettings();
    EXPECT_EQ(p.window.ErrorBoxes(), 1) << c.name;
    ASSERT_FALSE(p.window.messages.empty());
    EXPECT_EQ(p.window.messages.back().text, std::string(c.firstLine) + "\r\n" + p.folder + kSettingsFileName)
        << c.name;
    EXPECT_EQ(p.window.timers.count(kTimerAlphaWatch), 1u) << c.name;  // applied even so
    Settings expected;
    expected.Left = 42;
    expected.Alphablend = 1;
    EXPECT_TRUE(Config() == expected) << c.name;
  }
}

TEST_F(SettingsFile, WriteUsesTheWindowPlacement) {
  struct Case {
    bool minimized;
    int tray[4];  // left, top, right, bottom remembered at the last trip to the tray
    // Width and height are differences. A visible window gives 500 - 100 = 400 and ignores the
    // tray numbers; a minimized one uses the tray rectangle, 310 - 10 = 300 and 420 - 20 = 400.
    const char* expected[4];
  } cases[] = {
      {false, {1, 2, 3, 4}, {"100", "100", "400", "400"}},  // from the fake's rect 100,100,500,500
      {true, {10, 20, 310, 420}, {"10", "20", "300", "400"}},
      {true, {0, 0, 0, 0}, {"0", "0", "0", "0"}},  // never went to the tray
  };
  for (const Case& c : cases) {
    p.window.minimized = c.minimized;
    Shell().trayLeft = c.tray[0], Shell().trayTop = c.tray[1];
    Shell().trayRight = c.tray[2], Shell().trayBottom = c.tray[3];
    WriteSettings();
    const std::string text = IniOnDisk();
    EXPECT_EQ(LineValue(text, "[Left]"), c.expected[0]);
    EXPECT_EQ(LineValue(text, "[Top]"), c.expected[1]);
    EXPECT_EQ(LineValue(text, "[Width]"), c.expected[2]);
    EXPECT_EQ(LineValue(text, "[Height]"), c.expected[3]);
    EXPECT_FALSE(TempLeft());
  }
  EXPECT_EQ(p.window.ErrorBoxes(), 0);
}

TEST_F(SettingsFile, WriteWithOpenLastMakesTheOpenPadFolderRelative) {
  Config().OpenLast = 1;
  Pads().folder = p.folder;
  Pads().padfileName = "Work.qmz";
  WriteSettings();
  EXPECT_EQ(LineValue(IniOnDisk(), "[PadFile]"), R"(.\Work.qmz)");
  // The write changes the shared folder too, not just the file. A later write then meets ".\" as
  // the open folder, the third case in OpenLastWritesTheOpenPad.
  EXPECT_EQ(Pads().folder, R"(.\)");
  // Emptied so that the path checked after ReadSettings can only have come from the file.
  Config().PadFile.clear();
  ReadSettings();
  EXPECT_EQ(Config().PadFile, p.folder + "Work.qmz");
}

TEST_F(SettingsFile, FailedWriteLeavesTheOldFileWhole) {
  const std::string old = "[Left]=5\r\n[Font]=Old\r\n";
  // Step 0 fails while the new text is being written, step 1 when the finished file is to replace
  // the old one. In both, the old file must stay byte for byte.
  for (int step = 0; step < 2; ++step) {
    test::WriteHostFile(p.HostPath(kSettingsFileName), old);
    p.window.messages.clear();
    if (step == 0) p.files.failWrites = 1;
    else p.files.failReplace = true;
    WriteSettings();
    EXPECT_EQ(IniOnDisk(), old) << step;
    EXPECT_EQ(p.window.ErrorBoxes(), 1) << step;
    EXPECT_FALSE(TempLeft()) << step;
    // This flag stays set until it is cleared, while failWrites is a count that the failed write
    // uses up.
    p.files.failReplace = false;
  }
  WriteSettings();  // and the next write goes through
  EXPECT_EQ(LineValue(IniOnDisk(), "[Font]"), "Tahoma");
}

// Only an equal file is left alone: a changed setting, a changed placement or a file that
// differs is written, and the exit's write always goes to the disk (and reports a failure).
TEST_F(SettingsFile, WriteIfChangedLeavesOnlyAnEqualFileAlone) {
  ASSERT_TRUE(WriteSettings());
  const std::string written = IniOnDisk();
  const int left = p.window.rect[0];
  struct Case {
    const char* what;
    std::function<void()> change;
    // Chooses between the write that may be skipped and the one that always goes to the disk, so
    // the same unchanged state can be tried with both.
    bool (*write)();
    bool touchesDisk;
  } cases[] = {
      {"nothing changed", [] {}, WriteSettingsIfChanged, false},
      {"a setting", [] { Config().Font = "Verdana"; }, WriteSettingsIfChanged, true},
      {"the window moved", [this] { p.window.rect[0] += 7; }, WriteSettingsIfChanged, true},
      {"the file was edited", [this, &written] { test::WriteHostFile(p.HostPath(kSettingsFileName), written + " "); },
       WriteSettingsIfChanged, true},
      {"the file is longer", [this, &written] { test::WriteHostFile(p.HostPath(kSettingsFileName), written + "[X]=1\r\n"); },
       WriteSettingsIfChanged, true},
      {"nothing changed, at exit", [] {}, WriteSettings, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts a file equal to the current state on the disk, so that the change made next is the only
    // difference.
    ASSERT_TRUE(WriteSettings());
    c.change();
    p.window.messages.clear();
    // Makes a disk write visible: one that is attempted fails with false and a box, while one that
    // is skipped returns true with no box.
    p.files.failWrites = 1;
    EXPECT_EQ(c.write(), !c.touchesDisk);
    EXPECT_EQ(p.window.ErrorBoxes(), c.touchesDisk ? 1 : 0);
    // A skipped write does not use up the failure, so it is taken back before the second attempt.
    p.files.failWrites = 0;
    EXPECT_TRUE(c.write());
    const std::string now = IniOnDisk();
    EXPECT_EQ(LineValue(now, "[Font]"), Config().Font);
    EXPECT_EQ(now.find("[X]"), std::string::npos);
    // The edited file ended in a blank and the longer one had a further line. A final line feed
    // and no [X] show that the text was replaced as a whole.
    EXPECT_EQ(now.back(), '\n');
    SetDefaultSettings();
    // Font and window position would otherwise carry over to the next row, where "nothing changed"
    // and the text kept in "written" rely on the first state.
    p.window.rect[0] = left;
  }
}

}  // namespace
}  // namespace qm
