// The AES command closes the pad first: what was typed on the page must be in the padfile,
// and a pad that could not be saved stays open.
#include <gtest/gtest.h>

#include "fake_platform.h"
#include "notebook/toc.h"
#include "pad/archive.h"
#include "pad/pad.h"
#include "pad/padfile.h"
#include "shell/pad_commands.h"
#include "settings/settings.h"
#include "shell/dispatch.h"
#include "base/ids.h"

namespace qm {
namespace {

// Each test starts with the first note open and changed on the page, while the padfile still holds
// "note1", so the two texts show whether a save took place.
class AesCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDefaultSettings();
    Config().Theme = "Classic";
    path = test::MakePadfile(fake, "Work.qmz", "note1");
    ASSERT_TRUE(OpenPadFile(path));
    fake.list.Select(0);
    OpenNote();
    ASSERT_EQ(ViewMode::kPage, Notebook().view);
    fake.page.SetText("typed on the page");
    fake.window.onDialog = [this](DialogHost& d, DialogHandler&) {
      // Looks at the pad at the moment the dialog opens; checking after the command could not show
      // which came first.
      dialogSawPad = !Notebook().noPad;
      d.Close(5);
    };
  }
  // Reads the first record from the padfile itself, not from memory. Its text starts at byte 8 and
  // ends at the first zero byte; an image shorter than one record gives an empty string.
  std::string NoteOnDisk() {
    std::string raw;
    EXPECT_EQ(0u, ReadPadMember(path, raw));
    return raw.size() >= size_t(kRecordSize) ? std::string(raw.c_str() + 8) : "";
  }
  test::FakePlatform fake;
  std::string path;
  // Starts as true, so a dialog that never ran cannot pass for one that found the pad closed.
  bool dialogSawPad = true;
};

TEST_F(AesCommand, SavesThePageIntoThePadfileAndClosesThePad) {
  OnCommand(kCmdAesCrypt);
  ASSERT_EQ(1u, fake.window.dialogCaptions.size());
  EXPECT_FALSE(dialogSawPad) << "the dialog opened with the pad still open";
  EXPECT_EQ("typed on the page", NoteOnDisk());
  EXPECT_TRUE(Notebook().noPad);
  EXPECT_LT(fake.files.FileSize(fake.Path("Work.qmn")), 0);
}

TEST_F(AesCommand, AFailedSaveKeepsThePadOpenAndOpensNothing) {
  fake.files.failReplace = true;
  // Limits the failure to the padfile, so the raw record file can still receive the edits checked
  // below.
  fake.files.failReplaceOnto = ".qmz";
  OnCommand(kCmdAesCrypt);
  EXPECT_TRUE(fake.window.dialogCaptions.empty());
  EXPECT_FALSE(Notebook().noPad);
  EXPECT_EQ("note1", NoteOnDisk());
  std::string raw;
  ASSERT_TRUE(fake.files.ReadFile(fake.Path("Work.qmn"), raw, kRawFileSize));
  EXPECT_EQ("typed on the page", std::string(raw.c_str() + 8)) << "the edits are only in the raw record file";
  EXPECT_EQ(1, fake.window.ErrorBoxes());
}

}  // namespace
}  // namespace qm
