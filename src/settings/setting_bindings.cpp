// The generic handler of bound settings controls.
#include "settings/setting_bindings.h"

namespace qm {

// Copies values between controls and the settings object through member pointers: showing fills
// the boxes, a click writes its flag at once, while edited text waits until TakeBoundTexts runs.
void ShowBoundSettings(DialogHost& d, const SettingBindings& b, const Settings& s) {
  for (const FlagBinding& f : b.flags) d.SetChecked(f.id, s.*f.flag == 1);
  for (const TextBinding& t : b.texts) d.SetText(t.id, s.*t.text);
}

bool TakeBoundClick(DialogHost& d, const SettingBindings& b, int id, Settings& s) {
  for (const FlagBinding& f : b.flags) {
    if (f.id != id) continue;
    s.*f.flag = d.Checked(id) ? 1 : 0;
    return true;
  }
  return false;
}

void TakeBoundTexts(DialogHost& d, const SettingBindings& b, Settings& s) {
  for (const TextBinding& t : b.texts) s.*t.text = d.Text(t.id);
}

}  // namespace qm
