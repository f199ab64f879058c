// The configuration file "Quillmarks.ini": the in-memory settings and their one reader and writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qm {

constexpr const char* kSettingsFileName = "Quillmarks.ini";
// Written first and renamed over the real file, so a failed write never costs the old one.
constexpr const char* kSettingsTempName = "Quillmarks.ini.tmp";
// Far beyond any file the writer makes (41 lines of paths); a bigger one is not ours.
constexpr unsigned kMaxSettingsFileBytes = 1u << 20;

// One member per configuration key, named after it; initialisers are the defaults.
// A flag is an int that means on only when it equals 1.
struct Settings {
  int EnglishLang = 1;
  std::string Theme;  // empty until start-up makes it "Classic"
  std::string ThemeFile;
  int Topmost = 0;
  int OpenLast = 0;
  int AutoStart = 0;
  int RememberSizePos = 0;
  int SystemTray = 0;
  int Alphablend = 0;
  int Sticky = 0;
  int StartInTray = 0;
  int UseHotkey = 0;
  int HotkeyMod = 0;  // 1 Alt, 2 Ctrl, 4 Shift
  int HotkeyVk = 0;
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  std::string PadFile;
  std::string Font = "Tahoma";
  int FontSize = 8;
  int Fontweight = 700;
  int Fontflags = 0;  // 1 italic, 16 underline, 32 strike-out; bits 16-31 the character set
  std::string Browser;
  int BrowserAlways = 0;
  int onStartHideMain = 0;
  int UseSysDate = 0;
  int UseLongDate = 0;
  int UseSysTime = 0;
  int DateFirst = 0;
  std::string MRU[5];  // keys "[MRU 1]" to "[MRU 5]"
  int LoupeWidth = 180;
  int LoupeHeight = 180;
  std::string ExportDir;
  std::string AudioDir;
  std::string presetMP3;
  std::string presetWAV;
};

bool operator==(const Settings& a, const Settings& b);
inline bool operator!=(const Settings& a, const Settings& b) { return !(a == b); }

// The process-wide settings.
Settings& Config();
// Puts every setting of Config() back to its default.
void SetDefaultSettings();

// The longest path the system's file calls take.
constexpr size_t kMaxPathChars = 260;
// Empties every path setting (theme file, padfile, recent files, browser, export and audio
// folders) longer than kMaxPathChars and returns their bracketed keys in file order: such a
// path would only fail, or be cut, further on.
std::vector<std::string> DropOverlongPaths(Settings& s);

// A number as the file holds it: blanks and tabs skipped, optional minus, digits, optional "."
// and fraction digits, anything else ends it; no digits gives 0. Rounded half away from zero
// (2.5 -> 3, -2.5 -> -3) and held to the range of int.
int SettingsNumber(const std::string& text);

// Applies the text of a configuration file to s, line by line: a line ends at CR LF, CR or LF,
// is trimmed of blanks and tabs, and sets every key whose bracketed name
// it contains. OpenLast, UseLongDate and DateFirst outside 0-1, and HotkeyMod outside 0-7,
// are taken as the nearest valid value. Keys not in the text keep their values. ".\" paths are made absolute against
// programFolder (with its trailing "\"). Returns the number of lines read.
int ApplySettingsText(Settings& s, const std::string& fileText, const std::string& programFolder);

// What a write takes besides the settings themselves.
struct SettingsWriteContext {
  std::string programFolder;  // with its trailing "\"
  int left = 0, top = 0, width = 0, height = 0;  // main window placement
  std::string openFolder;  // the open padfile, written as PadFile when OpenLast is 1
  std::string openName;
};

// The whole file text: 41 lines "[Key]=value" + CR LF in fixed order. Paths in the program
// folder are written as ".\" + the rest; ExportDir and AudioDir also keep that relative form
// in s. openFolderIsProgram is set when OpenLast is 1 and the open padfile's folder is the
// program folder (the caller then stores ".\" as that folder).
std::string FormatSettings(Settings& s, const SettingsWriteContext& context,
                           bool& openFolderIsProgram);

// Reads "Quillmarks.ini" in folder (with its trailing "\") into Config(): 0, or the error code
// of a file that cannot be read (kErrorFileTooLarge for one too large), which changes nothing.
// lines: the number of lines read.
uint32_t LoadSettingsFile(const std::string& folder, int& lines);
// Replaces "Quillmarks.ini" in the context's program folder with Config() through a temporary
// file: 0, or the error code, the previous file whole. openFolder becomes ".\" when OpenLast is 1
// and the open padfile lies in the program folder. onlyIfChanged leaves a file that already
// holds these bytes alone.
uint32_t StoreSettingsFile(const SettingsWriteContext& context, std::string& openFolder, bool onlyIfChanged);

}  // namespace qm
