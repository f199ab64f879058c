// Installs the fakes and a fresh temporary folder for one test.
#include "fake_platform.h"

#include "appearance/theme.h"
#include "pad/pad.h"
#include "pad/padfile.h"
#include "pad/zip_codec.h"
#include "settings/settings.h"
#include "shell/commands.h"
#include "ui/lang.h"
#include "shell/program_state.h"
#include "ui/shell_state.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace qm::test {

// saved_ takes a copy of the installed platform before the body replaces it, which is what the
// destructor puts back.
FakePlatform::FakePlatform() : saved_(Sys()) {
  ResetProgramState();
  SetCommandStatesRule(ApplyCommandTable);
  char tmpl[] = "/tmp/qm-XXXXXX";
  if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp failed");
  hostFolder = tmpl;
  // The trailing backslash lets Path() append a bare file name.
  folder = ToWindowsPath(hostFolder) + "\\";
  kernel.programFolder = folder;
  files.SetCurrentDir(folder);
  page.clipboard = &desktop.clipboard;
  shell.startupFolder = folder + "Startup";
  shell.startupHost = hostFolder + "/Startup";
  // Assigning a whole Platform drops whatever the previous one held, so the members set by name
  // below must come after it.
  Sys() = Platform{&files, &kernel, &window, &list, &page, &desktop, &shell};
  Sys().screen = &screen;
  Sys().recorder = &recorder;
  Sys().tools = &tools;
  Sys().facts = &facts;
  Sys().random = &random;
  Sys().folders = &folders;
}

FakePlatform::~FakePlatform() {
  // The modeless dialogs and the program state go first, while Sys() still points at the fakes;
  // only then does the saved platform return.
  window.CloseModeless();
  ResetProgramState();
  Sys() = saved_;
  std::error_code ec;
  // A folder without owner write permission would keep its entries from being deleted, so owner
  // rights are added back before remove_all.
  for (auto& entry : std::filesystem::recursive_directory_iterator(hostFolder, ec))
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(hostFolder, ec);
}

std::string MakePadfile(const FakePlatform& fake, const std::string& name, const std::string& note1) {
  PadStore store{};
  // Slots count from 1 while the array counts from 0: notes[0] gets slot 1.
  for (int n = 1; n <= kNoteCount; ++n) store.notes[n - 1].slot = uint8_t(n);
  store.notes[0].SetText(note1);
  std::string zipped;
  // The raw bytes of the struct are the zip entry's content, so a change to PadStore's layout
  // changes this fixture as well.
  std::string raw(reinterpret_cast<const char*>(&store), sizeof store);
  if (zip::Write({{WorkingName(name) + "qmn", raw}}, zip::DosDateTime(2026, 1, 2, 3, 4, 5), zipped) != zip::Error::kOk)
    throw std::runtime_error("cannot write the test padfile");
  WriteHostFile(fake.HostPath(name), zipped);
  return fake.Path(name);
}

std::string ReadHostFile(const std::string& hostPath) {
  std::ifstream in(hostPath, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteHostFile(const std::string& hostPath, const std::string& data) {
  std::ofstream out(hostPath, std::ios::binary | std::ios::trunc);
  out.write(data.data(), std::streamsize(data.size()));
}

}  // namespace qm::test
