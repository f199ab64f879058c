// The timestamp sample.
#include "settings/timestamp.h"

#include "platform/platform.h"
#include "settings/settings.h"

namespace qm {

std::string& TimestampSample() {
  static std::string sample;
  return sample;
}

std::string BuildTimestamp() {
  const Settings& s = Config();
  Kernel& k = *Sys().kernel;
  std::string date;
  if (s.UseSysDate == 1) date = k.FormatDate(s.UseLongDate == 1 ? "dddd',' dd MMMM yyyy" : "dd'/'MM'/'yyyy");
  std::string& sample = TimestampSample();
  if (s.UseSysTime == 1) {
    std::string time = k.FormatTime("HH':'mm':'ss");
    // Any value but 0 is date first, as the options show it: never a stale sample.
    if (s.DateFirst == 0) sample = "(" + time + ") " + date;
    else sample = date + " (" + time + ")";
  } else {
    sample = date;
  }
  return sample;
}

}  // namespace qm
