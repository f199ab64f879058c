// Fuzzes what a second copy hands to the running one: the command line it cleans and tests,
// and the hand-over file "cmdLine" that the running copy reads back. The first byte picks
// the path; the rest is the command line or the file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_platform.h"
#include "shell/startup.h"

namespace {

using qm::fuzz::Check;

constexpr size_t kReadCap = 4096;  // what the running copy reads of the file

// The documented cleaning: blanks trimmed, then the double quotes at both ends.
std::string ExpectedClean(const std::string& arguments) {
  size_t b = 0, e = arguments.size();
  while (b < e && arguments[b] == ' ') ++b;
  while (e > b && arguments[e - 1] == ' ') --e;
  while (b < e && arguments[b] == '"') ++b;
  while (e > b && arguments[e - 1] == '"') --e;
  return arguments.substr(b, e - b);
}

bool EndsWithQmz(const std::string& path) {
  std::string name = path.substr(path.rfind('\\') == std::string::npos ? 0 : path.rfind('\\') + 1);
  return name.size() >= 4 && name.compare(name.size() - 4, 4, ".qmz") == 0;
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find_first_of("\r\n")); }

// The running copy's side: the file's first line, then no file.
std::string CheckReadBack(qm::test::FakePlatform& fake, const std::string& fileText) {
  std::string got = qm::TakeHandOverFile();
  Check(got.find_first_of("\r\n") == std::string::npos);
  Check(got == FirstLine(fileText.substr(0, kReadCap)));
  Check(qm::fuzz::FolderNames(fake.hostFolder).empty());
  Check(qm::TakeHandOverFile().empty());
  return got;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  qm::test::FakePlatform& fake = qm::fuzz::FuzzPlatform::Fresh();
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

  switch (data[0] % 3) {
    case 0: {  // a hand-over file of any bytes (left by anything, or cut short)
      qm::test::WriteHostFile(fake.HostPath("cmdLine"), text);
      CheckReadBack(fake, text);
      break;
    }
    case 1: {  // a second copy started with this command line
      fake.kernel.mutexes.insert(qm::kVersionText);
      const std::string command = qm::CleanCommandText(text);
      Check(command == ExpectedClean(text));
      const bool padfile = qm::IsPadfileArgument(command);
      Check(padfile == EndsWithQmz(command));
      Check(qm::HandOffToRunningCopy(text));
      if (padfile) {
        Check(fake.window.messages.empty());
        Check(fake.kernel.drops == std::vector<std::string>{"Quillmarks - ["});
        const std::string file = qm::test::ReadHostFile(fake.HostPath("cmdLine"));
        Check(file == command + "\r\n");
        // A path of one line that fits the read arrives whole.
        const std::string got = CheckReadBack(fake, file);
        if (command.find_first_of("\r\n") == std::string::npos && file.size() <= kReadCap)
          Check(got == command);
      } else {
        Check(fake.window.messages.size() == 1 && fake.kernel.drops.empty());
        Check(qm::fuzz::FolderNames(fake.hostFolder).empty());
      }
      break;
    }
    case 2: {  // the first copy takes the mutex and goes on, whatever its command line
      Check(!qm::HandOffToRunningCopy(text));
      Check(fake.kernel.mutexes.count(qm::kVersionText) == 1);
      Check(fake.window.messages.empty() && fake.kernel.drops.empty());
      Check(qm::fuzz::FolderNames(fake.hostFolder).empty());
      break;
    }
  }
  return 0;
}
