// The "PadFile Infos" dialog: its rows from the padfile on disk and the compression figures.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>

#include <functional>

#include "fake_platform.h"
#include "run_dialog.h"
#include "notebook/properties_dialog.h"
#include "pad/padfile.h"
#include "base/ids.h"
#include "ui/lang.h"

namespace qm {
namespace {

using namespace properties_dialog;

TEST(PadProperties, CompressionFigures) {
  // The percentage is the size against 1638800 bytes, to the nearest whole number, and the ratio
  // is 100 minus it. 8194 is exactly half a percent and rounds up to 1; 2000000 is 122.04 percent,
  // so the ratio turns negative. The percentage stops at 100000, which the 2^40 case would far
  // exceed.
  struct Case {
    int64_t size;
    int percent, ratio;
  } cases[] = {
      {0, 0, 100},
      {-5, 0, 100},         // no size read
      {1, 0, 100},
      {8193, 0, 100},       // below half a percent of the raw record file
      {8194, 1, 99},        // half a percent: to the nearest, upwards
      {50000, 3, 97},
      {819000, 50, 50},
      {819001, 50, 50},
      {1000000, 61, 39},
      {1638000, 100, 0},
      {1638800, 100, 0},    // the raw record file's own size
      {1638801, 100, 0},
      {2000000, 122, -22},  // larger than what it holds
      {int64_t(1) << 40, 100000, -99900},
  };
  for (const Case& c : cases) {
    Compression got = CompressionOf(c.size);
    EXPECT_EQ(got.percent, c.percent) << c.size;
    EXPECT_EQ(got.ratio, c.ratio) << c.size;
  }
}

TEST(PadProperties, AttributeLetters) {
  // The letters keep fixed places, with a dash for each bit that is clear: 0x1 R, 0x2 H, 0x4 S,
  // 0x10 D, 0x20 A. 0x37 sets all five, and 0x80 has no letter.
  struct Case {
    uint32_t attributes;
    const char* text;
  } cases[] = {{0x20, "----A"}, {0x21, "R---A"}, {0x0, "-----"}, {0x37, "RHSDA"}, {0x80, "-----"}, {0x6, "-HS--"}};
  for (const Case& c : cases) EXPECT_EQ(AttributeText(c.attributes), c.text) << c.attributes;
}

TEST(PadProperties, TimeText) {
  EXPECT_EQ(TimeText({2018, 9, 21, 17, 5}), "2018-09-21 17:05");
  EXPECT_EQ(TimeText({2026, 12, 1, 0, 0}), "2026-12-01 00:00");
}

// Points the pad at Work.qmz in the fake platform's folder without creating it, so each test
// decides whether the file exists.
class PropertiesDialogTest : public ::testing::Test {
 protected:
  PropertiesDialogTest() {
    Pads().folder = p.folder;
    Pads().padfileName = "Work.qmz";
  }
  // The language outlives the test, and a destructor puts it back even when an ASSERT has ended
  // the test early.
  ~PropertiesDialogTest() override { SetInterfaceLanguage(-1); }

  // The actions run while the dialog is open. The dialog is handed back by value, so its final
  // contents can be checked after it has closed.
  test::FakeDialog Run(const std::function<void(test::FakeDialog&, DialogHandler&)>& actions) {
    return test::RunDialog(p.window, ShowPadProperties, actions);
  }
  LocalTime Local(time_t t) {
    // struct tm counts years from 1900 and months from 0. The conversion uses the host's time
    // zone, so expected times follow the machine the test runs on.
    struct tm parts {};
    localtime_r(&t, &parts);
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min};
  }

  test::FakePlatform p;
};

TEST_F(PropertiesDialogTest, RowsFromThePadfileOnDisk) {
  test::WriteHostFile(p.HostPath("Work.qmz"), std::string(50000, 'x'));
  // Times a day apart, so that each label is seen beside its own.
  struct timeval times[2] = {{1537542300, 0}, {1537455900, 0}};
  // utimes takes the access time first and the modification time second, so here the file was
  // accessed a day after it was modified.
  ASSERT_EQ(utimes(p.HostPath("Work.qmz").c_str(), times), 0);
  struct stat st {};
  ASSERT_EQ(stat(p.HostPath("Work.qmz").c_str(), &st), 0);
  // If the file system did not keep the two times apart, exchanged labels would pass unnoticed.
  ASSERT_NE(st.st_atime, st.st_mtime);
  std::string written = TimeText(Local(st.st_mtime)), accessed = TimeText(Local(st.st_atime));
  // The two languages differ in order as well as in words: English lists the access time before
  // the modification time, French the other way round.
  struct Case {
    int language;
    std::vector<std::vector<std::string>> rows;
  } cases[] = {
      {1,
       {{"File Name", "Work.qmz"},
        {"File Type", "Quillmarks PadFile"},
        {"File Size", p.kernel.ByteSizeText(50000)},
        {"Accessed", accessed},
        {"Modified", written},
        {"Attributes", "----A"}}},
      {0,
       {{"Nom", "Work.qmz"},
        {"Type", "Quillmarks PadFile"},
        {"Taille", p.kernel.ByteSizeText(50000)},
        {"Modifié", written},
        {"Accèdé", accessed},
        {"Attributs", "----A"}}},
  };
  for (const Case& c : cases) {
    SetInterfaceLanguage(c.language);
    test::FakeDialog d = Run([](test::FakeDialog& d, DialogHandler&) {
      // While the dialog has just opened, the timer is set and the bar has no text yet; the
      // figures wait for the timer.
      EXPECT_EQ(d.timers[1], 100u);
      EXPECT_TRUE(d.progressTexts.empty());
    });
    EXPECT_EQ(d.viewRows[kFacts], c.rows) << c.language;
    EXPECT_EQ(d.columns[kFacts].size(), 2u);
    EXPECT_EQ(d.texts[kFolder], p.folder);
  }
}

TEST_F(PropertiesDialogTest, TheTimerFillsTheBarOnce) {
  // Numbers are written with a space where a minus sign would stand, hence two spaces before 97
  // and one before -22. The bar's position cannot follow a negative ratio and stays at 0. For
  // 1048576 bytes the share is 63.98 percent, shown as 64, which leaves 36.
  struct Case {
    int64_t size;
    const char *title, *text, *barText;
    int position;
  } cases[] = {
      {50000, "Compression ratio is  97%", "File size is  3% of its original size", " 97%", 97},
      {0, "Compression ratio is  100%", "File size is  0% of its original size", " 100%", 100},
      {1048576, "Compression ratio is  36%", "File size is  64% of its original size", " 36%", 36},
      {1638801, "Compression ratio is  0%", "File size is  100% of its original size", " 0%", 0},
      {2000000, "Compression ratio is -22%", "File size is  122% of its original size", "-22%", 0},
  };
  for (const Case& c : cases) {
    test::WriteHostFile(p.HostPath("Work.qmz"), std::string(size_t(c.size), 'x'));
    test::FakeDialog d = Run([](test::FakeDialog& d, DialogHandler& h) {
      h.OnTimer(d, 1);
      // The handler must remove its own timer, or the bar would be filled again at each tick.
      EXPECT_EQ(d.timers.count(1), 0u);
    });
    EXPECT_EQ(d.balloons[kRatio].first, c.title);
    EXPECT_EQ(d.balloons[kRatio].second, c.text);
    EXPECT_EQ(d.progressTexts[kRatio], c.barText);
    EXPECT_EQ(d.progress[kRatio], c.position);
    EXPECT_EQ(d.progressColors[kRatio].second, Rgb(0, 0, 0));
  }
}

TEST_F(PropertiesDialogTest, AFileGoneBeforeTheTimerLeavesTheBarEmpty) {
  test::WriteHostFile(p.HostPath("Work.qmz"), "x");
  test::FakeDialog d = Run([&](test::FakeDialog& d, DialogHandler& h) {
    // The rows were read when the dialog opened and stay. The timer goes back to the disk for the
    // size, finds no file and must leave bar and balloon untouched.
    std::remove(p.HostPath("Work.qmz").c_str());
    h.OnTimer(d, 1);
  });
  EXPECT_EQ(d.viewRows[kFacts].size(), 6u);
  EXPECT_TRUE(d.progress.empty());
  EXPECT_TRUE(d.progressTexts.empty());
  EXPECT_TRUE(d.balloons.empty());
}

TEST_F(PropertiesDialogTest, AMissingPadfileShowsNothing) {
  // With no file to read, the dialog fills in neither rows nor folder and starts no timer.
  test::FakeDialog d = Run([](test::FakeDialog&, DialogHandler&) {});
  EXPECT_TRUE(d.viewRows[kFacts].empty());
  EXPECT_TRUE(d.timers.empty());
  EXPECT_EQ(d.texts[kFolder], "");
}

TEST_F(PropertiesDialogTest, ReadOnlyTimesUnreadableAndMore) {
  test::WriteHostFile(p.HostPath("Work.qmz"), "x");
  p.files.SetAttributes(p.Path("Work.qmz"), kAttrReadOnly | 0x20);
  // Failing times must cost the time rows alone; the other rows still appear.
  p.facts.timesFail = true;
  test::FakeDialog d = Run([](test::FakeDialog& d, DialogHandler& h) { d.Click(h, kMore); });
  ASSERT_EQ(d.viewRows[kFacts].size(), 6u);
  EXPECT_EQ(d.viewRows[kFacts][5][1].substr(0, 1), "R");
  // Row 3 is a time in both languages' order, so this check does not depend on the language.
  EXPECT_EQ(d.viewRows[kFacts][3][1], "(unreadable)");
  EXPECT_EQ(p.desktop.propertySheets, (std::vector<std::string>{p.Path("Work.qmz")}));
}

}  // namespace
}  // namespace qm
