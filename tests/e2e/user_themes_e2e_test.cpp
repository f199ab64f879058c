// The User Themes window end to end: a colour picked in the system colour dialog, saved as a
// theme file, listed, applied to the table of contents (read from the screen), modified and
// deleted, and the names the program refuses.
#include "appearance_helpers.h"

namespace e2e {
namespace {

using namespace qm::user_themes_dialog;

class UserThemes : public ProgramFolder {};

::testing::AssertionResult SetText(HWND dialog, int id, const std::string& text) {
  HWND edit = GetDlgItem(dialog, id);
  if (!edit) return ::testing::AssertionFailure() << "no control " << id;
  std::wstring wide = Widen(text);
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()), SMTO_ABORTIFHUNG, 5000, &ignored);
  return ControlText(edit) == text ? ::testing::AssertionSuccess()
                                   : ::testing::AssertionFailure() << "box " << id << " reads " << ControlText(edit);
}

std::vector<std::string> ListTexts(HWND list) {
  std::vector<std::string> rows;
  int n = int(SendMessageW(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    std::wstring buf(size_t(SendMessageW(list, LB_GETTEXTLEN, WPARAM(i), 0)) + 1, L'\0');
    SendMessageW(list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(&buf[0]));
    buf.resize(wcslen(buf.c_str()));
    rows.push_back(Narrow(buf));
  }
  return rows;
}

// Presses a swatch and answers the system colour dialog with a colour typed into its red,
// green and blue boxes.
::testing::AssertionResult PickColor(const App& app, HWND dialog, int swatch, COLORREF color) {
  auto pressed = PressButton(dialog, swatch);
  if (!pressed) return pressed;
  HWND picker = app.WaitDialog("Color");
  if (!picker) return ::testing::AssertionFailure() << "no colour dialog; windows: " << app.DescribeWindows();
  const int boxes[3] = {706, 707, 708};  // red, green, blue
  for (int i = 0; i < 3; ++i) {
    auto set = SetText(picker, boxes[i], std::to_string((color >> (8 * i)) & 0xFF));
    if (!set) return set;
  }
  PostMessageW(picker, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  if (!WaitFor([&] { return !IsWindow(picker) || !IsWindowVisible(picker); }))
    return ::testing::AssertionFailure() << "colour dialog stayed open";
  return ::testing::AssertionSuccess();
}

// A list row chosen as the list reports a user's choice.
::testing::AssertionResult SelectRow(HWND dialog, int id, int row) {
  HWND list = GetDlgItem(dialog, id);
  SendMessageW(list, LB_SETCURSEL, WPARAM(row), 0);
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
  if (SendMessageW(list, LB_GETCURSEL, 0, 0) != row) return ::testing::AssertionFailure() << "row " << row << " not selected";
  return ::testing::AssertionSuccess();
}

int PixelsOf(HWND control, COLORREF color) {
  RECT r = ClientOnScreen(control);
  return Capture::Screen(r).Count(r, color);
}

// The second tab, clicked where it lies: a program's own selection would not notify.
::testing::AssertionResult ShowThemesPage(const App& app, HWND dialog) {
  HWND tabs = GetDlgItem(dialog, kTabs);
  RECT r;
  GetClientRect(tabs, &r);
  for (int x : {150, 130, 170, 110}) {
    auto clicked = app.Click(tabs, x, 10);
    if (!clicked) return clicked;
    if (WaitFor([&] { return IsWindowVisible(GetDlgItem(dialog, kThemes)); }, 2000)) return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "the Available Themes page did not show";
}

TEST_F(UserThemes, SavedAppliedListedModifiedAndDeletedThemeGivesFilesAndColours) {
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  app.Command(qm::kCmdUserThemes);
  HWND dialog = app.WaitDialog("User Themes");
  ASSERT_TRUE(dialog) << app.DescribeWindows();
  HWND elements = GetDlgItem(dialog, kElements);
  EXPECT_TRUE(WaitFor([&] { return PixelsOf(elements, Rgb(176, 196, 222)) > 500; })) << "rows not in their colours";
  EXPECT_TRUE(WaitFor([&] { return PixelsOf(GetDlgItem(dialog, kBackSwatch), Rgb(0, 0, 0)) > 500; }))
      << "the swatch does not show the list text colour";
  SaveShot(Capture::Window(dialog), "user-themes-new");

  // Row 1 (the list's own rows) is selected by a click on it.
  // Row 1: the list's own background.
  ASSERT_TRUE(SelectRow(dialog, kElements, 1));
  const COLORREF teal = Rgb(0, 128, 128);
  ASSERT_TRUE(PickColor(app, dialog, kBackSwatch, teal));
  EXPECT_TRUE(WaitFor([&] { return PixelsOf(GetDlgItem(dialog, kBackSwatch), teal) > 500; }));
  EXPECT_TRUE(WaitFor([&] { return PixelsOf(elements, teal) > 500; })) << "row 1 not repainted";

  HWND save = GetDlgItem(dialog, kSave);
  EXPECT_FALSE(IsWindowEnabled(save));
  ASSERT_TRUE(SetText(dialog, kName, "Ocean"));
  ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(save) != FALSE; }));
  ASSERT_TRUE(PressButton(dialog, kSave));
  ASSERT_TRUE(WaitFor([&] { return Has("Themes\\Ocean.rgb"); }));
  EXPECT_TRUE(WaitFor([&] { return SplitCrLf(Get("Themes\\Ocean.rgb")).size() >= 10; }));
  std::vector<std::string> lines = SplitCrLf(Get("Themes\\Ocean.rgb"));
  ASSERT_GE(lines.size(), 10u);
  EXPECT_EQ(lines[0], std::to_string(teal));
  EXPECT_EQ(lines[1], std::to_string(Rgb(255, 255, 224)));  // Classic's alternate row kept
  Put("Themes\\Abyss.rgb", "0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n16777215\r\n0\r\n16777215\r\n0\r\n");

  ASSERT_TRUE(ShowThemesPage(app, dialog));
  HWND themes = GetDlgItem(dialog, kThemes);
  EXPECT_EQ(ListTexts(themes), (std::vector<std::string>{"Abyss.rgb", "Ocean.rgb"}));
  EXPECT_EQ(ControlText(GetDlgItem(dialog, kName)), "Abyss");
  SaveShot(Capture::Window(dialog), "user-themes-available");

  // Select Ocean and apply it: the list's background turns teal.
  ASSERT_TRUE(SelectRow(dialog, kThemes, 1));
  ASSERT_TRUE(WaitFor([&] { return ControlText(GetDlgItem(dialog, kName)) == "Ocean"; }));
  ASSERT_TRUE(PressButton(dialog, kApply));
  HWND list = app.Control(qm::kListId);
  EXPECT_TRUE(WaitFor([&] { return PixelsOf(list, teal) > 2000; })) << "the table of contents is not teal";
  EXPECT_TRUE(WaitFor([&] {
    return IniValue(Get("Quillmarks.ini"), "ThemeFile") == ".\\Themes\\Ocean.rgb";
  })) << Get("Quillmarks.ini");

  // Modify: another colour for the same row, written under the loaded name.
  const COLORREF plum = Rgb(142, 69, 133);
  ASSERT_TRUE(SelectRow(dialog, kElements, 1));
  ASSERT_TRUE(PickColor(app, dialog, kBackSwatch, plum));
  ASSERT_TRUE(PressButton(dialog, kModify));
  EXPECT_TRUE(WaitFor([&] { return SplitCrLf(Get("Themes\\Ocean.rgb")).front() == std::to_string(plum); }));

  // Delete both; the buttons then have nothing to act on.
  ASSERT_TRUE(PressButton(dialog, kDelete));
  ASSERT_TRUE(WaitFor([&] { return !Has("Themes\\Ocean.rgb"); }));
  EXPECT_TRUE(WaitFor([&] { return ListTexts(themes) == std::vector<std::string>{"Abyss.rgb"}; }));
  ASSERT_TRUE(PressButton(dialog, kDelete));
  ASSERT_TRUE(WaitFor([&] { return !Has("Themes\\Abyss.rgb"); }));
  EXPECT_TRUE(WaitFor([&] { return !IsWindowEnabled(GetDlgItem(dialog, kApply)); }));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kDelete)));

  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }));
  ASSERT_TRUE(app.Exit());
  EXPECT_EQ(IniValue(Get("Quillmarks.ini"), "Theme"), "~User~");
}

TEST_F(UserThemes, NamesThatAreNotOneFileAreRefusedWithTheErrorBox) {
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  app.Command(qm::kCmdUserThemes);
  HWND dialog = app.WaitDialog("User Themes");
  ASSERT_TRUE(dialog);
  for (const char* name : {"..\\Escaped", "NUL"}) {
    ASSERT_TRUE(SetText(dialog, kName, name));
    ASSERT_TRUE(PressButton(dialog, kSave));
    MessageBoxInfo box;
    ASSERT_TRUE(app.WaitMessageBox(&box, "Error Info :")) << name;
    ASSERT_TRUE(app.Answer(box));
  }
  EXPECT_FALSE(Has("Escaped.rgb"));
  EXPECT_FALSE(Has("Themes\\NUL.rgb"));
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }));
  ASSERT_TRUE(app.Exit());
  EXPECT_EQ(IniValue(Get("Quillmarks.ini"), "Theme"), "Classic");
}

}  // namespace
}  // namespace e2e
