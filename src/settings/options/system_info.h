// The System page of the options dialog: environment, memory load and free space of the
// program's drive, as texts and gauge widths that the dialog puts into its controls.
#pragma once

#include <cstdint>
#include <string>

namespace qm {

// Widest fill of a gauge, in pixels (its track is 134 wide); fills sit at x 111, height 12.
constexpr int kGaugeFill = 132;

struct SystemPageFill {
  std::string environment;      // the environment listing
  std::string loadText;         // " 45%"
  std::string freeMemoryText;   // " 55%"
  int loadFill = 0;             // width of the memory load gauge's fill (y 148)
  int freeMemoryFill = 0;       // width of the free memory gauge's fill (y 164)
  std::string driveTitle;       // "Drive " -> "Drive  C:"
  std::string driveFreeText;    // "Free" -> "12.35G Free", "? Free" when unknown
  int driveFill = 0;            // width of the drive gauge's fill (y 202), 0 when unknown
};

// Reads the machine's figures now. driveTitle and freeLabel are the current texts of the
// drive's title and free-space label, which the drive and the size are put around.
SystemPageFill FillSystemPage(const std::string& driveTitle, const std::string& freeLabel);

// The ten environment variables, one "NAME : value" line each ("No ENV FOUND" for an empty
// or missing one), lines joined by CR LF.
std::string EnvironmentListing();
// Bytes as "512Bytes", "1K", "1.50K", "12.35G": divided by 1024 at most three times, two
// decimals unless the rounded number is whole.
std::string SizeText(uint64_t bytes);
// round(percent x 1.32), held to 0..kGaugeFill.
int GaugeWidth(double percent);

}  // namespace qm
