// The generic dialog host: builds the in-memory template from a control table, places the
// controls, gives them their fonts and colours, does hover inversion, and hands every
// event to the dialog's handler.
#include <cstdlib>
#include <cstring>
#include <tuple>

#include "platform/win32/win32.h"

namespace qm::win32 {

namespace {

// Writes a DLGTEMPLATE / DLGITEMTEMPLATE sequence word by word.
class TemplateWriter {
 public:
  void Word(WORD w) { data_.push_back(w); }
  void Dword(DWORD d) { Word(LOWORD(d)), Word(HIWORD(d)); }
  void Text(const std::string& s) {
    // A length of -1 counts the terminating zero too, so an empty string still writes one zero
    // word, which the template needs as its end mark.
    int n = MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, nullptr, 0);
    std::wstring w(size_t(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, &w[0], n);
    for (wchar_t c : w) Word(WORD(c));  // includes the terminating zero
  }
  // Each control entry must start on a 4-byte boundary; after an odd number of words one zero word
  // fills the gap.
  void Align() {
    if (data_.size() % 2) Word(0);
  }
  const WORD* Data() const { return data_.data(); }

 private:
  std::vector<WORD> data_;
};

// What one control's template entry needs. The atom is a predefined window class: 0x80 button,
// 0x81 edit, 0x82 static, 0x83 list box. With 0 the class is written by name.
struct ItemStyle {
  DWORD style, exStyle;
  WORD atom;  // 0: className
  const char* className;
};

ItemStyle StyleOf(const DialogControl& c) {
  DWORD s = WS_CHILD | WS_VISIBLE;
  DWORD edge = (c.flags & kFlatBorder) ? 0 : WS_EX_CLIENTEDGE;
  DWORD border = (c.flags & kFlatBorder) ? WS_BORDER : 0;
  if (c.flags & kGroupStart) s |= WS_GROUP;
  DWORD label = (c.hover || (c.flags & kNotify)) ? SS_NOTIFY : 0;
  switch (c.kind) {
    // Hovering push buttons are owner-drawn: a standard push button ignores text colours.
    case ControlKind::kButton:
      return {s | WS_TABSTOP | (c.hover ? BS_OWNERDRAW : BS_PUSHBUTTON), 0, 0x80, nullptr};
    case ControlKind::kDefaultButton:
      return {s | WS_TABSTOP | (c.hover ? BS_OWNERDRAW : BS_DEFPUSHBUTTON), 0, 0x80, nullptr};
    case ControlKind::kHiddenButton: return {WS_CHILD | BS_PUSHBUTTON, 0, 0x80, nullptr};
    case ControlKind::kLabel:
      return {s | label | ((c.flags & kNoWrap) ? SS_LEFTNOWORDWRAP : SS_LEFT), 0, 0x82, nullptr};
    case ControlKind::kCenteredLabel: return {s | label | SS_CENTER, 0, 0x82, nullptr};
    case ControlKind::kAnimation: return {s | ACS_TRANSPARENT | ACS_CENTER, 0, 0, ANIMATE_CLASSA};
    case ControlKind::kEdit: {
      DWORD ro = (c.flags & kReadOnly) ? ES_READONLY : 0;
      DWORD masked = (c.flags & kMaskedInput) ? ES_PASSWORD : 0;
      DWORD digits = (c.flags & kDigitsOnly) ? ES_NUMBER : 0;
      return {s | border | WS_TABSTOP | ES_AUTOHSCROLL | ro | masked | digits, edge, 0x81, nullptr};
    }
    case ControlKind::kMultiLineEdit: {
      DWORD ro = (c.flags & kReadOnly) ? ES_READONLY : 0;
      return {s | border | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | ro, edge, 0x81,
              nullptr};
    }
    case ControlKind::kCheckBox:
      return {s | WS_TABSTOP | BS_AUTOCHECKBOX | ((c.flags & kPushLike) ? BS_PUSHLIKE : 0), 0, 0x80, nullptr};
    case ControlKind::kRadioButton:
      return {s | ((c.flags & kGroupStart) ? WS_TABSTOP : 0) | BS_AUTORADIOBUTTON |
                  ((c.flags & kPushLike) ? BS_PUSHLIKE : 0),
              0, 0x80, nullptr};
    case ControlKind::kGroupBox: return {s | BS_GROUPBOX, 0, 0x80, nullptr};
    case ControlKind::kListBox:
      return {s | border | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT |
                  ((c.flags & kMultiSelect) ? LBS_MULTIPLESEL : 0),
              edge, 0x83, nullptr};
    case ControlKind::kIcon: return {s | label | SS_ICON | SS_CENTERIMAGE, 0, 0x82, nullptr};
    case ControlKind::kEtchedLine: return {s | SS_ETCHEDHORZ, 0, 0x82, nullptr};
    case ControlKind::kEtchedVerticalLine: return {s | SS_ETCHEDVERT, 0, 0x82, nullptr};
    // Drawn first and kept behind the pages' controls.
    case ControlKind::kTab: return {s | WS_TABSTOP | WS_CLIPSIBLINGS, 0, 0, WC_TABCONTROLA};
    case ControlKind::kHotkey: return {s | WS_TABSTOP | WS_BORDER, WS_EX_CLIENTEDGE, 0, HOTKEY_CLASSA};
    case ControlKind::kBitmapButton: return {s | WS_TABSTOP | BS_BITMAP | BS_FLAT, 0, 0x80, nullptr};
    case ControlKind::kGauge: return {s | SS_LEFT, 0, 0x82, nullptr};
    case ControlKind::kBitmap: return {s | label | SS_BITMAP, 0, 0x82, nullptr};
    case ControlKind::kPaintBox:
      return {s | SS_OWNERDRAW | ((c.flags & kFlatBorder) ? WS_BORDER : 0), 0, 0x82, nullptr};
    case ControlKind::kListView:
      return {s | border | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER, edge, 0,
              WC_LISTVIEWA};
    case ControlKind::kProgressBar: return {s | PBS_VERTICAL | PBS_SMOOTH, 0, 0, PROGRESS_CLASSA};
    case ControlKind::kUpDown:
      return {s | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS, 0, 0, UPDOWN_CLASSA};
    case ControlKind::kStatusBar: return {s | CCS_BOTTOM, 0, 0, STATUSCLASSNAMEA};
    case ControlKind::kColorList:
      return {s | WS_BORDER | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY | LBS_HASSTRINGS |
                  LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT,
              0, 0x83, nullptr};
    // The host keeps the rows: a thousand of them are set with one count.
    case ControlKind::kMarkedList:
      return {s | WS_BORDER | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NODATA | LBS_OWNERDRAWFIXED |
                  LBS_NOINTEGRALHEIGHT,
              0, 0x83, nullptr};
  }
  return {s, 0, 0x82, nullptr};
}

using SetLayeredAttributes = BOOL(WINAPI*)(HWND, COLORREF, BYTE, DWORD);

// Posted to a dialog whose owner was enabled behind its back.
constexpr UINT kKeepOwnerDisabled = WM_APP + 0x51;
// Posted to a modeless dialog whose owner came to the front.
constexpr UINT kKeepAbove = WM_APP + 0x52;

LRESULT CALLBACK HoverProc(HWND control, UINT message, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR ref);
LRESULT CALLBACK LinkProc(HWND control, UINT message, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR ref);
LRESULT CALLBACK ProgressProc(HWND bar, UINT message, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR ref);
LRESULT CALLBACK ListKeysProc(HWND edit, UINT message, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR ref);
void PrepareListsAndBars(class Host& host, const DialogControl& c, HWND control, HWND previous);

// Perceived brightness from 0 to 255; the three weights add up to 1000.
int Luma(COLORREF c) { return (299 * GetRValue(c) + 587 * GetGValue(c) + 114 * GetBValue(c)) / 1000; }

// The hot-track colour, unless the scheme makes it near-invisible on a button face (Wine's
// default: 224,224,224 on 245,245,245); then the classic link blue.
COLORREF LinkColor() {
  COLORREF hot = GetSysColor(COLOR_HOTLIGHT), face = GetSysColor(COLOR_BTNFACE);
  // 224,224,224 against 245,245,245 differs by 21, below the limit of 80, so the blue is taken;
  // its own brightness is 83.
  return std::abs(Luma(hot) - Luma(face)) >= 80 ? hot : RGB(0, 102, 204);
}

class Host;
// The dialogs shown now, innermost last; message boxes take the active one as owner.
std::vector<Host*> g_open;
HHOOK g_msgFilter = nullptr;
LRESULT CALLBACK OwnerProc(HWND owner, UINT message, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR ref);
LRESULT CALLBACK KeepAboveProc(HWND owner, UINT message, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR ref);

// Every facet: the layout decides which controls there are.
class Host : public DialogHost,
             public DialogLists,
             public DialogRanges,
             public DialogStatusBar,
             public PointerCapture,
             public DialogFrame {
 public:
  Host(const DialogLayout& layout, DialogHandler& handler) : layout_(layout), handler_(handler) {}
  // Controls use these fonts, brushes and image lists by handle without owning them, so they are
  // freed only here, after the window and its children are gone.
  ~Host() override {
    for (auto& l : imageLists_) ImageList_Destroy(l.second);
    for (auto& f : fonts_) DeleteObject(f.second);
    for (HFONT f : iconTitleFonts_) DeleteObject(f);
    for (auto& b : brushes_) DeleteObject(b.second);
  }

  HWND hwnd = nullptr;
  DialogHandler& Handler() { return handler_; }

  DialogLists* Lists() override { return this; }
  DialogRanges* Ranges() override { return this; }
  DialogStatusBar* StatusBar() override { return this; }
  PointerCapture* Capture() override { return this; }
  DialogFrame* Frame() override { return this; }

  void SetText(int id, const std::string& t) override { SetDlgItemTextA(hwnd, id, t.c_str()); }
  std::string Text(int id) override {
    HWND c = GetDlgItem(hwnd, id);
    int n = GetWindowTextLengthA(c);
    std::string s(size_t(n) + 1, '\0');
    int got = GetWindowTextA(c, &s[0], n + 1);
    s.resize(size_t(std::max(0, got)));
    return s;
  }
  void Enable(int id, bool on) override { EnableWindow(GetDlgItem(hwnd, id), on); }
  // Goes through the dialog manager, so that the default button frame follows the focus; SetFocus
  // alone would leave it behind.
  void Focus(int id) override { SendMessageA(hwnd, WM_NEXTDLGCTL, WPARAM(GetDlgItem(hwnd, id)), TRUE); }
  void Close(int result) override {
    // Set first, because closing enables the owner and KeepOwnerDisabled must then let it be.
    closing_ = true;
    // DestroyWindow runs the whole teardown before it returns and deletes this Host, so a modeless
    // dialog must not be used after Close. EndDialog only marks a modal one, which ends once the
    // current message is done.
    if (modeless) DestroyWindow(hwnd);
    else EndDialog(hwnd, result);
  }
  void PlayAnimation(int id, const std::string& resource) override {
    HWND c = GetDlgItem(hwnd, id);
    SendMessageA(c, ACM_OPENA, WPARAM(GetModuleHandleA(nullptr)), LPARAM(resource.c_str()));
    // Repeats without end (-1), from frame 0 to the last one (0xFFFF).
    SendMessageA(c, ACM_PLAY, WPARAM(-1), MAKELPARAM(0, 0xFFFF));
  }
  void StopAnimation(int id) override { SendMessageA(GetDlgItem(hwnd, id), ACM_STOP, 0, 0); }
  void UseIconTitleFont(int id) override {
    LOGFONTA font{};
    SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof font, &font, 0);
    HFONT f = CreateFontIndirectA(&font);
    // Not in fonts_, whose key describes a DialogFont; kept apart so that the destructor still
    // frees it.
    iconTitleFonts_.push_back(f);
    SendMessageA(GetDlgItem(hwnd, id), WM_SETFONT, WPARAM(f), TRUE);
  }
  void Center() override {
    RECT r, work, area;
    GetWindowRect(hwnd, &r);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    area = work;
    HWND owner = GetWindow(hwnd, GW_OWNER);
    // A hidden or minimized owner has no useful position, so the dialog is centred in the work
    // area instead.
    if (owner && IsWindowVisible(owner) && !IsIconic(owner)) GetWindowRect(owner, &area);
    int w = r.right - r.left, h = r.bottom - r.top;
    int x = area.left + ((area.right - area.left) - w) / 2;
    int y = area.top + ((area.bottom - area.top) - h) / 2;
    // Right and bottom limits first, left and top last: a dialog larger than the work area then
    // keeps its title bar in reach. In a work area 0 to 1920 wide, a width of 400 moves x from
    // 1700 to 1520.
    x = std::max(LONG(work.left), std::min(LONG(x), work.right - w));
    y = std::max(LONG(work.top), std::min(LONG(y), work.bottom - h));
    SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  void SetChecked(int id, bool on) override { CheckDlgButton(hwnd, id, on ? BST_CHECKED : BST_UNCHECKED); }
  bool Checked(int id) override { return IsDlgButtonChecked(hwnd, id) == BST_CHECKED; }
  void ClearList(int id) override { SendDlgItemMessageA(hwnd, id, LB_RESETCONTENT, 0, 0); }
  void AddListRow(int id, const std::string& t) override {
    SendDlgItemMessageA(hwnd, id, LB_ADDSTRING, 0, LPARAM(t.c_str()));
  }
  int ListSelected(int id) override {
    LRESULT row = SendDlgItemMessageA(hwnd, id, LB_GETCURSEL, 0, 0);
    return row == LB_ERR ? -1 : int(row);
  }
  void SelectListRow(int id, int row) override { SendDlgItemMessageA(hwnd, id, LB_SETCURSEL, WPARAM(row), 0); }
  void LimitText(int id, int n) override { SendDlgItemMessageA(hwnd, id, EM_LIMITTEXT, WPARAM(n), 0); }
  void SetOpacity(int alpha) override {
    static auto set = reinterpret_cast<SetLayeredAttributes>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "SetLayeredWindowAttributes")));
    // Looked up at run time; where user32.dll lacks the function the dialog just stays opaque.
    if (!set) return;
    LONG_PTR ex = GetWindowLongPtrA(hwnd, GWL_EXSTYLE);
    // The window must be layered before it can take an opacity.
    if (!(ex & WS_EX_LAYERED)) SetWindowLongPtrA(hwnd, GWL_EXSTYLE, ex | WS_EX_LAYERED);
    set(hwnd, 0, BYTE(std::clamp(alpha, 0, 255)), LWA_ALPHA);
  }
  void SetTimer(int id, unsigned ms) override { ::SetTimer(hwnd, UINT_PTR(id), ms, nullptr); }
  void KillTimer(int id) override { ::KillTimer(hwnd, UINT_PTR(id)); }

  void Show(int id, bool on) override { ShowWindow(GetDlgItem(hwnd, id), on ? SW_SHOW : SW_HIDE); }
  void Move(int id, int x, int y, int w, int h) override {
    RECT r{x, y, x + w, y + h};
    if (!layout_.pixels) MapDialogRect(hwnd, &r);
    SetWindowPos(GetDlgItem(hwnd, id), nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  void SetColors(int id, Color text, Color back) override {
    if (text == kDefaultColor && back == kDefaultColor) colorOverrides_.erase(id);
    else colorOverrides_[id] = {text, back};
    InvalidateRect(GetDlgItem(hwnd, id), nullptr, TRUE);
  }
  void SetFont(int id, const DialogFont& f) override {
    SendMessageA(GetDlgItem(hwnd, id), WM_SETFONT, WPARAM(Font(f)), TRUE);
  }
  void SetIcon(int id, const std::string& resource) override {
    HANDLE icon = LoadImageA(GetModuleHandleA(nullptr), resource.c_str(), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED);
    SendMessageA(GetDlgItem(hwnd, id), STM_SETICON, WPARAM(icon), 0);
  }
  void SetTabs(int id, const std::vector<std::string>& texts, const std::string& strip) override {
    HWND tab = GetDlgItem(hwnd, id);
    if (!tab) return;
    if (!strip.empty() && !imageLists_.count(id)) {
      HIMAGELIST list = ImageList_LoadImageA(GetModuleHandleA(nullptr), strip.c_str(), 16, 0, CLR_DEFAULT,
                                             IMAGE_BITMAP, LR_CREATEDIBSECTION);
      if (list) {
        imageLists_[id] = list;
        SendMessageA(tab, TCM_SETIMAGELIST, 0, LPARAM(list));
      }
    }
    auto insertAll = [&] {
      SendMessageA(tab, TCM_DELETEALLITEMS, 0, 0);
      for (size_t i = 0; i < texts.size(); ++i) {
        TCITEMA item{};
        item.mask = TCIF_TEXT | (imageLists_.count(id) ? TCIF_IMAGE : 0);
        item.pszText = const_cast<char*>(texts[i].c_str());
        item.iImage = int(i);
        SendMessageA(tab, TCM_INSERTITEMA, WPARAM(i), LPARAM(&item));
      }
    };
    insertAll();
    // Longer translations would push the last tab behind scroll arrows: tighten the tabs'
    // padding until the whole row fits (the control sizes its tabs as they are inserted).
    RECT client, last;
    GetClientRect(tab, &client);
    for (int pad = 6; pad > 1; --pad) {
      if (texts.empty() || !SendMessageA(tab, TCM_GETITEMRECT, WPARAM(texts.size() - 1), LPARAM(&last)) ||
          last.right <= client.right - 2)
        break;
      SendMessageA(tab, TCM_SETPADDING, 0, MAKELPARAM(pad - 1, 3));
      insertAll();
    }
  }
  // The whole dialog is painted again: where a control of the page left has no successor,
  // a transparent one of the new page would otherwise keep its pixels.
  void SelectTab(int id, int index) override {
    HWND tab = GetDlgItem(hwnd, id);
    SendMessageA(tab, TCM_SETCURSEL, WPARAM(index), 0);
    SendMessageA(tab, TCM_SETCURFOCUS, WPARAM(index), 0);
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  }
  int SelectedTab(int id) override { return int(SendDlgItemMessageA(hwnd, id, TCM_GETCURSEL, 0, 0)); }
  // The field speaks HOTKEYF_ flags (Shift 1, Ctrl 2, Alt 4), RegisterHotKey MOD_ ones.
  void HotkeyValue(int id, int& vk, int& modifiers) override {
    LRESULT v = SendDlgItemMessageA(hwnd, id, HKM_GETHOTKEY, 0, 0);
    vk = LOBYTE(v);
    const int f = HIBYTE(v);
    modifiers = (f & HOTKEYF_ALT ? MOD_ALT : 0) | (f & HOTKEYF_CONTROL ? MOD_CONTROL : 0) |
                (f & HOTKEYF_SHIFT ? MOD_SHIFT : 0);
  }
  void SetHotkeyValue(int id, int vk, int modifiers) override {
    const int f = (modifiers & MOD_ALT ? HOTKEYF_ALT : 0) | (modifiers & MOD_CONTROL ? HOTKEYF_CONTROL : 0) |
                  (modifiers & MOD_SHIFT ? HOTKEYF_SHIFT : 0);
    SendDlgItemMessageA(hwnd, id, HKM_SETHOTKEY, MAKEWORD(vk, f), 0);
  }
  void AttachBalloonTip(int id, const std::string& title, const std::string& text) override {
    HWND control = GetDlgItem(hwnd, id);
    if (control) AttachTooltip(hwnd, hwnd, control, TTS_BALLOON | TTS_ALWAYSTIP | TTS_NOPREFIX, title, text, 300);
  }
  std::vector<int> SelectedListRows(int id) override {
    LRESULT n = SendDlgItemMessageA(hwnd, id, LB_GETSELCOUNT, 0, 0);
    if (n == LB_ERR || n <= 0) return {};
    std::vector<int> rows(static_cast<size_t>(n));
    LRESULT got = SendDlgItemMessageA(hwnd, id, LB_GETSELITEMS, WPARAM(n), LPARAM(rows.data()));
    rows.resize(size_t(got == LB_ERR ? 0 : got));
    return rows;
  }
  void SelectAllListRows(int id, bool selected) override {
    SendDlgItemMessageA(hwnd, id, LB_SETSEL, selected ? TRUE : FALSE, LPARAM(-1));
  }
  void Redraw(int id) override {
    HWND c = GetDlgItem(hwnd, id);
    InvalidateRect(c, nullptr, FALSE);
    UpdateWindow(c);
  }
  void MakeHyperlink(int id, const std::string& url) override {
    HWND c = GetDlgItem(hwnd, id);
    if (!c || GetPropA(c, "link_url")) return;
    SetPropA(c, "link_handler", HANDLE(GetWindowLongPtrA(c, GWLP_WNDPROC)));
    SetPropA(c, "link_parent", hwnd);
    char* copy = static_cast<char*>(HeapAlloc(GetProcessHeap(), 0, url.size() + 1));
    if (copy) std::memcpy(copy, url.c_str(), url.size() + 1);
    SetPropA(c, "link_url", copy);
    // A subclass, not a swapped window procedure, so that removing it never unhooks a later one.
    SetWindowSubclass(c, LinkProc, 1, DWORD_PTR(this));
    SetWindowLongPtrA(c, GWL_STYLE, GetWindowLongPtrA(c, GWL_STYLE) | SS_NOTIFY);
    SendMessageA(c, WM_SETFONT, WPARAM(Font({"Tahoma", 8, 400, true})), TRUE);
    colorOverrides_[id] = {LinkColor(), kDefaultColor};
  }
  void RemoveHyperlink(int id) override { UnlinkLabel(GetDlgItem(hwnd, id)); }
  void UnlinkLabel(HWND c) {
    if (!c || !GetPropA(c, "link_url")) return;
    RemoveWindowSubclass(c, LinkProc, 1);
    RemovePropA(c, "link_handler");
    RemovePropA(c, "link_parent");
    HeapFree(GetProcessHeap(), 0, RemovePropA(c, "link_url"));
    SendMessageA(c, WM_SETFONT, WPARAM(Font(kTahoma8)), TRUE);
    colorOverrides_.erase(GetDlgCtrlID(c));
    InvalidateRect(c, nullptr, TRUE);
  }
  HFONT LinkFont(bool underline) { return Font({"Tahoma", 8, 400, underline}); }
  void CenterOnScreen() override {
    RECT r, work;
    GetWindowRect(hwnd, &r);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    int w = r.right - r.left, h = r.bottom - r.top;
    SetWindowPos(hwnd, nullptr, work.left + (work.right - work.left - w) / 2,
                 work.top + (work.bottom - work.top - h) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  void Flash(int count, unsigned ms) override {
    if (IsIconic(hwnd)) ShowWindow(hwnd, SW_RESTORE);
    SetForegroundWindow(hwnd);
    FLASHWINFO info{sizeof info, hwnd, FLASHW_CAPTION, UINT(count), DWORD(ms)};
    FlashWindowEx(&info);
  }
  void ScrollToEnd(int id) override { SendMessageA(GetDlgItem(hwnd, id), WM_VSCROLL, SB_BOTTOM, 0); }
  void SetCaption(const std::string& caption) override { SetWindowTextA(hwnd, caption.c_str()); }

  // Pointer tracking for the screen-picking tools.
  void CaptureMouse(bool on) override {
    // Capture is released only while this dialog holds it, so another window's capture is left
    // alone.
    if (on) SetCapture(hwnd);
    else if (GetCapture() == hwnd) ReleaseCapture();
  }
  void SetCrosshair(bool on) override {
    crosshair = on;
    // Changes the pointer at once; DialogProc keeps it so on each later WM_SETCURSOR while the
    // flag is set.
    SetCursor(LoadCursorA(nullptr, on ? IDC_CROSS : IDC_ARROW));
  }
  void MovePointerToControl(int id, int dx, int dy) override {
    RECT r{};
    if (GetWindowRect(GetDlgItem(hwnd, id), &r)) SetCursorPos(r.left + dx, r.top + dy);
  }
  void SetBitmap(int id, const std::string& resource) override {
    HANDLE bitmap = LoadImageA(GetModuleHandleA(nullptr), resource.c_str(), IMAGE_BITMAP, 0, 0, LR_SHARED);
    SendMessageA(GetDlgItem(hwnd, id), STM_SETIMAGE, IMAGE_BITMAP, LPARAM(bitmap));
  }
  void SetTopmost(bool on) override {
    SetWindowPos(hwnd, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  bool crosshair = false;

  // List views, progress bars and spinners.
  void SetListColumns(int id, const std::vector<std::pair<std::string, int>>& columns) override {
    HWND list = GetDlgItem(hwnd, id);
    for (size_t i = 0; i < columns.size(); ++i) {
      LVCOLUMNA column{};
      column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
      column.pszText = const_cast<char*>(columns[i].first.c_str());
      column.cx = columns[i].second;
      column.iSubItem = int(i);
      SendMessageA(list, LVM_INSERTCOLUMNA, WPARAM(i), LPARAM(&column));
    }
  }
  void AddListViewRow(int id, const std::vector<std::string>& cells) override {
    HWND list = GetDlgItem(hwnd, id);
    if (!list || cells.empty()) return;
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = int(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    item.pszText = const_cast<char*>(cells[0].c_str());
    int row = int(SendMessageA(list, LVM_INSERTITEMA, 0, LPARAM(&item)));
    for (size_t i = 1; i < cells.size() && row >= 0; ++i) {
      LVITEMA cell{};
      cell.iSubItem = int(i);
      cell.pszText = const_cast<char*>(cells[i].c_str());
      SendMessageA(list, LVM_SETITEMTEXTA, WPARAM(row), LPARAM(&cell));
    }
  }
  void SetProgress(int id, int position) override {
    SendDlgItemMessageA(hwnd, id, PBM_SETPOS, WPARAM(std::clamp(position, 0, 100)), 0);
  }
  void SetProgressColors(int id, Color bar, Color back) override {
    SendDlgItemMessageA(hwnd, id, PBM_SETBARCOLOR, 0, LPARAM(bar));
    SendDlgItemMessageA(hwnd, id, PBM_SETBKCOLOR, 0, LPARAM(back));
    barColors[id] = {bar, back};
  }
  void SetProgressText(int id, const std::string& text, const DialogFont& font) override {
    barTexts[id] = {text, Font(font)};
    // Kept as the bar's own text and font too, where a reader of the window finds them.
    HWND bar = GetDlgItem(hwnd, id);
    SetWindowTextA(bar, text.c_str());
    SendMessageA(bar, WM_SETFONT, WPARAM(barTexts[id].second), FALSE);
    InvalidateRect(bar, nullptr, TRUE);
  }
  void SetSpinRange(int id, int low, int high) override {
    SendDlgItemMessageA(hwnd, id, UDM_SETRANGE32, WPARAM(low), LPARAM(high));
  }
  void SetSpinValue(int id, int value) override { SendDlgItemMessageA(hwnd, id, UDM_SETPOS32, 0, LPARAM(value)); }
  // The text each progress bar shows over itself, with its font.
  std::map<int, std::pair<std::string, HFONT>> barTexts;
  // The fill and background colours set on each bar.
  std::map<int, std::pair<Color, Color>> barColors;

  // Tool windows (win32_tool_controls.cpp).
  void SetStatusParts(int id, const std::vector<int>& edges) override {
    SetDialogStatusParts(GetDlgItem(hwnd, id), edges);
  }
  void SetStatusPart(int id, int part, const std::string& t) override {
    SetDialogStatusText(GetDlgItem(hwnd, id), part, t);
  }
  void SetStatusPartIcon(int id, int part, const std::string& icon) override {
    SetDialogStatusIcon(GetDlgItem(hwnd, id), part, icon);
  }
  void SetWindowSize(int w, int h) override { SetDialogWindowSize(hwnd, w, h); }
  void ClientSize(int& w, int& h) override { DialogClientSize(hwnd, w, h); }
  void SetListTopRow(int id, int row) override { SendDlgItemMessageA(hwnd, id, LB_SETTOPINDEX, WPARAM(row), 0); }
  void SetListRows(int id, const std::vector<std::string>& rows) override { SetListBoxRows(GetDlgItem(hwnd, id), rows); }
  void SetListRow(int id, int row, const std::string& t) override { SetListBoxRow(GetDlgItem(hwnd, id), row, t); }
  void DeleteListRow(int id, int row) override { DeleteListBoxRow(GetDlgItem(hwnd, id), row); }
  void HoldListDrawing(int id, bool held) override { HoldListBoxDrawing(GetDlgItem(hwnd, id), held); }
  void SetListRowColor(int id, int row, Color color) override {
    HWND list = GetDlgItem(hwnd, id);
    SendMessageA(list, LB_SETITEMDATA, WPARAM(row), LPARAM(color));
    RECT r;
    if (SendMessageA(list, LB_GETITEMRECT, WPARAM(row), LPARAM(&r)) != LB_ERR) InvalidateRect(list, &r, TRUE);
  }
  void SetMarkedRows(int id, std::vector<MarkedRow> rows, const MarkedRowColors& colors) override {
    HWND list = GetDlgItem(hwnd, id);
    if (!list) return;
    MarkedList& marked = markedLists_[id];
    marked.rows = std::move(rows);
    marked.colors = colors;
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    SendMessageA(list, LB_SETCOUNT, WPARAM(marked.rows.size()), 0);
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
  }
  bool ChooseColor(Color& color, Color (&custom)[16]) override { return RunColorDialog(hwnd, color, custom); }
  void BringToFront() override {
    SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(hwnd);
    SetActiveWindow(hwnd);
  }

  bool modeless = false;

  // Everything the table asks for before the handler sees the dialog.
  void Prepare(HWND dialog) {
    hwnd = dialog;
    HINSTANCE instance = GetModuleHandleA(nullptr);
    // A modeless dialog's owner is never disabled for it.
    owner_ = modeless ? nullptr : GetWindow(hwnd, GW_OWNER);
    if (owner_) SetWindowSubclass(owner_, OwnerProc, UINT_PTR(this), DWORD_PTR(this));
    // Wine raises an activated owner above the windows it owns.
    keptBelow_ = modeless ? GetWindow(hwnd, GW_OWNER) : nullptr;
    if (keptBelow_) SetWindowSubclass(keptBelow_, KeepAboveProc, UINT_PTR(this), DWORD_PTR(this));
    if (layout_.pixels) {
      RECT r{0, 0, layout_.width, layout_.height};
      AdjustWindowRectEx(&r, DWORD(GetWindowLongPtrA(hwnd, GWL_STYLE)), FALSE,
                         DWORD(GetWindowLongPtrA(hwnd, GWL_EXSTYLE)));
      SetWindowPos(hwnd, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    HWND previous = nullptr;
    for (const DialogControl& c : layout_.controls) {
      HWND control = GetDlgItem(hwnd, c.id);
      if (!control) continue;
      if (c.kind != ControlKind::kHiddenButton) SendMessageA(control, WM_SETFONT, WPARAM(Font(c.font)), FALSE);
      if (c.kind == ControlKind::kIcon) {
        HANDLE icon = LoadImageA(instance, c.text.c_str(), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED);
        SendMessageA(control, STM_SETICON, WPARAM(icon), 0);
      }
      if (layout_.pixels) SetWindowPos(control, nullptr, c.x, c.y, c.width, c.height, SWP_NOZORDER | SWP_NOACTIVATE);
      if (c.kind == ControlKind::kDefaultButton) SendMessageA(hwnd, DM_SETDEFID, WPARAM(c.id), 0);
      if (c.kind == ControlKind::kBitmapButton) {
        HANDLE bitmap = LoadImageA(instance, c.text.c_str(), IMAGE_BITMAP, 0, 0, LR_SHARED);
        SendMessageA(control, BM_SETIMAGE, IMAGE_BITMAP, LPARAM(bitmap));
      }
      if (c.kind == ControlKind::kTab) SetWindowPos(control, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      if (c.hover) SetWindowSubclass(control, HoverProc, 1, DWORD_PTR(this));
      if (c.kind == ControlKind::kEdit && (c.flags & kListKeys)) SetWindowSubclass(control, ListKeysProc, 1, DWORD_PTR(this));
      if (c.kind == ControlKind::kMarkedList) {
        HDC dc = GetDC(control);
        HGDIOBJ old = SelectObject(dc, Font(c.font));
        TEXTMETRICA metrics{};
        GetTextMetricsA(dc, &metrics);
        SelectObject(dc, old);
        ReleaseDC(control, dc);
        SendMessageA(control, LB_SETITEMHEIGHT, 0, LPARAM(metrics.tmHeight + 3));
      }
      PrepareListsAndBars(*this, c, control, previous);
      previous = control;
    }
    if (!layout_.icon.empty()) {
      HANDLE big = LoadImageA(instance, layout_.icon.c_str(), IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                              GetSystemMetrics(SM_CYICON), LR_SHARED);
      HANDLE smallIcon = LoadImageA(instance, layout_.icon.c_str(), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                GetSystemMetrics(SM_CYSMICON), LR_SHARED);
      SendMessageA(hwnd, WM_SETICON, ICON_BIG, LPARAM(big));
      SendMessageA(hwnd, WM_SETICON, ICON_SMALL, LPARAM(smallIcon));
      if (!layout_.iconProperty.empty()) SetPropA(hwnd, layout_.iconProperty.c_str(), big);
    }
  }

  void Release() {
    for (const DialogControl& c : layout_.controls) UnlinkLabel(GetDlgItem(hwnd, c.id));
    if (!layout_.iconProperty.empty()) RemovePropA(hwnd, layout_.iconProperty.c_str());
    if (owner_) RemoveWindowSubclass(owner_, OwnerProc, UINT_PTR(this));
    owner_ = nullptr;
    if (keptBelow_) RemoveWindowSubclass(keptBelow_, KeepAboveProc, UINT_PTR(this));
    keptBelow_ = nullptr;
  }

  // Wine's EndDialog enables the owner of any message box, even one that was disabled
  // before, which would free the main window while this dialog is still up.
  void KeepOwnerDisabled() {
    // While this dialog is closing, enabling the owner is right; a dialog without an owner has
    // nothing to keep.
    if (closing_ || !owner_ || !IsWindowEnabled(owner_)) return;
    EnableWindow(owner_, FALSE);
    HWND active = GetActiveWindow();
    // The owner may have been activated while it was enabled, so the dialog takes the activation
    // back unless another window has it.
    if (!active || active == owner_) SetActiveWindow(hwnd);
  }

  const DialogControl* Spec(HWND control) const {
    // Only direct children of the dialog match, so windows inside a control get no entry even if
    // they share an id. With equal ids in the table the first one wins.
    if (!control || GetParent(control) != hwnd) return nullptr;
    int id = GetDlgCtrlID(control);
    for (const DialogControl& c : layout_.controls)
      if (c.id == id) return &c;
    return nullptr;
  }

  // Text and background of a control now, hover inversion included.
  std::pair<Color, Color> ColorsOf(const DialogControl& c, HWND control) const {
    bool window = c.kind == ControlKind::kEdit || c.kind == ControlKind::kMultiLineEdit || c.kind == ControlKind::kListBox;
    Color text = 0, back = 0;
    switch (c.colors) {
      case ColorRole::kInput: text = layout_.inputText, back = layout_.inputBack; break;
      case ColorRole::kSystem:
        if (window) {
          text = GetSysColor(COLOR_WINDOWTEXT), back = GetSysColor(COLOR_WINDOW);
          break;
        }
        [[fallthrough]];
      case ColorRole::kButton:
        text = GetSysColor(COLOR_BTNTEXT), back = GetSysColor(COLOR_BTNFACE);
        if (OnTabPage(c, control)) back = TabPageColor();
        break;
    }
    // One colour of a pair may be kDefaultColor: that one stays the role's.
    auto over = colorOverrides_.find(c.id);
    if (over != colorOverrides_.end()) {
      if (over->second.first != kDefaultColor) text = over->second.first;
      if (over->second.second != kDefaultColor) back = over->second.second;
    }
    if (control == hovered_) std::swap(text, back);
    return {text, back};
  }

  // A label, icon or animation standing on a tab control's page and not inside a group box:
  // the page may have its own colour (a themed page is often white), and the button face
  // would show as a box around it. Shown means the control's own style: an animation asks
  // for its colour when it starts, maybe before the dialog itself shows.
  bool OnTabPage(const DialogControl& c, HWND control) const {
    switch (c.kind) {
      case ControlKind::kLabel:
      case ControlKind::kCenteredLabel:
      case ControlKind::kAnimation:
      case ControlKind::kIcon: break;
      default: return false;
    }
    RECT r;
    GetWindowRect(control, &r);
    POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    bool onTab = false;
    for (const DialogControl& other : layout_.controls) {
      if (other.kind != ControlKind::kTab && other.kind != ControlKind::kGroupBox) continue;
      HWND w = GetDlgItem(hwnd, other.id);
      RECT area;
      if (!w || !(GetWindowLongA(w, GWL_STYLE) & WS_VISIBLE) || !GetWindowRect(w, &area)) continue;
      if (other.kind == ControlKind::kTab) {
        SendMessageA(w, TCM_ADJUSTRECT, FALSE, LPARAM(&area));
        onTab = onTab || PtInRect(&area, centre);
      } else if (PtInRect(&area, centre)) {
        return false;
      }
    }
    return onTab;
  }

  // The colour of the tab control's page as the control paints it alone, read once from the
  // middle of its display area.
  Color TabPageColor() const {
    if (tabPageColor_ != CLR_INVALID) return tabPageColor_;
    tabPageColor_ = GetSysColor(COLOR_BTNFACE);
    for (const DialogControl& c : layout_.controls) {
      if (c.kind != ControlKind::kTab) continue;
      HWND tab = GetDlgItem(hwnd, c.id);
      RECT client, area;
      if (!tab || !GetClientRect(tab, &client) || client.right <= 0 || client.bottom <= 0) break;
      area = client;
      SendMessageA(tab, TCM_ADJUSTRECT, FALSE, LPARAM(&area));
      HDC screen = GetDC(tab);
      HDC memory = CreateCompatibleDC(screen);
      HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
      HGDIOBJ old = SelectObject(memory, bitmap);
      SendMessageA(tab, WM_PRINTCLIENT, WPARAM(memory), PRF_CLIENT | PRF_ERASEBKGND);
      COLORREF seen = GetPixel(memory, (area.left + area.right) / 2, (area.top + area.bottom) / 2);
      SelectObject(memory, old);
      DeleteObject(bitmap);
      DeleteDC(memory);
      ReleaseDC(tab, screen);
      if (seen != CLR_INVALID) tabPageColor_ = seen;
      break;
    }
    return tabPageColor_;
  }

  // WM_CTLCOLOR*: the brush of the control's background, or 0 for the system's colours.
  INT_PTR ControlColor(HDC dc, HWND control) {
    const DialogControl* c = Spec(control);
    // Returning 0 leaves the control to the system. A kSystem control gets its own brush only
    // while it is hovered or has an override.
    if (!c || (c->colors == ColorRole::kSystem && control != hovered_ && !colorOverrides_.count(c->id))) return 0;
    auto [text, back] = ColorsOf(*c, control);
    SetTextColor(dc, text);
    SetBkColor(dc, back);
    // The control paints with the brush after this returns, so it comes from the cache and lives
    // as long as the Host.
    return INT_PTR(Brush(back));
  }

  void DrawButton(const DRAWITEMSTRUCT& d) {
    const DialogControl* c = Spec(d.hwndItem);
    if (!c) return;
    auto [text, back] = ColorsOf(*c, d.hwndItem);
    HDC dc = d.hDC;
    RECT r = d.rcItem;
    bool pressed = d.itemState & ODS_SELECTED;
    // The default frame takes the outermost pixel and the button shrinks inside it.
    if (defaults_[d.hwndItem]) {
      FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
      InflateRect(&r, -1, -1);
    }
    FillRect(dc, &r, Brush(back));
    if (pressed) FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
    else DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
    std::string label(size_t(GetWindowTextLengthA(d.hwndItem)) + 1, '\0');
    label.resize(size_t(std::max(0, GetWindowTextA(d.hwndItem, &label[0], int(label.size())))));
    RECT t = r;
    if (pressed) OffsetRect(&t, 1, 1);
    HGDIOBJ old = SelectObject(dc, HFONT(SendMessageA(d.hwndItem, WM_GETFONT, 0, 0)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, (d.itemState & ODS_DISABLED) ? GetSysColor(COLOR_GRAYTEXT) : text);
    // ODS_NOACCEL asks to leave out the mnemonic underline; the & itself stays hidden either way.
    UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | ((d.itemState & ODS_NOACCEL) ? DT_HIDEPREFIX : 0);
    DrawTextA(dc, label.c_str(), int(label.size()), &t, format);
    SelectObject(dc, old);
    if ((d.itemState & ODS_FOCUS) && !(d.itemState & ODS_NOFOCUSRECT)) {
      InflateRect(&r, -3, -3);
      DrawFocusRect(dc, &r);
    }
  }

  void PaintBox(const DRAWITEMSTRUCT& d) {
    int w = d.rcItem.right - d.rcItem.left, h = d.rcItem.bottom - d.rcItem.top;
    HDC memory = CreateCompatibleDC(d.hDC);
    // Made from the target, not from the memory context, whose initial bitmap is monochrome and
    // would give a black-and-white picture.
    HBITMAP bitmap = CreateCompatibleBitmap(d.hDC, w, h);
    HGDIOBJ old = SelectObject(memory, bitmap);
    DcCanvas canvas(memory, TheWindow());
    // The handler draws with 0,0 as the box's corner and must cover the whole area, as the new
    // bitmap has no defined content. One copy then reaches the screen, without flicker.
    handler_.OnPaint(*this, int(d.CtlID), canvas, w, h);
    BitBlt(d.hDC, d.rcItem.left, d.rcItem.top, w, h, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
  }

  // A kMarkedList row: before the mark, the mark, after it; false for another list.
  bool DrawMarkedRow(const DRAWITEMSTRUCT& d) {
    auto found = markedLists_.find(int(d.CtlID));
    if (found == markedLists_.end()) return false;
    const MarkedList& list = found->second;
    const MarkedRowColors& c = list.colors;
    bool selected = d.itemState & ODS_SELECTED;
    Color text = selected ? c.selectedText : c.text, back = selected ? c.selectedBack : c.back;
    HDC dc = d.hDC;
    FillRect(dc, &d.rcItem, Brush(back));
    if (d.itemID < list.rows.size()) {
      const MarkedRow& row = list.rows[d.itemID];
      size_t size = row.text.size();
      size_t markStart = std::min(size_t(std::max(row.markStart, 0)), size);
      size_t markEnd = std::min(markStart + size_t(std::max(row.markLength, 0)), size);
      HGDIOBJ old = SelectObject(dc, HFONT(SendMessageA(d.hwndItem, WM_GETFONT, 0, 0)));
      int oldMode = SetBkMode(dc, OPAQUE);
      TEXTMETRICA metrics{};
      GetTextMetricsA(dc, &metrics);
      int x = d.rcItem.left + 2, y = d.rcItem.top + (d.rcItem.bottom - d.rcItem.top - metrics.tmHeight) / 2;
      auto part = [&](size_t from, size_t to, Color fore, Color ground) {
        if (to <= from) return;
        SIZE extent{};
        GetTextExtentPoint32A(dc, row.text.c_str() + from, int(to - from), &extent);
        SetTextColor(dc, fore);
        SetBkColor(dc, ground);
        ExtTextOutA(dc, x, y, ETO_CLIPPED, &d.rcItem, row.text.c_str() + from, UINT(to - from), nullptr);
        x += extent.cx;
      };
      part(0, markStart, text, back);
      part(markStart, markEnd, selected ? c.selectedBack : c.selectedText, selected ? c.selectedText : c.selectedBack);
      part(markEnd, size, text, back);
      SetBkMode(dc, oldMode);
      SelectObject(dc, old);
    }
    if ((d.itemState & ODS_FOCUS) && !(d.itemState & ODS_NOFOCUSRECT)) DrawFocusRect(dc, &d.rcItem);
    return true;
  }

  void Hover(HWND control) {
    if (control == hovered_) return;
    HWND old = hovered_;
    // Stored before the repaint, because ColorsOf compares with it: the old control gets its
    // colours back and the new one is inverted.
    hovered_ = control;
    if (old) InvalidateRect(old, nullptr, TRUE);
    if (control) InvalidateRect(control, nullptr, TRUE);
  }
  HWND Hovered() const { return hovered_; }

  // The dialog manager moves the default frame with BM_SETSTYLE; an owner-drawn button keeps
  // its style and draws the frame itself.
  std::map<HWND, bool> defaults_;

 public:
  HFONT Font(const DialogFont& f) {
    // Equal face, size, weight and underline share one font for the Host's life, so callers must
    // not delete the result.
    auto key = std::make_tuple(std::string(f.face), f.points, f.weight, f.underline);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    HDC screen = GetDC(nullptr);
    int height = -MulDiv(f.points, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    HFONT font = CreateFontA(height, 0, 0, 0, f.weight, FALSE, f.underline, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, f.face);
    fonts_[key] = font;
    return font;
  }
  HBRUSH Brush(Color c) {
    // A new map entry starts as null and is filled through the reference, so each colour creates
    // one brush.
    HBRUSH& b = brushes_[c];
    if (!b) b = CreateSolidBrush(c);
    return b;
  }

 private:
  mutable Color tabPageColor_ = CLR_INVALID;

  DialogLayout layout_;
  DialogHandler& handler_;
  std::map<std::tuple<std::string, int, int, bool>, HFONT> fonts_;
  std::vector<HFONT> iconTitleFonts_;
  std::map<Color, HBRUSH> brushes_;
  std::map<int, std::pair<Color, Color>> colorOverrides_;
  struct MarkedList {
    std::vector<MarkedRow> rows;
    MarkedRowColors colors;
  };
  std::map<int, MarkedList> markedLists_;
  std::map<int, HIMAGELIST> imageLists_;
  HWND hovered_ = nullptr;
  HWND owner_ = nullptr;
  HWND keptBelow_ = nullptr;  // a modeless dialog's owner
  bool closing_ = false;
};

LRESULT CALLBACK HoverProc(HWND control, UINT message, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR ref) {
  Host* host = reinterpret_cast<Host*>(ref);
  switch (message) {
    case WM_MOUSEMOVE:
      // Leave tracking lasts for one WM_MOUSELEAVE, so it is asked for on each entry and not on
      // each move.
      if (host->Hovered() != control) {
        host->Hover(control);
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, control, 0};
        TrackMouseEvent(&track);
      }
      break;
    case WM_MOUSELEAVE:
      // The pointer may have reached another hovering control first, whose state must stay.
      if (host->Hovered() == control) host->Hover(nullptr);
      break;
    case WM_GETDLGCODE:
      // The dialog manager asks this to find the default button. An owner-drawn button has no such
      // style, so the answer comes from defaults_.
      if ((GetWindowLongPtrA(control, GWL_STYLE) & BS_TYPEMASK) == BS_OWNERDRAW)
        return DLGC_BUTTON | (host->defaults_[control] ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
      break;
    case BM_SETSTYLE:
      // The type bits hold one value only, so passing this on would replace BS_OWNERDRAW and lose
      // the custom drawing. The wish is noted in defaults_ instead and the message ends here.
      if ((GetWindowLongPtrA(control, GWL_STYLE) & BS_TYPEMASK) == BS_OWNERDRAW) {
        host->defaults_[control] = (wp & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
        if (lp) InvalidateRect(control, nullptr, TRUE);
        return 0;
      }
      break;
    case WM_NCDESTROY: RemoveWindowSubclass(control, HoverProc, 1); break;
    default: break;
  }
  return DefSubclassProc(control, message, wp, lp);
}

LRESULT CALLBACK LinkProc(HWND control, UINT message, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR ref) {
  Host* host = reinterpret_cast<Host*>(ref);
  HWND parent = HWND(GetPropA(control, "link_parent"));
  switch (message) {
    case WM_NCHITTEST: return HTCLIENT;
    case WM_MOUSEMOVE: {
      // Both requests lapse once they fire, so each move renews them. WM_MOUSEHOVER comes after 25
      // ms of rest, so a pointer quickly crossing the link does not light it up.
      TRACKMOUSEEVENT track{sizeof track, TME_HOVER | TME_LEAVE, control, 25};
      TrackMouseEvent(&track);
      break;
    }
    case WM_MOUSEHOVER:
      // Marks the link as hot for WM_SETCURSOR, which would otherwise put another pointer back on
      // the next move. The underline goes while the link is hot, and the dialog hears kLinkHover
      // with the control's id.
      SetPropA(control, "link_hot", HANDLE(1));
      SetCursor(LoadCursorA(GetModuleHandleA(nullptr), "CUR"));
      SendMessageA(control, WM_SETFONT, WPARAM(host->LinkFont(false)), TRUE);
      if (parent) SendMessageA(parent, kLinkHover, WPARAM(GetDlgCtrlID(control)), 0);
      break;
    case WM_MOUSELEAVE:
      RemovePropA(control, "link_hot");
      SetCursor(LoadCursorA(nullptr, IDC_ARROW));
      SendMessageA(control, WM_SETFONT, WPARAM(host->LinkFont(true)), TRUE);
      if (parent) SendMessageA(parent, kLinkLeave, WPARAM(GetDlgCtrlID(control)), 0);
      break;
    case WM_SETCURSOR:
      if (GetPropA(control, "link_hot")) {
        SetCursor(LoadCursorA(GetModuleHandleA(nullptr), "CUR"));
        return TRUE;
      }
      break;
    case WM_LBUTTONUP:
      if (const char* url = static_cast<const char*>(GetPropA(control, "link_url")))
        ShellExecuteA(parent, "open", url, nullptr, nullptr, SW_SHOWNORMAL);
      break;
    // For a link destroyed before the dialog's Release has run; after it there is nothing left to
    // undo.
    case WM_NCDESTROY: host->UnlinkLabel(control); break;
    default: break;
  }
  return DefSubclassProc(control, message, wp, lp);
}

bool IsClass(HWND w, const char* className) {
  char name[32] = "";
  GetClassNameA(w, name, sizeof name);
  return lstrcmpiA(name, className) == 0;
}

// Ctrl+Tab and Ctrl+Shift+Tab step through the pages of a dialog's tab control, as in any
// property sheet; the handler hears it as a click on the tab would report it.
bool StepTabs(const MSG& msg) {
  HWND dialog = GetAncestor(msg.hwnd, GA_ROOT);
  Host* host = nullptr;
  // The hook also sees dialogs of this thread that no Host opened, such as message boxes; those
  // are left alone.
  for (Host* open : g_open)
    if (open->hwnd == dialog) host = open;
  if (!host) return false;
  HWND tab = nullptr;
  for (HWND child = GetWindow(dialog, GW_CHILD); child && !tab; child = GetWindow(child, GW_HWNDNEXT))
    if (IsClass(child, WC_TABCONTROLA) && IsWindowVisible(child) && IsWindowEnabled(child)) tab = child;
  if (!tab) return false;
  int count = int(SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0));
  if (count < 2) return false;
  int current = int(SendMessageA(tab, TCM_GETCURSEL, 0, 0));
  // Going back adds count - 1, so the remainder is not taken of a negative number: with 4 tabs,
  // back from tab 0 is (0 + 3) % 4 = 3, and forward from tab 3 is (3 + 1) % 4 = 0.
  int step = (GetKeyState(VK_SHIFT) & 0x8000) ? count - 1 : 1;
  // TCM_SETCURSEL sends no notifications, so both are sent by hand in the control's own order:
  // changing while the old tab is still selected, change once the new one is.
  NMHDR n{tab, UINT_PTR(GetDlgCtrlID(tab)), UINT(TCN_SELCHANGING)};
  SendMessageA(dialog, WM_NOTIFY, n.idFrom, LPARAM(&n));
  SendMessageA(tab, TCM_SETCURSEL, WPARAM((current + step) % count), 0);
  n.code = UINT(TCN_SELCHANGE);
  SendMessageA(dialog, WM_NOTIFY, n.idFrom, LPARAM(&n));
  return true;
}

LRESULT CALLBACK MessageFilter(int code, WPARAM wp, LPARAM lp) {
  const MSG* msg = reinterpret_cast<const MSG*>(lp);
  // Returning 1 keeps the message from the dialog; everything else goes on to the next hook.
  if (code == MSGF_DIALOGBOX && msg) {
    // Alt+letter typed into a hotkey field is the combination being captured, not a mnemonic.
    if (msg->message == WM_SYSCHAR && IsClass(msg->hwnd, HOTKEY_CLASSA)) return 1;
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_TAB && (GetKeyState(VK_CONTROL) & 0x8000) &&
        !(GetKeyState(VK_MENU) & 0x8000) && StepTabs(*msg))
      return 1;
  }
  return CallNextHookEx(g_msgFilter, code, wp, lp);
}

void Opened(Host* host) {
  // Called before OnInit, so a message box shown from there already finds this dialog through
  // MessageBoxOwner.
  g_open.push_back(host);
  if (!g_msgFilter) g_msgFilter = SetWindowsHookExA(WH_MSGFILTER, MessageFilter, nullptr, GetCurrentThreadId());
}

void Closed(Host* host) {
  g_open.erase(std::remove(g_open.begin(), g_open.end(), host), g_open.end());
  if (g_open.empty() && g_msgFilter) {
    UnhookWindowsHookEx(g_msgFilter);
    g_msgFilter = nullptr;
  }
}

LRESULT CALLBACK OwnerProc(HWND owner, UINT message, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR ref) {
  // Posted, not sent: the code that enables the owner goes on first, and KeepOwnerDisabled later
  // looks at the state that is left. Disabling (wp 0) needs no answer.
  if (message == WM_ENABLE && wp) PostMessageA(reinterpret_cast<Host*>(ref)->hwnd, kKeepOwnerDisabled, 0, 0);
  if (message == WM_NCDESTROY) RemoveWindowSubclass(owner, OwnerProc, id);
  return DefSubclassProc(owner, message, wp, lp);
}

LRESULT CALLBACK KeepAboveProc(HWND owner, UINT message, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR ref) {
  LRESULT result = DefSubclassProc(owner, message, wp, lp);
  bool raised = message == WM_WINDOWPOSCHANGED && !(reinterpret_cast<const WINDOWPOS*>(lp)->flags & SWP_NOZORDER);
  // Once the activation is over: it may raise the owner again after this message.
  if (raised || (message == WM_ACTIVATE && LOWORD(wp) != WA_INACTIVE))
    PostMessageA(reinterpret_cast<Host*>(ref)->hwnd, kKeepAbove, 0, 0);
  if (message == WM_NCDESTROY) RemoveWindowSubclass(owner, KeepAboveProc, id);
  return result;
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp) {
  Host* host = reinterpret_cast<Host*>(GetWindowLongPtrA(dialog, DWLP_USER));
  if (message == WM_INITDIALOG) {
    host = reinterpret_cast<Host*>(lp);
    SetWindowLongPtrA(dialog, DWLP_USER, LONG_PTR(host));
    Opened(host);
    host->Prepare(dialog);
    host->Handler().OnInit(*host);
    HWND focus = GetFocus();
    return focus && IsChild(dialog, focus) ? FALSE : TRUE;  // TRUE: the first tab stop
  }
  // Arrives before WM_INITDIALOG, so it cannot wait for the host.
  if (message == WM_MEASUREITEM && reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->CtlType == ODT_LISTBOX) {
    reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->itemHeight = kColorListRowHeight;
    return TRUE;
  }
  if (!host) return FALSE;
  switch (message) {
    case WM_COMMAND: {
      int id = LOWORD(wp), code = HIWORD(wp);
      if (code == BN_CLICKED) host->Handler().OnCommand(*host, id);
      else host->Handler().OnNotify(*host, id, code);
      return TRUE;
    }
    case WM_NOTIFY: {
      const NMHDR* n = reinterpret_cast<const NMHDR*>(lp);
      if (!host->Spec(n->hwndFrom)) return FALSE;  // tooltips and the like
      host->Handler().OnNotify(*host, int(n->idFrom), int(n->code));
      return TRUE;
    }
    case kLinkHover:
    case kLinkLeave: host->Handler().OnNotify(*host, int(wp), int(message)); return TRUE;
    case WM_CLOSE: host->Handler().OnClose(*host); return TRUE;
    case WM_MOUSEMOVE: host->Handler().OnMouseMove(*host); return TRUE;
    case WM_SETCURSOR: {
      HWND under = HWND(wp);
      host->Handler().OnPointerOver(*host, under != dialog && IsChild(dialog, under) ? GetDlgCtrlID(under) : 0);
      if (host->crosshair) {
        SetCursor(LoadCursorA(nullptr, IDC_CROSS));
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, TRUE);
        return TRUE;
      }
      return FALSE;  // the pointer itself stays the system's choice
    }
    case WM_TIMER: host->Handler().OnTimer(*host, int(wp)); return TRUE;
    case WM_LBUTTONUP: host->Handler().OnLeftButtonUp(*host); return TRUE;
    case WM_ACTIVATE: {
      DWORD process = 0;
      if (lp) GetWindowThreadProcessId(HWND(lp), &process);
      host->Handler().OnActivate(*host, LOWORD(wp) != WA_INACTIVE, lp && process == GetCurrentProcessId());
      return FALSE;
    }
    case WM_VSCROLL: {
      const DialogControl* c = host->Spec(HWND(lp));
      if (!c || c->kind != ControlKind::kUpDown || LOWORD(wp) == SB_ENDSCROLL) return FALSE;
      host->Handler().OnNotify(*host, c->id, kSpinChange);
      return TRUE;
    }
    case kKeepOwnerDisabled: host->KeepOwnerDisabled(); return TRUE;
    case kKeepAbove:
      SetWindowPos(dialog, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
      return TRUE;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN: return host->ControlColor(HDC(wp), HWND(lp));
    case WM_DRAWITEM: {
      const DRAWITEMSTRUCT* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
      if (d->CtlType == ODT_STATIC) host->PaintBox(*d);
      else if (d->CtlType == ODT_BUTTON) host->DrawButton(*d);
      else if (d->CtlType == ODT_LISTBOX && !host->DrawMarkedRow(*d)) DrawColorListRow(*d);
      else return FALSE;
      return TRUE;
    }
    case WM_DESTROY:
      host->Release();
      Closed(host);
      return FALSE;
    case WM_NCDESTROY:
      if (host->modeless) {
        SetWindowLongPtrA(dialog, DWLP_USER, 0);
        host->Handler().OnDestroy(*host);
        delete host;
      }
      return FALSE;
    default: return FALSE;
  }
}

// List views get their extended styles and colours, progress bars lose the visual theme (it
// ignores their colours) and paint their text, spinners bind to the control before them.
void PrepareListsAndBars(Host& host, const DialogControl& c, HWND control, HWND previous) {
  switch (c.kind) {
    case ControlKind::kListView: {
      DWORD ex = LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_FLATSB;
      SendMessageA(control, LVM_SETEXTENDEDLISTVIEWSTYLE, ex, ex);
      if (c.colors == ColorRole::kButton) {
        SendMessageA(control, LVM_SETBKCOLOR, 0, LPARAM(GetSysColor(COLOR_BTNFACE)));
        SendMessageA(control, LVM_SETTEXTBKCOLOR, 0, LPARAM(GetSysColor(COLOR_BTNFACE)));
        SendMessageA(control, LVM_SETTEXTCOLOR, 0, LPARAM(GetSysColor(COLOR_BTNTEXT)));
      }
      break;
    }
    case ControlKind::kProgressBar: {
      using SetTheme = HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR);
      static HMODULE uxtheme = LoadLibraryA("uxtheme.dll");
      // Looked up once; without the library or the function the theme call is skipped and the rest
      // still applies.
      static auto setTheme =
          uxtheme ? reinterpret_cast<SetTheme>(reinterpret_cast<void*>(GetProcAddress(uxtheme, "SetWindowTheme")))
                  : nullptr;
      // A theme name that matches no theme class turns theming off for this one control.
      if (setTheme) setTheme(control, L" ", L" ");
      SendMessageA(control, PBM_SETRANGE32, 0, 100);
      SetWindowSubclass(control, ProgressProc, 1, DWORD_PTR(&host));
      break;
    }
    case ControlKind::kUpDown:
      if (previous) SendMessageA(control, UDM_SETBUDDY, WPARAM(previous), 0);
      // Above a group box drawn around it, which would take its clicks; it is no tab stop,
      // so the tab order stays.
      SetWindowPos(control, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      break;
    default: break;
  }
}

LRESULT CALLBACK ListKeysProc(HWND edit, UINT message, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR ref) {
  if (message == WM_NCDESTROY) RemoveWindowSubclass(edit, ListKeysProc, 1);
  if (message == WM_KEYDOWN && (wp == VK_UP || wp == VK_DOWN)) {
    Host* host = reinterpret_cast<Host*>(ref);
    host->Handler().OnNotify(*host, GetDlgCtrlID(edit), wp == VK_UP ? kEditLineUp : kEditLineDown);
    return 0;
  }
  return DefSubclassProc(edit, message, wp, lp);
}

LRESULT CALLBACK ProgressProc(HWND bar, UINT message, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR ref) {
  if (message == WM_NCDESTROY) RemoveWindowSubclass(bar, ProgressProc, 1);
  LRESULT result = DefSubclassProc(bar, message, wp, lp);
  if (message != WM_PAINT) return result;
  Host* host = reinterpret_cast<Host*>(ref);
  auto text = host->barTexts.find(GetDlgCtrlID(bar));
  if (text == host->barTexts.end() || text->second.first.empty()) return result;
  // After the bar's own painting, so that every repaint keeps the text: black or white,
  // whichever reads on the colour under each part of it, the fill or the background.
  COLORREF fill = GetSysColor(COLOR_HIGHLIGHT), back = GetSysColor(COLOR_BTNFACE);
  auto colors = host->barColors.find(GetDlgCtrlID(bar));
  if (colors != host->barColors.end()) {
    if (colors->second.first != CLR_DEFAULT) fill = colors->second.first;
    if (colors->second.second != CLR_DEFAULT) back = colors->second.second;
  }
  auto readable = [](COLORREF under) {
    int light = (299 * GetRValue(under) + 587 * GetGValue(under) + 114 * GetBValue(under)) / 1000;
    return light >= 128 ? RGB(0, 0, 0) : RGB(255, 255, 255);
  };
  HDC dc = GetDC(bar);
  RECT r;
  GetClientRect(bar, &r);
  PBRANGE range{};
  SendMessageA(bar, PBM_GETRANGE, TRUE, LPARAM(&range));
  const int span = std::max(1, range.iHigh - range.iLow);
  const int done = std::clamp(int(SendMessageA(bar, PBM_GETPOS, 0, 0)) - range.iLow, 0, span);
  RECT filled = r, empty = r;
  if (GetWindowLongA(bar, GWL_STYLE) & PBS_VERTICAL) {
    filled.top = empty.bottom = r.bottom - (r.bottom - r.top) * done / span;
  } else {
    filled.right = empty.left = r.left + (r.right - r.left) * done / span;
  }
  HGDIOBJ old = SelectObject(dc, text->second.second);
  SetBkMode(dc, TRANSPARENT);
  for (const auto& [part, under] : {std::pair<RECT, COLORREF>{filled, fill}, {empty, back}}) {
    if (IsRectEmpty(&part)) continue;
    SaveDC(dc);
    IntersectClipRect(dc, part.left, part.top, part.right, part.bottom);
    SetTextColor(dc, readable(under));
    RECT all = r;
    DrawTextA(dc, text->second.first.c_str(), int(text->second.first.size()), &all,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    RestoreDC(dc, -1);
  }
  SelectObject(dc, old);
  ReleaseDC(bar, dc);
  return result;
}

// The in-memory template of a layout.
TemplateWriter BuildTemplate(const DialogLayout& layout, DWORD style) {
  TemplateWriter t;
  // DS_SETFONT promises a point size and face name after the caption, written below as 8 and
  // Tahoma. WS_VISIBLE is left out, so the template does not show the dialog before OnInit has
  // run.
  style |= DS_SETFONT | WS_POPUP | DS_3DLOOK;
  style |= layout.titleBar ? (WS_CAPTION | WS_SYSMENU) : WS_BORDER;
  t.Dword(style);
  t.Dword(0);
  // Must match the number of entries written by the loop, or Windows reads past the end or stops
  // early.
  t.Word(WORD(layout.controls.size()));
  t.Word(0), t.Word(0), t.Word(WORD(layout.width)), t.Word(WORD(layout.height));
  t.Word(0);  // no menu
  t.Word(0);  // standard class
  t.Text(layout.caption);
  t.Word(8);
  t.Text("Tahoma");
  for (const DialogControl& c : layout.controls) {
    ItemStyle s = StyleOf(c);
    t.Align();
    t.Dword(s.style);
    t.Dword(s.exStyle);
    // Pixel layouts are placed exactly once the dialog exists.
    t.Word(WORD(c.x)), t.Word(WORD(c.y)), t.Word(WORD(c.width)), t.Word(WORD(c.height));
    t.Word(WORD(c.id));
    if (s.atom) {
      // 0xFFFF says that a class atom follows instead of a name.
      t.Word(0xFFFF);
      t.Word(s.atom);
    } else {
      t.Text(s.className);
    }
    // For an icon or bitmap button the text is a resource name that Prepare loads, so it must not
    // become the window text.
    bool textless = c.kind == ControlKind::kIcon || c.kind == ControlKind::kBitmap ||
                    c.kind == ControlKind::kBitmapButton || c.kind == ControlKind::kTab ||
                    c.kind == ControlKind::kListView || c.kind == ControlKind::kProgressBar ||
                    c.kind == ControlKind::kUpDown;
    t.Text(textless ? "" : c.text);
    t.Word(0);  // no creation data
  }
  return t;
}

}  // namespace

int Window::RunModalDialog(const DialogLayout& layout, DialogHandler& handler) {
  TemplateWriter t = BuildTemplate(layout, DS_MODALFRAME);
  Host host(layout, handler);
  ModalLoop loop;
  INT_PTR result = DialogBoxIndirectParamA(instance, reinterpret_cast<const DLGTEMPLATE*>(t.Data()), hwnd,
                                           DialogProc, LPARAM(&host));
  return int(result);
}

DialogHost* Window::ShowModelessDialog(const DialogLayout& layout, DialogHandler& handler) {
  TemplateWriter t = BuildTemplate(layout, WS_MINIMIZEBOX);
  Host* host = new Host(layout, handler);
  host->modeless = true;
  HWND dialog = CreateDialogIndirectParamA(instance, reinterpret_cast<const DLGTEMPLATE*>(t.Data()),
                                           layout.owned ? hwnd : nullptr, DialogProc, LPARAM(host));
  if (!dialog) {
    delete host;
    return nullptr;
  }
  ShowWindow(dialog, SW_SHOW);
  return host;
}

bool DialogMessage(MSG& msg) {
  // True means the message is used up and must not be dispatched again. Modal dialogs are skipped,
  // as their own loop handles their keys.
  for (Host* host : g_open) {
    if (!host->modeless || (msg.hwnd != host->hwnd && !IsChild(host->hwnd, msg.hwnd))) continue;
    // The dialog manager would send Esc as a click on whatever control has id 2.
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
      host->Handler().OnEscape(*host);
      // OnEscape may close the dialog, which removes it from g_open and deletes it, so the loop
      // must not go on.
      return true;
    }
    if (IsDialogMessageA(host->hwnd, &msg)) return true;
  }
  return false;
}

HWND MessageBoxOwner() {
  // The active window is the owner if it is one of these dialogs, modeless ones included.
  // Otherwise the innermost modal dialog is taken, found from the back of the list; with none open
  // the answer is null.
  HWND active = GetActiveWindow();
  for (Host* host : g_open)
    if (host->hwnd == active) return active;
  for (auto it = g_open.rbegin(); it != g_open.rend(); ++it)
    if (!(*it)->modeless) return (*it)->hwnd;
  return nullptr;
}

}  // namespace qm::win32
