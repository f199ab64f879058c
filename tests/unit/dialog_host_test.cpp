// The control tables of the find, replace and recent-files dialogs in both languages.
#include <gtest/gtest.h>

#include <set>

#include "fake_platform.h"
#include "notebook/find.h"
#include "notebook/find_dialog.h"
#include "settings/settings.h"
#include "shell/recent_dialog.h"

namespace qm {
namespace {

// The layouts depend on EnglishLang at the time they are built, so each is fetched anew after the
// language is set. The hover ids are compared as a whole set, so a control that gains the flag
// fails as surely as one that loses it.
TEST(DialogLayouts, IdsEscapeButtonAndHover) {
  struct Case {
    const char* name;
    DialogLayout (*layout)();
    std::set<int> hover;
  } cases[] = {
      {"find", FindLayout, {600, 601, 602, 603, 604}},
      {"replace", ReplaceLayout, {701, 702, 703, 704, 705, 706, 707, 708}},
      {"recent files", RecentFilesLayout, {1, 3, 4, 5, 6, 7}},
  };
  for (int english : {1, 0}) {
    Config().EnglishLang = english;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (english ? " EN" : " FR"));
      DialogLayout layout = c.layout();
      EXPECT_TRUE(layout.pixels);
      std::set<int> ids, hover;
      for (const DialogControl& k : layout.controls) {
        EXPECT_TRUE(ids.insert(k.id).second) << "duplicate id " << k.id;
        if (k.hover) hover.insert(k.id);
      }
      EXPECT_EQ(hover, c.hover);
      ASSERT_FALSE(layout.controls.empty());
      // Windows dialogs turn Esc into a click on the control with id 2 (IDCANCEL), so the hidden
      // button gives Esc its target.
      const DialogControl& esc = layout.controls.front();
      EXPECT_EQ(esc.id, 2);
      EXPECT_EQ(esc.kind, ControlKind::kHiddenButton);
      EXPECT_EQ(esc.text, "Escape Close");
    }
  }
  // Config is global, so the language is put back for the tests that follow.
  Config().EnglishLang = 1;
}

TEST(DialogLayouts, SearchBoxesTakeThePageColours) {
  test::FakePlatform p;
  for (DialogLayout layout : {FindLayout(), ReplaceLayout()}) {
    // The comparison works both ways: an edit box without the input role fails, and so does
    // another kind of control that has it.
    for (const DialogControl& k : layout.controls)
      EXPECT_EQ(k.colors == ColorRole::kInput, k.kind == ControlKind::kEdit) << layout.caption << " " << k.id;
  }
}

TEST(DialogLayouts, FrenchCheckBoxMoves) {
  for (int english : {1, 0}) {
    Config().EnglishLang = english;
    for (DialogLayout layout : {FindLayout(), ReplaceLayout()})
      for (const DialogControl& k : layout.controls)
        if (k.kind == ControlKind::kCheckBox) {
          // "Exactement" needs the wider box to show whole, and leaves room for "Remplacer tout".
          EXPECT_EQ(k.x, english ? 85 : 60);
          // The right edge moves from 85 + 70 = 155 in English to 60 + 88 = 148 in French, so the
          // wider box still ends 7 pixels earlier.
          EXPECT_EQ(k.width, english ? 70 : 88);
          EXPECT_EQ(k.text, english ? "&Exactly" : "&Exactement");
        }
  }
  Config().EnglishLang = 1;
}

}  // namespace
}  // namespace qm
