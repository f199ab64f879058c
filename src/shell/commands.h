// The main window's commands, one row each: what it runs, when the dispatcher lets it run, how
// its menu item and toolbar button show in each state of the window, its key, its menu icon and
// its hint. The dispatcher, the menus' shortcut texts, the accelerators, the icons and the
// hints all come from these rows.
#pragma once

#include <string>
#include <vector>

#include "ui/window_state.h"

namespace qm {

// What the dispatcher requires before it runs a command; otherwise the command does nothing.
enum class Guard { kAlways, kPadOpen, kTocView, kPageView };

// What entering a window state does to the item and button: leave, grey or enable them.
enum class Shown { kKeep, kOff, kOn };

// Who takes a command's key: the main window's accelerators (kWindow everywhere in it;
// kWindowButText not in the page and the search box, which keep the key for their text), the
// table of contents' key events (kList), the page's filtered input (kPage), or the page's own
// editing (kEdit: the key is only shown in the menu).
enum class KeyTaker { kNone, kWindow, kWindowButText, kList, kPage, kEdit };

// Modifier bits, as accelerators take them.
constexpr int kModAlt = 1, kModCtrl = 2, kModShift = 4;

struct CommandKey {
  KeyTaker taker = KeyTaker::kNone;
  int modifiers = 0;
  int vk = 0;
};

// A text in both languages; none when english is null.
struct Bilingual {
  const char* english = nullptr;
  const char* french = nullptr;
};

using CommandAction = void (*)();

struct CommandRow {
  int command = 0;  // menu or accelerator command; 0 for a button that acts on its own
  int context = 0;  // the context-menu command doing the same, 0 for none
  int button = 0;   // toolbar button doing the same, 0 for none
  Guard guard = Guard::kAlways;
  Shown noPad = Shown::kKeep, toc = Shown::kKeep, page = Shown::kKeep;
  CommandAction run = nullptr;
  CommandKey key;
  // A second key the window's accelerators also take, not shown in the menu: the keys users
  // of other programs reach for first.
  CommandKey otherKey;
  // What the key does when that is not what the command does (the table of contents' keys
  // act on the row the list has just moved to); nullptr: run.
  CommandAction runByKey = nullptr;
  const char* icon = nullptr;  // the menu item's icon resource, nullptr for none
  Bilingual hint;              // the status bar's text for the menu item
  Bilingual contextHint;       // the context twin's, when it says it otherwise
  bool menuDefault = false;    // the default item of its menu

  Shown In(WindowState state) const;
};

const std::vector<CommandRow>& CommandTable();
// The row of a menu, accelerator or context command; nullptr for an unknown one.
const CommandRow* RowOfCommand(int command);
// The row of a toolbar button; nullptr for an unknown one.
const CommandRow* RowOfButton(int button);
// Whether the guard is met in the present state.
bool GuardMet(Guard guard);
// The row a menu, accelerator or context command runs in the present state, or a click on a
// toolbar button; nullptr when it does nothing now (no row, or its guard not met).
const CommandRow* RowToRun(int command);
const CommandRow* ButtonRowToRun(int button);

// The key's text as the menus show it after the tab ("Ctrl+Alt+BkSp"); "" for none.
std::string KeyText(const CommandKey& key, bool english);
// Whether a key typed into the page or the search box stays there rather than run a command.
bool TextKeepsKey(int vk);

// Enables or greys the menu bar's popups, menu items and toolbar buttons for a state: the
// rule of ui/window_state.h.
void ApplyCommandTable(WindowState state);

}  // namespace qm
