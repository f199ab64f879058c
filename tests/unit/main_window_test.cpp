// The main window's menus, toolbars, layout and painting.
#include <gtest/gtest.h>

#include "appearance/theme.h"
#include "fake_platform.h"
#include "base/ids.h"
#include "notebook/toc.h"
#include "pad/pad.h"
#include "settings/settings.h"
#include "shell/main_window.h"
#include "ui/shell_state.h"

namespace qm {
namespace {

std::vector<int> Commands(const std::vector<MenuEntry>& items) {
  std::vector<int> out;
  for (const MenuEntry& e : items) {
    if (!e.items.empty()) {
      out.push_back(-1);  // a submenu
    } else {
      out.push_back(e.command);
    }
  }
  return out;
}

TEST(MainWindowMenus, SixMenusWithTheirCommandsInBothLanguages) {
  for (bool english : {true, false}) {
    std::vector<MenuEntry> bar = MainMenuBar(english);
    ASSERT_EQ(bar.size(), 6u);
    EXPECT_EQ(Commands(bar[0].items),
              (std::vector<int>{kCmdNewPad, kCmdOpen, kCmdProperties, kCmdClose, 0, kCmdSave, kCmdSaveAs, kCmdPrint, 0, kCmdOptions, 0, kCmdExit}));
    EXPECT_EQ(Commands(bar[1].items),
              (std::vector<int>{kCmdUndo, 0, kCmdCut, kCmdCopy, kCmdPaste, 0, kCmdSelectAll, kCmdTimestamp, 0, kCmdFind, kCmdReplace, 0, kCmdAutoscroll}));
    EXPECT_EQ(Commands(bar[2].items),
              (std::vector<int>{kCmdViewNote, kCmdToc, kCmdPreviousNote, kCmdNextNote, 0, kCmdFont, 0, -1, -1, 0, kCmdSizeSmall, kCmdSizeMedium, kCmdSizeLarge}));
    EXPECT_EQ(Commands(bar[3].items), (std::vector<int>{kCmdInsertNote, kCmdRemoveNote, 0, kCmdMoveUp, kCmdMoveDown, 0, kCmdUrgent, kCmdCompleted, 0,
                                                        kCmdCompact, 0, kCmdSearchToc, kCmdExport}));
    EXPECT_EQ(Commands(bar[4].items), (std::vector<int>{kCmdAesCrypt, kCmdContacts, kCmdLoupe, kCmdPassword, kCmdRecorder, kCmdSnapshot}));
    EXPECT_EQ(Commands(bar[5].items), (std::vector<int>{kCmdMailAuthor, 0, kCmdAbout}));
    EXPECT_EQ(Commands(bar[2].items[8].items), (std::vector<int>{kCmdEnglish, kCmdFrench}));
  }
  std::vector<MenuEntry> en = MainMenuBar(true), fr = MainMenuBar(false);
  const char* englishTitles[] = {"&File", "&Edit", "&View", "&Table", "&Plugins", "&Info"};
  const char* frenchTitles[] = {"&Fichier", "&Édition", "&Vue", "&Table", "&Greffons", "&Info"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(en[i].text, englishTitles[i]);
    EXPECT_EQ(fr[i].text, frenchTitles[i]);
  }
  EXPECT_EQ(en[0].items[0].text, "&New\tCtrl+N");
  EXPECT_EQ(fr[0].items[11].text, "&Quitter\tCtrl+Alt+X");
  EXPECT_EQ(Commands(en[2].items[7].items), (std::vector<int>{kCmdThemeClassic, kCmdThemeDeepsky, kCmdThemeMidnight, kCmdThemeOlive, kCmdThemePeru, kCmdThemeSunny, 0, kCmdUserThemes}));
  EXPECT_EQ(Commands(fr[2].items[7].items), (std::vector<int>{kCmdThemeDeepsky, kCmdThemeClassic, kCmdThemeSunny, kCmdThemeMidnight, kCmdThemeOlive, kCmdThemePeru, 0, kCmdUserThemes}));
  EXPECT_EQ(fr[2].items[7].items[0].text, "Ciel &Profond");
}

TEST(MainWindowMenus, ListContextMenu) {
  EXPECT_EQ(Commands(ListContextMenu(true)), (std::vector<int>{260, 270, 0, 280, 290, 0, 300, 310, 0, 320}));
  EXPECT_EQ(ListContextMenu(false)[1].text, "&Effacer Note");
}

TEST(MainWindowToolbars, EntriesImagesAndTips) {
  ToolbarLayout one = Toolbar1(true), two = Toolbar2(false);
  ASSERT_EQ(one.buttons.size(), 18u);
  ASSERT_EQ(two.buttons.size(), 16u);
  int buttons = 0;
  for (const ToolbarButton& b : one.buttons)
    if (b.kind != ButtonKind::kSeparator) ++buttons;
  EXPECT_EQ(buttons, 14);
  EXPECT_EQ(one.buttons[14].kind, ButtonKind::kCheck);
  EXPECT_EQ(one.buttons[14].command, 12);
  EXPECT_EQ(one.buttons[14].image, 10);
  EXPECT_EQ(one.buttons[15].image, 12);  // image 11 is the pressed pin
  EXPECT_EQ(two.buttons[2].kind, ButtonKind::kDropDown);
  EXPECT_EQ(two.buttons[2].command, 27);
  EXPECT_EQ(two.buttons[12].tooltip, "Déplacer : Haut");
  EXPECT_EQ(Toolbar1(false).buttons[17].tooltip, "À-Propos");
}

TEST(MainWindowAccelerators, Table) {
  std::vector<Accelerator> table = MainAccelerators();
  EXPECT_EQ(table.size(), 18u);
  auto find = [&](int command) {
    for (const Accelerator& a : table)
      if (a.command == command) return a;
    return Accelerator{0, 0, 0};
  };
  EXPECT_EQ(find(kCmdToc).vk, 0x08);
  EXPECT_EQ(find(kCmdToc).modifiers, 3);  // Ctrl+Alt
  EXPECT_EQ(find(kCmdInsertNote).vk, 0x2D);
  EXPECT_EQ(find(kCmdRemoveNote).vk, 0x2E);
  EXPECT_EQ(find(kCmdSizeLarge).vk, 0x77);
}

// Records what is drawn.
class RecordingCanvas : public Canvas {
 public:
  void FillRect(int, int, int, int, Color) override {}
  void HorizontalLine(int, int y, int, Color color) override { lines[y] = color; }
  void FrameRect(int x, int y, int w, int h, Color outline, Color fill) override {
    frame = {x, y, w, h};
    frameOutline = outline, frameFill = fill;
  }
  bool BitmapSize(const std::string&, int& w, int& h) override { w = 248, h = 168; return true; }
  void DrawBitmap(const std::string& name, int x, int y) override { bitmap = name, bx = x, by = y; }
  void Text(int, int, const std::string&, Color, const DialogFont&) override {}
  int TextHeight(const DialogFont&) override { return 10; }
  int TextWidth(const std::string& t, const DialogFont&) override { return int(t.size()) * 5; }
  void ClippedText(int, int, const std::string&, Color, const DialogFont&, int, int, int, int) override {}
  std::map<int, Color> lines;
  std::vector<int> frame;
  Color frameOutline = 0, frameFill = 0;
  std::string bitmap;
  int bx = 0, by = 0;
};

TEST(MainWindowPaint, BandGradientAndLines) {
  test::FakePlatform fake;
  Shell() = ShellState{};
  ThemeColors() = {};
  ThemeColors().ToolbarColor = Rgb(0, 0, 0);
  ThemeColors().PageText = Rgb(1, 2, 3);
  ThemeColors().ListAlternate = Rgb(4, 5, 6);
  RecordingCanvas canvas;
  PaintToolbarBand(canvas, 300);
  EXPECT_EQ(canvas.lines[0], Rgb(255, 255, 255));   // 3-D highlight at the top
  EXPECT_EQ(canvas.lines[24], Rgb(0, 0, 0));        // ToolbarColor at the bottom
  EXPECT_EQ(canvas.lines[12], Rgb(127, 127, 127));  // half way, cut to an integer
  EXPECT_EQ(canvas.lines[28], canvas.lines[0]);
  EXPECT_EQ(canvas.lines[52], canvas.lines[24]);
  EXPECT_EQ(canvas.lines.count(26), 0u);
  EXPECT_EQ(canvas.lines[53], Rgb(1, 2, 3));
  EXPECT_EQ(canvas.lines[54], Rgb(4, 5, 6));
  Shell().noSettings = true;  // a run without ini paints with the button shadow
  PaintToolbarBand(canvas, 300);
  EXPECT_EQ(canvas.lines[24], Rgb(160, 160, 160));
  Shell() = ShellState{};
  ThemeColors() = {};
}

TEST(MainWindowPaint, EmptyWindowOnlyWithoutAPad) {
  test::FakePlatform fake;
  Notebook() = NotebookState{};
  ThemeColors() = {};
  ThemeColors().PageText = Rgb(9, 9, 9);
  ThemeColors().ToolbarColor = Rgb(8, 8, 8);
  RecordingCanvas canvas;
  PaintEmptyWindow(canvas, 400, 350);
  EXPECT_EQ(canvas.frame, (std::vector<int>{0, 29, 400, 302}));
  EXPECT_EQ(canvas.frameOutline, Rgb(9, 9, 9));
  EXPECT_EQ(canvas.frameFill, Rgb(8, 8, 8));
  EXPECT_EQ(canvas.bitmap, "Qstart");
  EXPECT_EQ(canvas.bx, (400 - 248) / 2);
  EXPECT_EQ(canvas.by, (350 - 168) / 2);
  RecordingCanvas other;
  Notebook().noPad = false;
  PaintEmptyWindow(other, 400, 350);
  EXPECT_TRUE(other.bitmap.empty());
  Notebook() = NotebookState{};
  ThemeColors() = {};
}

TEST(MainWindowLayout, ListAndPageBelowTheBand) {
  test::FakePlatform fake;
  Shell() = ShellState{};
  Notebook() = NotebookState{};
  LayoutMainWindow();
  auto list = fake.window.rects[kListId];
  EXPECT_EQ(list.y, 56);
  EXPECT_EQ(list.w, fake.window.clientWidth);
  EXPECT_EQ(list.h, fake.window.clientHeight - 20 - 57);
  Shell().minimized = true;
  fake.window.rects.clear();
  LayoutMainWindow();
  EXPECT_TRUE(fake.window.rects.empty());
  Shell() = ShellState{};
}

}  // namespace
}  // namespace qm
