// Real files behind Windows paths, with the faults a test asks for.
#include "fake_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace qm::test {

// The drive letter is dropped, whatever it is: "Z:\tmp\a.txt" gives "/tmp/a.txt", and "a.txt" with
// the current folder "Z:\tmp" gives the same.
std::string ToHostPath(const std::string& windowsPath, const std::string& currentDir) {
  std::string p = windowsPath;
  bool absolute = p.size() >= 2 && p[1] == ':';
  // A path from the root gets a drive too, so that cutting two characters below fits every form.
  if (!absolute && !p.empty() && p[0] == '\\') absolute = true, p = "Z:" + p;
  if (!absolute) p = currentDir + (currentDir.empty() || currentDir.back() == '\\' ? "" : "\\") + p;
  std::string out = p.substr(2);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out.empty() ? "/" : out;
}

std::string ToWindowsPath(const std::string& hostPath) {
  std::string out = "Z:" + hostPath;
  for (char& c : out)
    if (c == '/') c = '\\';
  return out;
}

// Returns false so that a failing call can set the error code and leave in one statement.
bool FakeFiles::Fail(uint32_t code) {
  kernel_.SetLastError(code);
  return false;
}

static uint32_t FromErrno(int e) {
  switch (e) {
    case ENOENT: return 2;    // ERROR_FILE_NOT_FOUND
    case EACCES: case EPERM: case EROFS: return 5;  // ERROR_ACCESS_DENIED
    case ENOSPC: return 112;  // ERROR_DISK_FULL
    case EISDIR: return 5;
    default: return 31;       // ERROR_GEN_FAILURE
  }
}

// A failed open leaves data as it was, since it is cleared only once the file is open. The limit
// cuts a longer file short without an error.
bool FakeFiles::ReadFile(const std::string& path, std::string& data, uint64_t maxBytes) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  std::string host = Host(path);
  // On Linux fopen opens a folder for reading without complaint, so folders are refused here.
  if (fs::is_directory(host)) return Fail(5);
  FILE* f = std::fopen(host.c_str(), "rb");
  if (!f) return Fail(FromErrno(errno));
  data.clear();
  struct stat st;
  // The size only saves reallocations; the loop below decides how much is read. The cap matters
  // when maxBytes is far below the file's size.
  if (fstat(fileno(f), &st) == 0) data.reserve(std::min<uint64_t>(uint64_t(st.st_size), maxBytes));
  char buf[65536];
  while (data.size() < maxBytes) {
    size_t want = std::min<uint64_t>(sizeof buf, maxBytes - data.size());
    size_t got = std::fread(buf, 1, want, f);
    data.append(buf, got);
    if (got < want) break;
  }
  std::fclose(f);
  return true;
}

const char* FaultName(Fault fault) {
  switch (fault) {
    case Fault::kRefused: return "refused";
    case Fault::kHalfWritten: return "half written";
    case Fault::kFlushFailed: return "flush failed";
    case Fault::kCrashBefore: return "crash before";
    case Fault::kCrashDuring: return "crash during";
    case Fault::kCrashAfter: return "crash after";
  }
  return "?";
}

std::string Mutation::Describe() const {
  static const char* const names[] = {"WriteFile", "ReplaceFile", "DeleteFile", "CopyFile", "SetAttributes"};
  // The names are picked by the enum's value, so their order must follow Mutation::Kind.
  return std::string(names[kind]) + " " + path;
}

// Only calls that write data can stop halfway or fail at the flush; a rename, a delete or a change
// of mode is either done or not.
std::vector<Fault> FaultsFor(Mutation::Kind kind) {
  if (kind == Mutation::kWrite || kind == Mutation::kCopy)
    return {Fault::kRefused,     Fault::kHalfWritten, Fault::kFlushFailed,
            Fault::kCrashBefore, Fault::kCrashDuring, Fault::kCrashAfter};
  return {Fault::kRefused, Fault::kCrashBefore, Fault::kCrashAfter};
}

// Calls are logged before any check, so refused ones count too. faultAt counts from 1: with 3, the
// third call logged since mutations was last empty gets the fault, and the others get null.
const Fault* FakeFiles::Count(Mutation::Kind kind, const std::string& path) {
  mutations.push_back({kind, path});
  return int(mutations.size()) == faultAt ? &fault : nullptr;
}

bool FakeFiles::InReadOnlyFolder(const std::string& path) const {
  if (readOnlyFolder.empty()) return false;
  const std::string folder = Host(readOnlyFolder), file = Host(path);
  return file.compare(0, folder.size(), folder) == 0;
}

static bool Is(const Fault* f, Fault want) { return f && *f == want; }

// The process ends inside the call: what it did so far stays on disk.
static void CrashIf(const Fault* f, Fault when, const Mutation& call) {
  // The throw unwinds through the caller's lock_guard, so the lock is free again when a test goes
  // on with what the disk holds.
  if (Is(f, when)) throw SimulatedCrash{call.Describe()};
}

bool FakeFiles::WriteFile(const std::string& path, const std::string& data) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  const Fault* f = Count(Mutation::kWrite, path);
  if (InReadOnlyFolder(path)) return Fail(5);
  // Each failure uses up one of failWrites; a write refused for its folder does not.
  if (failWrites > 0) {
    --failWrites;
    return Fail(112);
  }
  return Write(path, data, f);
}

// Shared by WriteFile and CopyFile. The caller must hold the lock and have called Count just
// before, since the last mutation is taken as this call.
bool FakeFiles::Write(const std::string& path, const std::string& data, const Fault* f) {
  const Mutation call = mutations.back();
  if (Is(f, Fault::kRefused)) return Fail(112);
  CrashIf(f, Fault::kCrashBefore, call);
  std::string host = Host(path);
  struct stat st;
  // The owner's write bit is tested by hand because root may open a read-only file for writing.
  if (stat(host.c_str(), &st) == 0 && !(st.st_mode & S_IWUSR)) return Fail(5);
  FILE* file = std::fopen(host.c_str(), "wb");
  if (!file) return Fail(FromErrno(errno));
  // Both faults write half, rounded down: 5 bytes leave 2 in the file.
  bool half = Is(f, Fault::kHalfWritten) || Is(f, Fault::kCrashDuring);
  size_t size = half ? data.size() / 2 : data.size();
  bool ok = std::fwrite(data.data(), 1, size, file) == size;
  ok = (std::fflush(file) == 0) && ok;
  // fclose stands on the left of && so that it runs even after a failed write.
  ok = (std::fclose(file) == 0) && ok;
  // Crashes come after the close, so the bytes have reached the file and no handle is left open.
  CrashIf(f, Fault::kCrashDuring, call);
  CrashIf(f, Fault::kCrashAfter, call);
  // Both faults report failure with the target already overwritten: the first leaves half the
  // data, the second all of it.
  if (Is(f, Fault::kHalfWritten)) return Fail(112);
  if (Is(f, Fault::kFlushFailed)) return Fail(29);  // ERROR_WRITE_FAULT
  return ok ? true : Fail(112);
}

// Logged under the target's path, so a test that looks through mutations finds the file replaced,
// not the one moved.
bool FakeFiles::ReplaceFile(const std::string& from, const std::string& to) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  const Fault* f = Count(Mutation::kReplace, to);
  const Mutation call = mutations.back();
  if (InReadOnlyFolder(from) || InReadOnlyFolder(to)) return Fail(5);
  // An empty failReplaceOnto fails every replace; otherwise the end of the target decides, so
  // "Work.qmz" matches "Z:\tmp\Work.qmz".
  if (failReplace && (failReplaceOnto.empty() ||
                      (to.size() >= failReplaceOnto.size() &&
                       to.compare(to.size() - failReplaceOnto.size(), failReplaceOnto.size(), failReplaceOnto) == 0)))
    return Fail(5);
  if (Is(f, Fault::kRefused)) return Fail(5);
  CrashIf(f, Fault::kCrashBefore, call);
  std::string t = Host(to);
  struct stat st;
  // POSIX rename goes by the folder's permissions and would replace a read-only file; Windows
  // refuses, so the bit is tested first.
  if (stat(t.c_str(), &st) == 0 && !(st.st_mode & S_IWUSR)) return Fail(5);
  if (std::rename(Host(from).c_str(), t.c_str()) != 0) return Fail(FromErrno(errno));
  CrashIf(f, Fault::kCrashAfter, call);
  return true;
}

bool FakeFiles::DeleteFile(const std::string& path) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  const Fault* f = Count(Mutation::kDelete, path);
  const Mutation call = mutations.back();
  if (InReadOnlyFolder(path)) return Fail(5);
  if (Is(f, Fault::kRefused)) return Fail(5);
  CrashIf(f, Fault::kCrashBefore, call);
  std::string host = Host(path);
  struct stat st;
  // As with rename, POSIX would delete a read-only file if its folder allows it.
  if (stat(host.c_str(), &st) == 0 && !(st.st_mode & S_IWUSR)) return Fail(5);
  if (std::remove(host.c_str()) != 0) return Fail(FromErrno(errno));
  CrashIf(f, Fault::kCrashAfter, call);
  return true;
}

bool FakeFiles::CopyFile(const std::string& src, const std::string& dst) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  const Fault* f = Count(Mutation::kCopy, dst);
  if (InReadOnlyFolder(dst)) return Fail(5);
  std::string data;
  // ReadFile takes the lock again, which is why it is recursive. The source is read whole before
  // the target is opened, so a missing source leaves the target alone and uses up no failWrites.
  if (!ReadFile(src, data, UINT64_MAX)) return false;
  if (failWrites > 0) {
    --failWrites;
    return Fail(112);
  }
  return Write(dst, data, f);
}

int64_t FakeFiles::FileSize(const std::string& path) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  struct stat st;
  // A folder counts as not found here, unlike in GetAttributes.
  if (stat(Host(path).c_str(), &st) != 0 || S_ISDIR(st.st_mode)) {
    kernel_.SetLastError(2);
    return -1;
  }
  return st.st_size;
}

uint32_t FakeFiles::GetAttributes(const std::string& path) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  struct stat st;
  if (stat(Host(path).c_str(), &st) != 0) {
    kernel_.SetLastError(2);
    return kInvalidAttributes;
  }
  uint32_t a = S_ISDIR(st.st_mode) ? kAttrDirectory : 0x20;  // FILE_ATTRIBUTE_ARCHIVE
  if (!(st.st_mode & S_IWUSR)) a |= kAttrReadOnly;
  return a;
}

bool FakeFiles::SetAttributes(const std::string& path, uint32_t attributes) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  const Fault* f = Count(Mutation::kSetAttributes, path);
  const Mutation call = mutations.back();
  if (InReadOnlyFolder(path)) return Fail(5);
  if (Is(f, Fault::kRefused)) return Fail(5);
  CrashIf(f, Fault::kCrashBefore, call);
  std::string host = Host(path);
  struct stat st;
  if (stat(host.c_str(), &st) != 0) return Fail(2);
  mode_t m = st.st_mode & 07777;
  // Read-only clears every write bit, 0664 to 0444; lifting it gives back only the owner's, 0444
  // to 0644. Other attributes are ignored.
  m = (attributes & kAttrReadOnly) ? (m & ~0222) : (m | S_IWUSR);
  if (chmod(host.c_str(), m) != 0) return Fail(FromErrno(errno));
  CrashIf(f, Fault::kCrashAfter, call);
  return true;
}

// Not logged as a mutation, since nothing on disk changes. On failure the old folder stays.
bool FakeFiles::SetCurrentDir(const std::string& path) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  std::string p = path;
  while (p.size() > 3 && p.back() == '\\') p.pop_back();
  if (!fs::is_directory(ToHostPath(p, currentDir_))) return Fail(3);  // ERROR_PATH_NOT_FOUND
  // A path without a drive is resolved against the old folder, so this must come before the
  // assignment.
  if (!(p.size() >= 2 && p[1] == ':')) p = ToWindowsPath(ToHostPath(p, currentDir_));
  currentDir_ = p;
  return true;
}

// The texts end in CR LF, as the system's own messages do.
std::string FakeKernel::ErrorText(uint32_t code) {
  switch (code) {
    case 2: return "File not found.\r\n";
    case 3: return "Path not found.\r\n";
    case 5: return "Access denied.\r\n";
    case 13: return "Invalid data.\r\n";
    case 38: return "Reached the end of the file.\r\n";
    case 112: return "Disk full.\r\n";
    case 223: return "File too large.\r\n";
    default: return "Error " + std::to_string(code) + ".\r\n";
  }
}

std::string FakeKernel::ByteSizeText(int64_t bytes) {
  // The shape of StrFormatByteSize: three significant digits.
  char buf[64];
  if (bytes < 1024) {
    std::snprintf(buf, sizeof buf, "%lld bytes", (long long)bytes);
    return buf;
  }
  const char* units[] = {"KB", "MB", "GB", "TB"};
  // Example: 1638800 bytes are 1600.39 KB, then 1.5628 MB, shown as "1.56 MB".
  double v = bytes / 1024.0;
  int u = 0;
  while (v >= 1024 && u < 3) v /= 1024, ++u;
  // Truncate, like the system does, to three significant digits.
  if (v < 10) std::snprintf(buf, sizeof buf, "%.2f %s", int(v * 100) / 100.0, units[u]);
  else if (v < 100) std::snprintf(buf, sizeof buf, "%.1f %s", int(v * 10) / 10.0, units[u]);
  else std::snprintf(buf, sizeof buf, "%d %s", int(v), units[u]);
  return buf;
}

}  // namespace qm::test
