// Clipboard, shell, external programs, the font dialog, printing and the view font.
#include "platform/win32/win32.h"

#include <shlwapi.h>

namespace qm::win32 {

bool DesktopServices::SetClipboardText(const std::string& text) {
  if (!OpenClipboard(TheWindow().hwnd)) return false;
  EmptyClipboard();
  bool ok = false;
  if (!text.empty()) {
    // The clipboard takes movable global memory. Once SetClipboardData succeeds the system owns
    // the block, so it is freed here only when that call fails.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (memory) {
      memcpy(GlobalLock(memory), text.c_str(), text.size() + 1);
      GlobalUnlock(memory);
      ok = SetClipboardData(CF_TEXT, memory) != nullptr;
      if (!ok) GlobalFree(memory);
    }
  } else {
    ok = true;  // an empty stamp leaves the clipboard without text
  }
  CloseClipboard();
  return ok;
}

bool DesktopServices::ShellOpen(const std::string& target) {
  INT_PTR result = INT_PTR(ShellExecuteA(TheWindow().hwnd, "open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (result > 32) return true;
  // ShellExecute answers with its own small codes; callers report the system's.
  DWORD code = DWORD(result);
  // Codes not listed pass through, because values such as 2 (file not found) and 5 (access denied)
  // are the same in both sets. Callers can read the result with GetLastError.
  switch (result) {
    case 0: case SE_ERR_OOM: code = ERROR_NOT_ENOUGH_MEMORY; break;
    case SE_ERR_SHARE: code = ERROR_SHARING_VIOLATION; break;
    case SE_ERR_ASSOCINCOMPLETE: case SE_ERR_NOASSOC: code = ERROR_NO_ASSOCIATION; break;
    case SE_ERR_DDETIMEOUT: case SE_ERR_DDEFAIL: case SE_ERR_DDEBUSY: code = ERROR_DDE_FAIL; break;
    case SE_ERR_DLLNOTFOUND: code = ERROR_DLL_NOT_FOUND; break;
  }
  SetLastError(code);
  return false;
}

// HTML Help's viewer takes "file::/page" as its one argument; the shell's "open" cannot pass a
// page, and another viewer would read that argument as a file name, so it gets the file alone.
bool DesktopServices::OpenHelpAt(const std::string& file, const std::string& page) {
  char viewer[MAX_PATH] = "";
  DWORD size = MAX_PATH;
  if (AssocQueryStringA(ASSOCF_NOTRUNCATE, ASSOCSTR_EXECUTABLE, PathFindExtensionA(file.c_str()), "open",
                        viewer, &size) != S_OK) {
    SetLastError(ERROR_NO_ASSOCIATION);
    return false;
  }
  if (lstrcmpiA(PathFindFileNameA(viewer), "hh.exe") != 0) return ShellOpen(file);
  return RunProgram(viewer, file + "::/" + page);
}

bool DesktopServices::RunProgram(const std::string& program, const std::string& argument) {
  // The argument is one quoted word, so an address cannot add arguments of its own.
  std::string quoted;
  for (char c : argument)
    if (c != '"') quoted += c;
  std::string line = "\"" + program + "\" \"" + quoted + "\"";
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  // The program path is also given as the application name, so a path with spaces is not split.
  // Nothing waits for the program; both handles are closed at once and it runs on.
  if (!CreateProcessA(program.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    return false;
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return true;
}

HFONT CreateViewFont(const FontChoice& font) {
  HDC dc = GetDC(nullptr);
  int pixels = -MulDiv(font.size, GetDeviceCaps(dc, LOGPIXELSY), 72);
  ReleaseDC(nullptr, dc);
  // The flags are packed as in ChooseFontDialog: 1 italic, 16 underline, 32 strikeout, and the
  // character set in bits 16 to 23. Italic and underline with set 238 give 238 * 65536 + 17 =
  // 15597585. The caller owns the font.
  return CreateFontA(pixels, 0, 0, 0, font.weight, font.flags & 1, (font.flags & 16) != 0, (font.flags & 32) != 0,
                     BYTE((unsigned(font.flags) >> 16) & 0xFF), 0, 0, 0, 0, font.face.c_str());
}

bool DesktopServices::ChooseFontDialog(FontChoice& font) {
  LOGFONTA lf{};
  HDC dc = GetDC(nullptr);
  lf.lfHeight = -MulDiv(font.size, GetDeviceCaps(dc, LOGPIXELSY), 72);
  ReleaseDC(nullptr, dc);
  lf.lfWeight = font.weight;
  lstrcpynA(lf.lfFaceName, font.face.c_str(), LF_FACESIZE);
  CHOOSEFONTA cf{};
  cf.lStructSize = sizeof cf;
  cf.hwndOwner = TheWindow().hwnd;
  cf.lpLogFont = &lf;
  cf.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT;
  cf.rgbColors = 0;
  // Cancel leaves the caller's font as it was. iPointSize below counts tenths of a point, so 120
  // becomes 12.
  if (!ChooseFontA(&cf)) return false;
  font.face = lf.lfFaceName;
  font.size = cf.iPointSize / 10;
  font.weight = lf.lfWeight;
  font.flags = (lf.lfItalic ? 1 : 0) | (lf.lfUnderline ? 16 : 0) | (lf.lfStrikeOut ? 32 : 0) |
               (int(lf.lfCharSet) << 16);
  return true;
}

bool DesktopServices::PrintText(const std::string&, const std::string& document, int margin) {
  PRINTDLGA pd{};
  pd.lStructSize = sizeof pd;
  pd.hwndOwner = TheWindow().hwnd;
  pd.Flags = PD_RETURNDC | PD_NOSELECTION | PD_NOPAGENUMS;
  if (!PrintDlgA(&pd) || !pd.hDC) return false;
  HDC dc = pd.hDC;
  int dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
  int width = MulDiv(GetDeviceCaps(dc, PHYSICALWIDTH), 1440, dpiX);
  int height = MulDiv(GetDeviceCaps(dc, PHYSICALHEIGHT), 1440, dpiY);
  int offX = MulDiv(GetDeviceCaps(dc, PHYSICALOFFSETX), 1440, dpiX);
  int offY = MulDiv(GetDeviceCaps(dc, PHYSICALOFFSETY), 1440, dpiY);
  FORMATRANGE range{};
  range.hdc = range.hdcTarget = dc;
  range.rcPage = {0, 0, width, height};
  range.rc = {margin - offX, margin - offY, width - margin - offX, height - margin - offY};
  ThePage().Flush();
  HWND page = ThePage().hwnd;
  LONG length = LONG(GetWindowTextLengthA(page));
  DOCINFOA info{};
  info.cbSize = sizeof info;
  info.lpszDocName = document.c_str();
  bool ok = StartDocA(dc, &info) > 0;
  LONG done = 0;
  while (ok && done < length) {
    ok = StartPage(dc) > 0;
    range.chrg = {done, -1};
    LONG next = LONG(SendMessageA(page, EM_FORMATRANGE, TRUE, LPARAM(&range)));
    if (next <= done) next = length;  // nothing fitted: stop rather than loop
    done = next;
    ok = EndPage(dc) > 0 && ok;
  }
  SendMessageA(page, EM_FORMATRANGE, FALSE, 0);
  if (ok) EndDoc(dc);
  else AbortDoc(dc);
  DeleteDC(dc);
  if (pd.hDevMode) GlobalFree(pd.hDevMode);
  if (pd.hDevNames) GlobalFree(pd.hDevNames);
  return ok;
}

void DesktopServices::SetViewFont(const FontChoice& font) {
  static HFONT current = nullptr;
  HFONT f = CreateViewFont(font);
  ThePage().SetFont(f);
  SendMessageA(TheList().hwnd, WM_SETFONT, WPARAM(f), TRUE);
  SendMessageA(TheWindow().search, WM_SETFONT, WPARAM(f), TRUE);
  TEXTMETRICA tm;
  HDC dc = GetDC(TheList().hwnd);
  HGDIOBJ old = SelectObject(dc, f);
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(TheList().hwnd, dc);
  SendMessageA(TheList().hwnd, LB_SETITEMHEIGHT, 0, MAKELPARAM(tm.tmHeight + 2, 0));
  InvalidateRect(TheList().hwnd, nullptr, TRUE);
  if (current) DeleteObject(current);
  current = f;
}

}  // namespace qm::win32
