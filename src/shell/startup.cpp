// The order in which the program comes up and goes down.
#include "shell/startup.h"

#include "appearance/theme.h"
#include "base/text_rules.h"
#include "notebook/toc.h"
#include "pad/pad.h"
#include "pad/padfile.h"
#include "shell/pad_commands.h"
#include "platform/platform.h"
#include "notebook/page.h"
#include "settings/settings.h"
#include "ui/settings_file.h"
#include "ui/behaviours.h"
#include "base/ids.h"
#include "ui/lang.h"
#include "ui/report.h"
#include "ui/shell_state.h"
#include "ui/window_state.h"
#include "tools/recorder_window.h"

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
  return HasPadExtension(name, CaseRule::kExact);
}

static std::string HandOverPath() { return Sys().kernel->ProgramFolder() + "cmdLine"; }

void WriteHandOverFile(const std::string& commandText) { Sys().files->WriteFile(HandOverPath(), commandText + "\r\n"); }

std::string TakeHandOverFile() {
  FileSystem& fs = *Sys().files;
  const std::string path = HandOverPath();
  std::string text;
  if (!fs.ReadFile(path, text, 4096)) return "";
  fs.DeleteFile(path);
  size_t end = text.find_first_of("\r\n");
  return end == std::string::npos ? text : text.substr(0, end);
}


void LoadStartupSettings() {
  Shell().shutDown = false;
  SetDefaultSettings();
  Shell().toolbarRefresh = false;
  std::string ini = Sys().kernel->ProgramFolder() + "Quillmarks.ini";
  uint32_t attributes = Sys().files->GetAttributes(ini);
  if (attributes != kInvalidAttributes && !(attributes & kAttrDirectory)) {
    ReadSettings();
    Shell().settingsLoaded = true;
  } else {
    Shell().noSettings = true;
  }
  FixInterfaceLanguage();
}

void ShowUnusableName(const std::string& name, bool owned) {
  Sys().window->MessageBox(
      Tr("The name of this file has characters that Quillmarks cannot use, and the system gives "
         "no short name for it:\r\n",
         "Le nom de ce fichier a des caractères que Quillmarks ne peut pas utiliser, et le "
         "système ne lui donne pas de nom court :\r\n") +
          name,
      "Info :", kMbInfoOk, owned);
}

bool HandOffToRunningCopy(const std::string& arguments) {
  Kernel& k = *Sys().kernel;
  if (!k.MutexExists(kVersionText)) {
    k.CreateOwnedMutex(kVersionText);
    return false;
  }
  std::string command = CleanCommandText(arguments);
  if (IsPadfileArgument(command)) {
    WriteHandOverFile(command);
    if (!k.SendDropToPeer("Quillmarks - [")) {
      // Nothing took it: left behind, it would be opened by whatever drop comes next.
      Sys().files->DeleteFile(HandOverPath());
      Sys().window->MessageBox(
          Tr("Quillmarks is already loaded, but its window did not answer:\r\n",
             "Quillmarks est déjà chargé, mais sa fenêtre n'a pas répondu :\r\n") +
              command + Tr("\r\nwas not opened. Open it again in a moment.",
                           "\r\nn'a pas été ouvert. Ouvrez-le à nouveau dans un instant."),
          "Previous instance !", kMbInfoOk, false);
    }
  } else {
    Sys().window->MessageBox("Quillmarks is already loaded.\r\nCheck Taskmanager to kill it.",
                             "Previous instance !", kMbInfoOk, false);
  }
  return true;
}

constexpr unsigned kClockPeriod = 1000;

StartupPlace StartupWindowPlace() {
  const Settings& s = Config();
  int left, top, width, height;
  Sys().window->WorkArea(left, top, width, height);
  if (Shell().settingsLoaded && s.RememberSizePos == 1 && s.Top >= 0 && s.Top < height && s.Left >= 0 &&
      s.Left < width)
    return {s.Left, s.Top, s.Width, s.Height, true};
  return {left + (width - kStartWidth) / 2, top + (height - kStartHeight) / 2, kStartWidth, kStartHeight, false};
}

// The window's place and size at start, while it is hidden; true when the stored place is
// taken (the only place the window may start in the tray from).
static bool PlaceStartupWindow() {
  ShellState& shell = Shell();
  // Shown unless it goes to the tray: StartInTray without the stored placement (or with a
  // value other than 0 and 1) leaves the window on screen, so the tray state must say so.
  shell.inTray = false;
  if (!shell.settingsLoaded) shell.noSettings = true;
  const StartupPlace place = StartupWindowPlace();
  Sys().window->PlaceWindow(place.left, place.top, place.width, place.height);
  return place.stored;
}

// What ClosePad leaves, for a program that has had no pad yet: nothing to delete, empty,
// hide or repaint, and the status bar says it already.
static void ShowNoPad() {
  PadPaths& p = Pads();
  Notebook().noPad = true;
  Notebook().searchBoxWanted = false;
  p.rawPath.clear();
  p.padfilePath.clear();
  p.unreadablePadfile.clear();
  ApplyCommandStates(WindowState::kNoPad);
  Sys().window->SetTitle("Quillmarks - [ --- ]");
}

std::string StartupPadfileName(const std::string& arguments) {
  const std::string command = CleanCommandText(arguments);
  if (IsPadfileArgument(command)) return command;
  return Shell().settingsLoaded ? Config().PadFile : Pads().padfilePath;
}

StartupPlan PrepareStartupWindow(const std::string& arguments) {
  Settings& s = Config();
  StartupPlan plan;
  if (s.Theme.empty()) s.Theme = kThemeNames[0];
  // A user theme shows from the start too, over Classic's colours, which stay if its file
  // cannot be read. The pad's load reads it again and reports the file; with no pad to load,
  // it is reported once the window shows.
  const bool userTheme = s.Theme == kUserThemeName;
  if (userTheme) BuiltInScheme(kThemeNames[0], ThemeColors());
  plan.themeRead = ShowTheme(s.Theme, !userTheme);
  plan.themeError = plan.themeRead ? 0 : Sys().kernel->LastError();
  Notebook().noPad = true;
  plan.storedPlace = PlaceStartupWindow();
  // Where the window is now is what the file gets; a file that holds it all already (a start
  // after an exit that changed nothing since) is left alone.
  WriteSettingsIfChanged();
  const std::string path = StartupPadfileName(arguments);
  uint32_t attributes = path.empty() ? kInvalidAttributes : Sys().files->GetAttributes(path);
  if (attributes != kInvalidAttributes && !(attributes & kAttrDirectory)) plan.padfile = path;
  else ShowNoPad();
  return plan;
}

void FinishStartup(const StartupPlan& plan) {
  Settings& s = Config();
  MainWindow& w = *Sys().window;
  ShellState& shell = Shell();
  if (shell.settingsLoaded) {
    if (plan.storedPlace && s.StartInTray == 1) {
      w.PumpMessages();
      shell.startingInTray = true;
      SendToTray();
    }
    if (s.Topmost == 1) {
      w.SetButtonImage(kBtnTopmost, kImgTopmostOn);
      w.CheckButton(kBtnTopmost, true);
      SetTopmost(true);
    }
    // A combination that cannot be held is told as the Options window tells it, and the
    // setting goes off with it, so that no later write names a hotkey the program does not
    // have. The combination stays for the next tick of the box.
    if (s.UseHotkey == 1 && !RegisterGlobalHotkey()) {
      const uint32_t code = Sys().kernel->LastError();
      UnregisterGlobalHotkey();
      s.UseHotkey = 0;
      ShowHotkeyRefused(s.HotkeyMod, s.HotkeyVk, code);
    }
    ApplyAlphaBlendSetting();
  }
  if (!plan.padfile.empty()) {
    Pads().padfilePath = plan.padfile;
    Notebook().view = ViewMode::kToc;
    // A refused padfile (one whose save would replace another) leaves no pad to show either.
    if (!OpenPadFile(plan.padfile) && Notebook().noPad) ClosePad();
  } else if (!plan.themeRead) {
    ShowErrorInfo(plan.themeError, s.ThemeFile);
  }
  // The start-up open is over, whether or not it happened: a later open from the tray must
  // bring the window back.
  shell.startingInTray = false;
  w.SetTimer(kTimerClock, kClockPeriod);
  shell.minimized = false;
  shell.running = true;
}

// Settings written, page kept in its note, pad saved; false when the pad could not be saved.
static bool RunShutDownSteps(const ConsequenceOf& consequence) {
  WriteSettings();
  if (!Notebook().noPad && Notebook().view == ViewMode::kPage) {
    int row = SelectedRowOrFirst();
    Sys().list->Select(row);
    Notebook().currentNote = row;
    StorePage();
  }
  return SavePad(consequence);
}

// What the user can do about the failed save that keeps the program open: room on a full
// disk; a read-only or refused folder only lets the notes go elsewhere.
static std::string ExitRefusal(uint32_t error) {
  constexpr uint32_t kErrorHandleDiskFull = 39, kErrorDiskFull = 112;
  if (error == kErrorDiskFull || error == kErrorHandleDiskFull)
    return Tr("The notes were not saved, so Quillmarks stays open. Free some space or use Save As, "
              "then exit again.",
              "Les notes n'ont pas été enregistrées : Quillmarks reste ouvert. Libérez de la place ou "
              "utilisez Enregistrer sous, puis quittez à nouveau.");
  return Tr("The notes were not saved, so Quillmarks stays open. Use Save As to save them in another "
            "folder, then exit again.",
            "Les notes n'ont pas été enregistrées : Quillmarks reste ouvert. Utilisez Enregistrer sous "
            "pour les enregistrer dans un autre dossier, puis quittez à nouveau.");
}

bool RequestExit() {
  // Ending now would leave the notes only in the raw record file: stay, so that the user can
  // free some space or save elsewhere.
  if (!Shell().shutDown && !RunShutDownSteps(ExitRefusal)) return false;
  Shell().shutDown = true;
  Sys().window->RemoveTrayIcon();
  Shell().running = false;
  return true;
}

void ShutDown() {
  // Windows may end the session while the loop still runs; the steps run once. A pad that
  // cannot be saved here keeps its raw record file.
  if (Shell().shutDown) return;
  Shell().shutDown = true;
  RunShutDownSteps([](uint32_t) { return std::string(); });
}

void ExitCleanup() {
  MainWindow& w = *Sys().window;
  ShutDownRecorder();
  UnregisterGlobalHotkey();
  for (int t = 0; t <= kTimerLast; ++t) w.KillTimer(t);
  w.RemoveTrayIcon();
}

}  // namespace qm
