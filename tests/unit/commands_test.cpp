// The command table against the menus, toolbars and context menus it rules, the states the
// views leave the menu items and buttons in, and when the dispatcher runs each command.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "fake_platform.h"
#include "notebook/page.h"
#include "notebook/toc.h"
#include "pad/pad.h"
#include "pad/padfile.h"
#include "shell/pad_commands.h"
#include "shell/pad_guard.h"
#include "shell/commands.h"
#include "base/ids.h"
#include "shell/main_window.h"
#include "settings/options/options_dialog.h"
#include "settings/settings.h"
#include "shell/dispatch.h"
#include "ui/shell_state.h"

namespace qm {
namespace {

// Walks the menu tree and adds the command numbers of its leaves to out. An entry with sub-items
// contributes those and not its own number, and an entry with command 0 is skipped. A negative
// number is added as its positive value, since that is the one the command table is searched for.
// Results add up over several calls, so one set can gather many menus.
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
  // The menus are built separately for each language, so both are walked; an item present in one
  // alone would otherwise go unnoticed.
  for (bool english : {true, false}) {
    CollectCommands(MainMenuBar(english), commands);
    CollectCommands(ListContextMenu(english), commands);
  }
  for (const Accelerator& a : MainAccelerators()) commands.insert(a.command);
  // The page's context menu is not handed back like the other two. It is popped up on the window,
  // so the test first sets the state of an open pad with the page in view, then reads the entries
  // from the fake's list of popups.
  Notebook().noPad = false;
  Notebook().view = ViewMode::kPage;
  PageContextMenu(0, 0);
  // Stops the test here if nothing was popped up, since back() on an empty vector is undefined.
  ASSERT_FALSE(fake.window.popups.empty());
  CollectCommands(fake.window.popups.back(), commands);
  // The recent file commands have no fixed item on the menu bar, so the walk above does not find
  // them and the whole range is added by number.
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
    // Command and context numbers share one set, so a context number that repeats another row's
    // command is caught too. A 0 means the row has no such number and may occur in many rows. The
    // insert reports false in its second member when the number was already there.
    for (int c : {row.command, row.context}) {
      if (c) {
        EXPECT_TRUE(commands.insert(c).second) << "command " << c << " in two rows";
      }
    }
    // Buttons are kept in a set of their own because they are looked up separately from commands;
    // a button and a command with the same number would not clash.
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
  // For example "-+-" means greyed with no pad, enabled in the table of contents and greyed again
  // on the page. A "." asserts that entering the state did not touch the item at all, which is
  // stricter than saying it stayed enabled.
  const char* shown;
  // For example "y.y." runs whenever the view is the table of contents, pad or no pad, and does
  // nothing on the page. This is separate from shown: kCmdSave is greyed without a pad, and yet
  // the dispatcher lets it through when the table was the last view.
  const char* runs;
};

// A new command needs a row here as well as in the command table. Rows with a non-empty shown must
// match the menu bar's items exactly, and a number found in the command table but not here fails a
// test. A context twin has the same runs as its menu command, with shown left empty because it is
// not on the bar.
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
    {kCmdFindAll, "-++", "..yy"},
    {kCtxFindAll, "", "..yy"},
};

// A button can be held to stricter states than the command that does the same work: kCmdToc runs
// in all four states, while kBtnToc runs only when the view is the page. Check both tables when
// changing a row's guard.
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
  // The casts give the list a single element type; a plain character literal among int constants
  // would not compile in this loop.
  for (int vk : {int('S'), int('N'), kVkBack, kVkLeft, kVkF1, kVkF4, kVkF5, kVkF2, kVkReturn, kVkUp})
    EXPECT_FALSE(TextKeepsKey(vk)) << vk;
}

class CommandStates : public ::testing::Test {
 protected:
  // What entering a state did, checked against the expectations; forgets it for the next one.
  void ExpectEntered(WindowState state, const char* where) {
    // Turns the state into its position in the shown strings: 0 for no pad, 1 for the table of
    // contents, 2 for the page.
    int column = state == WindowState::kNoPad ? 0 : state == WindowState::kToc ? 1 : 2;
    Expect(kCommands, fake.window.menuEnabled, column, std::string("item ") + where);
    Expect(kButtons, fake.window.buttonEnabled, column, std::string("button ") + where);
    Expect(kTopMenus, fake.window.topMenuEnabled, column, std::string("menu at ") + where);
    // The fake's maps gather changes as they come. Without clearing them, an item set by an
    // earlier state would still be found after the next one, and both a "." and a forgotten change
    // would be judged on old entries.
    fake.window.menuEnabled.clear();
    fake.window.buttonEnabled.clear();
    fake.window.topMenuEnabled.clear();
  }
  // The array is taken by reference with its length as the template argument, so the three tables
  // can differ in size and still be walked with a range loop.
  template <size_t n>
  static void Expect(const Expected (&expected)[n], const std::map<int, bool>& seen, int column,
                     const std::string& where) {
    for (const Expected& e : expected) {
      // A command with no item on the bar is never enabled or greyed.
      char want = e.shown[0] ? e.shown[column] : '.';
      // Uses find and not indexing, because a missing entry is itself the answer: it means the
      // state left this item alone.
      auto it = seen.find(e.id);
      if (want == '.') {
        EXPECT_TRUE(it == seen.end()) << where << " " << e.id << " was changed";
      } else {
        // Has to be an assertion that returns, as the next line reads through the iterator. It
        // leaves this call only, so the remaining rows of the table go unchecked while the caller
        // carries on with the next table.
        ASSERT_TRUE(it != seen.end()) << where << " " << e.id << " was left as it was";
        EXPECT_EQ(it->second, want == '+') << where << " " << e.id;
      }
    }
  }
  // Puts the notebook in the closed state first and then enters the pad state and fills the list,
  // with no padfile involved. It is static so that it can stand beside free functions such as
  // OpenNote in a list of plain function pointers.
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
  // Commands without an item on the bar are left out here, since the walk over the menu bar cannot
  // find them.
  for (const Expected& e : kCommands)
    if (e.shown[0]) expected.insert(e.id);
  // Comparing whole sets works in both directions: an item missing from the expectations fails,
  // and so does an expectation whose item has gone from the menus.
  EXPECT_EQ(items, expected);
  expected.clear();
  for (const Expected& e : kButtons) expected.insert(e.id);
  EXPECT_EQ(buttons, expected);
}

TEST_F(CommandStates, EachStateEnablesAndGreysItsItemsAndButtons) {
  // Each state entered from every other one it can follow.
  const struct {
    // The order of the steps matters, because each one starts from the state the previous one
    // left. The pad is therefore closed once from the table and once from the page, and opened
    // again after the first closing.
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
  // Listed in the order of the characters in runs, so the index of a state is also the column to
  // read: column 1, for instance, is a closed pad whose last view was the page.
  const struct {
    bool noPad;
    ViewMode view;
  } states[] = {{true, ViewMode::kToc}, {true, ViewMode::kPage}, {false, ViewMode::kToc}, {false, ViewMode::kPage}};
  for (int column = 0; column < 4; ++column) {
    // Sets the two flags directly without entering the state, so the outcome depends on the guards
    // alone and not on what the views do to the menus.
    Notebook().noPad = states[column].noPad;
    Notebook().view = states[column].view;
    for (const Expected& c : kCommands)
      EXPECT_EQ(RowToRun(c.id) != nullptr, c.runs[column] == 'y') << "command " << c.id << " in state " << column;
    for (const Expected& b : kButtons)
      EXPECT_EQ(ButtonRowToRun(b.id) != nullptr, b.runs[column] == 'y') << "button " << b.id << " in state " << column;
  }
  // Numbers without a row do nothing anywhere.
  for (int unknown : {0, kCmdNewPad - 1, kCmdFindAll + 1, kCtxUndo + 1, kCtxLast + 1})
    EXPECT_EQ(RowToRun(unknown), nullptr) << unknown;
  // A row without a button holds 0 in that field, so a lookup of 0 must not be answered with such
  // a row.
  EXPECT_EQ(ButtonRowToRun(0), nullptr);
  EXPECT_EQ(ButtonRowToRun(kBtnRecent + 1), nullptr);
}

TEST(CommandGuards, EveryReachableCommandAndButtonHasItsExpectation) {
  test::FakePlatform fake;
  // This checks from the command table towards the expectations. The guard test covers the other
  // way: every expectation runs in at least one state, so one without a row in the table would
  // fail there.
  std::set<int> expected;
  for (const Expected& c : kCommands) expected.insert(c.id);
  for (const CommandRow& row : CommandTable())
    for (int id : {row.command, row.context})
      if (id) {
        EXPECT_TRUE(expected.count(id)) << "command " << id;
      }
  // The set is used again for the buttons; left in place, a command number could pass for a
  // missing button.
  expected.clear();
  for (const Expected& b : kButtons) expected.insert(b.id);
  for (const CommandRow& row : CommandTable())
    if (row.button) {
      EXPECT_TRUE(expected.count(row.button)) << "button " << row.button;
    }
}

// What each command does when it runs, told by what the user would see: each row names the
// commands, context twins and buttons that do it, the view they run in and what shows it done.
// The probes tell the operations apart, so a row running another command's operation fails.
class CommandActions : public ::testing::Test {
 protected:
  struct Case {
    // Every number listed is run by itself on a fresh platform, so setup and done are called once
    // for each of them and must not count on an earlier run.
    std::vector<int> commands, buttons;
    ViewMode view;
    const char* what;
    // May be null when the common starting state is enough. It runs after the pad is open and the
    // view is set, so it can override anything prepared before. done has no such check and must be
    // given.
    std::function<void(test::FakePlatform&)> setup;
    std::function<bool(test::FakePlatform&)> done;
  };

  // Builds a pad from scratch, brings it to the wanted view, sends one command or click through
  // the dispatcher's own entry points, guards included, and then asks done what happened. The
  // platform is local, so what one run leaves in the fake window, desktop or files does not reach
  // the next.
  void Run(const Case& c, int id, bool button) {
    test::FakePlatform fake;
    Shell().running = 1;
    // A known starting theme lets the other theme commands show a change. The case for Classic
    // itself starts from Sunny for the same reason.
    Config().Theme = "Classic";
    // Fills every note with a text of its own, so a probe can tell from the text where a note
    // went. Notes are numbered from 1 and stored from index 0: note 3 is notes[2].
    for (int n = 1; n <= kNoteCount; ++n) {
      Store().notes[n - 1].slot = uint8_t(n);
      Store().notes[n - 1].SetText("note " + std::to_string(n));
    }
    Pads().rawPath = fake.Path("Work.qmn");
    Notebook().noPad = true;
    EnterPadState();
    FillToc();
    // Row 2 counts from 0, so this selects note 3, the one the probes look for. It has to come
    // before OpenNote, which opens the selected note.
    fake.list.Select(2);
    if (c.view == ViewMode::kPage) OpenNote();
    // The page and the desktop share one clipboard this way: a cut or copy on the page can be read
    // from the desktop, and text put on the desktop can be pasted into the page.
    fake.page.clipboard = &fake.desktop.clipboard;
    // Called for each dialog shown, and records the tab its controls were opened on. Options and
    // About bring up the same dialog with the same caption, so the tab is what tells them apart.
    fake.window.onDialog = [this](DialogHost& d, DialogHandler&) {
      for (const auto& [control, tab] : static_cast<test::FakeDialog&>(d).selectedTab) tabs.push_back(tab);
    };
    // tabs belongs to the fixture and not to the platform, so it still holds the previous run's
    // entries at this point.
    tabs.clear();
    if (c.setup) c.setup(fake);
    // A button arrives as a click on a control and a command as a number of its own; each is
    // looked up and guarded separately, so the same operation is tried by both ways in.
    if (button) OnControlEvent(id, kCodeClick);
    else OnCommand(id);
    // Gathers the captions of what did appear, for the failure message, so that a row running the
    // wrong operation shows which one it ran.
    std::string seen;
    for (const std::string& caption : fake.window.dialogCaptions) seen += " [" + caption + "]";
    for (const FileDialog& d : fake.window.dialogs) seen += " file [" + d.title + "]";
    for (const test::ShownMessage& m : fake.window.messages) seen += " box [" + m.caption + "]";
    EXPECT_TRUE(c.done(fake)) << (button ? "button " : "command ") << id << ": " << c.what << "; seen" << seen;
    // Closes dialogs still open beside the main window while the fake platform they were shown on
    // is alive; it goes at the end of this function.
    fake.window.CloseModeless();
  }
  // Looks for an exact caption anywhere among the dialogs shown, so others may have appeared too.
  // Probes that need a single dialog check the count themselves.
  static bool Shown(test::FakePlatform& f, const std::string& caption) {
    const auto& c = f.window.dialogCaptions;
    return std::find(c.begin(), c.end(), caption) != c.end();
  }
  // Exactly one file dialog must have been shown. The count is tested first, which also keeps the
  // index within the vector.
  static bool FileDialogShown(test::FakePlatform& f, const std::string& title) {
    return f.window.dialogs.size() == 1 && f.window.dialogs[0].title == title;
  }
  static std::string Note(int n) { return Store().notes[n - 1].Text(); }
  // Exact match with a single opened target, so a command that opens the right thing twice, or
  // something else besides, fails.
  static bool Opened(test::FakePlatform& f, const std::string& target) {
    return f.desktop.opened.size() == 1 && f.desktop.opened[0] == target;
  }
  std::vector<int> tabs;  // the tabs the dialogs shown opened on
};

TEST_F(CommandActions, EachCommandRunsItsOwnOperation) {
  using F = test::FakePlatform;
  // The page cases start from "note 3", six characters long: selecting all ends at 6, and cutting
  // 0 to 4 puts "note" on the clipboard and leaves " 3".
  const ViewMode toc = ViewMode::kToc, page = ViewMode::kPage;
  auto widthAfter = [](int width) {
    // Captured by value, since this function has returned long before the probe runs.
    return [width](F& f) { return f.window.rect[2] - f.window.rect[0] == width; };
  };
  // 500 is none of the three preset widths, so each size command has to change the window to pass.
  auto wider = [](F& f) { f.window.rect[2] = f.window.rect[0] + 500; };
  auto theme = [](const char* name) {
    return [name](F&) { return Config().Theme == name; };
  };
  auto recent = [](int n) {
    // The index counts from 0 while the descriptions count from 1: recent(0) fills the slot of
    // kCmdMruFirst, described as recent file 1. The names differ by slot, so opening the wrong one
    // gives a different path.
    return [n](F& f) { Config().MRU[n] = f.Path("recent" + std::to_string(n) + ".qmz"); };
  };
  auto opensRecent = [](int n) {
    return [n](F& f) { return Pads().padfilePath == f.Path("recent" + std::to_string(n) + ".qmz"); };
  };
  // Where two operations look alike, the probe adds a check that separates them. Inserting and
  // removing both leave note 3 empty, but inserting pushes the old text to note 4, while removing
  // leaves "note 4" in its place. Compacting starts with note 1 emptied, so "note 2" moves to the
  // front and the last note, 50, becomes empty.
  const Case cases[] = {
      {{kCmdNewPad}, {}, toc, "asks for the new padfile", nullptr, [](F& f) { return FileDialogShown(f, "Save File"); }},
      {{kCmdOpen}, {}, toc, "asks for a padfile", nullptr, [](F& f) { return FileDialogShown(f, "Load File"); }},
      {{kCmdProperties}, {}, toc, "shows the padfile's facts", nullptr, [](F& f) { return Shown(f, "PadFile Infos"); }},
      {{kCmdClose}, {}, toc, "closes the pad", [](F&) { RememberOpenedPad(Pads().rawPath, true); },
       [](F&) { return Notebook().noPad; }},
      {{kCmdSave}, {}, toc, "writes the notes", nullptr,
       [](F& f) { return f.files.FileSize(f.Path("Work.qmn")) == kRawFileSize; }},
      {{kCmdSaveAs}, {}, toc, "asks for the new name", nullptr, [](F& f) { return FileDialogShown(f, "Save file as..."); }},
      {{kCmdPrint}, {}, page, "prints the page", nullptr,
       [](F& f) { return f.desktop.printed.size() == 1 && f.desktop.printed[0].text == "note 3"; }},
      {{kCmdOptions}, {kBtnOptions}, toc, "opens the options on their first page", nullptr,
       [this](F& f) { return Shown(f, "Options") && tabs == std::vector<int>{kOptionsFirstTab}; }},
      {{kCmdAbout}, {kBtnAbout}, toc, "opens the options on the About page", nullptr,
       [this](F& f) { return Shown(f, "Options") && tabs == std::vector<int>{kOptionsAboutTab}; }},
      {{kCmdExit}, {}, toc, "ends the program", nullptr, [](F&) { return !Shell().running; }},
      {{kCmdUndo, kCtxUndo}, {kBtnUndo}, page, "undoes", nullptr, [](F& f) { return f.page.undos == 1; }},
      {{kCmdCut, kCtxCut}, {kBtnCut}, page, "cuts the selection", [](F& f) { f.page.SetSelection(0, 4); },
       [](F& f) { return f.desktop.clipboard == "note" && f.page.text == " 3"; }},
      {{kCmdCopy, kCtxCopy}, {kBtnCopy}, page, "copies the selection", [](F& f) { f.page.SetSelection(0, 4); },
       [](F& f) { return f.desktop.clipboard == "note" && f.page.text == "note 3"; }},
      {{kCmdPaste, kCtxPaste}, {kBtnPaste}, page, "pastes", [](F& f) {
         // Selecting the first four characters makes the paste replace "note", so "note 3" becomes
         // "my 3"; a paste that ignored the selection would give a longer text.
         f.desktop.clipboard = "my";
         f.page.SetSelection(0, 4);
       },
       [](F& f) { return f.page.text == "my 3"; }},
      {{kCmdSelectAll, kCtxSelectAll}, {kBtnSelectAll}, page, "selects the page", nullptr,
       [](F& f) { return f.page.selStart == 0 && f.page.selEnd == 6; }},
      {{kCtxVisitUrl}, {}, page, "visits the selected address", [](F& f) {
         // The address starts at 4, after "see ", and is 15 characters long, so the selection ends
         // at 19 and the opened target must be exactly that part.
         Config().Browser = "System default";
         f.page.SetText("see www.example.org");
         f.page.SetSelection(4, 19);
       },
       [](F& f) { return Opened(f, "www.example.org"); }},
      {{kCmdTimestamp}, {kBtnTimestamp}, page, "inserts the time", [](F&) { Config().UseSysTime = 1; },
       [](F& f) { return !f.desktop.clipboard.empty() && f.page.text == f.desktop.clipboard + "note 3"; }},
      {{kCmdFind}, {kBtnFind}, page, "opens Find", nullptr, [](F& f) { return Shown(f, "Find :"); }},
      {{kCmdReplace}, {kBtnReplace}, page, "opens Replace", nullptr, [](F& f) { return Shown(f, "Find and Replace :"); }},
      {{kCmdViewNote}, {kBtnEditNote}, toc, "opens the selected note", nullptr,
       [](F& f) { return Notebook().view == ViewMode::kPage && f.page.text == "note 3"; }},
      {{kCmdToc}, {kBtnToc}, page, "goes back to the table", nullptr, [](F&) { return Notebook().view == ViewMode::kToc; }},
      {{kCmdPreviousNote}, {kBtnPreviousNote}, page, "shows the note before", nullptr,
       [](F& f) { return f.page.text == "note 2"; }},
      {{kCmdNextNote}, {kBtnNextNote}, page, "shows the note after", nullptr, [](F& f) { return f.page.text == "note 4"; }},
      {{kCmdFont}, {kBtnFont}, toc, "asks for a font", nullptr, [](F& f) { return f.desktop.fontDialogs.size() == 1; }},
      {{kCmdInsertNote, kCtxInsertNote}, {kBtnInsertNote}, toc, "inserts a note", nullptr,
       [](F&) { return Note(3).empty() && Note(4) == "note 3"; }},
      {{kCmdRemoveNote, kCtxRemoveNote}, {kBtnRemoveNote}, toc, "empties the note", nullptr,
       [](F&) { return Note(3).empty() && Note(4) == "note 4"; }},
      {{kCmdMoveUp, kCtxMoveUp}, {kBtnMoveUp}, toc, "moves the note up", nullptr,
       [](F& f) { return Note(2) == "note 3" && f.list.Selected() == 1; }},
      {{kCmdMoveDown, kCtxMoveDown}, {kBtnMoveDown}, toc, "moves the note down", nullptr,
       [](F& f) { return Note(4) == "note 3" && f.list.Selected() == 3; }},
      {{kCmdUrgent, kCtxUrgent}, {kBtnUrgent}, toc, "marks the note urgent", nullptr,
       [](F&) { return Store().notes[2].state == kUrgent; }},
      {{kCmdCompleted, kCtxCompleted}, {kBtnCompleted}, toc, "marks the note completed", nullptr,
       [](F&) { return Store().notes[2].state == kCompleted; }},
      {{kCmdCompact, kCtxCompact}, {kBtnCompact}, toc, "closes the gaps", [](F&) { Store().notes[0] = NoteRecord{}; },
       [](F&) { return Note(1) == "note 2" && Note(50).empty(); }},
      {{kCmdAesCrypt}, {}, toc, "saves, closes and opens the encryption tool", nullptr,
       [](F& f) { return Notebook().noPad && f.files.FileSize(f.Path("Work.qmn")) < 0 && f.window.dialogCaptions.size() == 1; }},
      {{kCmdContacts}, {}, toc, "opens the contacts", nullptr, [](F& f) { return Shown(f, "Contacts"); }},
      {{kCmdLoupe}, {}, toc, "opens the loupe, and closes it again", nullptr, [](F& f) {
         // The result is stored before the command is sent again, because the second call closes
         // the loupe. The return tests it first, so the popup is not indexed when none was made.
         bool shown = f.screen.popups.size() == 1 && f.screen.popups[0]->layout.caption == "Screen Loupe";
         OnCommand(kCmdLoupe);
         return shown && f.screen.popups[0]->closed;
       }},
      {{kCmdPassword}, {}, toc, "opens the password generator", nullptr, [](F& f) { return Shown(f, "Password Generator"); }},
      {{kCmdRecorder}, {}, toc, "opens the recorder", nullptr,
       [](F& f) { return Shown(f, "Recorder"); }},
      {{kCmdSnapshot}, {}, toc, "opens the snapshot tool", nullptr, [](F& f) { return Shown(f, "Snapshot"); }},
      {{kCmdMailAuthor}, {}, toc, "writes to the author", nullptr,
       [](F& f) { return Opened(f, "mailto:quillmarks@users.sourceforge.net"); }},
      {{kCmdMruFirst}, {}, toc, "opens recent file 1", recent(0), opensRecent(0)},
      {{kCmdMruFirst + 1}, {}, toc, "opens recent file 2", recent(1), opensRecent(1)},
      {{kCmdMruFirst + 2}, {}, toc, "opens recent file 3", recent(2), opensRecent(2)},
      {{kCmdMruFirst + 3}, {}, toc, "opens recent file 4", recent(3), opensRecent(3)},
      {{kCmdMruLast}, {}, toc, "opens recent file 5", recent(4), opensRecent(4)},
      {{kCmdAutoscroll}, {}, page, "starts the autoscroll", nullptr, [](F&) { return Notebook().autoscroll; }},
      {{kCmdSizeSmall}, {}, toc, "makes the window small", wider, widthAfter(295)},
      {{kCmdSizeMedium}, {}, toc, "makes the window medium", wider, widthAfter(400)},
      {{kCmdSizeLarge}, {}, toc, "makes the window large", wider, widthAfter(640)},
      {{kCmdThemeClassic}, {}, toc, "chooses Classic", [](F&) { Config().Theme = "Sunny"; }, theme("Classic")},
      {{kCmdThemeDeepsky}, {}, toc, "chooses Deepsky", nullptr, theme("Deepsky")},
      {{kCmdThemeMidnight}, {}, toc, "chooses Midnight", nullptr, theme("Midnight")},
      {{kCmdThemeOlive}, {}, toc, "chooses Olive", nullptr, theme("Olive")},
      {{kCmdThemePeru}, {}, toc, "chooses Peru", nullptr, theme("Peru")},
      {{kCmdThemeSunny}, {}, toc, "chooses Sunny", nullptr, theme("Sunny")},
      {{kCmdUserThemes}, {}, toc, "opens the user themes", nullptr, [](F& f) { return Shown(f, "User Themes"); }},
      {{kCmdEnglish}, {}, toc, "chooses English", [](F&) { Config().EnglishLang = 0; },
       [](F&) { return Config().EnglishLang == 1; }},
      {{kCmdFrench}, {}, toc, "chooses French", nullptr, [](F&) { return Config().EnglishLang == 0; }},
      {{kCmdSearchToc}, {}, toc, "shows the search box", nullptr,
       [](F& f) { return Notebook().searchBoxWanted && f.window.visible[kSearchId]; }},
      {{kCmdExport}, {kBtnExport}, toc, "opens the export", nullptr, [](F& f) { return Shown(f, "Export Notes"); }},
      {{kCmdManageRecent}, {}, toc, "opens the recent files", nullptr,
       [](F& f) { return f.window.dialogCaptions.size() == 1 && !Shown(f, "Export Notes"); }},
      {{kCmdFindAll, kCtxFindAll}, {}, toc, "opens Find in All Notes", nullptr,
       [](F& f) { return Shown(f, "Find in All Notes"); }},
      {{kCmdFindAll}, {}, page, "opens Find in All Notes from the page too", nullptr,
       [](F& f) { return Shown(f, "Find in All Notes"); }},
      {{}, {kBtnTopmost}, toc, "keeps the window on top", [](F& f) { f.window.buttonChecked[kBtnTopmost] = true; },
       [](F& f) { return Config().Topmost == 1 && f.window.topmost; }},
      {{}, {kBtnHelp}, toc, "opens the manual", [](F& f) { test::WriteHostFile(f.HostPath("Manual.chm"), "chm"); },
       [](F& f) { return Opened(f, f.Path("Manual.chm")); }},
      {{}, {kBtnRecent}, toc, "offers the recent files", nullptr, [](F& f) { return f.window.popups.size() == 1; }},
  };
  // Gather what was really run, for the check at the end. A number may be run twice, as
  // kCmdFindAll is from both views; the sets hold it once.
  std::set<int> commands, buttons;
  for (const Case& c : cases) {
    for (int id : c.commands) {
      Run(c, id, false);
      commands.insert(id);
    }
    for (int id : c.buttons) {
      Run(c, id, true);
      buttons.insert(id);
    }
  }
  // Every row is among them.
  for (const CommandRow& row : CommandTable()) {
    // Makes the list of cases complete: a row added to the command table without a case here
    // fails, for its command, its context twin and its button alike. Fields holding 0 are passed
    // over.
    for (int id : {row.command, row.context})
      if (id) {
        EXPECT_TRUE(commands.count(id)) << "command " << id;
      }
    if (row.button) {
      EXPECT_TRUE(buttons.count(row.button)) << "button " << row.button;
    }
  }
}

}  // namespace
}  // namespace qm
