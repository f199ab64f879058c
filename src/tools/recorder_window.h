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

// The recording formats of [presetWAV], in the order of their buttons.
struct WavFormat {
  const char* setting;  // "AudioCD", "Radio", "Phone"
  int bitsPerSample, samplesPerSecond;
};
// The format index a stored [presetWAV] names; any other value is 0 (Audio CD).
int WavFormatIndex(const std::string& setting);
const WavFormat& WavFormatAt(int index);
// The encoder presets of [presetMP3]; any other value is 0 ("--preset cd").
int Mp3PresetIndex(const std::string& setting);
const char* Mp3PresetText(int index);
// One press of "<" (step -1) or ">" (step +1), kept within the three presets.
int StepMp3Preset(int index, int step);

// The command strings that start a recording in a format.
std::vector<std::string> RecordCommands(const WavFormat& format);
// The command strings that end a recording and save it as wavPath.
std::vector<std::string> StopCommands(const std::string& wavPath);
// The encoder's argument text.
std::string LameArguments(const std::string& preset, const std::string& wavPath, const std::string& mp3Path);
// Where a recording goes: [AudioDir] as a full path with a trailing "\" (empty or ".\": the
// program folder; ".\x" inside it).
std::string AudioFolder(const std::string& setting);

DialogLayout RecorderLayout();

// The last WAV saved in this run (empty before the first).
std::string& LastRecording();
// Forgets the window and the last recording (with the rest of the program state).
void ResetRecorder();

}  // namespace qm
