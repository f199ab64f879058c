// The arithmetic of the snapshot and loupe tools: BMP files of screen areas, their names, the
// pick of the window under the pointer and the loupe's sizes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tools/time_stamp.h"

namespace qm {


// Bytes of one 16-bpp row, filled up to a multiple of 4.
uint64_t BmpRowBytes(uint64_t width);
// A whole 16-bpp BI_RGB bitmap file of width x height X1R5G5B5 pixels given top row first.
// False (and out empty) for an empty area, a pixel count that does not match, or a file too
// large for the format's 32-bit sizes.
bool EncodeBmp16(int width, int height, const std::vector<uint16_t>& pixels, std::string& out);

// Among the rectangles that contain (x, y) and are below 16,777,215 square pixels, the one
// with the smallest area (the first of equals); base when none.
ScreenRect PickTarget(int x, int y, const ScreenRect& base, const std::vector<ScreenRect>& descendants);

// The loupe's outer size limits, both ways.
constexpr int kLoupeMinOuter = 185;
constexpr int kLoupeMaxOuter = 555;
// A client size held so that, with the frame's extra pixels, the window stays within the limits.
int ClampLoupeClient(int client, int frameExtra);

}  // namespace qm
