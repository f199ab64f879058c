// A small stand-in main window with the same control ids, titles and dialog kinds as
// Quillmarks.exe, so that the end-to-end rig can prove its own mechanics (window search,
// cross-process reads, real keys and clicks, message boxes, file dialogs, a countdown dialog)
// independently of the program under test.
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>

#include <string>
#include <vector>

#include "base/ids.h"

namespace {

// Runs one window in which a list box and a rich edit page share the same area, with one of the
// two shown at a time. MainProc receives every message of that window and hands commands to
// OnCommand, timer ticks to the title change or OnCountdown, and Enter in the list to ShowPage.
// Outcomes are written to status bar part 0, while part 1 tells which view is up, so another
// process can read both. The handles and the countdown are globals that WinMain and the dialog
// code fill on a single thread, and the children must exist before Layout runs.
constexpr int kList = qm::kListId, kPage = qm::kPageId, kSearch = qm::kSearchId, kStatus = qm::kStatusId;
using qm::kCmdExit;
using qm::kCmdToc;
// The rig's own commands, which the program does not have.
constexpr int kCmdMessageBox = 10001, kCmdSave = 10002, kCmdOpen = 10003, kCmdWait = 10004;
constexpr UINT_PTR kTitleTimer = 1, kCountdownTimer = qm::kTimerPleaseWait;

HWND gMain, gList, gPage, gSearch, gStatus;
std::string gArg;
// Ticks left before the wait dialog's button is enabled: set by WaitProc, counted down by
// OnCountdown.
int gCountdown;

using GetFileNameFn = BOOL(WINAPI*)(LPOPENFILENAMEA);

void SetStatus(int part, const std::string& text) {
  SendMessageA(gStatus, SB_SETTEXTA, part, reinterpret_cast<LPARAM>(text.c_str()));
}

std::string PageText() {
  int n = GetWindowTextLengthA(gPage);
  // One byte more than the text, because GetWindowTextA also writes a terminating zero; the resize
  // drops it again.
  std::string s(n + 1, '\0');
  GetWindowTextA(gPage, &s[0], n + 1);
  s.resize(n);
  return s;
}

void Layout() {
  RECT rc;
  GetClientRect(gMain, &rc);
  // A status bar places itself at the bottom of its parent on WM_SIZE and ignores the size passed,
  // so zeros will do.
  SendMessageA(gStatus, WM_SIZE, 0, 0);
  // Parts are given by their right edges, -1 meaning the window's border: with a client width of
  // 384, part 0 ends at 284 and part 1 takes the rest.
  int parts[2] = {rc.right - 100, -1};
  SendMessageA(gStatus, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(parts));
  MoveWindow(gList, 0, 28, rc.right, rc.bottom - 48, TRUE);
  MoveWindow(gPage, 0, 28, rc.right, rc.bottom - 48, TRUE);
  MoveWindow(gSearch, 0, rc.bottom - 41, rc.right, 20, TRUE);
}

void ShowPage() {
  int row = static_cast<int>(SendMessageA(gList, LB_GETCURSEL, 0, 0));
  // LB_GETCURSEL gives -1 when no row is selected; the list then stays up.
  if (row < 0) return;
  ShowWindow(gList, SW_HIDE);
  ShowWindow(gPage, SW_SHOW);
  SetFocus(gPage);
  SetStatus(1, "# " + std::to_string(row + 1));
}

void ShowToc() {
  // With the list already showing, a second call must not rebuild the row from the hidden page's
  // text.
  if (!IsWindowVisible(gPage)) return;
  int row = static_cast<int>(SendMessageA(gList, LB_GETCURSEL, 0, 0));
  std::string text = PageText();
  // Only the page's first line goes into the row: row index 3 with "Milk", CR LF, "Eggs" becomes "
  // 4 : Milk". Without a CR, find gives npos and substr takes the whole text.
  std::string line = " " + std::to_string(row + 1) + " : " + text.substr(0, text.find('\r'));
  // A list box has no message that replaces a string, so the row is deleted and inserted at the
  // same index. Deleting it loses the selection, which is therefore set again.
  SendMessageA(gList, LB_DELETESTRING, row, 0);
  SendMessageA(gList, LB_INSERTSTRING, row, reinterpret_cast<LPARAM>(line.c_str()));
  SendMessageA(gList, LB_SETCURSEL, row, 0);
  ShowWindow(gPage, SW_HIDE);
  ShowWindow(gList, SW_SHOW);
  SetFocus(gList);
  SetStatus(1, "TOC");
}

std::string FileDialog(bool save, const char* title) {
  static HMODULE comdlg = LoadLibraryA("comdlg32.dll");
  auto fn = reinterpret_cast<GetFileNameFn>(reinterpret_cast<void*>(
      GetProcAddress(comdlg, save ? "GetSaveFileNameA" : "GetOpenFileNameA")));
  char path[MAX_PATH] = "";
  OPENFILENAMEA ofn = {};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = gMain;
  ofn.lpstrFilter = "Quillmarks zipped Pad (*.qmz)\0*.qmz\0All Files (*.*)\0*.*\0\0";
  ofn.lpstrFile = path;
  ofn.nMaxFile = MAX_PATH;
  ofn.lpstrTitle = title;
  ofn.lpstrDefExt = "qmz";
  ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
  // Cancelling the dialog gives an empty string, and so does a failed lookup of the function.
  return fn && fn(&ofn) ? path : "";
}

INT_PTR CALLBACK WaitProc(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      gCountdown = 2;
      EnableWindow(GetDlgItem(dlg, 1), FALSE);
      // The timer belongs to the main window, so its ticks reach MainProc; the modal dialog's own
      // message loop dispatches them while the dialog is open.
      SetTimer(gMain, kCountdownTimer, 1000, nullptr);
      return TRUE;
    case WM_COMMAND:
      // 1 is the button; 2 is also the id the dialog manager sends for Escape.
      if (LOWORD(wp) == 1 || LOWORD(wp) == 2) EndDialog(dlg, LOWORD(wp));
      return TRUE;
  }
  return FALSE;
}

// Dialog template in memory: caption "Please wait", a button 1 and a label 2.
void ShowWaitDialog() {
  std::vector<WORD> t(1024 / sizeof(WORD), 0);
  WORD* p = t.data();
  // Each item template must begin on a 4-byte boundary, counted here from the start of the buffer:
  // at offset 50 one zero word is added, giving 52.
  auto align = [&] { while ((reinterpret_cast<ULONG_PTR>(p) - reinterpret_cast<ULONG_PTR>(t.data())) % 4) *p++ = 0; };
  // Copies the terminating zero too, so "Tahoma" takes seven words.
  auto str = [&](const wchar_t* s) { while ((*p++ = *s++)) {} };
  auto* d = reinterpret_cast<DLGTEMPLATE*>(p);
  // DS_SETFONT obliges the template to carry a point size and a typeface name right after the
  // caption.
  d->style = WS_POPUP | WS_BORDER | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
  // Must equal the number of entries in items, or the dialog manager misreads the template.
  d->cdit = 2;
  d->cx = 220;
  d->cy = 94;
  p = reinterpret_cast<WORD*>(d + 1);
  *p++ = 0;  // menu
  *p++ = 0;  // class
  str(L"Please wait");
  *p++ = 8;
  str(L"Tahoma");
  struct Item { DWORD style; short x, y, cx, cy; WORD id; WORD cls; const wchar_t* text; };
  // 0x0080 and 0x0082 are the predefined class atoms for button and static; the 0xFFFF word
  // written before them marks an atom instead of a class name.
  const Item items[] = {
      {WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 80, 67, 70, 22, 1, 0x0080, L"( 2 )"},
      {WS_CHILD | WS_VISIBLE | SS_CENTER, 40, 25, 164, 38, 2, 0x0082,
       L"Please wait :\r\n building new file ..."}};
  for (const Item& it : items) {
    align();
    auto* di = reinterpret_cast<DLGITEMTEMPLATE*>(p);
    di->style = it.style;
    di->x = it.x;
    di->y = it.y;
    di->cx = it.cx;
    di->cy = it.cy;
    di->id = it.id;
    p = reinterpret_cast<WORD*>(di + 1);
    *p++ = 0xFFFF;
    *p++ = it.cls;
    str(it.text);
    *p++ = 0;  // creation data
  }
  // Returns only after EndDialog, so the status text below appears once the dialog has closed.
  DialogBoxIndirectParamA(GetModuleHandleA(nullptr), d, gMain, WaitProc, 0);
  SetStatus(0, "wait dialog closed");
}

void OnCountdown() {
  HWND dlg = FindWindowA("#32770", "Please wait");
  if (!dlg) return;
  // Starting from 2, the first tick leaves 1 and relabels the button; the second leaves 0 and goes
  // on to enable it.
  if (--gCountdown > 0) {
    SetDlgItemTextA(dlg, 1, ("(  " + std::to_string(gCountdown) + " )").c_str());
    return;
  }
  KillTimer(gMain, kCountdownTimer);
  SetDlgItemTextA(dlg, 2, "Your padfile is ready !\r\npress [Space] to use it.");
  SetDlgItemTextA(dlg, 1, "&Okay");
  // Enabled before SetFocus, since a disabled window cannot take the focus.
  EnableWindow(GetDlgItem(dlg, 1), TRUE);
  SetFocus(GetDlgItem(dlg, 1));
}

void OnCommand(int id) {
  switch (id) {
    case kCmdMessageBox: {
      int r = MessageBoxA(gMain, "Something failed.", "Error Info :", 0x50);
      SetStatus(0, "box answered " + std::to_string(r));
      break;
    }
    case kCmdSave: {
      std::string path = FileDialog(true, "Save File");
      // An empty path means nothing was chosen: no file is written, and the status reads "saved "
      // with no name.
      if (!path.empty()) {
        HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD n;
        WriteFile(f, "saved", 5, &n, nullptr);
        CloseHandle(f);
      }
      SetStatus(0, "saved " + path);
      break;
    }
    case kCmdOpen:
      SetStatus(0, "loaded " + FileDialog(false, "Load File"));
      break;
    case kCmdWait:
      ShowWaitDialog();
      break;
    case kCmdToc:
      ShowToc();
      break;
    case kCmdExit:
      // Leads to WM_DESTROY, whose quit message ends the loop in WinMain.
      DestroyWindow(gMain);
      break;
  }
}

LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SIZE:
      // WM_SIZE can arrive while the main window is being created, before there are children to
      // place.
      if (gStatus) Layout();
      return 0;
    case WM_TIMER:
      if (wp == kTitleTimer) {
        // Stopped at its first tick, so the title changes just once, 300 ms after start-up; the
        // rig's search for a title beginning "Quillmarks - [" can succeed only from then on.
        KillTimer(hwnd, kTitleTimer);
        SetWindowTextA(hwnd, ("Quillmarks - [" + (gArg.empty() ? std::string(" --- ") : gArg) + "]").c_str());
      } else if (wp == kCountdownTimer) {
        OnCountdown();
      }
      return 0;
    case WM_COMMAND:
      // Control notifications and menu commands share WM_COMMAND; the list's id with LBN_SELCHANGE
      // in the high word picks out a selection change.
      if (LOWORD(wp) == kList && HIWORD(wp) == LBN_SELCHANGE) {
        SetStatus(0, "row " + std::to_string(SendMessageA(gList, LB_GETCURSEL, 0, 0)));
      } else {
        OnCommand(LOWORD(wp));
      }
      return 0;
    case WM_VKEYTOITEM:
      if (LOWORD(wp) == VK_RETURN) {
        ShowPage();
        // -2 tells the list box that the key was dealt with; -1 below leaves it to the default
        // handling, so arrows, Home and End still move the selection.
        return -2;
      }
      return -1;
    case WM_MEASUREITEM:
      reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->itemHeight = 16;
      return TRUE;
    case WM_DRAWITEM: {
      auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
      // An item of -1 stands for an empty list, which has no row text to fetch.
      if (di->itemID == static_cast<UINT>(-1)) return TRUE;
      bool sel = di->itemState & ODS_SELECTED;
      FillRect(di->hDC, &di->rcItem, GetSysColorBrush(sel ? COLOR_HIGHLIGHT : COLOR_WINDOW));
      char text[256] = "";
      SendMessageA(di->hwndItem, LB_GETTEXT, di->itemID, reinterpret_cast<LPARAM>(text));
      DrawTextA(di->hDC, text, -1, &di->rcItem, DT_SINGLELINE | DT_VCENTER);
      return TRUE;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

}  // namespace

int WINAPI WinMain(HINSTANCE inst, HINSTANCE, LPSTR cmd, int) {
  gArg = cmd;
  while (!gArg.empty() && (gArg.front() == ' ' || gArg.front() == '"')) gArg.erase(0, 1);
  while (!gArg.empty() && (gArg.back() == ' ' || gArg.back() == '"')) gArg.pop_back();
  // Keeps the file name alone: "C:\Pads\Work.qmz", its quotes already stripped, gives Work.qmz for
  // the title.
  if (gArg.rfind('\\') != std::string::npos) gArg = gArg.substr(gArg.rfind('\\') + 1);
  // Loading these libraries registers the status bar and "RichEdit" window classes, so it must
  // come before the children are created.
  LoadLibraryA("comctl32.dll");
  LoadLibraryA("riched32.dll");
  WNDCLASSA wc = {};
  wc.lpfnWndProc = MainProc;
  wc.hInstance = inst;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = "HarnessTarget";
  RegisterClassA(&wc);
  // Titled "Quillmarks" first, like the real program while it starts.
  gMain = CreateWindowA("HarnessTarget", "Quillmarks", WS_OVERLAPPEDWINDOW, 200, 150, 400, 400,
                        nullptr, nullptr, inst, nullptr);
  auto child = [&](const char* cls, DWORD style, int id) {
    // For a child window the menu argument carries the control id, by which GetDlgItem finds it
    // from another process.
    return CreateWindowExA(0, cls, "", WS_CHILD | style, 0, 0, 10, 10, gMain,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), inst, nullptr);
  };
  gList = child("LISTBOX",
                WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_HASSTRINGS |
                    LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT | LBS_WANTKEYBOARDINPUT,
                kList);
  gPage = child("RichEdit", WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN, kPage);
  gSearch = child("EDIT", WS_BORDER, kSearch);
  gStatus = child(STATUSCLASSNAMEA, WS_VISIBLE, kStatus);
  SetWindowTextA(gSearch, "<Search TOC>");
  for (int n = 1; n <= 50; ++n) {
    // Rows 1 to 3 have text, row 2 with a non-ASCII letter; the others stay empty, such as " 4 :
    // ".
    std::string line = " " + std::to_string(n) + " : " + (n == 2 ? "Café" : n <= 3 ? "Row " + std::to_string(n) : "");
    SendMessageA(gList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
  }
  SendMessageA(gList, LB_SETCURSEL, 0, 0);
  Layout();
  SetStatus(0, "Quillmarks ready...");
  SetStatus(1, "TOC");
  ShowWindow(gMain, SW_SHOW);
  SetFocus(gList);
  SetTimer(gMain, kTitleTimer, 300, nullptr);
  MSG m;
  while (GetMessageA(&m, nullptr, 0, 0) > 0) {
    bool ctrlAlt = GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) < 0;
    // Ctrl+Alt+Backspace is caught before dispatch, so it returns to the list from whichever
    // control has the focus and the page never receives the key.
    if ((m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) && m.wParam == VK_BACK && ctrlAlt) {
      ShowToc();
      continue;
    }
    HWND dlg = GetActiveWindow();
    if (dlg && dlg != gMain && IsDialogMessageA(dlg, &m)) continue;
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
  return 0;
}
