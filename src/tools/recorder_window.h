// The sound recorder tool window (MP3 through the user's lame.exe).
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"
#include "tools/time_stamp.h"

namespace qm {

// Command kCmdRecorder.
void OpenRecorder();
// At the end of the program: a recording still running is stopped and its device closed.
void ShutDownRecorder();

// The recording formats of [presetWAV] ("AudioCD", "Radio", "Phone"), numbered in the order
// of their buttons: the one a stored value names; any other value is 0 (Audio CD).
int WavFormatIndex(const std::string& setting);
// The encoder presets of [presetMP3]; any other value is 0 ("--preset cd").
int Mp3PresetIndex(const std::string& setting);
// One press of "<" (step -1) or ">" (step +1), kept within the three presets.
int StepMp3Preset(int index, int step);

// The command strings that start a recording in a format (an index of WavFormatIndex).
std::vector<std::string> RecordCommands(int format);
// The command strings that end a recording and save it as wavPath.
std::vector<std::string> StopCommands(const std::string& wavPath);
// Whether the bytes of a WAV file (a RIFF "WAVE") hold no sound: their data chunk is empty or
// missing. Anything that is not a RIFF "WAVE" is not judged (false).
bool WaveHoldsNoSound(const std::string& bytes);
// The encoder's argument text.
std::string LameArguments(const std::string& preset, const std::string& wavPath, const std::string& mp3Path);
// Where a recording goes: [AudioDir] as a full path with a trailing "\" (empty or ".\": the
// program folder; ".\x" inside it).
std::string AudioFolder(const std::string& setting);

DialogLayout RecorderLayout();

// The last WAV saved in this run (empty before the first): what Convert encodes.
const std::string& LastRecording();
// Forgets the window and the last recording (with the rest of the program state).
void ResetRecorder();

}  // namespace qm
