// The dispatcher's guards, the availability of commands by state, and the keys and timers.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "fake_platform.h"
#include "base/ids.h"
#include "notebook/page.h"
#include "notebook/toc.h"
#include "pad/pad.h"
#include "pad/padfile.h"
#include "shell/pad_commands.h"
#include "settings/settings.h"
#include "shell/dispatch.h"
#include "ui/shell_state.h"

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
    Shell().running = true;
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
  // Note 3 is open in the page view, so a command that slipped past the guard would show in the
  // rows or in that note.
  for (int command : {kCmdInsertNote, 260, kCmdRemoveNote, 270, kCmdMoveUp, kCmdMoveDown, kCmdCompact, 320}) OnCommand(command);
  EXPECT_EQ(Rows(), before);
  EXPECT_EQ(ReadNote(3).Text(), "note 3");
  OnCommand(kCmdToc);
  EXPECT_EQ(Notebook().view, ViewMode::kToc);
  OnCommand(kCmdRemoveNote);  // Remove in the table of contents
  // The same command takes effect in the table, which shows that the refusal above came from the
  // view. The slot may end up empty or hold another note, so both count.
  EXPECT_TRUE(ReadNote(3).Empty() || ReadNote(3).Text() != "note 3");
}

TEST_F(Dispatch, PageCommandsNeedThePage) {
  OpenInToc();
  Config().UseSysTime = 1;
  // The marker must outlive the commands: one that got through and wrote to the clipboard would
  // replace it.
  fake.desktop.clipboard = "untouched";
  for (int command : {kCmdTimestamp, kCmdPreviousNote, kCmdNextNote, kCmdAutoscroll, kCmdPrint}) OnCommand(command);
  EXPECT_EQ(fake.desktop.clipboard, "untouched");
  EXPECT_FALSE(Notebook().autoscroll);
  EXPECT_TRUE(fake.desktop.printed.empty());
  EXPECT_EQ(Notebook().view, ViewMode::kToc);
  OnCommand(kCmdToc);  // Table of Contents in the table: nothing
  EXPECT_EQ(Notebook().view, ViewMode::kToc);
  // The button comes in by OnControlEvent and not by OnCommand, so this path needs the guard as
  // well.
  OnControlEvent(kBtnToc, kCodeClick);  // toolbar Table: page view only
  EXPECT_EQ(Notebook().view, ViewMode::kToc);
}

TEST_F(Dispatch, SaveOnlyFromTheTable) {
  Pads().rawPath = fake.Path("Work.qmn");
  OpenInPage(0);
  OnCommand(kCmdSave);
  // A size below zero stands for no file: the refused Save has written nothing, and the file
  // appears only with the Save from the table.
  EXPECT_LT(fake.files.FileSize(fake.Path("Work.qmn")), 0);
  OnCommand(kCmdToc);
  OnCommand(kCmdSave);
  EXPECT_EQ(fake.files.FileSize(fake.Path("Work.qmn")), kRawFileSize);
}

// The expected state of one item in both views. Menu items and buttons are looked up separately,
// so isMenu must say which kind the id is.
struct Availability {
  int item;
  bool isMenu;  // false: toolbar button
  bool inToc, inPage;
};

TEST_F(Dispatch, AvailabilityFollowsTheView) {
  const Availability table[] = {
      {kCmdNewPad, true, true, false},  {kCmdOpen, true, true, false},  {kCmdSave, true, true, false},
      {kCmdSaveAs, true, true, false},  {kCmdViewNote, true, true, false},  {kCmdToc, true, false, true},
      {kCmdPreviousNote, true, false, true},  {kCmdNextNote, true, false, true},  {kBtnToc, false, false, true},
      {kBtnReplace, false, false, true},     {kBtnEditNote, false, true, false},     {kBtnCompleted, false, true, false},
      {kBtnUndo, false, false, true},    {kBtnSelectAll, false, false, true},    {kBtnInsertNote, false, true, false},
      {kBtnExport, false, true, false},    {kBtnRecent, false, true, false},
  };
  // Each row of the table has opposite values for the two views. Going from the page to the table
  // therefore has to switch every item, and one left as it was fails.
  OpenInPage(0);
  for (const Availability& a : table) {
    bool on = a.isMenu ? fake.window.menuEnabled[a.item] : fake.window.buttonEnabled[a.item];
    EXPECT_EQ(on, a.inPage) << a.item << " in page view";
  }
  EXPECT_TRUE(fake.window.topMenuEnabled[kMenuEdit]);
  EXPECT_FALSE(fake.window.topMenuEnabled[kMenuTable]);
  OnCommand(kCmdToc);
  for (const Availability& a : table) {
    bool on = a.isMenu ? fake.window.menuEnabled[a.item] : fake.window.buttonEnabled[a.item];
    EXPECT_EQ(on, a.inToc) << a.item << " in the table of contents";
  }
  EXPECT_FALSE(fake.window.topMenuEnabled[kMenuEdit]);
  EXPECT_TRUE(fake.window.topMenuEnabled[kMenuTable]);
}

TEST_F(Dispatch, ClosingDisablesThePadCommands) {
  OpenInToc();
  ClosePad();
  for (int pos : {kMenuEdit, kMenuView, kMenuTable}) EXPECT_FALSE(fake.window.topMenuEnabled[pos]) << pos;
  // The loop runs over the ids by number, so a command given an id between kCmdProperties and
  // kCmdPrint must also be off while no pad is open.
  for (int c = kCmdProperties; c <= kCmdPrint; ++c) EXPECT_FALSE(fake.window.menuEnabled[c]) << c;
  EXPECT_TRUE(fake.window.menuEnabled[kCmdNewPad]);
  EXPECT_TRUE(fake.window.menuEnabled[kCmdOpen]);
  for (int b : {kBtnToc, kBtnCompleted, kBtnUndo, kBtnExport}) EXPECT_FALSE(fake.window.buttonEnabled[b]) << b;
  EXPECT_TRUE(fake.window.buttonEnabled[kBtnRecent]);
  EXPECT_EQ(fake.window.status[1], "Waiting");
  EXPECT_EQ(fake.window.statusIcon[1], "WAIT_ico");
}

TEST_F(Dispatch, EnterInTheListOpensThePage) {
  OpenInToc();
  fake.list.Select(11);
  OnControlEvent(kListId, kListSelChange);
  // OnListKey is not told the key; it depends on what the platform says is held down. The keys are
  // therefore set before the call and cleared before the test goes on.
  fake.window.keysDown = {kVkReturn};
  OnListKey();
  EXPECT_EQ(Notebook().view, ViewMode::kPage);
  EXPECT_EQ(fake.window.status[1], "# 12");
  EXPECT_EQ(fake.page.text, "note 12");
  fake.window.keysDown.clear();
  OnCommand(kCmdToc);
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
  // Enter in the box must clear the wanted flag as well as hide the box, so that the two stay in
  // step.
  OnControlEvent(kSearchId, kCodeSearchEnter);
  EXPECT_FALSE(Notebook().searchBoxWanted);
  EXPECT_FALSE(fake.window.visible[kSearchId]);
}

// The table of contents' keys, with the selection on row 3 (note 4): the moves leave the
// selection where the list's own arrow step then lands on the moved note.
TEST_F(Dispatch, TheTablesKeysRunTheirCommands) {
  const struct {
    const char* name;
    std::set<int> keys;
    std::vector<int> order;  // the slots of notes 1 to 6 afterwards
    int selected;
    uint8_t state;  // of note 4 afterwards
  } cases[] = {
      {"Ctrl+Up", {kVkControl, kVkUp}, {1, 2, 4, 3, 5, 6}, 3, kNormal},
      {"Ctrl+Down", {kVkControl, kVkDown}, {1, 2, 3, 5, 4, 6}, 3, kNormal},
      {"Up alone", {kVkUp}, {1, 2, 3, 4, 5, 6}, 3, kNormal},
      {"Ctrl+U", {kVkControl, 'U'}, {1, 2, 3, 4, 5, 6}, 3, kUrgent},
      {"Ctrl+L", {kVkControl, 'L'}, {1, 2, 3, 4, 5, 6}, 3, kCompleted},
      {"L alone", {'L'}, {1, 2, 3, 4, 5, 6}, 3, kNormal},
      {"Ctrl alone", {kVkControl}, {1, 2, 3, 4, 5, 6}, 3, kNormal},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    OpenInToc();
    fake.list.Select(3);
    fake.window.keysDown = c.keys;
    OnListKey();
    std::vector<int> order;
    for (int n = 0; n < 6; ++n) order.push_back(Store().notes[n].slot);
    EXPECT_EQ(order, c.order);
    EXPECT_EQ(fake.list.Selected(), c.selected);
    int at = int(std::find(order.begin(), order.end(), 4) - order.begin());
    EXPECT_EQ(Store().notes[at].state, c.state);
  }
  // Ctrl+K closes the gaps; in the page it does nothing.
  SetUp();
  Store().notes[1] = NoteRecord{};
  OpenInPage(0);
  fake.window.keysDown = {kVkControl, 'K'};
  OnListKey();
  EXPECT_TRUE(Store().notes[1].Empty());
  OnCommand(kCmdToc);
  OnListKey();
  EXPECT_EQ(Store().notes[1].Text(), "note 3");
}

TEST_F(Dispatch, DelThenCtrlZInTheTableBringsTheNoteBack) {
  OpenInToc();
  fake.list.Select(4);
  OnControlEvent(kListId, kListSelChange);
  fake.window.keysDown = {kVkDelete};
  OnCommand(kCmdRemoveNote);  // Del is the table's accelerator
  EXPECT_TRUE(Store().notes[4].Empty());
  fake.window.keysDown = {'Z'};  // Z alone is no undo
  OnListKey();
  EXPECT_TRUE(Store().notes[4].Empty());
  fake.window.keysDown = {kVkControl, 'Z'};
  OnListKey();
  EXPECT_EQ(Store().notes[4].Text(), "note 5");
  EXPECT_EQ(fake.list.rows[4].text, " 5 : note 5");
  EXPECT_EQ(fake.window.status[0], "# 5 restored");

  // From the page the table's undo does nothing: the page's Ctrl+Z is the edit's own.
  OnCommand(kCmdRemoveNote);
  OpenInPage(4);
  fake.window.keysDown = {kVkControl, 'Z'};
  OnListKey();
  EXPECT_TRUE(Store().notes[4].Empty());

  // Nor after the pad was closed: what comes back belongs to the pad it was removed from.
  OnCommand(kCmdToc);
  LeavePadState(false);
  OpenInToc();
  OnListKey();
  EXPECT_TRUE(Store().notes[4].Empty());
}

TEST_F(Dispatch, F2InThePageStartsAndStopsTheAutoscroll) {
  OpenInPage(0);
  fake.window.keysDown = {kVkF2};
  OnPageInput(kWmKeyDown, kVkF2, 0, 0);
  EXPECT_TRUE(Notebook().autoscroll);
  EXPECT_EQ(fake.window.timers.count(kTimerScrollStep), 1u);
  OnPageInput(kWmKeyDown, kVkF2, 0, 0);
  EXPECT_FALSE(Notebook().autoscroll);
  fake.window.keysDown = {kVkF4};
  OnPageInput(kWmKeyDown, kVkF4, 0, 0);
  EXPECT_FALSE(Notebook().autoscroll);
}

TEST_F(Dispatch, PageLimitMessage) {
  OpenInPage(0);
  OnControlEvent(kPageId, kEditMaxText);
  ASSERT_EQ(fake.window.messages.size(), 1u);
  EXPECT_EQ(fake.window.messages[0].caption, "Info :");
  EXPECT_EQ(fake.window.messages[0].text, "You've just hit the 32k text\r\nsize limit For this note...");
  EXPECT_EQ(fake.window.messages[0].style, 0x50u);
}

TEST_F(Dispatch, AFullPageRefusesInputWithOneMessage) {
  OpenInPage(0);
  // The page's limit is 32766 bytes. At that length a key fits only in place of a selection, while
  // from 32765 one more still fits without a message.
  fake.page.text = std::string(32766, 'f');
  fake.page.SetSelection(100, 100);
  OnPageInput(kWmChar, 'x', 0, 0);   // refused by the page, told by us
  OnControlEvent(kPageId, kEditMaxText);     // the page's own report of the same input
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
  // The page holds 32760 + 10 + 4 = 32774 bytes, 8 over the limit of 32766. Those 8 are cut just
  // before the caret, so the end of the paste goes and the "tail" behind it stays.
  fake.page.SetSelection(32770, 32770);  // the caret after the pasted digits
  OnPageInput(kWmKeyDown, 'V', 0, 0);
  OnControlEvent(kPageId, kEditChange);
  // 32764 characters were there before the paste, so two of its ten fit.
  EXPECT_EQ(fake.page.text, std::string(32760, 'p') + "01" + "tail");
  ASSERT_EQ(fake.window.messages.size(), 1u);
  EXPECT_EQ(fake.window.messages[0].caption, "Info :");
}

// The rich edit reports the program's own text as a change, and a note may hold one byte
// more than the page's limit: neither is input past the limit.
TEST_F(Dispatch, ANoteAtTheFullRecordSizeLoadsWithoutAMessage) {
  const std::string note = "ab\r\n" + std::string(32763, 'f');  // 32767 bytes
  Store().notes[0].SetText(note);
  // The hook is set before the note is opened, so that loading the text already reports a change
  // while the page is one byte over its limit of 32766.
  fake.page.changed = [] { OnControlEvent(kPageId, 768); };
  OpenInPage(0);
  EXPECT_EQ(fake.page.text, note);
  EXPECT_TRUE(fake.window.messages.empty());

  // Input into that note, as the page takes it: `inserted` replaces the selection (nullptr:
  // the page refuses the key); `kept` is what of it stays.
  const struct {
    const char* name;
    // from and to are byte offsets: 2 to 4 is the line break, 10 to 11 a single f. A replacement
    // of equal length keeps 32767 bytes and is let through. When "0123" replaces one letter only
    // the "0" has room, so three bytes are cut and the user is told.
    int from, to, message, code;
    const char* inserted;
    std::string kept;
    bool told;
  } cases[] = {
      {"Enter over a line break", 2, 4, kWmChar, '\r', "\r\n", "\r\n", false},
      {"letter over a letter", 10, 11, kWmChar, 'y', "y", "y", false},
      {"letter at the caret", 10, 10, kWmChar, 'y', nullptr, "", true},
      {"paste over a letter", 10, 11, kWmKeyDown, 'V', "0123", "0", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake.window.messages.clear();
    // Each case starts from the stored note again, or the edit of the one before would still be in
    // the page.
    LoadPage();
    fake.page.SetSelection(c.from, c.to);
    OnPageInput(c.message, c.code, 0, 0);
    // The replacement fires the change hook, which gives the dispatcher its chance to cut the
    // excess.
    if (c.inserted) fake.page.ReplaceSelection(c.inserted);
    EXPECT_EQ(fake.window.messages.size(), c.told ? 1u : 0u);
    std::string want = note;
    want.replace(size_t(c.from), size_t(c.to - c.from), c.kept);
    // EXPECT_EQ would print both texts, some 32 KB each, on a failure; the size is enough here.
    EXPECT_TRUE(fake.page.text == want) << "the page holds " << fake.page.text.size() << " bytes";
  }
}

TEST_F(Dispatch, PageChangesSetTheFlag) {
  OpenInPage(0);
  Notebook().pageChanged = false;
  OnControlEvent(kPageId, kEditChange);
  EXPECT_TRUE(Notebook().pageChanged);
}

TEST_F(Dispatch, ExitAndCloseBox) {
  OnCloseRequest();
  EXPECT_FALSE(Shell().running);
  Shell().running = true;
  Config().SystemTray = 1;
  OnCloseRequest();
  EXPECT_TRUE(Shell().running);
  EXPECT_TRUE(Shell().inTray);
  EXPECT_TRUE(fake.window.trayIcon);
  EXPECT_FALSE(fake.window.mainShown);
  OnTrayMessage(kWmLButtonUp);
  EXPECT_FALSE(Shell().inTray);
  EXPECT_TRUE(fake.window.mainShown);
  EXPECT_FALSE(fake.window.trayIcon);
  OnTrayMessage(kWmRButtonUp);
  EXPECT_FALSE(Shell().running);
}

TEST_F(Dispatch, TheActivateTimerActsOnce) {
  OnDropFiles({});
  EXPECT_EQ(fake.window.timers[kTimerActivate], 40u);
  int before = fake.window.activations;
  OnTimer(kTimerActivate);
  EXPECT_GT(fake.window.activations, before);
  EXPECT_EQ(fake.window.timers.count(kTimerActivate), 0u);
}

TEST_F(Dispatch, MenuHints) {
  OnMenuSelect(kCmdNewPad, true);
  EXPECT_EQ(fake.window.status[0], "Create new pad");
  // This theme command shows no hint of its own and must put the ready text back, or the hint of
  // the item before would stay.
  OnMenuSelect(kCmdThemeMidnight, true);
  EXPECT_EQ(fake.window.status[0], "Ready...");
  Config().EnglishLang = 0;
  OnMenuSelect(kCmdThemeClassic, true);
  EXPECT_EQ(fake.window.status[0], "Prêt...");
  OnMenuSelect(kCtxRemoveNote, true);
  EXPECT_EQ(fake.window.status[0], "Supprimer note sélectionnée");
  // The command's distance from kCmdMruFirst is the index into MRU. The hint is the folder with
  // its last backslash, without the file name.
  Config().MRU[1] = "C:\\Pads\\Work.qmz";
  OnMenuSelect(kCmdMruFirst + 1, true);
  EXPECT_EQ(fake.window.status[0], "C:\\Pads\\");
}

// A chevron's drop-down lists the hidden buttons by their ids: each shows its button's hint.
TEST_F(Dispatch, ChevronItemsShowTheirButtonsHints) {
  struct Case {
    int button;
    const char* english;
    const char* french;
  } cases[] = {
      {kBtnOptions, "Configure program", "Configurer le programme"},  // the menu item's hint
      {kBtnExport, "Export notes to text files", "Exporter les notes vers fichiers TXT"},
      {kBtnCut, "Cut selection and put it to clipboard", "Couper la sélection vers le presse-papier"},
      {kBtnToc, "Show table of contents", "Afficher la Table des Matières"},  // the item doing the same
      {kBtnHelp, "Help", "Aide"},  // no menu item: its tooltip
      {kBtnTopmost, "Topmost", "Au premier plan"},
      {kBtnRecent, "Ready...", "Prêt..."},  // neither
  };
  for (int english : {1, 0}) {
    Config().EnglishLang = english;
    for (const Case& c : cases) {
      OnMenuSelect(c.button, true);
      EXPECT_EQ(fake.window.status[0], english ? c.english : c.french) << c.button;
    }
    OnMenuSelect(kBtnOptions, false);  // a submenu or separator under the pointer
    EXPECT_EQ(fake.window.status[0], english ? "Ready..." : "Prêt...");
  }
}

// Maximising and restoring run with the settings in force: neither reads the file back over
// what changed since the last write (Topmost from the toolbar, the sticky borders), nor shows
// its boxes again. A maximised window is not stuck to the borders; a restored one is again.
TEST_F(Dispatch, MaximiseAndRestoreKeepTheSettingsInForce) {
  test::WriteHostFile(fake.HostPath("Quillmarks.ini"),
                      "[Topmost]=0\r\n[Sticky]=0\r\n[PadFile]=C:\\" + std::string(300, 'p') + ".qmz\r\n");
  Config().Topmost = 1;
  Config().Sticky = 1;
  Config().PadFile = "C:\\Pads\\Work.qmz";
  auto movedTo = [&](int left) {
    fake.window.PlaceWindow(left, 300, 400, 300);
    OnMoved();
    return fake.window.rect[0];
  };
  EXPECT_EQ(movedTo(15), 0);
  OnNonClientButton(kHitMaxButton, false);
  EXPECT_EQ(movedTo(15), 15) << "a maximised window is moved to the border";
  EXPECT_EQ(Config().Sticky, 1);
  OnNonClientButton(kHitMaxButton, true);
  EXPECT_EQ(movedTo(15), 0) << "the restored window sticks again";
  EXPECT_EQ(Config().Topmost, 1);
  EXPECT_EQ(Config().Sticky, 1);
  EXPECT_EQ(Config().PadFile, "C:\\Pads\\Work.qmz");
  EXPECT_TRUE(fake.window.messages.empty());
}

}  // namespace
}  // namespace qm
