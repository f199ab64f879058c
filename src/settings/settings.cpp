// The configuration file: one table of the 41 keys drives the reader, the writer and equality.
#include "settings/settings.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "pad/padfile.h"
#include "platform/platform.h"

namespace qm {

namespace {

// How the writer treats a key; the reader only tells numbers from text.
enum class Kind {
  kNumber,
  kPlacement,  // from the window now, not from memory
  kText,       // written as it stands
  kThemeFile,  // program-folder prefix written as ".\", memory unchanged
  kPadFile,    // from the open pad when OpenLast is 1; folder part rule
  kMru,        // folder part rule, memory unchanged
  kFolder,     // program-folder prefix replaced, also in memory
};

struct Key {
  const char* name;  // brackets included
  Kind kind;
  int& (*number)(Settings&);
  std::string& (*text)(Settings&);
  int SettingsWriteContext::*placement = nullptr;
  // The values a number can mean; one read outside is taken as the nearest of them, so that
  // a window showing the setting and the program acting on it agree.
  int low = INT_MIN, high = INT_MAX;
};

#define QM_NUMBER(k) \
  {"[" #k "]", Kind::kNumber, [](Settings& s) -> int& { return s.k; }, nullptr, nullptr}
// A choice of two shown as a pair of radio buttons. (A flag needs no range: any value but 1 is
// off, for the window and the program alike.)
#define QM_CHOICE(k) \
  {"[" #k "]", Kind::kNumber, [](Settings& s) -> int& { return s.k; }, nullptr, nullptr, 0, 1}
#define QM_TEXT(k, kind) \
  {"[" #k "]", kind, nullptr, [](Settings& s) -> std::string& { return s.k; }, nullptr}
#define QM_PLACEMENT(k, field)                                                              \
  {"[" #k "]", Kind::kPlacement, [](Settings& s) -> int& { return s.k; }, nullptr, \
   &SettingsWriteContext::field}
#define QM_MRU(i) \
  {"[MRU " #i "]", Kind::kMru, nullptr, [](Settings& s) -> std::string& { return s.MRU[i - 1]; }, \
   nullptr}

// File order.
const Key kKeys[] = {
    QM_NUMBER(EnglishLang),
    QM_TEXT(Theme, Kind::kText),
    QM_TEXT(ThemeFile, Kind::kThemeFile),
    QM_NUMBER(Topmost),
    QM_CHOICE(OpenLast),
    QM_NUMBER(AutoStart),
    QM_NUMBER(RememberSizePos),
    QM_NUMBER(SystemTray),
    QM_NUMBER(Alphablend),
    QM_NUMBER(Sticky),
    QM_NUMBER(StartInTray),
    QM_NUMBER(UseHotkey),
    {"[HotkeyMod]", Kind::kNumber, [](Settings& s) -> int& { return s.HotkeyMod; }, nullptr, nullptr, 0, 7},
    QM_NUMBER(HotkeyVk),
    QM_PLACEMENT(Left, left),
    QM_PLACEMENT(Top, top),
    QM_PLACEMENT(Width, width),
    QM_PLACEMENT(Height, height),
    QM_TEXT(PadFile, Kind::kPadFile),
    QM_TEXT(Font, Kind::kText),
    QM_NUMBER(FontSize),
    QM_NUMBER(Fontweight),
    QM_NUMBER(Fontflags),
    QM_TEXT(Browser, Kind::kText),
    QM_NUMBER(BrowserAlways),
    QM_NUMBER(onStartHideMain),
    QM_NUMBER(UseSysDate),
    QM_CHOICE(UseLongDate),
    QM_NUMBER(UseSysTime),
    QM_CHOICE(DateFirst),
    QM_MRU(1),
    QM_MRU(2),
    QM_MRU(3),
    QM_MRU(4),
    QM_MRU(5),
    QM_NUMBER(LoupeWidth),
    QM_NUMBER(LoupeHeight),
    QM_TEXT(ExportDir, Kind::kFolder),
    QM_TEXT(AudioDir, Kind::kFolder),
    QM_TEXT(presetMP3, Kind::kText),
    QM_TEXT(presetWAV, Kind::kText),
};

#undef QM_NUMBER
#undef QM_CHOICE
#undef QM_TEXT
#undef QM_MRU
#undef QM_PLACEMENT

static_assert(sizeof kKeys / sizeof kKeys[0] == 41, "the file has 41 lines");

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The rule that turns a stored ".\" form back into an absolute path, by kind of key.
// Each is idempotent, so applying it once per assignment equals applying it after every line.
void MakeAbsolute(Kind kind, std::string& value, const std::string& programFolder) {
  const size_t cut = value.rfind('\\');
  auto folderPartIs = [&](const char* folder) {
    return cut != std::string::npos && value.compare(0, cut + 1, folder) == 0;
  };
  switch (kind) {
    case Kind::kThemeFile:
      if (folderPartIs(".\\Themes\\")) value = programFolder + "Themes\\" + value.substr(cut + 1);
      break;
    case Kind::kPadFile:
    case Kind::kMru:
      if (folderPartIs(".\\")) value = programFolder + value.substr(cut + 1);
      break;
    case Kind::kFolder:
      if (value == ".\\") value = programFolder;
      break;
    case Kind::kNumber:
    case Kind::kPlacement:
    case Kind::kText:
      break;
  }
}

void ApplyLine(Settings& s, const std::string& rawLine, const std::string& programFolder) {
  size_t begin = 0, end = rawLine.size();
  while (begin < end && IsBlank(rawLine[begin])) ++begin;
  while (end > begin && IsBlank(rawLine[end - 1])) --end;
  const std::string line = rawLine.substr(begin, end - begin);

  std::string value = "0";
  size_t equals = line.find('=');
  if (equals != std::string::npos) {
    size_t start = equals + 1;
    while (start < line.size() && IsBlank(line[start])) ++start;
    value = line.substr(start);
  }
  for (const Key& key : kKeys) {
    if (line.find(key.name) == std::string::npos) continue;
    if (key.number) {
      key.number(s) = std::clamp(SettingsNumber(value), key.low, key.high);
    } else {
      key.text(s) = value;
      MakeAbsolute(key.kind, key.text(s), programFolder);
    }
  }
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return !prefix.empty() && text.compare(0, prefix.size(), prefix) == 0;
}

// Folder part equal to the program folder (case-sensitive) becomes ".\".
std::string RelativeFolderPart(const std::string& folder, const std::string& name,
                               const std::string& programFolder) {
  return (folder == programFolder && !folder.empty() ? std::string(".\\") : folder) + name;
}

std::string ValueToWrite(Settings& s, const Key& key, const SettingsWriteContext& c,
                         bool& openFolderIsProgram) {
  if (key.placement) return std::to_string(c.*key.placement);
  if (key.number) return std::to_string(key.number(s));
  std::string& value = key.text(s);
  std::string folder, name;
  switch (key.kind) {
    case Kind::kThemeFile:
      if (StartsWith(value, c.programFolder)) return ".\\" + value.substr(c.programFolder.size());
      return value;
    case Kind::kPadFile:
      if (s.OpenLast == 1) {
        openFolderIsProgram = !c.openFolder.empty() && c.openFolder == c.programFolder;
        return RelativeFolderPart(c.openFolder, c.openName, c.programFolder);
      }
      SplitPath(value, folder, name);
      return RelativeFolderPart(folder, name, c.programFolder);
    case Kind::kMru:
      SplitPath(value, folder, name);
      return RelativeFolderPart(folder, name, c.programFolder);
    case Kind::kFolder:
      if (StartsWith(value, c.programFolder)) value = ".\\" + value.substr(c.programFolder.size());
      return value;
    case Kind::kNumber:
    case Kind::kPlacement:
    case Kind::kText:
      break;
  }
  return value;
}

}  // namespace

// Magnitude kept to 2^31 as it grows: a huge value in a hand-edited file must not overflow.
int SettingsNumber(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = i < text.size() && text[i] == '-';
  if (negative) ++i;
  const int64_t limit = int64_t(INT_MAX) + 1;
  int64_t magnitude = 0;
  bool digits = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    digits = true;
    magnitude = std::min(limit, magnitude * 10 + (text[i] - '0'));
  }
  if (i < text.size() && text[i] == '.' && i + 1 < text.size() && text[i + 1] >= '0' &&
      text[i + 1] <= '9') {
    digits = true;
    // Only the first fraction digit decides: .5 and above is at least half.
    if (text[i + 1] >= '5') magnitude = std::min(limit, magnitude + 1);
  }
  if (!digits) return 0;
  if (negative) return int(-magnitude);
  return int(std::min<int64_t>(magnitude, INT_MAX));
}

bool operator==(const Settings& a, const Settings& b) {
  Settings& x = const_cast<Settings&>(a);  // the accessors only read here
  Settings& y = const_cast<Settings&>(b);
  for (const Key& key : kKeys) {
    if (key.number ? key.number(x) != key.number(y) : key.text(x) != key.text(y)) return false;
  }
  return true;
}

Settings& Config() {
  static Settings settings;
  return settings;
}

void SetDefaultSettings() { Config() = Settings(); }

std::vector<std::string> DropOverlongPaths(Settings& s) {
  std::vector<std::string> dropped;
  for (const Key& key : kKeys) {
    const bool path = key.kind == Kind::kThemeFile || key.kind == Kind::kPadFile || key.kind == Kind::kMru ||
                      key.kind == Kind::kFolder || std::string(key.name) == "[Browser]";
    if (!path || key.text(s).size() <= kMaxPathChars) continue;
    key.text(s).clear();
    dropped.push_back(key.name);
  }
  return dropped;
}

int ApplySettingsText(Settings& s, const std::string& fileText, const std::string& programFolder) {
  if (fileText.empty()) return 0;  // no line, so no rule runs
  // The first line also mends ".\" values that were in memory before the read.
  for (const Key& key : kKeys)
    if (key.text) MakeAbsolute(key.kind, key.text(s), programFolder);
  int lines = 0;
  size_t pos = 0;
  while (pos < fileText.size()) {
    // A file edited on another system may end its lines with LF alone: taken whole, its keys
    // would run into one another's values.
    size_t end = fileText.find_first_of("\r\n", pos);
    size_t lineEnd = end == std::string::npos ? fileText.size() : end;
    ApplyLine(s, fileText.substr(pos, lineEnd - pos), programFolder);
    pos = lineEnd;
    if (end != std::string::npos) {
      ++pos;
      if (fileText[end] == '\r' && pos < fileText.size() && fileText[pos] == '\n') ++pos;
    }
    ++lines;
  }
  return lines;
}

std::string FormatSettings(Settings& s, const SettingsWriteContext& context,
                           bool& openFolderIsProgram) {
  openFolderIsProgram = false;
  std::string out;
  out.reserve(2048);
  for (const Key& key : kKeys) {
    out += key.name;
    out += '=';
    out += ValueToWrite(s, key, context, openFolderIsProgram);
    out += "\r\n";
  }
  return out;
}

uint32_t LoadSettingsFile(const std::string& folder, int& lines) {
  const std::string path = folder + kSettingsFileName;
  std::string text;
  lines = 0;
  if (!Sys().files->ReadFile(path, text, kMaxSettingsFileBytes + 1)) return Sys().kernel->LastError();
  if (text.size() > kMaxSettingsFileBytes) return kErrorFileTooLarge;
  lines = ApplySettingsText(Config(), text, folder);
  return 0;
}

uint32_t StoreSettingsFile(const SettingsWriteContext& context, std::string& openFolder, bool onlyIfChanged) {
  bool openFolderIsProgram = false;
  const std::string text = FormatSettings(Config(), context, openFolderIsProgram);
  if (openFolderIsProgram) openFolder = ".\\";

  const std::string target = context.programFolder + kSettingsFileName;
  const std::string temp = context.programFolder + kSettingsTempName;
  FileSystem& files = *Sys().files;
  std::string current;
  if (onlyIfChanged && files.ReadFile(target, current, text.size() + 1) && current == text) return 0;
  if (files.WriteFile(temp, text) && files.ReplaceFile(temp, target)) return 0;
  // Report the failure's own code, not whatever the clean-up leaves behind.
  const uint32_t error = Sys().kernel->LastError();
  files.DeleteFile(temp);
  return error ? error : kErrorWriteFault;
}

}  // namespace qm
