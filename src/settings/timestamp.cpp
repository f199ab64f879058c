// The timestamp text.
#include "settings/timestamp.h"

#include "platform/platform.h"
#include "settings/settings.h"

namespace qm {

std::string BuildTimestamp() {
  const Settings& s = Config();
  Kernel& k = *Sys().kernel;
  std::string date;
  if (s.UseSysDate == 1) date = k.FormatDate(s.UseLongDate == 1 ? "dddd',' dd MMMM yyyy" : "dd'/'MM'/'yyyy");
  if (s.UseSysTime != 1) return date;
  std::string time = k.FormatTime("HH':'mm':'ss");
  // Any value but 0 is date first, as the options show it.
  return s.DateFirst == 0 ? "(" + time + ") " + date : date + " (" + time + ")";
}

}  // namespace qm
