// The System page: environment listing, memory and drive texts and gauge widths.
#include <gtest/gtest.h>

#include "fake_platform.h"
#include "settings/options/system_info.h"

namespace qm {
namespace {

// Division stops after three steps, so G is the largest unit: 5 << 40 bytes gives 5120G. A whole
// result drops its decimals (1024 is "1K"), otherwise two are kept. The unit is settled before
// rounding, so 1048575 / 1024 = 1023.999 prints as "1024K" and not "1M".
TEST(SizeText, DividesBy1024AtMostThreeTimes) {
  struct Case { uint64_t bytes; const char* text; };
  for (Case c : {Case{0, "0Bytes"}, Case{512, "512Bytes"}, Case{1023, "1023Bytes"}, Case{1024, "1K"},
                 Case{1536, "1.50K"}, Case{1025, "1K"},  // 1.0009..., two decimals "1.00"
                 Case{1048575, "1024K"}, Case{1048576, "1M"}, Case{13260451430ull, "12.35G"},
                 Case{5ull << 30, "5G"}, Case{(4ull << 30) + (1ull << 29), "4.50G"},
                 Case{5ull << 40, "5120G"}, Case{UINT64_MAX, "17179869184G"}}) {
    EXPECT_EQ(SizeText(c.bytes), c.text) << c.bytes;
  }
}

TEST(GaugeWidth, RoundsAndStaysInsideTheTrack) {
  struct Case { double percent; int width; };
  // The track is 132 wide. 45 % is 59.4 and becomes 59, 55 % is 72.6 and becomes 73. 150 and -3
  // are held to the two ends of the track.
  for (Case c : {Case{0, 0}, Case{45, 59}, Case{55, 73}, Case{100, 132}, Case{150, 132}, Case{-3, 0}}) {
    EXPECT_EQ(GaugeWidth(c.percent), c.width) << c.percent;
  }
}

class SystemInfoTest : public ::testing::Test {
 protected:
  test::FakePlatform p;
};

TEST_F(SystemInfoTest, MemoryLoadGivesTextsAndFills) {
  struct Case { int load; const char* loadText; const char* freeText; int loadFill, freeFill; };
  // The free share is 100 minus the load after the load has been limited, so 120 gives " 0%" free
  // and not a negative number.
  for (Case c : {Case{100, " 100%", " 0%", 132, 0}, Case{45, " 45%", " 55%", 59, 73},
                 Case{0, " 0%", " 100%", 0, 132}, Case{120, " 100%", " 0%", 132, 0}}) {
    p.shell.memoryLoad = c.load;
    SystemPageFill page = FillSystemPage("Drive ", "Free");
    EXPECT_EQ(page.loadText, c.loadText) << c.load;
    EXPECT_EQ(page.freeMemoryText, c.freeText) << c.load;
    EXPECT_EQ(page.loadFill, c.loadFill) << c.load;
    EXPECT_EQ(page.freeMemoryFill, c.freeFill) << c.load;
  }
}

TEST_F(SystemInfoTest, DriveLineNamesTheProgramsDriveAndItsFreeSpace) {
  p.kernel.programFolder = "C:\\Tools\\Quillmarks\\";
  p.shell.freeBytes = 1024;
  p.shell.totalBytes = 4096;
  // The label ends in a space and the page adds another, hence the two spaces in the title. The
  // gauge shows the free share: 1024 of 4096 is 25 %, and a quarter of 132 is 33.
  SystemPageFill page = FillSystemPage("Drive ", "Free");
  EXPECT_EQ(p.shell.diskPath, "C:\\");
  EXPECT_EQ(page.driveTitle, "Drive  C:");
  EXPECT_EQ(page.driveFreeText, "1K Free");
  EXPECT_EQ(page.driveFill, 33);
}

TEST_F(SystemInfoTest, BigDrivesAreCountedIn64Bits) {
  p.kernel.programFolder = "D:\\";
  p.shell.freeBytes = 6ull << 40;   // 6 TB of 8
  p.shell.totalBytes = 8ull << 40;
  // Both byte counts are above 4 GB, so cutting either to 32 bits would lose the value. 6 of 8 is
  // 75 %, which is 99 of 132.
  SystemPageFill page = FillSystemPage("Lecteur ", "Libre(s)");
  EXPECT_EQ(page.driveTitle, "Lecteur  D:");
  EXPECT_EQ(page.driveFreeText, "6144G Libre(s)");
  EXPECT_EQ(page.driveFill, 99);
}

TEST_F(SystemInfoTest, UnknownFreeSpaceShowsAQuestionMarkAndAnEmptyGauge) {
  struct Case { const char* folder; bool fails; uint64_t total; const char* title; };
  // Three causes lead to the same "?": the disk query fails, the total is 0 and cannot be a
  // divisor, or the folder is a network share without a drive letter. Only the last one also loses
  // the letter in the title.
  for (Case c : {Case{"C:\\Q\\", true, 4096, "Drive  C:"}, Case{"C:\\Q\\", false, 0, "Drive  C:"},
                 Case{"\\\\server\\share\\Q\\", false, 4096, "Drive  ?"}}) {
    // A fresh platform for each case keeps the "disk" failure of the first one out of the others.
    test::FakePlatform q;
    q.kernel.programFolder = c.folder;
    q.shell.freeBytes = 1024;
    q.shell.totalBytes = c.total;
    if (c.fails) q.shell.failOp = "disk";
    SystemPageFill page = FillSystemPage("Drive ", "Free");
    EXPECT_EQ(page.driveTitle, c.title) << c.folder;
    EXPECT_EQ(page.driveFreeText, "? Free") << c.folder;
    EXPECT_EQ(page.driveFill, 0) << c.folder;
  }
}

TEST_F(SystemInfoTest, EnvironmentListingNamesTenVariablesAndKeepsLongValuesWhole) {
  std::string longPath(300, 'p');
  // PROCESSOR_REVISION is present but empty, while PROCESSOR_LEVEL and APPDATA are absent. All
  // three must read "No ENV FOUND". The last line has no line end.
  p.shell.environment = {{"USERNAME", "ann"},          {"COMPUTERNAME", "DESK"},
                         {"NUMBER_OF_PROCESSORS", "4"}, {"PROCESSOR_IDENTIFIER", "x86 Family 6"},
                         {"PROCESSOR_REVISION", ""},    {"ComSpec", "C:\\windows\\system32\\cmd.exe"},
                         {"HOMEDRIVE", "C:"},           {"HOMEPATH", longPath}};
  EXPECT_EQ(FillSystemPage("Drive ", "Free").environment,
            "USERNAME : ann\r\nCOMPUTERNAME : DESK\r\nNUMBER_OF_PROCESSORS : 4\r\n"
            "PROCESSOR_IDENTIFIER : x86 Family 6\r\nPROCESSOR_LEVEL : No ENV FOUND\r\n"
            "PROCESSOR_REVISION : No ENV FOUND\r\nComSpec : C:\\windows\\system32\\cmd.exe\r\n"
            "HOMEDRIVE : C:\r\nHOMEPATH : " + longPath + "\r\nAPPDATA : No ENV FOUND");
}

}  // namespace
}  // namespace qm
