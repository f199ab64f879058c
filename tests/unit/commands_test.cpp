// The command-state table against the menus, toolbars and context menus it rules, and the
// states the views leave the menu items and buttons in.
#include <gtest/gtest.h>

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

class CommandStates : public ::testing::Test {
 protected:
  void ExpectStates(WindowState state, const char* where) {
    for (const CommandRow& row : CommandTable()) {
      Shown s = row.In(state);
      if (s == Shown::kKeep) continue;
      bool on = s == Shown::kOn;
      if (row.command) {
        EXPECT_EQ(fake.window.menuEnabled[row.command], on) << "item " << row.command << where;
      }
      if (row.button) {
        EXPECT_EQ(fake.window.buttonEnabled[row.button], on) << "button " << row.button << where;
      }
    }
  }
  test::FakePlatform fake;
};

TEST_F(CommandStates, TheViewsFollowTheTable) {
  Notebook().noPad = true;
  EnterPadState();
  FillToc();
  ExpectStates(WindowState::kToc, " on opening");
  OpenNote();
  ExpectStates(WindowState::kPage, " on the page");
  ShowToc();
  ExpectStates(WindowState::kToc, " back in the table");
}

// Closing the pad greys what the user could still reach: the buttons and the File menu (the
// other popups are greyed as a whole).
TEST_F(CommandStates, ClosingAgreesWithTheTable) {
  Notebook().noPad = true;
  EnterPadState();
  FillToc();
  OpenNote();
  ClosePad();
  std::set<int> file;
  CollectCommands(MainMenuBar(true)[kMenuFile].items, file);
  for (const CommandRow& row : CommandTable()) {
    Shown s = row.In(WindowState::kNoPad);
    if (s == Shown::kKeep) continue;
    bool on = s == Shown::kOn;
    if (row.button) {
      EXPECT_EQ(fake.window.buttonEnabled[row.button], on) << "button " << row.button;
    }
    if (file.count(row.command)) {
      EXPECT_EQ(fake.window.menuEnabled[row.command], on) << "item " << row.command;
    }
  }
}

}  // namespace
}  // namespace qm
