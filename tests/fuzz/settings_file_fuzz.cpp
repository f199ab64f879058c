// Fuzzes ReadSettings on a real "Quillmarks.ini" in the program folder, then the write that
// follows at exit. An input that starts with the bytes FF FE is stretched past the size limit
// (with line ends, so it would read as settings if it were read).
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_platform.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "ui/settings_file.h"

namespace {

using qm::fuzz::Check;

std::string FolderPart(const std::string& path) {
  size_t cut = path.rfind('\\');
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

// A value as the reader leaves it: one trimmed line, with no ".\" form left that its key's
// rule makes absolute.
void CheckValues(const qm::Settings& s) {
  const std::string* texts[] = {&s.Theme,  &s.ThemeFile, &s.PadFile,   &s.Font,      &s.Browser,
                                &s.MRU[0], &s.MRU[1],    &s.MRU[2],    &s.MRU[3],    &s.MRU[4],
                                &s.ExportDir, &s.AudioDir, &s.presetMP3, &s.presetWAV};
  for (const std::string* t : texts) {
    Check(t->find_first_of("\r\n") == std::string::npos);
    if (!t->empty()) {
      Check(t->front() != ' ' && t->front() != '\t' && t->back() != ' ' && t->back() != '\t');
    }
  }
  Check(FolderPart(s.ThemeFile) != ".\\Themes\\");
  Check(FolderPart(s.PadFile) != ".\\");
  for (const std::string& m : s.MRU) Check(FolderPart(m) != ".\\");
  Check(s.ExportDir != ".\\" && s.AudioDir != ".\\");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qm::test::FakePlatform& fake = qm::fuzz::FuzzPlatform::Fresh();
  std::string text(reinterpret_cast<const char*>(data), size);
  const bool tooLarge = size > 1 && data[0] == 0xFF && data[1] == 0xFE;
  if (tooLarge && text.size() <= qm::kMaxSettingsFileBytes)
    text.append(qm::kMaxSettingsFileBytes + 1 - text.size(), '\r');
  const std::string ini = fake.HostPath(qm::kSettingsFileName);
  qm::test::WriteHostFile(ini, text);

  qm::ReadSettings();

  const qm::Settings& s = qm::Config();
  if (tooLarge) {
    // Not ours: one error box and nothing changed.
    Check(s == qm::Settings{});
    Check(fake.window.messages.size() == 1 && fake.window.messages[0].text.find("too large") != std::string::npos);
  } else {
    // Every line of the file counts, as the text reader takes it.
    qm::Settings expected;
    qm::ApplySettingsText(expected, text, fake.folder);
    // A path too long for the system is dropped, with one box per key.
    const size_t dropped = qm::DropOverlongPaths(expected).size();
    Check(s == expected);
    Check(fake.window.messages.size() == dropped);
    CheckValues(s);
    fake.window.messages.clear();
  }
  // The window's opacity follows the setting just read.
  const bool blend = s.Alphablend == 1;
  Check(fake.window.layered == blend && (fake.window.timers.count(1) == 1) == blend);
  Check(qm::test::ReadHostFile(ini) == text);
  Check(qm::fuzz::FolderNames(fake.hostFolder).size() == 1);
  if (tooLarge) return 0;

  // Written back at exit: 41 lines of "[Key]=value", nothing left beside, and it reads again.
  qm::WriteSettings();
  const std::string written = qm::test::ReadHostFile(ini);
  size_t lines = 0;
  for (size_t pos = 0; pos < written.size(); ++lines) {
    size_t end = written.find("\r\n", pos);
    Check(end != std::string::npos && written[pos] == '[');
    Check(written.find_first_of("\r\n", pos) == end && written.find("]=", pos) < end);
    pos = end + 2;
  }
  Check(lines == 41);
  Check(qm::fuzz::FolderNames(fake.hostFolder).size() == 1 && fake.window.messages.empty());
  const qm::Settings kept = s;
  qm::ReadSettings();
  CheckValues(qm::Config());

  // What the user set survives exit and restart: every number but the placement, which
  // comes from the window, and the plain texts. A value holding "[" may name another key
  // (and so set it to a path too long, with its box).
  for (const std::string* t : {&kept.Theme, &kept.Font, &kept.Browser, &kept.presetMP3,
                               &kept.presetWAV, &kept.ThemeFile, &kept.PadFile, &kept.ExportDir,
                               &kept.AudioDir, &kept.MRU[0], &kept.MRU[1], &kept.MRU[2],
                               &kept.MRU[3], &kept.MRU[4]})
    if (t->find('[') != std::string::npos) return 0;
  Check(fake.window.messages.empty());
  const qm::Settings& back = qm::Config();
  int qm::Settings::*numbers[] = {
      &qm::Settings::EnglishLang, &qm::Settings::Topmost,        &qm::Settings::OpenLast,
      &qm::Settings::AutoStart,   &qm::Settings::RememberSizePos, &qm::Settings::SystemTray,
      &qm::Settings::Alphablend,  &qm::Settings::Sticky,         &qm::Settings::StartInTray,
      &qm::Settings::UseHotkey,   &qm::Settings::HotkeyMod,      &qm::Settings::HotkeyVk,
      &qm::Settings::FontSize,    &qm::Settings::Fontweight,     &qm::Settings::Fontflags,
      &qm::Settings::BrowserAlways, &qm::Settings::onStartHideMain, &qm::Settings::UseSysDate,
      &qm::Settings::UseLongDate, &qm::Settings::UseSysTime,     &qm::Settings::DateFirst,
      &qm::Settings::LoupeWidth,  &qm::Settings::LoupeHeight};
  for (int qm::Settings::*n : numbers) Check(back.*n == kept.*n);
  Check(back.Theme == kept.Theme && back.Font == kept.Font && back.Browser == kept.Browser &&
        back.presetMP3 == kept.presetMP3 && back.presetWAV == kept.presetWAV);
  return 0;
}
