/*
 * Checks the encrypt and decrypt dialog, from the quoting of one argument up to the messages a
 * user sees. The command line, the list filter and the progress painting are called directly;
 * AesFile sends single files through ProcessAesFile, and AesWindow drives the whole dialog as a
 * user would. A function in fake.tools.program plays the external tool and must be in place before
 * a run starts. ParseLikeTheRuntime lets such a function find the file names by position. Results
 * are read from the files left on disk and from the recorded runs and messages.
 */
#include "tools/aes_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "base/ids.h"
#include "fake_platform.h"
#include "pad/pad.h"
#include "settings/settings.h"
#include "ui/lang.h"

namespace qm {
namespace {

using namespace aes_dialog;
using test::FakeDialog;
using test::FakePlatform;
using test::FakeTools;

// The C runtime's reading of a command line (msvcrt's rules), to check that every argument
// comes back exactly as it was meant.
std::vector<std::string> ParseLikeTheRuntime(const std::string& line) {
  std::vector<std::string> args;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    std::string arg;
    bool quoted = false;
    for (; i < line.size(); ++i) {
      char c = line[i];
      // A run of backslashes is counted as a whole, because its meaning depends on what follows.
      // Before a quote each pair gives one backslash; before anything else they are all literal.
      if (c == '\\') {
        size_t n = 0;
        while (i < line.size() && line[i] == '\\') ++n, ++i;
        if (i < line.size() && line[i] == '"') {
          arg.append(n / 2, '\\');
          // An odd count leaves one backslash to escape the quote: three backslashes and a quote
          // give one backslash and a quote. The loop's own ++i then passes the quote, so it is not
          // read again as a delimiter.
          if (n % 2) {
            arg += '"';
            continue;
          }
          --i;  // the quote is read next as a quote
        } else {
          // No quote follows, so all n are kept. i already stands after the run, and stepping back
          // cancels the loop's ++i, which would otherwise skip a character.
          arg.append(n, '\\');
          --i;
        }
        continue;
      }
      if (c == '"') {
        // A quote only switches the state and is not copied, so quoted and bare parts that touch
        // form one argument.
        quoted = !quoted;
        continue;
      }
      // i stays on the blank that ends the argument; the skipping loop at the top consumes it
      // before the next one.
      if (!quoted && (c == ' ' || c == '\t')) break;
      arg += c;
    }
    // Pushed even when empty, so that a quoted empty argument keeps its place and the later ones
    // keep their index.
    args.push_back(arg);
  }
  return args;
}

// Fixes the order of the arguments: program, mode, -p, password, -o, output, input. The tool
// functions below rely on it when they take the output from index 5 and the input from index 6.
// Only the last extension is exchanged, whatever its case, so "my pad.v2.AES" becomes "my
// pad.v2.qmz".
TEST(AesCommandLine, NamesTheModeThePasswordAndBothFilesQuoted) {
  struct Case {
    bool encrypt;
    const char* input;
    const char* line;
  } cases[] = {
      {true, "notes.qmz", "\"C:\\Q\\AESCmd.exe\" -e -p abcd -o \"notes.aes\" \"notes.qmz\""},
      {false, "notes.aes", "\"C:\\Q\\AESCmd.exe\" -d -p abcd -o \"notes.qmz\" \"notes.aes\""},
      {true, "a.b.qmz", "\"C:\\Q\\AESCmd.exe\" -e -p abcd -o \"a.b.aes\" \"a.b.qmz\""},
      {false, "my pad.v2.AES", "\"C:\\Q\\AESCmd.exe\" -d -p abcd -o \"my pad.v2.qmz\" \"my pad.v2.AES\""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.line, AesCommandLine("C:\\Q\\AESCmd.exe", c.encrypt, "abcd", c.input));
  // With no extension to exchange, the new one is appended.
  EXPECT_EQ("notes.aes", AesOutputName("notes", true));
  EXPECT_EQ("notes.qmz", AesOutputName("notes", false));
}

// A round trip: each password is put on a command line, split again, and must come back as the
// single argument after -p. The list covers blanks, quotes, backslashes before a quote or at the
// end, a password that looks like an option, a non-ASCII byte and 255 backslashes.
TEST(AesCommandLine, AwkwardPasswordsArriveExactlyAsTyped) {
  const std::string passwords[] = {
      "abcd", "two words", "tab\there", "say \"hi\"", "\"", "\"\"", "ends with\\", "ends with \\\\",
      "back\\slash", "\\\"both\\\\\"", "  lead and trail  ", "-o", "caf\xE9", "x\\\\\\\"y", std::string(255, '\\'),
  };
  for (const std::string& p : passwords) {
    // The program folder and the pad name contain blanks too, so a quoting error in any argument
    // shifts the others and fails the comparison.
    std::vector<std::string> args = ParseLikeTheRuntime(AesCommandLine("C:\\Q R\\AESCmd.exe", true, p, "a b.qmz"));
    EXPECT_EQ((std::vector<std::string>{"C:\\Q R\\AESCmd.exe", "-e", "-p", p, "-o", "a b.aes", "a b.qmz"}), args)
        << "password [" << p << "] as " << AesCommandLine("C:\\Q R\\AESCmd.exe", true, p, "a b.qmz");
  }
  // Passwords without blanks or quotes go as they are.
  EXPECT_EQ("back\\slash\\", QuoteArgument("back\\slash\\"));
  // Once quotes are needed, a trailing backslash must be doubled. A single one would escape the
  // closing quote, and the argument would run on into the next.
  EXPECT_EQ("\"a b\\\\\"", QuoteArgument("a b\\"));
}

// The extension must stand at the very end, after a dot, and is compared without regard to case.
// "a.qmz.bak" and the bare name "qmz" are therefore left out, and each mode ignores the other
// mode's files.
TEST(AesList, TakesOnlyTheModesExtension) {
  struct Case {
    const char* name;
    bool encrypt, listed;
  } cases[] = {
      {"a.qmz", true, true},     {"A.QMZ", true, true},     {"a.b.qmz", true, true},  {"a.qmzx", true, false},
      {"a.qmz.bak", true, false}, {"qmz", true, false},     {"a.aes", true, false},   {"a.aes", false, true},
      {"B.Aes", false, true},    {"a.aesx", false, false},  {"a.qmz", false, false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.listed, AesListed(c.name, c.encrypt)) << c.name << " " << c.encrypt;
}

// A tool that writes what it is told into the output named on its command line.
struct Tool {
  // kPadfile copies model.qmz from the test folder, so a test that uses it has to create that file
  // first.
  enum Output { kNone, kEmpty, kBytes, kPadfile } output;
  // Independent of output, so that a failing code can be paired with a good output and a zero code
  // with a missing one.
  uint32_t exitCode;
};

// Each test gets a fixture of its own and with it a new fake, so files, runs and messages do not
// carry over from one test to the next.
class AesFile : public ::testing::Test {
 protected:
  void Install(const Tool& tool) {
    // tool is captured by value because the function is called after Install has returned. A later
    // Install replaces it.
    fake.tools.program = [this, tool](const FakeTools::Run& run) -> uint32_t {
      std::vector<std::string> args = ParseLikeTheRuntime(run.commandLine);
      // Index 5 is the name after -o. It is a bare name, so it is joined to the host side of the
      // working folder. at() throws if the command line split into too few arguments.
      std::string out = fake.hostFolder + "/" + args.at(5);
      if (tool.output == Tool::kEmpty) test::WriteHostFile(out, "");
      if (tool.output == Tool::kBytes) test::WriteHostFile(out, "encrypted bytes");
      if (tool.output == Tool::kPadfile) test::WriteHostFile(out, test::ReadHostFile(fake.HostPath("model.qmz")));
      return tool.exitCode;
    };
  }
  FakePlatform fake;
};

// The input may go only when the exit code is 0, the output is not empty and, for a decryption,
// the output is a padfile. The table breaks these conditions in turn and together; a non-zero exit
// code wins over whatever the tool wrote.
TEST_F(AesFile, DeletesTheInputOnlyAfterAGoodNewOutput) {
  test::MakePadfile(fake, "model.qmz", "note one");
  struct Case {
    const char* what;
    bool encrypt;
    Tool tool;
    AesOutcome outcome;
  } cases[] = {
      {"encrypted", true, {Tool::kBytes, 0}, AesOutcome::kDone},
      {"decrypted to a padfile", false, {Tool::kPadfile, 0}, AesOutcome::kDone},
      {"exit 0, no output", true, {Tool::kNone, 0}, AesOutcome::kToolFailed},
      {"exit 0, empty output", true, {Tool::kEmpty, 0}, AesOutcome::kToolFailed},
      {"exit 1 with an output", true, {Tool::kBytes, 1}, AesOutcome::kToolFailed},
      {"exit 2, no output", false, {Tool::kNone, 2}, AesOutcome::kToolFailed},
      // Any file can be encrypted, so a good decryption may be no padfile: both files stay.
      {"decrypted, not a padfile", false, {Tool::kBytes, 0}, AesOutcome::kNotPadfile},
      {"decrypted padfile, exit 1", false, {Tool::kPadfile, 1}, AesOutcome::kToolFailed},
      {"decrypted non-padfile, exit 1", false, {Tool::kBytes, 1}, AesOutcome::kToolFailed},
      {"decrypted, empty output", false, {Tool::kEmpty, 0}, AesOutcome::kToolFailed},
  };
  for (const Case& c : cases) {
    const std::string input = c.encrypt ? "in.qmz" : "in.aes", output = c.encrypt ? "in.aes" : "in.qmz";
    // Nine bytes, the size that the input check below compares with.
    test::WriteHostFile(fake.HostPath(input), "the input");
    Install(c.tool);
    EXPECT_EQ(c.outcome, ProcessAesFile(fake.folder, input, c.encrypt, "password")) << c.what;
    bool done = c.outcome == AesOutcome::kDone;
    bool outputKept = done || c.outcome == AesOutcome::kNotPadfile;
    // One comparison for both directions: the full nine bytes must remain when the outcome is not
    // kDone, and must be gone when it is.
    EXPECT_EQ(!done, fake.files.FileSize(fake.Path(input)) == 9) << c.what << ": the input";
    // A discarded output may not remain as an empty file either by this measure: what counts is
    // whether it has any content.
    EXPECT_EQ(outputKept, fake.files.FileSize(fake.Path(output)) > 0) << c.what << ": the output";
    if (c.outcome == AesOutcome::kNotPadfile) {
      EXPECT_EQ("encrypted bytes", test::ReadHostFile(fake.HostPath(output))) << c.what << ": as the tool wrote it";
    }
    // Runs pile up over the rounds, so the last one belongs to this case.
    EXPECT_EQ(fake.folder + "AESCmd.exe", fake.tools.runs.back().program) << c.what;
    EXPECT_EQ(fake.folder, fake.tools.runs.back().workingDir) << c.what;
    // Both names have to be free for the next round. The output kept after kNotPadfile, for one,
    // would make the next decryption end with kOutputExisted.
    fake.files.DeleteFile(fake.Path(input));
    fake.files.DeleteFile(fake.Path(output));
  }
}

// The output name is checked before the tool is started, which the empty list of runs proves.
// Checking afterwards would be too late, since the tool would already have written over the user's
// file.
TEST_F(AesFile, AnOutputNameInUseStopsTheRunAndTouchesNothing) {
  test::WriteHostFile(fake.HostPath("in.qmz"), "the pad");
  test::WriteHostFile(fake.HostPath("in.aes"), "the user's other file");
  Install({Tool::kBytes, 0});
  EXPECT_EQ(AesOutcome::kOutputExisted, ProcessAesFile(fake.folder, "in.qmz", true, "password"));
  EXPECT_TRUE(fake.tools.runs.empty());
  EXPECT_EQ("the pad", test::ReadHostFile(fake.HostPath("in.qmz")));
  EXPECT_EQ("the user's other file", test::ReadHostFile(fake.HostPath("in.aes")));
}

// No Install here: without a program the fake cannot start a run, and ProcessAesFile has to report
// that as its own outcome instead of as a failure of the tool.
TEST_F(AesFile, AToolThatCannotStartKeepsTheInput) {
  test::WriteHostFile(fake.HostPath("in.qmz"), "the pad");
  EXPECT_EQ(AesOutcome::kNotStarted, ProcessAesFile(fake.folder, "in.qmz", true, "password"));
  EXPECT_EQ("the pad", test::ReadHostFile(fake.HostPath("in.qmz")));
}

// What the dialog shows, with the tool in the program folder unless a test removes it.
class AesWindow : public AesFile {
 protected:
  // The language is set for every test because the settings are shared, and the decryption test
  // below ends with EnglishLang at 0, which selects French.
  void SetUp() override {
    SetInterfaceLanguage(1);
    Config().EnglishLang = 1;
    // Without this file the dialog disables nearly all its controls, as the test without the tool
    // shows. Its content plays no part, because runs go to fake.tools.program.
    test::WriteHostFile(fake.HostPath("AESCmd.exe"), "MZ");
  }
  // Runs the dialog; during lets the test act as the user.
  void Run(const std::function<void(FakeDialog&, DialogHandler&)>& during) {
    // The hook has to be set before ShowAesDialog, which calls it while the dialog is up. It
    // refers to during, so it is good only until Run returns; the next Run sets its own.
    fake.window.onDialog = [&](DialogHost& host, DialogHandler& h) { during(static_cast<FakeDialog&>(host), h); };
    ShowAesDialog();
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> t;
    for (const auto& m : fake.window.messages) t.push_back(m.text);
    return t;
  }
};

// The dialog opens in encrypt mode with the closed lock and the .qmz files. "d.qmzx" and a folder
// with the right extension must not appear.
TEST_F(AesWindow, ListsTheModesFilesAndEscSelectsThemAll) {
  for (const char* name : {"b.qmz", "a.QMZ", "c.aes", "d.qmzx"}) test::WriteHostFile(fake.HostPath(name), "x");
  std::filesystem::create_directory(fake.HostPath("folder.qmz"));
  Run([&](FakeDialog& d, DialogHandler& h) {
    std::vector<std::string> rows = d.lists[kFiles];
    // The order in which a folder is read is not fixed, so a copy of the rows is sorted before
    // comparing.
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ((std::vector<std::string>{"a.QMZ", "b.qmz"}), rows);
    EXPECT_EQ("LOCKED_ico", d.icons[kModeIcon]);
    EXPECT_EQ(fake.folder, d.texts[kFolder]);
    EXPECT_EQ(255, d.limits[kPassword]);
    EXPECT_EQ(kPassword, d.focus);
    d.Click(h, kSelectAll);  // Esc
    EXPECT_EQ(2u, d.SelectedListRows(kFiles).size());
    // Esc selects all the rows and must not close the dialog.
    EXPECT_FALSE(d.closed);
    d.Click(h, kDeselectAll);
    EXPECT_TRUE(d.SelectedListRows(kFiles).empty());
    // Changing the mode fills the list anew, here with the only .aes file.
    d.Click(h, kDecrypt);
    EXPECT_EQ((std::vector<std::string>{"c.aes"}), d.lists[kFiles]);
    EXPECT_EQ("UNLOCKED_ico", d.icons[kModeIcon]);
    h.OnClose(d);
    EXPECT_TRUE(d.closed);
  });
  EXPECT_TRUE(fake.window.messages.empty());
}

// Three attempts: three characters with a file selected, four characters with nothing selected,
// then a valid pair. Each refusal gives its own message, and only the third attempt may start the
// tool.
TEST_F(AesWindow, RefusesShortPasswordsAndEmptySelections) {
  test::WriteHostFile(fake.HostPath("a.qmz"), "x");
  Install({Tool::kBytes, 0});
  Run([&](FakeDialog& d, DialogHandler& h) {
    d.Type(h, kPassword, "abc");
    d.Click(h, kSelectAll);
    d.Click(h, kProceed);
    d.Type(h, kPassword, "abcd");
    d.Click(h, kDeselectAll);
    d.Click(h, kProceed);
    // A refused attempt must leave the controls usable, or the user could not correct the entry.
    for (int id : {kPassword, kSelectAll, kDeselectAll, kProceed, kClose, kFiles, kHome, kFolder, kEncrypt, kDecrypt,
                   kModeLabel})
      EXPECT_TRUE(d.enabled[id]) << id;
    // 300 characters typed into a field limited to 255 leave 255, the longest password allowed.
    d.Type(h, kPassword, std::string(300, 'p'));
    EXPECT_EQ(255u, d.texts[kPassword].size());
    d.Click(h, kSelectAll);
    d.Click(h, kProceed);
  });
  EXPECT_EQ((std::vector<std::string>{
                "You must input a password first :\r\n\r\n4 chars minimum\r\n255 chars maximum",
                "You must select a few files first\r\n( One file at least )"}),
            Texts());
  ASSERT_EQ(1u, fake.tools.runs.size()) << "only the 255-character password ran";
  // The blanks on both sides make this match the whole password. It has no blank or quote, so it
  // stands unquoted.
  EXPECT_NE(std::string::npos, fake.tools.runs[0].commandLine.find(" -p " + std::string(255, 'p') + " -o "));
  EXPECT_FALSE(fake.files.FileSize(fake.Path("a.qmz")) >= 0);
}

// The dialog is painted from inside the tool, while a file is in work, to see what the user would
// see at that moment. b.qmz fails wherever it comes in the order, and the count still reaches
// three.
TEST_F(AesWindow, ShowsTheProgressOfEachFileAndListsTheFailedOnes) {
  for (const char* name : {"a.qmz", "b.qmz", "c.qmz"}) test::WriteHostFile(fake.HostPath(name), "x");
  struct Painted {
    std::string text;
    int fill;
  };
  std::vector<Painted> painted;
  // Records the progress text and the width of the fill (the second rectangle).
  class Canvas : public qm::Canvas {
   public:
    void FillRect(int, int, int w, int, Color) override { widths.push_back(w); }
    void HorizontalLine(int, int, int, Color) override {}
    void FrameRect(int, int, int, int, Color, Color) override {}
    bool BitmapSize(const std::string&, int&, int&) override { return false; }
    void DrawBitmap(const std::string&, int, int) override {}
    void Text(int, int, const std::string& t, Color, const DialogFont&) override { text = t; }
    int TextHeight(const DialogFont&) override { return 16; }
    // Eight pixels a character, a fixed width that makes the layout independent of real fonts.
    int TextWidth(const std::string& t, const DialogFont&) override { return int(t.size()) * 8; }
    void ClippedText(int, int, const std::string& t, Color, const DialogFont&, int, int, int, int) override {
      text = t;
    }
    std::string text;
    std::vector<int> widths;
  };
  FakeDialog* dialog = nullptr;
  DialogHandler* handler = nullptr;
  auto paint = [&] {
    Canvas c;
    handler->OnPaint(*dialog, kProgress, c, 340, 20);
    // The first rectangle is the background. -1 stands for a bar that was not drawn, so a missing
    // fill cannot pass as a width.
    painted.push_back({c.text, c.widths.size() > 1 ? c.widths[1] : -1});
  };
  int run = 0;
  fake.tools.program = [&](const FakeTools::Run& r) -> uint32_t {
    // The progress moves on after a file is finished, so the start of run 2 shows file 1 and the
    // start of run 3 shows file 2. File 3 is painted after the click on kProceed returns.
    if (++run > 1) paint();
    std::vector<std::string> args = ParseLikeTheRuntime(r.commandLine);
    if (args[6] == "b.qmz") return 2;  // fails, no output
    test::WriteHostFile(fake.hostFolder + "/" + args[5], "out");
    return 0;
  };
  Run([&](FakeDialog& d, DialogHandler& h) {
    // paint is called from within the click on kProceed, so both pointers must be set before it.
    dialog = &d, handler = &h;
    d.Type(h, kPassword, "password");
    d.Click(h, kSelectAll);
    d.Click(h, kProceed);
    paint();
    EXPECT_FALSE(d.Shown(kProgress)) << "the bar stays over the folder button";
    EXPECT_EQ(3, d.redraws[kProgress]);
  });
  // 33, 66 and 100 % of 340 pixels, inset by 2 on each side.
  ASSERT_EQ(3u, painted.size());
  EXPECT_EQ("Processing File  1 /  3", painted[0].text);
  EXPECT_EQ(108, painted[0].fill);
  EXPECT_EQ("Processing File  2 /  3", painted[1].text);
  // Two of three files give 66 %. 340 * 66 / 100 is 224 after rounding down, and 2 less at each
  // end leaves 220.
  EXPECT_EQ(220, painted[1].fill);
  EXPECT_EQ("Processing File  3 /  3", painted[2].text);
  EXPECT_EQ(336, painted[2].fill);
  ASSERT_EQ(1u, fake.window.messages.size());
  EXPECT_EQ("An error has occured while processing\r\nthe following files :\r\n\r\nb.qmz\r\n",
            fake.window.messages[0].text);
  EXPECT_EQ("AESCrypt", fake.window.messages[0].caption);
  EXPECT_EQ(kMbInfoOk, fake.window.messages[0].style);
  // The failed file keeps its one byte, while the other two inputs are gone, for which FileSize
  // gives -1.
  EXPECT_EQ(1, fake.files.FileSize(fake.Path("b.qmz")));
  EXPECT_EQ(-1, fake.files.FileSize(fake.Path("a.qmz")));
  EXPECT_EQ(-1, fake.files.FileSize(fake.Path("c.qmz")));
}

TEST(AesProgress, FillsToThePercentAndSwapsTheTextColours) {
  // For a "text" step the four numbers are the clip rectangle, not the place of the text, which
  // ClippedText checks itself.
  struct Step {
    std::string what;
    int x, y, w, h;
    Color color;
  };
  class Canvas : public qm::Canvas {
   public:
    void FillRect(int x, int y, int w, int h, Color c) override { steps.push_back({"fill", x, y, w, h, c}); }
    void HorizontalLine(int, int, int, Color) override {}
    void FrameRect(int, int, int, int, Color, Color) override {}
    bool BitmapSize(const std::string&, int&, int&) override { return false; }
    void DrawBitmap(const std::string&, int, int) override {}
    void Text(int, int, const std::string&, Color, const DialogFont&) override {}
    int TextHeight(const DialogFont&) override { return 16; }
    int TextWidth(const std::string&, const DialogFont&) override { return 100; }
    void ClippedText(int x, int y, const std::string&, Color c, const DialogFont& f, int cx, int cy, int cw,
                     int ch) override {
      // The text is centred: (340 - 100) / 2 = 120 across and (20 - 16) / 2 = 2 down. Both passes
      // must use this same position, or the two halves of the text would not join at the edge of
      // the fill.
      EXPECT_EQ(120, x);
      EXPECT_EQ(2, y);
      EXPECT_EQ(700, f.weight);
      steps.push_back({"text", cx, cy, cw, ch, c});
    }
    std::vector<Step> steps;
  };
  const Color hi = 0x0000FF, face = 0xEEEEEE;
  Canvas c;
  PaintProgressText(c, 340, 20, "Processing File  1 /  3", 33, hi, face);
  // 33 % of 340 is 112: the fill inset by 2 up to there, the rest inset by 1.
  ASSERT_EQ(4u, c.steps.size());
  auto same = [](const Step& s, int x, int y, int w, int h, Color col) {
    return s.x == x && s.y == y && s.w == w && s.h == h && s.color == col;
  };
  EXPECT_TRUE(same(c.steps[0], 0, 0, 340, 20, face));
  EXPECT_TRUE(same(c.steps[1], 2, 2, 108, 16, hi));
  EXPECT_TRUE(same(c.steps[2], 2, 2, 108, 16, face)) << "text over the fill in the face colour";
  // The second clip starts at 112 + 1 and is 226 wide, so it ends at 339, one pixel short of the
  // right edge.
  EXPECT_TRUE(same(c.steps[3], 113, 1, 226, 18, hi)) << "text beyond the fill in the highlight colour";
}

TEST_F(AesWindow, ADecryptionThatIsNoPadfileIsKeptAndToldApartFromTheErrors) {
  test::MakePadfile(fake, "model.qmz", "note one");
  for (const char* name : {"pad.aes", "photo.aes", "broken.aes"}) test::WriteHostFile(fake.HostPath(name), "x");
  // The input name at index 6 decides the result: a failure without output, a real padfile, or a
  // good decryption of something else.
  fake.tools.program = [&](const FakeTools::Run& r) -> uint32_t {
    std::vector<std::string> args = ParseLikeTheRuntime(r.commandLine);
    const std::string out = fake.hostFolder + "/" + args.at(5);
    if (args[6] == "broken.aes") return 1;
    test::WriteHostFile(out, args[6] == "pad.aes" ? test::ReadHostFile(fake.HostPath("model.qmz")) : "JFIF image");
    return 0;
  };
  struct Case {
    int language;
    const char* failed;
    const char* notPadfile;
  } cases[] = {
      {1, "An error has occured while processing\r\nthe following files :\r\n\r\nbroken.aes\r\n",
       "Decrypted, but the result is not a padfile\r\n(both files were kept) :\r\n\r\nphoto.aes  ->  photo.qmz\r\n"},
      {0, "Une erreur est survenue lors du traitement\r\ndes fichiers suivants :\r\n\r\nbroken.aes\r\n",
       "Décrypté, mais le résultat n'est pas un bloc-notes\r\n(les deux fichiers sont conservés) :\r\n\r\n"
       "photo.aes  ->  photo.qmz\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    Config().EnglishLang = c.language;
    fake.window.messages.clear();
    // The files are written anew for the second language, because the first round removed pad.aes.
    // The outputs are deleted for the same reason: an output name in use would stop the run.
    for (const char* name : {"pad.aes", "photo.aes", "broken.aes"}) test::WriteHostFile(fake.HostPath(name), "x");
    for (const char* name : {"pad.qmz", "photo.qmz"}) fake.files.DeleteFile(fake.Path(name));
    Run([&](FakeDialog& d, DialogHandler& h) {
      // The mode comes first, since changing it refills the list and the selection has to be made
      // on the .aes files.
      d.Click(h, kDecrypt);
      d.Type(h, kPassword, "password");
      d.Click(h, kSelectAll);
      d.Click(h, kProceed);
      std::vector<std::string> rows = d.lists[kFiles];
      std::sort(rows.begin(), rows.end());
      // The list is refreshed after the run: pad.aes is gone, and the two files whose inputs were
      // kept are still offered.
      EXPECT_EQ((std::vector<std::string>{"broken.aes", "photo.aes"}), rows);
    });
    // Two separate messages, the errors first. The second names both files, so the user can find
    // the result that was kept.
    EXPECT_EQ((std::vector<std::string>{c.failed, c.notPadfile}), Texts());
    EXPECT_EQ(-1, fake.files.FileSize(fake.Path("pad.aes"))) << "a padfile's .aes goes as before";
    EXPECT_EQ("x", test::ReadHostFile(fake.HostPath("photo.aes")));
    EXPECT_EQ("JFIF image", test::ReadHostFile(fake.HostPath("photo.qmz")));
    EXPECT_EQ("x", test::ReadHostFile(fake.HostPath("broken.aes")));
    EXPECT_EQ(-1, fake.files.FileSize(fake.Path("broken.qmz")));
  }
}

TEST_F(AesWindow, WithoutTheToolOnlyCloseAndDownloadWork) {
  fake.files.DeleteFile(fake.Path("AESCmd.exe"));
  test::WriteHostFile(fake.HostPath("a.qmz"), "x");
  Run([&](FakeDialog& d, DialogHandler& h) {
    for (int id : {kPassword, kSelectAll, kDeselectAll, kProceed, kFiles, kPasswordLabel, kFolder, kEncrypt, kDecrypt,
                   kModeLabel})
      EXPECT_FALSE(d.enabled[id]) << id;
    // A control the dialog never touched has no entry in enabled, and reading it with [] would
    // yield false. Only an entry that says disabled counts against it.
    EXPECT_FALSE(d.enabled.count(kClose) && !d.enabled[kClose]);
    EXPECT_FALSE(d.enabled.count(kHome) && !d.enabled[kHome]);
    d.Click(h, kHome);
    d.Click(h, kClose);
    EXPECT_TRUE(d.closed);
  });
  ASSERT_EQ(1u, fake.window.messages.size());
  EXPECT_EQ("AESCrypt plugin is missing :", fake.window.messages[0].caption);
  // Position 0 means that the message starts with this sentence; what follows it is left open.
  EXPECT_EQ(0u, fake.window.messages[0].text.find("AESCmd.exe was not found in the Quillmarks program folder\r\n"));
  EXPECT_EQ(1u, fake.desktop.opened.size());
}

TEST_F(AesWindow, ANewFolderIsListedAndTheToolRunsThere) {
  std::filesystem::create_directory(fake.HostPath("Pads"));
  test::WriteHostFile(fake.HostPath("Pads/p.qmz"), "x");
  Install({Tool::kNone, 0});
  // The output goes into the subfolder here, because the function made by Install writes to the
  // program folder.
  fake.tools.program = [&](const FakeTools::Run& r) -> uint32_t {
    test::WriteHostFile(fake.HostPath("Pads/p.aes"), "out");
    EXPECT_EQ(fake.folder + "Pads\\", r.workingDir);
    return 0;
  };
  // The answer has no trailing backslash; the dialog adds it, as the text on the folder button and
  // the working folder of the run show.
  fake.tools.browseAnswers.push_back(fake.folder + "Pads");
  Run([&](FakeDialog& d, DialogHandler& h) {
    d.Click(h, kFolder);
    EXPECT_EQ(fake.folder + "Pads\\", d.texts[kFolder]);
    EXPECT_EQ((std::vector<std::string>{"p.qmz"}), d.lists[kFiles]);
    d.Type(h, kPassword, "password");
    d.Click(h, kSelectAll);
    d.Click(h, kProceed);
    // The encrypted pad has been deleted and its .aes does not belong to this mode, so nothing is
    // left to list.
    EXPECT_TRUE(d.lists[kFiles].empty());
  });
  ASSERT_EQ(1u, fake.tools.browsed.size());
  EXPECT_EQ("Folder Selection", fake.tools.browsed[0].caption);
  EXPECT_EQ(fake.folder, fake.tools.browsed[0].start);
  EXPECT_TRUE(fake.window.messages.empty());
}

}  // namespace
}  // namespace qm
