// Leaving or saving a pad loses nothing: Close asks when something changed since the last save
// or open, and a save over a padfile another program changed keeps that version first.
#include <gtest/gtest.h>

#include <dirent.h>

#include <cstddef>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "fake_platform.h"
#include "pad_fixtures.h"
#include "pad_compare.h"
#include "notebook/find.h"
#include "notebook/note_ops.h"
#include "notebook/toc.h"
#include "pad/pad.h"
#include "pad/padfile.h"
#include "pad/zip_codec.h"
#include "settings/settings.h"
#include "shell/dispatch.h"
#include "shell/pad_commands.h"
#include "shell/pad_guard.h"
#include "shell/program_state.h"
#include "shell/startup.h"
#include "ui/shell_state.h"

namespace qm {
namespace {

using test::RawImage;

using test::ReadHostFile;
using test::WriteHostFile;

std::string Padfile(const std::string& member, const std::map<int, std::string>& texts) {
  std::string out;
  EXPECT_EQ(zip::Write({{member, RawImage(texts)}}, zip::DosDateTime(2026, 12, 21, 9, 0, 0), out), zip::Error::kOk);
  return out;
}

// Note n of a padfile's bytes ("" when they are no padfile).
std::string NoteOf(const std::string& archive, int n) {
  zip::Reader reader;
  if (reader.Open(archive) != zip::Error::kOk || reader.FirstFile() < 0) return "";
  std::string raw;
  if (reader.Extract(size_t(reader.FirstFile()), kRawFileSize, raw) != zip::Error::kOk) return "";
  return test::RecordOf(raw, n).Text();
}

class PadGuard : public ::testing::Test {
 protected:
  void SetUp() override { Config().Theme = "Classic"; }
  void Put(const std::string& name, const std::string& bytes) { WriteHostFile(fake.HostPath(name), bytes); }
  std::string Host(const std::string& name) { return ReadHostFile(fake.HostPath(name)); }
  bool Exists(const std::string& name) { return fake.files.FileSize(fake.Path(name)) >= 0; }
  // Work.qmz with notes 1 to 3, open in the table of contents on row 1.
  void OpenWork() {
    Put("Work.qmz", Padfile("Work.qmn", {{1, "one"}, {2, "two\r\nmore"}, {3, "three"}}));
    ASSERT_TRUE(OpenPadFile(fake.Path("Work.qmz")));
    fake.window.messages.clear();
  }
  void EditNote1(const std::string& text) {
    NoteRecord r = ReadNote(1);
    r.SetText(text);
    WriteNote(1, r);
  }
  // Text typed into the page, as the page reports it.
  void Type(const std::string& text) {
    fake.page.SetText(text);
    OnControlEvent(kPageId, kEditChange);
  }
  // The files of the test folder whose names hold the conflict copy's mark.
  std::vector<std::string> ConflictCopies() {
    std::vector<std::string> names;
    DIR* dir = opendir(fake.hostFolder.c_str());
    for (dirent* e = dir ? readdir(dir) : nullptr; e; e = readdir(dir))
      if (std::string(e->d_name).find("changed elsewhere") != std::string::npos) names.push_back(e->d_name);
    if (dir) closedir(dir);
    return names;
  }
  int BoxesSaying(const std::string& part) {
    int n = 0;
    for (const test::ShownMessage& m : fake.window.messages) n += m.text.find(part) != std::string::npos;
    return n;
  }

  test::FakePlatform fake;
};

constexpr const char* kQuestion = "Save the changes to Work.qmz before closing?";

// Each operation, right after the open, then Close answered Cancel: the question comes exactly
// when the notes differ from the padfile's.
TEST_F(PadGuard, CloseAsksExactlyWhenSomethingChanged) {
  struct Case {
    const char* what;
    std::function<void()> act;
    bool asks;
  } cases[] = {
      {"nothing", [] {}, false},
      {"another row selected", [&] { fake.list.Select(2); OnControlEvent(kListId, kListSelChange); }, false},
      {"a note viewed and left", [] { OpenNote(); ShowToc(); }, false},
      {"a note viewed, the caret moved and the page scrolled",
       [&] { fake.list.Select(1); OpenNote(); fake.page.SetSelection(6, 8); fake.page.ScrollToLine(1); ShowToc(); }, false},
      {"the page reporting the program's own text", [&] { OpenNote(); OnControlEvent(kPageId, kEditChange); }, false},
      {"text typed back as it was", [&] { OpenNote(); Type("one!"); Type("one"); }, false},
      {"a page emptied (never stored into its note)", [&] { OpenNote(); Type(""); }, false},
      {"text typed back as it was, the caret on another line, back in the table",
       [&] { fake.list.Select(1); OpenNote(); Type("two\r\nmore!"); Type("two\r\nmore"); fake.page.SetSelection(6, 6); ShowToc(); },
       false},
      {"text typed, still on the page", [&] { OpenNote(); Type("one, typed"); }, true},
      {"text typed, back in the table", [&] { OpenNote(); Type("one, typed"); ShowToc(); }, true},
      {"a rename by the first line", [&] { fake.list.Select(1); OpenNote(); Type("renamed\r\nmore"); ShowToc(); }, true},
      {"Replace All on the page", [] { OpenNote(); ReplaceAll("o", "0", false); }, true},
      {"a note inserted", [] { InsertNote(); }, true},
      {"a note removed", [] { RemoveNote(); }, true},
      {"a note removed and brought back", [] { RemoveNote(); UndoRemoveNote(); }, false},
      {"a note moved", [] { MoveNote(MoveDirection::kDown, false); }, true},
      {"a note marked", [] { ToggleNoteState(kUrgent); }, true},
      {"a note marked twice (back to normal)", [] { ToggleNoteState(kUrgent); ToggleNoteState(kUrgent); }, false},
      {"compacted with a gap", [&] { fake.list.Select(1); RemoveNote(); CompactNotes(); }, true},
      {"changed, then saved", [&] { EditNote1("saved edit"); SaveCommand(); }, false},
      {"saved, then changed", [&] { SaveCommand(); EditNote1("later edit"); }, true},
      {"typed on the page, then saved from the table", [&] { OpenNote(); Type("typed"); ShowToc(); SaveCommand(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetProgramState();
    Config().Theme = "Classic";
    ASSERT_NO_FATAL_FAILURE(OpenWork());
    fake.list.Select(0);
    Notebook().currentNote = 0;
    c.act();
    fake.window.messages.clear();
    fake.window.messageAnswers.assign({kIdCancel});
    EXPECT_EQ(PadHasChanges(), c.asks);
    OnCommand(kCmdClose);
    EXPECT_EQ(BoxesSaying(kQuestion), c.asks ? 1 : 0);
    EXPECT_EQ(Notebook().noPad, !c.asks) << "Cancel keeps the pad; no question closes it at once";
  }
}

// Notes that came from a working copy or sit beside an unreadable padfile are not the
// padfile's: closing without a save would delete the only copy of them.
TEST_F(PadGuard, RecoveredNotesAreChangesUntilSaved) {
  Put("Work.qmz", Padfile("Work.qmn", {{1, "saved"}}));
  Put("Work.qmn", RawImage({{1, "typed before the crash"}}));
  fake.window.messageAnswers.assign({kIdYes});
  ASSERT_TRUE(OpenPadFile(fake.Path("Work.qmz")));
  ASSERT_EQ(ReadNote(1).Text(), "typed before the crash");
  EXPECT_TRUE(PadHasChanges());
  ASSERT_TRUE(SaveCommand());
  EXPECT_FALSE(PadHasChanges());

  ResetProgramState();
  Config().Theme = "Classic";
  Put("Bad.qmz", "not a padfile at all");
  Put("Bad.qmn", RawImage({{1, "only here"}}));
  fake.window.messages.clear();
  ASSERT_TRUE(OpenPadFile(fake.Path("Bad.qmz")));
  ASSERT_EQ(ReadNote(1).Text(), "only here");
  EXPECT_TRUE(PadHasChanges());

  // Notes put into the store after the open (a recovered journal) count the same way.
  ResetProgramState();
  Config().Theme = "Classic";
  std::remove(fake.HostPath("Work.qmn").c_str());
  ASSERT_NO_FATAL_FAILURE(OpenWork());
  ASSERT_FALSE(PadHasChanges());
  ForgetSavedNotes();
  EXPECT_TRUE(PadHasChanges());
}

TEST_F(PadGuard, CloseWithChangesYesSavesNoDiscardsCancelKeeps) {
  struct Case {
    const char* what;
    int answer;
    bool onPage;
    int failWrites;
    bool closed;
    const char* padfileNote1;  // note 1 in Work.qmz afterwards
  } cases[] = {
      {"Yes", kIdYes, false, 0, true, "edited"},
      {"Yes on the page", kIdYes, true, 0, true, "edited"},
      {"No", kIdNo, false, 0, true, "one"},
      {"No on the page", kIdNo, true, 0, true, "one"},
      {"Cancel", kIdCancel, false, 0, false, "one"},
      {"Cancel on the page", kIdCancel, true, 0, false, "one"},
      {"Yes, the save fails", kIdYes, false, 100, false, "one"},
      {"Yes on the page, the save fails", kIdYes, true, 100, false, "one"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetProgramState();
    Config().Theme = "Classic";
    ASSERT_NO_FATAL_FAILURE(OpenWork());
    fake.list.Select(0);
    if (c.onPage) {
      OpenNote();
      Type("edited");
    } else {
      EditNote1("edited");
    }
    fake.window.messages.clear();
    fake.window.messageAnswers.assign({c.answer});
    fake.files.failWrites = c.failWrites;
    OnCommand(kCmdClose);
    fake.files.failWrites = 0;
    ASSERT_GE(fake.window.messages.size(), 1u);
    EXPECT_EQ(fake.window.messages[0].text, kQuestion);
    EXPECT_EQ(fake.window.messages[0].style, kMbQuestionYesNoCancel);
    EXPECT_EQ(Notebook().noPad, c.closed);
    EXPECT_EQ(NoteOf(Host("Work.qmz"), 1), c.padfileNote1);
    EXPECT_EQ(Exists("Work.qmn"), !c.closed) << "a closed pad leaves no raw record file";
    if (c.failWrites) {
      EXPECT_EQ(fake.window.ErrorBoxes(), 1);
      EXPECT_EQ(BoxesSaying("the pad stays open"), 1);
      // What was typed is still there to save once there is room.
      EXPECT_TRUE(PadHasChanges());
      fake.window.messageAnswers.assign({kIdYes});
      OnCommand(kCmdClose);
      EXPECT_TRUE(Notebook().noPad);
      EXPECT_EQ(NoteOf(Host("Work.qmz"), 1), "edited");
    }
  }
}

TEST_F(PadGuard, CloseAsksInFrench) {
  Config().EnglishLang = 0;
  ASSERT_NO_FATAL_FAILURE(OpenWork());
  EditNote1("modifié");
  fake.window.messageAnswers.assign({kIdCancel});
  OnCommand(kCmdClose);
  ASSERT_EQ(fake.window.messages.size(), 1u);
  EXPECT_EQ(fake.window.messages[0].text, "Enregistrer les modifications de Work.qmz avant de fermer ?");
}

// Every way a save writes over the open pad's padfile, with that padfile replaced by another
// program's version meanwhile or not.
struct SavePath {
  const char* what;
  std::function<void(test::FakePlatform&)> run;
  bool box;  // the kept copy is told of (no box can wait at the end of the session)
};

std::vector<SavePath> SavePaths() {
  return {
      {"Save", [](test::FakePlatform&) { OnCommand(kCmdSave); }, true},
      {"Exit", [](test::FakePlatform&) { OnCommand(kCmdExit); }, true},
      {"the close box", [](test::FakePlatform&) { Config().SystemTray = 0; OnCloseRequest(); }, true},
      {"the session's end", [](test::FakePlatform&) { ShutDown(); }, false},
      {"Close, Yes", [](test::FakePlatform& f) { f.window.messageAnswers.assign({kIdYes}); OnCommand(kCmdClose); }, true},
      {"opening another padfile",
       [](test::FakePlatform& f) { OpenPadFile(f.Path("Other.qmz")); }, true},
      {"New", [](test::FakePlatform& f) { f.window.dialogAnswers.assign({f.Path("Fresh.qmz")}); OnCommand(kCmdNewPad); }, true},
      {"Save As over its own padfile",
       [](test::FakePlatform& f) { f.window.dialogAnswers.assign({f.Path("Work.qmz")}); OnCommand(kCmdSaveAs); }, true},
  };
}

// Save As to another name moves the pad without writing over its old padfile: another
// program's version there stays as it is, and needs no copy.
TEST_F(PadGuard, SaveAsToAnotherNameLeavesTheOldPadfileAsItIs) {
  ASSERT_NO_FATAL_FAILURE(OpenWork());
  EditNote1("ours");
  const std::string theirs = Padfile("Work.qmn", {{1, "theirs, from the other machine"}});
  Put("Work.qmz", theirs);
  fake.window.dialogAnswers.assign({fake.Path("Copy.qmz")});
  OnCommand(kCmdSaveAs);
  EXPECT_EQ(Host("Work.qmz"), theirs);
  EXPECT_EQ(NoteOf(Host("Copy.qmz"), 1), "ours");
  EXPECT_TRUE(ConflictCopies().empty());
  EXPECT_FALSE(PadHasChanges()) << "Close would ask after the pad was just saved";
  // The pad is Copy.qmz now: its next save checks Copy.qmz, which is as it was written.
  EditNote1("ours again");
  OnCommand(kCmdSave);
  EXPECT_EQ(NoteOf(Host("Copy.qmz"), 1), "ours again");
  EXPECT_TRUE(ConflictCopies().empty());
  EXPECT_EQ(fake.window.ErrorBoxes(), 0);
  // And another program's version of Copy.qmz is kept before the next save over it.
  EditNote1("ours a third time");
  Put("Copy.qmz", Padfile("Copy.qmn", {{1, "theirs"}}));
  OnCommand(kCmdSave);
  EXPECT_EQ(ConflictCopies().size(), 1u);
}

TEST_F(PadGuard, EverySaveOverAPadfileChangedElsewhereKeepsThatVersionFirst) {
  for (const SavePath& path : SavePaths()) {
    for (bool changedElsewhere : {false, true}) {
      SCOPED_TRACE(std::string(path.what) + (changedElsewhere ? ", changed elsewhere" : ", unchanged"));
      ResetProgramState();
      Config().Theme = "Classic";
      for (const std::string& name : ConflictCopies()) std::remove(fake.HostPath(name).c_str());
      for (const char* name : {"Fresh.qmz", "Copy.qmz"}) std::remove(fake.HostPath(name).c_str());
      Put("Other.qmz", Padfile("Other.qmn", {{1, "other pad"}}));
      ASSERT_NO_FATAL_FAILURE(OpenWork());
      EditNote1("ours");
      Shell().running = true;
      const std::string theirs = Padfile("Work.qmn", {{1, "theirs, from the other machine"}});
      if (changedElsewhere) Put("Work.qmz", theirs);
      fake.window.messages.clear();
      path.run(fake);
      EXPECT_EQ(NoteOf(Host("Work.qmz"), 1), "ours");
      const std::vector<std::string> copies = ConflictCopies();
      EXPECT_EQ(fake.window.ErrorBoxes(), 0);
      if (!changedElsewhere) {
        EXPECT_TRUE(copies.empty()) << copies.front();
        EXPECT_EQ(BoxesSaying("changed by another program"), 0);
        continue;
      }
      ASSERT_EQ(copies.size(), 1u);
      EXPECT_EQ(copies[0].rfind("Work (changed elsewhere ", 0), 0u) << copies[0];
      EXPECT_EQ(Host(copies[0]), theirs);
      EXPECT_EQ(BoxesSaying("Work.qmz was changed by another program since it was last opened or saved.\r\n"
                            "That version was kept as:\r\n" +
                            fake.Path(copies[0]) + "\r\nYour notes were saved into Work.qmz."),
                path.box ? 1 : 0);
    }
  }
}

// Once kept and saved over, that version is not kept again by the next save; a later change
// elsewhere is.
TEST_F(PadGuard, EachVersionLeftElsewhereIsKeptOnce) {
  ASSERT_NO_FATAL_FAILURE(OpenWork());
  Put("Work.qmz", Padfile("Work.qmn", {{1, "first of theirs"}}));
  SaveCommand();
  SaveCommand();
  EditNote1("ours, again");
  SaveCommand();
  EXPECT_EQ(ConflictCopies().size(), 1u);
  // Kept, then the save over it fails: the box says so, and the next try keeps no second copy.
  Put("Work.qmz", Padfile("Work.qmn", {{1, "second of theirs"}}));
  fake.window.messages.clear();
  fake.files.failReplace = true;
  fake.files.failReplaceOnto = "Work.qmz";
  EXPECT_FALSE(SaveCommand());
  fake.files.failReplace = false;
  EXPECT_EQ(BoxesSaying("\r\nYour notes were not saved into Work.qmz."), 1);
  EXPECT_EQ(ConflictCopies().size(), 2u);
  EXPECT_TRUE(SaveCommand());
  EXPECT_EQ(ConflictCopies().size(), 2u);
  Put("Work.qmz", Padfile("Work.qmn", {{1, "third of theirs, longer"}}));
  SaveCommand();
  ASSERT_EQ(ConflictCopies().size(), 3u);
  EXPECT_EQ(NoteOf(Host("Work.qmz"), 1), "ours, again");
}

TEST_F(PadGuard, APadfileDeletedElsewhereIsSavedWithoutACopy) {
  ASSERT_NO_FATAL_FAILURE(OpenWork());
  EditNote1("ours");
  std::remove(fake.HostPath("Work.qmz").c_str());
  EXPECT_TRUE(SaveCommand());
  EXPECT_EQ(NoteOf(Host("Work.qmz"), 1), "ours");
  EXPECT_TRUE(ConflictCopies().empty());
  EXPECT_TRUE(fake.window.messages.empty());
}

// When that version cannot be kept, nothing is written over it: the save fails as any failed
// save does, and Exit stays open.
TEST_F(PadGuard, AConflictCopyThatCannotBeMadeLeavesThePadfileAlone) {
  struct Case {
    const char* what;
    std::function<bool()> run;
    const char* consequence;
  } cases[] = {
      {"Save", [] { return SaveCommand(); }, "the notes were not saved over it."},
      {"Exit", [] { OnCommand(kCmdExit); return !Shell().running; }, "Quillmarks stays open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetProgramState();
    Config().Theme = "Classic";
    for (const std::string& name : ConflictCopies()) std::remove(fake.HostPath(name).c_str());
    ASSERT_NO_FATAL_FAILURE(OpenWork());
    EditNote1("ours");
    Shell().running = true;
    const std::string theirs = Padfile("Work.qmn", {{1, "theirs"}});
    Put("Work.qmz", theirs);
    fake.window.messages.clear();
    // The copy's last step fails; the padfile's own replace would not.
    fake.files.failReplace = true;
    fake.files.failReplaceOnto = ").qmz";
    EXPECT_FALSE(c.run());
    fake.files.failReplace = false;
    EXPECT_EQ(Host("Work.qmz"), theirs);
    EXPECT_TRUE(ConflictCopies().empty()) << "no partial copy is left";
    EXPECT_EQ(fake.window.ErrorBoxes(), 1);
    EXPECT_EQ(BoxesSaying("Work.qmz was changed by another program, and that version could not be kept"), 1);
    EXPECT_EQ(BoxesSaying(c.consequence), 1);
    EXPECT_TRUE(Exists("Work.qmn")) << "the notes stay in the raw record file";
    EXPECT_EQ(ReadNote(1).Text(), "ours");
    // With the copy possible again, the same request keeps it and saves.
    c.run();
    EXPECT_EQ(NoteOf(Host("Work.qmz"), 1), "ours");
    ASSERT_EQ(ConflictCopies().size(), 1u);
    EXPECT_EQ(Host(ConflictCopies()[0]), theirs);
  }
}

// A padfile opened under a dotted name is saved under its short one: the stamp is of that file.
// Whatever the member held, right after the open nothing counts as changed, a save makes no
// conflict copy, and a change elsewhere after the open is kept before the next save.
TEST_F(PadGuard, AfterAnyOpenTheNotesAndTheStampAreThePadfiles) {
  std::string unterminated = RawImage({{1, "one"}, {2, "two"}});
  unterminated[size_t(kRecordSize) + offsetof(NoteRecord, text) + kTextFieldSize - 1] = 'x';
  const struct Case {
    const char* what;
    std::string member;
  } cases[] = {
      {"fifty whole records", RawImage({{1, "one"}, {2, "two"}})},
      {"two records", RawImage({{1, "one"}, {2, "two"}}).substr(0, 2 * size_t(kRecordSize))},
      {"a text field without its terminator", unterminated},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetProgramState();
    Config().Theme = "Classic";
    for (const std::string& name : ConflictCopies()) std::remove(fake.HostPath(name).c_str());
    for (const char* name : {"Work.qmn", "Work.qmj"}) std::remove(fake.HostPath(name).c_str());  // the last case's
    std::string ours;
    ASSERT_EQ(zip::Write({{"Work.qmn", c.member}}, zip::DosDateTime(2026, 12, 21, 9, 0, 0), ours), zip::Error::kOk);
    Put("Work.qmz", ours);
    ASSERT_TRUE(OpenPadFile(fake.Path("Work.qmz")));
    EXPECT_FALSE(PadHasChanges()) << "the notes as opened taken for changes";
    fake.window.messages.clear();
    fake.window.messageAnswers.assign({kIdCancel});
    SaveCommand();
    EXPECT_TRUE(ConflictCopies().empty()) << "the padfile as opened taken for another program's";
    const std::string theirs = Padfile("Work.qmn", {{1, "theirs"}});
    Put("Work.qmz", theirs);
    EditNote1("ours");
    SaveCommand();
    ASSERT_EQ(ConflictCopies().size(), 1u);
    EXPECT_EQ(Host(ConflictCopies()[0]), theirs);
    EXPECT_EQ(NoteOf(Host("Work.qmz"), 1), "ours");
  }
}

TEST_F(PadGuard, TheStampIsOfTheFileTheSaveWritesOver) {
  Put("my.notes.qmz", Padfile("my.qmn", {{1, "mine"}}));
  ASSERT_TRUE(OpenPadFile(fake.Path("my.notes.qmz")));
  SaveCommand();  // makes my.qmz
  ASSERT_EQ(NoteOf(Host("my.qmz"), 1), "mine");
  EXPECT_TRUE(ConflictCopies().empty());
  Put("my.notes.qmz", Padfile("my.qmn", {{1, "the opened file, changed"}}));
  SaveCommand();
  EXPECT_TRUE(ConflictCopies().empty()) << "the opened file is not written over";
  Put("my.qmz", Padfile("my.qmn", {{1, "the saved file, changed"}}));
  SaveCommand();
  ASSERT_EQ(ConflictCopies().size(), 1u);
  EXPECT_EQ(ConflictCopies()[0].rfind("my (changed elsewhere ", 0), 0u) << ConflictCopies()[0];
}

}  // namespace
}  // namespace qm
