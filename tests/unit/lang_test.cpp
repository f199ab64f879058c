// The language rule, the tips of the day and the language change.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "fake_platform.h"
#include "base/ids.h"
#include "settings/settings.h"
#include "notebook/find.h"
#include "notebook/find_dialog.h"
#include "shell/tips.h"
#include "ui/lang.h"

namespace qm {
namespace {

using test::ReadHostFile;

using OwnerWindow = test::FakeWindow;

// The language lives in the shared Config(), which outlasts a test, so both ends of a test restore
// the defaults. SetUp runs after the members are built, so Sys() then points at this fixture's own
// window, where the tests read tips, menu ticks and message boxes.
class LangTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDefaultSettings();
    Sys().window = &window;
  }
  void TearDown() override { SetDefaultSettings(); }
  // Collected as a set, so a repeated tip shows up as a size below ten.
  std::set<std::string> Tips() {
    std::set<std::string> tips;
    for (int i = 0; i < 10; ++i) tips.insert(TipOfTheDay(i));
    return tips;
  }
  test::FakePlatform fake;
  OwnerWindow window;
};

TEST_F(LangTest, OnlyOneMeansEnglish) {
  struct Case {
    int value;
    bool english;
  } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}, {11, false}};
  // The other values are chosen to catch loose tests: 2 and -1 are nonzero, and 11 starts with the
  // digit 1, yet they mean French.
  for (const Case& c : cases) {
    Config().EnglishLang = c.value;
    EXPECT_EQ(English(), c.english) << c.value;
    EXPECT_STREQ(Tr("yes", "oui"), c.english ? "yes" : "oui") << c.value;
  }
}

TEST_F(LangTest, TenTipsInEachLanguage) {
  Config().EnglishLang = 1;
  const std::set<std::string> english = Tips();
  EXPECT_EQ(TipOfTheDay(0), "Press [Ctrl] + [Space] keys to popup a\r\nsearch field and quickly find text in the TOC");
  EXPECT_NE(TipOfTheDay(6).find("by pres\r\nsing [F4]"), std::string::npos);
  EXPECT_NE(TipOfTheDay(7).find("Choose \"Visit URL\" to launch"), std::string::npos);
  Config().EnglishLang = 2;
  const std::set<std::string> french = Tips();
  EXPECT_EQ(TipOfTheDay(0), "Presser [Ctrl] + [Espace] pour faire\r\nune recherche dans la Table des Matières.");
  EXPECT_NE(TipOfTheDay(6).find("en pres\r\nsant [F4]"), std::string::npos);
  EXPECT_NE(TipOfTheDay(7).find("Choisir \"Visiter URL\""), std::string::npos);
  EXPECT_EQ(english.size(), 10u);
  EXPECT_EQ(french.size(), 10u);
  for (const std::set<std::string>* tips : {&english, &french}) {
    for (const std::string& tip : *tips) {
      EXPECT_LE(tip.size(), 254u) << tip;
      EXPECT_NE(tip.find("\r\n"), std::string::npos) << tip;
      // A count of one means the tip belongs to a single language; a tip left untranslated would
      // be in both sets and count two.
      EXPECT_EQ(english.count(tip) + french.count(tip), 1u) << tip;
    }
  }
  // An index outside 0 to 9 still names a tip.
  for (int index : {-1, 10, -10, 12345}) EXPECT_EQ(french.count(TipOfTheDay(index)), 1u) << index;
}

TEST_F(LangTest, TheTipOfTheDayIsAnyOfTheTenWithItsTitle) {
  struct Case {
    int english;
    const char* title;
  } cases[] = {{1, "Tip of the day :"}, {0, "Astuce du jour :"}};
  for (const Case& c : cases) {
    Config().EnglishLang = c.english;
    const std::set<std::string> tips = Tips();
    std::set<std::string> shown;
    // A fixed seed makes the draws repeatable. With 400 draws the chance of missing a given tip is
    // about 0.9 to the power 400, so the final comparison can ask for the full set.
    std::mt19937 words(c.english);
    for (int i = 0; i < 400; ++i) fake.random.words.push_back(uint32_t(words()));
    for (int i = 0; i < 400; ++i) {
      ShowTipOfTheDay();
      EXPECT_EQ(window.tipTitle, c.title);
      ASSERT_EQ(tips.count(window.tipText), 1u) << window.tipText;
      shown.insert(window.tipText);
    }
    EXPECT_EQ(shown, tips);
  }
}

// The platform's random source picks the tip; without its bytes the first one shows.
TEST_F(LangTest, TheRandomSourcePicksTheTip) {
  Config().EnglishLang = 1;
  // The tip is the random word modulo ten: 13 gives 3, and 0xFFFFFFFF, which is 4294967295, gives
  // 5. Read as a signed number that last word would be -1, so the case also holds the arithmetic
  // to unsigned.
  const struct {
    uint32_t word;
    int tip;
  } cases[] = {{0, 0}, {7, 7}, {13, 3}, {0xFFFFFFFFu, 5}};
  for (const auto& c : cases) {
    fake.random.words = {c.word};
    ShowTipOfTheDay();
    EXPECT_EQ(window.tipText, TipOfTheDay(c.tip)) << c.word;
  }
  EXPECT_EQ(fake.random.calls, 4);
  fake.random.fail = true;
  // A 7 is queued although the source fails; showing tip 0 instead of tip 7 proves that the word
  // was not used.
  fake.random.words = {7};
  ShowTipOfTheDay();
  EXPECT_EQ(window.tipTitle, "Tip of the day :");
  EXPECT_EQ(window.tipText, TipOfTheDay(0));
}

TEST_F(LangTest, ChangeLanguageMarksWritesAndSaysSoInTheNewLanguage) {
  struct Case {
    bool english;
    int item;
    const char *caption, *text;
  } cases[] = {{false, kCmdFrench, "Changement de Langue :", "Redémarrez Quillmarks SVP"},
               {true, kCmdEnglish, "Change Lang :", "Please Re-Start Quillmarks"}};
  for (const Case& c : cases) {
    // Everything in the range is ticked beforehand, so the check after the change proves that the
    // other items were cleared, not just that the new language was ticked.
    for (int m = kCmdThemeClassic; m <= kCmdFrench; ++m) window.menuChecked[m] = true;
    window.messages.clear();
    window.ownedBoxes.clear();
    ChangeLanguage(c.english);
    EXPECT_EQ(Config().EnglishLang, c.english ? 1 : 0);
    for (int m = kCmdThemeClassic; m <= kCmdFrench; ++m) EXPECT_EQ(window.menuChecked[m], m == c.item) << m;
    EXPECT_NE(ReadHostFile(fake.HostPath("Quillmarks.ini")).find(std::string("[EnglishLang]=") + (c.english ? "1" : "0") + "\r\n"),
              std::string::npos);
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].caption, c.caption);
    EXPECT_EQ(window.messages[0].text, c.text);
    EXPECT_EQ(window.messages[0].style, 0x30u);
    EXPECT_EQ(window.ownedBoxes, std::vector<bool>{true});
  }
}

TEST_F(LangTest, WindowsKeepTheLanguageOfTheStart) {
  Config().EnglishLang = 1;
  FixInterfaceLanguage();
  // The setting changes at once and the message box follows it, but the find layout stays with the
  // language taken by the last FixInterfaceLanguage call.
  ChangeLanguage(false);
  EXPECT_EQ(FindLayout().caption, "Find :");
  EXPECT_EQ(window.messages.back().caption, "Changement de Langue :");
  Config().EnglishLang = 0;
  FixInterfaceLanguage();
  EXPECT_EQ(FindLayout().caption, "Chercher :");
  Config().EnglishLang = 1;
  // The fixed language is held apart from Config().EnglishLang, so it is undone here by hand;
  // otherwise a French layout could carry over into later tests.
  SetInterfaceLanguage(-1);
}

}  // namespace
}  // namespace qm
