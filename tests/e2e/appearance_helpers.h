// What the appearance and window tests need beyond the rig: pixels of the screen, screenshots
// saved as PNG, ini values, the selected text, toolbars, and Unix programs started from the test.
#pragma once

#include "harness.h"

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

// ---- Pixels -------------------------------------------------------------------------------

// A copy of a rectangle of the screen as the X server shows it; colours are Windows colour
// values (red + 256 green + 65536 blue).
class Capture {
 public:
  // Copies the screen rectangle; empty when the copy failed.
  static Capture Screen(const RECT& area);
  // The window with its frame, as placed on the screen (covering windows included).
  static Capture Window(HWND w);
  // The smallest rectangle holding every visible window of the process.
  static Capture ProcessWindows(DWORD pid);

  bool Empty() const { return width_ == 0 || height_ == 0; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  const RECT& Area() const { return area_; }
  // The colour at a screen point inside the area; CLR_INVALID outside.
  COLORREF AtScreen(int x, int y) const;
  // How many pixels of a screen rectangle (clipped to the area) have this colour.
  int Count(const RECT& screenRect, COLORREF color) const;
  bool SamePixels(const Capture& other) const { return pixels_ == other.pixels_; }
  // Writes a 24-bit PNG; false when the file cannot be written.
  bool SavePng(const std::string& path) const;

 private:
  RECT area_ = {};
  int width_ = 0, height_ = 0;
  std::vector<uint32_t> pixels_;  // 0x00BBGGRR, row by row from the top
};

// "r,g,b" for failure messages.
std::string ColorText(COLORREF c);
constexpr COLORREF Rgb(int r, int g, int b) { return static_cast<COLORREF>(r | g << 8 | b << 16); }

// Saves a capture as NAME.png in the screenshot folder (QM_E2E_SHOTS, else "e2e-shots\"
// beside the test program) and prints where; an empty capture fails the test.
void SaveShot(const Capture& shot, const std::string& name);

// A control's client rectangle in screen coordinates.
RECT ClientOnScreen(HWND control);

// Whether a list box on screen, as the program left it painted, is what it shows once its frame
// is laid out again and the whole list repainted: no row and no scroll bar left stale. The row
// skipped (-1: none) is one whose focus rectangle, drawn by XOR, a repaint may take away.
::testing::AssertionResult PaintedAsAWhole(HWND list, int skippedRow = -1);

// Moves the X pointer (with xdotool) and waits until the system reports it there.
::testing::AssertionResult MovePointer(int x, int y);

// ---- Configuration file -------------------------------------------------------------------

// The value of "[key]=value" in the ini text; *found false (and "") when there is no such line.
std::string IniValue(const std::string& ini, const std::string& key, bool* found = nullptr);

// ---- The note page ------------------------------------------------------------------------

// The selected characters as the user sees them, cut from the page text.
std::string SelectedText(const App& app);

// ---- Toolbars -----------------------------------------------------------------------------

// The toolbar (kToolbar1Id or kToolbar2Id) that holds the button with this command; nullptr when none does.
HWND ToolbarWith(const App& app, int command);
// A toolbar button press as the toolbar reports it (WM_COMMAND from the toolbar), posted.
::testing::AssertionResult PressToolbarButton(const App& app, int command);

// ---- Unix programs ------------------------------------------------------------------------

// Runs a Unix program (an absolute path such as "/usr/bin/xdotool" and its arguments) from
// the Wine process and waits for it; false when it could not be started, did not end or
// failed. `how` gets what was run and its exit status, for failure messages.
bool RunUnix(const std::string& commandLine, int timeoutMs = 10000, std::string* how = nullptr);

}  // namespace e2e
