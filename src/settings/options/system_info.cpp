// The System page's figures.
#include "settings/options/system_info.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "platform/platform.h"

namespace qm {

std::string EnvironmentListing() {
  static const char* const kNames[] = {"USERNAME", "COMPUTERNAME", "NUMBER_OF_PROCESSORS",
                                       "PROCESSOR_IDENTIFIER", "PROCESSOR_LEVEL",
                                       "PROCESSOR_REVISION", "ComSpec", "HOMEDRIVE",
                                       "HOMEPATH", "APPDATA"};
  std::string text;
  for (const char* name : kNames) {
    std::string value = Sys().shell->EnvironmentVariable(name);
    // The separator goes in front of each entry but the first, so the listing ends without an
    // empty line.
    if (!text.empty()) text += "\r\n";
    text += std::string(name) + " : " + (value.empty() ? "No ENV FOUND" : value);
  }
  return text;
}

std::string SizeText(uint64_t bytes) {
  static const char* const kUnits[] = {"Bytes", "K", "M", "G"};
  double value = double(bytes);
  // Counts the divisions and so picks the unit. It stops at 3, the last index of kUnits, so two
  // tebibytes give "2048G".
  int divisions = 0;
  while (value >= 1024 && divisions < 3) value /= 1024, ++divisions;
  char number[64];
  // The unit is chosen before the rounding: 1048575 bytes become 1023.999, print as "1024.00" and
  // end up as "1024K", not "1M".
  std::snprintf(number, sizeof number, "%.2f", value);
  std::string text = number;
  if (text.size() > 3 && text.compare(text.size() - 3, 3, ".00") == 0) text.resize(text.size() - 3);
  return text + kUnits[divisions];
}

int GaugeWidth(double percent) {
  double width = std::round(percent * 1.32);
  if (!(width > 0)) return 0;  // NaN too
  // The comparison is made on the double, so a value too large for int is never cast.
  return width >= kGaugeFill ? kGaugeFill : int(width);
}

static std::string PercentText(int percent) { return " " + std::to_string(percent) + "%"; }

SystemPageFill FillSystemPage(const std::string& driveTitle, const std::string& freeLabel) {
  SystemPageFill page;
  page.environment = EnvironmentListing();

  // With the load held to 0..100, its complement is a percentage too, and both texts and both
  // gauges come from this one reading.
  int load = std::clamp(Sys().shell->MemoryLoad(), 0, 100);
  page.loadText = PercentText(load);
  page.freeMemoryText = PercentText(100 - load);
  page.loadFill = GaugeWidth(load);
  page.freeMemoryFill = GaugeWidth(100 - load);

  std::string folder = Sys().kernel->ProgramFolder();
  // The size is tested before the characters are read, and isalpha needs the cast because a
  // negative char is undefined for it.
  bool letter = folder.size() >= 2 && folder[1] == ':' && std::isalpha(static_cast<unsigned char>(folder[0]));
  std::string drive = letter ? folder.substr(0, 2) : "?";
  page.driveTitle = driveTitle + " " + drive;
  uint64_t free = 0, total = 0;
  // A folder without a drive letter (a network share) has no drive to name.
  if (letter && Sys().shell->DiskSpace(drive + "\\", free, total) == 0 && total > 0) {
    page.driveFreeText = SizeText(free) + " " + freeLabel;
    // The gauge shows the free share, not the used one: 25 of 100 bytes free fill 33 pixels.
    page.driveFill = GaugeWidth(double(free) / double(total) * 100);
  } else {
    page.driveFreeText = "? " + freeLabel;
    page.driveFill = 0;
  }
  return page;
}

}  // namespace qm
