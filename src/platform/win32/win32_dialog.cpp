// The dialog host: an in-memory template built from a control table, and a dialog
// procedure that hands events to the dialog's handler.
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

class Host : public DialogHost {
 public:
  HWND hwnd = nullptr;
  DialogHandler* handler = nullptr;
  std::vector<HFONT> fonts;

  void SetText(int id, const std::string& t) override { SetDlgItemTextA(hwnd, id, t.c_str()); }
  std::string Text(int id) override {
    char buffer[4096];
    GetDlgItemTextA(hwnd, id, buffer, sizeof buffer);
    return buffer;
  }
  void Enable(int id, bool on) override { EnableWindow(GetDlgItem(hwnd, id), on); }
  void Focus(int id) override {
    HWND c = GetDlgItem(hwnd, id);
    SendMessageA(hwnd, WM_NEXTDLGCTL, WPARAM(c), TRUE);
  }
  void Close(int result) override { EndDialog(hwnd, result); }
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
    fonts.push_back(f);
    SendMessageA(GetDlgItem(hwnd, id), WM_SETFONT, WPARAM(f), TRUE);
  }
  void Center() override {
    RECT r, area;
    GetWindowRect(hwnd, &r);
    HWND owner = GetWindow(hwnd, GW_OWNER);
    if (owner && IsWindowVisible(owner) && !IsIconic(owner)) GetWindowRect(owner, &area);
    else SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    int x = area.left + ((area.right - area.left) - (r.right - r.left)) / 2;
    int y = area.top + ((area.bottom - area.top) - (r.bottom - r.top)) / 2;
    SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  }
};

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp) {
  Host* host = reinterpret_cast<Host*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      host = reinterpret_cast<Host*>(lp);
      host->hwnd = dialog;
      SetWindowLongPtrA(dialog, DWLP_USER, LONG_PTR(host));
      host->handler->OnInit(*host);
      return FALSE;  // the handler set the focus
    case WM_COMMAND:
      if (host && (HIWORD(wp) == BN_CLICKED || LOWORD(wp) == IDCANCEL)) host->handler->OnCommand(*host, LOWORD(wp));
      return TRUE;
    case WM_CLOSE:
      if (host) host->handler->OnCommand(*host, IDCANCEL);
      return TRUE;
    default:
      return FALSE;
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
    t.Align();
    DWORD cs = WS_CHILD | WS_VISIBLE;
    WORD atom = 0;
    std::string className;
    switch (c.kind) {
      case ControlKind::kButton: cs |= BS_PUSHBUTTON | WS_TABSTOP; atom = 0x80; break;
      case ControlKind::kDefaultButton: cs |= BS_DEFPUSHBUTTON | WS_TABSTOP; atom = 0x80; break;
      case ControlKind::kHiddenButton: cs = WS_CHILD | BS_PUSHBUTTON; atom = 0x80; break;
      case ControlKind::kLabel: cs |= SS_LEFT; atom = 0x82; break;
      case ControlKind::kCenteredLabel: cs |= SS_CENTER; atom = 0x82; break;
      case ControlKind::kEdit: cs |= WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL; atom = 0x81; break;
      case ControlKind::kAnimation: cs |= ACS_TRANSPARENT | ACS_CENTER; className = ANIMATE_CLASSA; break;
    }
    t.Dword(cs);
    t.Dword(0);
    t.Word(WORD(c.x)), t.Word(WORD(c.y)), t.Word(WORD(c.width)), t.Word(WORD(c.height));
    t.Word(WORD(c.id));
    if (atom) {
      t.Word(0xFFFF);
      t.Word(atom);
    } else {
      t.Text(className);
    }
    t.Text(c.text);
    t.Word(0);  // no creation data
  }
  Host host;
  host.handler = &handler;
  INT_PTR result = DialogBoxIndirectParamA(instance, reinterpret_cast<const DLGTEMPLATE*>(t.Data()),
                                           hwnd, DialogProc, LPARAM(&host));
  for (HFONT f : host.fonts) DeleteObject(f);
  return int(result);
}

}  // namespace qm::win32
