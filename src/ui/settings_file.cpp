#include "ui/settings_file.h"

#include "pad/padfile.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "ui/behaviours.h"
#include "ui/lang.h"
#include "ui/report.h"
#include "ui/shell_state.h"

namespace qm {

bool ReadSettings() {
  const std::string folder = Sys().kernel->ProgramFolder();
  int lines = 0;
  uint32_t code = LoadSettingsFile(folder, lines);
  if (code == kErrorFileTooLarge)
    ShowErrorBox(Tr("The file is too large to be a settings file.",
                    "Le fichier est trop gros pour être un fichier de réglages."),
                 folder + kSettingsFileName);
  else if (code)
    ShowErrorInfo(code, folder + kSettingsFileName);
  for (const std::string& key : DropOverlongPaths(Config()))
    ShowErrorBox(Tr("A path in the settings is longer than 260 characters.",
                    "Un chemin des réglages dépasse 260 caractères."),
                 folder + kSettingsFileName + " " + key,
                 Tr("It is not used.", "Il n'est pas utilisé."));
  // Every line read asks the next theme application to repaint the toolbar band.
  if (lines > 0) Shell().toolbarRefresh = true;
  ApplyAlphaBlendSetting();
  return code == 0;
}

static bool WriteSettings(bool onlyIfChanged) {
  SettingsWriteContext context;
  context.programFolder = Sys().kernel->ProgramFolder();
  if (Sys().window->IsMinimized()) {
    // A minimised window's rectangle is the icon's; use the one kept at the trip to the tray.
    const ShellState& shell = Shell();
    context.left = shell.trayLeft;
    context.top = shell.trayTop;
    context.width = shell.trayRight - shell.trayLeft;
    context.height = shell.trayBottom - shell.trayTop;
  } else {
    int right = 0, bottom = 0;
    Sys().window->WindowRect(context.left, context.top, right, bottom);
    context.width = right - context.left;
    context.height = bottom - context.top;
  }
  context.openFolder = Pads().folder;
  context.openName = Pads().padfileName;
  uint32_t code = StoreSettingsFile(context, Pads().folder, onlyIfChanged);
  if (code) ShowErrorInfo(code, context.programFolder + kSettingsFileName);
  return code == 0;
}

bool WriteSettings() { return WriteSettings(false); }

// The theme is applied at every start and open; a write that changes nothing costs a flush.
// Exit always writes, so that a folder that cannot take the file is reported.
bool WriteSettingsIfChanged() { return WriteSettings(true); }

}  // namespace qm
