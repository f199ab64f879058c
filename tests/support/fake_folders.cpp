/*
 * Lists and creates folders by mapping each Windows path to its host path through FakeFiles and
 * running the real file system call there, with failures reported as Windows error codes on the
 * kernel.
 */
#include "fake_folders.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace qm::test {

namespace {

// The system's wildcards, letters compared without case (what FindFirstFile does on NTFS).
bool Matches(const char* pattern, const char* name) {
  if (*pattern == '\0') return *name == '\0';
  // A star either ends here or swallows one character and stays: "*.q" against "a.q" takes the "a"
  // and then matches ".q".
  if (*pattern == '*') return Matches(pattern + 1, name) || (*name && Matches(pattern, name + 1));
  if (*name == '\0') return false;
  if (*pattern != '?' && std::tolower((unsigned char)*pattern) != std::tolower((unsigned char)*name)) return false;
  return Matches(pattern + 1, name + 1);
}

}  // namespace

std::vector<std::string> FakeFolders::ListFiles(const std::string& folder, const std::string& pattern) {
  std::vector<std::string> names;
  std::error_code ec;
  for (auto& entry : std::filesystem::directory_iterator(files_.Host(folder), ec)) {
    std::string name = entry.path().filename().string();
    if (!entry.is_directory(ec) && Matches(pattern.c_str(), name.c_str())) names.push_back(name);
  }
  if (ec) kernel_.SetLastError(3);
  // Directory iteration has no fixed order, so sorting keeps results repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

bool FakeFolders::CreateFolder(const std::string& path) {
  if (failCreate) {
    kernel_.SetLastError(failCreate);
    return false;
  }
  std::error_code ec;
  if (std::filesystem::create_directory(files_.Host(path), ec)) return true;
  // 183 says the name already exists; every other failure is reported as 3, path not found.
  kernel_.SetLastError(std::filesystem::exists(files_.Host(path)) ? 183 : 3);
  return false;
}

}  // namespace qm::test
