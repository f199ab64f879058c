/*
 * Checks that Retint moves a pixel drawn against one face colour onto another background while
 * black and white stay fixed. Each table row feeds Retint a pixel with kFace and a new background
 * and compares the result exactly, rounding included. A second test covers the black face, where
 * no ratio can be formed.
 */
#include <gtest/gtest.h>

#include "platform/retint.h"

namespace qm {
namespace {

constexpr Color kFace = Rgb(245, 245, 245), kTomato = Rgb(255, 99, 71);

// Darker than the face scales by pixel / face: 174 * 255 / 245 gives 181.
struct RetintCase {
  Color pixel, back, want;
  const char* what;
};

TEST(Retint, MovesTheSystemsDrawingOntoAnotherBackground) {
  const RetintCase cases[] = {
      {kFace, kTomato, kTomato, "the face becomes the background"},
      {Rgb(0, 0, 0), kTomato, Rgb(0, 0, 0), "black text stays black"},
      {Rgb(255, 255, 255), kTomato, Rgb(255, 255, 255), "a white highlight stays white"},
      {Rgb(174, 174, 174), kTomato, Rgb(181, 70, 50), "a divider becomes a darker shade of the background"},
      {Rgb(250, 250, 250), Rgb(0, 0, 0), Rgb(128, 128, 128), "a light line keeps its share of the way to white"},
      {Rgb(122, 122, 122), Rgb(100, 200, 0), Rgb(49, 99, 0), "an antialiased edge of text keeps its share"},
      {Rgb(174, 174, 174), kFace, Rgb(174, 174, 174), "onto the face itself nothing changes"},
  };
  for (const RetintCase& c : cases) EXPECT_EQ(c.want, Retint(c.pixel, kFace, c.back)) << c.what;
}

// A face of black would divide by zero.
TEST(Retint, ABlackFaceGivesTheBackground) {
  EXPECT_EQ(kTomato, Retint(Rgb(0, 0, 0), Rgb(0, 0, 0), kTomato));
}

}  // namespace
}  // namespace qm
