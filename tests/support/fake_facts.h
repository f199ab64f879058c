// File times and shell names of the test platform: the real times of the temp-folder files.
#pragma once

#include <string>

#include "fake_files.h"

namespace qm::test {

class FakeFacts : public FileFacts {
 public:
  explicit FakeFacts(FakeFiles& files) : files_(files) {}
  bool FileTimes(const std::string& path, LocalTime& written, LocalTime& accessed) override;
  bool LastWriteTime(const std::string& path, uint64_t& fileTime) override;
  // The name as the shell would show it with extensions on.
  std::string DisplayName(const std::string& path) override;
  std::string TypeName(const std::string&) override { return typeName; }

  std::string typeName = "Quillmarks PadFile";
  bool timesFail = false;  // both kinds of time

 private:
  FakeFiles& files_;
};

}  // namespace qm::test
