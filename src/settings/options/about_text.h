// The scrolling text of the About page: its 23 lines and how they are painted.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace qm {

// The 23 lines in the current language, each with its leading blanks.
std::vector<std::string> AboutLines();

// The colour of line i: PageText, with 100 added to green for lines 13 to 17 and to red for
// line 21. The raised component is not held to 255: its overflow runs into the next byte, as
// the text has always been drawn.
Color AboutLineColor(int line, Color pageText);

// Paints the lines on a width x height surface at the scroll offset (pixels, 0 or less once
// scrolling): line 0 at y = offset, line i at lineHeight * i + offset + 2, all at x = 1, in
// the page colours (text and back).
void PaintAboutText(Canvas& canvas, const std::vector<std::string>& lines, int offset, int width,
                    int height, Color text, Color back);

// The font of the text (Tahoma bold, as high as "A" in Tahoma 7 bold).
constexpr DialogFont kAboutFont{"Tahoma", 7, 700, false};

// One timer tick: the offset moves up one pixel; once the last line has left the top it
// starts again from the bottom of the box (boxHeight).
int NextAboutOffset(int offset, int lineHeight, int boxHeight);

}  // namespace qm
