// The "PadFile Infos" dialog: facts about the open padfile.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace qm {

// Command kCmdProperties.
void ShowPadProperties();
DialogLayout PropertiesLayout();

// How far a padfile is packed against the raw record file it holds (1,638,800 bytes): its size
// in percent of that file, to the nearest, and the ratio shown, 100 - percent. A padfile
// larger than the raw file has a negative ratio.
struct Compression {
  int percent, ratio;
};
Compression CompressionOf(int64_t size);
// "R", "H", "S", "D", "A" where set, "-" where not.
std::string AttributeText(uint32_t attributes);
// "2018-09-21 17:05".
std::string TimeText(const LocalTime& t);

}  // namespace qm
