// Text rules the program applies in more than one place: letter case folds and the padfile
// extension test, each under the name of the rule it follows.
#pragma once

#include <cstddef>
#include <string>

namespace qm {

// A..Z to a..z; every other byte as it is (the rule of the page's own searches).
char FoldAscii(char c);
// Lower case of code page 1252, accented capitals included, as Windows compares file names.
unsigned char FoldFileNameCase(unsigned char c);

// Equal under FoldFileNameCase.
bool SameFileName(const std::string& a, const std::string& b);
// Whether text holds what at a position; exact compares bytes, otherwise both are folded
// with FoldAscii.
bool MatchesAt(const std::string& text, size_t at, const std::string& what, bool exact);
// First position at or after from where text holds what under FoldAscii, or npos.
size_t FindFoldedAscii(const std::string& text, const std::string& what, size_t from = 0);

// How a ".qmz" test treats letter case.
enum class CaseRule {
  kExact,     // ".qmz" only: drops and the command line
  kAscii,     // ".QMZ" too: opening a file by name
  kFileName,  // FoldFileNameCase: recent files, as Windows matches names
};
constexpr const char* kPadExtension = ".qmz";
// Whether a path or name ends with ".qmz" under the rule.
bool HasPadExtension(const std::string& path, CaseRule rule);

// The plain number-to-text conversion: a leading blank unless the number is negative.
inline std::string NumberText(long long n) { return (n >= 0 ? " " : "") + std::to_string(n); }

}  // namespace qm
