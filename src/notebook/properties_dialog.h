// The "PadFile Infos" dialog: facts about the open padfile.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace qm {

// Command kCmdProperties.
void ShowPadProperties();
DialogLayout PropertiesLayout();

// How far a padfile is packed against the 1,638,000-byte reference: percent of it (p) and
// the ratio shown (99 - p). No size divides by zero: 0 bytes is the 99 % band, anything above
// the reference is -1 %.
struct Compression {
  int percent, ratio;
};
Compression CompressionOf(int64_t size);
// "R", "H", "S", "D", "A" where set, "-" where not.
std::string AttributeText(uint32_t attributes);
// "2018-09-21 17:05".
std::string TimeText(const LocalTime& t);

}  // namespace qm
