// Moves a picture drawn by the system on its face colour onto another background, keeping every
// line, shadow and edge the system drew: each channel darker than the face is scaled down with
// the background, each lighter one is lifted towards white by the same share. Used for the
// status bar, whose own painting ignores a background colour.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace qm {

inline int RetintChannel(int pixel, int face, int back) {
  if (pixel <= face) return face == 0 ? back : back * pixel / face;
  return 255 - (255 - back) * (255 - pixel) / (255 - face);
}

// pixel, face and back as Rgb values.
inline Color Retint(Color pixel, Color face, Color back) {
  Color out = 0;
  for (int shift = 0; shift < 24; shift += 8)
    out |= Color(RetintChannel((pixel >> shift) & 255, (face >> shift) & 255, (back >> shift) & 255)) << shift;
  return out;
}

}  // namespace qm
