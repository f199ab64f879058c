// The case folds and the padfile extension test under each of its rules.
#include <gtest/gtest.h>

#include "base/text_rules.h"

namespace qm {
namespace {

// The three rules differ only in letter case. Under each of them the dot is required, a bare
// ".qmz" is enough, and the extension must end the text, so a folder path with a closing backslash
// is refused.
TEST(TextRules, PadExtensionByRule) {
  struct Case {
    const char* path;
    bool exact, ascii, fileName;
  } cases[] = {
      {"C:\\Pads\\Work.qmz", true, true, true},
      {"C:\\Pads\\Work.QMZ", false, true, true},
      {"Work.Qmz", false, true, true},
      {".qmz", true, true, true},
      {"qmz", false, false, false},
      {"", false, false, false},
      {"C:\\Pads\\Work.qmz.txt", false, false, false},
      {"C:\\Pads\\Workqmz", false, false, false},
      {"C:\\Pads.qmz\\", false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HasPadExtension(c.path, CaseRule::kExact), c.exact) << c.path;
    EXPECT_EQ(HasPadExtension(c.path, CaseRule::kAscii), c.ascii) << c.path;
    EXPECT_EQ(HasPadExtension(c.path, CaseRule::kFileName), c.fileName) << c.path;
  }
}

// Accented capitals fold for file names, as Windows compares them, and never for searches.
TEST(TextRules, FoldsDifferByRule) {
  // É and é lie 0x20 apart in Unicode, and so do × and ÷, so a fold that adds 0x20 to the whole
  // range would make the two signs equal. The pair Œ and œ lies outside that range and needs its
  // own rule.
  struct Case {
    const char* a;
    const char* b;
    bool sameFileName, asciiMatch;
  } cases[] = {
      {"C:\\Notes\\Été.qmz", "c:\\notes\\été.qmz", true, false},
      {"ŒUVRE", "œuvre", true, false},
      {"Work", "WORK", true, true},
      {"×", "÷", false, false},  // multiplication sign has no lower case
      {"Work", "Works", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SameFileName(c.a, c.b), c.sameFileName) << c.a << " / " << c.b;
    // MatchesAt only tells whether the second text stands at the given position, so the sizes are
    // compared too, to make it a test of the whole text.
    EXPECT_EQ(MatchesAt(c.a, 0, c.b, false) && std::string(c.a).size() == std::string(c.b).size(), c.asciiMatch)
        << c.a << " / " << c.b;
  }
}

// The text has 8 characters. Position 8 is its end, where only an empty pattern fits, and 9 is
// outside even for that. From position 5 only three characters are left, too few for "fish".
TEST(TextRules, MatchesStayInsideTheText) {
  const std::string text = "one Fish";
  EXPECT_TRUE(MatchesAt(text, 4, "fish", false));
  EXPECT_FALSE(MatchesAt(text, 4, "fish", true));
  EXPECT_FALSE(MatchesAt(text, 5, "fish", false));
  EXPECT_FALSE(MatchesAt(text, 9, "", false));
  EXPECT_TRUE(MatchesAt(text, 8, "", false));
  EXPECT_EQ(FindFoldedAscii(text, "FISH"), 4u);
  EXPECT_EQ(FindFoldedAscii(text, "fish", 5), std::string::npos);
  EXPECT_EQ(FindFoldedAscii("", "x"), std::string::npos);
}

}  // namespace
}  // namespace qm
