// What a padfile on disk was when this program last read or wrote it, so that a save can tell
// that another program has changed it since and keep that version before writing over it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace qm {

struct PadfileStamp {
  bool present = false;   // the file was there
  int64_t size = -1;      // its size in bytes
  bool timed = false;     // its last write time could be read
  uint64_t written = 0;   // last write time, UTC, 100 ns units (FileFacts::LastWriteTime)
  bool member = false;    // it is a ZIP with a pad member (chosen as an open chooses it)
  uint32_t memberCrc = 0; // that member's CRC-32 in the central directory
};

// The stamp of the padfile at that path now. Reads the archive's central directory (not the
// member's data); a file that is not a padfile, or too large to be one, has no member.
PadfileStamp ReadPadfileStamp(const std::string& padfilePath);

// The stamp of the padfile at that path from bytes just read of it: size bytes, a pad member of
// that CRC-32. Only its last write time is asked of the system.
PadfileStamp StampOfRead(const std::string& padfilePath, int64_t size, uint32_t memberCrc);

// Whether two stamps describe the same file: every fact either holds must be the other's.
bool SameStamp(const PadfileStamp& a, const PadfileStamp& b);

// The local time now, to the minute (the standard library's clock: no platform call).
LocalTime LocalTimeNow();

// A name beside the padfile for the version another program left there, that names no file
// in the folder: "Work.qmz" -> "Work (changed elsewhere 2027-01-02 1405).qmz", then
// "... 1405 2).qmz", "... 1405 3).qmz"... The mark goes before the first ".", so the copy has
// a working name of its own: its raw record file, its journal and the name its saves go to
// are not the original's, and are not in the folder either. Empty when even the 999th name is taken.
std::string ConflictCopyPath(const std::string& padfilePath, const LocalTime& now);

// Copies the padfile on disk to ConflictCopyPath(padfilePath, now) and flushes the copy to the
// device, so that it is on disk before a save replaces the original. False with the failing
// call's code in Kernel::LastError, and no copy left; copyPath is the name (also on failure).
bool KeepConflictCopy(const std::string& padfilePath, const LocalTime& now, std::string& copyPath);
bool KeepConflictCopy(const std::string& padfilePath, std::string& copyPath);

}  // namespace qm
