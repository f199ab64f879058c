// The command table against the menus, toolbars and context menus it rules, the states the
// views leave the menu items and buttons in, and when the dispatcher runs each command.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "fake_platform.h"
#include "notebook/page.h"
#include "notebook/toc.h"
#include "pad/pad.h"
#include "pad/padfile.h"
#include "shell/pad_commands.h"
#include "shell/commands.h"
#include "base/ids.h"
#include "shell/main_window.h"

namespace qm {
namespace {

void CollectCommands(const std::vector<MenuEntry>& items, std::set<int>& out) {
  for (const MenuEntry& e : items) {
    if (!e.items.empty()) CollectCommands(e.items, out);
    else if (e.command) out.insert(e.command < 0 ? -e.command : e.command);
  }
}

// A command without a row is refused by the dispatcher, so each one the user can reach needs
// its row.
TEST(CommandTable, EveryReachableCommandAndButtonHasARow) {
  test::FakePlatform fake;
  std::set<int> commands;
  for (bool english : {true, false}) {
    CollectCommands(MainMenuBar(english), commands);
    CollectCommands(ListContextMenu(english), commands);
  }
  for (const Accelerator& a : MainAccelerators()) commands.insert(a.command);
  Notebook().noPad = false;
  Notebook().view = ViewMode::kPage;
  PageContextMenu(0, 0);
  ASSERT_FALSE(fake.window.popups.empty());
  CollectCommands(fake.window.popups.back(), commands);
  for (int n = kCmdMruFirst; n <= kCmdMruLast; ++n) commands.insert(n);
  for (int command : commands) EXPECT_NE(RowOfCommand(command), nullptr) << command;

  for (bool english : {true, false})
    for (const ToolbarLayout& bar : {Toolbar1(english), Toolbar2(english)})
      for (const ToolbarButton& b : bar.buttons) {
        if (b.kind == ButtonKind::kSeparator) continue;
        EXPECT_NE(RowOfButton(b.command), nullptr) << b.command;
      }
}

TEST(CommandTable, EachCommandAndButtonHasOneRow) {
  std::set<int> commands, buttons;
  for (const CommandRow& row : CommandTable()) {
    for (int c : {row.command, row.context}) {
      if (c) {
        EXPECT_TRUE(commands.insert(c).second) << "command " << c << " in two rows";
      }
    }
    if (row.button) {
      EXPECT_TRUE(buttons.insert(row.button).second) << "button " << row.button << " in two rows";
    }
  }
}

// Per command and toolbar button, as the user meets it. shown: what entering each window state
// does to its menu bar item or button, "+" enabled, "-" greyed, "." left as it was, for no pad,
// the table of contents and the page in that order ("" for a command with no item on the bar).
// runs: whether the dispatcher runs it, "y", or does nothing, ".", for no pad (after the table
// of contents), no pad (after the page), the table of contents and the page; the view stays
// what it was when the pad is closed.
struct Expected {
  int id;
  const char* shown;
  const char* runs;
};

const Expected kCommands[] = {
    {kCmdNewPad, "++-", "yyyy"},
    {kCmdOpen, "++-", "yyyy"},
    {kCmdProperties, "-++", "..yy"},
    {kCmdClose, "-++", "..yy"},
    {kCmdSave, "-+-", "y.y."},
    {kCmdSaveAs, "-+-", "y.y."},
    {kCmdPrint, "-++", "yyyy"},
    {kCmdOptions, "...", "yyyy"},
    {kCmdExit, "...", "yyyy"},
    {kCmdUndo, "--+", ".y.y"},
    {kCtxUndo, "", ".y.y"},
    {kCmdCut, "--+", ".y.y"},
    {kCtxCut, "", ".y.y"},
    {kCmdCopy, "--+", ".y.y"},
    {kCtxCopy, "", ".y.y"},
    {kCmdPaste, "--+", ".y.y"},
    {kCtxPaste, "", ".y.y"},
    {kCmdSelectAll, "--+", "yyyy"},
    {kCtxSelectAll, "", "yyyy"},
    {kCtxVisitUrl, "", "yyyy"},
    {kCmdTimestamp, "--+", ".y.y"},
    {kCmdFind, "--+", ".y.y"},
    {kCmdReplace, "--+", ".y.y"},
    {kCmdViewNote, "-+-", "yyyy"},
    {kCmdToc, "--+", "yyyy"},
    {kCmdPreviousNote, "--+", ".y.y"},
    {kCmdNextNote, "--+", ".y.y"},
    {kCmdFont, "...", "yyyy"},
    {kCmdInsertNote, "-+-", "y.y."},
    {kCtxInsertNote, "", "y.y."},
    {kCmdRemoveNote, "-+-", "y.y."},
    {kCtxRemoveNote, "", "y.y."},
    {kCmdMoveUp, "-+-", "yyyy"},
    {kCtxMoveUp, "", "yyyy"},
    {kCmdMoveDown, "-+-", "yyyy"},
    {kCtxMoveDown, "", "yyyy"},
    {kCmdUrgent, "-+-", "yyyy"},
    {kCtxUrgent, "", "yyyy"},
    {kCmdCompleted, "-+-", "yyyy"},
    {kCtxCompleted, "", "yyyy"},
    {kCmdCompact, "-+-", "y.y."},
    {kCtxCompact, "", "y.y."},
    {kCmdAesCrypt, "...", "yyyy"},
    {kCmdContacts, "...", "yyyy"},
    {kCmdLoupe, "...", "yyyy"},
    {kCmdPassword, "...", "yyyy"},
    {kCmdRecorder, "...", "yyyy"},
    {kCmdSnapshot, "...", "yyyy"},
    {kCmdMailAuthor, "...", "yyyy"},
    {kCmdAbout, "...", "yyyy"},
    {kCmdMruFirst, "", "yyyy"},
    {kCmdMruFirst + 1, "", "yyyy"},
    {kCmdMruFirst + 2, "", "yyyy"},
    {kCmdMruFirst + 3, "", "yyyy"},
    {kCmdMruLast, "", "yyyy"},
    {kCmdAutoscroll, "...", ".y.y"},
    {kCmdSizeSmall, "...", "yyyy"},
    {kCmdSizeMedium, "...", "yyyy"},
    {kCmdSizeLarge, "...", "yyyy"},
    {kCmdThemeClassic, "...", "yyyy"},
    {kCmdThemeDeepsky, "...", "yyyy"},
    {kCmdThemeMidnight, "...", "yyyy"},
    {kCmdThemeOlive, "...", "yyyy"},
    {kCmdThemePeru, "...", "yyyy"},
    {kCmdThemeSunny, "...", "yyyy"},
    {kCmdUserThemes, "...", "yyyy"},
    {kCmdEnglish, "...", "yyyy"},
    {kCmdFrench, "...", "yyyy"},
    {kCmdSearchToc, "...", "yyyy"},
    {kCmdExport, "-+-", "..yy"},
    {kCmdManageRecent, "", "yyyy"},
};

const Expected kButtons[] = {
    {kBtnToc, "--+", ".y.y"},          {kBtnPreviousNote, "--+", ".y.y"}, {kBtnNextNote, "--+", ".y.y"},
    {kBtnTimestamp, "--+", ".y.y"},    {kBtnFind, "--+", ".y.y"},         {kBtnReplace, "--+", ".y.y"},
    {kBtnEditNote, "-+-", "y.y."},     {kBtnUrgent, "-+-", "yyyy"},       {kBtnCompleted, "-+-", "yyyy"},
    {kBtnFont, "...", "yyyy"},         {kBtnTopmost, "...", "yyyy"},      {kBtnOptions, "...", "yyyy"},
    {kBtnHelp, "...", "yyyy"},         {kBtnAbout, "...", "yyyy"},        {kBtnRecent, "++-", "yyyy"},
    {kBtnUndo, "--+", ".y.y"},         {kBtnCut, "--+", ".y.y"},          {kBtnCopy, "--+", ".y.y"},
    {kBtnPaste, "--+", ".y.y"},        {kBtnSelectAll, "--+", "yyyy"},    {kBtnInsertNote, "-+-", "y.y."},
    {kBtnRemoveNote, "-+-", "y.y."},   {kBtnMoveUp, "-+-", "yyyy"},       {kBtnMoveDown, "-+-", "yyyy"},
    {kBtnCompact, "-+-", "y.y."},      {kBtnExport, "-+-", "..yy"},
};

// The menu bar's popups by their position, greyed or enabled as a whole.
const Expected kTopMenus[] = {
    {kMenuFile, "...", ""}, {kMenuEdit, "--+", ""}, {kMenuView, "-++", ""}, {kMenuTable, "-+-", ""},
};

// Ins and Del are the table's; typed into the page or the search box they edit the text. The
// other keys reach the accelerators from there too.
TEST(CommandTable, OnlyTheTablesInsertAndDeleteStayInTheText) {
  EXPECT_TRUE(TextKeepsKey(kVkInsert));
  EXPECT_TRUE(TextKeepsKey(kVkDelete));
  for (int vk : {int('S'), int('N'), kVkBack, kVkLeft, kVkF1, kVkF4, kVkF5, kVkF2, kVkReturn, kVkUp})
    EXPECT_FALSE(TextKeepsKey(vk)) << vk;
}

class CommandStates : public ::testing::Test {
 protected:
  // What entering a state did, checked against the expectations; forgets it for the next one.
  void ExpectEntered(WindowState state, const char* where) {
    int column = state == WindowState::kNoPad ? 0 : state == WindowState::kToc ? 1 : 2;
    Expect(kCommands, fake.window.menuEnabled, column, std::string("item ") + where);
    Expect(kButtons, fake.window.buttonEnabled, column, std::string("button ") + where);
    Expect(kTopMenus, fake.window.topMenuEnabled, column, std::string("menu at ") + where);
    fake.window.menuEnabled.clear();
    fake.window.buttonEnabled.clear();
    fake.window.topMenuEnabled.clear();
  }
  template <size_t n>
  static void Expect(const Expected (&expected)[n], const std::map<int, bool>& seen, int column,
                     const std::string& where) {
    for (const Expected& e : expected) {
      // A command with no item on the bar is never enabled or greyed.
      char want = e.shown[0] ? e.shown[column] : '.';
      auto it = seen.find(e.id);
      if (want == '.') {
        EXPECT_TRUE(it == seen.end()) << where << " " << e.id << " was changed";
      } else {
        ASSERT_TRUE(it != seen.end()) << where << " " << e.id << " was left as it was";
        EXPECT_EQ(it->second, want == '+') << where << " " << e.id;
      }
    }
  }
  static void OpenPad() {
    Notebook().noPad = true;
    EnterPadState();
    FillToc();
  }
  test::FakePlatform fake;
};

TEST_F(CommandStates, EveryItemAndButtonHasItsExpectedStates) {
  std::set<int> items, buttons, expected;
  for (bool english : {true, false}) {
    CollectCommands(MainMenuBar(english), items);
    for (const ToolbarLayout& bar : {Toolbar1(english), Toolbar2(english)})
      for (const ToolbarButton& b : bar.buttons)
        if (b.kind != ButtonKind::kSeparator) buttons.insert(b.command);
  }
  for (const Expected& e : kCommands)
    if (e.shown[0]) expected.insert(e.id);
  EXPECT_EQ(items, expected);
  expected.clear();
  for (const Expected& e : kButtons) expected.insert(e.id);
  EXPECT_EQ(buttons, expected);
}

TEST_F(CommandStates, EachStateEnablesAndGreysItsItemsAndButtons) {
  // Each state entered from every other one it can follow.
  const struct {
    void (*step)();
    WindowState state;
    const char* where;
  } steps[] = {
      {OpenPad, WindowState::kToc, " on opening"},
      {OpenNote, WindowState::kPage, " on the page"},
      {ShowToc, WindowState::kToc, " back in the table"},
      {ClosePad, WindowState::kNoPad, " closed from the table"},
      {OpenPad, WindowState::kToc, " on opening again"},
      {OpenNote, WindowState::kPage, " on the page again"},
      {ClosePad, WindowState::kNoPad, " closed from the page"},
  };
  for (const auto& s : steps) {
    s.step();
    ExpectEntered(s.state, s.where);
  }
}

TEST(CommandGuards, EachCommandAndButtonRunsInItsStates) {
  test::FakePlatform fake;
  const struct {
    bool noPad;
    ViewMode view;
  } states[] = {{true, ViewMode::kToc}, {true, ViewMode::kPage}, {false, ViewMode::kToc}, {false, ViewMode::kPage}};
  for (int column = 0; column < 4; ++column) {
    Notebook().noPad = states[column].noPad;
    Notebook().view = states[column].view;
    for (const Expected& c : kCommands)
      EXPECT_EQ(RowToRun(c.id) != nullptr, c.runs[column] == 'y') << "command " << c.id << " in state " << column;
    for (const Expected& b : kButtons)
      EXPECT_EQ(ButtonRowToRun(b.id) != nullptr, b.runs[column] == 'y') << "button " << b.id << " in state " << column;
  }
  // Numbers without a row do nothing anywhere.
  for (int unknown : {0, kCmdNewPad - 1, kCmdManageRecent + 1, kCtxUndo + 1})
    EXPECT_EQ(RowToRun(unknown), nullptr) << unknown;
  EXPECT_EQ(ButtonRowToRun(0), nullptr);
  EXPECT_EQ(ButtonRowToRun(kBtnRecent + 1), nullptr);
}

TEST(CommandGuards, EveryReachableCommandAndButtonHasItsExpectation) {
  test::FakePlatform fake;
  std::set<int> expected;
  for (const Expected& c : kCommands) expected.insert(c.id);
  for (const CommandRow& row : CommandTable())
    for (int id : {row.command, row.context})
      if (id) EXPECT_TRUE(expected.count(id)) << "command " << id;
  expected.clear();
  for (const Expected& b : kButtons) expected.insert(b.id);
  for (const CommandRow& row : CommandTable())
    if (row.button) EXPECT_TRUE(expected.count(row.button)) << "button " << row.button;
}

}  // namespace
}  // namespace qm
