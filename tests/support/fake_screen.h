// The screen as plain state: a picture given by a function, windows as rectangles, pop-ups
// that record their copies.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/platform.h"

namespace qm::test {

// A pop-up that acts on nothing by itself: timers are only noted and Close only sets a flag, so
// the object stays readable afterwards.
class FakePopup : public PopupHost {
 public:
  void ClientSize(int& w, int& h) override { w = width, h = height; }
  void SetTimer(int id, unsigned ms) override { timers[id] = ms; }
  void KillTimer(int id) override { timers.erase(id); }
  // The size becomes far edges: x 10 with w 5 is stored as 10 and 15.
  void StretchScreen(int x, int y, int w, int h) override { copies.push_back({x, y, x + w, y + h}); }
  void BeginMove() override { ++moves; }
  void Close() override { closed = true; }

  PopupLayout layout;
  PopupHandler* handler = nullptr;
  int width = 0, height = 0, moves = 0;
  bool closed = false;
  std::map<int, unsigned> timers;
  std::vector<ScreenRect> copies;
};

class FakeScreen : public ScreenTools {
 public:
  UtcTime UtcNow() override { return now; }
  void CursorPos(int& x, int& y) override { x = cursor[0], y = cursor[1]; }
  // The point asked about is ignored, and both outputs are filled even when hasWindow is false.
  bool WindowsAt(int, int, ScreenRect& b, std::vector<ScreenRect>& d) override {
    b = base, d = descendants;
    return hasWindow;
  }
  bool CaptureScreen(const ScreenRect& area, std::vector<uint16_t>& pixels) override;
  void PopupFrameExtra(int& w, int& h) override { w = frame, h = frame; }
  PopupHost* ShowPopup(const PopupLayout& layout, PopupHandler& handler) override;

  UtcTime now{2024, 3, 5, 14, 7, 9};
  int cursor[2] = {0, 0};
  bool hasWindow = true;
  ScreenRect base;
  std::vector<ScreenRect> descendants;
  int frame = 8;
  // The default picture tells x from y, so swapped coordinates show: (2, 1) gives 63 and (1, 2)
  // gives 33.
  std::function<uint16_t(int, int)> pixel = [](int x, int y) { return uint16_t(x * 31 + y); };
  std::vector<std::unique_ptr<FakePopup>> popups;
};

}  // namespace qm::test
