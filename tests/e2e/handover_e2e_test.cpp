// Opens that arrive at a bad moment, end to end: a second copy's hand-over while a file dialog
// is up, two copies started at the same instant, and a second copy given a device name.
#include <thread>

#include "harness.h"

namespace e2e {
namespace {

constexpr int kCmdNew = 10007, kCmdOpen = 10008, kCmdSaveAs = 10012, kCmdToc = 10025;

PadImage NamedPad(const std::string& name) {
  PadImage pad;
  pad.SetText(1, name + " first");
  pad.SetText(2, name + " second\r\nbody");
  return pad;
}

struct DialogCase {
  const char* name;
  int command;
  const char* title;
};

void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }

class HandOverDuringADialog : public ProgramFolder, public ::testing::WithParamInterface<DialogCase> {};

// The hand-over waits for the dialog: cancelled, it leaves the first pad as it was, then the
// other pad opens; the first padfile never gets the other pad's notes.
TEST_P(HandOverDuringADialog, WaitsForItsEndAndNeverWritesTheOtherPadIntoTheFirst) {
  const std::string work = PutPad("Work.qmz", NamedPad("Work"));
  const std::string other = PutPad("Other.qmz", NamedPad("Other"));
  App first(ExePath());
  ASSERT_TRUE(first.Start("\"" + work + "\""));
  ASSERT_EQ("Quillmarks - [Work.qmz]", first.Title());
  ASSERT_NO_FATAL_FAILURE(TypeIntoNote(first, 2, "edited"));
  first.Command(kCmdToc);
  ASSERT_TRUE(Becomes(" 3 : edited", [&] { return first.ListRow(2); }));

  first.Command(GetParam().command);
  HWND dialog = first.WaitDialog(GetParam().title);
  ASSERT_TRUE(dialog) << first.DescribeWindows();
  App second(ExePath());
  const DWORD started = GetTickCount();
  ASSERT_TRUE(second.Launch("\"" + other + "\""));
  EXPECT_TRUE(second.WaitEnded(15000)) << "the second copy keeps running";
  EXPECT_LT(GetTickCount() - started, 10000u) << "the second copy waited for the dialog";
  EXPECT_FALSE(Has("cmdLine"));
  Sleep(500);
  EXPECT_EQ("Quillmarks - [Work.qmz]", first.Title()) << "the hand-over was opened inside the dialog";
  EXPECT_TRUE(IsWindow(dialog));

  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(dialog); }));
  EXPECT_TRUE(Becomes("Quillmarks - [Other.qmz]", [&] { return first.Title(); }));
  EXPECT_TRUE(Becomes(" 1 : Other first", [&] { return first.ListRow(0); }));
  ASSERT_TRUE(first.Exit());
  PadImage edited = NamedPad("Work");
  edited.SetText(3, "edited");
  EXPECT_TRUE(HoldsNotes(work, edited));
  EXPECT_TRUE(HoldsNotes(other, NamedPad("Other")));
  EXPECT_FALSE(Has("Work.qmn") || Has("Other.qmn"));
}

INSTANTIATE_TEST_SUITE_P(FileDialogs, HandOverDuringADialog,
                         ::testing::Values(DialogCase{"Open", kCmdOpen, "Load File"},
                                           DialogCase{"New", kCmdNew, "Save File"},
                                           DialogCase{"SaveAs", kCmdSaveAs, "Save file as..."}),
                         [](const ::testing::TestParamInfo<DialogCase>& p) { return p.param.name; });

using BadMoment = ProgramFolder;

// The second copy starts while the first has no window yet: it waits for it and hands over.
TEST_F(BadMoment, TwoCopiesStartedAtTheSameInstantOpenTheSecondPad) {
  const std::string work = PutPad("Work.qmz", NamedPad("Work"));
  const std::string other = PutPad("Other.qmz", NamedPad("Other"));
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round + 1));
    App first(ExePath()), second(ExePath());
    ::testing::AssertionResult launched = ::testing::AssertionSuccess();
    std::thread soon([&] {
      Sleep(30);
      launched = second.Launch("\"" + other + "\"");
    });
    ::testing::AssertionResult startedFirst = first.Start("\"" + work + "\"");
    soon.join();
    ASSERT_TRUE(launched);
    ASSERT_TRUE(startedFirst) << "the second copy got in first";
    EXPECT_TRUE(second.WaitEnded(15000)) << "the second copy keeps running";
    EXPECT_TRUE(Becomes("Quillmarks - [Other.qmz]", [&] { return first.Title(); }, 10000))
        << "the second pad was not opened";
    EXPECT_FALSE(Has("cmdLine")) << "the hand-over file is left behind";
    ASSERT_TRUE(first.Exit());
    EXPECT_TRUE(HoldsNotes(work, NamedPad("Work")));
    EXPECT_TRUE(HoldsNotes(other, NamedPad("Other")));
  }
}

// A second copy hands over the padfile that the encryption tool is working on: the open waits
// for the run and its dialog, finds the padfile encrypted and gone, and never writes it back
// in the clear beside its encrypted copy.
TEST_F(BadMoment, AHandOverDuringAnEncryptionRunNeverBringsThePlainPadfileBack) {
  using namespace qm::aes_dialog;
  PutHelper("AESCmd.exe");
  Put("aescmd-mode.txt", "slow 3000");
  const std::string g1 = PutPad("g1.qmz", NamedPad("g1"));
  App first(ExePath());
  ASSERT_TRUE(first.Start());
  first.Command(qm::kCmdAesCrypt);
  HWND d = first.WaitDialog("AES Encryption / Decryption");
  ASSERT_TRUE(d) << first.DescribeWindows();
  SendMessageW(GetDlgItem(d, kPassword), WM_SETTEXT, 0, LPARAM(L"password"));
  ASSERT_TRUE(PressButton(d, kSelectAll));
  ASSERT_TRUE(PressButton(d, kProceed));
  auto running = [&] { return !IsWindowEnabled(GetDlgItem(d, kProceed)); };
  ASSERT_TRUE(WaitFor(running, 5000, 5)) << "the run never started";

  App second(ExePath());
  ASSERT_TRUE(second.Launch("\"" + g1 + "\""));
  EXPECT_TRUE(second.WaitEnded(15000)) << "the second copy keeps running";
  EXPECT_TRUE(running()) << "the hand-over came after the run";
  ASSERT_TRUE(WaitFor([&] { return !running(); }, 30000)) << "the run did not end";
  EXPECT_TRUE(Has("g1.aes"));
  EXPECT_FALSE(Has("g1.qmz"));
  EXPECT_EQ("Quillmarks - [ --- ]", first.Title()) << "the hand-over was opened inside the dialog";
  ASSERT_TRUE(PressButton(d, kClose));
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(d); }));
  // The held open comes now, and finds no padfile.
  MessageBoxInfo box;
  if (first.WaitMessageBox(&box, "", 3000)) {
    ASSERT_TRUE(first.Answer(box));
  }
  EXPECT_EQ("Quillmarks - [ --- ]", first.Title());
  ASSERT_TRUE(first.Exit());
  EXPECT_FALSE(Has("g1.qmz")) << "the padfile is back in the clear beside g1.aes";
  EXPECT_FALSE(Has("g1.qmn"));
  EXPECT_TRUE(Has("g1.aes"));
}

// A device name is no padfile: one box says so, in the copy that was given it or in the one
// that opened it, not two.
TEST_F(BadMoment, ASecondCopyGivenADeviceNameShowsOneBox) {
  App first(ExePath());
  ASSERT_TRUE(first.Start());
  App second(ExePath());
  ASSERT_TRUE(second.Launch(Path("NUL.qmz")));
  std::vector<std::string> boxes;
  for (;;) {
    MessageBoxInfo box;
    if (first.WaitMessageBox(&box, "", 3000)) {
      boxes.push_back("first: " + box.caption + ": " + box.text);
      ASSERT_TRUE(first.Answer(box));
    } else if (second.Running() && second.WaitMessageBox(&box, "", 500)) {
      boxes.push_back("second: " + box.caption + ": " + box.text);
      ASSERT_TRUE(second.Answer(box));
    } else {
      break;
    }
  }
  EXPECT_TRUE(second.WaitEnded(15000));
  EXPECT_EQ(1u, boxes.size()) << ::testing::PrintToString(boxes);
  EXPECT_EQ("Quillmarks - [ --- ]", first.Title());
  EXPECT_FALSE(Has("cmdLine"));
  ASSERT_TRUE(first.Exit());
}

}  // namespace
}  // namespace e2e
