// The controls of a settings window bound to their settings, one row each, and the one refresh
// and one take that move values between them and keep the enabling. A window lists
//   CheckBox(kSticky, &Settings::Sticky),
//   RadioButton(kUseThisPad, &Settings::OpenLast, 0),
//   EditBox(kPadFile, &Settings::PadFile).EnabledBy(kUseThisPad),
// and keeps code only for what no row can say (shell calls, file choosers, a key capture).
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"
#include "settings/settings.h"

namespace qm {

struct SettingControl {
  enum class Kind { kCheckBox, kRadioButton, kEditBox, kButton };
  // What a take of the control does besides setting its value, such as redrawing a sample.
  using Then = void (*)(DialogHost& d, Settings& s);

  Kind kind;
  int id;
  int Settings::*number = nullptr;        // check box: a flag, on when 1; radio button: its group
  int value = 1;                          // radio button: what choosing it writes
  bool otherwise = false;                 // radio button: also shown for a value no radio writes
  std::string Settings::*text = nullptr;  // edit box
  int limit = 0;                          // edit box: the most characters typed (0: no limit)
  // The rows whose choice enables or disables this control (0: none). A control enabled by a
  // choice means nothing without it: while the choice is off it shows no value.
  int enabledBy = 0;
  int disabledBy = 0;
  Then then = nullptr;

  SettingControl EnabledBy(int row) const { return With(&SettingControl::enabledBy, row); }
  SettingControl DisabledBy(int row) const { return With(&SettingControl::disabledBy, row); }
  SettingControl Otherwise() const { return With(&SettingControl::otherwise, true); }
  SettingControl Limit(int characters) const { return With(&SettingControl::limit, characters); }
  SettingControl AndThen(Then step) const { return With(&SettingControl::then, step); }

  // This row with one field changed, so that a table row reads as one line.
  template <typename T>
  SettingControl With(T SettingControl::*field, T value) const {
    SettingControl c = *this;
    c.*field = value;
    return c;
  }
};

// A check box ticked exactly when the flag is 1; ticking writes 1, unticking 0.
inline SettingControl CheckBox(int id, int Settings::*flag) {
  return {SettingControl::Kind::kCheckBox, id, flag};
}
// One radio button of the group of a setting: chosen while the setting has this value.
inline SettingControl RadioButton(int id, int Settings::*setting, int value) {
  return {SettingControl::Kind::kRadioButton, id, setting, value};
}
// An edit box showing a text setting; what the user types is the setting.
inline SettingControl EditBox(int id, std::string Settings::*text) {
  SettingControl c{SettingControl::Kind::kEditBox, id};
  c.text = text;
  return c;
}
// A button of no setting that follows a choice's enabling (its click is the window's own).
inline SettingControl Button(int id) { return {SettingControl::Kind::kButton, id}; }

class SettingControls {
 public:
  explicit SettingControls(std::vector<SettingControl> rows) : rows_(std::move(rows)) {}

  // Every control shows its setting and is enabled or not as its row says; a disabled edit
  // box takes the button face's colours.
  void Refresh(DialogHost& d, const Settings& s);
  // One control shows its setting again, after the window changed it.
  void Refresh(DialogHost& d, int id, const Settings& s);
  // A click or typing in control id: its value into its setting, the controls that follow that
  // setting enabled or disabled, an edit box that this choice enables shown again, then the
  // row's own step. False when id has no row, or the text change is the window's own showing.
  bool Take(DialogHost& d, int id, Settings& s);

 private:
  const SettingControl* Row(int id) const;
  // Whether a check box is ticked or a radio button chosen by these settings.
  bool Chosen(const SettingControl& row, const Settings& s) const;
  bool Enabled(const SettingControl& row, const Settings& s) const;
  void Show(DialogHost& d, const SettingControl& row, const Settings& s, bool blank = false);
  // The enabling of the rows that follow the setting (every row when setting is null).
  void ShowEnabling(DialogHost& d, const Settings& s, int Settings::*setting);

  std::vector<SettingControl> rows_;
  int showing_ = 0;  // the edit box whose text the window is setting
};

}  // namespace qm
