#include "shell/program_state.h"

#include "appearance/theme.h"
#include "notebook/find.h"
#include "pad/pad.h"
#include "pad/padfile.h"
#include "settings/settings.h"
#include "shell/pad_commands.h"
#include "tools/recorder_window.h"
#include "ui/shell_state.h"

namespace qm {

void ResetProgramState() {
  SetDefaultSettings();
  Store() = PadStore{};
  Notebook() = NotebookState{};
  Pads() = PadPaths{};
  Progress() = ArchiveProgress{};
  Shell() = ShellState{};
  Appearance() = AppearanceState{};
  Finder() = FindState{};
  ResetRecorder();
}

}  // namespace qm
