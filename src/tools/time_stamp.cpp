// The file time stamp.
#include "tools/time_stamp.h"

#include <cstdio>

namespace qm {

std::string FileTimeStamp(const UtcTime& t) {
  char text[32];
  // Each field held to its width, so the name is always 19 characters.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d_%02dh%02dm%02d", t.year % 10000, t.month % 100, t.day % 100,
                t.hour % 100, t.minute % 100, t.second % 100);
  return text;
}

}  // namespace qm
