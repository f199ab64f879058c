// The recorder's services as plain state.
#include "fake_recorder.h"

namespace qm::test {

uint32_t FakeRecorder::SendMciCommand(const std::string& command, std::string& error) {
  commands.push_back(command);
  error.clear();
  for (const auto& [prefix, code] : failing) {
    if (command.compare(0, prefix.size(), prefix) != 0) continue;
    error = "mci error " + std::to_string(code);
    return code;
  }
  const std::string save = "save capture \"";
  if (command.compare(0, save.size(), save) == 0 && command.back() == '"') {
    std::string path = command.substr(save.size(), command.size() - save.size() - 1);
    if (!Sys().files->WriteFile(path, savedBytes)) {
      error = "cannot save";
      return 275;
    }
  }
  return 0;
}

bool FakeRecorder::RunHiddenAndWait(const std::string& program, const std::string& arguments, uint32_t& exitCode) {
  ModalLoop loop;
  runs.push_back({program, arguments});
  if (duringRun) duringRun();
  exitCode = 0;
  if (!encoder) return true;
  if (!encoder(runs.back(), exitCode)) {
    Sys().kernel->SetLastError(kErrorFileNotFound);
    return false;
  }
  return true;
}

}  // namespace qm::test
