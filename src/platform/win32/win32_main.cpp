// The process entry, the main window procedure and its message crackers: each message is
// turned into plain values and handed to the dispatcher.
#include "notebook/page.h"
#include "notebook/toc.h"
#include "pad/pad.h"
#include "platform/win32/win32.h"

#include <zlib.h>
// After win32.h: it takes back the system's A/W names that the interfaces share.
#include "appearance/owner_menus.h"
#include "settings/settings.h"
#include "shell/commands.h"
#include "shell/dispatch.h"
#include "base/ids.h"
#include "shell/main_window.h"
#include "ui/shell_state.h"
#include "shell/startup.h"

namespace qm::win32 {

static WNDPROC g_listProc = nullptr, g_searchProc = nullptr, g_statusProc = nullptr;

// The status bar keeps its texts and icons; the program paints it when it has a colour.
static LRESULT CALLBACK StatusProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp) {
  // A WM_PAINT with a device context is the program asking for the system's own drawing.
  if (message == WM_PAINT && !wp && TheWindow().PaintStatusBar(hwnd)) return 0;
  if (message == WM_ERASEBKGND && (TheWindow().statusBack != kDefaultColor || TheWindow().progressShown)) return 1;
  if (message == WM_MOUSEMOVE) {
    MSG move{};
    move.hwnd = hwnd, move.message = message, move.wParam = wp, move.lParam = lp;
    move.time = DWORD(GetMessageTime());
    move.pt = POINT{short(LOWORD(lp)), short(HIWORD(lp))};
    ClientToScreen(hwnd, &move.pt);
    TheWindow().StatusPointerMoved(move);
  }
  return CallWindowProcA(g_statusProc, hwnd, message, wp, lp);
}

// The list reports right clicks with the row under the mouse.
static LRESULT CALLBACK ListProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp) {
  if (message == WM_RBUTTONDOWN) {
    LRESULT hit = SendMessageA(hwnd, LB_ITEMFROMPOINT, 0, lp);
    if (HIWORD(hit) == 0) {
      SendMessageA(hwnd, LB_SETCURSEL, LOWORD(hit), 0);
      POINT p{(short)LOWORD(lp), (short)HIWORD(lp)};
      MapWindowPoints(hwnd, TheWindow().hwnd, &p, 1);
      OnListRightClick(int(LOWORD(hit)), p.x, p.y);
    }
    return 0;
  }
  // Every row begins with a blank, so the list's type-ahead took the blank of Ctrl+Space for
  // "the next row" and moved the selection: the table of contents has no type-ahead.
  if (message == WM_CHAR) return 0;
  return CallWindowProcA(g_listProc, hwnd, message, wp, lp);
}

// The search box reports Enter to the window (kCodeSearchEnter) and keeps Tab out.
static LRESULT CALLBACK SearchProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp) {
  if (message == WM_KEYDOWN && wp == VK_RETURN) {
    OnControlEvent(kSearchId, kCodeSearchEnter);
    return 0;
  }
  if (message == WM_CHAR && (wp == '\r' || wp == '\t')) return 0;
  if (message == WM_GETDLGCODE) return DLGC_WANTALLKEYS | CallWindowProcA(g_searchProc, hwnd, message, wp, lp);
  return CallWindowProcA(g_searchProc, hwnd, message, wp, lp);
}

// finish: release the drop (the page's own drop handling releases it itself).
static std::vector<std::string> DroppedFiles(HDROP drop, bool finish = true) {
  std::vector<std::string> files;
  UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    wchar_t name[MAX_PATH * 4];
    if (DragQueryFileW(drop, i, name, MAX_PATH * 4)) {
      std::string path;
      if (!AnsiPath(name, path)) {
        ShowUnusableName(path);
        continue;
      }
      DWORD attributes = GetFileAttributesA(path.c_str());
      if (attributes != INVALID_FILE_ATTRIBUTES && attributes & FILE_ATTRIBUTE_DIRECTORY) path += "\\";
      files.push_back(path);
    }
  }
  if (finish) DragFinish(drop);
  return files;
}

static LRESULT CALLBACK MainProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp);

}  // namespace qm::win32

namespace qm::win32 {

static LRESULT CALLBACK MainProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp) {
  Window& w = TheWindow();
  switch (message) {
    case WM_COMMAND: {
      int id = LOWORD(wp), code = HIWORD(wp);
      // From a menu (0) or an accelerator (1); the page not yet made reports its changes
      // without a window.
      if (lp == 0 && code <= 1) {
        OnCommand(id);  // menu or accelerator
      } else if (!TheWindow().ChevronClicked(HWND(lp))) {
        OnControlEvent(id, code);
      }
      return 0;
    }
    case WM_NOTIFY: {
      const NMHDR* h = reinterpret_cast<const NMHDR*>(lp);
      if (h->code == TTN_GETDISPINFOA) {
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(lp);
        auto it = w.tooltips.find(int(h->idFrom));
        if (it != w.tooltips.end()) info->lpszText = const_cast<char*>(it->second.c_str());
        return 0;
      }
      if (h->code == TBN_DROPDOWN) {
        OnControlEvent(reinterpret_cast<const NMTOOLBARA*>(lp)->iItem, kCodeClick);
        return TBDDRET_DEFAULT;
      }
      if (h->idFrom == kPageId && h->code == EN_DROPFILES) {
        // Files dropped on the page take the window's way; the page inserts nothing itself.
        OnDropFiles(DroppedFiles(HDROP(reinterpret_cast<const ENDROPFILES*>(lp)->hDrop), false));
        return 0;
      }
      if (h->idFrom == kPageId && h->code == EN_MSGFILTER) {
        const auto* f = reinterpret_cast<const MSGFILTER*>(lp);
        POINT p{(short)LOWORD(f->lParam), (short)HIWORD(f->lParam)};
        MapWindowPoints(ThePage().hwnd, hwnd, &p, 1);
        OnPageInput(int(f->msg), int(f->wParam), p.x, p.y);
        return 0;
      }
      return 0;
    }
    // Owner-drawn items have no text the system could search for their access keys.
    case WM_MENUCHAR: return MenuAccessKey(HMENU(lp), char(LOWORD(wp)));
    case WM_VKEYTOITEM:
      if (HWND(lp) == TheList().hwnd) OnListKey();
      return -1;
    case WM_MEASUREITEM: {
      auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
      if (m->CtlType == ODT_MENU) {
        // An item not found keeps the system's size; the title is left alone, since a second
        // copy finds this window by it.
        const OwnerItem* kept = OwnerMenuItem(m->itemData);
        if (!kept) return TRUE;
        MenuItemState item;
        item.id = kept->id, item.text = kept->text, item.separator = kept->separator, item.byDefault = kept->byDefault;
        HDC dc = GetDC(nullptr);
        MenuCanvas* canvas = NewMenuCanvas(dc);
        MenuItemSize size = MeasureMenuItem(*canvas, item);
        delete canvas;
        ReleaseDC(nullptr, dc);
        m->itemWidth = UINT(std::max(0, size.width));
        m->itemHeight = UINT(size.height);
        return TRUE;
      }
      if (m->CtlID == kListId) {
        HDC dc = GetDC(TheList().hwnd);
        HGDIOBJ old = SelectObject(dc, HGDIOBJ(SendMessageA(TheList().hwnd, WM_GETFONT, 0, 0)));
        TEXTMETRICA tm;
        GetTextMetricsA(dc, &tm);
        SelectObject(dc, old);
        ReleaseDC(TheList().hwnd, dc);
        m->itemHeight = UINT(tm.tmHeight + 2);
        return TRUE;
      }
      break;
    }
    case WM_DRAWITEM: {
      auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
      if (d->CtlType == ODT_MENU) {
        const OwnerItem* kept = OwnerMenuItem(d->itemData);
        if (!kept) return TRUE;
        MenuItemState item;
        item.id = kept->id, item.text = kept->text, item.separator = kept->separator, item.icon = kept->icon;
        item.byDefault = kept->byDefault;
        item.selected = (d->itemState & ODS_SELECTED) != 0;
        item.grayed = (d->itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
        item.checked = (d->itemState & ODS_CHECKED) != 0;
        item.left = d->rcItem.left, item.top = d->rcItem.top, item.right = d->rcItem.right, item.bottom = d->rcItem.bottom;
        MenuCanvas* canvas = NewMenuCanvas(d->hDC);
        DrawMenuItem(*canvas, item);
        delete canvas;
        return TRUE;
      }
      if (d->CtlID == kListId) {
        TheList().DrawItem(*d);
        return TRUE;
      }
      break;
    }
    case WM_CTLCOLORLISTBOX:
      if (HWND(lp) == TheList().hwnd && TheList().backBrush) return LRESULT(TheList().backBrush);
      break;
    case WM_CTLCOLOREDIT: {
      int id = GetDlgCtrlID(HWND(lp));
      auto it = w.editColors.find(id);
      if (it != w.editColors.end()) {
        SetTextColor(HDC(wp), it->second.first);
        SetBkColor(HDC(wp), it->second.second);
        return LRESULT(w.editBrushes[id]);
      }
      break;
    }
    case WM_TIMER:
      OnTimer(int(wp));
      return 0;
    case WM_MENUSELECT:
      if (HIWORD(wp) == 0xFFFF && lp == 0) break;  // menu closed
      OnMenuSelect(LOWORD(wp), !(HIWORD(wp) & (MF_POPUP | MF_SEPARATOR)));
      return 0;
    case WM_SETCURSOR:
      if (w.pointer == Pointer::kWait && w.WaitCursor()) {
        SetCursor(w.WaitCursor());
        return TRUE;
      }
      break;
    case WM_ERASEBKGND: {
      RECT r;
      GetClientRect(hwnd, &r);
      if (w.backgroundBrush) FillRect(HDC(wp), &r, w.backgroundBrush);
      if (!IsIconic(hwnd)) {
        DcCanvas canvas(HDC(wp), w);
        PaintToolbarBand(canvas, r.right);
      }
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT r;
      GetClientRect(hwnd, &r);
      DcCanvas canvas(dc, w);
      PaintEmptyWindow(canvas, r.right, r.bottom);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SIZE:
      if (w.status) {
        SendMessageA(w.status, WM_SIZE, 0, 0);
        int parts[2] = {LOWORD(lp) - 100, -1};
        SendMessageA(w.status, SB_SETPARTS, 2, LPARAM(parts));
        for (auto& [id, bar] : w.toolbars)
          if (id == kToolbar1Id) SendMessageA(bar, TB_AUTOSIZE, 0, 0);
        if (wp != SIZE_MINIMIZED) LayoutMainWindow();
        OnSizeMessage();
      }
      if (wp != SIZE_MINIMIZED) TheWindow().PlaceChevrons();
      return 0;
    case kMsgRedrawMenuBar:
      TheWindow().menuBarRedrawPosted = false;
      RedrawMenuBar(hwnd);
      return 0;
    case kMsgTray:
      OnTrayMessage(int(lp));
      return 0;
    case WM_HOTKEY:
      OnHotkey(int(wp));
      return 0;
    case WM_SYSCOMMAND:
      if ((wp & 0xFFF0) == SC_RESTORE && IsIconic(hwnd)) OnRestoreRequest();
      break;
    case WM_MOVE:
      OnMoved();
      break;
    case WM_SYSCOLORCHANGE:
      OnSystemColorsChanged();
      break;
    case WM_NCLBUTTONDOWN:
      OnNonClientButton(int(wp), IsZoomed(hwnd));
      break;
    case WM_DROPFILES:
      // A second copy hands over with a first parameter of 1, which is no drop handle.
      OnDropFiles(wp == 1 ? std::vector<std::string>() : DroppedFiles(HDROP(wp)));
      return 0;
    case WM_CLOSE:
      OnCloseRequest();
      return 0;
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_ENDSESSION:
      // Windows ends the process after this message: keep everything first.
      if (wp && Shell().running) {
        Shell().running = false;
        ShutDown();
      }
      return 0;
    default:
      break;
  }
  return DefWindowProcA(hwnd, message, wp, lp);
}

bool CreateMainWindow(HINSTANCE instance, int left, int top, int width, int height) {
  Window& w = TheWindow();
  w.instance = instance;
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = MainProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = "QuillmarksMain";
  wc.hIcon = HICON(LoadImageA(instance, "Tray_ico", IMAGE_ICON, 32, 32, 0));
  wc.hIconSm = HICON(LoadImageA(instance, "Tray_ico", IMAGE_ICON, 16, 16, 0));
  if (!RegisterClassExA(&wc)) return false;
  w.hwnd = CreateWindowExA(0, wc.lpszClassName, "Quillmarks", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, left, top,
                           width, height, nullptr, nullptr, instance, nullptr);
  if (!w.hwnd) return false;
  SetPropA(w.hwnd, "QuillmarksIcon", wc.hIcon);
  SendMessageA(w.hwnd, WM_SETICON, ICON_BIG, LPARAM(wc.hIcon));
  SendMessageA(w.hwnd, WM_SETICON, ICON_SMALL, LPARAM(wc.hIconSm));

  RECT r;
  GetClientRect(w.hwnd, &r);
  width = r.right, height = r.bottom;
  const Settings& s = Config();
  HFONT font = CreateViewFont(FontChoice{s.Font, s.FontSize, s.Fontweight, s.Fontflags});
  int pixels = 0;
  {
    LOGFONTA lf{};
    GetObjectA(font, sizeof lf, &lf);
    pixels = lf.lfHeight;
  }

  List& list = TheList();
  list.hwnd = CreateWindowExA(0, "LISTBOX", "",
                              WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_HASSTRINGS |
                                  LBS_NOINTEGRALHEIGHT | LBS_WANTKEYBOARDINPUT | LBS_OWNERDRAWFIXED,
                              0, 28, width, height - 48, w.hwnd, HMENU(kListId), instance, nullptr);
  SendMessageA(list.hwnd, WM_SETFONT, WPARAM(font), TRUE);
  SendMessageA(list.hwnd, LB_SETITEMHEIGHT, 0, MAKELPARAM(std::max(12, -pixels + 4), 0));
  g_listProc = WNDPROC(SetWindowLongPtrA(list.hwnd, GWLP_WNDPROC, LONG_PTR(ListProc)));
  list.SetColors(GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_HIGHLIGHT),
                 GetSysColor(COLOR_HIGHLIGHTTEXT));

  ThePage().Prepare(w.hwnd, instance, RECT{0, 28, width, height - 20}, font, kPageLimit);

  w.search = CreateWindowExA(0, "EDIT", "<Search TOC>", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL,
                             0, height - 41, width, 20, w.hwnd, HMENU(kSearchId), instance, nullptr);
  SendMessageA(w.search, WM_SETFONT, WPARAM(font), TRUE);
  g_searchProc = WNDPROC(SetWindowLongPtrA(w.search, GWLP_WNDPROC, LONG_PTR(SearchProc)));

  SetWindowLongPtrA(list.hwnd, GWL_EXSTYLE, GetWindowLongPtrA(list.hwnd, GWL_EXSTYLE) & ~WS_EX_CLIENTEDGE);
  SetWindowPos(list.hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  w.status = CreateWindowExA(0, STATUSCLASSNAMEA, "Iddle...", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, w.hwnd,
                             HMENU(kStatusId), instance, nullptr);
  int parts[2] = {width - 100, -1};
  SendMessageA(w.status, SB_SETPARTS, 2, LPARAM(parts));
  g_statusProc = WNDPROC(SetWindowLongPtrA(w.status, GWLP_WNDPROC, LONG_PTR(StatusProc)));
  return true;
}

// The busy pointer is kept gzipped as a resource and written beside the program, where the wait
// pointer is loaded from. A file already holding those bytes is left alone.
static void WriteBusyCursor(HINSTANCE instance, const std::string& folder) {
  HRSRC found = FindResourceA(instance, MAKEINTRESOURCEA(101), MAKEINTRESOURCEA(256));
  if (!found) return;
  HGLOBAL data = LoadResource(instance, found);
  DWORD size = SizeofResource(instance, found);
  const void* bytes = LockResource(data);
  if (!bytes) return;
  std::string cursor;
  z_stream s{};
  if (inflateInit2(&s, 16 + MAX_WBITS) != Z_OK) return;  // 16: a gzip wrapper
  s.next_in = static_cast<Bytef*>(const_cast<void*>(bytes));
  s.avail_in = size;
  int ret = Z_OK;
  while (ret == Z_OK) {
    char buffer[16384];
    s.next_out = reinterpret_cast<Bytef*>(buffer);
    s.avail_out = sizeof buffer;
    ret = inflate(&s, Z_NO_FLUSH);
    cursor.append(buffer, sizeof buffer - s.avail_out);
  }
  inflateEnd(&s);
  if (ret != Z_STREAM_END) return;
  std::string path = folder + "macwait.ani", old;
  Files().ReadFile(path, old, cursor.size() + 1);
  if (old == cursor) return;
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  DWORD wrote = 0;
  WriteFile(h, cursor.data(), DWORD(cursor.size()), &wrote, nullptr);
  CloseHandle(h);
}

// The command line without the program path. An argument whose name has characters outside
// the code page is taken by its short name; unusable gets a name that has none.
static std::string Arguments(std::string& unusable) {
  const wchar_t* line = GetCommandLineW();
  if (*line == L'"') {
    ++line;
    while (*line && *line != L'"') ++line;
    if (*line == L'"') ++line;
  } else {
    while (*line && *line != L' ') ++line;
  }
  std::string arguments;
  if (AnsiPath(line, arguments)) return arguments;
  // The name without the blanks and quotes around it, as the command text is taken.
  std::wstring name = line;
  name.erase(0, std::min(name.find_first_not_of(L' '), name.size()));
  name.erase(name.find_last_not_of(L' ') + 1);
  name.erase(0, std::min(name.find_first_not_of(L'"'), name.size()));
  name.erase(name.find_last_not_of(L'"') + 1);
  // A missing file has no short name either; it opens nothing without a word, as any
  // missing padfile.
  if (AnsiPath(name, arguments) || GetFileAttributesW(name.c_str()) == INVALID_FILE_ATTRIBUTES)
    return arguments;
  unusable = arguments;
  return "";
}

}  // namespace qm::win32

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  using namespace qm;
  using namespace qm::win32;
  for (DWORD classes : {DWORD(ICC_WIN95_CLASSES), DWORD(ICC_DATE_CLASSES), DWORD(ICC_INTERNET_CLASSES)}) {
    INITCOMMONCONTROLSEX icc{sizeof icc, classes};
    InitCommonControlsEx(&icc);
  }
  static win32::Files files;
  static win32::Kernel kernel;
  static DesktopServices desktop;
  static SystemShell shell;
  static SystemRandom random;
  SetCommandStatesRule(ApplyCommandTable);
  Sys() = Platform{&files, &kernel, &TheWindow(), &TheList(), &ThePage(), &desktop, &shell};
  Sys().screen = &TheScreenTools();
  Sys().recorder = &TheRecorderServices();
  Sys().tools = &TheTools();
  static ShellFacts facts;
  Sys().facts = &facts;
  Sys().random = &random;
  Sys().folders = &TheFolders();
  std::string unusable;
  const std::string arguments = Arguments(unusable);
  // A second copy cannot hand over a name it cannot write: it says so, and only that.
  if (!unusable.empty() && kernel.MutexExists(kVersionText)) {
    ShowUnusableName(unusable, false);
    return 0;
  }
  if (HandOffToRunningCopy(arguments)) return 0;
  std::string folder = kernel.ProgramFolder();
  wchar_t module[MAX_PATH * 4];
  std::string exe;
  bool exeUsable = AnsiPath(std::wstring(module, GetModuleFileNameW(nullptr, module, MAX_PATH * 4)), exe);

  TheWindow().cursorLoader = [instance, folder] {
    TheWindow().cursorLoading.Run([instance, folder] {
      WriteBusyCursor(instance, folder);
      TheWindow().waitCursor = LoadCursorFromFileA((folder + "macwait.ani").c_str());
    });
  };
  LoadStartupSettings();
  // The open shows the busy pointer: its loading goes beside the window's making.
  if (!StartupPadfileName(arguments).empty()) TheWindow().StartCursorLoading();
  // Made where it starts: placing it later would lay it out again.
  const StartupPlace place = StartupWindowPlace();
  if (!CreateMainWindow(instance, place.left, place.top, place.width, place.height)) return 1;
  Shell().running = false;
  BuildMainWindow();
  Window& w = TheWindow();
  // Accept-files alone, so files dropped on the window reach the drop event.
  SetWindowLongPtrA(w.hwnd, GWL_EXSTYLE, WS_EX_ACCEPTFILES);
  // Set up whole while hidden, the window paints once, where it stays.
  const StartupPlan plan = PrepareStartupWindow(arguments);
  ShowWindow(w.hwnd, SW_SHOW);
  // Without a usable folder name nothing beside the program can be read or kept.
  if (!exeUsable) ShowUnusableName(exe);
  if (!unusable.empty()) ShowUnusableName(unusable);
  FinishStartup(plan);

  MSG msg;
  bool idle = false;
  while (Shell().running) {
    // Threads started and files written beside the window's making slowed it under Wine,
    // where they wait on the same server: the workers and the busy pointer come once the
    // queue first runs dry, the shown window painted. What needs them earlier starts them.
    if (!idle && !PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      idle = true;
      StartWorkers();
      w.StartCursorLoading();
    }
    if (GetMessageA(&msg, nullptr, 0, 0) <= 0) break;
    // Some of the table's accelerators (Ins, Del) edit text in the page and the search box.
    bool editKey = msg.message == WM_KEYDOWN && TextKeepsKey(int(msg.wParam)) &&
                   (msg.hwnd == ThePage().hwnd || msg.hwnd == w.search);
    // The main window's accelerators are for the main window: Del typed into a tool window's
    // box is that box's.
    bool forMain = msg.hwnd == w.hwnd || IsChild(w.hwnd, msg.hwnd);
    if (!forMain && DialogMessage(msg)) continue;
    if (forMain && !editKey && w.accelerators && TranslateAcceleratorA(w.hwnd, w.accelerators, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  // A run that ended before that still leaves the busy pointer beside the program.
  if (!idle) w.StartCursorLoading();
  ShutDown();
  ExitCleanup();
  if (w.tip) DestroyWindow(w.tip);
  RemovePropA(w.hwnd, "QuillmarksIcon");
  DestroyWindow(w.hwnd);
  ReleaseMenuResources();
  return 0;
}
