// Every label and button of a dialog shows its whole text on one line, in both languages: each
// text is measured with the control's own font against the room the control gives it, and no
// control covers another.
#include "harness.h"

namespace e2e {
namespace {

using TextFit = ProgramFolder;

// The room for text inside a control: push buttons keep their border and focus frame, check
// boxes and radio buttons their box and its gap.
int TextRoom(HWND control) {
  RECT r;
  GetClientRect(control, &r);
  const LONG style = GetWindowLongW(control, GWL_STYLE);
  if (WindowClass(control) != "Button") return r.right;
  switch (style & BS_TYPEMASK) {
    case BS_PUSHBUTTON: case BS_DEFPUSHBUTTON: return r.right - 8;
    case BS_CHECKBOX: case BS_AUTOCHECKBOX: case BS_RADIOBUTTON: case BS_AUTORADIOBUTTON:
    case BS_3STATE: case BS_AUTO3STATE:
      return r.right - GetSystemMetrics(SM_CXMENUCHECK) - 4;
    default: return -1;  // group boxes and owner-drawn buttons lay out their own text
  }
}

// "label: text needs N px, has M" for each text of the dialog that does not fit.
std::vector<std::string> TextsThatDoNotFit(HWND dialog) {
  std::vector<std::string> out;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    const std::string kind = WindowClass(c);
    if ((kind != "Static" && kind != "Button") || !IsWindowVisible(c)) continue;
    if (kind == "Static" && (GetWindowLongW(c, GWL_STYLE) & SS_TYPEMASK) > SS_RIGHT) continue;
    const std::wstring text = Widen(ControlText(c));
    const int room = TextRoom(c);
    if (text.empty() || room < 0) continue;
    // The font handle belongs to the program; its description is read here and made again.
    LOGFONTW font = {};
    HFONT own = reinterpret_cast<HFONT>(SendMessageW(c, WM_GETFONT, 0, 0));
    if (!own || !GetObjectW(own, sizeof font, &font)) {
      font.lfHeight = -MulDiv(8, 96, 72);
      wcscpy(font.lfFaceName, L"Tahoma");
    }
    HFONT made = CreateFontIndirectW(&font);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, made);
    RECT need = {0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &need, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(made);
    if (need.right > room)
      out.push_back(Narrow(text) + ": needs " + std::to_string(need.right) + " px, has " +
                    std::to_string(room));
  }
  return out;
}

// "a / b" for each two visible texts or fields of the dialog whose rectangles overlap.
std::vector<std::string> OverlappingControls(HWND dialog) {
  std::vector<HWND> controls;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    const std::string kind = WindowClass(c);
    if (!IsWindowVisible(c) || (kind != "Static" && kind != "Button" && kind != "Edit")) continue;
    if (kind == "Static" && (GetWindowLongW(c, GWL_STYLE) & SS_TYPEMASK) > SS_RIGHT) continue;
    if (kind == "Button" && (GetWindowLongW(c, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX) continue;
    controls.push_back(c);
  }
  std::vector<std::string> out;
  for (size_t i = 0; i < controls.size(); ++i)
    for (size_t j = i + 1; j < controls.size(); ++j) {
      RECT a, b, both;
      GetWindowRect(controls[i], &a);
      GetWindowRect(controls[j], &b);
      if (IntersectRect(&both, &a, &b))
        out.push_back(ControlText(controls[i]) + " / " + ControlText(controls[j]));
    }
  return out;
}

struct FitCase {
  const char* language;  // the EnglishLang setting
  WORD key;
  const char* title;
};

TEST_F(TextFit, FindAndReplaceShowWholeTextsInBothLanguages) {
  const FitCase cases[] = {
      {"1", 'F', "Find :"},
      {"1", 'H', "Find and Replace :"},
      {"0", 'F', "Chercher :"},
      {"0", 'H', "Chercher et Remplacer :"},
  };
  PadImage pad;
  pad.SetText(1, "some text");
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.title);
    Put("Quillmarks.ini", IniText({{"EnglishLang", c.language}}));
    App app(ExePath());
    ASSERT_TRUE(app.Start(PutPad("Work.qmz", pad)));
    ASSERT_TRUE(app.OpenSelectedNote());
    ASSERT_TRUE(app.Key(c.key, kCtrl | kAlt));
    HWND dialog = app.WaitDialog(c.title);
    ASSERT_TRUE(dialog) << app.DescribeWindows();
    EXPECT_EQ(std::vector<std::string>(), TextsThatDoNotFit(dialog));
    EXPECT_EQ(std::vector<std::string>(), OverlappingControls(dialog));
    ASSERT_TRUE(app.Key(VK_ESCAPE, kNone, dialog));
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }));
    ASSERT_TRUE(app.Exit());
  }
}

}  // namespace
}  // namespace e2e
