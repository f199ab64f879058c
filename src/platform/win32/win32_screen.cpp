// Screen pixels, the windows under a point, and the loupe's borderless pop-up.
#include <cstring>

#include "platform/win32/win32.h"

namespace qm::win32 {

namespace {

// Reads the screen for the loupe and runs its pop-up window. ShowPopup creates a Popup and passes
// it through CreateWindowExA to PopupProc, which ties it to the window and forwards timer, mouse
// and close messages to the PopupHandler. The window then owns the Popup and deletes it on
// WM_NCDESTROY, so the returned PopupHost must not be used after OnDestroy. StretchScreen paints
// straight from the screen to the window, while CaptureScreen copies pixels into memory.
constexpr DWORD kPopupStyle = WS_POPUP | WS_THICKFRAME | WS_CLIPCHILDREN;
constexpr DWORD kPopupExStyle = WS_EX_TOPMOST;
constexpr const char* kPopupClass = "QuillmarksPopup";

class Popup : public PopupHost {
 public:
  Popup(const PopupLayout& layout, PopupHandler& handler) : layout_(layout), handler_(handler) {}
  HWND hwnd = nullptr;
  const PopupLayout& Layout() const { return layout_; }
  PopupHandler& Handler() { return handler_; }

  void ClientSize(int& width, int& height) override {
    RECT r{};
    GetClientRect(hwnd, &r);
    // A client rectangle starts at 0, 0, so right and bottom are its width and height.
    width = r.right, height = r.bottom;
  }
  void SetTimer(int id, unsigned ms) override { ::SetTimer(hwnd, UINT_PTR(id), ms, nullptr); }
  void KillTimer(int id) override { ::KillTimer(hwnd, UINT_PTR(id)); }
  void StretchScreen(int x, int y, int width, int height) override {
    int w = 0, h = 0;
    ClientSize(w, h);
    HDC screen = GetDC(nullptr);
    HDC dc = GetDC(hwnd);
    // This mode copies or drops whole pixels without blending, so enlarged pixels keep their exact
    // colours.
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, 0, 0, w, h, screen, x, y, width, height, SRCCOPY);
    ReleaseDC(hwnd, dc);
    ReleaseDC(nullptr, screen);
  }
  void BeginMove() override {
    // The button press has to give up the mouse before the system's own move loop can take it. The
    // message below pretends the press was on a caption, which lets a window without one be
    // dragged.
    ReleaseCapture();
    SendMessageA(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, 0);
  }
  void Close() override { DestroyWindow(hwnd); }

 private:
  // The layout is a copy, so the caller's may go; the handler is only referenced and must outlive
  // the window.
  PopupLayout layout_;
  PopupHandler& handler_;
};

LRESULT CALLBACK PopupProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lp);
    auto* popup = static_cast<Popup*>(create->lpCreateParams);
    popup->hwnd = hwnd;
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, LONG_PTR(popup));
  }
  auto* popup = reinterpret_cast<Popup*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  // A window with a sizing frame gets WM_GETMINMAXINFO before WM_NCCREATE, when no Popup is
  // attached yet; such messages take the default path.
  if (!popup) return DefWindowProcA(hwnd, message, wp, lp);
  switch (message) {
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lp);
      info->ptMinTrackSize = {popup->Layout().minOuter, popup->Layout().minOuter};
      info->ptMaxTrackSize = {popup->Layout().maxOuter, popup->Layout().maxOuter};
      return 0;
    }
    case WM_TIMER: popup->Handler().OnTimer(*popup, int(wp)); return 0;
    case WM_LBUTTONDOWN: popup->Handler().OnLeftButtonDown(*popup); return 0;
    case WM_RBUTTONUP: popup->Handler().OnRightButtonUp(*popup); return 0;
    // Returning 0 keeps the window open until the handler calls Close.
    case WM_CLOSE: popup->Handler().OnClose(*popup); return 0;
    // The timer paints the whole client area; erasing it first would only flicker.
    case WM_ERASEBKGND: return 1;
    case WM_NCDESTROY: {
      // Detached first, so a message sent to the window during OnDestroy or later cannot reach the
      // Popup about to be deleted.
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
      popup->Handler().OnDestroy(*popup);
      delete popup;
      return DefWindowProcA(hwnd, message, wp, lp);
    }
    default: return DefWindowProcA(hwnd, message, wp, lp);
  }
}

BOOL CALLBACK AddVisible(HWND child, LPARAM list) {
  RECT c{};
  if (IsWindowVisible(child) && GetWindowRect(child, &c))
    reinterpret_cast<std::vector<ScreenRect>*>(list)->push_back({c.left, c.top, c.right, c.bottom});
  // TRUE carries the enumeration on, also past hidden windows.
  return TRUE;
}

class Screen : public ScreenTools {
 public:
  UtcTime UtcNow() override {
    SYSTEMTIME t{};
    GetSystemTime(&t);
    return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
  }
  void CursorPos(int& x, int& y) override {
    POINT p{};
    GetCursorPos(&p);
    x = p.x, y = p.y;
  }
  bool WindowsAt(int x, int y, ScreenRect& base, std::vector<ScreenRect>& descendants) override {
    HWND under = WindowFromPoint(POINT{x, y});
    if (!under) return false;
    HWND root = under;
    // A child window under the point is replaced by its direct parent, so the list also covers its
    // visible siblings. A top-level window stays the base itself.
    if (GetWindowLongPtrA(under, GWL_STYLE) & WS_CHILD) {
      HWND parent = GetAncestor(under, GA_PARENT);
      if (parent && parent != GetDesktopWindow()) root = parent;
    }
    RECT r{};
    if (!GetWindowRect(root, &r)) return false;
    base = {r.left, r.top, r.right, r.bottom};
    descendants.clear();
    // EnumChildWindows goes down through grandchildren too, so the list is flat and holds every
    // level.
    EnumChildWindows(root, AddVisible, LPARAM(&descendants));
    return true;
  }
  bool CaptureScreen(const ScreenRect& area, std::vector<uint16_t>& pixels) override {
    int w = area.right - area.left, h = area.bottom - area.top;
    if (w <= 0 || h <= 0) return false;
    BITMAPINFO info{};
    // The negative height puts the top row first in memory. At 16 bits, BI_RGB means five bits
    // each for red, green and blue, with the top bit unused.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 16, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool ok = memory && bitmap && bits;
    if (ok) {
      HGDIOBJ old = SelectObject(memory, bitmap);
      ok = BitBlt(memory, 0, 0, w, h, screen, area.left, area.top, SRCCOPY) != 0;
      // GDI may batch its drawing; the flush finishes the copy before the bits are read directly.
      GdiFlush();
      SelectObject(memory, old);
    }
    if (ok) {
      // Bitmap rows are padded to four bytes, while pixels is packed: a width of 3 takes 6 bytes
      // but a stride of 8. Copying row by row drops the padding.
      size_t stride = (size_t(w) * 2 + 3) / 4 * 4;
      pixels.resize(size_t(w) * size_t(h));
      const auto* p = static_cast<const unsigned char*>(bits);
      for (int row = 0; row < h; ++row)
        std::memcpy(&pixels[size_t(row) * size_t(w)], p + size_t(row) * stride, size_t(w) * 2);
    }
    if (bitmap) DeleteObject(bitmap);
    if (memory) DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return ok;
  }
  void PopupFrameExtra(int& width, int& height) override {
    // An empty client area grows to just the frame, so the result is what the frame adds to any
    // client size.
    RECT r{0, 0, 0, 0};
    AdjustWindowRectEx(&r, kPopupStyle, FALSE, kPopupExStyle);
    width = r.right - r.left, height = r.bottom - r.top;
  }
  PopupHost* ShowPopup(const PopupLayout& layout, PopupHandler& handler) override {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    static bool registered = false;
    if (!registered) {
      WNDCLASSA c{};
      c.lpfnWndProc = PopupProc;
      c.hInstance = instance;
      c.hCursor = LoadCursorA(nullptr, IDC_ARROW);
      c.lpszClassName = kPopupClass;
      // The class is registered once per process; after a failure the next call tries again.
      registered = RegisterClassA(&c) != 0;
      if (!registered) return nullptr;
    }
    RECT r{0, 0, layout.clientWidth, layout.clientHeight};
    // The layout gives the client size, but CreateWindowExA wants the outer one.
    AdjustWindowRectEx(&r, kPopupStyle, FALSE, kPopupExStyle);
    auto* popup = new Popup(layout, handler);
    HWND hwnd = CreateWindowExA(kPopupExStyle, kPopupClass, layout.caption.c_str(), kPopupStyle, layout.x, layout.y,
                                r.right - r.left, r.bottom - r.top, nullptr, nullptr, instance, popup);
    if (!hwnd) {
      delete popup;
      return nullptr;
    }
    if (!layout.icon.empty()) {
      // A shared icon belongs to the system and needs no destroying when the window goes.
      HANDLE icon = LoadImageA(instance, layout.icon.c_str(), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                               GetSystemMetrics(SM_CYSMICON), LR_SHARED);
      SendMessageA(hwnd, WM_SETICON, ICON_SMALL, LPARAM(icon));
    }
    ShowWindow(hwnd, SW_SHOWNORMAL);
    return popup;
  }
};

}  // namespace

ScreenTools& TheScreenTools() {
  static Screen screen;
  return screen;
}

}  // namespace qm::win32
