// The toolbar's Help button and the manual beside the program.
#include <gtest/gtest.h>

#include "fake_platform.h"
#include "settings/settings.h"
#include "shell/dispatch.h"
#include "base/ids.h"
#include "ui/report.h"

namespace qm {
namespace {

struct HelpCase {
  const char* what;
  bool manualThere;
  bool shellOpens;
  uint32_t shellError;     // the system's code when the shell fails
  bool english;
  uint32_t reportedError;  // 0: no box
  const char* consequence;
  const char* handedOver;  // what the viewer is given, after the program folder
};

TEST(HelpButton, OpensTheManualOrSaysWhyNot) {
  const HelpCase cases[] = {
      {"manual opened", true, true, 0, true, 0, "", "Manual.chm"},
      {"manual missing", false, true, 0, true, 2, "The manual was not opened.", nullptr},
      {"manual missing, French", false, true, 0, false, 2, "Le manuel n'a pas été ouvert.", nullptr},
      {"no viewer for it", true, false, 1155, true, 1155, "The manual was not opened.", "Manual.chm"},
      // A French interface starts at the French pages, not at the English welcome page.
      {"French interface", true, true, 0, false, 0, "", "Manual.chm::/fr/index.htm"},
      {"no viewer, French", true, false, 1155, false, 1155, "Le manuel n'a pas été ouvert.",
       "Manual.chm::/fr/index.htm"},
  };
  for (const HelpCase& c : cases) {
    SCOPED_TRACE(c.what);
    test::FakePlatform fake;
    SetDefaultSettings();
    Config().EnglishLang = c.english ? 1 : 0;
    std::string manual = fake.Path("Manual.chm");
    if (c.manualThere) test::WriteHostFile(fake.HostPath("Manual.chm"), "ITSF");
    fake.desktop.shellOpenAnswer = c.shellOpens;
    if (!c.shellOpens) fake.kernel.lastError = c.shellError;

    OnControlEvent(kBtnHelp, kCodeClick);

    if (c.handedOver)
      EXPECT_EQ(fake.desktop.opened, std::vector<std::string>{fake.Path(c.handedOver)});
    else
      EXPECT_TRUE(fake.desktop.opened.empty()) << "nothing to hand to the shell";
    if (c.reportedError == 0) {
      EXPECT_TRUE(fake.window.messages.empty());
    } else {
      ASSERT_EQ(fake.window.messages.size(), 1u);
      EXPECT_EQ(fake.window.messages[0].text, ErrorInfoText(c.reportedError, manual, c.consequence));
      EXPECT_NE(fake.window.messages[0].text.find(manual), std::string::npos);
    }
  }
  SetDefaultSettings();
}

}  // namespace
}  // namespace qm
