// Snapshot files and the pick of the window under the pointer.
#include "tools/screen_capture.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// Reads four bytes, lowest first. Each char goes through uint8_t because a signed char of 0xFF
// would otherwise widen to all ones and spoil the OR. The caller must make sure that at + 3 is
// inside the string.
uint32_t U32(const std::string& s, size_t at) {
  return uint32_t(uint8_t(s[at])) | uint32_t(uint8_t(s[at + 1])) << 8 | uint32_t(uint8_t(s[at + 2])) << 16 |
         uint32_t(uint8_t(s[at + 3])) << 24;
}
uint16_t U16(const std::string& s, size_t at) { return uint16_t(uint8_t(s[at]) | uint8_t(s[at + 1]) << 8); }

TEST(FileTimeStamp, LeadingZerosInEveryField) {
  struct Case {
    UtcTime time;
    const char* text;
  } cases[] = {
      {{2024, 3, 5, 14, 7, 9}, "2024-03-05_14h07m09"},
      {{2026, 12, 31, 23, 59, 59}, "2026-12-31_23h59m59"},
      {{987, 1, 1, 0, 0, 0}, "0987-01-01_00h00m00"},
  };
  for (const Case& c : cases) EXPECT_EQ(FileTimeStamp(c.time), c.text);
}

// 101 pixels of two bytes make 202, filled up to 204 because BMP rows end on a four-byte boundary.
// The 54 bytes before them are the 14-byte file header and the 40-byte info header.
TEST(Bmp16, HeaderOfA101By50Area) {
  std::vector<uint16_t> pixels(101 * 50, 0x7FFF);
  std::string bmp;
  ASSERT_TRUE(EncodeBmp16(101, 50, pixels, bmp));
  // An ASSERT, since the reads below index the string without a bounds check.
  ASSERT_EQ(bmp.size(), 54u + 50 * 204);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  EXPECT_EQ(U32(bmp, 2), bmp.size());
  EXPECT_EQ(U32(bmp, 6), 0u);   // reserved words
  EXPECT_EQ(U32(bmp, 10), 54u);  // pixel offset
  EXPECT_EQ(U32(bmp, 14), 40u);
  EXPECT_EQ(U32(bmp, 18), 101u);
  // A positive height is what tells a BMP reader that the rows run bottom up.
  EXPECT_EQ(U32(bmp, 22), 50u);
  EXPECT_EQ(U16(bmp, 26), 1);
  EXPECT_EQ(U16(bmp, 28), 16);
  EXPECT_EQ(U32(bmp, 30), 0u);  // BI_RGB
  EXPECT_EQ(U32(bmp, 34), 50u * 204);
  // Pixels per metre across, then down; 3780 is about 96 per inch.
  EXPECT_EQ(U32(bmp, 38), 3780u);
  EXPECT_EQ(U32(bmp, 42), 3780u);
  EXPECT_EQ(U32(bmp, 46), 0u);
  EXPECT_EQ(U32(bmp, 50), 0u);
}

TEST(Bmp16, RowsBottomUpWithZeroFillForOddWidths) {
  struct Case {
    int width, height;
    uint64_t rowBytes;
  } cases[] = {{1, 3, 4}, {2, 2, 4}, {3, 2, 8}, {5, 1, 12}, {101, 2, 204}, {102, 1, 204}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(BmpRowBytes(uint64_t(c.width)), c.rowBytes);
    std::vector<uint16_t> pixels;
    // Row and column are packed into the value, so a swapped or shifted pixel shows. The + 1 keeps
    // the first pixel from being zero, which would look like fill.
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) pixels.push_back(uint16_t(0x100 * y + x + 1));
    std::string bmp;
    ASSERT_TRUE(EncodeBmp16(c.width, c.height, pixels, bmp));
    ASSERT_EQ(bmp.size(), 54 + c.rowBytes * uint64_t(c.height));
    for (int fileRow = 0; fileRow < c.height; ++fileRow) {
      size_t start = 54 + size_t(c.rowBytes) * size_t(fileRow);
      int y = c.height - 1 - fileRow;  // the bottom row comes first
      for (int x = 0; x < c.width; ++x) EXPECT_EQ(U16(bmp, start + 2 * size_t(x)), 0x100 * y + x + 1);
      // For width 1 these are bytes 2 and 3 of the row.
      for (size_t b = size_t(c.width) * 2; b < c.rowBytes; ++b) EXPECT_EQ(bmp[start + b], '\0');
    }
  }
}

TEST(Bmp16, NothingForAnEmptyMismatchedOrOversizedArea) {
  struct Case {
    int width, height;
    size_t pixels;
  } cases[] = {{0, 10, 0}, {10, 0, 0}, {-4, 5, 20}, {4, 4, 15}, {40000, 40000, 0}, {65536, 32768, 0}};
  for (const Case& c : cases) {
    // Old content must not survive a refusal, so the string starts out filled.
    std::string bmp = "old";
    EXPECT_FALSE(EncodeBmp16(c.width, c.height, std::vector<uint16_t>(c.pixels), bmp)) << c.width;
    EXPECT_TRUE(bmp.empty());
  }
}

// Left and top edges belong to a rectangle, right and bottom do not. At (30, 30) the panel, the
// button of 100 x 30 = 3000 and the control of 40 x 20 = 800 all match, and 800 wins.
TEST(PickTarget, SmallestVisibleRectangleUnderThePointer) {
  ScreenRect base{0, 0, 400, 300};
  std::vector<ScreenRect> children{
      {10, 10, 390, 290},  // a panel
      {20, 20, 120, 50},   // a button on it
      {20, 20, 60, 40},    // a smaller control inside the button
      {200, 200, 250, 220},
  };
  struct Case {
    int x, y;
    ScreenRect want;
  } cases[] = {
      {30, 30, {20, 20, 60, 40}},      // innermost wins
      {100, 45, {20, 20, 120, 50}},    // outside the small one
      {60, 30, {20, 20, 120, 50}},     // right edge is outside
      {300, 100, {10, 10, 390, 290}},  // only the panel
      {5, 5, {0, 0, 400, 300}},        // no child: the base
  };
  for (const Case& c : cases) {
    ScreenRect got = PickTarget(c.x, c.y, base, children);
    EXPECT_EQ(got.left, c.want.left) << c.x << "," << c.y;
    EXPECT_EQ(got.top, c.want.top);
    EXPECT_EQ(got.right, c.want.right);
    EXPECT_EQ(got.bottom, c.want.bottom);
  }
}

// An area has to be below 16,777,215 to count. The base is only the fallback and does not compete
// by size: the last child wins here although the base, at 10,000, is far smaller.
TEST(PickTarget, AreasOfSixteenMegapixelsAreNotConsidered) {
  ScreenRect base{0, 0, 100, 100};
  // 4096 x 4096 = 16,777,216 and 16,777,215 exactly are both too large.
  std::vector<ScreenRect> huge{{-2000, -2000, 2096, 2096}, {0, 0, 16777215, 1}};
  ScreenRect got = PickTarget(0, 0, base, huge);
  EXPECT_EQ(got.right, 100);
  huge.push_back({0, 0, 4095, 4096});  // 16,773,120: considered
  EXPECT_EQ(PickTarget(0, 0, base, huge).right, 4095);
}

// The limits apply to client plus frame, which must lie from 185 to 555. A client of 100 with a
// frame of 8 is raised to 185 - 8 = 177, and 600 is cut to 555 - 8 = 547.
TEST(LoupeSize, ClientHeldSoTheOuterSizeStaysWithinLimits) {
  struct Case {
    int client, frame, want;
  } cases[] = {{180, 8, 180}, {100, 8, 177}, {177, 8, 177}, {547, 8, 547}, {600, 8, 547},
               {-5, 0, 185}, {555, 0, 555}, {556, 0, 555}, {300, 10, 300}};
  for (const Case& c : cases) EXPECT_EQ(ClampLoupeClient(c.client, c.frame), c.want) << c.client << "+" << c.frame;
}

}  // namespace
}  // namespace qm
