// The menu bar and every menu of the main window drawn in the colours of the scheme: which
// kind each item is, its size, how it is drawn, and ids for the items that have none.
#pragma once

#include <string>
#include <vector>

#include "appearance/theme.h"
#include "platform/platform.h"

namespace qm {

// Where the ids of submenu headers and separators start, counting down.
constexpr int kFirstFreeMenuId = 32767;

enum class MenuItemKind { kBar, kPopup, kSeparator };

// A popup item is a menu or context command or a "Lang" / "Themes" header; separators are told
// by their type, whatever their id; everything else (the bar's own entries) is a bar item.
MenuItemKind KindOfMenuItem(int id, const std::string& text, bool separator);

// Gives every entry without a command (headers, separators) the highest id counting down from
// next that no entry of the tree uses, and returns the next free id after the last one given.
int AssignMenuIds(std::vector<MenuEntry>& menus, int next);

struct MenuItemSize {
  int width = 0;
  int height = 0;  // 0: the system's height
};
// The size of an item whose text measures textWidth x textHeight in the font it is drawn in.
MenuItemSize MeasureMenuItem(int id, const std::string& text, bool separator, int textWidth, int textHeight);

struct MenuItemState {
  int id = 0;
  std::string text;
  bool separator = false;
  bool selected = false;
  bool grayed = false;
  bool checked = false;
  int left = 0, top = 0, right = 0, bottom = 0;
  std::string icon;  // the resource drawn in the icon column, empty for none
  bool byDefault = false;  // its menu's default item, drawn bold as the system draws one
};
// The size of the item, its text measured over the canvas in the font it is drawn in; a bar
// entry is its text's height and 6 more.
MenuItemSize MeasureMenuItem(MenuCanvas& canvas, const MenuItemState& item);
// Draws one item in the current colours (ThemeColors, the user-theme flag).
void DrawMenuItem(MenuCanvas& canvas, const MenuItemState& item);

}  // namespace qm
