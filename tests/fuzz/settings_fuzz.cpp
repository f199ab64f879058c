// Fuzzes the configuration reader with arbitrary file text, then writes the result back.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "settings/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string folder = "C:\\Tools\\";
  qm::Settings s;
  qm::ApplySettingsText(s, std::string(reinterpret_cast<const char*>(data), size), folder);

  qm::SettingsWriteContext context;
  context.programFolder = folder;
  context.openFolder = folder;
  context.openName = "Work.qmz";
  bool openFolderIsProgram = false;
  const std::string text = qm::FormatSettings(s, context, openFolderIsProgram);
  // Values read never hold a CR or an LF, so the written file has exactly its 41 line ends.
  size_t lineEnds = 0, lineFeeds = 0;
  for (char c : text) lineEnds += c == '\r', lineFeeds += c == '\n';
  if (lineEnds != 41 || lineFeeds != 41) std::abort();

  // Unless a value holds a "[" (and may name another key), the file reads back to itself.
  const std::string* texts[] = {&s.Theme, &s.ThemeFile, &s.PadFile, &s.Font, &s.Browser,
                                &s.MRU[0], &s.MRU[1], &s.MRU[2], &s.MRU[3], &s.MRU[4],
                                &s.ExportDir, &s.AudioDir, &s.presetMP3, &s.presetWAV};
  for (const std::string* t : texts)
    if (t->find('[') != std::string::npos) return 0;
  qm::Settings back;
  qm::ApplySettingsText(back, text, folder);
  if (qm::FormatSettings(back, context, openFolderIsProgram) != text) std::abort();
  return 0;
}
