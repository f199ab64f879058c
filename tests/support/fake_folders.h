// Folders of the test platform: real host folders behind Windows paths.
#pragma once

#include "fake_files.h"

namespace qm::test {

class FakeFolders : public Folders {
 public:
  FakeFolders(Kernel& kernel, FakeFiles& files) : kernel_(kernel), files_(files) {}
  std::vector<std::string> ListFiles(const std::string& folder, const std::string& pattern) override;
  bool CreateFolder(const std::string& path) override;

  // Fault injection: CreateFolder fails with this code when not 0.
  uint32_t failCreate = 0;

 private:
  Kernel& kernel_;
  FakeFiles& files_;
};

}  // namespace qm::test
