// The generic dialog host: builds the in-memory template from a control table, places the
// controls, gives them their fonts and colours, does hover inversion, and hands every
// event to the dialog's handler.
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
    int n = MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, nullptr, 0);
    std::wstring w(size_t(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, &w[0], n);
    for (wchar_t c : w) Word(WORD(c));  // includes the terminating zero
  }
  void Align() {
    if (data_.size() % 2) Word(0);
  }
  const WORD* Data() const { return data_.data(); }

 private:
  std::vector<WORD> data_;
};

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
      return {s | border | WS_TABSTOP | ES_AUTOHSCROLL | ro, edge, 0x81, nullptr};
    }
    case ControlKind::kMultiLineEdit: {
      DWORD ro = (c.flags & kReadOnly) ? ES_READONLY : 0;
      return {s | border | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | ro, edge, 0x81,
              nullptr};
    }
    case ControlKind::kCheckBox: return {s | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 0x80, nullptr};
    case ControlKind::kRadioButton:
      return {s | ((c.flags & kGroupStart) ? WS_TABSTOP : 0) | BS_AUTORADIOBUTTON, 0, 0x80, nullptr};
    case ControlKind::kGroupBox: return {s | BS_GROUPBOX, 0, 0x80, nullptr};
    case ControlKind::kListBox:
      return {s | border | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT, edge, 0x83,
              nullptr};
    case ControlKind::kIcon: return {s | label | SS_ICON | SS_CENTERIMAGE, 0, 0x82, nullptr};
    case ControlKind::kEtchedLine: return {s | SS_ETCHEDHORZ, 0, 0x82, nullptr};
    case ControlKind::kEtchedVerticalLine: return {s | SS_ETCHEDVERT, 0, 0x82, nullptr};
  }
  return {s, 0, 0x82, nullptr};
}

using SetLayeredAttributes = BOOL(WINAPI*)(HWND, COLORREF, BYTE, DWORD);

// Posted to a dialog whose owner was enabled behind its back.
constexpr UINT kKeepOwnerDisabled = WM_APP + 0x51;

LRESULT CALLBACK HoverProc(HWND control, UINT message, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR ref);
LRESULT CALLBACK OwnerProc(HWND owner, UINT message, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR ref);

class Host : public DialogHost {
 public:
  Host(const DialogLayout& layout, DialogHandler& handler) : layout_(layout), handler_(handler) {}
  ~Host() override {
    for (auto& f : fonts_) DeleteObject(f.second);
    for (HFONT f : iconTitleFonts_) DeleteObject(f);
    for (auto& b : brushes_) DeleteObject(b.second);
  }

  HWND hwnd = nullptr;
  DialogHandler& Handler() { return handler_; }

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
  void Focus(int id) override { SendMessageA(hwnd, WM_NEXTDLGCTL, WPARAM(GetDlgItem(hwnd, id)), TRUE); }
  void Close(int result) override {
    closing_ = true;
    EndDialog(hwnd, result);
  }
  void PlayAnimation(int id, const std::string& resource) override {
    HWND c = GetDlgItem(hwnd, id);
    SendMessageA(c, ACM_OPENA, WPARAM(GetModuleHandleA(nullptr)), LPARAM(resource.c_str()));
    SendMessageA(c, ACM_PLAY, WPARAM(-1), MAKELPARAM(0, 0xFFFF));
  }
  void StopAnimation(int id) override { SendMessageA(GetDlgItem(hwnd, id), ACM_STOP, 0, 0); }
  void UseIconTitleFont(int id) override {
    LOGFONTA font{};
    SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof font, &font, 0);
    HFONT f = CreateFontIndirectA(&font);
    iconTitleFonts_.push_back(f);
    SendMessageA(GetDlgItem(hwnd, id), WM_SETFONT, WPARAM(f), TRUE);
  }
  void Center() override {
    RECT r, work, area;
    GetWindowRect(hwnd, &r);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    area = work;
    HWND owner = GetWindow(hwnd, GW_OWNER);
    if (owner && IsWindowVisible(owner) && !IsIconic(owner)) GetWindowRect(owner, &area);
    int w = r.right - r.left, h = r.bottom - r.top;
    int x = area.left + ((area.right - area.left) - w) / 2;
    int y = area.top + ((area.bottom - area.top) - h) / 2;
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
    if (!set) return;
    LONG_PTR ex = GetWindowLongPtrA(hwnd, GWL_EXSTYLE);
    if (!(ex & WS_EX_LAYERED)) SetWindowLongPtrA(hwnd, GWL_EXSTYLE, ex | WS_EX_LAYERED);
    set(hwnd, 0, BYTE(std::clamp(alpha, 0, 255)), LWA_ALPHA);
  }
  void SetTimer(int id, unsigned ms) override { ::SetTimer(hwnd, UINT_PTR(id), ms, nullptr); }
  void KillTimer(int id) override { ::KillTimer(hwnd, UINT_PTR(id)); }

  // Everything the table asks for before the handler sees the dialog.
  void Prepare(HWND dialog) {
    hwnd = dialog;
    HINSTANCE instance = GetModuleHandleA(nullptr);
    owner_ = GetWindow(hwnd, GW_OWNER);
    if (owner_) SetWindowSubclass(owner_, OwnerProc, UINT_PTR(this), DWORD_PTR(this));
    if (layout_.pixels) {
      RECT r{0, 0, layout_.width, layout_.height};
      AdjustWindowRectEx(&r, DWORD(GetWindowLongPtrA(hwnd, GWL_STYLE)), FALSE,
                         DWORD(GetWindowLongPtrA(hwnd, GWL_EXSTYLE)));
      SetWindowPos(hwnd, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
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
      if (c.hover) SetWindowSubclass(control, HoverProc, 1, DWORD_PTR(this));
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
    if (!layout_.iconProperty.empty()) RemovePropA(hwnd, layout_.iconProperty.c_str());
    if (owner_) RemoveWindowSubclass(owner_, OwnerProc, UINT_PTR(this));
    owner_ = nullptr;
  }

  // Wine's EndDialog enables the owner of any message box, even one that was disabled
  // before, which would free the main window while this dialog is still up.
  void KeepOwnerDisabled() {
    if (closing_ || !owner_ || !IsWindowEnabled(owner_)) return;
    EnableWindow(owner_, FALSE);
    HWND active = GetActiveWindow();
    if (!active || active == owner_) SetActiveWindow(hwnd);
  }

  const DialogControl* Spec(HWND control) const {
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
      case ColorRole::kButton: text = GetSysColor(COLOR_BTNTEXT), back = GetSysColor(COLOR_BTNFACE); break;
    }
    if (control == hovered_) std::swap(text, back);
    return {text, back};
  }

  // WM_CTLCOLOR*: the brush of the control's background, or 0 for the system's colours.
  INT_PTR ControlColor(HDC dc, HWND control) {
    const DialogControl* c = Spec(control);
    if (!c || (c->colors == ColorRole::kSystem && control != hovered_)) return 0;
    auto [text, back] = ColorsOf(*c, control);
    SetTextColor(dc, text);
    SetBkColor(dc, back);
    return INT_PTR(Brush(back));
  }

  void DrawButton(const DRAWITEMSTRUCT& d) {
    const DialogControl* c = Spec(d.hwndItem);
    if (!c) return;
    auto [text, back] = ColorsOf(*c, d.hwndItem);
    HDC dc = d.hDC;
    RECT r = d.rcItem;
    bool pressed = d.itemState & ODS_SELECTED;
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
    UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | ((d.itemState & ODS_NOACCEL) ? DT_HIDEPREFIX : 0);
    DrawTextA(dc, label.c_str(), int(label.size()), &t, format);
    SelectObject(dc, old);
    if ((d.itemState & ODS_FOCUS) && !(d.itemState & ODS_NOFOCUSRECT)) {
      InflateRect(&r, -3, -3);
      DrawFocusRect(dc, &r);
    }
  }

  void Hover(HWND control) {
    if (control == hovered_) return;
    HWND old = hovered_;
    hovered_ = control;
    if (old) InvalidateRect(old, nullptr, TRUE);
    if (control) InvalidateRect(control, nullptr, TRUE);
  }
  HWND Hovered() const { return hovered_; }

  // The dialog manager moves the default frame with BM_SETSTYLE; an owner-drawn button keeps
  // its style and draws the frame itself.
  std::map<HWND, bool> defaults_;

 private:
  HFONT Font(const DialogFont& f) {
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
    HBRUSH& b = brushes_[c];
    if (!b) b = CreateSolidBrush(c);
    return b;
  }

  DialogLayout layout_;
  DialogHandler& handler_;
  std::map<std::tuple<std::string, int, int, bool>, HFONT> fonts_;
  std::vector<HFONT> iconTitleFonts_;
  std::map<Color, HBRUSH> brushes_;
  HWND hovered_ = nullptr;
  HWND owner_ = nullptr;
  bool closing_ = false;
};

LRESULT CALLBACK HoverProc(HWND control, UINT message, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR ref) {
  Host* host = reinterpret_cast<Host*>(ref);
  switch (message) {
    case WM_MOUSEMOVE:
      if (host->Hovered() != control) {
        host->Hover(control);
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, control, 0};
        TrackMouseEvent(&track);
      }
      break;
    case WM_MOUSELEAVE:
      if (host->Hovered() == control) host->Hover(nullptr);
      break;
    case WM_GETDLGCODE:
      if ((GetWindowLongPtrA(control, GWL_STYLE) & BS_TYPEMASK) == BS_OWNERDRAW)
        return DLGC_BUTTON | (host->defaults_[control] ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
      break;
    case BM_SETSTYLE:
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

LRESULT CALLBACK OwnerProc(HWND owner, UINT message, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR ref) {
  if (message == WM_ENABLE && wp) PostMessageA(reinterpret_cast<Host*>(ref)->hwnd, kKeepOwnerDisabled, 0, 0);
  if (message == WM_NCDESTROY) RemoveWindowSubclass(owner, OwnerProc, id);
  return DefSubclassProc(owner, message, wp, lp);
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp) {
  Host* host = reinterpret_cast<Host*>(GetWindowLongPtrA(dialog, DWLP_USER));
  if (message == WM_INITDIALOG) {
    host = reinterpret_cast<Host*>(lp);
    SetWindowLongPtrA(dialog, DWLP_USER, LONG_PTR(host));
    host->Prepare(dialog);
    host->Handler().OnInit(*host);
    HWND focus = GetFocus();
    return focus && IsChild(dialog, focus) ? FALSE : TRUE;  // TRUE: the first tab stop
  }
  if (!host) return FALSE;
  switch (message) {
    case WM_COMMAND: {
      int id = LOWORD(wp), code = HIWORD(wp);
      if (code == BN_CLICKED) host->Handler().OnCommand(*host, id);
      else host->Handler().OnNotify(*host, id, code);
      return TRUE;
    }
    case WM_CLOSE: host->Handler().OnCommand(*host, IDCANCEL); return TRUE;
    case WM_MOUSEMOVE: host->Handler().OnMouseMove(*host); return TRUE;
    case WM_TIMER: host->Handler().OnTimer(*host, int(wp)); return TRUE;
    case kKeepOwnerDisabled: host->KeepOwnerDisabled(); return TRUE;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN: return host->ControlColor(HDC(wp), HWND(lp));
    case WM_DRAWITEM: {
      const DRAWITEMSTRUCT* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
      if (d->CtlType != ODT_BUTTON) return FALSE;
      host->DrawButton(*d);
      return TRUE;
    }
    case WM_DESTROY: host->Release(); return FALSE;
    default: return FALSE;
  }
}

}  // namespace

int Window::RunModalDialog(const DialogLayout& layout, DialogHandler& handler) {
  TemplateWriter t;
  DWORD style = DS_SETFONT | DS_MODALFRAME | WS_POPUP | DS_3DLOOK;
  style |= layout.titleBar ? (WS_CAPTION | WS_SYSMENU) : WS_BORDER;
  t.Dword(style);
  t.Dword(0);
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
      t.Word(0xFFFF);
      t.Word(s.atom);
    } else {
      t.Text(s.className);
    }
    t.Text(c.kind == ControlKind::kIcon ? "" : c.text);
    t.Word(0);  // no creation data
  }
  Host host(layout, handler);
  INT_PTR result = DialogBoxIndirectParamA(instance, reinterpret_cast<const DLGTEMPLATE*>(t.Data()), hwnd,
                                           DialogProc, LPARAM(&host));
  return int(result);
}

}  // namespace qm::win32
