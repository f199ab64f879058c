// The date and time text that the note page inserts and the options dialog shows as a sample.
#pragma once

#include <string>

namespace qm {

// The current date and time as UseSysDate, UseLongDate, UseSysTime and DateFirst ask.
std::string BuildTimestamp();

}  // namespace qm
