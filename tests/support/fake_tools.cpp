/*
 * Plays the folder and program services for a test. Listings come from the real host folder behind
 * a Windows path, while browser answers and program results come from what the test has set up.
 * Each browse or run is recorded before it is answered, so refused ones can be checked too.
 */
#include "fake_tools.h"

#include <filesystem>

#include "fake_files.h"

namespace qm::test {

std::vector<std::string> FakeTools::ListFiles(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(files_.Host(folder), ec))
    if (!entry.is_directory(ec)) names.push_back(entry.path().filename().string());
  return names;
}

std::string FakeTools::BrowseForFolder(const std::string& caption, const std::string& text,
                                       const std::string& start) {
  ModalLoop loop;
  browsed.push_back({caption, text, start});
  if (browseAnswers.empty()) return "";
  std::string answer = browseAnswers.front();
  browseAnswers.pop_front();
  return answer;
}

bool FakeTools::RunAndWait(const std::string& program_, const std::string& commandLine, const std::string& workingDir,
                           uint32_t& exitCode) {
  ModalLoop loop;
  runs.push_back({program_, commandLine, workingDir});
  // exitCode is left untouched when nothing could be started.
  if (!program) {
    Sys().kernel->SetLastError(kErrorFileNotFound);
    return false;
  }
  exitCode = program(runs.back());
  return true;
}

}  // namespace qm::test
