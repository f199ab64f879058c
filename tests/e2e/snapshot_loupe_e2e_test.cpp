// The Snapshot window and the screen loupe on the real program: a drag of the crosshair onto
// a window of this test program with known colours, and the loupe's pixels against the screen.
#include <memory>

#include "harness.h"

namespace e2e {
namespace {

// COLORREF keeps red in its low byte, so these values suit the brushes only. ScreenPixels returns
// red as 0xFF0000, and the saved 16-bit bitmap holds it as 0x7C00.
constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kGrey = RGB(128, 128, 128);

// A topmost pop-up of this process: grey, with a 101 x 50 child whose left half is red and
// right half blue (odd width: the rows need their fill).
class Target {
 public:
  // The child's corner lies at 740, 140 on the screen. Half of 101 is 50 in integers, so red
  // covers screen columns 740 to 789 and blue 790 to 840; the tests aim by these numbers.
  static constexpr int kLeft = 700, kTop = 120, kChildX = 40, kChildY = 20, kChildW = 101, kChildH = 50;
  // The result of the registration is ignored: a later Target in the same process finds the class
  // already there and creates its windows by name all the same. The closing Pump lets both windows
  // paint before a test looks at them.
  Target() {
    WNDCLASSA c = {};
    c.lpfnWndProc = Proc;
    c.hInstance = GetModuleHandleA(nullptr);
    c.lpszClassName = "SnapTarget";
    RegisterClassA(&c);
    top = CreateWindowExA(WS_EX_TOPMOST, "SnapTarget", "Target", WS_POPUP | WS_VISIBLE, kLeft, kTop, 201, 100,
                          nullptr, nullptr, c.hInstance, nullptr);
    child = CreateWindowExA(0, "SnapTarget", "", WS_CHILD | WS_VISIBLE, kChildX, kChildY, kChildW, kChildH, top,
                            nullptr, c.hInstance, nullptr);
    Pump();
  }
  // Destroying the parent destroys the child with it.
  ~Target() { DestroyWindow(top); }
  // The windows belong to the test's own thread, so they repaint only while it dispatches
  // messages. Waits that depend on their looks or answers have to call this.
  static void Pump() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
  }
  HWND top = nullptr, child = nullptr;

 private:
  static LRESULT CALLBACK Proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg != WM_PAINT) return DefWindowProcA(w, msg, wp, lp);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    RECT r;
    GetClientRect(w, &r);
    // One procedure paints both windows. The parent gets grey for both halves, so no seam shows in
    // it.
    bool isChild = (GetWindowLongA(w, GWL_STYLE) & WS_CHILD) != 0;
    HBRUSH a = CreateSolidBrush(isChild ? kRed : kGrey), b = CreateSolidBrush(isChild ? kBlue : kGrey);
    RECT left = {0, 0, r.right / 2, r.bottom}, right = {r.right / 2, 0, r.right, r.bottom};
    FillRect(dc, &left, a);
    FillRect(dc, &right, b);
    DeleteObject(a), DeleteObject(b);
    EndPaint(w, &ps);
    return 0;
  }
};

// Absolute coordinates run over 65536 steps per screen side, and rounding up keeps the way back on
// the same pixel. On a screen 1920 wide, x = 770 gives 26283, which maps back to 770; rounding
// down gives 26282, which maps to 769. True means that the event was queued, not that the pointer
// has arrived.
bool SendMouse(int x, int y, DWORD flags) {
  const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  INPUT i = {};
  i.type = INPUT_MOUSE;
  i.mi.dx = (x * 65536 + sw - 1) / sw;
  i.mi.dy = (y * 65536 + sh - 1) / sh;
  i.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | flags;
  return SendInput(1, &i, sizeof i) == 1;
}

// Moves the pointer and waits until it rests there.
bool MoveTo(int x, int y) {
  // The move is sent again, up to five times, when the pointer is not seen at the exact spot
  // within the wait.
  for (int attempt = 0; attempt < 5; ++attempt) {
    SendMouse(x, y, 0);
    if (WaitFor([&] {
          POINT p;
          Target::Pump();
          return GetCursorPos(&p) && p.x == x && p.y == y;
        }, 1000, 10))
      return true;
  }
  return false;
}

// Also the probe for "open" and "closed": nullptr means that no window of the program has exactly
// this title.
HWND ToolWindow(const App& app, const std::string& title) {
  for (HWND w : ProcessWindows(app.Pid()))
    if (WindowTitle(w) == title) return w;
  return nullptr;
}

int CountTitled(const App& app, const std::string& title) {
  int n = 0;
  for (HWND w : ProcessWindows(app.Pid())) n += WindowTitle(w) == title;
  return n;
}

// The screen's pixels of a rectangle as 0x00RRGGBB values, top row first.
std::vector<uint32_t> ScreenPixels(int x, int y, int w, int h) {
  BITMAPINFO info = {};
  // The negative height puts the top row first. Rows of 32-bit pixels need no fill, so pixel x, y
  // is at index y * w + x.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HDC screen = GetDC(nullptr), memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, w, h, screen, x, y, SRCCOPY);
  // GDI may batch the copy; it has to be finished before the bits are read directly.
  GdiFlush();
  // Copied out now, since the bits are freed together with the bitmap.
  std::vector<uint32_t> out(static_cast<const uint32_t*>(bits), static_cast<const uint32_t*>(bits) + w * h);
  // The fourth byte carries no colour and would spoil comparisons.
  for (uint32_t& p : out) p &= 0xFFFFFF;
  // A bitmap can't be deleted while it is selected into a device context.
  SelectObject(memory, old);
  DeleteObject(bitmap), DeleteDC(memory), ReleaseDC(nullptr, screen);
  return out;
}

// Reads four bytes, lowest first, whatever their alignment. The casts to uint8_t stop bytes from
// 0x80 up from spreading their sign. The caller makes sure that at + 3 is inside the string.
uint32_t U32(const std::string& s, size_t at) {
  return uint32_t(uint8_t(s[at])) | uint32_t(uint8_t(s[at + 1])) << 8 | uint32_t(uint8_t(s[at + 2])) << 16 |
         uint32_t(uint8_t(s[at + 3])) << 24;
}

using SnapshotTool = ProgramFolder;
using LoupeTool = ProgramFolder;

TEST_F(SnapshotTool, OpensOnceAndADragSavesTheControlUnderThePointer) {
  Target target;
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  app.Command(qm::kCmdSnapshot);
  ASSERT_TRUE(WaitFor([&] { return ToolWindow(app, "Snapshot") != nullptr; }));
  app.Command(qm::kCmdSnapshot);  // flashes the open one
  // A second window that should not come can't be waited for, so it gets a fixed time to appear
  // before the count.
  Sleep(300);
  EXPECT_EQ(CountTitled(app, "Snapshot"), 1);
  HWND tool = ToolWindow(app, "Snapshot");
  HWND label = GetDlgItem(tool, qm::snapshot_window::kLabel);
  EXPECT_EQ(ControlText(label), "Click and hold left mouse button on crosshair.");

  RECT cross;
  ASSERT_TRUE(GetWindowRect(GetDlgItem(tool, qm::snapshot_window::kCrosshair), &cross));
  ASSERT_TRUE(MoveTo(cross.left + 16, cross.top + 16));
  ASSERT_TRUE(SendMouse(cross.left + 16, cross.top + 16, MOUSEEVENTF_LEFTDOWN));
  // The changed label shows that the press was taken; only then does the drag go on.
  EXPECT_TRUE(Becomes(std::string("Now drag over a window or control."), [&] { return ControlText(label); }));
  // This is 770, 165: inside the red half of the child, so the child's 101 x 50 pixels are
  // expected and not the parent's 201 x 100.
  const int x = Target::kLeft + Target::kChildX + 30, y = Target::kTop + Target::kChildY + 25;
  ASSERT_TRUE(MoveTo(x, y));
  Target::Pump();
  ASSERT_TRUE(SendMouse(x, y, MOUSEEVENTF_LEFTUP));
  ASSERT_TRUE(WaitFor([&] { return ControlText(label).rfind("Bitmap saved as :\r\n", 0) == 0; }))
      << ControlText(label);
  // The heading with its line break is 19 characters long; the file name follows.
  std::string name = ControlText(label).substr(19);
  ASSERT_EQ(name.size(), 23u) << name;  // yyyy-mm-dd_hhHmmMss.bmp
  EXPECT_EQ(name.substr(19), ".bmp");
  EXPECT_EQ(name[10], '_');
  std::string bmp = Get(name);
  // Headers of 14 and 40 bytes, then 50 rows. A row is 101 * 2 = 202 bytes, filled up to 204, the
  // next multiple of four, which makes 10254 bytes in all.
  ASSERT_EQ(bmp.size(), 54u + 50 * 204);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  EXPECT_EQ(U32(bmp, 2), bmp.size());
  EXPECT_EQ(U32(bmp, 18), 101u);
  EXPECT_EQ(U32(bmp, 22), 50u);
  // The bit count is a 16-bit field, so the upper half of the value read belongs to the next
  // field.
  EXPECT_EQ(U32(bmp, 28) & 0xFFFF, 16u);
  EXPECT_EQ(U32(bmp, 34), 50u * 204);
  EXPECT_FALSE(Has(name + ".tmp"));
  // Every row: 50 red pixels, 51 blue, two fill bytes of zero.
  int wrong = 0;
  for (int row = 0; row < 50; ++row) {
    size_t start = 54 + size_t(row) * 204;
    for (int px = 0; px < 101; ++px) {
      // Five bits per colour: full red is 31 << 10 = 0x7C00, full blue 0x001F. The rows are alike,
      // so their bottom-up order in the file doesn't matter here.
      unsigned v = uint8_t(bmp[start + 2 * px]) | uint8_t(bmp[start + 2 * px + 1]) << 8;
      wrong += v != (px < 50 ? 0x7C00u : 0x001Fu);
    }
    wrong += bmp[start + 202] != 0 || bmp[start + 203] != 0;
  }
  EXPECT_EQ(wrong, 0);

  ASSERT_TRUE(app.Key(VK_ESCAPE, kNone, tool));
  EXPECT_TRUE(WaitFor([&] { return ToolWindow(app, "Snapshot") == nullptr; }));
  EXPECT_TRUE(app.Exit());
}

TEST_F(LoupeTool, ShowsTheScreenAroundThePointerThreeTimesAndKeepsItsSize) {
  Target target;
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  app.Command(qm::kCmdLoupe);
  ASSERT_TRUE(WaitFor([&] { return ToolWindow(app, "Screen Loupe") != nullptr; }));
  HWND loupe = ToolWindow(app, "Screen Loupe");
  EXPECT_EQ(CountTitled(app, "Screen Loupe"), 1);
  RECT outer, client;
  GetWindowRect(loupe, &outer);
  GetClientRect(loupe, &client);
  EXPECT_EQ(outer.left, 0);
  EXPECT_EQ(outer.top, 0);
  EXPECT_EQ(client.right, 180);
  EXPECT_EQ(client.bottom, 180);

  // The pointer on the border of red and blue, so both show.
  const int x = Target::kLeft + Target::kChildX + 50, y = Target::kTop + Target::kChildY + 25;
  // At 790, 165, the first blue column of the child.
  ASSERT_TRUE(MoveTo(x, y));
  POINT origin = {0, 0};
  ClientToScreen(loupe, &origin);
  auto mismatches = [&] {
    Target::Pump();
    // The source spans 780 to 839 by 155 to 214, clear of the loupe in the screen's corner. The
    // pointer's pixel has index 10 in it and so shows from 3 * 10 = 30 on.
    std::vector<uint32_t> source = ScreenPixels(x - 10, y - 10, 60, 60);
    std::vector<uint32_t> shown = ScreenPixels(origin.x, origin.y, 180, 180);
    int off = 0;
    for (int py = 0; py < 180; ++py)
      for (int px = 0; px < 180; ++px) off += shown[size_t(py) * 180 + px] != source[size_t(py / 3) * 60 + px / 3];
    return off;
  };
  // Compared repeatedly, since the loupe may not have redrawn yet when the pointer arrives.
  EXPECT_TRUE(Becomes(0, mismatches));
  std::vector<uint32_t> shown = ScreenPixels(origin.x, origin.y, 180, 180);
  // The pointer's pixel (the first blue column) shows at 30, 30 as a 3 x 3 block.
  EXPECT_EQ(shown[size_t(30 + 2) * 180 + 27], 0xFF0000u);
  EXPECT_EQ(shown[size_t(30 + 2) * 180 + 30], 0x0000FFu);

  // Sized by the user, then closed by a right click: the size goes into the ini.
  int extraW = (outer.right - outer.left) - 180, extraH = (outer.bottom - outer.top) - 180;
  // The call takes the outer size, so the frame measured before is added to get a client area of
  // 300 x 240.
  SetWindowPos(loupe, nullptr, 0, 0, 300 + extraW, 240 + extraH, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ASSERT_TRUE(WaitFor([&] {
    GetClientRect(loupe, &client);
    return client.right == 300 && client.bottom == 240;
  }));
  ASSERT_TRUE(app.Click(loupe, 150, 120, kNone, Mouse::kRight));
  ASSERT_TRUE(WaitFor([&] { return ToolWindow(app, "Screen Loupe") == nullptr; }));
  // Read only after the window has gone, as closing it is what stores the size.
  std::string ini = Get("Quillmarks.ini");
  EXPECT_NE(ini.find("[LoupeWidth]=300\r\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("[LoupeHeight]=240\r\n"), std::string::npos);

  app.Command(qm::kCmdLoupe);
  ASSERT_TRUE(WaitFor([&] { return ToolWindow(app, "Screen Loupe") != nullptr; }));
  loupe = ToolWindow(app, "Screen Loupe");
  GetClientRect(loupe, &client);
  GetWindowRect(loupe, &outer);
  EXPECT_EQ(client.right, 300);
  EXPECT_EQ(client.bottom, 240);
  EXPECT_EQ(outer.left, 0);
  app.Command(qm::kCmdLoupe);  // the same command hides it
  EXPECT_TRUE(WaitFor([&] { return ToolWindow(app, "Screen Loupe") == nullptr; }));
  EXPECT_TRUE(app.Exit());
}

}  // namespace
}  // namespace e2e
