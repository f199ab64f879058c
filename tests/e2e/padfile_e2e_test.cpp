// Padfiles end to end: opening from the command line, the first start and its ini, a new pad,
// save, close, open, save as, a corrupt and a read-only padfile; each checked on screen and,
// with the rig's own ZIP reader, on disk.
#include "harness.h"

namespace e2e {
namespace {

using qm::kCmdClose;
using qm::kCmdNewPad;
using qm::kCmdOpen;
using qm::kCmdSave;
using qm::kCmdSaveAs;
using qm::kCmdToc;

// A pad whose titles exercise the TOC line rule: the text before the first CR, whatever its
// length; without a CR the first 50 characters.
struct Note {
  // Note numbers are one-based; the row of note n in the list has index n - 1.
  int n;
  std::string text;
  std::string title;
};
// Has no CR, so its title is cut: 120 characters in the note, 50 in the table of contents.
const std::string kLong120(120, 'L');
// Longer than 50 characters, but a CR follows it in note 20, so the title is all 70 of them. A
// program that cut every title at 50 would pass with kLong120 and fail here.
const std::string kLine70(70, 'S');
// Notes 1 and 50 cover both ends of the pad, and the gaps between the numbers show a text that
// lands in the wrong slot. The table copies the two strings above while it is initialised, so they
// must stay defined before it.
const Note kNotesOfWork[] = {
    {1, "first line\r\nsecond line", "first line"},
    {7, "Shopping", "Shopping"},
    {12, kLong120, kLong120.substr(0, 50)},
    {20, kLine70 + "\r\nmore", kLine70},
    {50, "last\r\n", "last"},
};

// Builds the pad that most tests here start from. Note 7 also gets a state of 1, so the pad
// carries more than texts through a save.
PadImage WorkPad() {
  PadImage pad;
  for (const Note& note : kNotesOfWork) pad.SetText(note.n, note.text);
  pad.SetState(7, 1);
  return pad;
}

// Rows " 1 : " .. " 50 : " with the given titles.
std::vector<std::string> Toc(const std::vector<std::pair<int, std::string>>& titles = {}) {
  std::vector<std::string> rows;
  for (int n = 1; n <= kNotes; ++n) rows.push_back(" " + std::to_string(n) + " : ");
  // The pair holds a one-based note number: {3, "Typed line"} changes rows[2] from " 3 : " to " 3
  // : Typed line". The number must lie between 1 and kNotes, since the index is not checked.
  for (const auto& t : titles) rows[t.first - 1] += t.second;
  return rows;
}

// Takes its titles from the same table as WorkPad(), so a note added there changes the pad and the
// expected rows together.
std::vector<std::string> WorkToc() {
  std::vector<std::pair<int, std::string>> titles;
  for (const Note& note : kNotesOfWork) titles.push_back({note.n, note.title});
  return Toc(titles);
}

// For a path that cannot be read the result is INVALID_FILE_ATTRIBUTES, which has every bit set,
// so a missing file looks read-only to a caller that tests that bit.
DWORD Attributes(const std::string& path) { return GetFileAttributesW(Widen(path).c_str()); }

// Answers every "Error Info :" box that shows up (one failure may give more than one);
// returns how many there were.
int AnswerErrorBoxes(const App& app, int firstTimeoutMs) {
  int count = 0;
  MessageBoxInfo box;
  // Only the first box gets the caller's timeout. After each answer the loop waits 1.5 seconds for
  // another one, so a call that found a box returns after that much quiet.
  while (app.WaitMessageBox(&box, "Error Info :", count == 0 ? firstTimeoutMs : 1500)) {
    EXPECT_FALSE(box.text.empty()) << "error box without the system's text";
    // A box that cannot be answered would still be there on the next wait, so the loop ends, and
    // that box is not counted.
    if (!app.Answer(box)) break;
    ++count;
    // Clears the answered box's data, so that nothing of it is left for the next wait.
    box = {};
  }
  return count;
}

using Padfiles = ProgramFolder;

// The parameter says whether the path on the command line stands in quotes.
class PadOnCommandLine : public ProgramFolder,
                         public ::testing::WithParamInterface<bool> {};

TEST_P(PadOnCommandLine, ShowsItsFiftyNotesAndIsSavedAtExit) {
  const std::string pad = PutPad("Work.qmz", WorkPad());
  App app(ExePath());
  ASSERT_TRUE(app.Start(GetParam() ? "\"" + pad + "\"" : pad));
  EXPECT_EQ("Quillmarks - [Work.qmz]", app.Title());
  EXPECT_EQ(WorkToc(), app.ListRows());
  EXPECT_TRUE(Becomes(0, [&] { return app.ListSelection(); }));
  EXPECT_TRUE(app.Visible(qm::kListId));
  EXPECT_FALSE(app.Visible(qm::kPageId));
  EXPECT_TRUE(Becomes("TOC", [&] { return app.StatusText(1); }));
  // The raw record file lives beside the padfile while the pad is open.
  EXPECT_TRUE(Has("Work.qmn"));
  ASSERT_TRUE(app.Exit());

  EXPECT_FALSE(Has("Work.qmn")) << "raw record file left behind after exit";
  PadImage saved;
  std::string member;
  ASSERT_TRUE(ReadPadfile(pad, &saved, &member));
  // The member in the archive is named after the padfile, with the extension of the raw record
  // file.
  EXPECT_EQ("Work.qmn", member);
  EXPECT_EQ("", PadDifference(WorkPad(), saved));
}

// Bool() yields false and true, so the test runs once as "Bare" and once as "Quoted".
INSTANTIATE_TEST_SUITE_P(Quoting, PadOnCommandLine, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) {
                           return p.param ? "Quoted" : "Bare";
                         });

TEST_F(Padfiles, FirstStartWithoutIniOrPadShowsNoPadAndExitWritesTheIni) {
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  EXPECT_EQ("Quillmarks - [ --- ]", app.Title());
  EXPECT_EQ(0, app.ListCount());
  EXPECT_FALSE(app.Visible(qm::kListId));
  EXPECT_FALSE(app.Visible(qm::kPageId));
  EXPECT_TRUE(Becomes("Waiting", [&] { return app.StatusText(1); }));
  ASSERT_TRUE(app.Exit());

  ASSERT_TRUE(Has("Quillmarks.ini"));
  const std::string ini = Get("Quillmarks.ini");
  // Must stop the test: for a shorter text, size() - 2 below would wrap around and substr would
  // throw.
  ASSERT_GE(ini.size(), 2u);
  EXPECT_EQ("\r\n", ini.substr(ini.size() - 2)) << "last line not ended by CR LF";
  std::vector<std::string> lines = SplitCrLf(ini);
  // The lines were split at CR LF, so a '\n' still inside one is a line feed without its CR.
  for (const std::string& line : lines) EXPECT_EQ(std::string::npos, line.find('\n')) << line;
  // Key order as the program writes it; values where the first start fixes them.
  const struct {
    const char* key;
    const char* value;  // nullptr: any value
  } expected[] = {
      {"EnglishLang", "1"}, {"Theme", "Classic"}, {"ThemeFile", ""}, {"Topmost", "0"},
      {"OpenLast", "0"}, {"AutoStart", "0"}, {"RememberSizePos", "0"}, {"SystemTray", "0"},
      {"Alphablend", "0"}, {"Sticky", "0"}, {"StartInTray", "0"}, {"UseHotkey", "0"},
      {"HotkeyMod", "0"}, {"HotkeyVk", "0"}, {"Left", nullptr}, {"Top", nullptr},
      {"Width", "400"}, {"Height", "400"}, {"PadFile", ""}, {"Font", "Tahoma"},
      {"FontSize", "8"}, {"Fontweight", "700"}, {"Fontflags", "0"}, {"Browser", nullptr},
      {"BrowserAlways", "0"}, {"onStartHideMain", "0"}, {"UseSysDate", "0"},
      {"UseLongDate", "0"}, {"UseSysTime", "0"}, {"DateFirst", "0"}, {"MRU 1", ""},
      {"MRU 2", ""}, {"MRU 3", ""}, {"MRU 4", ""}, {"MRU 5", ""}, {"LoupeWidth", "180"},
      {"LoupeHeight", "180"}, {"ExportDir", ""}, {"AudioDir", ""}, {"presetMP3", nullptr},
      {"presetWAV", nullptr},
  };
  // Must stop the test on a mismatch, because the loop uses the line's index for expected[], which
  // has 41 entries. A new ini key needs an entry at its place in the table and a higher count
  // here.
  ASSERT_EQ(41u, lines.size()) << ini;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string head = "[" + std::string(expected[i].key) + "]=";
    // Stops at the first wrong key, since one missing or extra key would shift all the lines after
    // it. For the second line the head is "[Theme]=" and the whole line "[Theme]=Classic".
    ASSERT_EQ(head, lines[i].substr(0, head.size())) << "line " << i + 1;
    if (expected[i].value) {
      EXPECT_EQ(head + expected[i].value, lines[i]) << "line " << i + 1;
    }
  }
}

TEST_F(Padfiles, NewPadCountsDownThenOpensFiftyEmptyNotes) {
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  app.Command(kCmdNewPad);
  ASSERT_TRUE(app.SubmitFileDialog("Save File", Path("New.qmz")));
  HWND wait = app.WaitDialog("Please wait");
  ASSERT_TRUE(wait) << app.DescribeWindows();
  // The clock starts when the test has found the dialog, a little after it appeared. That is why
  // the check below asks for 1500 ms and not for the full two seconds.
  const ULONGLONG shown = GetTickCount64();
  HWND button = GetDlgItem(wait, 1);
  EXPECT_EQ("( 2 )", ControlText(button));
  EXPECT_FALSE(IsWindowEnabled(button)) << "the button is usable before the file is built";

  // The texts are compared exactly, and this one has two blanks before the digit where the "( 2 )"
  // above has one.
  EXPECT_TRUE(Becomes("(  1 )", [&] { return ControlText(button); }, 4000));
  ASSERT_TRUE(Becomes("&Okay", [&] { return ControlText(button); }, 4000));
  EXPECT_GE(GetTickCount64() - shown, 1500u) << "the countdown is two seconds";
  EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(button) != 0; }));
  EXPECT_EQ(std::vector<std::string>{"Your padfile is ready !\r\npress [Space] to use it."},
            StaticTexts(wait));

  // The padfile is complete before the button can be pressed.
  PadImage made;
  std::string member;
  ASSERT_TRUE(ReadPadfile(Path("New.qmz"), &made, &member));
  EXPECT_EQ("New.qmn", member);
  EXPECT_TRUE(made.Bytes() == PadImage().Bytes())
      << "a new pad is all zero but the slot numbers; " << PadDifference(PadImage(), made);
  EXPECT_FALSE(Has("New.qmn")) << "the archived raw record file is deleted";

  ASSERT_TRUE(PressButton(wait, 1));
  // Either way of closing counts, whether the dialog is destroyed or only hidden.
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(wait) || !IsWindowVisible(wait); }));
  EXPECT_TRUE(Becomes("Quillmarks - [New.qmz]", [&] { return app.Title(); }));
  EXPECT_TRUE(Becomes(Toc(), [&] { return app.ListRows(); }));
  ASSERT_TRUE(app.Exit());
  // Exit saves the open pad once more, so the file is read again to show that an untouched new pad
  // stays empty.
  ASSERT_TRUE(ReadPadfile(Path("New.qmz"), &made));
  EXPECT_EQ("", PadDifference(PadImage(), made));
}

TEST_F(Padfiles, TypedTextSurvivesSaveCloseAndOpen) {
  const std::string pad = PutPad("Work.qmz", WorkPad());
  App app(ExePath());
  ASSERT_TRUE(app.Start(pad));
  // The index is zero-based, so 2 means note 3, the one that SetText(3, ...) and ListRow(2) refer
  // to below. The typed "\n" is expected back as CR LF.
  ASSERT_NO_FATAL_FAILURE(TypeIntoNote(app, 2, "Typed line\nsecond line"));
  // Back to the table of contents with the real keys (the program reads them with GetKeyState).
  ASSERT_TRUE(app.Key(VK_BACK, kCtrl | kAlt));
  ASSERT_TRUE(WaitFor([&] { return app.Visible(qm::kListId); })) << "Ctrl+Alt+Backspace ignored";
  EXPECT_TRUE(Becomes(" 3 : Typed line", [&] { return app.ListRow(2); }));

  PadImage want = WorkPad();
  want.SetText(3, "Typed line\r\nsecond line");
  want.SetCaretLine(3, 1);  // the caret was on the second line
  std::vector<std::string> typedToc = WorkToc();
  typedToc[2] = " 3 : Typed line";
  app.Command(kCmdSave);
  PadImage saved;
  // The file may not be readable or may still hold the old text while the save is under way, so
  // the read is repeated until note 3 matches. The full comparison comes only after that.
  EXPECT_TRUE(WaitFor([&] { return ReadPadfile(pad, &saved) && saved.Text(3) == want.Text(3); }))
      << "note 3 on disk: \"" << saved.Text(3) << "\"";
  EXPECT_EQ("", PadDifference(want, saved));
  EXPECT_TRUE(Has("Work.qmn")) << "Save keeps the raw record file";

  app.Command(kCmdClose);
  EXPECT_TRUE(Becomes("Quillmarks - [ --- ]", [&] { return app.Title(); }));
  EXPECT_TRUE(Becomes(0, [&] { return app.ListCount(); }));
  EXPECT_TRUE(Becomes(false, [&] { return app.Visible(qm::kListId); }));
  EXPECT_FALSE(Has("Work.qmn")) << "Close deletes the raw record file";

  app.Command(kCmdOpen);
  ASSERT_TRUE(app.SubmitFileDialog("Load File", pad));
  EXPECT_TRUE(Becomes("Quillmarks - [Work.qmz]", [&] { return app.Title(); }));
  EXPECT_TRUE(Becomes(typedToc, [&] { return app.ListRows(); }));
  ASSERT_TRUE(app.Exit());

  // Read again after the exit, which saves the reopened pad: the text and the caret line must
  // survive the second round as well.
  ASSERT_TRUE(ReadPadfile(pad, &saved));
  EXPECT_EQ("", PadDifference(want, saved));
}

TEST_F(Padfiles, CloseDiscardsChangesSinceTheLastSave) {
  const std::string pad = PutPad("Work.qmz", WorkPad());
  const std::string before = Get("Work.qmz");
  App app(ExePath());
  ASSERT_TRUE(app.Start(pad));
  ASSERT_NO_FATAL_FAILURE(TypeIntoNote(app, 2, "never saved"));
  app.Command(kCmdToc);
  ASSERT_TRUE(Becomes(" 3 : never saved", [&] { return app.ListRow(2); }));
  app.Command(kCmdClose);
  // The changes are discarded when the user says so.
  MessageBoxInfo question;
  ASSERT_TRUE(app.WaitMessageBox(&question, "Quillmarks")) << app.DescribeWindows();
  ASSERT_TRUE(app.Answer(question, IDNO));
  ASSERT_TRUE(Becomes("Quillmarks - [ --- ]", [&] { return app.Title(); }));
  // Compares the file's bytes and not the notes in it, so even a rewrite with the same notes would
  // show if it changed a byte.
  EXPECT_TRUE(Get("Work.qmz") == before) << "Close changed the padfile";

  app.Command(kCmdOpen);
  ASSERT_TRUE(app.SubmitFileDialog("Load File", pad));
  EXPECT_TRUE(Becomes("Quillmarks - [Work.qmz]", [&] { return app.Title(); }));
  EXPECT_TRUE(Becomes(WorkToc(), [&] { return app.ListRows(); }));
  EXPECT_EQ(" 3 : ", app.ListRow(2));
  ASSERT_TRUE(app.Exit());
  PadImage saved;
  ASSERT_TRUE(ReadPadfile(pad, &saved));
  // The exit saves the reopened pad, so this shows that the discarded text does not come back
  // through that save.
  EXPECT_EQ("", PadDifference(WorkPad(), saved));
}

TEST_F(Padfiles, SaveAsGivesTwoPadfilesWithTheSameNotes) {
  const std::string pad = PutPad("Work.qmz", WorkPad());
  App app(ExePath());
  ASSERT_TRUE(app.Start(pad));
  app.Command(kCmdSaveAs);
  ASSERT_TRUE(app.SubmitFileDialog("Save file as...", Path("Copy.qmz")));
  EXPECT_TRUE(Becomes("Quillmarks - [Copy.qmz]", [&] { return app.Title(); }));
  EXPECT_TRUE(Becomes(WorkToc(), [&] { return app.ListRows(); }));
  ASSERT_TRUE(app.Exit());

  for (const char* name : {"Work", "Copy"}) {
    PadImage saved;
    std::string member;
    ASSERT_TRUE(ReadPadfile(Path(std::string(name) + ".qmz"), &saved, &member));
    // The copy's member must carry the new name: Copy.qmz holds Copy.qmn, not Work.qmn.
    EXPECT_EQ(std::string(name) + ".qmn", member);
    EXPECT_EQ("", PadDifference(WorkPad(), saved)) << name;
    EXPECT_FALSE(Has(std::string(name) + ".qmn")) << "raw record file left behind";
  }
}

TEST_F(Padfiles, CorruptPadfileIsReportedAndLeftUntouched) {
  const std::string garbage = RandomBytes(4096, 42);
  Put("Bad.qmz", garbage);
  App app(ExePath());
  ASSERT_TRUE(app.Start(Path("Bad.qmz")));
  // At least one report is required and not exactly one, since a single failure may show several
  // boxes.
  EXPECT_GE(AnswerErrorBoxes(app, 10000), 1) << "no error report; windows: "
                                              << app.DescribeWindows();
  EXPECT_TRUE(app.Running()) << "the program carries on after the report";
  EXPECT_TRUE(Get("Bad.qmz") == garbage) << "the corrupt padfile was changed";
  ASSERT_TRUE(app.Exit());
  // Exit saves the open pad: a pad that never loaded must not overwrite the user's file.
  EXPECT_TRUE(Get("Bad.qmz") == garbage) << "the corrupt padfile was overwritten at exit";
  EXPECT_FALSE(Has("Bad.qmn"));
}

TEST_F(Padfiles, ReadOnlyPadfileIsSavedAndLosesItsReadOnlyAttribute) {
  const std::string pad = PutPad("Work.qmz", WorkPad());
  // Set only after PutPad has written the file, as a read-only file could not be opened for
  // writing.
  ASSERT_TRUE(SetFileAttributesW(Widen(pad).c_str(), FILE_ATTRIBUTE_READONLY));
  App app(ExePath());
  ASSERT_TRUE(app.Start(pad));
  ASSERT_EQ(WorkToc(), app.ListRows());
  app.Command(kCmdSave);
  // If the file is missing for a moment during the save, Attributes() returns all bits set, so the
  // wait goes on until a file without the attribute is there.
  EXPECT_TRUE(WaitFor([&] { return !(Attributes(pad) & FILE_ATTRIBUTE_READONLY); }, 10000))
      << "still read-only";
  PadImage saved;
  EXPECT_TRUE(WaitFor([&] { return ReadPadfile(pad, &saved); }));
  EXPECT_EQ("", PadDifference(WorkPad(), saved));
  EXPECT_TRUE(Has("Work.qmn")) << "Save keeps the raw record file";
  ASSERT_TRUE(app.Exit());
  EXPECT_FALSE(Has("Work.qmn"));
  ASSERT_TRUE(ReadPadfile(pad, &saved));
  EXPECT_EQ("", PadDifference(WorkPad(), saved));
}

}  // namespace
}  // namespace e2e
