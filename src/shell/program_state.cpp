/*
 * Returns the program's shared state to its starting values by assigning fresh objects over the
 * existing ones, or by calling a module's own reset; notes not yet saved are dropped without a
 * question.
 */
#include "shell/program_state.h"

#include "appearance/theme.h"
#include "notebook/find.h"
#include "notebook/find_all_window.h"
#include "notebook/note_ops.h"
#include "notebook/page.h"
#include "pad/pad.h"
#include "pad/padfile.h"
#include "settings/options/options_dialog.h"
#include "settings/settings.h"
#include "shell/journal_keeper.h"
#include "shell/pad_commands.h"
#include "shell/pad_guard.h"
#include "tools/loupe_window.h"
#include "tools/recorder_window.h"
#include "ui/shell_state.h"

namespace qm {

void ResetProgramState() {
  SetDefaultSettings();
  Store() = PadStore{};
  Notebook() = NotebookState{};
  PageInput() = PageInputState{};
  Pads() = PadPaths{};
  Progress() = ArchiveProgress{};
  // The empty stampPath matches no padfile, so KeepPadfileChangedElsewhere makes no conflict copy
  // until an open or a save takes a new stamp.
  LastSaved() = SavedPad{};
  Shell() = ShellState{};
  Appearance() = AppearanceState{};
  Finder() = FindState{};
  ResetFindAll();
  LastRemoved() = RemovedNote{};
  ResetJournalKeeper();
  OptionsWindow() = OptionsWindowState{};
  ResetRecorder();
  ResetLoupe();
}

}  // namespace qm
