// Test implementation of the recorder's services: command strings recorded and answered from
// a table, a "save" that writes a real file, the encoder played by a test function.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace qm::test {

class FakeRecorder : public RecorderServices {
 public:
  uint32_t SendMciCommand(const std::string& command, std::string& error) override;
  bool RunHiddenAndWait(const std::string& program, const std::string& arguments, uint32_t& exitCode) override;
  UtcTime UtcNow() override { return now; }
  void Wait(uint32_t milliseconds) override { waits.push_back({commands.size(), milliseconds}); }

  std::vector<std::string> commands;
  // Commands that fail, by their first word or words ("save capture"), with their code.
  std::map<std::string, uint32_t> failing;
  // "save capture" writes these bytes at the quoted path (like the system, when it succeeds).
  std::string savedBytes = std::string(44, 'w');
  // A failing "save capture" leaves a file of these bytes behind, as a full disk does; none
  // when unset.
  std::optional<std::string> failedSaveLeaves;
  struct Run {
    std::string program, arguments;
  };
  std::vector<Run> runs;
  // Plays the encoder; returns false for "could not start". Default: exits 0 and writes nothing.
  std::function<bool(const Run&, uint32_t& exitCode)> encoder;
  // Called while the encoder "runs", as the real wait pumps messages.
  std::function<void()> duringRun;
  UtcTime now{2024, 3, 5, 14, 7, 9};
  // Each wait: the number of commands sent before it, and its milliseconds.
  std::vector<std::pair<size_t, uint32_t>> waits;
};

}  // namespace qm::test
