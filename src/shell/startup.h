// Start-up after the main window exists, and the ordered shut-down.
#pragma once

#include <cstdint>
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

// The padfile the start-up opens when it exists: the command line's, else the settings' one;
// "" for none. After LoadStartupSettings.
std::string StartupPadfileName(const std::string& arguments);

// Where the main window starts: the stored place and size when they are remembered and the
// stored corner is on the work area (stored), else the first size centred on the work area.
// After LoadStartupSettings; the window is made there.
constexpr int kStartWidth = 400, kStartHeight = 400;
struct StartupPlace {
  int left, top, width, height;
  bool stored;
};
StartupPlace StartupWindowPlace();

// What the start-up decided before the window showed, for the steps after.
struct StartupPlan {
  std::string padfile;      // the padfile to open, "" for none
  bool storedPlace = false; // the window took its stored place (the tray may hide it)
  bool themeRead = true;    // false: the user theme's file could not be read
  uint32_t themeError = 0;  // and the system's code for it
};
// The main window built and not yet shown: its theme, place and size, the settings written
// with that place when they differ from the file (a missing file is made), and without a
// padfile to open the empty program's state, so that the window shows once, as it then stays.
// arguments: the command line without the program path.
StartupPlan PrepareStartupWindow(const std::string& arguments);
// Once the window is shown: the tray, topmost, hotkey and translucency, the start-up padfile
// and the clock.
void FinishStartup(const StartupPlan& plan);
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
