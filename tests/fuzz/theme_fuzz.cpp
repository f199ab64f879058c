// Fuzzes the user theme reader: arbitrary bytes as the ".rgb" file that the settings name,
// put into effect by ApplyTheme("~User~").
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "appearance/theme.h"
#include "fuzz_platform.h"
#include "settings/settings.h"

namespace {

using qm::fuzz::Check;

// Mirrors the documented number rule independently of SettingsNumber: blanks and tabs,
// optional minus, digits, optional "." and fraction digits, rounded half away from zero,
// held to the range of int.
int64_t ExpectedNumber(const std::string& line) {
  size_t i = line.find_first_not_of(" \t");
  if (i == std::string::npos) return 0;
  bool negative = line[i] == '-';
  if (negative) ++i;
  std::string digits;
  while (i < line.size() && line[i] >= '0' && line[i] <= '9') digits += line[i++];
  bool roundUp = false;
  if (i + 1 < line.size() && line[i] == '.' && line[i + 1] >= '0' && line[i + 1] <= '9') {
    if (digits.empty()) digits = "0";
    roundUp = line[i + 1] >= '5';
  }
  if (digits.empty()) return 0;
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
  const int64_t cap = int64_t(INT_MAX) + 1;
  int64_t magnitude = digits.size() > 11 ? cap : std::min<int64_t>(cap, std::stoll(digits));
  magnitude = std::min<int64_t>(cap, magnitude + (roundUp ? 1 : 0));
  return negative ? -magnitude : std::min<int64_t>(magnitude, INT_MAX);
}

// The first ten lines of the file, split at CR LF, CR or LF.
std::vector<std::string> FirstTenLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < text.size() && lines.size() < 10; ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.push_back(line);
      line.clear();
    } else {
      line += text[i];
    }
  }
  if (lines.size() < 10 && !line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qm::test::FakePlatform& fake = qm::fuzz::FuzzPlatform::Fresh();
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::filesystem::create_directory(fake.HostPath("Themes"));
  qm::test::WriteHostFile(fake.HostPath("Themes/Fuzz.rgb"), text);
  qm::Config().Theme = "~User~";
  qm::Config().ThemeFile = fake.Path("Themes\\Fuzz.rgb");

  qm::ApplyTheme("~User~");

  // Exactly ten colours, each in 24 bits and equal to its line; a missing line is 0. The
  // reader looks at the first 64 KB only.
  const qm::ThemeColorSet& c = qm::ThemeColors();
  const qm::Color slots[10] = {c.ListBack,          c.ListAlternate, c.ListUrgent, c.ListCompleted,
                               c.ListHighlight,     c.ListHighlightText, c.ListText, c.PageBack,
                               c.PageText,          c.ToolbarColor};
  static_assert(sizeof(qm::ThemeColorSet) == sizeof slots, "ten colour slots");
  const std::vector<std::string> lines = FirstTenLines(text.substr(0, 64 * 1024));
  for (size_t i = 0; i < 10; ++i) {
    Check(slots[i] <= 0xFFFFFFu);
    int64_t n = i < lines.size() ? ExpectedNumber(lines[i]) : 0;
    Check(slots[i] == (qm::Color(uint32_t(n)) & 0xFFFFFFu));
  }

  // In effect everywhere, without a word to the user.
  Check(qm::Appearance().userTheme);
  Check(fake.list.back == c.ListBack && fake.list.text == c.ListText &&
        fake.list.selBack == c.ListHighlight && fake.list.selText == c.ListHighlightText);
  Check(fake.page.textColor == c.PageText && fake.page.backColor == c.PageBack);
  Check(fake.window.background == c.ListBack && fake.window.menuBar == c.ListBack);
  Check(fake.window.messages.empty());
  // The theme file is read, never written.
  Check(qm::test::ReadHostFile(fake.HostPath("Themes/Fuzz.rgb")) == text);
  return 0;
}
