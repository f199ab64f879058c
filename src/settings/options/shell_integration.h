// The padfile association under HKEY_CLASSES_ROOT and the autostart shortcut in the user's
// Startup folder, made and removed on demand from the check boxes of the Options window.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace qm {

// "Register QMZ files" was clicked and now shows checked. Checked: writes "QMZ.ico" and the association,
// then says so. Unchecked: asks, and on Yes removes the keys the program made and the icon
// file. A failed call is reported with the error-info box and ends the operation. Returns the
// state the box must show: checked again after No, otherwise what IsAssociated reads then.
bool ToggleAssociation(bool checked);
// "Start with system" was clicked. With the shortcut there: asks, and on Yes deletes it. Without it: makes
// the Startup folder if needed and the shortcut. Failures are reported with the error-info
// box. Returns the state the box must show: whether the shortcut exists afterwards.
bool ToggleAutostart();

// The value PerceivedType of ".qmz" reads "archive".
bool IsAssociated();
// "Quillmarks.lnk" exists in the Startup folder.
bool AutostartShortcutExists();

// "\"<program folder>Quillmarks.exe\" \"%1\"".
std::string AssociationCommand();
struct ClassesValue {
  std::string key, name, data;  // name "" is the default value
};
// The values of the association in the order they are written.
std::vector<ClassesValue> AssociationValues();
// The keys the removal deletes, in its order (each only when it has no subkeys left).
const std::vector<std::string>& AssociationKeys();
// The autostart shortcut's properties.
ShellLink AutostartLink();

// Where the association's icon file comes from: resource type 256, id 1010.
constexpr int kIconFileResourceType = 256;
constexpr int kIconFileResourceId = 1010;
// The program icon's index among the exe's icon groups (the resource directory sorts them by
// name; resources/Quillmarks.rc keeps the program icon at this place).
constexpr int kProgramIconIndex = 1;

}  // namespace qm
