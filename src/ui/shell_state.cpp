// The shell's process-wide flags.
#include "ui/shell_state.h"

namespace qm {

ShellState& Shell() {
  static ShellState state;
  return state;
}

}  // namespace qm
