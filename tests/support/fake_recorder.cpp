// The recorder's services as plain state.
#include "fake_recorder.h"

namespace qm::test {

uint32_t FakeRecorder::SendMciCommand(const std::string& command, std::string& error) {
  commands.push_back(command);
  error.clear();
  const std::string save = "save capture \"";
  // An empty command fails the compare, so back() is not reached on it. The opening quote belongs
  // to the prefix and the closing one is cut off by the extra 1 in the length.
  const bool saving = command.compare(0, save.size(), save) == 0 && command.back() == '"';
  const std::string path = saving ? command.substr(save.size(), command.size() - save.size() - 1) : "";
  // The map is walked in key order, so with both "save" and "save capture" listed, "save" decides
  // the code.
  for (const auto& [prefix, code] : failing) {
    if (command.compare(0, prefix.size(), prefix) != 0) continue;
    if (saving && failedSaveLeaves) Sys().files->WriteFile(path, *failedSaveLeaves);
    error = "mci error " + std::to_string(code);
    return code;
  }
  if (saving) {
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
  // The run is already recorded when the callback looks at runs.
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
