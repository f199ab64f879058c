// The shell's process-wide flags, and the reset of every record.
#include "shell/shell_state.h"

#include "appearance/theme.h"
#include "notebook/find.h"
#include "pad/pad.h"
#include "pad/padfile.h"
#include "settings/settings.h"
#include "tools/recorder_window.h"

namespace qm {

ShellState& Shell() {
  static ShellState state;
  return state;
}

void ResetProgramState() {
  SetDefaultSettings();
  Store() = PadStore{};
  Notebook() = NotebookState{};
  Pads() = PadPaths{};
  Shell() = ShellState{};
  Appearance() = AppearanceState{};
  Finder() = FindState{};
  ResetRecorder();
}

}  // namespace qm
