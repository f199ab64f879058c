// Padfile stamps and the conflict copy kept before a save over a padfile changed elsewhere.
#include "pad/padfile_stamp.h"

#include <cstdio>
#include <ctime>

#include "pad/archive.h"
#include "pad/journal.h"
#include "pad/padfile.h"
#include "pad/zip_codec.h"

namespace qm {

namespace {

// More copies of one padfile in one minute than anyone makes: the folder is not what it seems.
constexpr int kMaxConflictCopies = 999;

bool Exists(const std::string& path) { return Sys().files->GetAttributes(path) != kInvalidAttributes; }

// Keeps a failing call's code across the clean-up after it.
void DeleteKeepingError(const std::string& path) {
  uint32_t code = Sys().kernel->LastError();
  Sys().files->DeleteFile(path);
  Sys().kernel->SetLastError(code);
}

// No file in the folder has the copy's name, its raw record file's, its journal's or its save
// name: a pad opened from it later shares nothing with another, nor finds notes left by one.
bool Free(const std::string& copy) {
  const std::string raw = RawPathFor(copy);
  return !Exists(copy) && !Exists(raw) && !Exists(JournalPathFor(raw)) && !Exists(ArchivePathFor(raw));
}

void TakeWriteTime(const std::string& padfilePath, PadfileStamp& stamp) {
  stamp.timed = Sys().facts && Sys().facts->LastWriteTime(padfilePath, stamp.written);
  if (!stamp.timed) stamp.written = 0;
}

}  // namespace

PadfileStamp ReadPadfileStamp(const std::string& padfilePath) {
  PadfileStamp stamp;
  FileSystem& files = *Sys().files;
  stamp.size = files.FileSize(padfilePath);
  if (stamp.size < 0) return stamp;
  stamp.present = true;
  TakeWriteTime(padfilePath, stamp);
  if (uint64_t(stamp.size) > kMaxArchiveBytes) return stamp;
  std::string data;
  if (!files.ReadFile(padfilePath, data, kMaxArchiveBytes + 1) || data.size() > kMaxArchiveBytes) return stamp;
  zip::Reader reader;
  if (reader.Open(data) != zip::Error::kOk) return stamp;
  std::string folder, rawName;
  SplitPath(RawPathFor(padfilePath), folder, rawName);
  int chosen = ChoosePadMember(reader, rawName);
  if (chosen < 0) return stamp;
  stamp.member = true;
  stamp.memberCrc = reader.entries()[size_t(chosen)].crc;
  return stamp;
}

PadfileStamp StampOfRead(const std::string& padfilePath, int64_t size, uint32_t memberCrc) {
  PadfileStamp stamp;
  stamp.present = true;
  stamp.size = size;
  TakeWriteTime(padfilePath, stamp);
  stamp.member = true;
  stamp.memberCrc = memberCrc;
  return stamp;
}

bool SameStamp(const PadfileStamp& a, const PadfileStamp& b) {
  if (a.present != b.present) return false;
  if (!a.present) return true;
  return a.size == b.size && a.timed == b.timed && (!a.timed || a.written == b.written) &&
         a.member == b.member && (!a.member || a.memberCrc == b.memberCrc);
}

LocalTime LocalTimeNow() {
  std::time_t now = std::time(nullptr);
  const std::tm* t = std::localtime(&now);
  if (!t) return LocalTime{1980, 1, 1, 0, 0};
  return LocalTime{t->tm_year + 1900, t->tm_mon + 1, t->tm_mday, t->tm_hour, t->tm_min};
}

std::string ConflictCopyPath(const std::string& padfilePath, const LocalTime& now) {
  std::string folder, name;
  SplitPath(padfilePath, folder, name);
  const size_t dot = name.find('.');
  const std::string stem = name.substr(0, dot), rest = dot == std::string::npos ? "" : name.substr(dot);
  char when[64];
  std::snprintf(when, sizeof when, "changed elsewhere %04d-%02d-%02d %02d%02d", now.year, now.month, now.day,
                now.hour, now.minute);
  const std::string head = folder + stem + (stem.empty() ? "(" : " (") + when;
  std::string copy = head + ")" + rest;
  for (int n = 2; !Free(copy); ++n) {
    if (n > kMaxConflictCopies) return std::string();
    copy = head + " " + std::to_string(n) + ")" + rest;
  }
  return copy;
}

bool KeepConflictCopy(const std::string& padfilePath, const LocalTime& now, std::string& copyPath) {
  FileSystem& files = *Sys().files;
  copyPath = ConflictCopyPath(padfilePath, now);
  if (copyPath.empty()) {
    Sys().kernel->SetLastError(kErrorFileExists);
    return false;
  }
  // CopyFile leaves the copy in the system's cache; the save that follows replaces the
  // original with a write-through rename, so without a flush a power cut could keep neither.
  // A file too large to hold in memory (no padfile is) is copied by the system.
  std::string data;
  int64_t size = files.FileSize(padfilePath);
  if (size < 0) return false;
  if (uint64_t(size) <= kMaxArchiveBytes) {
    if (!files.ReadFile(padfilePath, data, kMaxArchiveBytes + 1)) return false;
  }
  if (uint64_t(size) > kMaxArchiveBytes || data.size() > kMaxArchiveBytes) {
    if (files.CopyFile(padfilePath, copyPath)) return true;
    DeleteKeepingError(copyPath);
    return false;
  }
  const std::string temp = copyPath + ".tmp";
  if (files.WriteFile(temp, data) && files.ReplaceFile(temp, copyPath)) return true;
  DeleteKeepingError(temp);
  return false;
}

bool KeepConflictCopy(const std::string& padfilePath, std::string& copyPath) {
  return KeepConflictCopy(padfilePath, LocalTimeNow(), copyPath);
}

}  // namespace qm
