// Owner-drawn menus: item kinds, sizes, the ids given to headers and separators, and the
// drawing calls for each kind in the scheme's colours.
#include <gtest/gtest.h>

#include <set>

#include "appearance/owner_menus.h"
#include "appearance/theme.h"
#include "fake_platform.h"
#include "base/ids.h"

namespace qm {
namespace {

// Records each drawing call as text, colours in hex; text measures 7 pixels a character, 8 in
// bold, 13 high.
class RecordingCanvas : public MenuCanvas {
 public:
  // Each override turns its call into one line of text, so a whole drawing can be compared with a
  // list of strings. This one gives, for instance, "fill 10 0 50 19 #701919".
  void FillRect(int l, int t, int r, int b, Color c) override { Add("fill", {l, t, r, b}, {c}); }
  void HorizontalGradient(int l, int t, int r, int b, Color from, Color to) override {
    Add("gradient", {l, t, r, b}, {from, to});
  }
  // The corner size is joined to the word and the fill colour comes before the outline: "round8 1
  // 20 149 41 #000000 #FFFF00" is a black box with a yellow outline.
  void RoundRect(int l, int t, int r, int b, int corner, Color fill, Color outline) override {
    Add("round" + std::to_string(corner), {l, t, r, b}, {fill, outline});
  }
  void Line(int x1, int y1, int x2, int y2, Color c) override { Add("line", {x1, y1, x2, y2}, {c}); }
  // The alignment is part of the word: the expected lists have text-1 for an item's label, text0
  // for a bar caption and text1 for a shortcut. The text is logged as passed, with its & still in
  // it.
  void Text(int l, int t, int r, int b, const std::string& text, Color c, int align, bool bold) override {
    Add(std::string(bold ? "bold " : "") + "text" + std::to_string(align) + " '" + text + "'", {l, t, r, b}, {c});
  }
  void TextSize(const std::string& text, bool bold, int& width, int& height) override {
    // size() counts bytes, and the & and the tab count too: "&Find\tCtrl+Alt+F" is 5 + 1 + 10 = 16
    // characters, so 112 wide, or 128 in bold.
    width = int(text.size()) * (bold ? 8 : 7);
    height = 13;
    // Measuring is logged apart from drawing, so a test can tell which font a width was taken in
    // and how often it was asked for.
    measured.push_back(std::string(bold ? "bold " : "") + text);
  }
  // Logs only the name and the top left corner, and reports success for any name. A call with an
  // empty name would be logged as well, so the lists without an icon line also prove that none was
  // asked for.
  bool Icon(const std::string& name, int x, int y) override {
    calls.push_back("icon " + name + " " + std::to_string(x) + "," + std::to_string(y));
    return true;
  }
  std::vector<std::string> calls;
  std::vector<std::string> measured;

 private:
  // Writes the word, then the coordinates, then the colours, each after one space. The expected
  // strings in the tests depend on exactly this order and spacing.
  void Add(const std::string& what, std::vector<int> box, std::vector<Color> colors) {
    std::string s = what;
    for (int v : box) s += " " + std::to_string(v);
    for (Color c : colors) {
      char hex[16];
      // Padding to six digits keeps black as #000000. Even eight hex digits, with the space, the #
      // and the terminator, take 11 of the 16 bytes.
      snprintf(hex, sizeof hex, " #%06X", unsigned(c));
      s += hex;
    }
    calls.push_back(s);
  }
};

// The rows sit on both sides of each range's edge: 10065 is still a drop-down item and 10066 is
// not, and likewise kCtxFindAll and the id after it. High ids go to bar entries and submenu
// headers alike, so there the text has to tell them apart. The separator flag wins whatever the
// id, as 10010 shows.
TEST(OwnerMenus, KindsFollowTheIdAndText) {
  struct Case {
    int id;
    const char* text;
    bool separator;
    MenuItemKind kind;
  } cases[] = {
      {10008, "&Open\tCtrl+O", false, MenuItemKind::kPopup}, {10001, "x", false, MenuItemKind::kPopup},
      {10064, "x", false, MenuItemKind::kPopup},           {10065, "x", false, MenuItemKind::kPopup},
      {10066, "x", false, MenuItemKind::kBar},
      {kCtxUndo, "&Undo", false, MenuItemKind::kPopup},    {kCtxCompact, "x", false, MenuItemKind::kPopup},
      {kCtxFindAll, "x", false, MenuItemKind::kPopup},             {kCtxFindAll + 1, "x", false, MenuItemKind::kBar},
      {199, "x", false, MenuItemKind::kBar},
      {kBtnToc, "Table", false, MenuItemKind::kPopup},     {kBtnRecent, "x", false, MenuItemKind::kPopup},
      {kBtnToc - 1, "x", false, MenuItemKind::kBar},       {kBtnRecent + 1, "x", false, MenuItemKind::kBar},
      {32767, "&File", false, MenuItemKind::kBar},          {32760, "Themes", false, MenuItemKind::kPopup},
      {32761, "Thèmes", false, MenuItemKind::kPopup},       {32762, "Langue", false, MenuItemKind::kPopup},
      {10010, "", true, MenuItemKind::kSeparator},          {32700, "", true, MenuItemKind::kSeparator},
  };
  for (const Case& c : cases) EXPECT_EQ(KindOfMenuItem(c.id, c.text, c.separator), c.kind) << c.id << c.text;
}

// With a text of 100 by 13, a drop-down item adds 53 to the width and 8 to the height, and a
// submenu header such as 32000 adds 11 to the height instead. An id outside the drop-down ranges,
// such as 9999, counts as a bar entry and adds nothing.
TEST(OwnerMenus, MeasuresEachKind) {
  struct Case {
    int id;
    const char* text;
    bool separator;
    int width, height;
  } cases[] = {
      {10011, "&Save\tCtrl+S", false, 100 + 53, 13 + 8},  // icon column, gap and shortcut margin
      {10064, "x", false, 153, 21},
      {32767, "&File", false, 100, 0},                    // the bar: the system's height
      {9999, "x", false, 100, 0},
      {kCtxCut, "Cu&t", false, 153, 21},
      {32000, "Lang", false, 153, 24},
      {32001, "", true, 0, 3},  // never narrower than nothing
  };
  for (const Case& c : cases) {
    // This overload is handed the text's size and gives 0 as the height of a bar entry; the one
    // that takes a canvas measures for itself and gives 13 + 6.
    MenuItemSize s = MeasureMenuItem(c.id, c.text, c.separator, 100, 13);
    EXPECT_EQ(s.width, c.width) << c.text;
    EXPECT_EQ(s.height, c.height) << c.text;
  }
}

// Command 0 asks for an id. Ids are given depth first, a header before its items: File takes
// 32767, its separator skips the taken 32766 and gets 32765, then come View, Themes, the separator
// inside Themes and last View's own separator with 32761.
TEST(OwnerMenus, HeadersAndSeparatorsGetFreeIdsCountingDown) {
  std::vector<MenuEntry> bar = {
      {0, "&File", {{10007, "&New", {}}, {0, "", {}}, {32766, "taken", {}}, {-10011, "&Save", {}}}},
      {0, "&View", {{0, "Themes", {{10053, "&Classic", {}}, {0, "", {}}}}, {0, "", {}}}},
  };
  // The result is the next id to try, so a later call can go on from there without giving an id
  // twice.
  int next = AssignMenuIds(bar, kFirstFreeMenuId);
  EXPECT_EQ(bar[0].command, 32767);
  EXPECT_EQ(bar[0].items[1].command, 32765);  // 32766 is used below
  EXPECT_EQ(bar[0].items[2].command, 32766);
  EXPECT_EQ(bar[0].items[3].command, -10011);  // greyed items keep their sign
  EXPECT_EQ(bar[1].command, 32764);
  EXPECT_EQ(bar[1].items[0].command, 32763);
  EXPECT_EQ(bar[1].items[0].items[1].command, 32762);
  EXPECT_EQ(bar[1].items[1].command, 32761);
  EXPECT_EQ(next, 32760);
  std::set<int> seen;
  // A std::function, since the lambda has to call itself by name for the submenus.
  std::function<void(const std::vector<MenuEntry>&)> walk = [&](const std::vector<MenuEntry>& m) {
    for (const MenuEntry& e : m) {
      // insert reports false for a value already in the set, so this fails on the second entry
      // that has the same command.
      EXPECT_TRUE(seen.insert(e.command).second) << e.command;
      walk(e.items);
    }
  };
  walk(bar);
}

class MenuDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    // The colours in the expected calls come from this scheme: #701919 behind the items, #FFFF00
    // for text and outlines, #000000 for greyed text and the selection's fill, #A09E5F for the
    // separator line.
    BuiltInScheme("Midnight", ThemeColors());
  }
  std::vector<std::string> Draw(MenuItemState item) {
    // A new canvas for each drawing, so the list returned holds the calls of this one item only.
    RecordingCanvas canvas;
    DrawMenuItem(canvas, item);
    return canvas.calls;
  }
  test::FakePlatform fake;
};

// The four flags after the text are separator, selected, disabled and checked. A drop-down item
// has a 24 wide icon column and its label starts at 32; with a shortcut both texts end 21 before
// the right edge, at 129 of 150. These 32 and 21 are the 53 that measuring adds. Disabled wins
// over selected, so no frame is drawn, and a separator ignores the checked flag.
TEST_F(MenuDrawing, EachKindIsDrawnInTheSchemeColours) {
  struct Case {
    const char* name;
    MenuItemState item;
    std::vector<std::string> calls;
  } cases[] = {
      {"bar", {32767, "&File", false, false, false, false, 10, 0, 50, 19, ""},
       {"fill 10 0 50 19 #701919", "text0 '&File' 10 0 50 19 #FFFF00"}},
      {"bar selected", {32767, "&File", false, true, false, false, 10, 0, 50, 19, ""},
       {"fill 10 0 50 19 #701919", "round8 11 0 49 19 #000000 #FFFF00", "text0 '&File' 10 0 50 19 #FFFF00"}},
      {"bar disabled", {32766, "&Edit", false, true, true, false, 50, 0, 90, 19, ""},
       {"fill 50 0 90 19 #701919", "text0 '&Edit' 50 0 90 19 #000000"}},
      {"disabled with shortcut", {10011, "&Save\tCtrl+S", false, true, true, false, 0, 40, 150, 61, "Save"},
       {"gradient 0 40 24 61 #701919 #000000", "fill 24 40 150 61 #701919", "text-1 '&Save' 32 40 129 61 #000000",
        "text1 'Ctrl+S' 32 40 129 61 #000000", "icon Save 5,43"}},
      {"selected", {10008, "&Open", false, true, false, false, 0, 20, 150, 41, "Open"},
       {"round8 1 20 149 41 #000000 #FFFF00", "text-1 '&Open' 32 20 150 41 #FFFF00", "icon Open 5,23"}},
      {"checked scheme", {kCmdThemeMidnight, "&Midnight", false, false, false, true, 0, 0, 150, 21, ""},
       {"gradient 0 0 24 21 #701919 #000000", "fill 24 0 150 21 #701919", "text-1 '&Midnight' 32 0 150 21 #FFFF00",
        "icon Checked 5,3"}},
      {"separator", {32765, "", true, false, false, true, 0, 60, 150, 63, ""},
       {"gradient 0 60 24 63 #701919 #000000", "fill 24 60 150 63 #701919", "line 28 60 150 60 #A09E5F"}},
      {"header", {32760, "Themes", false, false, false, false, 0, 80, 150, 104, "Color_Themes"},
       {"gradient 0 80 24 104 #701919 #000000", "fill 24 80 150 104 #701919",
        "text-1 'Themes' 32 80 150 104 #FFFF00", "icon Color_Themes 5,83"}},
  };
  // Comparing whole vectors checks the order and number of the calls too: the background has to
  // come before the text, or it would cover it.
  for (const Case& c : cases) EXPECT_EQ(Draw(c.item), c.calls) << c.name;
}

TEST_F(MenuDrawing, UserThemeMarkerOnlyWhileAUserThemeIsOn) {
  MenuItemState item{kCmdUserThemes, "&User Themes", false, false, false, false, 0, 0, 150, 21, "Usr_Themes"};
  // The box lies inside the 24 wide icon column, and the icon is drawn at 5,3 on top of it.
  std::string marker = "round8 4 4 22 19 #000000 #FFFF00";
  auto has = [&](const std::vector<std::string>& calls) {
    return std::find(calls.begin(), calls.end(), marker) != calls.end();
  };
  EXPECT_FALSE(has(Draw(item)));
  Appearance().userTheme = true;
  std::vector<std::string> calls = Draw(item);
  // Stops the test when the marker is missing; past this point the list cannot be empty, which
  // back() needs.
  ASSERT_TRUE(has(calls));
  // Drawn over the item and under its icon.
  EXPECT_EQ(calls.back(), "icon Usr_Themes 5,3");
  // The same command under its French text must still get the marker, so the marker cannot hang on
  // the English caption.
  item.text = "&Vos Thèmes";
  EXPECT_TRUE(has(Draw(item)));
}

// A menu's default item is drawn bold as the system draws one, its shortcut too; only a
// drop-down's item can be one.
TEST_F(MenuDrawing, DefaultItemsAreDrawnBold) {
  // The last value of each item marks it as the default. Bold changes only the font: the
  // rectangles are those of a plain item, with the shortcut still ending at 200 - 21 = 179. The
  // bar entry has the mark as well and stays plain.
  struct Case {
    const char* name;
    MenuItemState item;
    std::vector<std::string> calls;
  } cases[] = {
      {"default", {10037, "&Find\tCtrl+Alt+F", false, false, false, false, 0, 0, 200, 21, "", true},
       {"gradient 0 0 24 21 #701919 #000000", "fill 24 0 200 21 #701919", "bold text-1 '&Find' 32 0 179 21 #FFFF00",
        "bold text1 'Ctrl+Alt+F' 32 0 179 21 #FFFF00"}},
      {"default selected", {10014, "Op&tions", false, true, false, false, 0, 21, 200, 42, "Options", true},
       {"round8 1 21 199 42 #000000 #FFFF00", "bold text-1 'Op&tions' 32 21 200 42 #FFFF00", "icon Options 5,24"}},
      {"default checked", {kCmdThemeClassic, "&Classique", false, false, false, true, 0, 0, 200, 21, "", true},
       {"gradient 0 0 24 21 #701919 #000000", "fill 24 0 200 21 #701919",
        "bold text-1 '&Classique' 32 0 200 21 #FFFF00", "icon Checked 5,3"}},
      {"default greyed", {10062, "Recherche &TDM\tCtrl+Spc", false, false, true, false, 0, 0, 200, 21, "", true},
       {"gradient 0 0 24 21 #701919 #000000", "fill 24 0 200 21 #701919",
        "bold text-1 'Recherche &TDM' 32 0 179 21 #000000", "bold text1 'Ctrl+Spc' 32 0 179 21 #000000"}},
      {"bar entry", {32767, "&File", false, false, false, false, 10, 0, 50, 19, "", true},
       {"fill 10 0 50 19 #701919", "text0 '&File' 10 0 50 19 #FFFF00"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Draw(c.item), c.calls) << c.name;
}

// The width asked for is that of the text in the font it is drawn in, so a bold item's text
// fits its item in both languages.
TEST_F(MenuDrawing, ADefaultItemIsMeasuredInTheBoldFont) {
  // The items have empty rectangles, since a size is asked for before an item has a place. A bar
  // entry gets its plain text width without the 53, so 5 * 7 = 35, and a separator stays 0 by 3
  // even when marked as default.
  struct Case {
    MenuItemState item;
    int width, height;
    const char* measured;
  } cases[] = {
      {{10037, "&Find\tCtrl+Alt+F", false, false, false, false, 0, 0, 0, 0, "", true}, 16 * 8 + 53, 21,
       "bold &Find\tCtrl+Alt+F"},
      {{10037, "C&hercher\tCtrl+Alt+F", false, false, false, false, 0, 0, 0, 0, "", true}, 20 * 8 + 53, 21,
       "bold C&hercher\tCtrl+Alt+F"},
      {{10037, "&Find\tCtrl+Alt+F", false, false, false, false, 0, 0, 0, 0, "", false}, 16 * 7 + 53, 21,
       "&Find\tCtrl+Alt+F"},
      {{kCmdAbout, "&À-Propos", false, false, false, false, 0, 0, 0, 0, "", true}, 9 * 8 + 53, 21, "bold &À-Propos"},  // one byte a letter in the program's code page
      {{32767, "&File", false, false, false, false, 0, 0, 0, 0, "", true}, 5 * 7, 13 + 6, "&File"},  // the bar
      {{32001, "", true, false, false, false, 0, 0, 0, 0, "", true}, 0, 3, ""},
  };
  for (const Case& c : cases) {
    RecordingCanvas canvas;
    MenuItemSize size = MeasureMenuItem(canvas, c.item);
    EXPECT_EQ(size.width, c.width) << c.item.text;
    EXPECT_EQ(size.height, c.height) << c.item.text;
    // Exactly one measurement is expected, for a separator too, and the next line reads it by
    // index.
    ASSERT_EQ(canvas.measured.size(), 1u) << c.item.text;
    EXPECT_EQ(canvas.measured[0], c.measured);
    if (c.item.separator) continue;
    // Whatever font the drawing then takes, its text fits the text area of the measured item.
    MenuItemState drawn = c.item;
    // The item starts at 0,0, so its size is also its right and bottom edge. For the first case
    // that is 181: the text runs from 32 to 160, which is the 128 that was measured.
    drawn.right = size.width, drawn.bottom = size.height;
    for (const std::string& call : Draw(drawn)) {
      // rfind with position 0 looks only at the start of the string, so a "bold " inside a caption
      // would not count.
      bool bold = call.rfind("bold ", 0) == 0;
      if (call.find("text") == std::string::npos) continue;
      // The label and the shortcut are separate calls, though they were measured as one string, so
      // each is checked against the font of that one measurement.
      EXPECT_EQ(bold, canvas.measured[0].rfind("bold ", 0) == 0) << call;
    }
  }
}

}  // namespace
}  // namespace qm
