// The sound recorder tool window (MP3 through the user's lame.exe).
#pragma once

namespace qm {

// Command kCmdRecorder.
void OpenRecorder();

}  // namespace qm
