// The shell and the machine as plain state, with the faults a test asks for.
#include "fake_shell.h"

#include <cctype>
#include <filesystem>

#include "fake_files.h"
#include "fake_platform.h"

namespace fs = std::filesystem;

namespace qm::test {

// The cast to unsigned char matters because tolower is undefined for negative values, which bytes
// above 127 can be as plain char.
std::string FakeShell::Fold(const std::string& s) {
  std::string out = s;
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string FakeShell::Value(const std::string& key, const std::string& name) const {
  auto k = keys.find(Fold(key));
  if (k == keys.end()) return "<none>";
  auto v = k->second.find(Fold(name));
  return v == k->second.end() ? "<none>" : v->second;
}

// The call is logged before its number is compared, so the first call is number 1 and a failCall
// of 0 matches none. Callers ask this before they touch any registry state, so a failed call
// leaves the keys as they were.
bool FakeShell::Call(const std::string& op, const std::string& key, const std::string& name,
                     const std::string& data) {
  calls.push_back({op, key, name, data});
  return int(calls.size()) == failCall || op == failOp;
}

uint32_t FakeShell::SetClassesValue(const std::string& key, const std::string& name,
                                    const std::string& data) {
  if (Call("set", key, name, data)) return failCode;
  // Like RegCreateKeyEx, the keys above it are made too.
  std::string folded = Fold(key);
  // Setting a value under "a\b\c" makes "a" and "a\b" first; operator[] leaves a key that already
  // exists with its values.
  for (size_t at = folded.find('\\'); at != std::string::npos; at = folded.find('\\', at + 1))
    keys[folded.substr(0, at)];
  keys[folded][Fold(name)] = data;
  return 0;
}

uint32_t FakeShell::QueryClassesValue(const std::string& key, const std::string& name,
                                      std::string& data) {
  data.clear();
  if (Call("query", key, name)) return failCode;
  std::string v = Value(key, name);
  if (v == "<none>") return 2;
  data = v;
  return 0;
}

uint32_t FakeShell::CountClassesSubkeys(const std::string& key, int& count) {
  count = 0;
  if (Call("count", key)) return failCode;
  if (!HasKey(key)) return 2;
  // The backslash at the end of the prefix keeps "ab" from passing as a child of "a". The second
  // search admits direct children only: under "a", "a\b" counts and "a\b\c" does not.
  std::string prefix = Fold(key) + "\\";
  for (const auto& k : keys)
    if (k.first.compare(0, prefix.size(), prefix) == 0 && k.first.find('\\', prefix.size()) == std::string::npos)
      ++count;
  return 0;
}

uint32_t FakeShell::DeleteClassesKey(const std::string& key) {
  if (Call("delete", key)) return failCode;
  if (!HasKey(key)) return 2;
  std::string prefix = Fold(key) + "\\";
  // One key below is enough to refuse, so a tree has to be deleted from its deepest keys upwards.
  for (const auto& k : keys)
    if (k.first.compare(0, prefix.size(), prefix) == 0) return 5;  // as RegDeleteKey refuses
  keys.erase(Fold(key));
  return 0;
}

uint32_t FakeShell::DeleteClassesValue(const std::string& key, const std::string& name) {
  if (Call("unset", key, name)) return failCode;
  auto k = keys.find(Fold(key));
  // erase returns how many values it removed, so a missing key and a missing value both give 2.
  if (k == keys.end() || !k->second.erase(Fold(name))) return 2;
  return 0;
}

uint32_t FakeShell::StartupFolder(bool create, std::string& folder) {
  folder.clear();
  if (Call("startup", create ? "create" : "")) return failCode;
  std::error_code ec;
  // A plain file in the folder's place is told apart from a missing folder, which gives 3 without
  // create and is made with it.
  if (fs::exists(startupHost, ec) && !fs::is_directory(startupHost, ec)) return 267;  // ERROR_DIRECTORY
  if (!fs::is_directory(startupHost, ec)) {
    if (!create) return 3;
    if (!fs::create_directories(startupHost, ec)) return 5;
  }
  folder = startupFolder;
  return 0;
}

std::vector<uint32_t> FakeShell::CreateShellLink(const ShellLink& link, const std::string& path) {
  std::vector<uint32_t> results;
  // A fault from Call strikes at the kCreate step whatever failLinkStep says, and reports
  // failLinkCode, not failCode. The results stop at the failing step: a failLinkStep of 1 gives 0,
  // then failLinkCode, and no link is saved.
  int failAt = Call("link", path) ? int(LinkStep::kCreate) : failLinkStep;
  for (int step = 0; step < kLinkSteps; ++step) {
    results.push_back(step == failAt ? failLinkCode : 0);
    if (step == failAt) return results;
  }
  savedLink = link;
  savedLinkPath = path;
  // The explicit length 4 keeps the zero bytes, at which a plain C string would end.
  WriteHostFile(ToHostPath(path, "Z:\\"), std::string("L\0\0\0", 4) + link.target);
  return results;
}

uint32_t FakeShell::ResourceData(int type, int id, std::string& data) {
  data.clear();
  if (Call("resource", std::to_string(type), std::to_string(id))) return failCode;
  auto r = resources.find({type, id});
  if (r == resources.end()) return 1813;  // ERROR_RESOURCE_TYPE_NOT_FOUND
  data = r->second;
  return 0;
}

std::string FakeShell::EnvironmentVariable(const std::string& name) {
  // The result is ignored because this call has no way to report an error, yet it still takes a
  // number that failCall counts.
  Call("env", name);
  auto v = environment.find(name);
  return v == environment.end() ? std::string() : v->second;
}

int FakeShell::MemoryLoad() {
  Call("memory");
  return memoryLoad;
}

uint32_t FakeShell::DiskSpace(const std::string& path, uint64_t& free, uint64_t& total) {
  free = total = 0;
  // Noted before the fault check, so a failed call also leaves its path here.
  diskPath = path;
  if (Call("disk", path)) return failCode;
  free = freeBytes, total = totalBytes;
  return 0;
}

}  // namespace qm::test
