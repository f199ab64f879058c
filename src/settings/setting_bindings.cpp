// The one refresh and the one take of bound settings controls.
#include "settings/setting_bindings.h"

namespace qm {

namespace {

constexpr int kColorBtnFace = 15, kColorBtnText = 18;

using Kind = SettingControl::Kind;

}  // namespace

const SettingControl* SettingControls::Row(int id) const {
  // The first row with the id wins, so a second row for the same control would not be found here.
  for (const SettingControl& row : rows_)
    if (row.id == id) return &row;
  return nullptr;
}

bool SettingControls::Chosen(const SettingControl& row, const Settings& s) const {
  if (row.kind == Kind::kCheckBox) return s.*row.number == 1;
  // Edit boxes and buttons leave here, before their null number member could be read through.
  if (row.kind != Kind::kRadioButton) return false;
  const int value = s.*row.number;
  if (value == row.value) return true;
  // The fallback button is chosen only when no radio button of its group writes the value: with
  // buttons for 0 and 1, a setting of 7 shows the one marked otherwise.
  if (!row.otherwise) return false;
  for (const SettingControl& other : rows_)
    if (other.kind == Kind::kRadioButton && other.number == row.number && other.value == value) return false;
  return true;
}

bool SettingControls::Enabled(const SettingControl& row, const Settings& s) const {
  auto chosen = [&](int id) {
    const SettingControl* source = Row(id);
    // An id without a row counts as not chosen, so it keeps an enabledBy control off and has no
    // effect as disabledBy.
    return source && Chosen(*source, s);
  };
  return (!row.enabledBy || chosen(row.enabledBy)) && (!row.disabledBy || !chosen(row.disabledBy));
}

void SettingControls::Show(DialogHost& d, const SettingControl& row, const Settings& s, bool blank) {
  switch (row.kind) {
    case Kind::kCheckBox:
    case Kind::kRadioButton: d.SetChecked(row.id, !blank && Chosen(row, s)); break;
    case Kind::kEditBox:
      // Setting an edit box's text reports a change, which is not the user's typing.
      showing_ = row.id;
      d.SetText(row.id, blank ? std::string() : s.*row.text);
      showing_ = 0;
      break;
    case Kind::kButton: break;
  }
}

void SettingControls::ShowEnabling(DialogHost& d, const Settings& s, int Settings::*setting) {
  auto follows = [&](int id) {
    const SettingControl* source = Row(id);
    // Rows are matched by setting, not by control id: choosing one radio button also turns off its
    // neighbours, and the controls that depend on those must follow.
    return source && source->number == setting;
  };
  for (const SettingControl& row : rows_) {
    if (!row.enabledBy && !row.disabledBy) continue;
    if (setting && !follows(row.enabledBy) && !follows(row.disabledBy)) continue;
    const bool on = Enabled(row, s);
    d.Enable(row.id, on);
    if (row.kind != Kind::kEditBox) continue;
    if (on) {
      d.SetColors(row.id, kDefaultColor, kDefaultColor);
    } else {
      MainWindow& w = *Sys().window;
      d.SetColors(row.id, w.SystemColor(kColorBtnText), w.SystemColor(kColorBtnFace));
    }
  }
}

void SettingControls::Refresh(DialogHost& d, const Settings& s) {
  for (const SettingControl& row : rows_) {
    if (row.limit) d.LimitText(row.id, row.limit);
    // The value is blanked only for a row with an enabledBy. One that has just a disabledBy keeps
    // showing its value while disabled.
    Show(d, row, s, row.enabledBy && !Enabled(row, s));
  }
  ShowEnabling(d, s, nullptr);
}

void SettingControls::Refresh(DialogHost& d, int id, const Settings& s) {
  if (const SettingControl* row = Row(id)) Show(d, *row, s, row->enabledBy && !Enabled(*row, s));
}

bool SettingControls::Take(DialogHost& d, int id, Settings& s) {
  const SettingControl* row = Row(id);
  if (!row) return false;
  switch (row->kind) {
    case Kind::kCheckBox: s.*row->number = d.Checked(id) ? 1 : 0; break;
    case Kind::kRadioButton:
      s.*row->number = row->value;
      // The whole group is shown again from the new value, so the button chosen before loses its
      // mark, a fallback one included.
      for (const SettingControl& other : rows_)
        if (other.kind == Kind::kRadioButton && other.number == row->number) Show(d, other, s);
      break;
    case Kind::kEditBox:
      // This is the change that Show itself caused, so it must not be written back: a blanked box
      // would otherwise erase its setting.
      if (showing_ == id) return false;
      s.*row->text = d.Text(id);
      break;
    case Kind::kButton: return false;
  }
  // An edit box has no number, and passing null on would redo the enabling of every dependent row.
  if (row->number) ShowEnabling(d, s, row->number);
  // A path enabled by this choice may show a stale text or none: it shows its setting now.
  for (const SettingControl& other : rows_)
    if (other.kind == Kind::kEditBox && other.enabledBy == id) Show(d, other, s);
  // The row's own step runs last, so it finds the new value stored and the dependent controls up
  // to date.
  if (row->then) row->then(d, s);
  return true;
}

}  // namespace qm
