// The date and time text that the note page inserts and the options dialog shows as a sample.
#pragma once

#include <string>

namespace qm {

// Builds the sample from UseSysDate, UseLongDate, UseSysTime and DateFirst and returns it.
std::string BuildTimestamp();
// The last sample built.
std::string& TimestampSample();

}  // namespace qm
