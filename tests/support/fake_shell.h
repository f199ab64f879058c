// Test implementation of ShellServices: the registry as a map, the Startup folder as a real
// folder in the test's temporary folder, shell links recorded (and written as a small file),
// and any call made to fail by a test.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace qm::test {

// One call as the fake saw it: "set", "query", "count", "delete", "unset", "startup", "link",
// "resource", "env", "memory", "disk"; key and name where the call has them.
struct ShellCall {
  std::string op, key, name, data;
};

class FakeShell : public ShellServices {
 public:
  uint32_t SetClassesValue(const std::string& key, const std::string& name,
                           const std::string& data) override;
  uint32_t QueryClassesValue(const std::string& key, const std::string& name,
                             std::string& data) override;
  uint32_t CountClassesSubkeys(const std::string& key, int& count) override;
  uint32_t DeleteClassesKey(const std::string& key) override;
  uint32_t DeleteClassesValue(const std::string& key, const std::string& name) override;
  uint32_t StartupFolder(bool create, std::string& folder) override;
  std::vector<uint32_t> CreateShellLink(const ShellLink& link, const std::string& path) override;
  uint32_t ResourceData(int type, int id, std::string& data) override;
  std::string EnvironmentVariable(const std::string& name) override;
  int MemoryLoad() override;
  uint32_t DiskSpace(const std::string& path, uint64_t& freeBytes, uint64_t& totalBytes) override;

  // Registry keys as the system compares them (letter case ignored): lower-cased path ->
  // value name (lower-cased, "" for the default) -> data.
  std::map<std::string, std::map<std::string, std::string>> keys;
  bool HasKey(const std::string& key) const { return keys.count(Fold(key)) > 0; }
  // The value, or "<none>" when the key or the value is missing.
  std::string Value(const std::string& key, const std::string& name) const;
  static std::string Fold(const std::string& s);

  std::vector<ShellCall> calls;
  // Fault injection: the call with this 1-based number (counted in calls) fails with failCode.
  int failCall = 0;
  // Fault injection: every call of this op fails with failCode.
  std::string failOp;
  uint32_t failCode = 5;
  // Fault injection: CreateShellLink's step of this number fails with failLinkCode.
  int failLinkStep = -1;
  uint32_t failLinkCode = 0x80004005u;  // E_FAIL

  // The Startup folder (Windows path, no trailing "\"); made on demand under the test folder.
  std::string startupFolder;
  std::string startupHost;
  // The last link saved and its path.
  ShellLink savedLink;
  std::string savedLinkPath;

  std::map<std::pair<int, int>, std::string> resources;  // (type, id) -> bytes
  std::map<std::string, std::string> environment;
  int memoryLoad = 45;
  uint64_t freeBytes = 12ull << 30, totalBytes = 48ull << 30;
  std::string diskPath;  // the path DiskSpace was last asked about

 private:
  // Records a call; true when a test made it fail.
  bool Call(const std::string& op, const std::string& key = "", const std::string& name = "",
            const std::string& data = "");
};

}  // namespace qm::test
