/*
 * Answers each query with a fresh stat of the host file that FakeFiles::Host names, so a change on
 * disk shows at the next call, and a file that can't be found gives false or an empty name.
 */
#include "fake_facts.h"

#include <sys/stat.h>
#include <time.h>

namespace qm::test {

namespace {
LocalTime Local(time_t t) {
  struct tm parts {};
  localtime_r(&t, &parts);
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min};
}
}  // namespace

bool FakeFacts::FileTimes(const std::string& path, LocalTime& written, LocalTime& accessed) {
  struct stat st {};
  if (timesFail || stat(files_.Host(path).c_str(), &st) != 0) return false;
  written = Local(st.st_mtime);
  accessed = Local(st.st_atime);
  return true;
}

bool FakeFacts::LastWriteTime(const std::string& path, uint64_t& fileTime) {
  struct stat st {};
  if (timesFail || stat(files_.Host(path).c_str(), &st) != 0) return false;
  // Seconds from 1601 to 1970, as Windows counts them.
  constexpr uint64_t kEpochSeconds = 11644473600ull;
  // Counts in steps of 100 ns: 1 second and 250 ns after the start of 1970 gives 11644473601 *
  // 10000000 + 2.
  fileTime = (uint64_t(st.st_mtim.tv_sec) + kEpochSeconds) * 10000000ull + uint64_t(st.st_mtim.tv_nsec) / 100;
  return true;
}

std::string FakeFacts::DisplayName(const std::string& path) {
  struct stat st {};
  if (stat(files_.Host(path).c_str(), &st) != 0) return "";
  size_t slash = path.find_last_of('\\');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace qm::test
