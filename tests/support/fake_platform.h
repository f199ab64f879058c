// A whole test platform: installs fakes into Sys() for the life of a test, with a fresh
// temporary program folder, and restores the previous platform after.
#pragma once

#include <string>

#include "fake_facts.h"
#include "fake_files.h"
#include "fake_screen.h"
#include "fake_recorder.h"
#include "fake_random.h"
#include "fake_folders.h"
#include "fake_shell.h"
#include "fake_tools.h"
#include "fake_ui.h"

namespace qm::test {

// Installs the fakes; the program's ResetProgramState() runs when it is made and when it goes.
class FakePlatform {
 public:
  FakePlatform();
  ~FakePlatform();
  FakePlatform(const FakePlatform&) = delete;
  FakePlatform& operator=(const FakePlatform&) = delete;

  // Windows path of a file in the temporary folder ("Z:\tmp\qm-XXXX\name").
  std::string Path(const std::string& name) const { return folder + name; }
  // Host path of the same file, for checks with the real file system.
  std::string HostPath(const std::string& name) const { return hostFolder + "/" + name; }

  std::string hostFolder;  // /tmp/qm-XXXX
  std::string folder;      // Z:\tmp\qm-XXXX\ (also the program folder)
  FakeKernel kernel;
  FakeFiles files{kernel};
  FakeWindow window;
  FakeList list;
  FakePage page;
  FakeDesktop desktop;
  FakeShell shell;  // its Startup folder is "Startup" in the temporary folder, not made yet
  FakeScreen screen;
  FakeRecorder recorder;
  FakeTools tools{files};
  FakeFacts facts{files};
  FakeRandom random;
  FakeFolders folders{kernel, files};

 private:
  Platform saved_;
};

// Writes a real padfile name (50 notes, slot numbers 1..50, note 1 reading note1) into the
// test folder and returns its Windows path.
std::string MakePadfile(const FakePlatform& fake, const std::string& name, const std::string& note1);

// Reads or writes a whole host file (test fixtures).
std::string ReadHostFile(const std::string& hostPath);
void WriteHostFile(const std::string& hostPath, const std::string& data);

}  // namespace qm::test
