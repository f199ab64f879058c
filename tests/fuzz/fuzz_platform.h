// One test platform for a whole fuzzing run: a temp folder per input would cost more than
// most inputs. Each input starts from an empty folder, fresh fakes and the program's
// start-up state, so nothing one input leaves behind can steer the next. The folder is in
// memory (/dev/shm) where there is one: file creation on a disk costs more than the readers.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include <stdlib.h>

#include "fake_platform.h"
#include "shell/program_state.h"
#include "ui/shell_state.h"

namespace qm::fuzz {

// The test file system, reading a file into a string of its own size at once: growing one
// by 64 KB reads makes each megabyte-sized read map fresh pages several times under ASan.
class FuzzFiles : public test::FakeFiles {
 public:
  using FakeFiles::FakeFiles;
  bool ReadFile(const std::string& path, std::string& data, uint64_t maxBytes) override {
    std::error_code ec;
    uintmax_t size = std::filesystem::file_size(Host(path), ec);
    if (!ec) data.reserve(size_t(std::min<uintmax_t>(size, maxBytes)));
    return FakeFiles::ReadFile(path, data, maxBytes);
  }
};

class FuzzPlatform {
 public:
  // The platform, made on first use and reset for the input about to run.
  static test::FakePlatform& Fresh() {
    static test::FakePlatform fake;
    static FuzzFiles files(fake.kernel);
    static const bool inMemory = MoveToMemory(fake);
    (void)inMemory;
    test::FakePlatform& f = fake;
    Sys().files = &files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(f.hostFolder, ec))
      std::filesystem::remove_all(entry.path(), ec);
    f.kernel = test::FakeKernel{};
    f.kernel.programFolder = f.folder;
    files.SetCurrentDir(f.folder);
    f.window = test::FakeWindow{};
    f.list = test::FakeList{};
    f.page = test::FakePage{};
    f.desktop = test::FakeDesktop{};
    f.page.clipboard = &f.desktop.clipboard;
    qm::ResetProgramState();
    return f;
  }

 private:
  static bool MoveToMemory(test::FakePlatform& f) {
    char tmpl[] = "/dev/shm/qm-fuzz-XXXXXX";
    if (!mkdtemp(tmpl)) return false;
    std::error_code ec;
    std::filesystem::remove_all(f.hostFolder, ec);
    f.hostFolder = tmpl;
    f.folder = test::ToWindowsPath(f.hostFolder) + "\\";
    return true;
  }
};

// Names of everything in a host folder (one level).
inline std::set<std::string> FolderNames(const std::string& hostFolder) {
  std::set<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(hostFolder, ec))
    names.insert(entry.path().filename().string());
  return names;
}

// A broken property: libFuzzer keeps the input and its stack.
inline void Check(bool property) {
  if (!property) std::abort();
}

}  // namespace qm::fuzz
