// What the program does after a failure so that no note is lost: failed saves stop what they
// were for, stale working copies are offered back, unreadable padfiles are kept, padfiles of
// other tools open their real member, and each failure is told once, naming its file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <cstdio>
#include <functional>
#include <map>

#include "fake_platform.h"
#include "pad_fixtures.h"
#include "pad_compare.h"
#include "notebook/toc.h"
#include "pad/pad.h"
#include "pad/padfile.h"
#include "shell/pad_commands.h"
#include "pad/zip_codec.h"
#include "settings/settings.h"
#include "shell/dispatch.h"
#include "ui/report.h"
#include "shell/program_state.h"
#include "ui/shell_state.h"
#include "shell/startup.h"

namespace qm {
namespace {

using test::RawImage;
using test::Zip;

using test::ReadHostFile;
using test::WriteHostFile;

// Note 1 of a padfile, read by the codec alone ("" when it is not a valid padfile).
std::string Note1Of(const std::string& archive) {
  zip::Reader reader;
  if (reader.Open(archive) != zip::Error::kOk || reader.FirstFile() < 0) return "";
  std::string raw;
  if (reader.Extract(size_t(reader.FirstFile()), kRawFileSize, raw) != zip::Error::kOk) return "";
  return test::RecordOf(raw, 1).Text();
}

class PadSafety : public ::testing::Test {
 protected:
  // Loops that call ResetProgramState have to set the theme again themselves.
  void SetUp() override { Config().Theme = "Classic"; }
  void MakePad(const std::string& name, const std::string& note1) {
    // WorkingName keeps the dot, so only the extension is added: Work.qmz gets a member named
    // Work.qmn.
    WriteHostFile(fake.HostPath(name), Zip({{WorkingName(name) + "qmn", RawImage({{1, note1}})}}));
  }
  std::string Host(const std::string& name) { return ReadHostFile(fake.HostPath(name)); }
  // A missing file has a negative size; an empty one has size 0 and still counts as existing.
  bool Exists(const std::string& name) { return fake.files.FileSize(fake.Path(name)) >= 0; }
  void Edit(const std::string& text) {
    // The record is read first so that changing the text leaves its other fields as they were.
    // Nothing is saved to the padfile here.
    NoteRecord r = ReadNote(1);
    r.SetText(text);
    WriteNote(1, r);
  }
  const test::ShownMessage& LastBox() {
    // Static because a reference to it is returned. With no box shown, checks on the last box then
    // fail normally instead of calling back() on an empty list.
    static test::ShownMessage none{"", "", 0};
    return fake.window.messages.empty() ? none : fake.window.messages.back();
  }
  bool LastBoxSays(const std::string& part) { return LastBox().text.find(part) != std::string::npos; }

  test::FakePlatform fake;
};

// Every way of leaving the program, while the disk is full: it stays, and says why.
TEST_F(PadSafety, AFailedSaveAtExitKeepsTheProgramOpen) {
  struct Case {
    const char* what;
    std::function<void()> leave;
  } cases[] = {
      {"Exit", [] { OnCommand(10015); }},
      {"close box", [] { Config().SystemTray = 0; OnCloseRequest(); }},
      {"tray right click", [] { OnTrayMessage(kWmRButtonUp); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetProgramState();
    Config().Theme = "Classic";
    MakePad("Work.qmz", "saved");
    const std::string before = Host("Work.qmz");
    OpenPadFile(fake.Path("Work.qmz"));
    Edit("edited");
    Shell().running = true;
    fake.window.messages.clear();
    fake.files.failWrites = 100;
    c.leave();
    fake.files.failWrites = 0;
    EXPECT_TRUE(Shell().running);
    // The settings and then the notes, each once.
    EXPECT_EQ(fake.window.ErrorBoxes(), 2);
    EXPECT_TRUE(LastBoxSays("Disk full.\r\n" + fake.Path("Work.qmn")));
    EXPECT_TRUE(LastBoxSays("Quillmarks stays open"));
    EXPECT_EQ(Host("Work.qmz"), before);
    EXPECT_EQ(ReadNote(1).Text(), "edited");
    // With space again, the same request saves and ends.
    c.leave();
    EXPECT_FALSE(Shell().running);
    EXPECT_EQ(Note1Of(Host("Work.qmz")), "edited");
    EXPECT_FALSE(Exists("Work.qmn"));
    const std::string saved = Host("Work.qmz");
    ShutDown();  // the end of the loop: nothing is saved twice
    EXPECT_EQ(fake.window.ErrorBoxes(), 2);
    EXPECT_EQ(Host("Work.qmz"), saved);
  }
}

TEST_F(PadSafety, AFailedSaveBeforeOpeningAnotherPadfileOrNewStopsIt) {
  MakePad("Work.qmz", "work");
  MakePad("Other.qmz", "other");
  OpenPadFile(fake.Path("Work.qmz"));
  Edit("edited");
  // Stays on through both the refused open and NewPad, and is cleared only after them.
  fake.files.failWrites = 100;
  EXPECT_FALSE(OpenPadFile(fake.Path("Other.qmz")));
  EXPECT_TRUE(LastBoxSays("the other padfile was not opened"));
  // A refused open must leave title, path and notes all on the old pad. If only some of them
  // moved, a later save would put these notes into the wrong file.
  EXPECT_EQ(fake.window.title, "Quillmarks - [Work.qmz]");
  EXPECT_EQ(Pads().padfilePath, fake.Path("Work.qmz"));
  EXPECT_EQ(ReadNote(1).Text(), "edited");

  fake.window.dialogAnswers.push_back(fake.Path("Fresh.qmz"));
  NewPad();
  fake.files.failWrites = 0;
  EXPECT_TRUE(LastBoxSays("the new padfile was not made"));
  // No caption was recorded, so the save was tried, and failed, before the file dialog could
  // appear. The old pad stays current and no Fresh file is created.
  EXPECT_TRUE(fake.window.dialogCaptions.empty());
  EXPECT_FALSE(Exists("Fresh.qmz"));
  EXPECT_FALSE(Exists("Fresh.qmn"));
  EXPECT_EQ(Pads().rawPath, fake.Path("Work.qmn"));
  EXPECT_EQ(ReadNote(1).Text(), "edited");

  // The open path, through the dialog: the refused open keeps the pad's own path.
  fake.files.failWrites = 100;
  fake.window.dialogAnswers.push_back(fake.Path("Other.qmz"));
  OpenCommand();
  fake.files.failWrites = 0;
  EXPECT_EQ(Pads().padfilePath, fake.Path("Work.qmz"));
  // Work's notes must not have ended up in the padfile that was asked for.
  EXPECT_EQ(Note1Of(Host("Other.qmz")), "other");
}

TEST_F(PadSafety, SessionEndKeepsTheRawRecordFileWhenTheSaveFails) {
  MakePad("Work.qmz", "saved");
  OpenPadFile(fake.Path("Work.qmz"));
  Edit("edited at the end");
  Shell().running = true;
  // The raw record file is written, the padfile cannot be replaced.
  fake.files.failReplace = true;
  fake.files.failReplaceOnto = ".qmz";
  ShutDown();
  fake.files.failReplace = false;
  EXPECT_EQ(Note1Of(Host("Work.qmz")), "saved");
  ASSERT_TRUE(Exists("Work.qmn"));

  // The next start offers the working copy back.
  ResetProgramState();
  Config().Theme = "Classic";
  fake.window.messages.clear();
  fake.window.messageAnswers.push_back(kIdYes);
  ASSERT_TRUE(OpenPadFile(fake.Path("Work.qmz")));
  EXPECT_EQ(fake.window.messages.front().caption, "Quillmarks");
  EXPECT_NE(fake.window.messages.front().text.find("A working copy newer than the padfile was found"),
            std::string::npos);
  EXPECT_EQ(ReadNote(1).Text(), "edited at the end");
  SavePad();
  EXPECT_EQ(Note1Of(Host("Work.qmz")), "edited at the end");
}

TEST_F(PadSafety, AStaleWorkingCopyIsRecoveredOrSetAside) {
  for (int answer : {kIdYes, kIdNo}) {
    SCOPED_TRACE(answer == kIdYes ? "Yes" : "No");
    ResetProgramState();
    Config().Theme = "Classic";
    MakePad("Work.qmz", "in the padfile");
    // Differs from the padfile in note 1, which is what makes the program ask.
    const std::string stale = RawImage({{1, "in the working copy"}});
    WriteHostFile(fake.HostPath("Work.qmn"), stale);
    fake.window.messages.clear();
    fake.window.messageAnswers.push_back(answer);
    ASSERT_TRUE(OpenPadFile(fake.Path("Work.qmz")));
    ASSERT_EQ(fake.window.messages.size(), 1u);
    EXPECT_EQ(fake.window.messages[0].style, kMbQuestionYesNo);
    EXPECT_NE(fake.window.messages[0].text.find(fake.Path("Work.qmn")), std::string::npos);
    // The box must name the place where No puts the copy, so that the user can find it later.
    EXPECT_NE(fake.window.messages[0].text.find("Work.qmn.old"), std::string::npos);
    if (answer == kIdYes) {
      EXPECT_EQ(ReadNote(1).Text(), "in the working copy");
      // Yes takes the copy into use, so nothing is set aside.
      EXPECT_FALSE(Exists("Work.qmn.old"));
    } else {
      EXPECT_EQ(ReadNote(1).Text(), "in the padfile");
      // Compared inside EXPECT_TRUE so that a mismatch does not print two whole raw images.
      EXPECT_TRUE(Host("Work.qmn.old") == stale);
    }
    ClosePad();
    // Cleans up after the No case. After Yes there is no such file, and the failed removal is
    // ignored.
    std::remove(fake.HostPath("Work.qmn.old").c_str());
  }
  // A working copy equal to the padfile's member asks nothing.
  ResetProgramState();
  Config().Theme = "Classic";
  MakePad("Same.qmz", "same");
  // The same content packed and raw. Merely finding a working copy is not enough to ask; its
  // content has to differ.
  WriteHostFile(fake.HostPath("Same.qmn"), RawImage({{1, "same"}}));
  fake.window.messages.clear();
  ASSERT_TRUE(OpenPadFile(fake.Path("Same.qmz")));
  EXPECT_TRUE(fake.window.messages.empty());
}

TEST_F(PadSafety, AnUnreadablePadfileIsKeptOnceAsBad) {
  // Starts with the zip signature but has no valid archive behind it, so the failure comes from
  // reading it and not from a missing file.
  const std::string corrupt = "PK\x03\x04 not an archive, but maybe another tool can read it";
  WriteHostFile(fake.HostPath("Work.qmz"), corrupt);
  WriteHostFile(fake.HostPath("Work.qmn"), RawImage({{1, "from the working copy"}}));
  ASSERT_TRUE(OpenPadFile(fake.Path("Work.qmz")));
  EXPECT_EQ(fake.window.ErrorBoxes(), 1);  // the padfile, once; the working copy loads
  EXPECT_TRUE(LastBoxSays("Invalid data.\r\n" + fake.Path("Work.qmz")));
  EXPECT_EQ(ReadNote(1).Text(), "from the working copy");
  ASSERT_TRUE(SaveCommand());
  // The unreadable bytes were moved aside before the new padfile took the name, so the save
  // destroyed nothing.
  EXPECT_EQ(Host("Work.qmz.bad"), corrupt);
  EXPECT_EQ(Note1Of(Host("Work.qmz")), "from the working copy");
  // Once: the next save leaves the kept copy alone.
  WriteHostFile(fake.HostPath("Work.qmz.bad"), "kept");
  Edit("later");
  ASSERT_TRUE(SavePad());
  // A second save that kept a copy again would replace this marker with the good padfile and lose
  // the unreadable original.
  EXPECT_EQ(Host("Work.qmz.bad"), "kept");
  EXPECT_EQ(Note1Of(Host("Work.qmz")), "later");
}

TEST_F(PadSafety, PadfilesOfOtherToolsOpenTheirRealMemberOrNothing) {
  const std::string real = RawImage({{1, "the real notes"}});
  // The name alone does not decide. Old.qmn opens although the pad is called Work, while a
  // Work.qmn of five bytes is refused because it cannot hold the notes.
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> members;
    bool opens;
  } cases[] = {
      {"readme first", {{"readme.txt", "Read me"}, {"Work.qmn", real}}, true},
      {"folder entry first", {{"notes/", ""}, {"notes/Work.qmn", real}}, true},
      {"empty member first, renamed pad", {{"empty", ""}, {"Old.qmn", real}}, true},
      {"only a readme", {{"readme.txt", "Read me"}}, false},
      {"own name but short", {{"Work.qmn", "short"}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetProgramState();
    Config().Theme = "Classic";
    const std::string archive = Zip(c.members);
    WriteHostFile(fake.HostPath("Work.qmz"), archive);
    fake.window.messages.clear();
    EXPECT_EQ(OpenPadFile(fake.Path("Work.qmz")), c.opens);
    if (c.opens) {
      EXPECT_EQ(ReadNote(1).Text(), "the real notes");
      EXPECT_EQ(fake.window.ErrorBoxes(), 0);
      // Closed here so that the next round does not begin with this pad open.
      ClosePad();
    } else {
      EXPECT_TRUE(Notebook().noPad);
      EXPECT_EQ(fake.window.ErrorBoxes(), 1);
      // Success with no pad open lets Exit go on; the two checks below show that it wrote neither
      // file.
      EXPECT_TRUE(SavePad());  // what Exit does: nothing is written over the file
      EXPECT_EQ(Host("Work.qmz"), archive);
      EXPECT_FALSE(Exists("Work.qmn"));
    }
  }
}

TEST_F(PadSafety, ADottedPadfileNeverReplacesAnotherOne) {
  MakePad("my.qmz", "the other pad");
  // Both names shorten to "my.", so saving this pad would write over my.qmz, which belongs to
  // another one.
  MakePad("my.notes.qmz", "dotted");
  const std::string other = Host("my.qmz");
  EXPECT_FALSE(OpenPadFile(fake.Path("my.notes.qmz")));
  EXPECT_TRUE(Notebook().noPad);
  // An information box and not an error, as the padfile itself can be read.
  EXPECT_EQ(LastBox().caption, "Info");
  EXPECT_TRUE(LastBoxSays("my.qmz"));
  EXPECT_FALSE(Exists("my.qmn"));
  EXPECT_TRUE(SavePad());
  EXPECT_EQ(Host("my.qmz"), other);
  // Alone in its folder it opens and is saved under the short name, as always.
  std::remove(fake.HostPath("my.qmz").c_str());
  // With my.qmz gone there is nothing left to overwrite, and the same file is accepted.
  EXPECT_TRUE(OpenPadFile(fake.Path("my.notes.qmz")));
  EXPECT_EQ(ReadNote(1).Text(), "dotted");
}

// Save As my.notes.qmz would write my.qmz: another padfile of that name stays as it is.
TEST_F(PadSafety, ADottedSaveAsNameNeverReplacesAnotherPadfile) {
  MakePad("my.qmz", "the other pad");
  MakePad("Work.qmz", "work");
  const std::string other = Host("my.qmz");
  ASSERT_TRUE(OpenPadFile(fake.Path("Work.qmz")));
  Edit("edited");
  fake.window.messages.clear();
  fake.window.dialogAnswers.push_back(fake.Path("my.notes.qmz"));
  SavePadAs();
  ASSERT_EQ(fake.window.messages.size(), 1u);
  EXPECT_TRUE(LastBoxSays("It was not saved. Choose another name.")) << LastBox().text;
  EXPECT_EQ(Host("my.qmz"), other);
  EXPECT_FALSE(Exists("my.qmn"));
  EXPECT_EQ(fake.window.title, "Quillmarks - [Work.qmz]");
  EXPECT_EQ(Pads().rawPath, fake.Path("Work.qmn"));
  EXPECT_EQ(ReadNote(1).Text(), "edited");
}

// The too large case is one byte over kRawFileSize. A run of equal letters packs very small, so it
// is the unpacked size that has to be checked.
TEST_F(PadSafety, ARefusedPadfileIsToldOnceNamingTheFile) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* text;
  } cases[] = {
      {"not a zip", "this is plain text", "Invalid data."},
      {"too large", Zip({{"Big.qmn", std::string(size_t(kRawFileSize) + 1, 'x')}}),
       "File too large."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetProgramState();
    Config().Theme = "Classic";
    WriteHostFile(fake.HostPath("Big.qmz"), c.bytes);
    fake.window.messages.clear();
    EXPECT_FALSE(OpenPadFile(fake.Path("Big.qmz")));
    ASSERT_EQ(fake.window.messages.size(), 1u);
    EXPECT_EQ(fake.window.messages[0].caption, "Error Info :");
    // The full text is compared: the reason, a line break and the path, with nothing after it.
    EXPECT_EQ(fake.window.messages[0].text, std::string(c.text) + "\r\n" + fake.Path("Big.qmz"));
  }
}

TEST_F(PadSafety, AFailedSaveAsKeepsThePadUnderItsOwnName) {
  MakePad("Work.qmz", "work");
  OpenPadFile(fake.Path("Work.qmz"));
  Edit("edited");
  fake.window.dialogAnswers.push_back(fake.Path("Copy.qmz"));
  fake.files.failReplace = true;
  fake.files.failReplaceOnto = "Copy.qmz";
  SavePadAs();
  fake.files.failReplace = false;
  EXPECT_FALSE(Exists("Copy.qmz"));
  EXPECT_FALSE(Exists("Copy.qmn"));
  EXPECT_EQ(Pads().padfileName, "Work.qmz");
  EXPECT_EQ(fake.window.title, "Quillmarks - [Work.qmz]");
  ASSERT_TRUE(SavePad());
  EXPECT_EQ(Note1Of(Host("Work.qmz")), "edited");
  EXPECT_EQ(fake.window.status[0], "Ready...");
  EXPECT_FALSE(Exists("Work.qmn"));  // the Save As keep flag did not outlive it
}

// A Save that fails leaves nothing behind for the next save: the exit after it still removes
// the raw record file, whether the raw record file or the padfile could not be written.
TEST_F(PadSafety, AFailedSaveLeavesTheNextSaveAsItWas) {
  for (bool padfileFails : {false, true}) {
    SCOPED_TRACE(padfileFails ? "the padfile failed" : "the raw record file failed");
    ResetProgramState();
    Config().Theme = "Classic";
    MakePad("Work.qmz", "saved");
    OpenPadFile(fake.Path("Work.qmz"));
    Edit("edited");
    if (padfileFails) {
      fake.files.failReplace = true;
      fake.files.failReplaceOnto = ".qmz";
    } else {
      fake.files.failWrites = 100;
    }
    EXPECT_FALSE(SaveCommand());
    fake.files.failReplace = false;
    fake.files.failWrites = 0;
    EXPECT_TRUE(SavePad());  // what Exit does
    EXPECT_EQ(Note1Of(Host("Work.qmz")), "edited");
    EXPECT_FALSE(Exists("Work.qmn"));
  }
}

// An open refused after the open pad was saved (here: the other padfile's working copy cannot
// be set aside) leaves that pad open and still saved to its own raw record file and padfile.
TEST_F(PadSafety, AnOpenRefusedAfterTheSaveLeavesThePadSaveable) {
  MakePad("Work.qmz", "work");
  MakePad("Other.qmz", "other");
  const std::string otherCopy = RawImage({{1, "the other's working copy"}});
  WriteHostFile(fake.HostPath("Other.qmn"), otherCopy);
  OpenPadFile(fake.Path("Work.qmz"));
  Edit("edited");
  fake.window.messageAnswers.push_back(kIdNo);
  fake.files.failReplace = true;
  fake.files.failReplaceOnto = ".old";
  EXPECT_FALSE(OpenPadFile(fake.Path("Other.qmz")));
  fake.files.failReplace = false;
  EXPECT_TRUE(LastBoxSays("The padfile was not opened."));
  EXPECT_EQ(fake.window.title, "Quillmarks - [Work.qmz]");
  EXPECT_EQ(Note1Of(Host("Work.qmz")), "edited");
  Edit("edited again");
  fake.window.messages.clear();
  EXPECT_TRUE(SaveCommand());
  EXPECT_EQ(fake.window.ErrorBoxes(), 0);
  EXPECT_EQ(Note1Of(Host("Work.qmz")), "edited again");
  EXPECT_TRUE(Exists("Work.qmn"));
  EXPECT_TRUE(SavePad());
  EXPECT_FALSE(Exists("Work.qmn"));
  EXPECT_TRUE(Host("Other.qmn") == otherCopy);
}

// The pad lives in Pad\ and is saved as Stick\Copy.qmz, the way a user rescues it from a
// folder that turned read-only.
class SaveAsElsewhere : public PadSafety {
 protected:
  void SetUp() override {
    ResetProgramState();
    PadSafety::SetUp();
    fake.files.readOnlyFolder.clear();
    std::filesystem::remove_all(fake.HostPath("Pad"));
    std::filesystem::remove_all(fake.HostPath("Stick"));
    std::filesystem::create_directories(fake.HostPath("Pad"));
    std::filesystem::create_directories(fake.HostPath("Stick"));
    WriteHostFile(fake.HostPath("Pad/Work.qmz"), Zip({{"Work.qmn", RawImage({{1, "work"}})}}));
    ASSERT_TRUE(OpenPadFile(fake.Path("Pad\\Work.qmz")));
    Edit("edited");
    before_ = Host("Pad/Work.qmz");
    fake.window.messages.clear();
  }
  std::vector<std::string> StickFiles() {
    std::vector<std::string> names;
    for (auto& entry : std::filesystem::directory_iterator(fake.HostPath("Stick")))
      names.push_back(entry.path().filename().string());
    return names;
  }
  std::string before_;
};

TEST_F(SaveAsElsewhere, MovesTheWholePadAndNeverWritesTheOldFolder) {
  for (bool readOnly : {false, true}) {
    SCOPED_TRACE(readOnly ? "old folder read-only" : "old folder writable");
    SetUp();
    if (readOnly) fake.files.readOnlyFolder = fake.Path("Pad\\");
    fake.window.dialogAnswers.push_back(fake.Path("Stick\\Copy.qmz"));
    SavePadAs();
    EXPECT_EQ(fake.window.messages.size(), 0u) << LastBox().text;
    EXPECT_EQ(fake.window.title, "Quillmarks - [Copy.qmz]");
    EXPECT_EQ(Pads().padfilePath, fake.Path("Stick\\Copy.qmz"));
    EXPECT_EQ(Pads().rawPath, fake.Path("Stick\\Copy.qmn"));
    EXPECT_EQ(Pads().folder, fake.Path("Stick\\"));
    EXPECT_EQ(Config().MRU[0], fake.Path("Stick\\Copy.qmz"));
    EXPECT_EQ(Note1Of(Host("Stick/Copy.qmz")), "edited");
    EXPECT_TRUE(Host("Pad/Work.qmz") == before_) << "Save As wrote the old padfile";
    // The old working copy goes when it can; one that cannot is a leftover, and no error.
    EXPECT_EQ(Exists("Pad\\Work.qmn"), readOnly);
    // The next save and Exit go to the new padfile.
    Edit("edited again");
    EXPECT_TRUE(SaveCommand());
    EXPECT_EQ(Note1Of(Host("Stick/Copy.qmz")), "edited again");
    Shell().running = true;
    EXPECT_TRUE(RequestExit());
    EXPECT_EQ(fake.window.ErrorBoxes(), 0);
    EXPECT_TRUE(Host("Pad/Work.qmz") == before_);
    EXPECT_EQ(StickFiles(), std::vector<std::string>{"Copy.qmz"});
    fake.files.readOnlyFolder.clear();
  }
}

TEST_F(SaveAsElsewhere, AFailedSaveAsLeavesNothingBehind) {
  struct Case {
    const char* what;
    std::function<void(test::FakeFiles&)> fault;
    std::string file;  // named by the box
  } cases[] = {
      {"no room for the raw record file", [](test::FakeFiles& f) { f.failWrites = 1; }, "Stick\\Copy.qmn"},
      // The first two calls make the raw record file; the third writes the padfile's temporary.
      {"half the padfile written", [](test::FakeFiles& f) { f.faultAt = 3; f.fault = test::Fault::kHalfWritten; }, "Stick\\Copy.qmz"},
      {"the padfile not renamed", [](test::FakeFiles& f) { f.failReplace = true; f.failReplaceOnto = "Copy.qmz"; }, "Stick\\Copy.qmz"},
      {"a read-only folder", [this](test::FakeFiles& f) { f.readOnlyFolder = fake.Path("Stick\\"); }, "Stick\\Copy.qmn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    fake.files.mutations.clear();
    c.fault(fake.files);
    fake.window.dialogAnswers.push_back(fake.Path("Stick\\Copy.qmz"));
    SavePadAs();
    if (fake.files.faultAt) {
      ASSERT_GE(fake.files.mutations.size(), 3u);
      EXPECT_EQ(fake.files.mutations[2].path, fake.Path("Stick\\Copy.qmz.tmp"));
    }
    fake.files.faultAt = 0;
    fake.files.failWrites = 0;
    fake.files.failReplace = false;
    fake.files.readOnlyFolder.clear();
    EXPECT_EQ(fake.window.ErrorBoxes(), 1);
    EXPECT_TRUE(LastBoxSays(fake.Path(c.file))) << LastBox().text;
    EXPECT_EQ(StickFiles(), std::vector<std::string>{});
    EXPECT_EQ(fake.window.title, "Quillmarks - [Work.qmz]");
    EXPECT_EQ(Pads().rawPath, fake.Path("Pad\\Work.qmn"));
    EXPECT_EQ(ReadNote(1).Text(), "edited");
    EXPECT_TRUE(SavePad());
    EXPECT_EQ(Note1Of(Host("Pad/Work.qmz")), "edited");
  }
}

// The rescue: Exit refused with the advice that fits the error, Save As elsewhere, and Exit
// again ends with the notes in the new padfile.
TEST_F(SaveAsElsewhere, AnExitRefusedSaysWhatFitsAndTheRescueSaveAsLetsItEnd) {
  struct Case {
    const char* what;
    std::function<void(test::FakeFiles&)> fault;
    const char* advice;
  } cases[] = {
      {"a full disk", [](test::FakeFiles& f) { f.failWrites = 100; },
       "Quillmarks stays open. Free some space or use Save As, then exit again."},
      {"a read-only folder", [this](test::FakeFiles& f) { f.readOnlyFolder = fake.Path("Pad\\"); },
       "Quillmarks stays open. Use Save As to save them in another folder, then exit again."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    Shell().running = true;
    c.fault(fake.files);
    EXPECT_FALSE(RequestExit());
    EXPECT_TRUE(LastBoxSays(c.advice)) << LastBox().text;
    // The other disk has room; the read-only folder stays read-only.
    fake.files.failWrites = 0;
    const int boxes = fake.window.ErrorBoxes();
    fake.window.dialogAnswers.push_back(fake.Path("Stick\\Copy.qmz"));
    SavePadAs();
    EXPECT_EQ(fake.window.ErrorBoxes(), boxes) << LastBox().text;
    EXPECT_TRUE(RequestExit());
    EXPECT_FALSE(Shell().running);
    EXPECT_EQ(Note1Of(Host("Stick/Copy.qmz")), "edited");
    EXPECT_EQ(StickFiles(), std::vector<std::string>{"Copy.qmz"});
    fake.files.failWrites = 0;
    fake.files.readOnlyFolder.clear();
  }
}

// A hand-over (or a drop) that arrives inside a file dialog, a box or a tool's run is opened
// once that loop has ended: opened inside, the step that ran the loop would go on with another
// pad than the one it began with.
TEST_F(PadSafety, AHandOverInsideAModalLoopWaitsForItsEnd) {
  struct Case {
    const char* what;
    std::function<void(std::function<void()>)> run;  // runs a step whose loop calls the argument
  } cases[] = {
      {"Load File", [this](std::function<void()> inside) { fake.window.duringFileDialog = inside; OpenCommand(); }},
      {"Save File", [this](std::function<void()> inside) { fake.window.duringFileDialog = inside; NewPad(); }},
      {"Save file as", [this](std::function<void()> inside) { fake.window.duringFileDialog = inside; SavePadAs(); }},
      {"a box", [this](std::function<void()> inside) {
         fake.window.duringBox = inside;
         Sys().window->MessageBox("?", "Info", kMbInfoOk);
       }},
      {"a tool's run", [this](std::function<void()> inside) {
         fake.tools.program = [inside](const test::FakeTools::Run&) { inside(); return 0u; };
         uint32_t code = 0;
         Sys().tools->RunAndWait("C:\\tool.exe", "tool", "", code);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetProgramState();
    Config().Theme = "Classic";
    MakePad("Work.qmz", "work");
    MakePad("Other.qmz", "other");
    ASSERT_TRUE(OpenPadFile(fake.Path("Work.qmz")));
    Edit("edited");
    const std::string before = Host("Work.qmz");
    bool handedOver = false;
    c.run([&] {
      if (handedOver) return;
      handedOver = true;
      WriteHostFile(fake.HostPath("cmdLine"), fake.Path("Other.qmz") + "\r\n");
      OnDropFiles({});
      OnTimer(kTimerHeldOpens);  // a tick inside the loop: still held
      EXPECT_FALSE(Exists("cmdLine")) << "the hand-over was not taken at once";
      EXPECT_EQ(fake.window.title, "Quillmarks - [Work.qmz]");
      EXPECT_EQ(Pads().padfilePath, fake.Path("Work.qmz"));
      EXPECT_TRUE(Host("Work.qmz") == before);
    });
    fake.window.duringFileDialog = nullptr;
    fake.window.duringBox = nullptr;
    ASSERT_TRUE(handedOver);
    EXPECT_EQ(fake.window.title, "Quillmarks - [Work.qmz]");
    EXPECT_EQ(fake.window.timers.count(kTimerHeldOpens), 1u);
    OnTimer(kTimerHeldOpens);
    EXPECT_EQ(fake.window.timers.count(kTimerHeldOpens), 0u);
    EXPECT_EQ(fake.window.title, "Quillmarks - [Other.qmz]");
    EXPECT_EQ(Pads().padfilePath, fake.Path("Other.qmz"));
    EXPECT_EQ(ReadNote(1).Text(), "other");
    Shell().running = true;
    EXPECT_TRUE(RequestExit());
    EXPECT_EQ(Note1Of(Host("Work.qmz")), "edited");
    EXPECT_EQ(Note1Of(Host("Other.qmz")), "other");
  }
}

TEST(ErrorInfo, UsesTheProgramsTextWhereTheSystemHasNone) {
  test::FakePlatform fake;
  struct : test::FakeKernel {
    std::string ErrorText(uint32_t) override { return ""; }
  } silent;
  // A kernel with no text for any code forces the fallback texts. It is a local object, so the
  // pointer must be put back before the test ends.
  Sys().kernel = &silent;
  Config().EnglishLang = 1;
  EXPECT_EQ(ErrorInfoText(kErrorFileTooLarge), "The file is too large to be a padfile.");
  EXPECT_EQ(ErrorInfoText(kErrorInvalidData, "C:\\a.qmz"), "Invalid data.\r\nC:\\a.qmz");
  // A code without a text of its own is shown by number. The empty file name adds no line, and the
  // closing note follows after a blank one.
  EXPECT_EQ(ErrorInfoText(1234, "", "Nothing was done."), "Error 1234\r\n\r\nNothing was done.");
  Config().EnglishLang = 0;
  EXPECT_EQ(ErrorInfoText(kErrorFileTooLarge), "Le fichier est trop gros pour être un bloc-notes.");
  Sys().kernel = &fake.kernel;
}

}  // namespace
}  // namespace qm
