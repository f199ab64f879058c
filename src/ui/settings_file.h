// "Quillmarks.ini" read and written for the windows: the error box on failure.
#pragma once

namespace qm {

// Reads "Quillmarks.ini" in the program folder into Config(). A file that cannot be read shows
// the error-info box and changes nothing. Always ends with ApplyAlphaBlendSetting().
bool ReadSettings();
// Replaces "Quillmarks.ini" in the program folder with Config() and the main window placement.
// On failure shows the error-info box; the previous file stays whole.
bool WriteSettings();
// The same, but leaves a file that already holds these bytes alone.
bool WriteSettingsIfChanged();

}  // namespace qm
