/*
 * Does the pixel and rectangle arithmetic for screen pictures, with no system calls and no state
 * kept between calls. EncodeBmp16 checks its input, then writes the header and rows through Put16
 * and Put32, low byte first as the format demands. PickTarget chooses which rectangle to picture,
 * and ClampLoupeClient limits a window size.
 */
#include "tools/screen_capture.h"

#include <algorithm>
#include <cstdio>

namespace qm {

namespace {

void Put16(std::string& out, uint32_t v) {
  out += char(v & 0xFF);
  out += char((v >> 8) & 0xFF);
}

void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

constexpr uint32_t kHeaderBytes = 54;
constexpr uint32_t kPixelsPerMetre = 3780;  // 96 dpi

bool Contains(const ScreenRect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// Computed in 64 bits, so extreme coordinates cannot overflow; an empty or inverted rectangle
// gives 0.
int64_t Area(const ScreenRect& r) { return int64_t(r.right) - r.left > 0 && int64_t(r.bottom) - r.top > 0
                                               ? (int64_t(r.right) - r.left) * (int64_t(r.bottom) - r.top)
                                               : 0; }

}  // namespace

// Three pixels take 6 bytes and are filled up to 8: (6 + 3) / 4 * 4.
uint64_t BmpRowBytes(uint64_t width) { return (width * 2 + 3) / 4 * 4; }

bool EncodeBmp16(int width, int height, const std::vector<uint16_t>& pixels, std::string& out) {
  out.clear();
  if (width <= 0 || height <= 0) return false;
  uint64_t w = uint64_t(width), h = uint64_t(height);
  uint64_t row = BmpRowBytes(w);
  uint64_t image = row * h;
  uint64_t file = image + kHeaderBytes;
  if (file > 0xFFFFFFFFu || pixels.size() != w * h) return false;
  out.reserve(size_t(file));
  out += "BM";
  Put32(out, uint32_t(file));
  Put32(out, 0);  // two reserved words
  Put32(out, kHeaderBytes);
  Put32(out, 40);
  Put32(out, uint32_t(width));
  Put32(out, uint32_t(height));  // positive: the bottom row comes first
  Put16(out, 1);
  Put16(out, 16);
  Put32(out, 0);  // BI_RGB
  Put32(out, uint32_t(image));
  Put32(out, kPixelsPerMetre);
  Put32(out, kPixelsPerMetre);
  Put32(out, 0);
  Put32(out, 0);
  size_t fill = size_t(row - w * 2);
  // Counts down from h - 1 to 0; the test precedes the decrement, so the unsigned y is never used
  // after wrapping.
  for (uint64_t y = h; y-- > 0;) {
    const uint16_t* p = &pixels[size_t(y * w)];
    for (uint64_t x = 0; x < w; ++x) Put16(out, p[x]);
    out.append(fill, '\0');
  }
  return true;
}

ScreenRect PickTarget(int x, int y, const ScreenRect& base, const std::vector<ScreenRect>& descendants) {
  constexpr int64_t kTooLarge = 16777215;
  const ScreenRect* best = nullptr;
  int64_t bestArea = kTooLarge;
  for (const ScreenRect& r : descendants) {
    int64_t area = Area(r);
    if (Contains(r, x, y) && area < bestArea) best = &r, bestArea = area;
  }
  return best ? *best : base;
}

int ClampLoupeClient(int client, int frameExtra) {
  // With frameExtra 10, client sizes run from 175 to 545.
  return std::clamp(client, kLoupeMinOuter - frameExtra, kLoupeMaxOuter - frameExtra);
}

}  // namespace qm
