// The text export: file names and bytes from the raw record file, the dialog's checks and
// spinners, and what a failed write leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <functional>

#include "fake_platform.h"
#include "run_dialog.h"
#include "notebook/export_dialog.h"
#include "notebook/properties_dialog.h"
#include "pad/pad.h"
#include "pad/padfile.h"
#include "settings/settings.h"
#include "base/ids.h"
#include "ui/lang.h"
#include "ui/shell_state.h"

namespace qm {
namespace {

using namespace export_dialog;

// A raw record image whose record n holds text n (slot numbers set).
std::string RawImage(const std::vector<std::string>& texts) {
  // Filling the image with zeros first means a record not named in texts holds an empty,
  // zero-terminated note. With no texts at all, the result is 50 blank pages that still have their
  // slot numbers.
  std::string raw(size_t(kRawFileSize), '\0');
  for (int n = 1; n <= kNoteCount; ++n) raw[size_t(n - 1) * kRecordSize] = char(n);
  // texts[0] goes into record 1, at the start of its text field, which takes up the tail of the
  // record. The replaced range is as long as the text, so the image keeps its size. A text must
  // fit the field, since a longer one would run into the next record's slot number.
  for (size_t i = 0; i < texts.size(); ++i)
    raw.replace(i * kRecordSize + (kRecordSize - kTextFieldSize), texts[i].size(), texts[i]);
  return raw;
}

// The number in a file name has a blank before it, so page 7 becomes " 7.txt". A backslash is
// added only where the folder lacks one: "C:\Out" gets it, "C:\" is left as it is.
TEST(ExportNames, FileOfAPage) {
  struct Case {
    const char* folder;
    int page;
    const char* name;
  } cases[] = {
      {"C:\\Out\\", 7, "C:\\Out\\ 7.txt"},
      {"C:\\Out", 3, "C:\\Out\\ 3.txt"},
      {"C:\\", 50, "C:\\ 50.txt"},
      {"\\\\server\\share\\Notes\\", 1, "\\\\server\\share\\Notes\\ 1.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExportFileName(c.folder, c.page), c.name) << c.folder;
}

TEST(ExportNames, PageNumbersFromTheBoxes) {
  // Text that gives no usable number reads as 0, which lies outside 1 to 50 and so is refused
  // later by the range check. Fractions round to the nearest page (3.6 gives 4), a leading zero
  // does not mean octal (051 is 51, not 41), and a huge number stops at 1000000000 instead of
  // overflowing.
  struct Case {
    const char* text;
    int number;
  } cases[] = {{"7", 7},  {" 12", 12}, {"0", 0}, {"", 0},   {"abc", 0},         {"-3", 0},
               {"3.6", 4}, {"3.4", 3},  {"50", 50}, {"051", 51}, {"99999999999999999999", 1000000000}};
  for (const Case& c : cases) EXPECT_EQ(ParsePageNumber(c.text), c.number) << '"' << c.text << '"';
}

// Only a leading ".\" stands for the program folder, and an empty setting means that folder
// itself. "..\Notes\" also starts with a dot but must come back unchanged, as an absolute path
// does.
TEST(ExportNames, StoredFolderInsideTheProgramFolder) {
  test::FakePlatform p;
  struct Case {
    std::string stored, folder;
  } cases[] = {
      {"", p.folder},
      {".\\", p.folder},
      {".\\Out\\", p.folder + "Out\\"},
      {".\\Out\\Deep\\", p.folder + "Out\\Deep\\"},
      {"C:\\Notes\\", "C:\\Notes\\"},
      {"..\\Notes\\", "..\\Notes\\"},
  };
  for (const Case& c : cases) EXPECT_EQ(ResolveExportDir(c.stored), c.folder) << c.stored;
}

TEST(ExportBytes, NoteTextThenCrLf) {
  std::string longest(32766, 'q');
  std::string image = RawImage({"first\r\nline two", "", longest});
  // A field without a zero byte: the padfile may come from anywhere.
  std::string full = image;
  // Index 49 is page 50, the last record, so its unterminated field ends exactly where the image
  // ends. A search for the zero byte that is not bounded by the field would read past the string.
  full.replace(size_t(49) * kRecordSize + (kRecordSize - kTextFieldSize), kTextFieldSize,
               std::string(kTextFieldSize, 'z'));
  // Four whole records and 100 bytes of the fifth: page 4 can still be read, page 5 is cut short
  // and page 9 starts beyond the end.
  std::string shortFile = image.substr(0, size_t(4) * kRecordSize + 100);
  struct Case {
    const char* name;
    const std::string& raw;
    int page;
    std::string bytes;
  } cases[] = {
      {"text", image, 1, "first\r\nline two\r\n"},
      {"empty note", image, 2, "\r\n"},
      {"32766 characters", image, 3, longest + "\r\n"},
      {"page 50", image, 50, "\r\n"},
      {"no zero byte", full, 50, std::string(32767, 'z') + "\r\n"},
      {"whole record of a short file", shortFile, 4, "\r\n"},
      {"record cut short", shortFile, 5, "\r\n"},
      {"record past the end", shortFile, 9, "\r\n"},
      {"page 0", image, 0, "\r\n"},
      {"page 51", image, 51, "\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExportedNoteBytes(c.raw, c.page), c.bytes) << c.name;
  // A record cut short never lends the bytes it has.
  std::string cut = RawImage({"", "", "", "", "", "kept?"}).substr(0, size_t(5) * kRecordSize + 20);
  // Page 6 starts at 5 * kRecordSize, so just 20 bytes of its record are left and it counts as an
  // empty note.
  EXPECT_EQ(ExportedNoteBytes(cut, 6), "\r\n");
}

// Each test gets 50 notes in Work.qmn, an empty folder Out and default settings. The settings are
// global, so they are reset before and after a test, or a stored folder would leak into the next
// one.
class ExportDialogTest : public ::testing::Test {
 protected:
  ExportDialogTest() {
    Config() = Settings{};
    std::vector<std::string> texts;
    for (int n = 1; n <= kNoteCount; ++n) texts.push_back("note " + std::to_string(n));
    // Index 4 is page 5, the empty note that the range test expects as a file holding only a line
    // end.
    texts[4] = "";
    test::WriteHostFile(p.HostPath("Work.qmn"), RawImage(texts));
    // The export reads its notes through this path. Path gives a name as the program sees it,
    // HostPath the same file for direct access by the test.
    Pads().rawPath = p.Path("Work.qmn");
    std::filesystem::create_directory(p.HostPath("Out"));
  }
  ~ExportDialogTest() override { Config() = Settings{}; }

  // The actions run while the dialog is open. The returned dialog still holds its texts, enabled
  // flags and focus, so a test can check the final state after Run.
  test::FakeDialog Run(const std::function<void(test::FakeDialog&, DialogHandler&)>& actions) {
    return test::RunDialog(p.window, ShowExportDialog, actions);
  }
  // Types the range and the folder, then presses Proceed.
  static void Export(test::FakeDialog& d, DialogHandler& h, const std::string& first, const std::string& last,
                     const std::string& folder) {
    d.Type(h, kFirst, first);
    d.Type(h, kLast, last);
    d.Type(h, kFolder, folder);
    d.Click(h, kProceed);
  }
  std::vector<std::string> OutFiles() {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(p.HostPath("Out"))) names.push_back(e.path().filename());
    // A directory iterator promises no order. The sort compares names as text, so " 10.txt" would
    // come before " 9.txt" in an expected list.
    std::sort(names.begin(), names.end());
    return names;
  }

  test::FakePlatform p;
};

TEST_F(ExportDialogTest, OpensOnTheSelectedNoteAndTheStoredFolder) {
  for (int n = 0; n < kNoteCount; ++n) p.list.AddRow("row", 0);
  // Rows count from 0 and pages from 1, so row 11 must open the dialog on page 12.
  p.list.Select(11);
  Config().ExportDir = ".\\Out\\";
  test::FakeDialog d = Run([](test::FakeDialog&, DialogHandler&) {});
  EXPECT_EQ(d.texts[kFirst], "12");
  EXPECT_EQ(d.texts[kLast], "12");
  EXPECT_EQ(d.spinValues[kFirstSpin], 12);
  EXPECT_EQ(d.spinRanges[kFirstSpin], (std::pair<int, int>{1, 50}));
  EXPECT_EQ(d.spinRanges[kLastSpin], (std::pair<int, int>{1, 50}));
  EXPECT_EQ(d.texts[kFolder], p.folder + "Out\\");
  EXPECT_EQ(d.limits[kFolder], 260);
  EXPECT_EQ(d.texts[kStatus], "Waiting...");
  EXPECT_EQ(d.texts[kCount], "");
  EXPECT_EQ(p.window.dialogCaptions.back(), "Export Notes");
}

TEST_F(ExportDialogTest, WritesEachPageOfTheRange) {
  test::FakeDialog d = Run([&](test::FakeDialog& d, DialogHandler& h) { Export(d, h, "3", "7", p.Path("Out")); });
  EXPECT_EQ(OutFiles(), (std::vector<std::string>{" 3.txt", " 4.txt", " 5.txt", " 6.txt", " 7.txt"}));
  EXPECT_EQ(test::ReadHostFile(p.HostPath("Out/ 3.txt")), "note 3\r\n");
  EXPECT_EQ(test::ReadHostFile(p.HostPath("Out/ 5.txt")), "\r\n");
  EXPECT_EQ(test::ReadHostFile(p.HostPath("Out/ 7.txt")), "note 7\r\n");
  EXPECT_EQ(d.texts[kCount], " 5");
  EXPECT_EQ(d.texts[kStatus], "file(s) written to disk");
  // The folder is stored as typed, without the backslash that the file names needed.
  EXPECT_EQ(Config().ExportDir, p.Path("Out"));
  EXPECT_TRUE(p.window.messages.empty());
  for (int id = kProceed; id <= kIcon; ++id) EXPECT_TRUE(d.enabled[id]) << id;
  EXPECT_EQ(d.focus, kClose);
}

TEST_F(ExportDialogTest, OnePageAndTheLastPageAndOverwriting) {
  // The old file is longer than the new text, so any bytes left over from it would show in the
  // comparison below.
  test::WriteHostFile(p.HostPath("Out/ 50.txt"), "an older and much longer export\r\n");
  test::FakeDialog d = Run([&](test::FakeDialog& d, DialogHandler& h) {
    Export(d, h, "50", "50", p.Path("Out\\"));
    EXPECT_EQ(d.texts[kCount], " 1");
    Export(d, h, "1", "1", p.Path("Out\\"));
  });
  EXPECT_EQ(OutFiles(), (std::vector<std::string>{" 1.txt", " 50.txt"}));
  EXPECT_EQ(test::ReadHostFile(p.HostPath("Out/ 50.txt")), "note 50\r\n");
  // The count starts again with each Proceed: two exports of one page each show 1, not 2.
  EXPECT_EQ(d.texts[kCount], " 1");
}

TEST_F(ExportDialogTest, RefusedRangesAndFoldersWriteNothing) {
  struct Case {
    const char *first, *last, *folder, *message;
    // The range is checked before the folder is stored and the path after it. A bad range
    // therefore leaves the setting at "kept", while a bad path is stored although nothing is
    // written.
    bool folderStored;
  } cases[] = {
      {"7", "3", "Out", "Invalid value : Range End cannot\r\nbe less than Range Start...", false},
      {"0", "3", "Out", "Invalid value : Pages are numbered\r\nfrom 1 to 50...", false},
      {"49", "51", "Out", "Invalid value : Pages are numbered\r\nfrom 1 to 50...", false},
      {"1", "99999999999999999999", "Out", "Invalid value : Pages are numbered\r\nfrom 1 to 50...", false},
      {"", "3", "Out", "Invalid value : Pages are numbered\r\nfrom 1 to 50...", false},
      {"3", "5", "Missing", "\r\n\r\nPath is not valid !", true},
      {"3", "5", "Out\\ 9.txt", "\r\n\r\nPath is not valid !", true},
  };
  // This makes the last case a path that exists but is a file, not a folder. It is also the one
  // file OutFiles may list after each refusal.
  test::WriteHostFile(p.HostPath("Out/ 9.txt"), "x");
  for (const Case& c : cases) {
    Config().ExportDir = "kept";
    p.window.messages.clear();
    std::string folder = p.Path(c.folder);
    test::FakeDialog d = Run([&](test::FakeDialog& d, DialogHandler& h) { Export(d, h, c.first, c.last, folder); });
    ASSERT_EQ(p.window.messages.size(), 1u) << c.first << "-" << c.last;
    EXPECT_EQ(p.window.messages[0].text, (c.folderStored ? folder : "") + c.message);
    EXPECT_EQ(p.window.messages[0].caption, "Error :");
    EXPECT_EQ(p.window.messages[0].style, kMbInfoOk);
    EXPECT_EQ(Config().ExportDir, c.folderStored ? folder : "kept");
    EXPECT_EQ(OutFiles(), (std::vector<std::string>{" 9.txt"}));
    EXPECT_EQ(d.texts[kCount], "");
    EXPECT_TRUE(d.enabled[kBrowse]);
  }
}

TEST_F(ExportDialogTest, RelativeStoredFolderLandsInTheProgramFolder) {
  // The settings write keeps folders inside the program folder as ".\...", also in memory.
  Config().ExportDir = ".\\Out\\";
  // With Out as the current directory, resolving ".\Out\" against it would give Out\Out. The file
  // arrives in Out only if the program folder is used.
  p.files.SetCurrentDir(p.Path("Out"));
  Run([&](test::FakeDialog& d, DialogHandler& h) {
    d.Type(h, kFolder, ".\\Out\\");
    d.Click(h, kProceed);
  });
  EXPECT_TRUE(p.window.messages.empty());
  EXPECT_EQ(OutFiles(), (std::vector<std::string>{" 1.txt"}));
}

TEST_F(ExportDialogTest, AFailedWriteSkipsThatPageAndKeepsItsOldFile) {
  test::WriteHostFile(p.HostPath("Out/ 3.txt"), "old export of page 3\r\n");
  struct Case {
    const char* name;
    std::function<void()> fault;
  } cases[] = {
      {"write", [&] { p.files.failWrites = 1; }},
      {"rename", [&] { p.files.failReplace = true, p.files.failReplaceOnto = " 3.txt"; }},
  };
  for (const Case& c : cases) {
    p.window.messages.clear();
    // Page 3 is the first one written, so a single failing write hits it and pages 4 and 5 go
    // through. The rename fault is tied to the name " 3.txt" instead.
    c.fault();
    test::FakeDialog d = Run([&](test::FakeDialog& d, DialogHandler& h) { Export(d, h, "3", "5", p.Path("Out")); });
    // Both faults are cleared so that the next case meets only its own.
    p.files.failWrites = 0, p.files.failReplace = false;
    EXPECT_EQ(p.window.ErrorBoxes(), 1) << c.name;
    EXPECT_NE(p.window.messages[0].text.find(" 3.txt"), std::string::npos) << c.name;
    EXPECT_EQ(test::ReadHostFile(p.HostPath("Out/ 3.txt")), "old export of page 3\r\n") << c.name;
    // The exact list also proves that the failed page left no temporary file behind.
    EXPECT_EQ(OutFiles(), (std::vector<std::string>{" 3.txt", " 4.txt", " 5.txt"})) << c.name;
    EXPECT_EQ(d.texts[kCount], " 2") << c.name;
  }
}

TEST_F(ExportDialogTest, UnreadableRawRecordFileWritesNothing) {
  Pads().rawPath = p.Path("Gone.qmn");
  test::FakeDialog d = Run([&](test::FakeDialog& d, DialogHandler& h) { Export(d, h, "1", "4", p.Path("Out")); });
  EXPECT_EQ(p.window.ErrorBoxes(), 1);
  EXPECT_TRUE(OutFiles().empty());
  // The export did start, so the count reads 0, unlike a refused range, which leaves it blank.
  // Four pages were asked for, but the unreadable source is reported once.
  EXPECT_EQ(d.texts[kCount], " 0");
}

TEST_F(ExportDialogTest, TheLastPageFollowsTheFirst) {
  test::FakeDialog d = Run([](test::FakeDialog& d, DialogHandler& h) {
    d.Spin(h, kFirstSpin, kFirst, 4);  // 1 -> 5: the last page follows
    EXPECT_EQ(d.texts[kLast], "5");
    EXPECT_EQ(d.spinRanges[kLastSpin], (std::pair<int, int>{5, 50}));
    d.Spin(h, kLastSpin, kLast, 3);  // 5 -> 8
    d.Spin(h, kFirstSpin, kFirst, 1);  // 6 stays below 8
    EXPECT_EQ(d.texts[kLast], "8");
    // 6 + 60 is cut to 50, and the last page, still at 8, is pulled up to 50 with it.
    d.Spin(h, kFirstSpin, kFirst, 60);  // to 50 at most
  });
  EXPECT_EQ(d.texts[kFirst], "50");
  EXPECT_EQ(d.texts[kLast], "50");
}

TEST_F(ExportDialogTest, BrowsingForTheFolder) {
  // The answers are used in order, one for each click: a folder, no choice, and 301 characters
  // where the box takes 260. The last two must leave the box as it was.
  p.desktop.folderAnswers = {p.Path("Out\\"), "", std::string(300, 'x') + "\\"};
  Run([&](test::FakeDialog& d, DialogHandler& h) {
    d.Type(h, kFolder, p.Path("Start\\"));
    d.Click(h, kBrowse);
    EXPECT_EQ(d.texts[kFolder], p.Path("Out\\"));
    d.Click(h, kBrowse);  // cancelled, or a choice without a file-system path
    EXPECT_EQ(d.texts[kFolder], p.Path("Out\\"));
    d.Click(h, kBrowse);  // longer than the box holds
    EXPECT_EQ(d.texts[kFolder], p.Path("Out\\"));
  });
  ASSERT_EQ(p.desktop.folderBrowsers.size(), 3u);
  EXPECT_EQ(p.desktop.folderBrowsers[0].caption, "Browse for folder");
  EXPECT_EQ(p.desktop.folderBrowsers[0].prompt, "Select a folder to write exported pages.");
  EXPECT_EQ(p.desktop.folderBrowsers[0].start, p.Path("Start\\"));
  // The second browser starts from the folder now in the box, which the first choice put there.
  EXPECT_EQ(p.desktop.folderBrowsers[1].start, p.Path("Out\\"));
}

// Close brings the main window forward whether or not it is in the tray. Escape does so only when
// it is not in the tray.
TEST_F(ExportDialogTest, EscapeLeavesAMainWindowInTheTrayThere) {
  struct Case {
    int button;
    bool inTray;
    int activations;
  } cases[] = {{kClose, true, 1}, {kClose, false, 1}, {kIdCancel, false, 1}, {kIdCancel, true, 0}};
  for (const Case& c : cases) {
    Shell().inTray = c.inTray;
    p.window.activations = 0;
    test::FakeDialog d = Run([&](test::FakeDialog& d, DialogHandler& h) { d.Click(h, c.button); });
    EXPECT_TRUE(d.closed);
    // The number of activations does not matter, only whether there was one, so the count is
    // reduced to 0 or 1.
    EXPECT_EQ(p.window.activations > 0 ? 1 : 0, c.activations) << c.button << " " << c.inTray;
  }
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

TEST(ExportAndPropertiesLayouts, IdsHoverAndSpinnerBuddies) {
  struct Case {
    const char* name;
    // The layout is kept as a function because it must be built after the language is set, once
    // for each language.
    DialogLayout (*layout)();
    std::set<int> hover;
  } cases[] = {
      {"export", ExportLayout, {3, 4, 7, 8, 10, 11, 14, 15, 17, 18}},
      {"properties", PropertiesLayout, {19, 20}},
  };
  for (int english : {1, 0}) {
    SetInterfaceLanguage(english);
    test::FakePlatform p;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (english ? " EN" : " FR"));
      DialogLayout layout = c.layout();
      std::set<int> ids, hover;
      bool escape = false;
      for (size_t i = 0; i < layout.controls.size(); ++i) {
        const DialogControl& k = layout.controls[i];
        EXPECT_TRUE(ids.insert(k.id).second) << "duplicate id " << k.id;
        if (k.hover) hover.insert(k.id);
        // Escape needs a control to act on: a hidden button with the id kIdCancel must be in each
        // layout.
        escape |= k.id == kIdCancel && k.kind == ControlKind::kHiddenButton;
        EXPECT_LE(k.x + k.width, layout.width + 10) << k.id;
        EXPECT_LE(k.y + k.height, layout.height) << k.id;
        // A spinner binds to the control just before it in the table.
        if (k.kind == ControlKind::kUpDown) {
          // Stops the test before i - 1 wraps around when a spinner is the first control.
          ASSERT_GT(i, 0u);
          EXPECT_EQ(layout.controls[i - 1].id, k.id == export_dialog::kFirstSpin ? export_dialog::kFirst
                                                                                   : export_dialog::kLast);
        }
      }
      EXPECT_TRUE(escape);
      EXPECT_EQ(hover, c.hover);
    }
  }
  // The loop leaves the global language at 0, French, so it is set again before other tests run.
  SetInterfaceLanguage(-1);
}

}  // namespace
}  // namespace qm
