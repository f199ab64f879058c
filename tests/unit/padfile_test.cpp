// Padfiles on the test platform: names, opening, saving, closing, new pads and Save As, with
// the real archive library over real files in a temporary folder.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>

#include "fake_platform.h"
#include "pad_compare.h"
#include "base/ids.h"
#include "notebook/toc.h"
#include "pad/pad.h"
#include "pad/padfile.h"
#include "shell/pad_commands.h"
#include "appearance/theme.h"
#include "pad/zip_codec.h"
#include "settings/settings.h"
#include "shell/dispatch.h"
#include "shell/startup.h"

namespace qm {
namespace {

using test::ReadHostFile;
using test::RecordOf;
using test::SamePad;
using test::WriteHostFile;

// The working name is the file name up to and including its first dot, and the raw record file and
// the saved padfile add qmn and qmz to it in the same folder. So my.notes.qmz works in my.qmn and
// is saved as my.qmz, and a name without a dot has an empty working name and ends up as plain qmn
// and qmz.
TEST(PadfileNames, Rules) {
  struct Case {
    const char *padfile, *working, *raw, *archiveOfRaw;
  } cases[] = {
      {"C:\\Pads\\Work.qmz", "Work.", "C:\\Pads\\Work.qmn", "C:\\Pads\\Work.qmz"},
      {"C:\\Pads\\my.notes.qmz", "my.", "C:\\Pads\\my.qmn", "C:\\Pads\\my.qmz"},
      {"C:\\Pads\\noext", "", "C:\\Pads\\qmn", "C:\\Pads\\qmz"},
      {"Work.qmz", "Work.", "Work.qmn", "Work.qmz"},
  };
  for (const Case& c : cases) {
    std::string folder, name;
    SplitPath(c.padfile, folder, name);
    EXPECT_EQ(WorkingName(name), c.working) << c.padfile;
    EXPECT_EQ(RawPathFor(c.padfile), c.raw) << c.padfile;
    EXPECT_EQ(ArchivePathFor(c.raw), c.archiveOfRaw) << c.padfile;
  }
  // The way back from a raw path cuts at the first dot as well, so even a raw name with two dots
  // leads to the short padfile name.
  EXPECT_EQ(ArchivePathFor("C:\\Pads\\my.notes.qmn"), "C:\\Pads\\my.qmz");
}

// 50 records: slot numbers 1..50, the given texts and states.
std::string RawImage(const std::map<int, std::pair<std::string, int>>& notes) {
  PadStore store{};
  for (int n = 1; n <= kNoteCount; ++n) store.notes[n - 1].slot = uint8_t(n);
  // The map's key is the note number counted from 1, and its value holds the text and the state.
  // Notes not in the map stay empty but keep their slot number.
  for (auto& [n, note] : notes) {
    store.notes[n - 1].SetText(note.first);
    store.notes[n - 1].state = uint8_t(note.second);
  }
  return std::string(reinterpret_cast<const char*>(&store), sizeof store);
}

// The fixed date keeps the archive's bytes the same for the same data, and the member name is the
// caller's choice so that tests can use unusual ones.
std::string Zip(const std::string& member, const std::string& data) {
  std::string out;
  EXPECT_EQ(zip::Write({{member, data}}, zip::DosDateTime(2026, 12, 20, 12, 0, 0), out), zip::Error::kOk);
  return out;
}

// The raw image a padfile holds, read by the codec alone.
std::string Unzip(const std::string& archive) {
  // Goes to the codec directly instead of through the pad code, so a fault there cannot hide
  // itself in the check. An archive that does not open or holds no file gives an empty string, and
  // the extraction is limited to twice the size of a record file.
  zip::Reader reader;
  if (reader.Open(archive) != zip::Error::kOk || reader.FirstFile() < 0) return "";
  std::string out;
  reader.Extract(size_t(reader.FirstFile()), 2 * kRawFileSize, out);
  return out;
}

class Padfiles : public ::testing::Test {
 protected:
  // Store, Notebook, Pads and the settings are globals shared by the whole test program, so each
  // test starts from fresh ones, and TearDown puts them back for the tests that follow. The fake
  // platform is a member and is already in place when this runs.
  void SetUp() override {
    Store() = PadStore{};
    Notebook() = NotebookState{};
    Pads() = PadPaths{};
    SetDefaultSettings();
    Config().Theme = "Classic";
  }
  void TearDown() override {
    Store() = PadStore{};
    Notebook() = NotebookState{};
    Pads() = PadPaths{};
    SetDefaultSettings();
  }
  void MakePad(const std::string& name, const std::map<int, std::pair<std::string, int>>& notes,
               const std::string& member = "") {
    // By default the member is named as the program names it, so Work.qmz holds Work.qmn.
    std::string m = member.empty() ? WorkingName(name) + "qmn" : member;
    WriteHostFile(fake.HostPath(name), Zip(m, RawImage(notes)));
  }
  void Type(const std::string& text) {
    fake.page.text = text;
    Notebook().pageChanged = true;
  }
  bool Exists(const std::string& name) { return fake.files.FileSize(fake.Path(name)) >= 0; }
  void FinishTimers() {
    // The timer does not fire by itself on the test platform, so its ticks are run by hand until
    // the progress ends its own timer. The limit of 100 keeps a timer that never stops from
    // hanging the test.
    for (int guard = 0; guard < 100 && fake.window.timers.count(kTimerArchiveProgress); ++guard) ArchiveProgressTick();
  }
  // Changes note 1 in the store and leaves the page alone, so a save has to take its text from the
  // store.
  void Edit(const std::string& text) {
    NoteRecord r = ReadNote(1);
    r.SetText(text);
    WriteNote(1, r);
  }
  // The Please wait dialog as the user lives it: the padfile made at its first second, the
  // countdown, the button.
  static void TakeNewPad(DialogHost& d, DialogHandler& handler) {
    handler.OnTimer(d, kTimerNewPadArchive);
    handler.OnTimer(d, kTimerPleaseWait);
    handler.OnTimer(d, kTimerPleaseWait);
    handler.OnCommand(d, 1);
  }

  test::FakePlatform fake;
};

TEST_F(Padfiles, OpenShowsFiftyRowsAndKeepsTheRawFileBeside) {
  MakePad("Work.qmz", {{1, {"Shopping\r\nmilk", 0}}, {3, {"Call Bob", 1}}});
  OpenPadFile(fake.Path("Work.qmz"));
  EXPECT_FALSE(Notebook().noPad);
  EXPECT_EQ(fake.window.title, "Quillmarks - [Work.qmz]");
  ASSERT_EQ(fake.list.rows.size(), 50u);
  EXPECT_EQ(fake.list.rows[0].text, " 1 : Shopping");
  EXPECT_EQ(fake.list.rows[2].text, " 3 : Call Bob");
  // Empty notes get a row too, so the list has 50 rows whatever the padfile holds, and row n - 1
  // belongs to note n.
  EXPECT_EQ(fake.list.rows[49].text, " 50 : ");
  EXPECT_EQ(fake.list.selected, 0);
  EXPECT_EQ(fake.page.text, "Shopping\r\nmilk");
  EXPECT_EQ(fake.window.status[1], "TOC");
  EXPECT_TRUE(Exists("Work.qmn"));
  EXPECT_EQ(fake.files.GetCurrentDir() + "\\", fake.folder);
  EXPECT_EQ(fake.window.ErrorBoxes(), 0);
  EXPECT_EQ(Config().MRU[0], fake.Path("Work.qmz"));
  // The progress steps and the final status text come from timer ticks, so they can be checked
  // only after these have run.
  FinishTimers();
  EXPECT_EQ(fake.window.progressSteps.size(), 21u);
  EXPECT_EQ(fake.window.progressSteps.back(), 100);
  EXPECT_EQ(fake.window.status[0], "Work.qmz extracted");
}

TEST_F(Padfiles, SaveKeepsTheRawFileAndTheFinalSaveRemovesIt) {
  MakePad("Work.qmz", {{1, {"old", 0}}});
  OpenPadFile(fake.Path("Work.qmz"));
  NoteRecord r = ReadNote(1);
  r.SetText("new text");
  WriteNote(1, r);
  // SaveCommand is the save in the middle of work and keeps the working copy, because the pad
  // stays open; SavePad further down is the final one and removes it after packing.
  SaveCommand();
  EXPECT_TRUE(Exists("Work.qmn"));
  EXPECT_EQ(RecordOf(Unzip(ReadHostFile(fake.HostPath("Work.qmz"))), 1).Text(), "new text");
  FinishTimers();
  EXPECT_EQ(fake.window.status[0], "Work.qmz archived");
  SavePad();
  EXPECT_FALSE(Exists("Work.qmn"));
}

// The padfile is packed while the raw record file is written: both must hold the store as it
// was at that save, byte for byte, save after save.
TEST_F(Padfiles, EachSavePacksExactlyTheRawRecordFileItWrote) {
  // Note 50 is the last record of the image, so its text would be missing if the packing stopped
  // short of the end.
  MakePad("Work.qmz", {{1, {"old", 0}}, {50, {"last", 2}}});
  OpenPadFile(fake.Path("Work.qmz"));
  // Two saves with texts of different length: the second must not pack anything left over from the
  // first.
  for (const char* text : {"first edit", "second, longer edit\r\nwith a line"}) {
    SCOPED_TRACE(text);
    NoteRecord r = ReadNote(1);
    r.SetText(text);
    WriteNote(1, r);
    ASSERT_TRUE(SaveCommand());
    const std::string raw = ReadHostFile(fake.HostPath("Work.qmn"));
    ASSERT_EQ(raw.size(), size_t(kRawFileSize));
    // The raw file is compared with the store, and the unpacked padfile with the raw file, so all
    // three hold the same image.
    EXPECT_TRUE(SamePad(raw, StoreImage()));
    EXPECT_TRUE(SamePad(Unzip(ReadHostFile(fake.HostPath("Work.qmz"))), raw));
    EXPECT_EQ(RecordOf(raw, 1).Text(), text);
    EXPECT_EQ(RecordOf(raw, 50).Text(), "last");
  }
  EXPECT_EQ(fake.window.ErrorBoxes(), 0);
}

TEST_F(Padfiles, CloseDiscardsChangesSinceTheLastSave) {
  MakePad("Work.qmz", {{1, {"saved", 0}}});
  std::string before = ReadHostFile(fake.HostPath("Work.qmz"));
  OpenPadFile(fake.Path("Work.qmz"));
  NoteRecord r = ReadNote(1);
  r.SetText("unsaved");
  WriteNote(1, r);
  // Closing throws away the store and the working copy without packing, so the padfile keeps the
  // exact bytes it had before it was opened.
  ClosePad();
  EXPECT_TRUE(Notebook().noPad);
  EXPECT_FALSE(Exists("Work.qmn"));
  EXPECT_EQ(ReadHostFile(fake.HostPath("Work.qmz")), before);
  EXPECT_EQ(fake.window.title, "Quillmarks - [ --- ]");
  EXPECT_TRUE(fake.list.rows.empty());
  SavePad();  // nothing open: nothing written
  EXPECT_EQ(ReadHostFile(fake.HostPath("Work.qmz")), before);
}

TEST_F(Padfiles, ADottedNameIsSavedUnderItsShortName) {
  MakePad("my.notes.qmz", {{2, {"dotted", 0}}});
  std::string before = ReadHostFile(fake.HostPath("my.notes.qmz"));
  OpenPadFile(fake.Path("my.notes.qmz"));
  EXPECT_TRUE(Exists("my.qmn"));
  EXPECT_EQ(fake.list.rows[1].text, " 2 : dotted");
  SavePad();
  // The save goes to my.qmz, the name derived from my.qmn, and the padfile that was opened is not
  // written at all. The name kept for display remains the one the user opened.
  EXPECT_EQ(ReadHostFile(fake.HostPath("my.notes.qmz")), before);
  EXPECT_EQ(RecordOf(Unzip(ReadHostFile(fake.HostPath("my.qmz"))), 2).Text(), "dotted");
  EXPECT_EQ(Pads().padfileName, "my.notes.qmz");
}

TEST_F(Padfiles, AReadOnlyPadfileIsSavedAndLosesTheAttribute) {
  MakePad("Work.qmz", {{1, {"x", 0}}});
  ASSERT_TRUE(fake.files.SetAttributes(fake.Path("Work.qmz"), kAttrReadOnly));
  OpenPadFile(fake.Path("Work.qmz"));
  NoteRecord r = ReadNote(1);
  r.SetText("changed");
  WriteNote(1, r);
  SavePad();
  EXPECT_EQ(fake.window.ErrorBoxes(), 0);
  // The save replaces the file in spite of the attribute, and the new padfile does not get it
  // back.
  EXPECT_FALSE(fake.files.GetAttributes(fake.Path("Work.qmz")) & kAttrReadOnly);
  EXPECT_EQ(RecordOf(Unzip(ReadHostFile(fake.HostPath("Work.qmz"))), 1).Text(), "changed");
}

// The raw record file is written on a worker while the table fills; when it cannot be written
// (its folder turned read-only) the open says why and goes on as after any failed extraction:
// with the working copy already beside the padfile, else not at all.
class UnwritableWorkingCopy : public Padfiles, public ::testing::WithParamInterface<bool> {};

// Runs once with the working copy already there and once without. The raw file cannot be written
// in either run and one error box is shown; only with the copy on disk does the open go on and
// return true.
TEST_P(UnwritableWorkingCopy, TheOpenSaysWhyAndKeepsToWhatTheDiskHolds) {
  const bool copyBeside = GetParam();
  std::filesystem::create_directories(fake.HostPath("Pad"));
  // The member is named outright because the name here includes a folder: the default would be
  // Pad/Work.qmn.
  MakePad("Pad/Work.qmz", {{1, {"from the padfile", 0}}}, "Work.qmn");
  if (copyBeside) WriteHostFile(fake.HostPath("Pad/Work.qmn"), RawImage({{1, {"from the padfile", 0}}}));
  // Set only after the files are in place. The fixture writes to the host directly, but the
  // program's own writes into this folder now fail, while reading the padfile still works.
  fake.files.readOnlyFolder = fake.Path("Pad\\");
  EXPECT_EQ(OpenPadFile(fake.Path("Pad\\Work.qmz")), copyBeside);
  fake.files.readOnlyFolder.clear();
  ASSERT_EQ(fake.window.ErrorBoxes(), 1);
  EXPECT_EQ(fake.window.messages.back().caption, "Error Info :");
  EXPECT_NE(fake.window.messages.back().text.find(fake.Path("Pad\\Work.qmz")), std::string::npos)
      << fake.window.messages.back().text;
  // The failed write must not leave its temporary file either, whether or not a working copy was
  // there.
  EXPECT_FALSE(Exists("Pad\\Work.qmn.tmp"));
  EXPECT_EQ(Exists("Pad\\Work.qmn"), copyBeside);
  EXPECT_EQ(Notebook().noPad, !copyBeside);
  if (copyBeside) {
    EXPECT_EQ(fake.window.title, "Quillmarks - [Work.qmz]");
    ASSERT_EQ(fake.list.rows.size(), 50u);
    EXPECT_EQ(fake.list.rows[0].text, " 1 : from the padfile");
    // The table is filled while the write goes on, so the failure must not leave the list hidden
    // or its drawing switched off.
    EXPECT_TRUE(fake.window.visible[kListId]);
    EXPECT_TRUE(fake.list.redraw);
  } else {
    EXPECT_EQ(fake.window.title, "Quillmarks - [ --- ]");
    EXPECT_TRUE(fake.list.rows.empty());
  }
  FinishTimers();
  // Even after the last tick the status line must not claim an extraction that failed.
  EXPECT_NE(fake.window.status[0], "Work.qmz extracted");
}

INSTANTIATE_TEST_SUITE_P(Padfiles, UnwritableWorkingCopy, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "WithTheCopyBeside" : "WithNothingBeside";
                         });

TEST_F(Padfiles, ACorruptPadfileIsReportedLeftAloneAndNeverSavedOver) {
  MakePad("Good.qmz", {{1, {"good notes", 0}}});
  WriteHostFile(fake.HostPath("Bad.qmz"), "PK\x03\x04 this is not really a zip archive at all");
  std::string bad = ReadHostFile(fake.HostPath("Bad.qmz"));
  OpenPadFile(fake.Path("Good.qmz"));
  OpenPadFile(fake.Path("Bad.qmz"));  // from the table of contents: Good is saved first
  // The failed open ends in the no-pad state instead of going back to Good. With no pad open, the
  // save at exit has no path to write to, so the damaged file keeps its bytes for a later rescue.
  EXPECT_GE(fake.window.ErrorBoxes(), 1);
  EXPECT_EQ(fake.window.messages.front().caption, "Error Info :");
  EXPECT_TRUE(Notebook().noPad);
  EXPECT_EQ(fake.window.title, "Quillmarks - [ --- ]");
  SavePad();  // what exit does
  EXPECT_EQ(ReadHostFile(fake.HostPath("Bad.qmz")), bad);
  EXPECT_FALSE(Exists("Bad.qmn"));
  // Good was saved before Bad was tried, so its notes are on disk although it is no longer open.
  EXPECT_EQ(RecordOf(Unzip(ReadHostFile(fake.HostPath("Good.qmz"))), 1).Text(), "good notes");
}

TEST_F(Padfiles, AShortRawFileGivesEmptyNotesAndATellsTheUser) {
  std::string image = RawImage({{1, {"one", 0}}, {2, {"two", 0}}});
  // Two whole records and the first 100 bytes of a third. The incomplete record is not used: note
  // 3 reads as empty, and the message names notes 3 to 50 as the ones that could not be filled.
  image.resize(kRecordSize * 2 + 100);
  WriteHostFile(fake.HostPath("Short.qmz"), Zip("Short.qmn", image));
  OpenPadFile(fake.Path("Short.qmz"));
  EXPECT_FALSE(Notebook().noPad);
  EXPECT_EQ(fake.list.rows.size(), 50u);
  EXPECT_EQ(fake.list.rows[1].text, " 2 : two");
  EXPECT_TRUE(ReadNote(3).Empty());
  // An empty note still gets its slot number, so that a later save writes a well-formed record for
  // it.
  EXPECT_EQ(ReadNote(3).slot, 3);
  ASSERT_FALSE(fake.window.messages.empty());
  EXPECT_NE(fake.window.messages.back().text.find("3 to 50"), std::string::npos);
}

TEST_F(Padfiles, AFailedArchivingKeepsTheOldPadfileAndTheRawFile) {
  MakePad("Work.qmz", {{1, {"first", 0}}});
  OpenPadFile(fake.Path("Work.qmz"));
  std::string before = ReadHostFile(fake.HostPath("Work.qmz"));
  NoteRecord r = ReadNote(1);
  r.SetText("second");
  WriteNote(1, r);
  fake.files.failReplace = true;
  // Only a replacement that ends in .qmz fails. The raw record file is written the same way and
  // must still succeed, since it then holds the only copy of the new text.
  fake.files.failReplaceOnto = ".qmz";
  EXPECT_FALSE(SavePad());
  fake.files.failReplace = false;
  EXPECT_EQ(fake.window.ErrorBoxes(), 1);
  EXPECT_EQ(ReadHostFile(fake.HostPath("Work.qmz")), before);
  // On success SavePad would remove this file; after a failed packing it has to stay.
  EXPECT_EQ(RecordOf(ReadHostFile(fake.HostPath("Work.qmn")), 1).Text(), "second");
}

TEST_F(Padfiles, NewPadCountsDownAndOpensFiftyEmptyNotes) {
  MakePad("Old.qmz", {{1, {"old", 0}}});
  OpenPadFile(fake.Path("Old.qmz"));
  NoteRecord r = ReadNote(1);
  r.SetText("edited before new");
  WriteNote(1, r);
  // The answer stands for the name picked in the file dialog that NewPad shows first.
  fake.window.dialogAnswers.push_back(fake.Path("Fresh.qmz"));
  std::vector<std::string> buttonTexts;
  // This callback runs while the Please wait dialog stands, in the middle of NewPad, and plays the
  // user. The button text starts at 2, one timer makes the padfile and stops, and the other counts
  // down once a second until the button reads Okay.
  fake.window.onDialog = [&](DialogHost& d, DialogHandler& handler) {
    auto& dialog = static_cast<test::FakeDialog&>(d);
    EXPECT_EQ(d.Text(1), "( 2 )");
    EXPECT_EQ(dialog.timers[kTimerNewPadArchive], 1000u);
    EXPECT_EQ(dialog.timers[kTimerPleaseWait], 1000u);
    handler.OnTimer(d, kTimerNewPadArchive);
    EXPECT_TRUE(Exists("Fresh.qmz"));
    EXPECT_FALSE(Exists("Fresh.qmn"));
    EXPECT_FALSE(dialog.timers.count(kTimerNewPadArchive));  // once
    // The buttons are pressed too early on purpose: neither may close the dialog before the count
    // is over, which the closed check further down confirms.
    handler.OnCommand(d, 1);  // still counting: ignored
    handler.OnCommand(d, 2);  // Esc: ignored
    handler.OnTimer(d, kTimerPleaseWait);
    buttonTexts.push_back(d.Text(1));
    handler.OnTimer(d, kTimerPleaseWait);
    buttonTexts.push_back(d.Text(1));
    EXPECT_FALSE(dialog.timers.count(kTimerPleaseWait));
    EXPECT_FALSE(dialog.closed);
    handler.OnCommand(d, 1);
  };
  NewPad();
  ASSERT_EQ(fake.window.dialogCaptions.size(), 1u);
  EXPECT_EQ(fake.window.dialogCaptions[0], "Please wait");
  EXPECT_EQ(buttonTexts, (std::vector<std::string>{"(  1 )", "&Okay"}));
  // The pad that was open is saved on the way, so its last edit is not lost when the new pad takes
  // its place.
  EXPECT_EQ(RecordOf(Unzip(ReadHostFile(fake.HostPath("Old.qmz"))), 1).Text(), "edited before new");
  EXPECT_EQ(fake.window.title, "Quillmarks - [Fresh.qmz]");
  ASSERT_EQ(fake.list.rows.size(), 50u);
  EXPECT_EQ(fake.list.rows[0].text, " 1 : ");
  std::string image = Unzip(ReadHostFile(fake.HostPath("Fresh.qmz")));
  ASSERT_EQ(image.size(), size_t(kRawFileSize));
  // Read straight from the new padfile: each record has its slot number, and no state, caret line
  // or text.
  for (int n = 1; n <= kNoteCount; ++n) {
    NoteRecord rec = RecordOf(image, n);
    EXPECT_EQ(rec.slot, n);
    EXPECT_EQ(rec.state, 0);
    EXPECT_EQ(rec.caretLine, 0);
    EXPECT_TRUE(rec.Empty());
  }
}

// Made from the no-pad state, the Please wait dialog stands over the table of contents the new
// pad will show, in its colours, not over an empty list.
TEST_F(Padfiles, PleaseWaitStandsOverTheNewPadsTableOfContents) {
  ASSERT_TRUE(Notebook().noPad);
  ApplyTheme(Config().Theme);  // as at start-up
  fake.window.dialogAnswers.push_back(fake.Path("Fresh.qmz"));
  // Notes each row's text and colour while the dialog stands, to compare with the rows after
  // NewPad has finished. If the table were filled only after the dialog, the two lists would
  // differ.
  std::vector<std::pair<std::string, Color>> behind;
  fake.window.onDialog = [&](DialogHost& d, DialogHandler& handler) {
    EXPECT_TRUE(fake.list.redraw);
    EXPECT_EQ(fake.list.back, ThemeColors().ListBack);
    for (const auto& row : fake.list.rows) behind.emplace_back(row.text, row.color);
    handler.OnTimer(d, kTimerNewPadArchive);
    handler.OnTimer(d, kTimerPleaseWait);
    handler.OnTimer(d, kTimerPleaseWait);
    handler.OnCommand(d, 1);
  };
  NewPad();
  std::vector<std::pair<std::string, Color>> shown;
  for (const auto& row : fake.list.rows) shown.emplace_back(row.text, row.color);
  ASSERT_EQ(shown.size(), 50u);
  EXPECT_NE(shown[0].second, shown[1].second);  // the theme's two row colours, not one blank list
  EXPECT_EQ(behind, shown);
}

// Until the new padfile is open, a save (the end of a Windows session while the dialog
// stands) goes to the pad that is open, or writes nothing when none is.
TEST_F(Padfiles, ASaveWhileTheNewPadIsMadeGoesToThePadThatIsOpen) {
  for (bool padOpen : {true, false}) {
    SCOPED_TRACE(padOpen ? "a pad open" : "no pad open");
    // Each pass starts with no pad open; the second would otherwise inherit Fresh.qmz from the
    // first.
    ClosePad();
    fake.window.messages.clear();
    if (padOpen) {
      MakePad("Old.qmz", {{1, {"old", 0}}});
      OpenPadFile(fake.Path("Old.qmz"));
      Edit("edited before new");
    }
    fake.window.dialogAnswers.push_back(fake.Path("Fresh.qmz"));
    fake.window.onDialog = [&](DialogHost& d, DialogHandler& handler) {
      // Called before the new padfile is made. It must save Old if that is open, or do nothing and
      // still return true.
      EXPECT_TRUE(SavePad());
      TakeNewPad(d, handler);
    };
    NewPad();
    EXPECT_EQ(fake.window.ErrorBoxes(), 0);
    EXPECT_EQ(fake.window.title, "Quillmarks - [Fresh.qmz]");
    // The edit made in Old must not leak into the new padfile, which has to hold fifty empty
    // notes.
    EXPECT_TRUE(SamePad(Unzip(ReadHostFile(fake.HostPath("Fresh.qmz"))), RawImage({})));
    if (padOpen) {
      EXPECT_EQ(RecordOf(Unzip(ReadHostFile(fake.HostPath("Old.qmz"))), 1).Text(), "edited before new");
    }
    EXPECT_FALSE(Exists(".tmp"));
    EXPECT_FALSE(Exists("Old.qmn"));
  }
}

// A padfile that could not be made is not offered as ready: the dialog ends at the failure,
// the pad that was open stays open, and nothing of the new one is left.
TEST_F(Padfiles, ANewPadfileThatCannotBeWrittenIsNotOfferedAsReady) {
  MakePad("Old.qmz", {{1, {"old", 0}}});
  OpenPadFile(fake.Path("Old.qmz"));
  Edit("edited before new");
  fake.window.dialogAnswers.push_back(fake.Path("Fresh.qmz"));
  bool closedAtTheFailure = false;
  std::vector<std::string> buttonTexts;
  fake.window.onDialog = [&](DialogHost& d, DialogHandler& handler) {
    // The fault is on only while the new padfile is being put in place, and only for that name, so
    // the saves of Old before and after are not affected.
    fake.files.failReplace = true;
    fake.files.failReplaceOnto = "Fresh.qmz";
    handler.OnTimer(d, kTimerNewPadArchive);
    fake.files.failReplace = false;
    auto& dialog = static_cast<test::FakeDialog&>(d);
    closedAtTheFailure = dialog.closed && dialog.result == 0;
    // The failure stops the countdown. The ticks and the button press sent afterwards must not
    // bring up Okay or turn the result from 0 into a success.
    EXPECT_FALSE(dialog.timers.count(kTimerPleaseWait));
    handler.OnTimer(d, kTimerPleaseWait);
    handler.OnTimer(d, kTimerPleaseWait);
    buttonTexts.push_back(d.Text(1));
    handler.OnCommand(d, 1);
    EXPECT_EQ(dialog.result, 0);
  };
  NewPad();
  EXPECT_TRUE(closedAtTheFailure);
  EXPECT_EQ(fake.window.ErrorBoxes(), 1);
  EXPECT_NE(buttonTexts, std::vector<std::string>{"&Okay"});
  EXPECT_FALSE(Exists("Fresh.qmz"));
  EXPECT_FALSE(Exists("Fresh.qmn"));
  EXPECT_FALSE(Notebook().noPad);
  EXPECT_EQ(fake.window.title, "Quillmarks - [Old.qmz]");
  // The paths must point to Old again, or the next save would write its notes under the name of
  // the failed pad. The edit and save below prove that Old is still fully usable.
  EXPECT_EQ(Pads().rawPath, fake.Path("Old.qmn"));
  Edit("edited after");
  ASSERT_TRUE(SavePad());
  EXPECT_EQ(RecordOf(Unzip(ReadHostFile(fake.HostPath("Old.qmz"))), 1).Text(), "edited after");
}

// my.notes.qmz is saved as my.qmz: a new pad chosen under a dotted name is made and opened
// as my.qmz, and never over another padfile of that name.
TEST_F(Padfiles, ANewDottedPadfileIsMadeUnderItsShortNameUnlessThatIsTaken) {
  fake.window.dialogAnswers.push_back(fake.Path("my.notes.qmz"));
  fake.window.onDialog = TakeNewPad;
  NewPad();
  EXPECT_EQ(fake.window.ErrorBoxes(), 0);
  EXPECT_EQ(fake.window.title, "Quillmarks - [my.qmz]");
  EXPECT_EQ(Pads().padfilePath, fake.Path("my.qmz"));
  EXPECT_TRUE(SamePad(Unzip(ReadHostFile(fake.HostPath("my.qmz"))), RawImage({})));
  EXPECT_FALSE(Exists("my.notes.qmz"));

  ClosePad();
  // The second half repeats this with my.qmz already there along with a working copy of it. A new
  // my.other.qmz would shorten to the same name and overwrite someone's notes.
  MakePad("my.qmz", {{1, {"the notes of my.qmz", 0}}});
  const std::string before = ReadHostFile(fake.HostPath("my.qmz"));
  WriteHostFile(fake.HostPath("my.qmn"), "a working copy of my.qmz");
  fake.window.messages.clear();
  fake.window.dialogCaptions.clear();
  fake.window.dialogAnswers.push_back(fake.Path("my.other.qmz"));
  NewPad();
  ASSERT_EQ(fake.window.messages.size(), 1u);
  EXPECT_EQ(fake.window.messages[0].caption, "Info");
  EXPECT_NE(fake.window.messages[0].text.find("saved as my.qmz"), std::string::npos);
  EXPECT_NE(fake.window.messages[0].text.find("It was not made."), std::string::npos);
  // The refusal comes before the Please wait dialog, so nothing has been written that would need
  // to be undone.
  EXPECT_TRUE(fake.window.dialogCaptions.empty());
  EXPECT_EQ(ReadHostFile(fake.HostPath("my.qmz")), before);
  // The bytes show that not even the working copy was rewritten, which could hold notes not yet
  // packed.
  EXPECT_EQ(ReadHostFile(fake.HostPath("my.qmn")), "a working copy of my.qmz");
  EXPECT_TRUE(Notebook().noPad);
}

TEST_F(Padfiles, NewPadStopsWhenTheRawFileCannotBeMade) {
  fake.window.dialogAnswers.push_back(fake.Path("Fresh.qmz"));
  fake.files.failWrites = 1;
  NewPad();
  // The failure shows before the dialog opens, so the user sees one error box and no countdown,
  // and neither the raw file, its .tmp nor the padfile is left.
  EXPECT_EQ(fake.window.ErrorBoxes(), 1);
  EXPECT_TRUE(fake.window.dialogCaptions.empty());
  EXPECT_FALSE(Exists("Fresh.qmn"));
  EXPECT_FALSE(Exists("Fresh.qmn.tmp"));
  EXPECT_FALSE(Exists("Fresh.qmz"));
  EXPECT_TRUE(Notebook().noPad);
}

TEST_F(Padfiles, SaveAsGivesTwoPadfilesWithTheSameNotes) {
  MakePad("Work.qmz", {{4, {"four", 2}}});
  OpenPadFile(fake.Path("Work.qmz"));
  fake.window.dialogAnswers.push_back(fake.Path("Copy.qmz"));
  SavePadAs();
  EXPECT_EQ(fake.window.ErrorBoxes(), 0);
  EXPECT_EQ(fake.window.title, "Quillmarks - [Copy.qmz]");
  std::string a = Unzip(ReadHostFile(fake.HostPath("Work.qmz")));
  std::string b = Unzip(ReadHostFile(fake.HostPath("Copy.qmz")));
  ASSERT_EQ(a.size(), size_t(kRawFileSize));
  // Both padfiles hold the same image, states included. From here on the copy is the open pad: the
  // working file of Work is gone and Copy has its own.
  EXPECT_TRUE(SamePad(b, a));
  EXPECT_EQ(RecordOf(b, 4).state, 2);
  EXPECT_FALSE(Exists("Work.qmn"));
  EXPECT_TRUE(Exists("Copy.qmn"));
}

TEST_F(Padfiles, OpenFromThePageIsRefused) {
  MakePad("A.qmz", {{1, {"a", 0}}});
  MakePad("B.qmz", {{1, {"b", 0}}});
  OpenPadFile(fake.Path("A.qmz"));
  // Opening another pad is only allowed from the table of contents. In page view the call changes
  // nothing: no working copy of B, the title and paths stay with A, and the pointer is an arrow
  // again.
  Notebook().view = ViewMode::kPage;
  OpenPadFile(fake.Path("B.qmz"));
  EXPECT_EQ(fake.window.title, "Quillmarks - [A.qmz]");
  EXPECT_EQ(Pads().padfileName, "A.qmz");
  EXPECT_EQ(fake.window.pointer, Pointer::kArrow);
  EXPECT_FALSE(Exists("B.qmn"));
}

TEST_F(Padfiles, TextFilesGoIntoThePageOnlyInPageView) {
  MakePad("A.qmz", {{1, {"a", 0}}});
  OpenPadFile(fake.Path("A.qmz"));
  WriteHostFile(fake.HostPath("small.txt"), "dropped text");
  WriteHostFile(fake.HostPath("big.txt"), std::string(40000, 'b'));
  OpenPadFile(fake.Path("small.txt"));  // table of contents: nothing
  EXPECT_EQ(fake.page.text, "a");
  Notebook().view = ViewMode::kPage;
  OpenPadFile(fake.Path("big.txt"));
  // 40000 bytes is more than a page takes, so the user gets the name and size of the file and the
  // page keeps its text.
  ASSERT_FALSE(fake.window.messages.empty());
  EXPECT_EQ(fake.window.messages.back().caption, "Info");
  EXPECT_EQ(fake.window.messages.back().text,
            "File : big.txt\r\nCan't load : file is too large.\r\nFilesize : " +
                fake.kernel.ByteSizeText(40000));
  EXPECT_EQ(fake.page.text, "a");
  OpenPadFile(fake.Path("small.txt"));
  EXPECT_EQ(fake.page.text, "dropped text");
}

// The page takes a text file up to its own limit, 32766 bytes, whole; a larger one not at all.
TEST_F(Padfiles, APageTakesATextFileUpToThePageLimit) {
  MakePad("A.qmz", {{1, {"a", 0}}});
  OpenPadFile(fake.Path("A.qmz"));
  Notebook().view = ViewMode::kPage;
  // The last size that fits and the first that does not, one byte apart.
  for (size_t size : {size_t(32766), size_t(32767)}) {
    SCOPED_TRACE(size);
    const bool taken = size <= 32766;
    std::string text(size, 'x');
    // Marks both ends, so a text that lost or shifted a byte at either end does not pass for the
    // whole one.
    text.front() = '<', text.back() = '>';
    WriteHostFile(fake.HostPath("note.txt"), text);
    fake.page.text = "before";
    fake.window.messages.clear();
    EXPECT_EQ(OpenPadFile(fake.Path("note.txt")), taken);
    // Compared inside EXPECT_TRUE so that a failure prints the length instead of two texts of 32
    // KB.
    EXPECT_TRUE(fake.page.text == (taken ? text : "before")) << fake.page.text.size() << " bytes on the page";
    EXPECT_EQ(fake.window.messages.size(), taken ? 0u : 1u);
  }
}

TEST_F(Padfiles, AMissingFileIsReported) {
  OpenPadFile(fake.Path("Nowhere.qmz"));
  // A missing padfile gives one error box and leaves the program without a pad, so no empty one is
  // opened in its place.
  EXPECT_EQ(fake.window.ErrorBoxes(), 1);
  EXPECT_TRUE(Notebook().noPad);
}

}  // namespace
}  // namespace qm
