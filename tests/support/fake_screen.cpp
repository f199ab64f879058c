/*
 * Builds captures from the test's pixel function, row by row from the top left, and keeps each
 * pop-up for inspection.
 */
#include "fake_screen.h"

namespace qm::test {

bool FakeScreen::CaptureScreen(const ScreenRect& a, std::vector<uint16_t>& pixels) {
  pixels.clear();
  for (int y = a.top; y < a.bottom; ++y)
    for (int x = a.left; x < a.right; ++x) pixels.push_back(pixel(x, y));
  return !pixels.empty();
}

PopupHost* FakeScreen::ShowPopup(const PopupLayout& layout, PopupHandler& handler) {
  // Held by unique_ptr, so the returned pointer survives growth of the vector.
  popups.push_back(std::make_unique<FakePopup>());
  FakePopup& p = *popups.back();
  p.layout = layout, p.handler = &handler;
  p.width = layout.clientWidth, p.height = layout.clientHeight;
  return &p;
}

}  // namespace qm::test
