// The dispatcher's guards, the availability of commands by state, and the keys and timers.
#include <gtest/gtest.h>

#include "fake_platform.h"
#include "notebook/page.h"
#include "notebook/toc.h"
#include "pad/pad.h"
#include "pad/padfile.h"
#include "settings/settings.h"
#include "shell/dispatch.h"
#include "shell/shell_state.h"

namespace qm {
namespace {

class Dispatch : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDefaultSettings();
    Config().Theme = "Classic";
    Store() = PadStore{};
    for (int n = 1; n <= kNoteCount; ++n) {
      Store().notes[n - 1].slot = uint8_t(n);
      Store().notes[n - 1].SetText("note " + std::to_string(n));
    }
    Notebook() = NotebookState{};
    Pads() = PadPaths{};
    Shell() = ShellState{};
    Shell().running = 1;
    Notebook().autoscroll = false;
  }
  void TearDown() override {
    Store() = PadStore{};
    Notebook() = NotebookState{};
    Pads() = PadPaths{};
    Shell() = ShellState{};
    SetDefaultSettings();
    Notebook().autoscroll = false;
  }
  void OpenInToc() {
    Notebook().noPad = true;
    EnterPadState();
    FillToc();
  }
  void OpenInPage(int row) {
    OpenInToc();
    fake.list.Select(row);
    OpenNote();
  }
  std::vector<std::string> Rows() {
    std::vector<std::string> r;
    for (auto& row : fake.list.rows) r.push_back(row.text);
    return r;
  }
  test::FakePlatform fake;
};

TEST_F(Dispatch, TableCommandsNeedTheTableOfContents) {
  OpenInPage(2);
  std::vector<std::string> before = Rows();
  for (int command : {10029, 260, 10030, 270, 10031, 10032, 10035, 320}) OnCommand(command);
  EXPECT_EQ(Rows(), before);
  EXPECT_EQ(ReadNote(3).Text(), "note 3");
  OnCommand(10025);
  EXPECT_EQ(Notebook().view, ViewMode::kToc);
  OnCommand(10030);  // Remove in the table of contents
  EXPECT_TRUE(ReadNote(3).Empty() || ReadNote(3).Text() != "note 3");
}

TEST_F(Dispatch, PageCommandsNeedThePage) {
  OpenInToc();
  Config().UseSysTime = 1;
  fake.desktop.clipboard = "untouched";
  for (int command : {10021, 10026, 10027, 10049, 10013}) OnCommand(command);
  EXPECT_EQ(fake.desktop.clipboard, "untouched");
  EXPECT_FALSE(Notebook().autoscroll);
  EXPECT_TRUE(fake.desktop.printed.empty());
  EXPECT_EQ(Notebook().view, ViewMode::kToc);
  OnCommand(10025);  // Table of Contents in the table: nothing
  EXPECT_EQ(Notebook().view, ViewMode::kToc);
  OnControlEvent(2, 0);  // toolbar Table: page view only
  EXPECT_EQ(Notebook().view, ViewMode::kToc);
}

TEST_F(Dispatch, SaveOnlyFromTheTable) {
  Pads().rawPath = fake.Path("Work.qmn");
  OpenInPage(0);
  OnCommand(10011);
  EXPECT_LT(fake.files.FileSize(fake.Path("Work.qmn")), 0);
  OnCommand(10025);
  OnCommand(10011);
  EXPECT_EQ(fake.files.FileSize(fake.Path("Work.qmn")), kRawFileSize);
}

struct Availability {
  int item;
  bool isMenu;  // false: toolbar button
  bool inToc, inPage;
};

TEST_F(Dispatch, AvailabilityFollowsTheView) {
  const Availability table[] = {
      {10007, true, true, false},  {10008, true, true, false},  {10011, true, true, false},
      {10012, true, true, false},  {10024, true, true, false},  {10025, true, false, true},
      {10026, true, false, true},  {10027, true, false, true},  {2, false, false, true},
      {7, false, false, true},     {8, false, true, false},     {10, false, true, false},
      {16, false, false, true},    {20, false, false, true},    {21, false, true, false},
      {26, false, true, false},    {27, false, true, false},
  };
  OpenInPage(0);
  for (const Availability& a : table) {
    bool on = a.isMenu ? fake.window.menuEnabled[a.item] : fake.window.buttonEnabled[a.item];
    EXPECT_EQ(on, a.inPage) << a.item << " in page view";
  }
  EXPECT_TRUE(fake.window.topMenuEnabled[1]);
  EXPECT_FALSE(fake.window.topMenuEnabled[3]);
  OnCommand(10025);
  for (const Availability& a : table) {
    bool on = a.isMenu ? fake.window.menuEnabled[a.item] : fake.window.buttonEnabled[a.item];
    EXPECT_EQ(on, a.inToc) << a.item << " in the table of contents";
  }
  EXPECT_FALSE(fake.window.topMenuEnabled[1]);
  EXPECT_TRUE(fake.window.topMenuEnabled[3]);
}

TEST_F(Dispatch, ClosingDisablesThePadCommands) {
  OpenInToc();
  ClosePad();
  for (int pos : {1, 2, 3}) EXPECT_FALSE(fake.window.topMenuEnabled[pos]) << pos;
  for (int c = 10009; c <= 10013; ++c) EXPECT_FALSE(fake.window.menuEnabled[c]) << c;
  EXPECT_TRUE(fake.window.menuEnabled[10007]);
  EXPECT_TRUE(fake.window.menuEnabled[10008]);
  for (int b : {2, 10, 16, 26}) EXPECT_FALSE(fake.window.buttonEnabled[b]) << b;
  EXPECT_TRUE(fake.window.buttonEnabled[27]);
  EXPECT_EQ(fake.window.status[1], "Waiting");
  EXPECT_EQ(fake.window.statusIcon[1], "WAIT_ico");
}

TEST_F(Dispatch, EnterInTheListOpensThePage) {
  OpenInToc();
  fake.list.Select(11);
  OnControlEvent(kListId, 1);
  fake.window.keysDown = {kVkReturn};
  OnListKey();
  EXPECT_EQ(Notebook().view, ViewMode::kPage);
  EXPECT_EQ(fake.window.status[1], "# 12");
  EXPECT_EQ(fake.page.text, "note 12");
  fake.window.keysDown.clear();
  OnCommand(10025);
  EXPECT_EQ(Notebook().view, ViewMode::kToc);
  EXPECT_EQ(fake.window.status[1], "TOC");
}

TEST_F(Dispatch, CtrlSpaceShowsTheSearchBox) {
  OpenInToc();
  fake.window.keysDown = {kVkControl, kVkSpace};
  OnListKey();
  EXPECT_TRUE(Notebook().searchBoxWanted);
  EXPECT_TRUE(fake.window.visible[kSearchId]);
  EXPECT_EQ(fake.window.texts[kSearchId], "<Search TOC>");
  EXPECT_EQ(fake.window.focus, kSearchId);
  OnControlEvent(kSearchId, 2560);
  EXPECT_FALSE(Notebook().searchBoxWanted);
  EXPECT_FALSE(fake.window.visible[kSearchId]);
}

TEST_F(Dispatch, PageLimitMessage) {
  OpenInPage(0);
  OnControlEvent(kPageId, 1281);
  ASSERT_EQ(fake.window.messages.size(), 1u);
  EXPECT_EQ(fake.window.messages[0].caption, "Info :");
  EXPECT_EQ(fake.window.messages[0].text, "You've just hit the 32k text\r\nsize limit For this note...");
  EXPECT_EQ(fake.window.messages[0].style, 0x50u);
}

TEST_F(Dispatch, AFullPageRefusesInputWithOneMessage) {
  OpenInPage(0);
  fake.page.text = std::string(32766, 'f');
  fake.page.SetSelection(100, 100);
  OnPageInput(kWmChar, 'x', 0, 0);   // refused by the page, told by us
  OnControlEvent(kPageId, 1281);     // the page's own report of the same input
  EXPECT_EQ(fake.window.messages.size(), 1u);
  OnPageInput(kWmChar, 'y', 0, 0);   // the next refused key is told again
  EXPECT_EQ(fake.window.messages.size(), 2u);
  fake.page.SetSelection(0, 5);      // typing over a selection fits
  OnPageInput(kWmChar, 'z', 0, 0);
  EXPECT_EQ(fake.window.messages.size(), 2u);
  fake.page.text = std::string(32765, 'f');
  fake.page.SetSelection(0, 0);
  OnPageInput(kWmChar, 'z', 0, 0);
  EXPECT_EQ(fake.window.messages.size(), 2u);
}

TEST_F(Dispatch, APastePastTheLimitKeepsWhatFits) {
  OpenInPage(0);
  fake.page.text = std::string(32760, 'p') + "0123456789" + "tail";
  fake.page.SetSelection(32770, 32770);  // the caret after the pasted digits
  OnPageInput(kWmKeyDown, 'V', 0, 0);
  OnControlEvent(kPageId, 768);
  // 32764 characters were there before the paste, so two of its ten fit.
  EXPECT_EQ(fake.page.text, std::string(32760, 'p') + "01" + "tail");
  ASSERT_EQ(fake.window.messages.size(), 1u);
  EXPECT_EQ(fake.window.messages[0].caption, "Info :");
}

TEST_F(Dispatch, PageChangesSetTheFlag) {
  OpenInPage(0);
  Notebook().pageChanged = false;
  OnControlEvent(kPageId, 768);
  EXPECT_TRUE(Notebook().pageChanged);
}

TEST_F(Dispatch, ExitAndCloseBox) {
  OnCloseRequest();
  EXPECT_EQ(Shell().running, 0);
  Shell().running = 1;
  Config().SystemTray = 1;
  OnCloseRequest();
  EXPECT_EQ(Shell().running, 1);
  EXPECT_EQ(Shell().trayState, 0);
  EXPECT_TRUE(fake.window.trayIcon);
  EXPECT_FALSE(fake.window.mainShown);
  OnTrayMessage(kWmLButtonUp);
  EXPECT_EQ(Shell().trayState, 1);
  EXPECT_TRUE(fake.window.mainShown);
  EXPECT_FALSE(fake.window.trayIcon);
  OnTrayMessage(kWmRButtonUp);
  EXPECT_EQ(Shell().running, 0);
}

TEST_F(Dispatch, Timer9999ActivatesOnce) {
  OnDropFiles({});
  EXPECT_EQ(fake.window.timers[9999], 40u);
  int before = fake.window.activations;
  OnTimer(9999);
  EXPECT_GT(fake.window.activations, before);
  EXPECT_EQ(fake.window.timers.count(9999), 0u);
}

TEST_F(Dispatch, MenuHints) {
  OnMenuSelect(10007, true);
  EXPECT_EQ(fake.window.status[0], "Create new pad");
  OnMenuSelect(10055, true);
  EXPECT_EQ(fake.window.status[0], "Ready...");
  Config().EnglishLang = 0;
  OnMenuSelect(10053, true);
  EXPECT_EQ(fake.window.status[0], "Prêt...");
  OnMenuSelect(270, true);
  EXPECT_EQ(fake.window.status[0], "Supprimer note sélectionnée");
  Config().MRU[1] = "C:\\Pads\\Work.qmz";
  OnMenuSelect(10045, true);
  EXPECT_EQ(fake.window.status[0], "C:\\Pads\\");
}

}  // namespace
}  // namespace qm
