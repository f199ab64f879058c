// Letter case folds and the padfile extension test.
#include "base/text_rules.h"

namespace qm {

// Compares text byte by byte under two letter folds, one for ASCII and one for code page 1252.
// MatchesAt serves both the folded search and the ASCII extension test, while file names go
// through SameFileName. Nothing here keeps state between calls.
char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

unsigned char FoldFileNameCase(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
  // 0xD7 is the multiplication sign, which sits among the capitals but has no lower case; without
  // the exception it would become 0xF7, the division sign.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
  switch (c) {
    case 0x8A: return 0x9A;  // S caron
    case 0x8C: return 0x9C;  // OE
    case 0x8E: return 0x9E;  // Z caron
    case 0x9F: return 0xFF;  // Y diaeresis
    default: return c;
  }
}

bool SameFileName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldFileNameCase(static_cast<unsigned char>(a[i])) != FoldFileNameCase(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool MatchesAt(const std::string& text, size_t at, const std::string& what, bool exact) {
  // The first test keeps the subtraction from wrapping below zero.
  if (at > text.size() || what.size() > text.size() - at) return false;
  for (size_t i = 0; i < what.size(); ++i) {
    char a = text[at + i], b = what[i];
    if (exact ? a != b : FoldAscii(a) != FoldAscii(b)) return false;
  }
  return true;
}

size_t FindFoldedAscii(const std::string& text, const std::string& what, size_t from) {
  // An empty what is found at from itself, provided from is not behind the end of the text.
  for (size_t i = from; i + what.size() <= text.size(); ++i)
    if (MatchesAt(text, i, what, false)) return i;
  return std::string::npos;
}

bool HasPadExtension(const std::string& path, CaseRule rule) {
  const std::string ext = kPadExtension;
  if (path.size() < ext.size()) return false;
  std::string tail = path.substr(path.size() - ext.size());
  switch (rule) {
    case CaseRule::kExact: return tail == ext;
    case CaseRule::kAscii: return MatchesAt(tail, 0, ext, false);
    case CaseRule::kFileName: return SameFileName(tail, ext);
  }
  return false;
}

}  // namespace qm
