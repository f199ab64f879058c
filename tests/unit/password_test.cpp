// The password generator: the draw from the random source, its Base64 text and the window.
#include <gtest/gtest.h>

#include "fake_platform.h"
#include "base/ids.h"
#include "ui/shell_state.h"
#include "tools/password_draw.h"
#include "tools/password_window.h"

namespace qm {
namespace {

using namespace password_window;

// xorshift32 words, with two that the range draws must reject: the first letter's and the first
// digit index's.
std::deque<uint32_t> ScriptedWords() {
  std::deque<uint32_t> words;
  // The fixed start value makes the words the same on each run. It must not be zero, because
  // xorshift never leaves zero, and the 32-bit type drops the bits shifted out.
  uint32_t x = 2463534242u;
  for (int i = 0; i < 200; ++i) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    words.push_back(x);
  }
  words.insert(words.begin(), 0xFFFFFFFFu);
  // Index 41 counts the word just put in front, so the two inserts cannot change places.
  // 0xFFFFFFFB is past the last whole multiple of ten, 0xFFFFFFFA, and so is rejected by a range
  // of ten values; a range of two would accept it.
  words.insert(words.begin() + 41, 0xFFFFFFFBu);
  return words;
}

TEST(PasswordDraw, AFixedSourceGivesTheExactTextInDrawOrder) {
  test::FakeRandom source;
  source.words = ScriptedWords();
  size_t before = source.words.size();
  std::string characters;
  ASSERT_TRUE(DrawPasswordCharacters(source, characters));
  EXPECT_EQ(characters, "652174AN711TM5WE6ICBO94MMY3SJ93B201O01D");
  // The 39 characters take three draws apiece, which makes the 117.
  EXPECT_EQ(before - source.words.size(), 119u);  // 117 draws and the two rejected words

  // The first call used up words from the queue, so the same script is loaded again to get the
  // same characters.
  source.words = ScriptedWords();
  std::string password;
  ASSERT_TRUE(GeneratePassword(source, password));
  // The encoded text is the 39 characters plus a carriage return and line feed. The characters
  // fill 13 whole groups of three, so the line break alone makes the final "DQo=".
  EXPECT_EQ(password, "NjUyMTc0QU43MTFUTTVXRTZJQ0JPOTRNTVkzU0o5M0IyMDFPMDFEDQo=");
}

TEST(PasswordDraw, RangesRejectTheWordsThatWouldFavourLowValues) {
  // For 65..90 the 26 values leave 22 words over at the top of the 32-bit range. 0xFFFFFFEA is
  // rejected and 27 gives 65 + 27 % 26 = 66, two words used; 0xFFFFFFE9 is still accepted and
  // gives 90. A range of one value uses up a word too.
  struct Case {
    int low, high;
    std::vector<uint32_t> words;
    int value;
    size_t used;
  } cases[] = {
      {65, 90, {0xFFFFFFEAu, 27}, 66, 2},  // 2^32 - 22 is the first word past the last whole 26
      {65, 90, {0xFFFFFFE9u}, 65 + int(0xFFFFFFE9u % 26), 1},
      {1, 10, {0xFFFFFFFAu, 0xFFFFFFFFu, 9}, 10, 3},
      {0, 1, {0xFFFFFFFFu}, 1, 1},  // two divides 2^32: nothing to reject
      {5, 5, {12345}, 5, 1},
  };
  for (const Case& c : cases) {
    test::FakeRandom source;
    source.words.assign(c.words.begin(), c.words.end());
    // No case expects -1, so a draw that reports success without setting the value is noticed.
    int value = -1;
    ASSERT_TRUE(DrawInRange(source, c.low, c.high, value));
    EXPECT_EQ(value, c.value) << c.low << ".." << c.high;
    EXPECT_EQ(c.words.size() - source.words.size(), c.used) << c.low << ".." << c.high;
  }
}

TEST(PasswordDraw, Base64FollowsTheStandardVectors) {
  // The last case needs its explicit length, or the string would end before the zero byte. Its FF
  // and FE bytes must be read as unsigned to give "//4A".
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\r\n", "DQo="},
      {std::string("\xFF\xFE\x00", 3), "//4A"},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(Base64(bytes), text) << text;
}

TEST(PasswordDraw, AFailingSourceGivesNoPassword) {
  test::FakeRandom source;
  source.fail = true;
  std::string password = "old";
  EXPECT_FALSE(GeneratePassword(source, password));
  EXPECT_EQ(password, "old");
}

class PasswordWindow : public ::testing::Test {
 protected:
  // For the first opening in a test, as it expects exactly one modeless window. The fake keeps
  // closed dialogs in its list, so the reference can still be read after Esc.
  test::FakeDialog& Open() {
    OpenPasswordGenerator();
    EXPECT_EQ(fake.window.modeless.size(), 1u);
    return *fake.window.modeless.back();
  }
  DialogHandler& Handler(test::FakeDialog& d) { return *d.modelessHandler; }
  test::FakePlatform fake;
};

TEST_F(PasswordWindow, GenerateFillsTheBoxAndCopyTakesWhatTheBoxHolds) {
  test::FakeDialog& d = Open();
  EXPECT_EQ(d.texts[kPassword], "");
  fake.random.words = ScriptedWords();
  d.Click(Handler(d), kGenerate);
  EXPECT_EQ(d.texts[kPassword], "NjUyMTc0QU43MTFUTTVXRTZJQ0JPOTRNTVkzU0o5M0IyMDFPMDFEDQo=");
  d.Click(Handler(d), kCopy);
  EXPECT_EQ(fake.desktop.clipboard, d.texts[kPassword]);

  // Copy reads the box at the time of the click, not the password last generated. An empty box is
  // copied too: the clipboard then holds text of no length.
  d.Type(Handler(d), kPassword, "typed by hand");
  d.Click(Handler(d), kCopy);
  EXPECT_EQ(fake.desktop.clipboard, "typed by hand");
  d.Type(Handler(d), kPassword, "");
  d.Click(Handler(d), kCopy);
  EXPECT_EQ(fake.desktop.clipboard, "");
  EXPECT_TRUE(fake.desktop.clipboardHasText);
}

TEST_F(PasswordWindow, AFailingSourceIsReportedAndTheBoxKeepsItsText) {
  test::FakeDialog& d = Open();
  // Text is in the box beforehand, so that a failed draw which cleared it would show.
  d.Type(Handler(d), kPassword, "earlier");
  fake.random.fail = true;
  fake.kernel.lastError = 31;
  d.Click(Handler(d), kGenerate);
  EXPECT_EQ(d.texts[kPassword], "earlier");
  EXPECT_EQ(fake.window.ErrorBoxes(), 1);
}

TEST_F(PasswordWindow, ASecondOpenFlashesTheOneWindowAndEscClosesIt) {
  test::FakeDialog& d = Open();
  OpenPasswordGenerator();
  EXPECT_EQ(fake.window.modeless.size(), 1u);
  EXPECT_EQ(d.flashes, (std::vector<std::pair<int, int>>{{6, 500}}));
  int activations = fake.window.activations;
  d.Click(Handler(d), kEscape);
  EXPECT_TRUE(d.closed);
  EXPECT_EQ(fake.window.activations, activations + 1);
  OpenPasswordGenerator();
  // The closed window still counts in the list, so two entries mean that a new one was made.
  EXPECT_EQ(fake.window.modeless.size(), 2u);
}

}  // namespace
}  // namespace qm
