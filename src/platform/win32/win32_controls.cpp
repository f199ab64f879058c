// The table of contents list and the note page on Win32.
#include "platform/win32/win32.h"

#include <cstring>

#include "base/ids.h"

namespace qm::win32 {

List& TheList() {
  static List list;
  return list;
}

RichPage& ThePage() {
  static RichPage page;
  return page;
}

// Only reserves memory, counting 50 bytes of text per row: 200 rows ask for 10,000 bytes. No row
// exists until AddRow or InsertRow.
void List::Reserve(int rows) { SendMessageA(hwnd, LB_INITSTORAGE, rows, rows * 50); }

// Drawing off and out of sight, as HoldListBoxDrawing, also for a list that is hidden: one
// shown meanwhile comes into sight with the drawing.
void List::SetRedraw(bool on) {
  if (on == redraw_) return;
  redraw_ = on;
  if (!on) {
    hiddenForRedraw_ = ListBoxOutOfSight(hwnd);
  } else {
    ListBoxBackInSight(hwnd, hiddenForRedraw_);
    hiddenForRedraw_ = false;
  }
}

void List::Show(bool shown) {
  if (!redraw_) {
    hiddenForRedraw_ = shown;
    if (shown) return;
  }
  ShowWindow(hwnd, shown ? SW_SHOW : SW_HIDE);
}

void List::Clear() { SendMessageA(hwnd, LB_RESETCONTENT, 0, 0); }

int List::Count() { return int(SendMessageA(hwnd, LB_GETCOUNT, 0, 0)); }

// Wine passes a row from the list box to an ANSI window procedure (the list's subclass) through
// a stack buffer of 512 characters and writes past its end for a longer row, so reading one
// (a paint, the table's search) crashed on a note whose first line is long. A row keeps what
// that buffer holds, far more than a row can show.
static std::string RowFitting(const std::string& t) {
  constexpr ptrdiff_t kRowLimit = 500;
  if (ptrdiff_t(t.size()) <= kRowLimit) return t;
  const char* begin = t.c_str();
  const char* end = begin;
  for (const char* next = CharNextA(end); next != end && next - begin <= kRowLimit; next = CharNextA(end)) end = next;
  return std::string(begin, end);
}

void List::AddRow(const std::string& t, Color c) {
  LRESULT i = SendMessageA(hwnd, LB_ADDSTRING, 0, LPARAM(RowFitting(t).c_str()));
  if (i >= 0) SendMessageA(hwnd, LB_SETITEMDATA, i, LPARAM(c));
}

void List::InsertRow(int row, const std::string& t, Color c) {
  LRESULT i = SendMessageA(hwnd, LB_INSERTSTRING, row, LPARAM(RowFitting(t).c_str()));
  if (i >= 0) SendMessageA(hwnd, LB_SETITEMDATA, i, LPARAM(c));
}

void List::DeleteRow(int row) { SendMessageA(hwnd, LB_DELETESTRING, row, 0); }

std::string List::RowText(int row) {
  // The length leaves out the terminating zero that LB_GETTEXT writes, so the buffer is one byte
  // longer and is cut back afterwards. A row that does not exist gives an empty string.
  LRESULT n = SendMessageA(hwnd, LB_GETTEXTLEN, row, 0);
  if (n == LB_ERR) return "";
  std::string s(size_t(n) + 1, '\0');
  SendMessageA(hwnd, LB_GETTEXT, row, LPARAM(&s[0]));
  s.resize(size_t(n));
  return s;
}

Color List::RowColor(int row) {
  LRESULT c = SendMessageA(hwnd, LB_GETITEMDATA, row, 0);
  return c == LB_ERR ? back : Color(c);
}

void List::SetRowColor(int row, Color c) {
  // Changing item data repaints nothing, so the row's rectangle is invalidated unless a refill is
  // running. No erase is needed, as DrawItem fills the whole row.
  SendMessageA(hwnd, LB_SETITEMDATA, row, LPARAM(c));
  RECT r;
  if (redraw_ && SendMessageA(hwnd, LB_GETITEMRECT, row, LPARAM(&r)) != LB_ERR)
    InvalidateRect(hwnd, &r, FALSE);
}

int List::Selected() { return int(SendMessageA(hwnd, LB_GETCURSEL, 0, 0)); }

void List::Select(int row) { SendMessageA(hwnd, LB_SETCURSEL, row, 0); }

void List::SetColors(Color b, Color t, Color sb, Color st) {
  // Compared before the fields are overwritten. Rows keep the background in their own item data,
  // so a new list background reaches existing rows only through SetRowColor or a refill.
  bool changed = b != back || t != text || sb != selBack || st != selText;
  back = b, text = t, selBack = sb, selText = st;
  if (backBrush) DeleteObject(backBrush);
  backBrush = CreateSolidBrush(back);
  if (changed && redraw_) InvalidateRect(hwnd, nullptr, TRUE);
}

void List::DrawItem(const DRAWITEMSTRUCT& item) {
  if (int(item.itemID) < 0) return;
  bool selected = item.itemState & ODS_SELECTED;
  Color rowBack = selected ? selBack : Color(item.itemData);
  // The DC's own brush and ExtTextOut where DrawText would measure the line first: a table's
  // paint draws some twenty rows, and a scroll the rows it brings in.
  SetDCBrushColor(item.hDC, rowBack);
  ::FillRect(item.hDC, &item.rcItem, HBRUSH(GetStockObject(DC_BRUSH)));
  std::string t = RowText(int(item.itemID));
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, selected ? selText : text);
  RECT r = item.rcItem;
  r.left += 2;
  TEXTMETRICA tm;
  GetTextMetricsA(item.hDC, &tm);
  const int y = r.top + (r.bottom - r.top - int(tm.tmHeight)) / 2;  // as DT_VCENTER
  ExtTextOutA(item.hDC, r.left, y, ETO_CLIPPED, &r, t.c_str(), UINT(t.size()), nullptr);
  if (item.itemState & ODS_FOCUS) DrawFocusRect(item.hDC, &item.rcItem);
}

static void CALLBACK MakePageWhenIdle(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  ThePage().Make();
}

void RichPage::Prepare(HWND parent, HINSTANCE instance, const RECT& bounds, HFONT font, int textLimit) {
  parent_ = parent, instance_ = instance, bounds_ = bounds, font_ = font, textLimit_ = textLimit;
  // A thread timer fires only once the queue is empty: the window is up and idle by then.
  SetTimer(nullptr, 0, 0, MakePageWhenIdle);
}

void RichPage::Make() {
  if (hwnd || !parent_) return;
  LoadLibraryA("riched32.dll");
  LayOutLongLinesInPieces();
  const RECT& r = bounds_;
  hwnd = CreateWindowExA(0, "RichEdit", "",
                         WS_CHILD | WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | WS_GROUP | ES_MULTILINE |
                             ES_WANTRETURN | ES_AUTOVSCROLL,
                         r.left, r.top, r.right - r.left, r.bottom - r.top, parent_, HMENU(kPageId), instance_,
                         nullptr);
  if (!hwnd) return;
  SendMessageA(hwnd, EM_SETEVENTMASK, 0,
               ENM_CHANGE | ENM_KEYEVENTS | ENM_MOUSEEVENTS | ENM_REQUESTRESIZE | ENM_DROPFILES | ENM_LINK);
  SendMessageA(hwnd, EM_EXLIMITTEXT, 0, textLimit_);
  SendMessageA(hwnd, WM_SETFONT, WPARAM(font_), TRUE);
  SetPageLayoutFont(font_);
  SendMessageA(hwnd, EM_AUTOURLDETECT, TRUE, 0);
  SendMessageA(hwnd, EM_SETBKGNDCOLOR, 0, LPARAM(GetSysColor(COLOR_BTNSHADOW)));
  SendMessageA(hwnd, EM_SETTEXTMODE, TM_PLAINTEXT | TM_MULTILEVELUNDO | TM_MULTICODEPAGE, 0);
  SendMessageA(hwnd, EM_SETUNDOLIMIT, 100, 0);
  Subclass();
  SetWindowLongPtrA(hwnd, GWL_EXSTYLE, GetWindowLongPtrA(hwnd, GWL_EXSTYLE) & ~WS_EX_CLIENTEDGE);
  // Right after the list among the window's children, where it was made before.
  SetWindowPos(hwnd, TheList().hwnd, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void RichPage::Place(int x, int y, int width, int height) {
  bounds_ = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
  if (hwnd) MoveWindow(hwnd, x, y, std::max(0, width), std::max(0, height), TRUE);
}

void RichPage::SetFont(HFONT font) {
  font_ = font;
  if (hwnd) SendMessageA(hwnd, WM_SETFONT, WPARAM(font), TRUE);
}

void RichPage::SetText(const std::string& t) {
  caretLine_ = -1;
  if (!Hidden()) {
    pending_ = false;
    SetWindowTextA(hwnd, t.c_str());
    return;
  }
  pending_ = true;
  pendingText_ = t;
  selStart_ = selEnd_ = scrollLine_ = 0;
  // The control reports its new text as a change while it is set; the program counts on that.
  SendMessageA(parent_, WM_COMMAND, MAKEWPARAM(kPageId, EN_CHANGE), LPARAM(hwnd));
}

void RichPage::Flush() {
  Make();
  if (!pending_ || !hwnd) return;
  pending_ = false;
  // Reported as a change when it was set; the load itself is no change.
  LRESULT mask = SendMessageA(hwnd, EM_GETEVENTMASK, 0, 0);
  SendMessageA(hwnd, EM_SETEVENTMASK, 0, 0);
  ApplyColors(false);
  SetWindowTextA(hwnd, pendingText_.c_str());
  SendMessageA(hwnd, EM_SETEVENTMASK, 0, mask);
  std::string().swap(pendingText_);
  if (caretLine_ >= 0) {
    int position = int(SendMessageA(hwnd, EM_LINEINDEX, caretLine_, 0));
    selStart_ = selEnd_ = position < 0 ? GetWindowTextLengthA(hwnd) : position;
    caretLine_ = -1;
  }
  int start = selStart_, end = selEnd_;
  if (scrollLine_) ScrollToLine(scrollLine_);
  SetSelection(start, end);
}

static WNDPROC g_pageProc = nullptr;

static LRESULT CALLBACK PageProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp) {
  switch (message) {
    case WM_SHOWWINDOW:
      if (!wp) break;
      [[fallthrough]];
    case WM_GETTEXT: case WM_GETTEXTLENGTH: case EM_GETSEL: case EM_EXGETSEL:
    case EM_GETFIRSTVISIBLELINE: case EM_GETLINECOUNT: case EM_LINEFROMCHAR:
    case EM_EXLINEFROMCHAR: case EM_LINEINDEX: case EM_LINELENGTH: case EM_GETLINE:
    case EM_GETTEXTRANGE: case EM_GETSELTEXT: case EM_FINDTEXT: case EM_FINDTEXTEX:
    case EM_FORMATRANGE: case EM_STREAMOUT: case EM_CANUNDO: case EM_SETSEL: case EM_EXSETSEL:
    case WM_SETFOCUS:
      ThePage().Flush();
      break;
    case WM_SIZE: {
      LRESULT result = CallWindowProcA(g_pageProc, hwnd, message, wp, lp);
      // A little air between the border and the text (the 1.0 control has no margins). Each
      // new rectangle lays the whole text out again; Wine's control moves its rectangle with
      // its size by itself (a scroll bar that comes or goes), so only a different one is sent.
      RECT r, now{};
      GetClientRect(hwnd, &r);
      InflateRect(&r, -4, -2);
      SendMessageA(hwnd, EM_GETRECT, 0, LPARAM(&now));
      if (r.right > r.left && r.bottom > r.top && !EqualRect(&r, &now)) SendMessageA(hwnd, EM_SETRECT, 0, LPARAM(&r));
      return result;
    }
    case WM_SETFONT:
      SetPageLayoutFont(HFONT(wp));
      break;
    default:
      break;
  }
  return CallWindowProcA(g_pageProc, hwnd, message, wp, lp);
}

void RichPage::Subclass() {
  // One static holds the previous procedure and PageProc works on ThePage, so this fits that one
  // window and must run once: a second call would make PageProc its own predecessor and recurse
  // without end. The WM_SIZE sent below applies the margins without waiting for a real resize.
  g_pageProc = WNDPROC(SetWindowLongPtrA(hwnd, GWLP_WNDPROC, LONG_PTR(PageProc)));
  RECT r;
  GetClientRect(hwnd, &r);
  SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(r.right, r.bottom));
}

// The advance of each byte of the code page in a font, and its widest character; kept for the
// font last asked about (the page has one font at a time), known by its description, as a
// font's handle can come back for another font once it is deleted.
struct ByteWidths {
  HFONT font = nullptr;
  LOGFONTA description{};
  bool known = false;
  int widest = 1, tab = 1;
  int width[256] = {};
};

static const ByteWidths& WidthsOf(HFONT font) {
  static ByteWidths w;
  LOGFONTA description{};
  if (font) GetObjectA(font, sizeof description, &description);
  if (w.known && w.font == font && !std::memcmp(&w.description, &description, sizeof description)) return w;
  w.description = description;
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font ? HGDIOBJ(font) : GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  w.widest = std::max<int>(1, metrics.tmMaxCharWidth);
  // A tab reaches the next stop, 720 twips on.
  w.tab = std::max(w.widest, MulDiv(720, GetDeviceCaps(dc, LOGPIXELSX), 1440));
  INT widths[256];
  bool got = GetCharWidth32A(dc, 0, 255, widths);
  for (int c = 0; c < 256; ++c)
    w.width[c] = !got || IsDBCSLeadByte(BYTE(c)) ? w.widest : std::clamp<int>(widths[c], 0, w.widest);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  w.font = font, w.known = true;
  return w;
}

bool RichPage::PendingLinesPlain() const {
  // The control wraps at its width, and its line numbers count the wrapped lines: a line is
  // taken as one line only when the advances of its characters, with one widest character to
  // spare for shaping, fit beside a vertical scroll bar.
  const ByteWidths& w = WidthsOf(font_);
  const int room = int(bounds_.right - bounds_.left) - 2 * GetSystemMetrics(SM_CXBORDER) -
                   GetSystemMetrics(SM_CXVSCROLL) - 8 - w.widest;  // 8: the margins set on WM_SIZE
  const std::string& t = pendingText_;
  int used = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    if (c == '\r' && (i + 1 == t.size() || t[i + 1] != '\n')) return false;
    if (c == '\n' && (i == 0 || t[i - 1] != '\r')) return false;
    if (c == '\r' || c == '\n') {
      used = 0;
    } else if ((used += c == '\t' ? w.tab : w.width[static_cast<unsigned char>(c)]) > room) {
      return false;
    }
  }
  return true;
}

std::string RichPage::Text() {
  if (pending_) return pendingText_;
  int n = GetWindowTextLengthA(hwnd);
  std::string s(size_t(n) + 1, '\0');
  int got = GetWindowTextA(hwnd, &s[0], n + 1);
  s.resize(size_t(std::max(0, got)));
  return s;
}

int RichPage::TextLength() {
  if (pending_) return int(pendingText_.size());
  return GetWindowTextLengthA(hwnd);
}

void RichPage::GetSelection(int& start, int& end) {
  if (pending_ && caretLine_ < 0) {
    start = selStart_, end = selEnd_;
    return;
  }
  Flush();
  CHARRANGE range{0, 0};
  SendMessageA(hwnd, EM_EXGETSEL, 0, LPARAM(&range));
  start = range.cpMin, end = range.cpMax;
}

void RichPage::SetSelection(int start, int end) {
  int length = int(pendingText_.size());
  if (pending_ && start >= 0 && start <= end && end <= length &&
      (end == length || pendingText_[size_t(end)] != '\n') &&
      (start == length || pendingText_[size_t(start)] != '\n')) {
    selStart_ = start, selEnd_ = end;
    caretLine_ = -1;
    return;
  }
  Flush();
  CHARRANGE range{start, end};
  SendMessageA(hwnd, EM_EXSETSEL, 0, LPARAM(&range));
}

int RichPage::LineFromChar(int position) {
  if (pending_ && position >= 0 && position <= int(pendingText_.size()) && PendingLinesPlain()) {
    int line = 0;
    for (int i = 0; i + 1 < position; ++i)
      if (pendingText_[size_t(i)] == '\r') ++line;
    return line;  // between CR and LF: the line that the CR ends
  }
  Flush();
  return int(SendMessageA(hwnd, EM_EXLINEFROMCHAR, 0, position));
}

int RichPage::LineIndex(int line) {
  if (pending_ && line >= 0 && PendingLinesPlain()) {
    size_t at = 0;
    for (int l = 0; l < line; ++l) {
      at = pendingText_.find("\r\n", at);
      if (at == std::string::npos) return -1;
      at += 2;
    }
    return int(at);
  }
  Flush();
  return int(SendMessageA(hwnd, EM_LINEINDEX, line, 0));
}

// The line's start in a pending text whose lines may wrap is known only once the control has
// laid it out: asked for on every move through the table, it waits for the load.
void RichPage::PutCaretOnLine(int line, bool scroll) {
  if (pending_ && !PendingLinesPlain()) {
    caretLine_ = line;
    if (scroll) scrollLine_ = line;
    return;
  }
  Page::PutCaretOnLine(line, scroll);
}

void RichPage::ScrollToLine(int line) {
  if (pending_) {
    scrollLine_ = line;
    return;
  }
  int first = int(SendMessageA(hwnd, EM_GETFIRSTVISIBLELINE, 0, 0));
  SendMessageA(hwnd, EM_LINESCROLL, 0, line - first);
}

void RichPage::SetColors(Color t, Color b) {
  text_ = t, back_ = b;
  // A refill asks for the same colours again; a hidden page takes them when it loads.
  if (!pending_) ApplyColors(true);
}

void RichPage::ApplyColors(bool recolourText) {
  // The wanted pair is compared with the pair last sent to the control, so repeated calls cost
  // nothing.
  if (text_ == shownText_ && back_ == shownBack_) return;
  shownText_ = text_, shownBack_ = back_;
  SendMessageA(hwnd, EM_SETBKGNDCOLOR, 0, LPARAM(back_));
  CHARFORMATA format{};
  format.cbSize = sizeof format;
  format.dwMask = CFM_COLOR;
  format.crTextColor = text_;
  // Text set later takes the default format: without this, a note loaded after a scheme
  // change shows in the old colour (black on Midnight's black page, under Wine).
  SendMessageA(hwnd, EM_SETCHARFORMAT, SCF_DEFAULT, LPARAM(&format));
  // Text already in the control keeps its own format.
  if (recolourText && GetWindowTextLengthA(hwnd) > 0) SendMessageA(hwnd, EM_SETCHARFORMAT, SCF_ALL, LPARAM(&format));
}

void DcCanvas::FillRect(int x, int y, int width, int height, Color color) {
  RECT r{x, y, x + width, y + height};
  HBRUSH brush = CreateSolidBrush(color);
  ::FillRect(dc_, &r, brush);
  DeleteObject(brush);
}

void DcCanvas::HorizontalLine(int x, int y, int width, Color color) { FillRect(x, y, width, 1, color); }

void DcCanvas::FrameRect(int x, int y, int width, int height, Color outline, Color fill) {
  HPEN pen = CreatePen(PS_SOLID, 1, outline);
  HBRUSH brush = CreateSolidBrush(fill);
  HGDIOBJ oldPen = SelectObject(dc_, pen), oldBrush = SelectObject(dc_, brush);
  Rectangle(dc_, x, y, x + width, y + height);
  // GDI does not delete an object that is still selected, so the old pen and brush go back first.
  SelectObject(dc_, oldPen);
  SelectObject(dc_, oldBrush);
  DeleteObject(pen);
  DeleteObject(brush);
}

bool DcCanvas::BitmapSize(const std::string& name, int& width, int& height) {
  HBITMAP bitmap = window_.Bitmap(name);
  BITMAP info;
  if (!bitmap || !GetObjectA(bitmap, sizeof info, &info)) return false;
  width = info.bmWidth, height = info.bmHeight;
  return true;
}

HFONT DcCanvas::MakeFont(const DialogFont& f) {
  // A negative height asks for the character height without internal leading: 8 points at 96 dpi
  // give -11. The caller owns the font and must delete it.
  int height = -MulDiv(f.points, GetDeviceCaps(dc_, LOGPIXELSY), 72);
  return CreateFontA(height, 0, 0, 0, f.weight, FALSE, f.underline, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, f.face);
}

void DcCanvas::Text(int x, int y, const std::string& text, Color color, const DialogFont& font) {
  HFONT f = MakeFont(font);
  HGDIOBJ old = SelectObject(dc_, f);
  SetBkMode(dc_, TRANSPARENT);
  SetTextColor(dc_, color & 0xFFFFFF);
  TextOutA(dc_, x, y, text.c_str(), int(text.size()));
  SelectObject(dc_, old);
  DeleteObject(f);
}

int DcCanvas::TextHeight(const DialogFont& font) {
  HFONT f = MakeFont(font);
  HGDIOBJ old = SelectObject(dc_, f);
  SIZE size{0, 0};
  GetTextExtentPoint32A(dc_, "A", 1, &size);
  SelectObject(dc_, old);
  DeleteObject(f);
  return size.cy;
}

int DcCanvas::TextWidth(const std::string& text, const DialogFont& font) {
  HFONT f = MakeFont(font);
  HGDIOBJ old = SelectObject(dc_, f);
  SIZE size{0, 0};
  GetTextExtentPoint32A(dc_, text.c_str(), int(text.size()), &size);
  SelectObject(dc_, old);
  DeleteObject(f);
  return size.cx;
}

void DcCanvas::ClippedText(int x, int y, const std::string& text, Color color, const DialogFont& font, int clipX,
                           int clipY, int clipWidth, int clipHeight) {
  int saved = SaveDC(dc_);
  // Narrows the clipping already in force rather than replacing it; RestoreDC brings the earlier
  // region back.
  IntersectClipRect(dc_, clipX, clipY, clipX + clipWidth, clipY + clipHeight);
  Text(x, y, text, color, font);
  RestoreDC(dc_, saved);
}

void DcCanvas::DrawBitmap(const std::string& name, int x, int y) {
  HBITMAP bitmap = window_.Bitmap(name);
  BITMAP info;
  if (!bitmap || !GetObjectA(bitmap, sizeof info, &info)) return;
  HDC memory = CreateCompatibleDC(dc_);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(dc_, x, y, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
  // A bitmap can be selected into one device context at a time, so it is released here for the
  // next call.
  SelectObject(memory, old);
  DeleteDC(memory);
}

}  // namespace qm::win32

namespace qm::win32 {

// This message and those of the next three methods are not among the ones PageProc loads the text
// for, so each flushes by itself.
void RichPage::Undo() { Flush(), SendMessageA(hwnd, EM_UNDO, 0, 0); }
void RichPage::Cut() { Flush(), SendMessageA(hwnd, WM_CUT, 0, 0); }
void RichPage::Copy() { Flush(), SendMessageA(hwnd, WM_COPY, 0, 0); }
void RichPage::Paste() { Flush(), SendMessageA(hwnd, WM_PASTE, 0, 0); }

void RichPage::ReplaceSelection(const std::string& text) {
  Flush();
  SendMessageA(hwnd, EM_REPLACESEL, TRUE, LPARAM(text.c_str()));
}

std::string RichPage::SelectedText() {
  Flush();
  CHARRANGE range{0, 0};
  SendMessageA(hwnd, EM_EXGETSEL, 0, LPARAM(&range));
  if (range.cpMax <= range.cpMin) return "";
  // EM_GETSELTEXT takes no buffer size, so the room comes from the range: two bytes per character
  // for double-byte text and two spare, 8 bytes for 3 characters.
  std::string s(size_t(range.cpMax - range.cpMin) * 2 + 2, '\0');
  LRESULT n = SendMessageA(hwnd, EM_GETSELTEXT, 0, LPARAM(&s[0]));
  s.resize(size_t(n));
  return s;
}

void RichPage::HideSelection(bool hide) { Make(), SendMessageA(hwnd, EM_HIDESELECTION, hide, FALSE); }

void RichPage::ScrollLines(int lines) { Flush(), SendMessageA(hwnd, EM_LINESCROLL, 0, lines); }

int RichPage::LineLength(int position) {
  Flush();
  return int(SendMessageA(hwnd, EM_LINELENGTH, position, 0));
}

HWND AttachTooltip(HWND owner, HWND parent, HWND tool, DWORD style, const std::string& title,
                   const std::string& text, int maxWidth) {
  HWND tip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | style, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
  if (!tip) return nullptr;
  TOOLINFOA info{};
  info.cbSize = TTTOOLINFOA_V1_SIZE;
  // uId holds a window handle, and the tooltip watches that window's mouse messages itself, so no
  // caller has to relay them. The tip is destroyed along with its owner window.
  info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  info.hwnd = parent;
  info.uId = UINT_PTR(tool);
  info.lpszText = const_cast<char*>(text.c_str());
  SendMessageA(tip, TTM_ADDTOOLA, 0, LPARAM(&info));
  SendMessageA(tip, TTM_SETMAXTIPWIDTH, 0, maxWidth);
  SendMessageA(tip, TTM_SETTITLEA, TTI_INFO, LPARAM(title.c_str()));
  return tip;
}

}  // namespace qm::win32
