// The main window on Win32: its services to the logic, built from one or two calls each.
#include "platform/win32/win32.h"

#include <algorithm>

#include "platform/retint.h"
#include "base/ids.h"

namespace qm::win32 {

Window& TheWindow() {
  static Window window;
  return window;
}

HICON Window::Icon(const std::string& name) {
  auto it = icons.find(name);
  if (it != icons.end()) return it->second;
  HICON icon = HICON(LoadImageA(instance, name.c_str(), IMAGE_ICON, 16, 16, 0));
  icons[name] = icon;
  return icon;
}

HBITMAP Window::Bitmap(const std::string& name) {
  auto it = bitmaps.find(name);
  if (it != bitmaps.end()) return it->second;
  HBITMAP bitmap = HBITMAP(LoadImageA(instance, name.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  bitmaps[name] = bitmap;
  return bitmap;
}

HWND Window::Control(int id) {
  if (id == kListId) return TheList().hwnd;
  if (id == kPageId) return ThePage().hwnd;
  return GetDlgItem(hwnd, id);
}

HWND Window::ToolbarOf(int command) {
  for (auto& [id, bar] : toolbars)
    if (SendMessageA(bar, TB_COMMANDTOINDEX, command, 0) >= 0) return bar;
  return nullptr;
}

void Window::SetTitle(const std::string& title) { SetWindowTextA(hwnd, title.c_str()); }

int Window::MessageBox(const std::string& text, const std::string& caption, unsigned style, bool owned) {
  // A box raised while one of our dialogs is up belongs to it: the dialog stays modal behind
  // the box and has the focus back after it.
  HWND owner = owned ? MessageBoxOwner() : nullptr;
  if (owned && !owner) owner = hwnd;
  ModalLoop loop;
  return MessageBoxA(owner, text.c_str(), caption.c_str(), style);
}

static std::string RunFileDialog(HWND owner, const FileDialog& request, bool save) {
  std::string filter = request.filter;
  for (char& c : filter)
    if (c == '|') c = '\0';
  char file[MAX_PATH * 4] = {};
  lstrcpynA(file, request.initialName.c_str(), sizeof file);
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.lpstrTitle = request.title.c_str();
  ofn.lpstrDefExt = request.defaultExt.c_str();
  ofn.lpstrInitialDir = request.initialDir.empty() ? nullptr : request.initialDir.c_str();
  ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST;
  BOOL ok;
  ModalLoop loop;
  if (save) {
    ofn.Flags |= OFN_OVERWRITEPROMPT;
    ok = GetSaveFileNameA(&ofn);
  } else {
    ofn.Flags |= OFN_FILEMUSTEXIST;
    ok = GetOpenFileNameA(&ofn);
  }
  return ok ? std::string(file) : std::string();
}

std::string Window::OpenFileDialog(const FileDialog& request) { return RunFileDialog(hwnd, request, false); }
std::string Window::SaveFileDialog(const FileDialog& request) { return RunFileDialog(hwnd, request, true); }

void Window::SetTimer(int id, unsigned ms) { ::SetTimer(hwnd, UINT_PTR(id), ms, nullptr); }
void Window::KillTimer(int id) { ::KillTimer(hwnd, UINT_PTR(id)); }

void Window::SetPointer(Pointer p) {
  pointer = p;
  HCURSOR wait = p == Pointer::kWait ? WaitCursor() : nullptr;
  HCURSOR cursor = wait ? wait : LoadCursor(nullptr, IDC_ARROW);
  SetCursor(cursor);
}

static HMENU BuildMenu(const std::vector<MenuEntry>& items, bool popup) {
  HMENU menu = popup ? CreatePopupMenu() : CreateMenu();
  for (const MenuEntry& e : items) {
    if (!e.items.empty()) {
      // Inserted with the entry's own id: AppendMenu would make the submenu handle its id.
      MENUITEMINFOA info{};
      info.cbSize = sizeof info;
      info.fMask = MIIM_SUBMENU | MIIM_STRING | MIIM_ID;
      info.hSubMenu = BuildMenu(e.items, true);
      info.wID = UINT(e.command);
      info.dwTypeData = const_cast<char*>(e.text.c_str());
      InsertMenuItemA(menu, UINT(GetMenuItemCount(menu)), TRUE, &info);
    } else if (e.text.empty()) {
      AppendMenuA(menu, MF_SEPARATOR, UINT_PTR(e.command), nullptr);
    } else if (e.command < 0) {  // a greyed item
      AppendMenuA(menu, MF_STRING | MF_GRAYED, UINT_PTR(-e.command), e.text.c_str());
    } else {
      AppendMenuA(menu, MF_STRING, UINT_PTR(e.command), e.text.c_str());
    }
    if (e.byDefault) SetMenuDefaultItem(menu, UINT(e.command), FALSE);
  }
  return menu;
}

void Window::SetMenuBar(const std::vector<MenuEntry>& menus) {
  HMENU old = menu;
  menu = BuildMenu(menus, false);
  MakeMenuOwnerDrawn(menu, menus);
  SetMenu(hwnd, menu);
  if (old) DestroyMenu(old);
}

void Window::SetAccelerators(const std::vector<Accelerator>& table) {
  std::vector<ACCEL> entries;
  for (const Accelerator& a : table) {
    BYTE flags = FVIRTKEY;
    if (a.modifiers & 1) flags |= FALT;
    if (a.modifiers & 2) flags |= FCONTROL;
    if (a.modifiers & 4) flags |= FSHIFT;
    entries.push_back(ACCEL{flags, WORD(a.vk), WORD(a.command)});
  }
  if (accelerators) DestroyAcceleratorTable(accelerators);
  accelerators = CreateAcceleratorTableA(entries.data(), int(entries.size()));
}

static HIMAGELIST StripImages(HINSTANCE instance, const std::string& name, int images) {
  HBITMAP strip = HBITMAP(LoadImageA(instance, name.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, images, 0);
  if (strip) {
    ImageList_AddMasked(list, strip, RGB(255, 0, 255));
    DeleteObject(strip);
  }
  return list;
}

// The hover images are first needed when the pointer is over a button: they are made once the
// start-up's queue is empty, so that the window shows without them (a button shows its normal
// image until then).
struct PendingHotImages {
  HWND bar;
  HINSTANCE instance;
  std::string name;
  int images;
};
static std::vector<PendingHotImages>& PendingHot() {
  static std::vector<PendingHotImages> pending;
  return pending;
}

static void CALLBACK MakeHotImagesWhenIdle(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  std::vector<PendingHotImages> pending;
  pending.swap(PendingHot());
  for (const PendingHotImages& p : pending)
    if (IsWindow(p.bar)) SendMessageA(p.bar, TB_SETHOTIMAGELIST, 0, LPARAM(StripImages(p.instance, p.name, p.images)));
}

static void SetHotImagesWhenIdle(HWND bar, HINSTANCE instance, const std::string& name, int images) {
  // A thread timer fires only once the queue is empty.
  if (PendingHot().empty()) SetTimer(nullptr, 0, 0, MakeHotImagesWhenIdle);
  PendingHot().push_back(PendingHotImages{bar, instance, name, images});
}

// The chevron's one button, and its width.
constexpr int kChevronCommand = 1, kChevronWidth = 18;

// A click on a chevron opens the menu of its hidden buttons rather than reach the window as a
// toolbar's. Called by the window procedure: a subclass of the main window would cost every
// one of its messages a property lookup, a server round trip under Wine (it doubled a move in
// the table).
bool Window::ChevronClicked(HWND from) {
  for (auto& [id, chevron] : chevrons)
    if (from == chevron) {
      ShowOverflowMenu(id);
      return true;
    }
  return false;
}

static HWND CreateChevron(HWND parent, HINSTANCE instance, int id, int top) {
  HWND chevron = CreateWindowExA(0, TOOLBARCLASSNAMEA, "",
                                 WS_CHILD | WS_CLIPSIBLINGS | TBSTYLE_FLAT | TBSTYLE_LIST | CCS_NODIVIDER |
                                     CCS_NOPARENTALIGN | CCS_NORESIZE,
                                 0, top, kChevronWidth, 26, parent, HMENU(INT_PTR(id)), instance, nullptr);
  SendMessageA(chevron, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  SendMessageA(chevron, TB_SETBITMAPSIZE, 0, MAKELPARAM(0, 16));
  TBBUTTON button{};
  button.iBitmap = I_IMAGENONE;
  button.idCommand = kChevronCommand;
  button.fsState = TBSTATE_ENABLED;
  button.fsStyle = BTNS_BUTTON | BTNS_SHOWTEXT;
  button.iString = SendMessageA(chevron, TB_ADDSTRINGA, 0, LPARAM("»\0"));
  SendMessageA(chevron, TB_ADDBUTTONSA, 1, LPARAM(&button));
  SendMessageA(chevron, TB_SETBUTTONSIZE, 0, MAKELPARAM(kChevronWidth, 22));
  return chevron;
}

void Window::PlaceChevrons() {
  RECT client;
  GetClientRect(hwnd, &client);
  for (auto& [id, bar] : toolbars) {
    HWND chevron = chevrons[id];
    std::vector<int>& hidden = overflow[id];
    for (int command : hidden) SendMessageA(bar, TB_HIDEBUTTON, command, MAKELPARAM(FALSE, 0));
    hidden.clear();
    int count = int(SendMessageA(bar, TB_BUTTONCOUNT, 0, 0)), end = 0;
    std::vector<std::pair<int, int>> buttons;  // command and right edge, in the window
    POINT origin{0, 0};
    MapWindowPoints(bar, hwnd, &origin, 1);
    for (int i = 0; i < count; ++i) {
      TBBUTTON b{};
      RECT r{};
      if (!SendMessageA(bar, TB_GETBUTTON, i, LPARAM(&b)) || !SendMessageA(bar, TB_GETITEMRECT, i, LPARAM(&r))) continue;
      end = std::max(end, int(origin.x + r.right));
      if (!(b.fsStyle & BTNS_SEP)) buttons.push_back({b.idCommand, int(origin.x + r.right)});
    }
    if (end <= client.right) {
      ShowWindow(chevron, SW_HIDE);
      continue;
    }
    const int room = client.right - kChevronWidth;
    for (auto [command, right] : buttons)
      if (right > room) hidden.push_back(command);
    for (int command : hidden) SendMessageA(bar, TB_HIDEBUTTON, command, MAKELPARAM(TRUE, 0));
    RECT own;
    GetWindowRect(bar, &own);
    SetWindowPos(chevron, HWND_TOP, room, origin.y, kChevronWidth, own.bottom - own.top, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  }
}

void Window::ShowOverflowMenu(int toolbarId) {
  HWND bar = toolbars[toolbarId], chevron = chevrons[toolbarId];
  std::vector<MenuEntry> items;
  for (int command : overflow[toolbarId]) {
    bool enabled = SendMessageA(bar, TB_ISBUTTONENABLED, command, 0) != 0;
    auto tip = tooltips.find(command);
    items.push_back(MenuEntry(enabled ? command : -command, tip != tooltips.end() ? tip->second : "?"));
  }
  if (items.empty()) return;
  HMENU popup = BuildMenu(items, true);
  for (int command : overflow[toolbarId])
    if (SendMessageA(bar, TB_ISBUTTONCHECKED, command, 0)) ::CheckMenuItem(popup, command, MF_BYCOMMAND | MF_CHECKED);
  size_t mark = OwnerMenuMark();
  MakeMenuOwnerDrawn(popup, items);
  RECT r;
  GetWindowRect(chevron, &r);
  int command;
  {
    ModalLoop loop;
    command = int(::TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTALIGN | TPM_TOPALIGN, r.right, r.bottom, 0, hwnd, nullptr));
  }
  DestroyMenu(popup);
  ForgetOwnerMenuItems(mark);
  if (command <= 0) return;
  // As a click on the button: a check button changes its state before the window hears of it.
  TBBUTTONINFOA info{};
  info.cbSize = sizeof info;
  info.dwMask = TBIF_STYLE;
  if (SendMessageA(bar, TB_GETBUTTONINFOA, command, LPARAM(&info)) >= 0 && (info.fsStyle & BTNS_CHECK))
    SendMessageA(bar, TB_CHECKBUTTON, command, MAKELPARAM(!SendMessageA(bar, TB_ISBUTTONCHECKED, command, 0), 0));
  SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), LPARAM(bar));
}

// A 32-bit top-down picture, selected into its own device context.
struct BarPicture {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  uint32_t* px = nullptr;
  BarPicture(HDC like, int width, int height) {
    if (width <= 0 || height <= 0) return;
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    bitmap = CreateDIBSection(like, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) return;
    dc = CreateCompatibleDC(like);
    old = SelectObject(dc, bitmap);
    px = static_cast<uint32_t*>(bits);
  }
  ~BarPicture() {
    if (dc) SelectObject(dc, old), DeleteDC(dc);
    if (bitmap) DeleteObject(bitmap);
  }
};

// Under Wine a toolbar draws its images about twice as fast into a memory picture as onto the
// window (3 ms a toolbar at the first show): a repaint of the whole bar (the first, a theme) is
// drawn into one and copied; the repaint of some buttons (the pointer's, a view switch's) stays
// direct, as drawing them all would cost more.
static WNDPROC g_toolbarProc = nullptr;
static bool g_toolbarInPicture = false;  // its erase goes into the picture, not onto the window

static LRESULT CALLBACK ToolbarProc(HWND bar, UINT message, WPARAM wp, LPARAM lp) {
  if (message == WM_ERASEBKGND && g_toolbarInPicture) return 1;
  RECT client, update;
  if (message != WM_PAINT || wp || !GetClientRect(bar, &client) || !GetUpdateRect(bar, &update, FALSE) ||
      !EqualRect(&update, &client))
    return CallWindowProcA(g_toolbarProc, bar, message, wp, lp);
  PAINTSTRUCT ps;
  g_toolbarInPicture = true;
  HDC dc = BeginPaint(bar, &ps);
  g_toolbarInPicture = false;
  {
    BarPicture picture(dc, client.right, client.bottom);
    if (picture.dc) {
      // A flat toolbar's erase is its parent's background.
      CallWindowProcA(g_toolbarProc, bar, WM_ERASEBKGND, WPARAM(picture.dc), 0);
      CallWindowProcA(g_toolbarProc, bar, WM_PAINT, WPARAM(picture.dc), 0);
      BitBlt(dc, 0, 0, client.right, client.bottom, picture.dc, 0, 0, SRCCOPY);
    } else {
      CallWindowProcA(g_toolbarProc, bar, WM_ERASEBKGND, WPARAM(dc), 0);
      CallWindowProcA(g_toolbarProc, bar, WM_PAINT, WPARAM(dc), 0);
    }
  }
  EndPaint(bar, &ps);
  return 0;
}

void Window::CreateToolbar(const ToolbarLayout& layout) {
  // Clipped by the chevron over its right end.
  DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TBSTYLE_TOOLTIPS | TBSTYLE_FLAT | CCS_NODIVIDER;
  style |= layout.top == 0 ? CCS_TOP : (CCS_NOPARENTALIGN | CCS_NORESIZE);
  HWND bar = CreateWindowExA(0, TOOLBARCLASSNAMEA, "", style, 0, layout.top, 440, 26, hwnd,
                             HMENU(INT_PTR(layout.id)), instance, nullptr);
  WNDPROC own = WNDPROC(SetWindowLongPtrA(bar, GWLP_WNDPROC, LONG_PTR(ToolbarProc)));
  if (!g_toolbarProc) g_toolbarProc = own;
  SendMessageA(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  if (layout.dropDownArrows) SendMessageA(bar, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
  SendMessageA(bar, TB_SETIMAGELIST, 0, LPARAM(StripImages(instance, layout.bitmap, layout.images)));
  SetHotImagesWhenIdle(bar, instance, layout.bitmap + "_h", layout.images);
  SendMessageA(bar, TB_SETDISABLEDIMAGELIST, 0, LPARAM(StripImages(instance, layout.bitmap + "_d", layout.images)));
  SendMessageA(bar, TB_SETBITMAPSIZE, 0, MAKELPARAM(16, 16));
  // Added together: the bar lays itself out once.
  std::vector<TBBUTTON> buttons;
  for (const ToolbarButton& b : layout.buttons) {
    TBBUTTON button{};
    button.iBitmap = b.kind == ButtonKind::kSeparator ? 0 : b.image;
    button.idCommand = b.command;
    button.fsState = TBSTATE_ENABLED;
    button.fsStyle = b.kind == ButtonKind::kSeparator ? BTNS_SEP
                     : b.kind == ButtonKind::kCheck   ? BTNS_CHECK
                     : b.kind == ButtonKind::kDropDown ? BTNS_DROPDOWN
                                                       : BTNS_BUTTON;
    buttons.push_back(button);
  }
  SendMessageA(bar, TB_ADDBUTTONSA, WPARAM(buttons.size()), LPARAM(buttons.data()));
  SendMessageA(bar, TB_AUTOSIZE, 0, 0);
  if (layout.top != 0) SetWindowPos(bar, nullptr, 0, layout.top, 440, 26, SWP_NOZORDER);
  // Tooltips come through TTN_GETDISPINFO; keep the texts by command.
  for (const ToolbarButton& b : layout.buttons)
    if (b.kind != ButtonKind::kSeparator && !b.tooltip.empty()) tooltips[b.command] = b.tooltip;
  toolbars[layout.id] = bar;
  if (!chevrons.count(layout.id)) chevrons[layout.id] = CreateChevron(hwnd, instance, layout.id + kChevronOffset, layout.top);
  PlaceChevrons();
}

int Window::TrackPopupMenu(const std::vector<MenuEntry>& items, int x, int y) {
  HMENU popup = BuildMenu(items, true);
  // Context menus are built per use: their kept items go with them.
  size_t mark = OwnerMenuMark();
  MakeMenuOwnerDrawn(popup, items);
  POINT p{x, y};
  ClientToScreen(hwnd, &p);
  ModalLoop loop;
  int command = int(::TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN, p.x, p.y, 0, hwnd, nullptr));
  DestroyMenu(popup);
  ForgetOwnerMenuItems(mark);
  return command;
}

void Window::WorkArea(int& left, int& top, int& width, int& height) {
  RECT r;
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0);
  left = r.left, top = r.top, width = r.right - r.left, height = r.bottom - r.top;
}

void Window::PlaceWindow(int left, int top, int width, int height) {
  RECT r;
  if (GetWindowRect(hwnd, &r) && r.left == left && r.top == top && r.right - r.left == width && r.bottom - r.top == height)
    return;  // the start-up's window is made in its place
  SetWindowPos(hwnd, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Window::ShowMainWindow(bool shown) { ShowWindow(hwnd, shown ? SW_RESTORE : SW_HIDE); }

void Window::Activate() {
  // Not yet shown, or in the tray: a hidden window takes neither the foreground nor the focus,
  // and asking cost 5-10 ms under Wine at every layout of the start-up.
  if (!IsWindowVisible(hwnd)) return;
  SetForegroundWindow(hwnd);
  SendMessageA(hwnd, WM_ACTIVATE, WA_ACTIVE, 0);
}

void Window::SetFocus(int id) {
  HWND control = Control(id);
  if (control && IsWindowVisible(control)) ::SetFocus(control);
}

void Window::ShowControl(int id, bool shown) {
  if (id == kPageId && shown) ThePage().Flush();
  if (id == kListId && TheList().hwnd) return TheList().Show(shown);
  if (HWND c = Control(id)) ShowWindow(c, shown ? SW_SHOW : SW_HIDE);
}

void Window::MoveControl(int id, int x, int y, int width, int height) {
  if (id == kPageId) return ThePage().Place(x, y, width, height);
  if (HWND c = Control(id)) MoveWindow(c, x, y, std::max(0, width), std::max(0, height), TRUE);
}

void Window::ClientSize(int& width, int& height) {
  RECT r;
  GetClientRect(hwnd, &r);
  width = r.right, height = r.bottom;
}

void Window::Invalidate() { InvalidateRect(hwnd, nullptr, TRUE); }

bool Window::IsMinimized() { return IsIconic(hwnd); }

bool Window::KeyDown(int vk) { return GetKeyState(vk) & 0x8000; }

Color Window::SystemColor(int index) { return GetSysColor(index); }

void Window::SetBackgroundColor(Color color) {
  if (backgroundBrush && color == background) return;  // every open applies the theme again
  background = color;
  if (backgroundBrush) DeleteObject(backgroundBrush);
  backgroundBrush = CreateSolidBrush(color);
  InvalidateRect(hwnd, nullptr, TRUE);
}

// DrawMenuBar changes the frame, which erases and repaints the whole window and its toolbars
// (about 8 ms under Wine, and the toolbars' paint again, at every view switch); the bar's
// rectangle of the frame is all there is to redraw.
void RedrawMenuBar(HWND hwnd) {
  MENUBARINFO bar{};
  bar.cbSize = sizeof bar;
  if (!GetMenuBarInfo(hwnd, OBJID_MENU, 0, &bar)) {
    DrawMenuBar(hwnd);
    return;
  }
  MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&bar.rcBar), 2);
  RedrawWindow(hwnd, &bar.rcBar, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

void Window::SetMenuBarColor(Color color) {
  // Redrawing the owner-drawn bar takes milliseconds; every open applies the theme again.
  if (menuBrush && color == menuColor) return;
  menuColor = color;
  HBRUSH old = menuBrush;
  menuBrush = CreateSolidBrush(color);
  MENUINFO info{};
  info.cbSize = sizeof info;
  info.fMask = MIM_BACKGROUND;
  info.hbrBack = menuBrush;
  SetMenuInfo(menu, &info);
  // A hidden window draws its frame whole when it shows.
  if (IsWindowVisible(hwnd)) RedrawMenuBar(hwnd);
  if (old) DeleteObject(old);
}

void Window::RefreshToolbars() {
  // Not yet shown, or in the tray: the window paints whole when it shows.
  if (!IsWindowVisible(hwnd)) return;
  for (auto& [id, bar] : toolbars) ShowWindow(bar, SW_HIDE);
  RedrawWindow(hwnd, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
  for (auto& [id, bar] : toolbars) ShowWindow(bar, SW_SHOW);
}

void Window::WindowRect(int& left, int& top, int& right, int& bottom) {
  RECT r;
  GetWindowRect(hwnd, &r);
  left = r.left, top = r.top, right = r.right, bottom = r.bottom;
}

void Window::SetControlText(int id, const std::string& text) {
  if (HWND c = Control(id)) SetWindowTextA(c, text.c_str());
}

std::string Window::ControlText(int id) {
  HWND c = Control(id);
  if (!c) return "";
  int n = GetWindowTextLengthA(c);
  std::string s(size_t(n) + 1, '\0');
  int got = GetWindowTextA(c, &s[0], n + 1);
  s.resize(size_t(std::max(0, got)));
  return s;
}

void Window::SetEditColors(int id, Color text, Color back) {
  editColors[id] = {text, back};
  if (editBrushes[id]) DeleteObject(editBrushes[id]);
  editBrushes[id] = CreateSolidBrush(back);
  if (HWND c = Control(id)) InvalidateRect(c, nullptr, TRUE);
}

void Window::SelectAllText(int id) {
  if (HWND c = Control(id)) SendMessageA(c, EM_SETSEL, 0, -1);
}

void Window::SetStatusText(int part, const std::string& text) {
  if (part == 0) progressShown = false;
  SendMessageA(status, SB_SETTEXTA, part, LPARAM(text.c_str()));
}

void Window::SetStatusIcon(int part, const std::string& name) {
  if (part == 0 || part == 1) statusIcons[part] = Icon(name);
  SendMessageA(status, SB_SETICON, part, LPARAM(Icon(name)));
}

// The status bar repaints at once for its icon and again for its text, a few milliseconds each
// under Wine: a save spent more time showing its three steps than writing.
void Window::SetStatus(int part, const std::string& iconName, const std::string& text) {
  SendMessageA(status, WM_SETREDRAW, FALSE, 0);
  SetStatusIcon(part, iconName);
  SetStatusText(part, text);
  SendMessageA(status, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(status, nullptr, FALSE);
}

void Window::SetStatusBackground(Color color) {
  // Every move in the table sets the colour again; the bar repaints only for a new one.
  if (color == statusBack) return;
  statusBack = color;
  SendMessageA(status, SB_SETBKCOLOR, 0, color == kDefaultColor ? LPARAM(CLR_DEFAULT) : LPARAM(color));
  InvalidateRect(status, nullptr, TRUE);
}

// Blue and red change places between a Color and a 32-bit DIB pixel.
static uint32_t DibPixel(Color c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
static bool Grey(uint32_t p) { return (p & 0xFF) == ((p >> 8) & 0xFF) && (p & 0xFF) == ((p >> 16) & 0xFF); }

// The system's drawing of the bar's frame alone (no texts, no icons), made again only when the
// bar's size or parts change. A twin of the bar with its size and parts draws it; the twin is a
// visible child placed outside the bar, so it is never on the screen: a status bar draws
// nothing while it is hidden. Empty when it cannot be made.
const std::vector<uint32_t>& Window::StatusFrame(HDC like, int width, int height) {
  std::vector<int> parts(8);
  parts.resize(size_t(SendMessageA(status, SB_GETPARTS, 8, LPARAM(parts.data()))));
  if (width == statusFrameWidth && height == statusFrameHeight && parts == statusFrameParts) return statusFrame;
  statusFrame.clear();
  statusFrameWidth = width, statusFrameHeight = height, statusFrameParts = parts;
  if (!statusTwin) {
    LONG style = GetWindowLongA(status, GWL_STYLE) | WS_VISIBLE | CCS_NOPARENTALIGN | CCS_NORESIZE;
    statusTwin = CreateWindowExA(0, STATUSCLASSNAMEA, "", style, 0, 0, 0, 0, status, nullptr, instance, nullptr);
  }
  BarPicture frame(like, width, height);
  if (!statusTwin || !frame.px) {
    statusFrameWidth = -1;  // try again next time
    return statusFrame;
  }
  SetWindowPos(statusTwin, nullptr, 0, height + 4096, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  SendMessageA(statusTwin, SB_SETPARTS, parts.size(), LPARAM(parts.data()));
  // A status bar paints into the device context a WM_PAINT carries.
  SendMessageA(statusTwin, WM_PAINT, WPARAM(frame.dc), 0);
  GdiFlush();
  statusFrame.assign(frame.px, frame.px + size_t(width) * height);
  for (uint32_t& p : statusFrame) p &= 0xFFFFFF;
  // The face is what the system drew in the middle of the first part.
  RECT first = {};
  SendMessageA(status, SB_GETRECT, 0, LPARAM(&first));
  const int x = std::min(width - 1, std::max(0, int(first.left + first.right) / 2));
  const int y = std::min(height - 1, std::max(0, int(first.top + first.bottom) / 2));
  statusFace = statusFrame[size_t(y) * width + x];
  return statusFrame;
}

// The first part as the progress bar: the bare frame moved onto the two colours.
void Window::DrawStatusProgress(HDC dc) {
  RECT client, first = {};
  GetClientRect(status, &client);
  const int width = client.right, height = client.bottom;
  const std::vector<uint32_t>& bare = StatusFrame(dc, width, height);
  if (bare.empty() || !SendMessageA(status, SB_GETRECT, 0, LPARAM(&first))) return;
  IntersectRect(&first, &first, &client);
  const int w = first.right - first.left, h = first.bottom - first.top;
  BarPicture part(dc, w, h);
  if (!part.px) return;
  const int filled = w * std::min(100, std::max(0, progressPercent)) / 100;
  const uint32_t fill = DibPixel(progressFill), rest = DibPixel(progressRest);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      part.px[y * w + x] = Retint(bare[size_t(first.top + y) * width + first.left + x], statusFace, x < filled ? fill : rest);
  BitBlt(dc, first.left, first.top, w, h, part.dc, 0, 0, SRCCOPY);
}

// Each tick draws the first part alone, at once; the last gives the bar back to WM_PAINT.
void Window::PaintStatusProgress(int percent, Color fill, Color rest) {
  progressShown = true;
  progressPercent = percent, progressFill = fill, progressRest = rest;
  if (percent >= 100) {
    InvalidateRect(status, nullptr, FALSE);
    return;
  }
  HDC dc = GetDC(status);
  DrawStatusProgress(dc);
  ReleaseDC(status, dc);
}

// Coloured by the program (a note's state, the archive progress), as the system's own bar
// ignores a background colour: the system's drawing of the bar is compared with its bare
// frame, and what the two share (background, borders) is moved onto the colour; the texts
// too, being grey on the face; the icons stay as drawn. The first part shows the progress
// without its text.
bool Window::PaintStatusBar(HWND bar) {
  if (statusBack == kDefaultColor && !progressShown) return false;
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(bar, &ps);
  RECT client;
  GetClientRect(bar, &client);
  const int width = client.right, height = client.bottom;
  const std::vector<uint32_t>& bare = StatusFrame(dc, width, height);
  BarPicture full(dc, width, height);
  if (bare.empty() || !full.px) {
    EndPaint(bar, &ps);
    return true;
  }
  SendMessageA(bar, WM_PAINT, WPARAM(full.dc), 0);  // the system's own painting, into full
  GdiFlush();
  const uint32_t face = statusFace;
  const uint32_t back = statusBack == kDefaultColor ? face : DibPixel(statusBack);
  // Each part's icon: the box around what the full drawing has in colour and the frame not.
  RECT icons[2] = {};
  for (int part = 0; part < 2; ++part) {
    RECT r = {}, box = {width, height, -1, -1};
    if (!SendMessageA(bar, SB_GETRECT, part, LPARAM(&r))) continue;
    for (int y = std::max(0, int(r.top)); y < std::min(height, int(r.bottom)); ++y)
      for (int x = std::max(0, int(r.left)); x < std::min(width, int(r.right)); ++x) {
        const uint32_t f = full.px[y * width + x] & 0xFFFFFF;
        if (f == bare[size_t(y) * width + x] || Grey(f)) continue;
        box.left = std::min(box.left, LONG(x)), box.right = std::max(box.right, LONG(x + 1));
        box.top = std::min(box.top, LONG(y)), box.bottom = std::max(box.bottom, LONG(y + 1));
      }
    if (box.right > box.left) icons[part] = box;
  }
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint32_t frame = bare[size_t(y) * width + x];
      uint32_t p = full.px[y * width + x] & 0xFFFFFF;
      const POINT at = {x, y};
      const bool icon = p != frame && (PtInRect(&icons[0], at) || PtInRect(&icons[1], at));
      if (!icon && back != face) p = Retint(p, face, back);
      full.px[y * width + x] = p;
    }
  if (progressShown) DrawStatusProgress(full.dc);
  BitBlt(dc, 0, 0, width, height, full.dc, 0, 0, SRCCOPY);
  EndPaint(bar, &ps);
  return true;
}

int Window::StatusBarHeight() {
  RECT part;
  SendMessageA(status, SB_GETRECT, 0, LPARAM(&part));
  int borders[3] = {};
  SendMessageA(status, SB_GETBORDERS, 0, LPARAM(borders));
  return (part.bottom - part.top) + 2 * borders[0];
}

void Window::EnableMenuItem(int command, bool enabled) {
  ::EnableMenuItem(menu, command, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void Window::EnableTopMenu(int position, bool enabled) {
  UINT state = enabled ? MF_ENABLED : MF_GRAYED;
  UINT old = ::EnableMenuItem(menu, position, MF_BYPOSITION | state);
  // A view switch sets every top menu; the bar is drawn once after them (a hidden window
  // draws it when it shows).
  if (old != state && !menuBarRedrawPosted && IsWindowVisible(hwnd))
    menuBarRedrawPosted = PostMessageA(hwnd, kMsgRedrawMenuBar, 0, 0);
}

void Window::CheckMenuItem(int command, bool checked) {
  ::CheckMenuItem(menu, command, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void Window::EnableButton(int command, bool enabled) {
  if (HWND bar = ToolbarOf(command)) SendMessageA(bar, TB_ENABLEBUTTON, command, MAKELPARAM(enabled, 0));
}

void Window::CheckButton(int command, bool checked) {
  if (HWND bar = ToolbarOf(command)) SendMessageA(bar, TB_CHECKBUTTON, command, MAKELPARAM(checked, 0));
}

bool Window::ButtonChecked(int command) {
  HWND bar = ToolbarOf(command);
  return bar && SendMessageA(bar, TB_ISBUTTONCHECKED, command, 0);
}

void Window::AddTrayIcon(const std::string& tooltip) {
  NOTIFYICONDATAA data{};
  data.cbSize = NOTIFYICONDATAA_V1_SIZE;
  data.hWnd = hwnd;
  data.uID = kTrayIconId;
  data.uFlags = NIF_ICON | NIF_MESSAGE | NIF_TIP;
  data.uCallbackMessage = kMsgTray;
  data.hIcon = Icon("Tray_ico");
  lstrcpynA(data.szTip, tooltip.c_str(), 64);
  Shell_NotifyIconA(NIM_ADD, &data);
}

void Window::RemoveTrayIcon() {
  NOTIFYICONDATAA data{};
  data.cbSize = NOTIFYICONDATAA_V1_SIZE;
  data.hWnd = hwnd;
  data.uID = kTrayIconId;
  Shell_NotifyIconA(NIM_DELETE, &data);
}

void Window::AnimateCaption(bool toCorner) {
  RECT window, area;
  GetWindowRect(hwnd, &window);
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  RECT corner{area.right, area.bottom, area.right, area.bottom};
  DrawAnimatedRects(hwnd, IDANI_CAPTION, toCorner ? &window : &corner, toCorner ? &corner : &window);
}

using SetLayeredAttributes = BOOL(WINAPI*)(HWND, COLORREF, BYTE, DWORD);

void Window::SetOpacity(int alpha) {
  static auto set = reinterpret_cast<SetLayeredAttributes>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "SetLayeredWindowAttributes")));
  if (!set) return;
  LONG_PTR ex = GetWindowLongPtrA(hwnd, GWL_EXSTYLE);
  if (!(ex & WS_EX_LAYERED)) SetWindowLongPtrA(hwnd, GWL_EXSTYLE, ex | WS_EX_LAYERED);
  set(hwnd, 0, BYTE(alpha), LWA_ALPHA);
}

void Window::RemoveOpacity() {
  LONG_PTR ex = GetWindowLongPtrA(hwnd, GWL_EXSTYLE);
  if (!(ex & WS_EX_LAYERED)) return;
  SetWindowLongPtrA(hwnd, GWL_EXSTYLE, ex & ~WS_EX_LAYERED);
  RedrawWindow(hwnd, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
}

void Window::CursorPos(int& x, int& y) {
  POINT p{};
  GetCursorPos(&p);
  x = p.x, y = p.y;
}

void Window::SetTopmostWindow(bool on) {
  SetWindowPos(hwnd, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

int Window::RegisterHotkey(const std::string& atomName, int modifiers, int vk, bool& ok) {
  ATOM atom = GlobalAddAtomA(atomName.c_str());
  ok = atom && RegisterHotKey(hwnd, atom, UINT(modifiers), UINT(vk));
  return atom;
}

void Window::UnregisterHotkey(int id) {
  UnregisterHotKey(hwnd, id);
  GlobalDeleteAtom(ATOM(id));
}

void Window::SetButtonImage(int command, int image) {
  if (HWND bar = ToolbarOf(command)) SendMessageA(bar, TB_CHANGEBITMAP, command, MAKELPARAM(image, 0));
}

}  // namespace qm::win32

namespace qm::win32 {

void Window::PumpMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

void Window::AttachStatusTip(const std::string& title, const std::string& text) {
  tipTitle = title;
  tipText = text;
}

// The tip's window is made when the pointer first comes onto the status bar, not at start-up,
// where it cost 8-10 ms under Wine; that first move is handed on so the tip's wait begins.
void Window::StatusPointerMoved(const MSG& move) {
  if (tip || tipText.empty()) return;
  // No owner: Wine keeps a topmost owned popup above its owner and so never lets the owner
  // itself become topmost.
  tip = AttachTooltip(nullptr, hwnd, status, TTS_ALWAYSTIP | TTS_NOPREFIX, tipTitle, tipText, 600);
  if (tip) SendMessageA(tip, TTM_RELAYEVENT, 0, LPARAM(&move));
}

}  // namespace qm::win32
