// Windows that are not built yet: their commands open nothing for now.
#include "appearance/user_themes_dialog.h"

namespace qm {

void ShowUserThemesDialog() {}

}  // namespace qm
