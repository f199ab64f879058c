// Colour schemes end to end: the Themes menu, the six built-in schemes and a user theme file,
// checked by the pixels of the table of contents, the note page and the toolbar band, and by
// the ini line that names the scheme.
#include "appearance_helpers.h"

namespace e2e {
namespace {

using qm::kCmdOpen;
using qm::kCmdThemeClassic;
using qm::kCmdToc;

// The ten colours of a scheme, by role.
struct Scheme {
  const char* name;
  COLORREF listBack, listAlternate, listUrgent, listCompleted, listHighlight, listHighlightText,
      listText, pageBack, pageText;
  COLORREF toolbar;  // CLR_INVALID: the system's button shadow
};

const Scheme kSchemes[] = {
    {"Classic", Rgb(176, 196, 222), Rgb(255, 255, 224), Rgb(255, 99, 71), Rgb(173, 255, 47),
     Rgb(47, 79, 79), Rgb(255, 250, 240), Rgb(0, 0, 0), Rgb(255, 250, 205), Rgb(0, 0, 0),
     CLR_INVALID},
    {"Deepsky", Rgb(0, 191, 255), Rgb(135, 206, 235), Rgb(255, 127, 80), Rgb(0, 255, 127),
     Rgb(25, 25, 112), Rgb(135, 206, 235), Rgb(25, 25, 112), Rgb(135, 206, 235), Rgb(25, 25, 112),
     Rgb(0, 191, 255)},
    {"Midnight", Rgb(0, 0, 0), Rgb(25, 25, 112), Rgb(139, 0, 0), Rgb(0, 100, 0), Rgb(0, 255, 255),
     Rgb(0, 0, 0), Rgb(0, 255, 255), Rgb(0, 0, 0), Rgb(0, 255, 255), Rgb(95, 158, 160)},
    {"Olive", Rgb(107, 142, 35), Rgb(154, 205, 50), Rgb(255, 69, 0), Rgb(0, 255, 0), Rgb(0, 0, 139),
     Rgb(255, 215, 0), Rgb(0, 0, 139), Rgb(154, 205, 50), Rgb(0, 0, 139), Rgb(107, 142, 35)},
    {"Peru", Rgb(205, 133, 63), Rgb(244, 164, 96), Rgb(255, 69, 0), Rgb(152, 251, 152),
     Rgb(128, 0, 0), Rgb(244, 164, 96), Rgb(128, 0, 0), Rgb(244, 164, 96), Rgb(128, 0, 0),
     Rgb(205, 133, 63)},
    {"Sunny", Rgb(255, 165, 0), Rgb(255, 215, 0), Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 128),
     Rgb(255, 215, 0), Rgb(0, 0, 128), Rgb(255, 215, 0), Rgb(0, 0, 128), Rgb(255, 165, 0)},
};

// Note 3 (row 2, an even row) is urgent and note 6 (row 5) completed: their marks win over
// the alternate and the plain row colour.
PadImage MarkedPad() {
  PadImage pad;
  pad.SetText(2, "second note");
  pad.SetText(3, "urgent");
  pad.SetText(6, "done");
  pad.SetState(3, 1);
  pad.SetState(6, 2);
  return pad;
}

// What rows 0 to 6 should show with row 0 selected.
std::vector<std::string> ExpectedRows(const Scheme& s) {
  COLORREF rows[] = {s.listHighlight, s.listBack,      s.listUrgent,   s.listBack,
                     s.listAlternate, s.listCompleted, s.listAlternate};
  std::vector<std::string> out;
  for (COLORREF c : rows) out.push_back(ColorText(c));
  return out;
}

int RowHeight(HWND list) {
  DWORD_PTR h = 0;
  SendMessageTimeoutW(list, LB_GETITEMHEIGHT, 0, 0, SMTO_ABORTIFHUNG, 5000, &h);
  return static_cast<int>(h);
}

// Screen rectangle of a visible row of the table of contents.
RECT RowRect(const App& app, int row) {
  HWND list = app.Control(qm::kListId);
  RECT client = ClientOnScreen(list);
  DWORD_PTR top = 0;
  SendMessageTimeoutW(list, LB_GETTOPINDEX, 0, 0, SMTO_ABORTIFHUNG, 5000, &top);
  const int h = RowHeight(list);
  const int y = client.top + (row - static_cast<int>(top)) * h;
  return {client.left, y, client.right, y + h};
}

// Background of rows 0 to 6, read right of their text, half-way down (clear of the focus
// rectangle).
std::vector<std::string> RowColors(const App& app) {
  std::vector<std::string> out;
  Capture shot = Capture::Window(app.Control(qm::kListId));
  for (int row = 0; row < 7; ++row) {
    RECT r = RowRect(app, row);
    out.push_back(ColorText(shot.AtScreen(r.right - 4, (r.top + r.bottom) / 2)));
  }
  return out;
}

// Pixels of a colour in the text part (left 60 pixels) of a row.
int TextPixels(const App& app, int row, COLORREF color) {
  RECT r = RowRect(app, row);
  r.right = r.left + 60;
  return Capture::Screen(r).Count(r, color);
}

POINT ClientPoint(HWND w, int x, int y) {
  POINT p = {x, y};
  ClientToScreen(w, &p);
  return p;
}

// Lines of the band under the toolbars: the gradient's last line (y = 24) and the two lines
// at y = 53 and 54, right of the toolbar buttons.
struct Band {
  COLORREF bottom, line53, line54;
};
Band ReadBand(const App& app) {
  RECT client;
  GetClientRect(app.Main(), &client);
  const int x = client.right - 5;
  Capture shot = Capture::Window(app.Main());
  auto at = [&](int y) {
    POINT p = ClientPoint(app.Main(), x, y);
    return shot.AtScreen(p.x, p.y);
  };
  return {at(24), at(53), at(54)};
}

// The gradient's last line is computed in floating point and cut: one step off is allowed.
bool Near(COLORREF a, COLORREF b) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= 1 && std::abs(GetGValue(a) - GetGValue(b)) <= 1 &&
         std::abs(GetBValue(a) - GetBValue(b)) <= 1;
}

class BuiltInScheme : public ProgramFolder, public ::testing::WithParamInterface<int> {};

TEST_P(BuiltInScheme, FromTheThemesMenuColoursEveryRowAndIsNamedInTheIni) {
  const Scheme& s = kSchemes[GetParam()];
  // Start from another scheme, so that every colour seen comes from the command.
  const Scheme& before = kSchemes[(GetParam() + 1) % 6];
  Put("Quillmarks.ini", IniText({{"Theme", before.name}}));
  const std::string pad = PutPad("Work.qmz", MarkedPad());
  App app(ExePath());
  ASSERT_TRUE(app.Start(pad));
  ASSERT_TRUE(Becomes(ExpectedRows(before), [&] { return RowColors(app); }));

  app.Command(kCmdThemeClassic + GetParam());
  EXPECT_TRUE(Becomes(ExpectedRows(s), [&] { return RowColors(app); }));
  EXPECT_GT(TextPixels(app, 1, s.listText), 5)
      << "row 1 shows no text in " << ColorText(s.listText);
  EXPECT_GT(TextPixels(app, 0, s.listHighlightText), 5)
      << "the selected row shows no text in " << ColorText(s.listHighlightText);
  const COLORREF toolbar = s.toolbar == CLR_INVALID ? GetSysColor(COLOR_BTNSHADOW) : s.toolbar;
  Band band = ReadBand(app);
  EXPECT_TRUE(Near(toolbar, band.bottom))
      << "band ends in " << ColorText(band.bottom) << ", not " << ColorText(toolbar);
  EXPECT_EQ(ColorText(s.pageText), ColorText(band.line53));
  EXPECT_EQ(ColorText(s.listAlternate), ColorText(band.line54));
  SaveShot(Capture::Window(app.Main()), std::string("theme-") + s.name + "-toc");
  // Applying a scheme writes the ini at once.
  EXPECT_TRUE(
      Becomes(std::string(s.name), [&] { return IniValue(Get("Quillmarks.ini"), "Theme"); }));
  ASSERT_TRUE(app.Exit());
  EXPECT_EQ(s.name, IniValue(Get("Quillmarks.ini"), "Theme"));
}

INSTANTIATE_TEST_SUITE_P(Themes, BuiltInScheme, ::testing::Range(0, 6),
                         [](const ::testing::TestParamInfo<int>& p) {
                           return kSchemes[p.param].name;
                         });

using Themes = ProgramFolder;

TEST_F(Themes, MidnightGivesABlackListAndPageWithCyanText) {
  const std::string pad = PutPad("Work.qmz", MarkedPad());
  App app(ExePath());
  ASSERT_TRUE(app.Start(pad));  // no ini: Classic
  ASSERT_TRUE(Becomes(ExpectedRows(kSchemes[0]), [&] { return RowColors(app); }));
  app.Command(kCmdThemeClassic + 2);
  const Scheme& midnight = kSchemes[2];
  ASSERT_TRUE(Becomes(ExpectedRows(midnight), [&] { return RowColors(app); }));
  EXPECT_GT(TextPixels(app, 1, Rgb(0, 255, 255)), 5) << "no cyan text on row 1";

  ASSERT_TRUE(app.SelectRowWithKeys(1));
  ASSERT_TRUE(app.OpenSelectedNote());
  HWND page = app.Control(qm::kPageId);
  RECT area = ClientOnScreen(page);
  EXPECT_TRUE(WaitFor([&] { return Capture::Screen(area).Count(area, Rgb(0, 255, 255)) > 5; }))
      << "the page shows no cyan text";
  SaveShot(Capture::Window(app.Main()), "theme-Midnight-page");
  Capture shot = Capture::Screen(area);
  EXPECT_EQ(ColorText(Rgb(0, 0, 0)), ColorText(shot.AtScreen(area.right - 5, area.bottom - 5)))
      << "page background";
  app.Command(kCmdToc);
  ASSERT_TRUE(WaitFor([&] { return app.Visible(qm::kListId); }));
  ASSERT_TRUE(app.Exit());
  EXPECT_EQ("Midnight", IniValue(Get("Quillmarks.ini"), "Theme"));
}

// A blue user theme, its colours by role.
const Scheme kBlue = {"Blue",           Rgb(0, 0, 128),     Rgb(65, 105, 225), Rgb(255, 0, 255),
                      Rgb(0, 128, 128), Rgb(255, 255, 255), Rgb(0, 0, 255),    Rgb(255, 255, 0),
                      Rgb(0, 0, 64),    Rgb(200, 200, 255), Rgb(30, 60, 200)};

std::string ThemeFileText(const Scheme& s) {
  std::string text;
  for (COLORREF c : {s.listBack, s.listAlternate, s.listUrgent, s.listCompleted, s.listHighlight,
                     s.listHighlightText, s.listText, s.pageBack, s.pageText, s.toolbar})
    text += std::to_string(c) + "\r\n";
  return text;
}

TEST_F(Themes, UserThemeFileAppliesAtTheNextPadfileLoad) {
  ASSERT_TRUE(CreateDirectoryW(Widen(Path("Themes")).c_str(), nullptr));
  Put("Themes\\Blue.rgb", ThemeFileText(kBlue));
  Put("Quillmarks.ini", IniText({{"Theme", "~User~"}, {"ThemeFile", ".\\Themes\\Blue.rgb"}}));
  const std::string pad = PutPad("Work.qmz", MarkedPad());
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  app.Command(kCmdOpen);
  ASSERT_TRUE(app.SubmitFileDialog("Load File", pad));
  ASSERT_TRUE(Becomes("Quillmarks - [Work.qmz]", [&] { return app.Title(); }));
  EXPECT_TRUE(Becomes(ExpectedRows(kBlue), [&] { return RowColors(app); }));
  EXPECT_GT(TextPixels(app, 1, kBlue.listText), 5) << "row 1 shows no text in the theme's colour";
  Band band = ReadBand(app);
  EXPECT_EQ(ColorText(kBlue.pageText), ColorText(band.line53));
  EXPECT_EQ(ColorText(kBlue.listAlternate), ColorText(band.line54));
  SaveShot(Capture::Window(app.Main()), "theme-user-Blue-toc");
  ASSERT_TRUE(app.Exit());
  const std::string ini = Get("Quillmarks.ini");
  EXPECT_EQ("~User~", IniValue(ini, "Theme"));
  EXPECT_EQ(".\\Themes\\Blue.rgb", IniValue(ini, "ThemeFile"));
}

// A pixel of the empty window (no pad) left of its picture, inside its frame.
COLORREF EmptyWindowFill(const App& app) {
  POINT p = ClientPoint(app.Main(), 8, 70);
  return Capture::Window(app.Main()).AtScreen(p.x, p.y);
}

// With no pad to open, the menu bar, its drop-downs and the band show the user theme from the
// start, not black on black.
TEST_F(Themes, AUserThemeShowsAtStartBeforeAnyPad) {
  ASSERT_TRUE(CreateDirectoryW(Widen(Path("Themes")).c_str(), nullptr));
  Put("Themes\\Blue.rgb", ThemeFileText(kBlue));
  Put("Quillmarks.ini", IniText({{"Theme", "~User~"}, {"ThemeFile", ".\\Themes\\Blue.rgb"}}));
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  const RECT client = ClientOnScreen(app.Main());
  const RECT bar{client.left, client.top - GetSystemMetrics(SM_CYMENU), client.right, client.top};
  // The bar's items are filled with the alternate colour and written in the page's text colour.
  EXPECT_TRUE(WaitFor([&] { return Capture::Screen(bar).Count(bar, kBlue.listAlternate) > 200; }))
      << "the menu bar shows no " << ColorText(kBlue.listAlternate);
  EXPECT_GT(Capture::Screen(bar).Count(bar, kBlue.pageText), 20) << "the menu bar's texts are not in the theme";
  // The band, and the empty window below it filled with the toolbar colour.
  Band band = ReadBand(app);
  EXPECT_TRUE(Near(kBlue.toolbar, band.bottom)) << "band ends in " << ColorText(band.bottom);
  EXPECT_EQ(ColorText(kBlue.toolbar), ColorText(EmptyWindowFill(app)));
  SaveShot(Capture::Window(app.Main()), "theme-user-Blue-start");
  RECT r;
  ASSERT_TRUE(app.OpenMenuBarMenu('F', &r));
  EXPECT_TRUE(WaitFor([&] { return Capture::Screen(r).Count(r, kBlue.listAlternate) > 2000; }));
  EXPECT_TRUE(WaitFor([&] { return Capture::Screen(r).Count(r, kBlue.pageText) > 100; }));
  SaveShot(Capture::ProcessWindows(app.Pid()), "theme-user-Blue-start-menu");
  ASSERT_TRUE(app.Key(VK_ESCAPE));
  ASSERT_TRUE(app.Key(VK_ESCAPE));
  ASSERT_TRUE(WaitFor([&] { return !app.FindDialog("#32768"); }));
  ASSERT_TRUE(app.Exit());
  EXPECT_EQ("~User~", IniValue(Get("Quillmarks.ini"), "Theme"));
}

// No pad to load: the unreadable file is reported once, and Classic's colours show.
TEST_F(Themes, MissingUserThemeFileAtAStartWithoutPadIsReportedOnce) {
  Put("Quillmarks.ini", IniText({{"Theme", "~User~"}, {"ThemeFile", ".\\Themes\\Gone.rgb"}}));
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  MessageBoxInfo box;
  ASSERT_TRUE(app.WaitMessageBox(&box, "Error Info :")) << app.DescribeWindows();
  ASSERT_TRUE(app.Answer(box));
  EXPECT_FALSE(app.WaitMessageBox(&box, "Error Info :", 500)) << box.text;
  Band band = ReadBand(app);
  EXPECT_TRUE(Near(GetSysColor(COLOR_BTNSHADOW), band.bottom)) << "band ends in " << ColorText(band.bottom);
  EXPECT_EQ(ColorText(GetSysColor(COLOR_BTNSHADOW)), ColorText(EmptyWindowFill(app)));
  const RECT client = ClientOnScreen(app.Main());
  const RECT bar{client.left, client.top - GetSystemMetrics(SM_CYMENU), client.right, client.top};
  EXPECT_GT(Capture::Screen(bar).Count(bar, kSchemes[0].listAlternate), 200);
  ASSERT_TRUE(app.Exit());
  EXPECT_EQ("~User~", IniValue(Get("Quillmarks.ini"), "Theme"));
}

TEST_F(Themes, MissingUserThemeFileIsReportedAndTheProgramCarriesOn) {
  Put("Quillmarks.ini", IniText({{"Theme", "~User~"}, {"ThemeFile", ".\\Themes\\Gone.rgb"}}));
  const std::string pad = PutPad("Work.qmz", MarkedPad());
  App app(ExePath());
  ASSERT_TRUE(app.Start(pad));
  MessageBoxInfo box;
  ASSERT_TRUE(app.WaitMessageBox(&box, "Error Info :")) << app.DescribeWindows();
  EXPECT_FALSE(box.text.empty());
  ASSERT_TRUE(app.Answer(box));
  EXPECT_FALSE(app.WaitMessageBox(&box, "Error Info :", 500)) << "a second box: " << box.text;
  EXPECT_TRUE(Becomes(50, [&] { return app.ListCount(); }));
  EXPECT_TRUE(Becomes("Quillmarks - [Work.qmz]", [&] { return app.Title(); }));
  ASSERT_TRUE(app.Exit());
  const std::string ini = Get("Quillmarks.ini");
  EXPECT_EQ("~User~", IniValue(ini, "Theme"));
  EXPECT_EQ(".\\Themes\\Gone.rgb", IniValue(ini, "ThemeFile"));
}

}  // namespace
}  // namespace e2e
