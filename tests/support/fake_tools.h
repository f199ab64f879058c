// Test implementation of the folder and program services: real listing of the temp folder,
// folder browser answers from a queue, and programs played by the test.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace qm::test {

class FakeFiles;

class FakeTools : public ToolServices {
 public:
  explicit FakeTools(FakeFiles& files) : files_(files) {}
  std::vector<std::string> ListFiles(const std::string& folder) override;
  std::string ShortPath(const std::string& path) override { return path; }
  std::string BrowseForFolder(const std::string& caption, const std::string& text,
                              const std::string& start) override;
  bool RunAndWait(const std::string& program, const std::string& commandLine, const std::string& workingDir,
                  uint32_t& exitCode) override;

  struct Browse {
    std::string caption, text, start;
  };
  std::vector<Browse> browsed;
  std::deque<std::string> browseAnswers;  // default: cancelled

  struct Run {
    std::string program, commandLine, workingDir;
  };
  std::vector<Run> runs;
  // What the program does (in the test's files); returns its exit code. Unset: the program
  // cannot be started (error 2).
  std::function<uint32_t(const Run&)> program;

 private:
  FakeFiles& files_;
};

}  // namespace qm::test
