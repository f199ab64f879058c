// The shell's process-wide flags.
#include "shell/shell_state.h"

namespace qm {

ShellState& Shell() {
  static ShellState state;
  return state;
}

}  // namespace qm
