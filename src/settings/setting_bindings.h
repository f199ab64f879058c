// Controls of a settings page bound to their settings, and the one handler that moves values
// between them: a page lists its bindings ({kIdSticky, &Settings::Sticky}) instead of code per
// control.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"
#include "settings/settings.h"

namespace qm {

// A check box bound to a flag: ticked exactly when the flag is 1; ticking writes 1 or 0.
struct FlagBinding {
  int id;
  int Settings::*flag;
};

// An edit box bound to a text setting.
struct TextBinding {
  int id;
  std::string Settings::*text;
};

struct SettingBindings {
  std::vector<FlagBinding> flags;
  std::vector<TextBinding> texts;
};

// Shows every bound setting of s in its control.
void ShowBoundSettings(DialogHost& d, const SettingBindings& b, const Settings& s);
// A click on a bound check box: its flag follows the box at once. False when id is not bound.
bool TakeBoundClick(DialogHost& d, const SettingBindings& b, int id, Settings& s);
// Every bound edit box's text into its setting, for when the page is accepted.
void TakeBoundTexts(DialogHost& d, const SettingBindings& b, Settings& s);

}  // namespace qm
