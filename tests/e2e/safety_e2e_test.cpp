// Never losing a note, end to end: saves that fail on a really full disk, padfiles made by
// other tools, working copies left beside a padfile, and padfile names that would collide.
#include "harness.h"

namespace e2e {
namespace {

constexpr int kCmdNew = 10007, kCmdSave = 10011, kCmdSaveAs = 10012, kCmdToc = 10025;
// Posted straight to the main window with WM_RBUTTONUP as its lParam, so no real tray icon has to
// be clicked.
constexpr UINT kTrayMessage = 2048;

// Compared whole with the last line of the box, so a change of wording in the program must be made
// here too.
const char kStaysOpen[] =
    "The notes were not saved, so Quillmarks stays open. Free some space or use Save As, then "
    "exit again.";

// Notes that tell one pad from another in the table of contents.
PadImage TaggedPad(const std::string& tag) {
  // Note 2 also gets a second line and a state. The expected rows of TaggedToc hold neither, so a
  // check of the list alone cannot tell whether they survived a save; that takes HoldsNotes.
  PadImage pad;
  pad.SetText(1, tag + " first");
  pad.SetText(2, tag + " second\r\nbody");
  pad.SetState(2, 1);
  return pad;
}

// The list has a row for each note, used or not. For the tag "Disk" the rows are " 1 : Disk
// first", " 2 : Disk second", " 3 : " and so on. Note n stands at index n - 1, which is why the
// tests look for note 3 with ListRow(2).
std::vector<std::string> TaggedToc(const std::string& tag) {
  std::vector<std::string> rows;
  for (int n = 1; n <= kNotes; ++n) rows.push_back(" " + std::to_string(n) + " : ");
  rows[0] += tag + " first";
  rows[1] += tag + " second";
  return rows;
}

// A second box for the same failure would show right after the first one is answered.
::testing::AssertionResult NoFurtherBox(const App& app) {
  MessageBoxInfo box;
  // Call this after the first box is answered, or that box may be found again. That no box comes
  // can only be shown by letting the time pass, so a good run waits the whole 1000.
  if (app.WaitMessageBox(&box, "", 1000))
    return ::testing::AssertionFailure() << "another box \"" << box.caption << "\": " << box.text;
  return ::testing::AssertionSuccess();
}

// ---- A really full disk -------------------------------------------------------------------

// The padfile lives on the small tmpfs that tools/run-e2e mounts; the program stays on the
// ordinary disk, so that only the pad's own files run out of space.
class FullDisk : public ProgramFolder {
 protected:
  void SetUp() override { SetUpOn(L"QM_E2E_SMALL_DISK", "a 4 MB tmpfs for the full-disk tests"); }
  // The test's folder on the disk whose Windows path is in variable.
  void SetUpOn(const wchar_t* variable, const char* what) {
    ProgramFolder::SetUp();
    if (HasFatalFailure()) return;
    wchar_t root[MAX_PATH];
    DWORD n = GetEnvironmentVariableW(variable, root, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
      GTEST_SKIP() << Narrow(variable) << " is not set: tools/run-e2e mounts " << what
                   << " when it runs as root";
    disk_ = Narrow(std::wstring(root, n)) +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + "\\";
    for (char& c : disk_)
      if (c == '/') c = '_';
    RemoveTree(Widen(disk_));
    ASSERT_TRUE(CreateDirectoryW(Widen(disk_).c_str(), nullptr)) << "cannot create " << disk_;
  }
  void TearDown() override {
    if (!disk_.empty()) {
      EXPECT_TRUE(WaitFor([&] { return RemoveTree(Widen(disk_)); }, 3000, 50));
    }
    ProgramFolder::TearDown();
  }

  std::string OnDisk(const std::string& name) const { return disk_ + name; }

  // Writes a filler file until not one more byte fits, then gives back leave bytes of it.
  ::testing::AssertionResult Fill(LONGLONG leave = 0) const {
    HANDLE f = CreateFileW(Widen(OnDisk("filler")).c_str(), GENERIC_WRITE, 0, nullptr,
                           CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE)
      return ::testing::AssertionFailure() << "cannot create the filler (" << GetLastError() << ")";
    const std::string chunk(256 * 1024, 'F');
    for (DWORD size : {DWORD(256 * 1024), DWORD(4096), DWORD(1)}) {
      DWORD wrote = 0;
      while (WriteFile(f, chunk.data(), size, &wrote, nullptr) && wrote == size) {
      }
    }
    LARGE_INTEGER size = {};
    GetFileSizeEx(f, &size);
    size.QuadPart -= leave;
    if (leave && !(SetFilePointerEx(f, size, nullptr, FILE_BEGIN) && SetEndOfFile(f)))
      return ::testing::AssertionFailure() << "cannot shorten the filler (" << GetLastError() << ")";
    CloseHandle(f);
    ULARGE_INTEGER free = {};
    if (!GetDiskFreeSpaceExW(Widen(disk_).c_str(), &free, nullptr, nullptr))
      return ::testing::AssertionFailure() << "no free space reading (" << GetLastError() << ")";
    if (free.QuadPart >= ULONGLONG(leave) + 4096)
      return ::testing::AssertionFailure() << free.QuadPart << " bytes still free after the filler";
    return ::testing::AssertionSuccess();
  }
  ::testing::AssertionResult Free() const {
    if (DeleteFileW(Widen(OnDisk("filler")).c_str())) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "cannot delete the filler (" << GetLastError() << ")";
  }

  // Opens the pad from the disk, types into note 3 and shows the table of contents again.
  void StartAndEdit(App& app, const std::string& text) {
    // Must run before Fill, as the padfile itself is written here. The ASSERTs leave only this
    // function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE(WriteFileBytes(OnDisk("Work.qmz"), MakePadfile("Work.qmz", TaggedPad("Disk"))));
    ASSERT_TRUE(app.Start(OnDisk("Work.qmz")));
    ASSERT_EQ(TaggedToc("Disk"), app.ListRows());
    ASSERT_NO_FATAL_FAILURE(TypeIntoNote(app, 2, text));
    app.Command(kCmdToc);
    // Seeing the text in the list proves that the program has taken the edit over from the editor
    // before the test goes on to fill the disk.
    ASSERT_TRUE(Becomes(" 3 : " + text, [&] { return app.ListRow(2); }));
  }

  // The error box of a save that found no space: the system's text, the pad's file, and
  // what was not done because of it.
  void ExpectDiskFullBox(const App& app, const std::string& consequence) {
    MessageBoxInfo box;
    ASSERT_TRUE(app.WaitMessageBox(&box, "Error Info :")) << app.DescribeWindows();
    std::vector<std::string> lines = SplitCrLf(box.text);
    // The first line, the second and the last are checked separately, so there must be three for
    // the last not to be one of the others.
    ASSERT_GE(lines.size(), 3u) << box.text;
    EXPECT_EQ("Disk full.", lines[0]);
    // Either the raw record file or the padfile may be the one that found no room, so both names
    // pass.
    EXPECT_TRUE(lines[1] == OnDisk("Work.qmn") || lines[1] == OnDisk("Work.qmz")) << lines[1];
    EXPECT_EQ(consequence, lines.back());
    // The answer has to come before the check for a further box, which would otherwise meet this
    // one.
    ASSERT_TRUE(app.Answer(box));
    EXPECT_TRUE(NoFurtherBox(app));
  }

  // Exit is refused with the advice that fits, Save As to the program's folder works without
  // a word, and from then on the pad is the copy: the next Exit saves it there and ends.
  void ExpectRescueBySaveAs(App& app, const std::string& advice, const PadImage& want) {
    const std::string before = ReadFileBytes(OnDisk("Work.qmz"));
    app.Command(App::kCmdExit);
    MessageBoxInfo box;
    ASSERT_TRUE(app.WaitMessageBox(&box, "Error Info :")) << app.DescribeWindows();
    std::vector<std::string> lines = SplitCrLf(box.text);
    ASSERT_GE(lines.size(), 3u) << box.text;
    EXPECT_TRUE(lines[1] == OnDisk("Work.qmn") || lines[1] == OnDisk("Work.qmz")) << lines[1];
    EXPECT_EQ(advice, lines.back());
    ASSERT_TRUE(app.Answer(box));
    EXPECT_TRUE(NoFurtherBox(app));
    ASSERT_TRUE(app.Running());

    app.Command(kCmdSaveAs);
    ASSERT_TRUE(app.SubmitFileDialog("Save file as...", Path("Copy.qmz")));
    EXPECT_TRUE(NoFurtherBox(app));
    EXPECT_TRUE(Becomes("Quillmarks - [Copy.qmz]", [&] { return app.Title(); }));
    EXPECT_TRUE(HoldsNotes(Path("Copy.qmz"), want));
    ASSERT_TRUE(app.Exit()) << "Exit still fails after the Save As";
    EXPECT_TRUE(HoldsNotes(Path("Copy.qmz"), want));
    EXPECT_FALSE(Has("Copy.qmn")) << "raw record file left behind after exit";
    EXPECT_TRUE(ReadFileBytes(OnDisk("Work.qmz")) == before) << "the old padfile changed";
    EXPECT_NE(std::string::npos, Get("Quillmarks.ini").find("[MRU 1]=.\\Copy.qmz\r\n"))
        << "the recent files do not start with the copy: " << Get("Quillmarks.ini");
  }

  // Ends in a backslash, so a file name can follow directly. It stays empty when SetUp stops
  // early, and TearDown goes by that.
  std::string disk_;
};

// A disk with a little room left takes part of a padfile: the box tells the system's reason,
// the same as for any other file, not a write fault of the program's choosing.
TEST_F(FullDisk, APadfileThatDoesNotFitIsDiskFullToo) {
  PadImage pad = TaggedPad("Disk");
  // Text that packs badly makes a padfile larger than the room left.
  for (int n = 10; n <= 40; ++n) {
    std::string text = RandomBytes(2000, uint32_t(n));
    for (char& c : text) c = char('a' + (unsigned char)c % 26);
    pad.SetText(n, text);
  }
  ASSERT_TRUE(WriteFileBytes(OnDisk("Work.qmz"), MakePadfile("Work.qmz", pad)));
  const std::string before = ReadFileBytes(OnDisk("Work.qmz"));
  ASSERT_GT(before.size(), 40000u);
  App app(ExePath());
  ASSERT_TRUE(app.Start(OnDisk("Work.qmz")));
  ASSERT_NO_FATAL_FAILURE(TypeIntoNote(app, 2, "typed"));
  app.Command(kCmdToc);
  ASSERT_TRUE(Becomes(" 3 : typed", [&] { return app.ListRow(2); }));
  ASSERT_TRUE(Fill(16384));
  app.Command(kCmdSave);
  MessageBoxInfo box;
  ASSERT_TRUE(app.WaitMessageBox(&box, "Error Info :")) << app.DescribeWindows();
  EXPECT_EQ("Disk full.\r\n" + OnDisk("Work.qmz"), box.text);
  ASSERT_TRUE(app.Answer(box));
  EXPECT_TRUE(NoFurtherBox(app));
  EXPECT_TRUE(ReadFileBytes(OnDisk("Work.qmz")) == before) << "the padfile changed";
  EXPECT_FALSE(FileExists(OnDisk("Work.qmz.tmp")));
  ASSERT_TRUE(Free());
  ASSERT_TRUE(app.Exit());
  pad.SetText(3, "typed");
  EXPECT_TRUE(HoldsNotes(OnDisk("Work.qmz"), pad));
}

// The rescue the refused Exit suggests: Save As to another disk, then Exit.
TEST_F(FullDisk, SaveAsToAnotherDiskMovesThePadAndExitThenEnds) {
  App app(ExePath());
  ASSERT_NO_FATAL_FAILURE(StartAndEdit(app, "typed before the disk filled"));
  ASSERT_TRUE(Fill());
  PadImage want = TaggedPad("Disk");
  want.SetText(3, "typed before the disk filled");
  ASSERT_NO_FATAL_FAILURE(ExpectRescueBySaveAs(app, kStaysOpen, want));
  // Once there is room again the old padfile opens as it was saved, with no working copy.
  ASSERT_TRUE(Free());
  EXPECT_FALSE(FileExists(OnDisk("Work.qmn")));
}

// A pad folder that turns read-only while the pad is open (a stick's lock switch): tools/run-e2e
// remounts the disk on request.
class ReadOnlyFolder : public FullDisk {
 protected:
  void SetUp() override {
    SetUpOn(L"QM_E2E_LOCKABLE_DISK", "a tmpfs that can be made read-only");
    if (IsSkipped() || HasFatalFailure()) return;
    wchar_t dir[MAX_PATH];
    DWORD n = GetEnvironmentVariableW(L"QM_E2E_LOCK_REQUESTS", dir, MAX_PATH);
    ASSERT_TRUE(n > 0 && n < MAX_PATH) << "QM_E2E_LOCK_REQUESTS is not set";
    requests_ = Narrow(std::wstring(dir, n));
  }
  void TearDown() override {
    if (locked_) {
      EXPECT_TRUE(Request("unlock"));
    }
    FullDisk::TearDown();
  }
  ::testing::AssertionResult Request(const std::string& what) {
    const std::string answer = requests_ + what + "ed", failed = requests_ + "failed";
    DeleteFileW(Widen(answer).c_str());
    DeleteFileW(Widen(failed).c_str());
    if (!WriteFileBytes(requests_ + what, ""))
      return ::testing::AssertionFailure() << "cannot ask for " << what;
    if (!WaitFor([&] { return FileExists(answer) || FileExists(failed); }, 5000))
      return ::testing::AssertionFailure() << "no answer to " << what;
    if (FileExists(failed)) return ::testing::AssertionFailure() << what << " failed";
    locked_ = what == "lock";
    return ::testing::AssertionSuccess();
  }

  std::string requests_;
  bool locked_ = false;
};

TEST_F(ReadOnlyFolder, SaveAsToAWritableFolderMovesThePadAndExitThenEnds) {
  App app(ExePath());
  ASSERT_NO_FATAL_FAILURE(StartAndEdit(app, "typed before the lock"));
  ASSERT_TRUE(Request("lock"));
  PadImage want = TaggedPad("Disk");
  want.SetText(3, "typed before the lock");
  ASSERT_NO_FATAL_FAILURE(ExpectRescueBySaveAs(
      app, "The notes were not saved, so Quillmarks stays open. Use Save As to save them in another "
           "folder, then exit again.",
      want));
}

// A padfile on a locked stick cannot have its working copy written beside it: the open says
// why (the system's reason and the padfile) and leaves the program without a pad, as it was.
TEST_F(ReadOnlyFolder, APadfileWhoseWorkingCopyCannotBeWrittenIsNotOpened) {
  ASSERT_TRUE(WriteFileBytes(OnDisk("Work.qmz"), MakePadfile("Work.qmz", TaggedPad("Disk"))));
  const std::string before = ReadFileBytes(OnDisk("Work.qmz"));
  ASSERT_TRUE(Request("lock"));
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  ASSERT_TRUE(app.DropFiles({OnDisk("Work.qmz")}));
  MessageBoxInfo box;
  ASSERT_TRUE(app.WaitMessageBox(&box, "Error Info :")) << app.DescribeWindows();
  std::vector<std::string> lines = SplitCrLf(box.text);
  ASSERT_GE(lines.size(), 2u) << box.text;
  EXPECT_EQ(OnDisk("Work.qmz"), lines[1]) << box.text;
  ASSERT_TRUE(app.Answer(box));
  EXPECT_TRUE(NoFurtherBox(app));
  EXPECT_TRUE(Becomes("Quillmarks - [ --- ]", [&] { return app.Title(); }));
  EXPECT_EQ(0, app.ListCount());
  EXPECT_FALSE(app.Visible(qm::kListId));
  EXPECT_TRUE(ReadFileBytes(OnDisk("Work.qmz")) == before);
  EXPECT_FALSE(FileExists(OnDisk("Work.qmn")));
  EXPECT_FALSE(FileExists(OnDisk("Work.qmn.tmp")));
  ASSERT_TRUE(app.Exit());
}

// What a user does that needs the pad saved first, and the last line of the box when it fails.
struct SaveFirst {
  // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char* name;
  // Starts the action and leaves the error box open for the test to answer. The other path is that
  // of a second padfile in the program's folder; actions that need none ignore it.
  std::function<::testing::AssertionResult(const App&, const std::string& other)> act;
  const char* consequence;
};

const SaveFirst kSaveFirst[] = {
    {"Exit", [](const App& app, const std::string&) {
       app.Command(App::kCmdExit);
       return ::testing::AssertionSuccess();
     }, kStaysOpen},
    {"CloseBox", [](const App& app, const std::string&) {
       PostMessageW(app.Main(), WM_CLOSE, 0, 0);
       return ::testing::AssertionSuccess();
     }, kStaysOpen},
    {"TrayRightClick", [](const App& app, const std::string&) {
       PostMessageW(app.Main(), kTrayMessage, qm::kTrayIconId, WM_RBUTTONUP);
       return ::testing::AssertionSuccess();
     }, kStaysOpen},
    {"DropAnotherPadfile", [](const App& app, const std::string& other) {
       return app.DropFiles({other});
     }, "The notes were not saved, so the other padfile was not opened."},
    {"NewPadfile", [](const App& app, const std::string& other) {
       app.Command(kCmdNew);
       return app.SubmitFileDialog("Save File", other.substr(0, other.rfind('\\') + 1) + "New.qmz");
     }, "The notes were not saved, so the new padfile was not made."},
};

class SaveFirstOnAFullDisk : public FullDisk, public ::testing::WithParamInterface<SaveFirst> {};

TEST_P(SaveFirstOnAFullDisk, IsNotDoneAndTheEditIsSavedOnceThereIsSpace) {
  const std::string other = PutPad("Other.qmz", TaggedPad("Other"));
  const std::string otherBytes = Get("Other.qmz");
  App app(ExePath());
  ASSERT_NO_FATAL_FAILURE(StartAndEdit(app, "typed before the disk filled"));
  // Taken after the edit but before the disk is full. It is the state that a failed save must
  // leave byte for byte.
  const std::string before = ReadFileBytes(OnDisk("Work.qmz"));
  ASSERT_TRUE(Fill());

  ASSERT_TRUE(GetParam().act(app, other));
  ASSERT_NO_FATAL_FAILURE(ExpectDiskFullBox(app, GetParam().consequence));
  ASSERT_TRUE(app.Running()) << "the program ended with its notes unsaved";
  EXPECT_EQ("Quillmarks - [Work.qmz]", app.Title());
  EXPECT_EQ(" 3 : typed before the disk filled", app.ListRow(2));
  // Compared inside EXPECT_TRUE so that a failure does not print the binary contents of both
  // files.
  EXPECT_TRUE(ReadFileBytes(OnDisk("Work.qmz")) == before) << "the padfile changed";
  EXPECT_FALSE(Has("New.qmz")) << "a new padfile was made after the failed save";

  ASSERT_TRUE(Free());
  // Nothing is typed again, so the text found in the padfile afterwards must have been kept by the
  // program through the failed save.
  ASSERT_TRUE(app.Exit());
  PadImage want = TaggedPad("Disk");
  want.SetText(3, "typed before the disk filled");
  EXPECT_TRUE(HoldsNotes(OnDisk("Work.qmz"), want));
  EXPECT_FALSE(FileExists(OnDisk("Work.qmn"))) << "raw record file left behind after exit";
  EXPECT_FALSE(FileExists(OnDisk("Work.qmn.tmp")));
  EXPECT_TRUE(Get("Other.qmz") == otherBytes) << "the other padfile changed";
}

INSTANTIATE_TEST_SUITE_P(Actions, SaveFirstOnAFullDisk, ::testing::ValuesIn(kSaveFirst),
                         [](const ::testing::TestParamInfo<SaveFirst>& p) { return p.param.name; });

// The raw record file's own blocks take the edit when there is no room for anything else, so
// a crash after the failed save loses nothing.
TEST_F(FullDisk, AnEditLeftByAFailedExitAndACrashIsRecoveredAtTheNextStart) {
  App app(ExePath());
  ASSERT_NO_FATAL_FAILURE(StartAndEdit(app, "typed before the crash"));
  ASSERT_TRUE(Fill());
  app.Command(App::kCmdExit);
  ASSERT_NO_FATAL_FAILURE(ExpectDiskFullBox(app, kStaysOpen));
  // The program gets no chance to write anything more, so whatever is recovered below was already
  // on the full disk.
  app.Kill();
  // The space must be back before the restart, since the recovered notes are saved again on exit.
  ASSERT_TRUE(Free());

  App again(ExePath());
  ASSERT_TRUE(again.Start(OnDisk("Work.qmz")));
  MessageBoxInfo question;
  ASSERT_TRUE(again.WaitMessageBox(&question, "Quillmarks", 5000))
      << "no recover question; rows: " << ::testing::PrintToString(again.ListRows());
  // rfind with position 0 matches only at the start of the text, so this is a test for a prefix.
  EXPECT_EQ(0u, question.text.rfind("A working copy newer than the padfile was found:", 0))
      << question.text;
  ASSERT_TRUE(again.Answer(question, IDYES));
  EXPECT_TRUE(Becomes(" 3 : typed before the crash", [&] { return again.ListRow(2); }));
  ASSERT_TRUE(again.Exit());
  PadImage want = TaggedPad("Disk");
  want.SetText(3, "typed before the crash");
  EXPECT_TRUE(HoldsNotes(OnDisk("Work.qmz"), want));
}

// ---- Padfiles made by other tools -----------------------------------------------------------

using SafePadfiles = ProgramFolder;

struct Members {
  const char* name;
  std::vector<ZipMember> members;
};

// Must stay above the two tables that copy it: objects of one file are initialized in the order of
// their definitions.
const std::string kPadBytes = TaggedPad("Real").Bytes();

// Archives whose notes are not their first member.
const Members kFindable[] = {
    {"ReadmeFirst", {{"README.txt", "Notes made with Quillmarks.\r\n"}, {"Work.qmn", kPadBytes}}},
    {"NamedInOtherCaseInAFolder",
     {{"readme.txt", "see backup"}, {"backup/", ""}, {"backup/WORK.QMN", kPadBytes}}},
    {"OnlyMemberOfAPadsSize",
     {{"empty.txt", ""}, {"short.bin", std::string(kRecordSize - 1, 'x')}, {"notes.dat", kPadBytes}}},
};

// The rows need different ways to the notes. README.txt is passed over for the member called
// Work.qmn; WORK.QMN is found in spite of its case and its folder; notes.dat has no telling name,
// but the others are empty or one byte short of a record, so it alone has a pad's size.
class MemberChoice : public ProgramFolder, public ::testing::WithParamInterface<Members> {};

TEST_P(MemberChoice, OpensTheRealNotesAndSavesThemBack) {
  Put("Work.qmz", MakeZip(GetParam().members));
  App app(ExePath());
  ASSERT_TRUE(app.Start(Path("Work.qmz")));
  EXPECT_EQ("Quillmarks - [Work.qmz]", app.Title());
  EXPECT_EQ(TaggedToc("Real"), app.ListRows());
  ASSERT_TRUE(app.Exit());
  EXPECT_TRUE(HoldsNotes(Path("Work.qmz"), TaggedPad("Real")));
}

INSTANTIATE_TEST_SUITE_P(Archives, MemberChoice, ::testing::ValuesIn(kFindable),
                         [](const ::testing::TestParamInfo<Members>& p) { return p.param.name; });

// Archives without one member that surely holds the notes.
const Members kNoPad[] = {
    {"OnlyAReadme", {{"README.txt", "Notes made with Quillmarks.\r\n"}}},
    {"TwoMembersOfAPadsSize", {{"a.dat", kPadBytes}, {"b.dat", TaggedPad("Other").Bytes()}}},
};

// The second row is the counterpart of OnlyMemberOfAPadsSize: two members have the size and
// neither has the name, so taking one would be a guess.
class NoPadMember : public ProgramFolder, public ::testing::WithParamInterface<Members> {};

TEST_P(NoPadMember, IsAFailedOpenWithOneBoxAndTheFileIsNeverWritten) {
  const std::string bytes = MakeZip(GetParam().members);
  Put("Work.qmz", bytes);
  App app(ExePath());
  ASSERT_TRUE(app.Start(Path("Work.qmz")));
  MessageBoxInfo box;
  ASSERT_TRUE(app.WaitMessageBox(&box, "Error Info :")) << app.DescribeWindows();
  std::vector<std::string> lines = SplitCrLf(box.text);
  ASSERT_GE(lines.size(), 2u) << box.text;
  // The wording of the error is left open; it only has to be there.
  EXPECT_FALSE(lines[0].empty());
  EXPECT_EQ(Path("Work.qmz"), lines[1]);
  ASSERT_TRUE(app.Answer(box));
  EXPECT_TRUE(NoFurtherBox(app));
  EXPECT_TRUE(Becomes("Quillmarks - [ --- ]", [&] { return app.Title(); }));
  EXPECT_EQ(0, app.ListCount());
  ASSERT_TRUE(app.Exit());
  // Checked after the exit, because a pad opened by mistake could still be written at that point.
  EXPECT_TRUE(Get("Work.qmz") == bytes) << "the padfile was written";
  EXPECT_FALSE(Has("Work.qmn"));
}

INSTANTIATE_TEST_SUITE_P(Archives, NoPadMember, ::testing::ValuesIn(kNoPad),
                         [](const ::testing::TestParamInfo<Members>& p) { return p.param.name; });

TEST_F(SafePadfiles, ACorruptPadfileBesideAWorkingCopyOpensItAndIsKeptOnceAsBad) {
  const std::string corrupt = RandomBytes(4096, 8);
  Put("Work.qmz", corrupt);
  Put("Work.qmn", TaggedPad("Copy").Bytes());
  App app(ExePath());
  ASSERT_TRUE(app.Start(Path("Work.qmz")));
  MessageBoxInfo box;
  ASSERT_TRUE(app.WaitMessageBox(&box, "Error Info :")) << app.DescribeWindows();
  EXPECT_EQ(Path("Work.qmz"), SplitCrLf(box.text).at(1)) << box.text;
  ASSERT_TRUE(app.Answer(box));
  // The working copy is loaded after the error box alone, without the recover question that a
  // readable padfile would bring.
  EXPECT_TRUE(Becomes(TaggedToc("Copy"), [&] { return app.ListRows(); }));
  EXPECT_EQ("Quillmarks - [Work.qmz]", app.Title());

  // The second save must not replace the kept bytes with the first save's padfile.
  app.Command(kCmdSave);
  // Waits until the first save is on the disk, so that the exit below is a separate, second one.
  EXPECT_TRUE(WaitFor([&] { return HoldsNotes(Path("Work.qmz"), TaggedPad("Copy")); }, 10000));
  ASSERT_TRUE(app.Exit());
  EXPECT_TRUE(Get("Work.qmz.bad") == corrupt) << "Work.qmz.bad does not hold the corrupt bytes";
  EXPECT_TRUE(HoldsNotes(Path("Work.qmz"), TaggedPad("Copy")));
  EXPECT_FALSE(Has("Work.qmn"));
}

// ---- A working copy left beside its padfile -------------------------------------------------

class RecoverQuestion : public ProgramFolder, public ::testing::WithParamInterface<bool> {};

TEST_P(RecoverQuestion, YesLoadsTheWorkingCopyAndNoKeepsItAside) {
  const bool recover = GetParam();
  PutPad("Work.qmz", TaggedPad("Saved"));
  const std::string stale = TaggedPad("Unsaved").Bytes();
  // Written after the padfile, so that its file time is not the earlier of the two.
  Put("Work.qmn", stale);
  App app(ExePath());
  ASSERT_TRUE(app.Start(Path("Work.qmz")));
  MessageBoxInfo question;
  ASSERT_TRUE(app.WaitMessageBox(&question, "Quillmarks")) << app.DescribeWindows();
  EXPECT_EQ(0u, question.text.rfind("A working copy newer than the padfile was found:\r\n" +
                                        Path("Work.qmn"), 0))
      << question.text;
  ASSERT_TRUE(app.Answer(question, recover ? IDYES : IDNO));
  // The answer decides which pad is shown, and the same pad must be in the padfile after the exit.
  const std::string shown = recover ? "Unsaved" : "Saved";
  EXPECT_TRUE(Becomes(TaggedToc(shown), [&] { return app.ListRows(); }));
  EXPECT_EQ("Quillmarks - [Work.qmz]", app.Title());
  if (recover) {
    EXPECT_FALSE(Has("Work.qmn.old"));
  } else {
    // Looked at right after the answer and once more after the exit, which removes Work.qmn but
    // must leave the copy set aside as it is.
    EXPECT_TRUE(Get("Work.qmn.old") == stale) << "Work.qmn.old does not hold the working copy";
  }
  ASSERT_TRUE(app.Exit());
  EXPECT_TRUE(HoldsNotes(Path("Work.qmz"), TaggedPad(shown)));
  EXPECT_FALSE(Has("Work.qmn"));
  if (!recover) {
    EXPECT_TRUE(Get("Work.qmn.old") == stale) << "Exit changed Work.qmn.old";
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, RecoverQuestion, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) {
                           return p.param ? "Yes" : "No";
                         });

TEST_F(SafePadfiles, AWorkingCopyEqualToThePadfileOpensWithoutAQuestion) {
  PutPad("Work.qmz", TaggedPad("Same"));
  Put("Work.qmn", TaggedPad("Same").Bytes());
  App app(ExePath());
  ASSERT_TRUE(app.Start(Path("Work.qmz")));
  // The question would come before the notes are listed.
  EXPECT_TRUE(Becomes(TaggedToc("Same"), [&] { return app.ListRows(); }));
  MessageBoxInfo box;
  // A single look without waiting is enough, as the rows are already listed.
  EXPECT_FALSE(app.WaitMessageBox(&box, "", 0)) << box.caption << ": " << box.text;
  ASSERT_TRUE(app.Exit());
  EXPECT_FALSE(Has("Work.qmn.old"));
}

// ---- Names that collide ---------------------------------------------------------------------

TEST_F(SafePadfiles, AMultiDotPadfileIsNotOpenedWhenItsSaveNameHoldsAnotherPadfile) {
  // By the text of the box, my.notes.qmz is saved as my.qmz. Opened here, its next save would
  // replace the notes of the other pad, so the open itself has to be refused.
  PutPad("my.qmz", TaggedPad("Mine"));
  PutPad("my.notes.qmz", TaggedPad("Notes"));
  const std::string mine = Get("my.qmz"), notes = Get("my.notes.qmz");
  App app(ExePath());
  ASSERT_TRUE(app.Start(Path("my.notes.qmz")));
  MessageBoxInfo box;
  ASSERT_TRUE(app.WaitMessageBox(&box, "Info")) << app.DescribeWindows();
  EXPECT_NE(std::string::npos, box.text.find("saved as my.qmz")) << box.text;
  EXPECT_NE(std::string::npos, box.text.find("another padfile of that name")) << box.text;
  ASSERT_TRUE(app.Answer(box));
  EXPECT_TRUE(NoFurtherBox(app));
  EXPECT_TRUE(Becomes("Quillmarks - [ --- ]", [&] { return app.Title(); }));
  ASSERT_TRUE(app.Exit());
  EXPECT_TRUE(Get("my.qmz") == mine) << "my.qmz changed";
  EXPECT_TRUE(Get("my.notes.qmz") == notes) << "my.notes.qmz changed";
  // The refusal must leave no working copy either, as it would lie beside my.qmz and seem to
  // belong to it.
  EXPECT_FALSE(Has("my.qmn"));
}

}  // namespace
}  // namespace e2e
