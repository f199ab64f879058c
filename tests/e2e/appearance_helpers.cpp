// Pixels, PNG screenshots, ini values, the selected text, toolbars and Unix programs.
#include "appearance_helpers.h"

#include <commctrl.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>

namespace e2e {

namespace {

// With a null module, GetModuleFileNameW names the running executable. The cut falls just after
// the last backslash, so a caller can append a folder name directly.
std::wstring TestProgramFolder() {
  wchar_t buf[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, buf, MAX_PATH);
  std::wstring s(buf, n);
  return s.substr(0, s.find_last_of(L'\\') + 1);
}

// Writes the most significant byte first, the order PNG wants for its numbers: 800 (0x320) becomes
// 00 00 03 20.
void PutBig32(std::string& b, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// The length counts the data alone, while the CRC covers type and data together, hence the joined
// body. `type` must have four characters. Empty data is fine: IEND comes out as 12 bytes.
void PngChunk(std::string& png, const char* type, const std::string& data) {
  PutBig32(png, static_cast<uint32_t>(data.size()));
  std::string body = std::string(type, 4) + data;
  png += body;
  PutBig32(png, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                            static_cast<uInt>(body.size()))));
}

}  // namespace

// ---- Pixels -------------------------------------------------------------------------------

Capture Capture::Screen(const RECT& area) {
  Capture c;
  const int w = area.right - area.left, h = area.bottom - area.top;
  if (w <= 0 || h <= 0) return c;
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;  // top-down
  bi.bmiHeader.biPlanes = 1;
  // At 32 bits a pixel the rows need no padding, so the copy below can read the bitmap as one run
  // of w * h values.
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  bool ok = false;
  if (dib && bits) {
    HGDIOBJ old = SelectObject(mem, dib);
    ok = BitBlt(mem, 0, 0, w, h, screen, area.left, area.top, SRCCOPY) != 0;
    // GDI may still hold the copy in its batch; it has to be finished before the bits are read
    // through the pointer.
    GdiFlush();
    if (ok) {
      c.pixels_.resize(static_cast<size_t>(w) * h);
      const auto* src = static_cast<const uint32_t*>(bits);
      // The DIB holds 0x00RRGGBB; a colour value is 0x00BBGGRR.
      for (size_t i = 0; i < c.pixels_.size(); ++i) {
        uint32_t p = src[i];
        // Swaps red and blue and drops the unused top byte, so that values compare equal to a
        // COLORREF: 0x00FF8000 becomes 0x000080FF.
        c.pixels_[i] = ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
      }
    }
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(mem, old);
  }
  if (dib) DeleteObject(dib);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  if (!ok) return Capture();
  // Area and size are set only after a successful copy; until then the capture counts as Empty().
  c.area_ = area;
  c.width_ = w;
  c.height_ = h;
  return c;
}

Capture Capture::Window(HWND w) {
  RECT r = {};
  if (!w || !GetWindowRect(w, &r)) return Capture();
  return Screen(r);
}

Capture Capture::ProcessWindows(DWORD pid) {
  RECT all = {};
  bool any = false;
  // The qualifier is needed: without it the name would find this member function instead of the
  // namespace's window list.
  for (HWND w : e2e::ProcessWindows(pid)) {
    RECT r;
    if (!GetWindowRect(w, &r) || r.right <= r.left) continue;
    if (!any)
      all = r;
    else
      UnionRect(&all, &all, &r);
    any = true;
  }
  const RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  // Windows may reach past the screen's edge, where there is nothing to copy. If none of them
  // touches the screen, the rectangle becomes empty, and so does the capture.
  IntersectRect(&all, &all, &screen);
  return any ? Screen(all) : Capture();
}

COLORREF Capture::AtScreen(int x, int y) const {
  const int cx = x - area_.left, cy = y - area_.top;
  // Right and bottom edges are exclusive: with an area starting at x = 100 and 50 wide, 149 is the
  // last column and 150 gives CLR_INVALID.
  if (Empty() || cx < 0 || cy < 0 || cx >= width_ || cy >= height_) return CLR_INVALID;
  return pixels_[static_cast<size_t>(cy) * width_ + cx];
}

int Capture::Count(const RECT& screenRect, COLORREF color) const {
  RECT r;
  // After clipping, the loop asks only for points inside the capture, so CLR_INVALID is not
  // compared. An empty capture has an empty area and counts 0.
  if (!IntersectRect(&r, &screenRect, &area_)) return 0;
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += AtScreen(x, y) == color;
  return n;
}

bool Capture::SavePng(const std::string& path) const {
  if (Empty()) return false;
  std::string raw;
  // Each row takes a filter byte plus three bytes a pixel; a 2 by 2 picture needs 14 bytes.
  raw.reserve(static_cast<size_t>(width_ * 3 + 1) * height_);
  for (int y = 0; y < height_; ++y) {
    raw.push_back('\0');  // no filter
    for (int x = 0; x < width_; ++x) {
      uint32_t p = pixels_[static_cast<size_t>(y) * width_ + x];
      raw.push_back(static_cast<char>(p & 0xFF));
      raw.push_back(static_cast<char>((p >> 8) & 0xFF));
      raw.push_back(static_cast<char>((p >> 16) & 0xFF));
    }
  }
  // compress2 reads packedSize as the room available and overwrites it with the length used, so
  // the buffer starts at the worst case and is trimmed afterwards.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(&packed[0]), &packedSize,
                reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                6) != Z_OK)
    return false;
  packed.resize(packedSize);
  std::string header;
  PutBig32(header, static_cast<uint32_t>(width_));
  PutBig32(header, static_cast<uint32_t>(height_));
  // The explicit length keeps the zero bytes, at which a plain C string would end.
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB
  std::string png("\x89PNG\r\n\x1a\n", 8);
  PngChunk(png, "IHDR", header);
  PngChunk(png, "IDAT", packed);
  PngChunk(png, "IEND", "");
  return WriteFileBytes(path, png);
}

std::string ColorText(COLORREF c) {
  // Without this case CLR_INVALID would read as 255,255,255, the same as white.
  if (c == CLR_INVALID) return "(none)";
  return std::to_string(GetRValue(c)) + "," + std::to_string(GetGValue(c)) + "," +
         std::to_string(GetBValue(c));
}

void SaveShot(const Capture& shot, const std::string& name) {
  // A failed ASSERT leaves only this function; the caller carries on with the failure recorded.
  ASSERT_FALSE(shot.Empty()) << "no screenshot for " << name;
  wchar_t env[MAX_PATH];
  // The result is 0 when the variable is unset and more than MAX_PATH when the value does not fit;
  // both lead to the default folder.
  DWORD n = GetEnvironmentVariableW(L"QM_E2E_SHOTS", env, MAX_PATH);
  std::wstring folder =
      n > 0 && n < MAX_PATH ? std::wstring(env, n) : TestProgramFolder() + L"e2e-shots";
  if (folder.back() != L'\\') folder += L'\\';
  // The result is ignored because the folder may already exist. Only the last level is created, so
  // a missing parent shows up as a failed SavePng.
  CreateDirectoryW(folder.c_str(), nullptr);
  const std::string path = Narrow(folder) + name + ".png";
  ASSERT_TRUE(shot.SavePng(path)) << "cannot write " << path;
  std::printf("screenshot: %s\n", path.c_str());
}

RECT ClientOnScreen(HWND control) {
  RECT r = {};
  GetClientRect(control, &r);
  MapWindowPoints(control, nullptr, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

::testing::AssertionResult PaintedAsAWhole(HWND list, int skippedRow) {
  // `skipped` stays empty when there is no row to skip or the list does not know it; an empty
  // rectangle contains no point, so nothing is left out then.
  RECT r{}, skipped{};
  GetWindowRect(list, &r);
  if (skippedRow >= 0 && SendMessageA(list, LB_GETITEMRECT, WPARAM(skippedRow), LPARAM(&skipped)) != LB_ERR)
    MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&skipped), 2);
  // Wine shows what a window painted a moment later: a capture counts once two agree.
  auto settled = [&] {
    Capture last = Capture::Screen(r), now;
    // Each failed try makes the newest capture the one to compare with next. If the picture never
    // comes to rest, the latest capture is used anyway.
    WaitFor([&] { return (now = Capture::Screen(r)).SamePixels(last) || (last = now, false); }, 2000, 30);
    return now;
  };
  // Without RDW_INVALIDATE this paints only what is already pending, so stale areas stay visible
  // for the first capture. It must come before the forced repaint below.
  RedrawWindow(list, nullptr, nullptr, RDW_UPDATENOW);
  Capture after = settled();
  SetWindowPos(list, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
  Capture whole = settled();
  if (after.Empty() || whole.Empty()) return ::testing::AssertionFailure() << "no capture of the list";
  // Where a sibling (the status bar) lies over the list, the screen shows the sibling.
  std::vector<RECT> covered{skipped};
  // Siblings count whatever their place in the Z order; each rectangle is clipped to the list's
  // own.
  for (HWND w = GetWindow(list, GW_HWNDFIRST); w; w = GetWindow(w, GW_HWNDNEXT)) {
    RECT c{};
    if (w != list && IsWindowVisible(w) && GetWindowRect(w, &c) && IntersectRect(&c, &c, &r)) covered.push_back(c);
  }
  auto seen = [&](int x, int y) {
    for (const RECT& c : covered)
      if (PtInRect(&c, POINT{x, y})) return false;
    return true;
  };
  const RECT& a = whole.Area();
  for (int y = a.top; y < a.bottom; ++y)
    for (int x = a.left; x < a.right; ++x)
      if (seen(x, y) && after.AtScreen(x, y) != whole.AtScreen(x, y))
        return SaveShot(after, "list-as-painted"), SaveShot(whole, "list-repainted"), ::testing::AssertionFailure() << "at " << x - a.left << "," << y - a.top << " painted "
                                             << ColorText(after.AtScreen(x, y)) << ", repainted " << ColorText(whole.AtScreen(x, y));
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult MovePointer(int x, int y) {
  // SetCursorPos from the test does not always reach X (Wine refuses to warp without a
  // pointer grab), and the program reads the X pointer: xdotool moves the real one.
  std::string how;
  if (!RunUnix("/usr/bin/xdotool mousemove " + std::to_string(x) + " " + std::to_string(y), 10000,
               &how))
    return ::testing::AssertionFailure() << "xdotool mousemove failed: " << how;
  // The end of xdotool does not mean the new position has arrived here, so the system is asked
  // until it reports it.
  bool there = WaitFor(
      [&] {
        POINT p;
        return GetCursorPos(&p) && p.x == x && p.y == y;
      },
      2000, 20);
  if (!there)
    return ::testing::AssertionFailure() << "the pointer does not go to " << x << "," << y;
  return ::testing::AssertionSuccess();
}

// ---- Configuration file -------------------------------------------------------------------

std::string IniValue(const std::string& ini, const std::string& key, bool* found) {
  // The closing bracket makes the whole key match: "Font" does not find "[FontSize]=12". The first
  // matching line wins, and an empty value still counts as found.
  const std::string head = "[" + key + "]=";
  for (const std::string& line : SplitCrLf(ini)) {
    if (line.compare(0, head.size(), head) == 0) {
      if (found) *found = true;
      return line.substr(head.size());
    }
  }
  if (found) *found = false;
  return {};
}

// ---- The note page ------------------------------------------------------------------------

std::string SelectedText(const App& app) {
  const auto [start, end] = app.PageSelection();
  if (start < 0) return {};
  const std::string text = app.PageText();
  // Keeps substr within the text, as the selection and the text are fetched separately. Start 3
  // and end 8 give five characters.
  if (start > end || static_cast<size_t>(end) > text.size()) return {};
  return text.substr(start, end - start);
}

// ---- Toolbars -----------------------------------------------------------------------------

HWND ToolbarWith(const App& app, int command) {
  for (int id : {qm::kToolbar1Id, qm::kToolbar2Id}) {
    HWND bar = app.Control(id);
    // A toolbar answers -1 for an unknown command. The cast to int below recognises it even if the
    // reply comes back as 0xFFFFFFFF in a 64-bit value.
    DWORD_PTR index = static_cast<DWORD_PTR>(-1);
    if (bar &&
        SendMessageTimeoutW(bar, TB_COMMANDTOINDEX, command, 0, SMTO_ABORTIFHUNG, 5000, &index) &&
        static_cast<int>(index) >= 0)
      return bar;
  }
  return nullptr;
}

::testing::AssertionResult PressToolbarButton(const App& app, int command) {
  HWND bar = ToolbarWith(app, command);
  if (!bar) return ::testing::AssertionFailure() << "no toolbar holds button " << command;
  // Posting returns at once, even if the command opens a modal dialog. Success means that a
  // toolbar has the button; the caller must wait for the effect itself.
  PostMessageW(app.Main(), WM_COMMAND, MAKEWPARAM(command, BN_CLICKED),
               reinterpret_cast<LPARAM>(bar));
  return ::testing::AssertionSuccess();
}

// ---- Unix programs ------------------------------------------------------------------------

bool RunUnix(const std::string& commandLine, int timeoutMs, std::string* how) {
  // Wine starts a program that is no Windows executable as a Unix process, but hands back no
  // handle to wait on: a shell runs the program and leaves its exit status in a file.
  static int counter = 0;
  const std::string marker = "/tmp/qm-e2e-" + std::to_string(GetCurrentProcessId()) + "-" +
                             std::to_string(++counter) + ".rc";
  // The shell needs the Unix path and the file functions the same file through Wine's Z: drive:
  // "/tmp/a.rc" is "Z:\tmp\a.rc".
  std::string markerWin = "Z:" + marker;
  std::replace(markerWin.begin(), markerWin.end(), '/', '\\');
  // A leftover file of the same name would pass for the end of this run.
  DeleteFileW(Widen(markerWin).c_str());
  // The semicolon writes the status whether or not the program succeeded. The command line sits
  // inside double quotes, so it must contain none itself.
  std::wstring cmd = L"/bin/sh -c \"" + Widen(commandLine) + L"; echo $? >" + Widen(marker) + L"\"";
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  // CreateProcessW may write into the command line, so it gets the string's own buffer.
  if (!CreateProcessW(nullptr, &cmd[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                      &si, &pi))
    return false;
  if (pi.hProcess) CloseHandle(pi.hProcess);
  if (pi.hThread) CloseHandle(pi.hThread);
  // The shell creates the file before echo fills it, so existence alone is not enough. Running out
  // of time does not stop the program.
  bool ended = WaitFor([&] { return FileExists(markerWin) && !ReadFileBytes(markerWin).empty(); },
                       timeoutMs, 20);
  std::string rc = ReadFileBytes(markerWin);
  DeleteFileW(Widen(markerWin).c_str());
  if (how) *how = "CreateProcess(\"/bin/sh -c ...\"), exit status " + rc;
  // The status is decimal text, so a leading 0 can only be success: "0" passes, "127" does not.
  return ended && rc.compare(0, 1, "0") == 0;
}

}  // namespace e2e
