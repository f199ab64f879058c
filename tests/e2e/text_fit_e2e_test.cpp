// Every label, button and bar text of a dialog shows its whole text, in both languages: each
// text is measured with the control's own font against the room the control gives it (one
// line, or the lines of a label that wraps; a field's label on one line), and no control
// covers another.
#include "appearance_helpers.h"

#include <commctrl.h>

#include <functional>
#include <set>

namespace e2e {
namespace {

using TextFit = ProgramFolder;

// The room a control gives its text, and whether the text is meant to stay on one line.
struct TextRoom {
  int width = 0, height = 0;
  bool oneLine = true;
  bool prefix = true;  // "&" marks an access key and takes no room
  bool vertical = true;  // the text's height is held to the control's too
  bool caption = false;  // a label naming the field beside it
};

// Group boxes draw their caption over the frame, from a few pixels in.
constexpr int kGroupCaptionInset = 8;

// A label just left of a field, level with it, names the field: it reads on one line, however
// much height it has ("Exporter de la page" over a lone "#" does not name the box beside it).
bool CaptionOfAField(HWND label) {
  RECT l;
  GetWindowRect(label, &l);
  for (HWND c = GetWindow(GetParent(label), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    const std::string kind = WindowClass(c);
    if (!IsWindowVisible(c) || (kind != "Edit" && kind != "ComboBox")) continue;
    RECT f;
    GetWindowRect(c, &f);
    const bool level = f.top < l.bottom && l.top < f.bottom;
    if (level && f.left >= l.right - 2 && f.left <= l.right + 16) return true;
  }
  return false;
}

// False for controls that show no text of their own (pictures, lines, owner-drawn statics).
bool RoomOf(HWND control, TextRoom* room) {
  RECT r;
  GetClientRect(control, &r);
  const LONG style = GetWindowLongW(control, GWL_STYLE);
  room->width = r.right;
  room->height = r.bottom;
  const std::string kind = WindowClass(control);
  if (kind == "Static") {
    switch (style & SS_TYPEMASK) {
      case SS_LEFT: case SS_CENTER: case SS_RIGHT:
        room->oneLine = false;
        room->caption = CaptionOfAField(control);
        break;
      case SS_SIMPLE: case SS_LEFTNOWORDWRAP: break;
      default: return false;
    }
    room->prefix = !(style & SS_NOPREFIX);
    return true;
  }
  // The text the program paints over a progress bar (its window text), on one line.
  if (kind == "msctls_progress32") {
    room->prefix = false;
    return true;
  }
  if (kind != "Button") return false;
  room->oneLine = !(style & BS_MULTILINE);
  room->vertical = false;  // buttons centre their line and have height to spare
  const bool pushLike = style & BS_PUSHLIKE;
  switch (style & BS_TYPEMASK) {
    // The program's hover buttons are owner-drawn push buttons with the same border.
    case BS_PUSHBUTTON: case BS_DEFPUSHBUTTON: case BS_OWNERDRAW:
      room->width -= 8;  // the raised border and the focus frame inside it
      return true;
    case BS_CHECKBOX: case BS_AUTOCHECKBOX: case BS_RADIOBUTTON: case BS_AUTORADIOBUTTON:
    case BS_3STATE: case BS_AUTO3STATE:
      room->width -= pushLike ? 8 : GetSystemMetrics(SM_CXMENUCHECK) + 4;
      return true;
    case BS_GROUPBOX:
      room->width -= 2 * kGroupCaptionInset;
      room->oneLine = true;
      return true;
    default: return false;
  }
}

// "label: text needs N px, has M" for each text of the dialog that does not fit. A text of
// one line must fit the width; a label with room for several lines (or a text broken by the
// program) must fit its lines into the control's height, no word wider than the control; the
// label of a field must fit on one line.
std::vector<std::string> TextsThatDoNotFit(HWND dialog) {
  std::vector<std::string> out;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (!IsWindowVisible(c)) continue;
    TextRoom room;
    if (!RoomOf(c, &room)) continue;
    const std::wstring text = Widen(ControlText(c));
    if (text.empty()) continue;
    // The program's font is described inside it and made again here.
    LoadPrefixFonts();
    LOGFONTW font = {};
    if (!ControlFont(c, &font)) {
      out.push_back(Narrow(text) + ": its font cannot be read");
      continue;
    }
    HFONT made = CreateFontIndirectW(&font);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, made);
    TEXTMETRICW metrics = {};
    GetTextMetricsW(dc, &metrics);
    const bool broken = text.find(L'\n') != std::wstring::npos;
    const bool oneLine = room.oneLine || (!broken && (room.caption || room.height < 2 * metrics.tmHeight));
    const UINT prefix = room.prefix ? 0 : DT_NOPREFIX;
    RECT need = {0, 0, oneLine ? 0 : room.width, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &need,
              DT_CALCRECT | DT_EXPANDTABS | prefix | (oneLine ? DT_SINGLELINE : DT_WORDBREAK));
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(made);
    std::string what = Narrow(text);
    for (char& ch : what)
      if (ch == '\r' || ch == '\n') ch = ' ';
    const std::string in = " (" + Narrow(font.lfFaceName) + " " + std::to_string(font.lfHeight) +
                           (font.lfWeight >= FW_BOLD ? " bold)" : ")");
    if (need.right > room.width)
      out.push_back(what + in + ": needs " + std::to_string(need.right) + " px, has " + std::to_string(room.width));
    else if (room.vertical && need.bottom > room.height)
      out.push_back(what + in + ": needs " + std::to_string(need.bottom) + " px high, has " + std::to_string(room.height));
  }
  return out;
}

// A hung program fails the test instead of holding it.
int TabCount(HWND tab) {
  DWORD_PTR count = 0;
  if (!SendMessageTimeoutW(tab, TCM_GETITEMCOUNT, 0, 0, SMTO_ABORTIFHUNG, 5000, &count)) return -1;
  return static_cast<int>(count);
}

// "tabs: ..." when the last tab of a tab control runs past its end (the control then shows
// scroll arrows over it).
std::vector<std::string> TabsThatDoNotFit(HWND dialog) {
  std::vector<std::string> out;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (WindowClass(c) != "SysTabControl32" || !IsWindowVisible(c)) continue;
    const int count = TabCount(c);
    RECT client, last;
    GetClientRect(c, &client);
    if (count > 0 && TabItemRect(c, count - 1, &last) && last.right > client.right)
      out.push_back("tabs: the last ends at " + std::to_string(last.right) + " of " + std::to_string(client.right));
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
    // An empty static is a surface (a gauge and its fill), which labels may lie beside.
    if (kind == "Static" && ControlText(c).empty()) continue;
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

// A state of a window whose texts differ from the one it opens in, reached from the state
// before it.
struct FitState {
  const char* name;
  std::function<::testing::AssertionResult(const App&, HWND)> reach;
};

// Every window the menus open, by its caption in each language. Tab pages are visited without
// being listed.
struct FitWindow {
  const char* name;
  int command;
  const char* english;
  const char* french;
  std::vector<FitState> states;
};

// Clicks a control as a user would (a posted BM_CLICK also toggles check boxes and radio
// buttons) and waits until `done` holds.
::testing::AssertionResult ClickUntil(HWND window, int id, const std::function<bool()>& done) {
  HWND control = GetDlgItem(window, id);
  if (!control || !IsWindowVisible(control) || !IsWindowEnabled(control))
    return ::testing::AssertionFailure() << "control " << id << " is missing, hidden or disabled";
  PostMessageW(control, BM_CLICK, 0, 0);
  if (WaitFor(done)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "nothing changed after a click on control " << id;
}

// A click that changes the text of another control.
FitState TextChange(const char* name, int click, int changed) {
  return {name, [=](const App&, HWND w) {
            const std::string before = ControlText(GetDlgItem(w, changed));
            return ClickUntil(w, click, [=] { return ControlText(GetDlgItem(w, changed)) != before; });
          }};
}

std::vector<FitWindow> FitWindows() {
  namespace rec = qm::recorder_window;
  namespace ex = qm::export_dialog;
  return {
      {"options", qm::kCmdOptions, "Options", "Options", {}},
      {"export", qm::kCmdExport, "Export Notes", "Exporter Notes",
       {{"written", [](const App&, HWND w) {
           const std::string waiting = ControlText(GetDlgItem(w, ex::kStatus));
           ::testing::AssertionResult set = SetEditText(w, ex::kFirst, "1");
           if (set) set = SetEditText(w, ex::kLast, "2");
           if (set) set = PressButton(w, ex::kProceed);
           if (!set) return set;
           if (WaitFor([&] { return ControlText(GetDlgItem(w, ex::kStatus)) != waiting; }))
             return ::testing::AssertionSuccess();
           return ::testing::AssertionFailure() << "the export reports nothing";
         }}}},
      {"properties", qm::kCmdProperties, "PadFile Infos", "Infos Bloc-Notes",
       {{"ratio", [](const App&, HWND w) {
           // The bar's text comes a moment after the window.
           if (WaitFor([&] { return !ControlText(GetDlgItem(w, qm::properties_dialog::kRatio)).empty(); }))
             return ::testing::AssertionSuccess();
           return ::testing::AssertionFailure() << "the bar shows no ratio";
         }}}},
      {"user-themes", qm::kCmdUserThemes, "User Themes", "Vos Thèmes", {}},
      {"recent", qm::kCmdManageRecent, "Manage MRU Files", "Gérer Fichiers Récents", {}},
      {"contacts", qm::kCmdContacts, "Contacts", "Contacts", {}},
      {"password", qm::kCmdPassword, "Password Generator", "Générateur Mot de Passe", {}},
      {"snapshot", qm::kCmdSnapshot, "Snapshot", "Snapshot", {}},
      {"loupe", qm::kCmdLoupe, "Screen Loupe", "Screen Loupe", {}},
      {"aes", qm::kCmdAesCrypt, "AES Encryption / Decryption", "AES Encryption / Décryption", {}},
      {"recorder", qm::kCmdRecorder, "Recorder", "Recorder",
       {{"options", [](const App&, HWND w) {
           return ClickUntil(w, rec::kOptionsPage, [=] { return IsWindowVisible(GetDlgItem(w, rec::kWavSpec)) != 0; });
         }},
        TextChange("radio", rec::kRadio, rec::kWavSpec), TextChange("phone", rec::kPhone, rec::kWavSpec),
        TextChange("audio-cd", rec::kAudioCd, rec::kWavSpec), TextChange("preset-2", rec::kNext, rec::kPreset),
        TextChange("preset-3", rec::kNext, rec::kPreset)}},
  };
}

// What does not fit in the window as it shows now, each line headed by where it is.
void CheckFit(HWND window, const std::string& where, std::vector<std::string>* misfits) {
  for (const std::string& m : TextsThatDoNotFit(window)) misfits->push_back(where + ": " + m);
  for (const std::string& m : OverlappingControls(window)) misfits->push_back(where + ": overlap " + m);
  for (const std::string& m : TabsThatDoNotFit(window)) misfits->push_back(where + ": " + m);
  SaveShot(Capture::Window(window), "fit-" + where);
}

HWND TabControlOf(HWND window) {
  for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (WindowClass(c) == "SysTabControl32") return c;
  return nullptr;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += "\n  " + l;
  return all;
}

// Each window of the program, on each of its pages, in both languages: every label, button
// and tab shows its whole text.
TEST_F(TextFit, EveryWindowShowsItsWholeTextsInBothLanguages) {
  PadImage pad;
  pad.SetText(1, "some text");
  for (const char* language : {"1", "0"}) {
    const bool english = language[0] == '1';
    const std::string lang = english ? "en" : "fr";
    SCOPED_TRACE(lang);
    const std::string padfile = PutPad("Work.qmz", pad);
    // Each language exports into a folder of its own, so that no file is there to replace.
    const std::string exported = Path("Export-" + lang + "\\");
    ASSERT_TRUE(CreateDirectoryA(exported.c_str(), nullptr));
    Put("Quillmarks.ini", IniText({{"EnglishLang", language}, {"MRU 1", padfile}, {"ExportDir", exported}}));
    PutHelper("AESCmd.exe");  // without it the encryption window does not open
    App app(ExePath());
    ASSERT_TRUE(app.Start("\"" + padfile + "\""));
    std::vector<std::string> misfits;
    for (const FitWindow& w : FitWindows()) {
      const std::string caption = english ? w.english : w.french;
      const std::string where = lang + "-" + w.name;
      app.Command(w.command);
      HWND window = app.WaitDialog(caption);
      if (!window) {
        misfits.push_back(where + ": no window \"" + caption + "\" " + app.DescribeWindows());
        continue;
      }
      ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(window) != 0; }));
      if (HWND tabs = TabControlOf(window)) {
        const int pages = TabCount(tabs);
        ASSERT_GT(pages, 0) << where;
        for (int page = 0; page < pages; ++page) {
          ASSERT_TRUE(ClickTabOf(app, tabs, page)) << where;
          CheckFit(window, where + "-" + std::to_string(page + 1), &misfits);
        }
      } else {
        CheckFit(window, where, &misfits);
      }
      for (const FitState& state : w.states) {
        ASSERT_TRUE(state.reach(app, window)) << where << "-" << state.name;
        CheckFit(window, where + "-" + state.name, &misfits);
      }
      PostMessageW(window, WM_CLOSE, 0, 0);
      ASSERT_TRUE(WaitFor([&] { return !IsWindow(window) || !IsWindowVisible(window); })) << where << " stays open";
    }

    // The Please wait window of a new pad, while it counts down and once the pad is ready.
    app.Command(qm::kCmdNewPad);
    ASSERT_TRUE(app.SubmitFileDialog(english ? "Save File" : "Enregistrer Fichier", Path("New-" + lang + ".qmz")));
    HWND wait = app.WaitDialog(english ? "Please wait" : "Patientez SVP");
    ASSERT_TRUE(wait) << app.DescribeWindows();
    CheckFit(wait, lang + "-please-wait", &misfits);
    HWND ready = GetDlgItem(wait, 1);
    ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(ready) != 0; }, 8000));
    CheckFit(wait, lang + "-please-wait-ready", &misfits);
    ASSERT_TRUE(PressButton(wait, 1));
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(wait) || !IsWindowVisible(wait); }));

    EXPECT_TRUE(misfits.empty()) << misfits.size() << " misfits:" << Lines(misfits);
    ASSERT_TRUE(app.Exit());
  }
}

// The Options window's hint box shows a text for the control under the pointer, broken into
// the lines its box has room for: each text fits.
TEST_F(TextFit, OptionsHintsFitTheirBoxInBothLanguages) {
  using qm::options_dialog::kHint;
  for (const char* language : {"1", "0"}) {
    SCOPED_TRACE(language);
    Put("Quillmarks.ini", IniText({{"EnglishLang", language}}));
    App app(ExePath());
    ASSERT_TRUE(app.Start());
    app.Command(qm::kCmdOptions);
    HWND dialog = app.WaitDialog("Options");
    ASSERT_TRUE(dialog) << app.DescribeWindows();
    HWND hint = GetDlgItem(dialog, kHint);
    ASSERT_TRUE(hint);
    std::vector<HWND> pointed;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
      if (c != hint && IsWindowVisible(c) && WindowClass(c) != "SysTabControl32") pointed.push_back(c);
    ASSERT_GE(pointed.size(), 12u);
    std::set<std::string> misfits;
    int hints = 0;
    size_t longest = 0;
    std::string shown = ControlText(hint);
    for (HWND c : pointed) {
      const RECT r = ClientOnScreen(c);
      ASSERT_TRUE(MovePointer((r.left + r.right) / 2, (r.top + r.bottom) / 2));
      // Controls without a hint of their own leave the last one or show the default.
      if (WaitFor([&] { return ControlText(hint) != shown; }, 1000)) {
        shown = ControlText(hint);
        ++hints;
        if (shown.size() > longest) {
          longest = shown.size();
          SaveShot(Capture::Window(dialog), std::string("fit-options-longest-hint-") + language);
        }
      }
      for (const std::string& m : TextsThatDoNotFit(dialog)) misfits.insert(m);
    }
    ASSERT_TRUE(MovePointer(2, 2));
    EXPECT_GE(hints, 8) << "the hint box did not follow the pointer";
    EXPECT_TRUE(misfits.empty()) << misfits.size() << " misfits:"
                                 << Lines(std::vector<std::string>(misfits.begin(), misfits.end()));
    PostMessageW(dialog, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }));
    ASSERT_TRUE(app.Exit());
  }
}

// The measure is only as good as the font it is taken in: the fonts read from the program are
// the ones its layouts ask for, not this process's defaults.
TEST_F(TextFit, FontsAreReadFromTheProgram) {
  using qm::options_dialog::kAlphablend, qm::options_dialog::kBehaviour, qm::options_dialog::kVersion;
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  app.Command(qm::kCmdOptions);
  HWND dialog = app.WaitDialog("Options");
  ASSERT_TRUE(dialog) << app.DescribeWindows();
  const struct {
    int id;
    const wchar_t* face;
    int height;  // pixels of the character cell, as the font is asked for
    bool bold;
  } cases[] = {
      {kBehaviour, L"Tahoma", -11, true},
      {kAlphablend, L"Tahoma", -11, false},
      {kVersion, L"Verdana", -11, true},  // set while the window opens, over the table's font
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    LOGFONTW font = {};
    ASSERT_TRUE(ControlFont(GetDlgItem(dialog, c.id), &font));
    EXPECT_EQ(std::wstring(c.face), std::wstring(font.lfFaceName));
    EXPECT_EQ(c.height, font.lfHeight);
    EXPECT_EQ(c.bold, font.lfWeight >= FW_BOLD) << font.lfWeight;
  }
  PostMessageW(dialog, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }));
  ASSERT_TRUE(app.Exit());
}

}  // namespace
}  // namespace e2e
