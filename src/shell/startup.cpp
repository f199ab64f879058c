// The order in which the program comes up and goes down.
#include "shell/startup.h"

#include "appearance/theme.h"
#include "notebook/toc.h"
#include "pad/pad.h"
#include "pad/padfile.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "shell/behaviours.h"
#include "shell/shell_state.h"

namespace qm {

std::string CleanCommandText(const std::string& arguments) {
  size_t b = arguments.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  std::string text = arguments.substr(b, arguments.find_last_not_of(' ') - b + 1);
  size_t start = text.find_first_not_of('"');
  if (start == std::string::npos) return "";
  size_t end = text.find_last_not_of('"');
  return text.substr(start, end - start + 1);
}

bool IsPadfileArgument(const std::string& path) {
  std::string folder, name;
  SplitPath(path, folder, name);
  size_t dot = name.rfind('.');
  return dot != std::string::npos && name.substr(dot) == ".qmz";
}

std::string HandOverFile(int direction, const std::string& commandText) {
  FileSystem& fs = *Sys().files;
  std::string path = Sys().kernel->ProgramFolder() + "cmdLine";
  if (direction == 1) {
    fs.WriteFile(path, commandText + "\r\n");
    return commandText;
  }
  std::string text;
  if (!fs.ReadFile(path, text, 4096)) return "";
  fs.DeleteFile(path);
  size_t end = text.find_first_of("\r\n");
  return end == std::string::npos ? text : text.substr(0, end);
}

void LoadStartupSettings() {
  SetDefaultSettings();
  ToolbarRefresh() = false;
  std::string ini = Sys().kernel->ProgramFolder() + "Quillmarks.ini";
  uint32_t attributes = Sys().files->GetAttributes(ini);
  if (attributes != kInvalidAttributes && !(attributes & kAttrDirectory)) {
    ReadSettings();
    Shell().settingsLoaded = 1;
  } else {
    Shell().noSettings = 1;
  }
}

void PlaceStartupWindow() {
  MainWindow& w = *Sys().window;
  const Settings& s = Config();
  int left = 0, top = 0, width = 0, height = 0;
  w.WorkArea(left, top, width, height);
  if (Shell().settingsLoaded && s.RememberSizePos == 1 && s.Top >= 0 && s.Top < height && s.Left >= 0 &&
      s.Left < width) {
    w.PlaceWindow(s.Left, s.Top, s.Width, s.Height);
    return;
  }
  int wl, wt, wr, wb;
  w.WindowRect(wl, wt, wr, wb);
  w.PlaceWindow(left + (width - (wr - wl)) / 2, top + (height - (wb - wt)) / 2, wr - wl, wb - wt);
}

void FinishStartup(const std::string& arguments) {
  Settings& s = Config();
  MainWindow& w = *Sys().window;
  if (s.Theme.empty()) s.Theme = "Classic";
  if (s.Theme != "~User~") ApplyTheme(s.Theme);
  Notebook().noPad = true;
  if (Shell().settingsLoaded) {
    if (s.Topmost == 1) {
      w.SetButtonImage(12, 11);
      w.CheckButton(12, true);
    }
    if (s.StartInTray == 0) Shell().trayState = 1;
    ApplyAlphaBlendSetting();
    Pads().padfilePath = s.PadFile;
  }
  std::string command = CleanCommandText(arguments);
  if (IsPadfileArgument(command)) Pads().padfilePath = command;
  const std::string& path = Pads().padfilePath;
  uint32_t attributes = path.empty() ? kInvalidAttributes : Sys().files->GetAttributes(path);
  if (attributes != kInvalidAttributes && !(attributes & kAttrDirectory)) {
    Notebook().view = ViewMode::kToc;
    OpenPadFile(path);
  } else {
    ClosePad();
  }
  w.SetTimer(3, 1000);
  Shell().minimized = 0;
  Shell().running = 1;
}

void ShutDown() {
  // Windows may end the session while the loop still runs; the steps run once.
  static bool done = false;
  if (done) return;
  done = true;
  WriteSettings();
  if (!Notebook().noPad && Notebook().view == ViewMode::kPage) {
    int row = SelectedRowOrFirst();
    Sys().list->Select(row);
    Notebook().currentNote = row;
    StorePage();
  }
  SavePad();
}

}  // namespace qm
