// The rig's own mechanics, proved against a stand-in window (helpers/harness_target.cpp) and
// on padfile bytes, so that a failing program test points at the program, not at the rig.
#include "harness.h"

namespace e2e {
namespace {

// Proves the test rig in two halves: the padfile codec is checked in memory, and the window driver
// is checked against a small program whose replies are fixed. The codec tests build a pad, zip it,
// read it back and then damage single fields to see them refused. Each window test starts its own
// App, sends a command or real input, and polls with Becomes or WaitFor, because the other process
// handles input in its own time. Expected strings and command numbers must match
// helpers/harness_target.cpp, so change both together.
TEST(PadfileCodec, MemberRoundTripsThroughDeflate) {
  PadImage pad;
  pad.SetText(1, "first line\r\nsecond");
  pad.SetText(50, std::string(kTextSize + 10, 'x'));  // cut to the field, still terminated
  pad.SetState(7, 2);
  ZipMember m;
  std::string why;
  ASSERT_TRUE(ReadSingleMemberZip(MakePadfile("my.notes.qmz", pad), &m, &why)) << why;
  // The member takes the archive name up to its first dot, so "my.notes.qmz" holds "my.qmn" and
  // not "my.notes.qmn".
  EXPECT_EQ("my.qmn", m.name);
  PadImage back;
  ASSERT_TRUE(PadImage::FromBytes(m.data, &back, &why)) << why;
  EXPECT_EQ(pad.Bytes(), back.Bytes());
  EXPECT_EQ("first line\r\nsecond", back.Text(1));
  // One byte of the field is kept for the terminator, so of the kTextSize + 10 characters stored
  // above, 11 are lost.
  EXPECT_EQ(static_cast<size_t>(kTextSize - 1), back.Text(50).size());
  EXPECT_EQ(2, back.State(7));
  for (int n = 1; n <= kNotes; ++n) EXPECT_EQ(n, back.Slot(n));
}

TEST(PadfileCodec, RefusesDamagedArchives) {
  const std::string good = MakeZip("Work.qmn", PadImage().Bytes());
  std::string badCrc = good;
  // Counted back from the end: 22 bytes of end record, then an entry of 46 fixed bytes plus the 8
  // of "Work.qmn"; the CRC sits 16 bytes into that entry. A longer member name would shift this.
  badCrc[good.size() - 22 - 46 - 8 + 16] ^= 1;  // CRC field of the central directory entry
  std::string twoMembers = good;
  // The end record holds the member count twice, at offsets 8 and 10. Both are raised so that they
  // agree with each other and only the count itself can be objected to.
  twoMembers[good.size() - 22 + 8] = 2;
  twoMembers[good.size() - 22 + 10] = 2;
  const struct {
    const char* what;
    std::string bytes;
    // Only the last case lowers this limit; its archive is undamaged, so size is the sole ground
    // for refusal.
    size_t maxSize;
  } cases[] = {
      {"empty", "", kRawSize},
      {"random bytes", RandomBytes(5000, 7), kRawSize},
      {"truncated", good.substr(0, good.size() / 2), kRawSize},
      {"CRC mismatch", badCrc, kRawSize},
      {"two members", twoMembers, kRawSize},
      {"member larger than allowed", good, 1000},
  };
  for (const auto& c : cases) {
    ZipMember m;
    std::string why;
    EXPECT_FALSE(ReadSingleMemberZip(c.bytes, &m, &why, c.maxSize)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
  }
}

class Harness : public ProgramFolder {
 protected:
  Harness() : ProgramFolder("harness_target.exe") {}
};

TEST_F(Harness, FindsTheMainWindowAndReadsItsControls) {
  App app(ExePath());
  ASSERT_TRUE(app.Start("\"" + Path("Work.qmz") + "\""));
  EXPECT_EQ("Quillmarks - [Work.qmz]", app.Title());
  ASSERT_EQ(50, app.ListCount());
  EXPECT_EQ(" 1 : Row 1", app.ListRow(0));
  EXPECT_EQ(" 2 : Caf\xE9", app.ListRow(1));  // CP1252 survives the trip
  EXPECT_EQ(" 50 : ", app.ListRows().back());
  EXPECT_EQ(0, app.ListSelection());
  EXPECT_EQ("Quillmarks ready...", app.StatusText(0));
  EXPECT_EQ("TOC", app.StatusText(1));
  EXPECT_EQ("<Search TOC>", app.SearchText());
  EXPECT_FALSE(app.Visible(qm::kPageId));
  ASSERT_TRUE(app.Exit());
  EXPECT_EQ(0u, app.ExitCode());
}

TEST_F(Harness, RealClicksKeysAndTypingReachTheProgram) {
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  EXPECT_EQ("Quillmarks - [ --- ]", app.Title());
  // Rows count from 0 here, while the list text and "# 5" count from 1.
  ASSERT_TRUE(app.ClickRow(3));
  ASSERT_TRUE(Becomes(3, [&] { return app.ListSelection(); }));
  ASSERT_TRUE(app.Key(VK_DOWN));
  ASSERT_TRUE(Becomes(4, [&] { return app.ListSelection(); }));
  ASSERT_TRUE(app.Key(VK_RETURN));
  ASSERT_TRUE(WaitFor([&] { return app.Visible(qm::kPageId); }));
  EXPECT_TRUE(Becomes("# 5", [&] { return app.StatusText(1); }));
  ASSERT_TRUE(app.Type("Hello, World! (50% done)\nline 2 \xE9"));
  EXPECT_TRUE(Becomes("Hello, World! (50% done)\r\nline 2 \xE9", [&] { return app.PageText(); }));
  // The stand-in tests Ctrl and Alt with GetKeyState, as the program does.
  ASSERT_TRUE(app.Key(VK_BACK, kCtrl | kAlt));
  ASSERT_TRUE(WaitFor([&] { return app.Visible(qm::kListId); }));
  EXPECT_EQ(" 5 : Hello, World! (50% done)", app.ListRow(4));
  EXPECT_EQ("TOC", app.StatusText(1));
  ASSERT_TRUE(app.Exit());
}

TEST_F(Harness, ReadsAndAnswersMessageBoxes) {
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  app.Command(10001);
  MessageBoxInfo box;
  ASSERT_TRUE(app.WaitMessageBox(&box, "Error Info :"));
  EXPECT_EQ("Something failed.", box.text);
  ASSERT_TRUE(app.Answer(box, IDOK));
  EXPECT_TRUE(Becomes("box answered 1", [&] { return app.StatusText(0); }));
  ASSERT_TRUE(app.Exit());
}

TEST_F(Harness, DrivesTheSystemFileDialogs) {
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  app.Command(10002);
  ASSERT_TRUE(app.SubmitFileDialog("Save File", Path("Out.qmz")));
  // Waits for the content, not for the file, which exists empty for a moment before it is written.
  ASSERT_TRUE(WaitFor([&] { return Get("Out.qmz") == "saved"; }));
  app.Command(10003);
  // The open dialog accepts existing files only, so the save above has to come first.
  ASSERT_TRUE(app.SubmitFileDialog("Load File", Path("Out.qmz")));
  EXPECT_TRUE(Becomes("loaded " + Path("Out.qmz"), [&] { return app.StatusText(0); }));
  ASSERT_TRUE(app.Exit());
}

TEST_F(Harness, FollowsACountdownDialog) {
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  app.Command(10004);
  HWND wait = app.WaitDialog("Please wait");
  ASSERT_TRUE(wait);
  EXPECT_EQ("( 2 )", ControlText(GetDlgItem(wait, 1)));
  EXPECT_FALSE(PressButton(wait, 1));  // disabled during the countdown
  EXPECT_TRUE(Becomes("(  1 )", [&] { return ControlText(GetDlgItem(wait, 1)); }, 3000));
  EXPECT_TRUE(Becomes("&Okay", [&] { return ControlText(GetDlgItem(wait, 1)); }, 3000));
  // The label is changed before the button reads "&Okay", so it can be checked at once without
  // polling.
  EXPECT_EQ(std::vector<std::string>{"Your padfile is ready !\r\npress [Space] to use it."},
            StaticTexts(wait));
  ASSERT_TRUE(PressButton(wait, 1));
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(wait); }));
  EXPECT_TRUE(Becomes("wait dialog closed", [&] { return app.StatusText(0); }));
  ASSERT_TRUE(app.Exit());
}

}  // namespace
}  // namespace e2e
