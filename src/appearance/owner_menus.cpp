// Owner-drawn menus: geometry and colours of each item kind over a MenuCanvas.
#include "appearance/owner_menus.h"

#include <set>

#include "base/ids.h"

namespace qm {

namespace {

// Horizontal positions in a popup: the gradient covers x 0 to 24, labels start at 32, and
// shortcuts end 21 before the item's right edge.
constexpr int kIconColumn = 24;
constexpr int kTextLeft = 32;
constexpr int kShortcutGap = 21;
constexpr int kCorner = 8;

// Headers get their ids from AssignMenuIds, so the id cannot identify them and the text has to, in
// either language. The comparison is exact: an added "&" or another case makes an entry no header.
bool IsHeader(const std::string& text) {
  return text == "Lang" || text == "Langue" || text == "Themes" || text == "Thèmes";
}

// The program's menu commands, the context menus' commands and the toolbar buttons (in the
// menu of a toolbar's chevron) sit in drop-downs.
bool InDropDown(int id) {
  return (id >= kMenuCommandsFirst && id <= kMenuCommandsLast) || (id >= kCtxUndo && id <= kCtxLast) ||
         (id >= kBtnToc && id <= kBtnRecent);
}

// A negative command reserves its absolute value: -10007 keeps 10007 from being given out.
void CollectIds(const std::vector<MenuEntry>& menus, std::set<int>& used) {
  for (const MenuEntry& e : menus) {
    if (e.command != 0) used.insert(e.command < 0 ? -e.command : e.command);
    CollectIds(e.items, used);
  }
}

// Depth first: a header takes its id before its children, and next is passed through the recursion
// so that no id is given twice. From 32767, with 32766 in use, a header gets 32767, the separator
// inside it 32765, and 32764 is returned.
int Assign(std::vector<MenuEntry>& menus, int next, const std::set<int>& used) {
  for (MenuEntry& e : menus) {
    if (e.command == 0) {
      while (next > 0 && used.count(next)) --next;
      e.command = next--;
    }
    next = Assign(e.items, next, used);
  }
  return next;
}

// Only a drop-down's item can be its menu's default: the bar has none.
bool Bold(const MenuItemState& item) {
  return item.byDefault && KindOfMenuItem(item.id, item.text, item.separator) == MenuItemKind::kPopup;
}

// Fills the icon column and the text area of an unselected popup item or separator.
void PopupBackground(MenuCanvas& c, const MenuItemState& item, const ThemeColorSet& t) {
  c.HorizontalGradient(0, item.top, kIconColumn, item.bottom, t.ListAlternate, t.ListBack);
  c.FillRect(kIconColumn, item.top, item.right, item.bottom, t.ListAlternate);
}

}  // namespace

MenuItemKind KindOfMenuItem(int id, const std::string& text, bool separator) {
  if (separator) return MenuItemKind::kSeparator;
  if (InDropDown(id) || IsHeader(text)) return MenuItemKind::kPopup;
  return MenuItemKind::kBar;
}

// The ids of the whole tree are collected before the first is assigned, because a later entry may
// own a number that an earlier one would otherwise receive.
int AssignMenuIds(std::vector<MenuEntry>& menus, int next) {
  std::set<int> used;
  CollectIds(menus, used);
  return Assign(menus, next, used);
}

MenuItemSize MeasureMenuItem(int id, const std::string& text, bool separator, int textWidth, int textHeight) {
  // A separator never widens its menu (its empty text would measure negative otherwise).
  if (separator) return {0, 3};
  if (IsHeader(text)) return {textWidth + 53, 24};
  if (InDropDown(id)) return {textWidth + 53, textHeight + 8};
  return {textWidth, 0};
}

MenuItemSize MeasureMenuItem(MenuCanvas& canvas, const MenuItemState& item) {
  int width = 0, height = 0;
  canvas.TextSize(item.text, Bold(item), width, height);
  MenuItemSize size = MeasureMenuItem(item.id, item.text, item.separator, width, height);
  if (size.height == 0) size.height = height + 6;
  return size;
}

void DrawMenuItem(MenuCanvas& c, const MenuItemState& item) {
  const ThemeColorSet& t = ThemeColors();
  const bool bold = Bold(item);
  bool selected = item.selected && !item.grayed;
  MenuItemKind kind = KindOfMenuItem(item.id, item.text, item.separator);
  size_t tab = item.text.find('\t');
  Color textColor = item.grayed ? t.ListBack : t.PageText;
  if (kind == MenuItemKind::kBar) {
    c.FillRect(item.left, item.top, item.right, item.bottom, t.ListAlternate);
    if (selected) c.RoundRect(item.left + 1, item.top, item.right - 1, item.bottom, kCorner, t.PageBack, t.PageText);
    // Grey as in the drop-downs: the bar's own fill colour would make a disabled entry vanish.
    c.Text(item.left, item.top, item.right, item.bottom, item.text, textColor, 0, false);
  } else if (kind == MenuItemKind::kSeparator) {
    PopupBackground(c, item, t);
    c.Line(item.left + 28, item.top, item.right, item.top, t.ToolbarColor);
  } else if (tab == std::string::npos) {
    if (selected) c.RoundRect(item.left + 1, item.top, item.right - 1, item.bottom, kCorner, t.ListBack, t.ListHighlight);
    else PopupBackground(c, item, t);
    c.Text(kTextLeft, item.top, item.right, item.bottom, item.text, textColor, -1, bold);
  } else {
    // A shortcut after the tab, right-aligned before the right margin.
    if (selected) c.RoundRect(item.left + 1, item.top, item.right - 1, item.bottom, kCorner, t.ListBack, t.ListHighlight);
    else PopupBackground(c, item, t);
    int right = item.right - kShortcutGap;
    c.Text(kTextLeft, item.top, right, item.bottom, item.text.substr(0, tab), textColor, -1, bold);
    c.Text(kTextLeft, item.top, right, item.bottom, item.text.substr(tab + 1), textColor, 1, bold);
  }
  if (Appearance().userTheme && (item.text == "&User Themes" || item.text == "&Vos Thèmes"))
    c.RoundRect(item.left + 4, item.top + 4, item.left + 22, item.bottom - 2, kCorner, t.PageBack, t.PageText);
  if (kind == MenuItemKind::kSeparator) return;
  if (!item.icon.empty()) c.Icon(item.icon, 5, item.top + 3);
  if (item.checked) c.Icon("Checked", 5, item.top + 3);
}

}  // namespace qm
