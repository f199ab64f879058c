// Recent files: which padfiles enter the list and where, the drop-down under toolbar button 27,
// and opening an entry.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "fake_platform.h"
#include "base/ids.h"
#include "pad/pad.h"
#include "pad/padfile.h"
#include "pad/zip_codec.h"
#include "settings/settings.h"
#include "shell/recent.h"
#include "shell/recent_dialog.h"
#include "shell/program_state.h"
#include "ui/shell_state.h"

namespace qm {
namespace {

using test::WriteHostFile;

// The settings, store, notebook, paths and shell state are program-wide objects, so SetUp gives
// each a fresh value before a test touches them; otherwise the list left by one test would be the
// starting list of the next. The fake platform is a member, so it exists before SetUp and is still
// there while TearDown resets the program.
class RecentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDefaultSettings();
    Config().Theme = "Classic";
    Store() = PadStore{};
    Notebook() = NotebookState{};
    Pads() = PadPaths{};
    Shell() = ShellState{};
  }
  void TearDown() override {
    ResetProgramState();
  }
  // An existing file in the test folder; its Windows path.
  std::string File(const std::string& name) {
    // One byte is enough for tests that only put the path in the list. A test that opens an entry
    // and reads its notes needs Pad, which builds a real padfile.
    WriteHostFile(fake.HostPath(name), "x");
    return fake.Path(name);
  }
  // A real padfile whose note 1 reads text.
  std::string Pad(const std::string& name, const std::string& text) { return test::MakePadfile(fake, name, text); }
  std::array<std::string, 5> Mru() {
    return {Config().MRU[0], Config().MRU[1], Config().MRU[2], Config().MRU[3], Config().MRU[4]};
  }
  void SetMru(const std::array<std::string, 5>& entries) {
    for (int i = 0; i < 5; ++i) Config().MRU[i] = entries[size_t(i)];
  }
  test::FakePlatform fake;
};

TEST_F(RecentTest, NewFilesGoOnTopAndTheSixthDropsTheOldest) {
  std::string p[6];
  for (int i = 0; i < 6; ++i) p[i] = File(std::string(1, char('A' + i)) + ".qmz");
  for (int i = 0; i < 5; ++i) AddRecentFile(p[i]);
  // Each addition takes slot 0 and pushes the others down one, so A to E end up newest first. The
  // sixth, F, pushes A past the fifth slot and out of the list.
  EXPECT_EQ(Mru(), (std::array<std::string, 5>{p[4], p[3], p[2], p[1], p[0]}));
  AddRecentFile(p[5]);
  EXPECT_EQ(Mru(), (std::array<std::string, 5>{p[5], p[4], p[3], p[2], p[1]}));
}

TEST_F(RecentTest, AListedFileKeepsItsPlaceInAnyLetterCase) {
  const std::string work = File("Work.qmz"), other = File("WORK.QMZ");
  // The bytes E9 and C9 are é and É in the Windows Western code page. Each literal is split after
  // the escape because the next letter, e or E, is itself a hex digit and would be read as part of
  // it.
  const std::string accented = File("Donn\xe9" "es.qmz"), accentedUpper = File("DONN\xc9" "ES.QMZ");
  const std::array<std::string, 5> listed{File("A.qmz"), File("B.qmz"), File("C.qmz"), work, accented};
  SetMru(listed);
  // The first path repeats entry 4 exactly, the others differ from entries 4 and 5 only in letter
  // case. The list must stay the same in order and also in spelling: the path as newly given does
  // not replace the stored one.
  for (const std::string& path : {work, other, accentedUpper}) {
    AddRecentFile(path);
    EXPECT_EQ(Mru(), listed) << path;
  }
}

TEST_F(RecentTest, OnlyExistingPadfilesAreAdded) {
  std::filesystem::create_directory(fake.HostPath("Folder.qmz"));
  struct Case {
    std::string path;
    bool added;
  } cases[] = {
      {File("Notes.txt"), false},
      {File("Work.qmzx"), false},
      {File("qmz"), false},
      {fake.Path("Missing.qmz"), false},
      {fake.Path("Folder.qmz"), false},
      {"", false},
      {File("Capitals.QMZ"), true},  // the extension counts in any letter case
      {File("Plain.qmz"), true},
  };
  for (const Case& c : cases) {
    // Blanking the list each round makes slot 0 tell about this case alone. The folder named
    // Folder.qmz shows that an existing path with the right extension is still refused when it is
    // not a file.
    SetMru({"", "", "", "", ""});
    AddRecentFile(c.path);
    EXPECT_EQ(Config().MRU[0], c.added ? c.path : "") << c.path;
  }
}

TEST_F(RecentTest, AnEmptiedEntryMovesDownWithTheOthers) {
  const std::string a = File("A.qmz"), c = File("C.qmz"), d = File("D.qmz"), e = File("E.qmz");
  const std::string f = File("F.qmz");
  SetMru({a, "", c, d, e});
  AddRecentFile(f);
  // The blank counts as an entry: it moves from slot 2 to slot 3 and is not filled, so E drops out
  // of the list although one slot holds nothing.
  EXPECT_EQ(Mru(), (std::array<std::string, 5>{f, a, "", c, d}));
}

TEST_F(RecentTest, DerivedFields) {
  // Entries are counted from 1. The folder keeps its trailing backslash, and only a wholly empty
  // entry is called unused: entry 4 has a folder but no file name, so its display name is empty
  // and its unused flag stays 0.
  SetMru({"C:\\Pads\\Work.qmz", "", "Work.qmz", "C:\\Pads\\", ""});
  struct Case {
    int n;
    const char *folder, *fileName, *displayName;
    int unused;
  } cases[] = {
      {1, "C:\\Pads\\", "Work.qmz", "Work.qmz", 0},
      {2, "", "", "Unused", 1},
      {3, "", "Work.qmz", "Work.qmz", 0},
      {4, "C:\\Pads\\", "", "", 0},
      {0, "", "", "Unused", 1},  // out of range: nothing is read
      {6, "", "", "Unused", 1},
  };
  for (const Case& c : cases) {
    RecentEntry e = RecentFile(c.n);
    EXPECT_EQ(e.folder, c.folder) << c.n;
    EXPECT_EQ(e.fileName, c.fileName) << c.n;
    EXPECT_EQ(e.displayName, c.displayName) << c.n;
    EXPECT_EQ(e.unused, c.unused) << c.n;
  }
}

TEST_F(RecentTest, TheDropDownListsFiveEntriesAndManage) {
  SetMru({"C:\\Pads\\Work.qmz", "", "D:\\Home.qmz", "", ""});
  for (int english : {1, 0}) {
    Config().EnglishLang = english;
    fake.window.popups.clear();
    fake.window.popupPositions.clear();
    ShowRecentFilesMenu();
    ASSERT_EQ(fake.window.popups.size(), 1u);
    const std::vector<MenuEntry>& items = fake.window.popups[0];
    // Five entries, a separator with command 0 and no text, then the manage command. With entry 2
    // blank, its item carries -(kCmdMruFirst + 1), while its number and place in the menu stay as
    // they are.
    ASSERT_EQ(items.size(), 7u);
    // A greyed item carries its command negated.
    const std::pair<int, std::string> expected[] = {
        {kCmdMruFirst, "&1 Work.qmz"}, {-(kCmdMruFirst + 1), "&2 Unused"}, {kCmdMruFirst + 2, "&3 Home.qmz"}, {-(kCmdMruFirst + 3), "&4 Unused"},
        {-kCmdMruLast, "&5 Unused"},  {0, ""},               {kCmdManageRecent, english ? "&Manage" : "&Gérer"}};
    for (size_t i = 0; i < 7; ++i) {
      EXPECT_EQ(items[i].command, expected[i].first) << i;
      EXPECT_EQ(items[i].text, expected[i].second) << i;
      EXPECT_TRUE(items[i].items.empty());
    }
    EXPECT_EQ(fake.window.popupPositions[0].x, 0);
    EXPECT_EQ(fake.window.popupPositions[0].y, 56);
  }
}

TEST_F(RecentTest, ChoosingAnEntryOpensIt) {
  const std::string home = Pad("Home.qmz", "groceries");
  SetMru({File("Other.qmz"), "", home, "", ""});
  const auto before = Mru();
  // Home.qmz is the third entry, hence the first command plus 2. The answer is queued before the
  // menu is shown because the choice is made while the menu is up.
  fake.window.popupAnswers = {kCmdMruFirst + 2};
  ShowRecentFilesMenu();
  EXPECT_FALSE(Notebook().noPad);
  EXPECT_EQ(fake.window.title, "Quillmarks - [Home.qmz]");
  EXPECT_EQ(fake.list.RowText(0), " 1 : groceries");
  EXPECT_EQ(Mru(), before);  // a listed file is not moved to the top
  EXPECT_EQ(fake.window.ErrorBoxes(), 0);
}

TEST_F(RecentTest, OpenRecentFile) {
  const std::string work = Pad("Work.qmz", "plans");
  // Gone.qmz is only named, never written, so entry 1 points at a missing file. The blanks at 2
  // and 3 keep Work.qmz at entry 4, which shows that entries are opened by slot and not by
  // counting the used ones.
  SetMru({fake.Path("Gone.qmz"), "", "", work, ""});
  // An unused entry: nothing happens.
  Pads().padfilePath = "C:\\Pads\\Current.qmz";
  const int activations = fake.window.activations;
  OpenRecentFile(2);
  EXPECT_TRUE(fake.window.messages.empty());
  EXPECT_TRUE(Notebook().noPad);
  EXPECT_EQ(Pads().padfilePath, "C:\\Pads\\Current.qmz");
  EXPECT_EQ(fake.window.activations, activations);
  // A file that no longer exists: the open reports it and the entry stays.
  OpenRecentFile(1);
  EXPECT_EQ(fake.window.ErrorBoxes(), 1);
  EXPECT_TRUE(Notebook().noPad);
  EXPECT_EQ(Config().MRU[0], fake.Path("Gone.qmz"));
  // Entry 4 opens and keeps its place.
  OpenRecentFile(4);
  EXPECT_FALSE(Notebook().noPad);
  EXPECT_EQ(fake.window.title, "Quillmarks - [Work.qmz]");
  EXPECT_EQ(Config().MRU[3], work);
  EXPECT_EQ(Config().MRU[0], fake.Path("Gone.qmz"));
}

}  // namespace
}  // namespace qm
