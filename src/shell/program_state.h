// The reset of every process-wide record of the program.
#pragma once

namespace qm {

// Every process-wide record of the program back to its state before start-up: settings
// defaults, the pad store, notebook, page input, padfile paths, shell flags, colours, find
// state, and the recorder's and the loupe's windows.
void ResetProgramState();

}  // namespace qm
