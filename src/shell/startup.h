// Start-up after the main window exists, and the ordered shut-down.
#pragma once

#include <string>

namespace qm {

constexpr const char* kVersionText = "Quillmarks v. 1.0.4.6";

// The command text: trimmed of blanks, leading and trailing double quotes removed.
std::string CleanCommandText(const std::string& arguments);
// True when the file part of a path has exactly the extension ".qmz" (case matters).
bool IsPadfileArgument(const std::string& path);

// The hand-over file "cmdLine" in the program folder: a second copy writes its command text
// into it; the running copy takes its first line and deletes it ("" when there is none).
void WriteHandOverFile(const std::string& commandText);
std::string TakeHandOverFile();

// The single-instance rule. True when another copy of this version runs: the padfile
// argument has been handed to it (or the already-loaded message shown) and this copy ends.
bool HandOffToRunningCopy(const std::string& arguments);
// A file (the program's own, a padfile) whose name the program cannot use: neither its name
// nor a short one converts to the code page. name has "?" for the missing characters.
void ShowUnusableName(const std::string& name, bool owned = true);

// Defaults, then "Quillmarks.ini" when it exists; before the main window is built.
void LoadStartupSettings();
// Theme, placement, the start-up padfile and the clock; after the main window is built.
// arguments: the command line without the program path.
void FinishStartup(const std::string& arguments);
// Exit, the close box and the tray's right click: runs the shut-down steps while the program
// can still refuse. When the pad cannot be saved the error box says so and the program stays
// (false); otherwise the main loop ends.
bool RequestExit();
// Settings written, page kept in its note, pad saved; once, at the end of the main loop or of
// the Windows session (where nothing can be refused: a pad that could not be saved keeps its
// raw record file).
void ShutDown();
// Hotkey, timers and tray icon released.
void ExitCleanup();

}  // namespace qm
