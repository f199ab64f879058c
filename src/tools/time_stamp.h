// The file time stamp that names recordings and snapshots.
#pragma once

#include <string>

#include "platform/platform.h"

namespace qm {

// The UTC date and time as 19 characters, "2024-03-05_14h07m09".
std::string FileTimeStamp(const UtcTime& t);

}  // namespace qm
