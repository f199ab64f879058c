// Every save path against every way each of its file calls can fail, in the manner of a
// storage engine's fault-injecting file system: the Nth mutating call of the path fails (or
// the process dies in it), for every N the path reaches, and then the padfiles on disk, the
// notes and the next start are checked.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "fake_platform.h"
#include "pad_compare.h"
#include "pad/archive.h"
#include "pad/pad.h"
#include "pad/padfile.h"
#include "shell/pad_commands.h"
#include "pad/zip_codec.h"
#include "settings/settings.h"
#include "shell/dispatch.h"
#include "shell/journal_keeper.h"
#include "base/ids.h"
#include "shell/program_state.h"
#include "ui/shell_state.h"
#include "shell/startup.h"

namespace qm {
namespace {

using test::Fault;
using test::Mutation;
using test::ReadHostFile;
using test::SamePad;
using test::WriteHostFile;

enum class Path { kSave, kSaveReadOnly, kSaveUnreadable, kSaveAs, kExit, kCloseBox, kOpenOther, kNew, kSessionEnd };

struct SavePath {
  Path path;
  const char* name;
  bool endsProgram;  // the process ends after it, whether the save worked or not
};

void PrintTo(const SavePath& p, std::ostream* os) { *os << p.name; }

const SavePath kPaths[] = {
    {Path::kSave, "Save", false},
    {Path::kSaveReadOnly, "SaveOverReadOnlyPadfile", false},
    {Path::kSaveUnreadable, "SaveOverUnreadablePadfile", false},
    {Path::kSaveAs, "SaveAs", false},
    {Path::kExit, "Exit", false},
    {Path::kCloseBox, "CloseBox", false},
    {Path::kOpenOther, "OpenAnotherPadfile", false},
    {Path::kNew, "New", false},
    {Path::kSessionEnd, "SessionEnd", true},
};

std::string Image(const std::string& note1, const std::string& note50 = "") {
  PadStore store{};
  for (int n = 1; n <= kNoteCount; ++n) store.notes[n - 1].slot = uint8_t(n);
  store.notes[0].SetText(note1);
  store.notes[kNoteCount - 1].SetText(note50);
  return std::string(reinterpret_cast<const char*>(&store), sizeof store);
}

const std::string& OldImage() {
  static const std::string image = Image("old notes", "an untouched note");
  return image;
}

class FaultSweep : public ::testing::TestWithParam<SavePath> {
 protected:
  // Zipping takes most of a case's time: the fixtures are zipped once.
  static void SetUpTestSuite() {
    oldBytes_ = Zipped("Work.qmn", OldImage());
    otherBytes_ = Zipped("Other.qmn", Image("other notes"));
  }
  static std::string Zipped(const std::string& member, const std::string& image) {
    std::string out;
    EXPECT_EQ(zip::Write({{member, image}}, zip::DosDateTime(2026, 1, 2, 3, 4, 5), out), zip::Error::kOk);
    return out;
  }

  std::string P(const std::string& name) const { return fake.Path(name); }
  std::string HostBytes(const std::string& name) const { return ReadHostFile(fake.HostPath(name)); }
  // The pad's member of a padfile, as the program reads it; "" when it does not read.
  // Padfiles are a few kB: remembering what each one held saves most of the unzipping.
  const std::string& Member(const std::string& name) {
    std::string& content = members_[HostBytes(name)];
    if (content.empty() && ReadPadMember(P(name), content) != 0) content.clear();
    return content;
  }

  // A fresh process started on Work.qmz, the way a double click on it starts one.
  void Start(int recoverAnswer = kIdYes) {
    ResetProgramState();
    fake.window = test::FakeWindow{};
    fake.window.messageAnswers.push_back(recoverAnswer);
    fake.list = test::FakeList{};
    fake.page = test::FakePage{};
    fake.page.clipboard = &fake.desktop.clipboard;
    LoadStartupSettings();
    FinishStartup(PrepareStartupWindow("\"" + P("Work.qmz") + "\""));
  }

  // The disk and the program just before the path runs: Work.qmz open, note 1 edited.
  void Begin() {
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(fake.hostFolder, ec)) {
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ec);
      std::filesystem::remove_all(entry.path(), ec);
    }
    fake.files.faultAt = 0;
    WriteHostFile(fake.HostPath("Other.qmz"), otherBytes_);
    if (param().path == Path::kSaveUnreadable) {
      old_ = "PK\x03\x04 a padfile another tool may still read";
      WriteHostFile(fake.HostPath("Work.qmn"), OldImage());
    } else {
      old_ = oldBytes_;
    }
    WriteHostFile(fake.HostPath("Work.qmz"), old_);
    if (param().path == Path::kSaveReadOnly) chmod(fake.HostPath("Work.qmz").c_str(), 0444);
    Start();
    ASSERT_FALSE(Notebook().noPad);
    ASSERT_TRUE(SamePad(StoreImage(), OldImage()));
    NoteRecord r = ReadNote(1);
    r.SetText("edited notes");
    WriteNote(1, r);
    edited_ = StoreImage();
    fake.window.messages.clear();
    fake.files.mutations.clear();
  }

  void Run() {
    switch (param().path) {
      case Path::kSave:
      case Path::kSaveReadOnly:
      case Path::kSaveUnreadable: SaveCommand(); break;
      case Path::kSaveAs:
        fake.window.dialogAnswers.push_back(P("Copy.qmz"));
        SavePadAs();
        break;
      case Path::kExit: RequestExit(); break;
      case Path::kCloseBox:
        Config().SystemTray = 0;
        OnCloseRequest();
        break;
      case Path::kOpenOther: OpenPadFile(P("Other.qmz")); break;
      case Path::kNew:
        fake.window.dialogAnswers.push_back(P("Fresh.qmz"));
        fake.window.onDialog = [](DialogHost& d, DialogHandler& handler) {
          handler.OnTimer(d, kTimerNewPadArchive);
          handler.OnTimer(d, kTimerPleaseWait);
          handler.OnTimer(d, kTimerPleaseWait);
          handler.OnCommand(d, 1);
        };
        NewPad();
        break;
      case Path::kSessionEnd: ShutDown(); break;
    }
  }

  // Every padfile on disk is the old or the new version of itself, and reads.
  void CheckPadfiles() {
    for (auto& entry : std::filesystem::directory_iterator(fake.hostFolder)) {
      std::string name = entry.path().filename().string();
      if (entry.path().extension() != ".qmz") continue;
      if (name == "Work.qmz") {
        if (HostBytes(name) != old_) {
          EXPECT_TRUE(SamePad(Member(name), edited_)) << name << " is neither old nor new";
        }
      } else if (name == "Other.qmz") {
        // Saved again once it is the open pad, with its own notes.
        EXPECT_TRUE(SamePad(Member(name), Image("other notes"))) << "the other padfile lost its notes";
      } else if (name == "Copy.qmz" && param().path == Path::kSaveAs) {
        EXPECT_TRUE(SamePad(Member(name), edited_)) << "Save As made a copy without the notes";
      } else if (name == "Fresh.qmz" && param().path == Path::kNew) {
        EXPECT_TRUE(SamePad(Member(name), empty_)) << "the new padfile is not an empty pad";
      } else {
        ADD_FAILURE() << "unexpected padfile " << name;
      }
    }
    // An unreadable padfile is replaced only once a whole copy of it is kept.
    if (param().path == Path::kSaveUnreadable && HostBytes("Work.qmz") != old_) {
      EXPECT_EQ(HostBytes("Work.qmz.bad"), old_) << "the unreadable padfile was not kept";
    }
  }

  bool WorkHasTheEdits() { return HostBytes("Work.qmz") != old_ && Member("Work.qmz") == edited_; }
  // Save As moves the pad: from then on its saves go to Copy.qmz, and Work.qmz keeps the notes
  // saved before.
  bool MovedToCopy() {
    return param().path == Path::kSaveAs && std::filesystem::exists(fake.HostPath("Copy.qmz")) &&
           Member("Copy.qmz") == edited_;
  }
  bool PadHasTheEdits() { return WorkHasTheEdits() || MovedToCopy(); }
  // A Save As that failed (and did not crash) leaves no file of the copy.
  void ExpectNoPartialCopy() {
    for (auto& entry : std::filesystem::directory_iterator(fake.hostFolder)) {
      std::string name = entry.path().filename().string();
      EXPECT_NE(name.rfind("Copy.", 0), 0u) << "a failed Save As left " << name;
    }
  }

  // The next start on Work.qmz, recovering a working copy: it gives the edits when they had
  // reached the disk, else the notes saved before. Refusing the recovery keeps the copy aside.
  void Restart(bool editsReachedDisk) {
    // A start depends on nothing but the disk: many faults leave the same one behind.
    std::string disk = editsReachedDisk ? "edits on disk\n" : "\n";
    std::vector<std::string> names;
    for (auto& entry : std::filesystem::directory_iterator(fake.hostFolder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
      disk += name + " " + std::to_string(std::hash<std::string>{}(HostBytes(name))) + "\n";
    if (!startedOn_.insert(disk).second) return;
    Start();
    EXPECT_FALSE(Notebook().noPad) << "the padfile did not open at the next start";
    EXPECT_TRUE(SamePad(StoreImage(), editsReachedDisk ? edited_ : OldImage()))
        << (editsReachedDisk ? "the edits were lost" : "the notes saved before were lost");
    CheckPadfiles();
    bool asked = false;
    for (const test::ShownMessage& m : fake.window.messages)
      asked = asked || m.text.find("A working copy newer") != std::string::npos;
    if (!asked) return;
    const std::string workingCopy = HostBytes("Work.qmn");
    const std::string member = Member("Work.qmz");
    Start(kIdNo);
    EXPECT_TRUE(SamePad(HostBytes("Work.qmn.old"), workingCopy)) << "the working copy set aside is not whole";
    EXPECT_TRUE(SamePad(StoreImage(), member)) << "No did not open the padfile's own notes";
  }

  // One run of the path with the call numbered n meeting fault (n 0: no fault).
  void Case(int n, Fault fault, Mutation::Kind expectedKind) {
    Begin();
    if (HasFatalFailure()) return;
    fake.files.faultAt = n;
    fake.files.fault = fault;
    bool crashed = false;
    try {
      Run();
    } catch (const test::SimulatedCrash&) {
      crashed = true;
    }
    fake.files.faultAt = 0;
    calls_ = fake.files.mutations;
    if (n > 0) {
      ASSERT_GE(int(fake.files.mutations.size()), n);
      ASSERT_EQ(fake.files.mutations[size_t(n) - 1].kind, expectedKind) << "the path is not deterministic";
    }
    if (n == 0) {
      EXPECT_TRUE(PadHasTheEdits()) << "the path did not save the pad";
      if (param().path == Path::kSaveAs) {
        EXPECT_EQ(Pads().rawPath, P("Copy.qmn")) << "Save As did not move the pad";
        EXPECT_FALSE(std::filesystem::exists(fake.HostPath("Work.qmn"))) << "the old working copy stayed";
      }
    }
    CheckPadfiles();
    bool reachedDisk = WorkHasTheEdits() || HostBytes("Work.qmn") == edited_;
    if (!crashed && !param().endsProgram) {
      if (param().path == Path::kSaveAs && Pads().rawPath == P("Work.qmn")) ExpectNoPartialCopy();
      // The program goes on: the edits are saved, or still in the store of the open pad and
      // the program still running.
      if (!PadHasTheEdits()) {
        EXPECT_TRUE(Shell().running) << "the program ended without saving";
        EXPECT_FALSE(Notebook().noPad) << "the pad was closed without saving";
        EXPECT_TRUE(SamePad(StoreImage(), edited_)) << "the store lost the edits";
      }
      // Edits still in the store go back to their own padfile (or to the copy Save As made).
      if (!Notebook().noPad && StoreImage() == edited_ && Pads().rawPath != P("Work.qmn")) {
        EXPECT_TRUE(param().path == Path::kSaveAs && Pads().rawPath == P("Copy.qmn"))
            << "the store is now saved to " << Pads().rawPath;
      }
      // The user exits again, with room on the disk now.
      if (Shell().running) {
        EXPECT_TRUE(RequestExit()) << "the second exit failed";
        EXPECT_TRUE(PadHasTheEdits()) << "the second exit did not save the edits";
        CheckPadfiles();
      }
      // The next start opens Work.qmz: without its edits only when they went with the pad to
      // its new name.
      reachedDisk = !MovedToCopy() || WorkHasTheEdits();
    }
    Restart(reachedDisk);
  }

  const SavePath& param() const { return GetParam(); }

  test::FakePlatform fake;
  std::string old_, edited_;
  const std::string empty_ = Image("");
  std::vector<Mutation> calls_;  // of the last run of the path
  std::map<std::string, std::string> members_;
  std::set<std::string> startedOn_;  // the disks a restart was checked on
  static std::string oldBytes_, otherBytes_;
};

std::string FaultSweep::oldBytes_, FaultSweep::otherBytes_;

TEST_P(FaultSweep, EveryFailingCallLeavesTheNotesAndPadfilesWhole) {
  // The run without faults counts the calls, and must itself save.
  {
    SCOPED_TRACE("no fault");
    Case(0, Fault::kRefused, Mutation::kWrite);
  }
  const std::vector<Mutation> calls = calls_;
  ASSERT_FALSE(calls.empty());
  int cases = 0;
  for (size_t i = 0; i < calls.size(); ++i) {
    for (Fault fault : test::FaultsFor(calls[i].kind)) {
      SCOPED_TRACE("call " + std::to_string(i + 1) + " of " + std::to_string(calls.size()) + ", " +
                   calls[i].Describe() + ": " + test::FaultName(fault));
      Case(int(i) + 1, fault, calls[i].kind);
      ++cases;
      if (HasFailure()) return;  // the first broken case says it all
    }
  }
  RecordProperty("cases", cases);
}

INSTANTIATE_TEST_SUITE_P(AllSavePaths, FaultSweep, ::testing::ValuesIn(kPaths),
                         [](const ::testing::TestParamInfo<SavePath>& info) { return info.param.name; });

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// The journal's write from the typing path the same way: the Nth mutating call of the write at
// the tick meets each fault. The next start then gets the notes of the journal before or of
// the one being written, never fewer; a program that goes on writes the new one at its next
// tick.
class JournalFaultSweep : public ::testing::Test {
 protected:
  void Start() {
    WaitForJournal();
    ResetProgramState();
    fake.window = test::FakeWindow{};
    fake.list = test::FakeList{};
    fake.page = test::FakePage{};
    LoadStartupSettings();
    FinishStartup(PrepareStartupWindow("\"" + fake.Path("Work.qmz") + "\""));
    ASSERT_FALSE(Notebook().noPad);
  }
  void Type(const std::string& text) {
    fake.page.text = text;
    fake.page.selStart = fake.page.selEnd = int(text.size());
    OnControlEvent(kPageId, kEditChange);
  }
  void Tick() {
    OnTimer(kTimerJournalIdle);
    WaitForJournal();
  }
  // Work.qmz open, note 1 on the page, its first typing journalled, then typed on.
  void Begin() {
    for (const char* name : {"Work.qmn", "Work.qmj", "Work.qmj.tmp", "Work.qmj.old"}) std::remove(fake.HostPath(name).c_str());
    WriteHostFile(fake.HostPath("Work.qmz"), padfile_);
    fake.files.faultAt = 0;
    Start();
    OnCommand(kCmdViewNote);
    Type("old notes, typed once");
    Tick();
    ASSERT_TRUE(fake.files.FileSize(fake.Path("Work.qmj")) > 0);
    Type("old notes, typed once, then twice");
    fake.files.mutations.clear();
  }
  // The notes the page and store hold, as leaving the page stores them.
  std::string Notes() {
    OnCommand(kCmdToc);
    return StoreImage();
  }

  void SetUp() override {
    std::string image = Image("old notes", "an untouched note");
    ASSERT_EQ(zip::Write({{"Work.qmn", image}}, zip::DosDateTime(2026, 1, 2, 3, 4, 5), padfile_), zip::Error::kOk);
    // The notes of either journal, found once without faults.
    Begin();
    Tick();
    typedTwice_ = Notes();
    Begin();
    Start();
    typedOnce_ = StoreImage();
    ASSERT_FALSE(SamePad(typedOnce_, typedTwice_));
  }

  test::FakePlatform fake;
  std::string padfile_, typedOnce_, typedTwice_;
};

TEST_F(JournalFaultSweep, EveryFailingCallLeavesAJournalThatGivesTheNotesBack) {
  Begin();
  Tick();
  const std::vector<Mutation> calls = fake.files.mutations;
  ASSERT_FALSE(calls.empty());
  for (size_t i = 0; i < calls.size(); ++i) {
    for (Fault fault : test::FaultsFor(calls[i].kind)) {
      SCOPED_TRACE("call " + std::to_string(i + 1) + " of " + std::to_string(calls.size()) + ", " +
                   calls[i].Describe() + ": " + test::FaultName(fault));
      // Killed right after the failing call: the next start has the disk as it left it.
      Begin();
      fake.files.faultAt = int(i) + 1;
      fake.files.fault = fault;
      Tick();
      fake.files.faultAt = 0;
      ASSERT_GT(fake.files.mutations.size(), i);
      ASSERT_EQ(fake.files.mutations[i].Describe(), calls[i].Describe()) << "the write is not deterministic";
      Start();
      const std::string recovered = StoreImage();
      EXPECT_TRUE(SamePad(recovered, typedOnce_) || SamePad(recovered, typedTwice_))
          << "the next start lost typing: " << SamePad(recovered, typedOnce_).message();
      // Or it goes on: the next tick writes the notes of now, also when they did not change.
      Begin();
      fake.files.faultAt = int(i) + 1;
      fake.files.fault = fault;
      Tick();
      fake.files.faultAt = 0;
      OnTimer(kTimerJournalIdle);
      WaitForJournal();
      Start();
      EXPECT_TRUE(SamePad(StoreImage(), typedTwice_)) << "the tick after a failed write did not write again";
      EXPECT_EQ(fake.files.FileSize(fake.Path("Work.qmj.tmp")), -1) << "a temp file stayed";
      if (HasFailure()) return;  // the first broken case says it all
    }
  }
}

}  // namespace
}  // namespace qm
