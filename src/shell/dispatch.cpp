// The main window's events: a command or a key runs its row of the command table; control
// notifications, timer ticks and window events go to their operations.
#include "shell/dispatch.h"

#include "appearance/theme.h"
#include "base/ids.h"
#include "base/text_rules.h"
#include "notebook/find.h"
#include "notebook/page.h"
#include "notebook/toc.h"
#include "pad/pad.h"
#include "pad/padfile.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "shell/commands.h"
#include "shell/journal_keeper.h"
#include "shell/main_window.h"
#include "shell/pad_commands.h"
#include "shell/startup.h"
#include "ui/behaviours.h"
#include "ui/lang.h"
#include "ui/shell_state.h"

namespace qm {

// How long after a restore or a drop the window takes its focus back.
static constexpr unsigned kActivateDelay = 40;

// Every command may change notes: the journal finds out at its tick whether one did.
void OnCommand(int command) {
  if (const CommandRow* row = RowToRun(command)) row->run();
  JournalChanged();
}

// Runs the rows whose key, taken by taker, is down with its modifiers.
static void RunKeysDown(KeyTaker taker) {
  MainWindow& w = *Sys().window;
  for (const CommandRow& row : CommandTable()) {
    const CommandKey& key = row.key;
    if (key.taker != taker || !w.KeyDown(key.vk)) continue;
    if ((key.modifiers & kModCtrl) && !w.KeyDown(kVkControl)) continue;
    if ((key.modifiers & kModAlt) && !w.KeyDown(kVkAlt)) continue;
    if (GuardMet(row.guard)) (row.runByKey ? row.runByKey : row.run)();
  }
  JournalChanged();
}

// One refused input gives one message, whether the page reports its limit or not.
static void ShowPageLimit() {
  // The flag is set before the box opens, so a second report that arrives while the box is up
  // returns here. OnPageInput clears it with the next key, and the kEditMaxText branch clears it
  // after its own call.
  if (Notebook().limitShown) return;
  Notebook().limitShown = true;
  Sys().window->MessageBox(Tr("You've just hit the 32k text\r\nsize limit For this note...",
                              "Vous avez atteint la limite de\r\n 32ko de texte pour cette page..."),
                           "Info :", kMbInfoOk);
}

void OnControlEvent(int controlId, int code) {
  if (controlId == kListId) {
    if (code == kListSelChange) {
      SelectNote();
      if (Notebook().searchBoxWanted) Sys().window->SetFocus(kSearchId);
    } else if (code == kListDoubleClick) {
      ShowSelectedPage();
    }
    return;
  }
  if (controlId == kPageId) {
    if (code == kEditChange) {
      Notebook().pageChanged = true;
      JournalChanged();
      if (TakeBackInputPastLimit()) ShowPageLimit();
      UpdateCharCount();
    } else if (code == kEditMaxText) {
      ShowPageLimit();
      Notebook().limitShown = false;
    }
    return;
  }
  if (controlId == kSearchId) {
    if (code == kEditChange) {
      SearchToc();
    } else if (code == kCodeSearchEnter) {
      Notebook().searchBoxWanted = false;
      ToggleSearchBox();
    }
    return;
  }
  if (code == kCodeClick) {
    if (const CommandRow* row = ButtonRowToRun(controlId)) row->run();
    JournalChanged();
  }
}

void OnPageInput(int message, int code, int x, int y) {
  MainWindow& w = *Sys().window;
  if (message == kWmKeyDown || message == kWmChar) Notebook().limitShown = false;
  if (message == kWmKeyDown) {
    RunKeysDown(KeyTaker::kPage);
  } else if (message == kWmLButtonDown && w.KeyDown(kVkControl)) {
    LaunchLineUrl();
  } else if (message == kWmRButtonUp) {
    PageContextMenu(x, y);
  } else if (message == kWmChar && (code >= 32 || code == '\r' || code == '\t')) {
    // A character typed into a full page with nothing selected is refused by the page; some
    // rich edit versions refuse it without telling.
    int start = 0, end = 0;
    Sys().page->GetSelection(start, end);
    if (start == end && Sys().page->TextLength() >= kPageLimit) ShowPageLimit();
  }
}

void OnListKey() { RunKeysDown(KeyTaker::kList); }

static void RunHeldOpens();

void OnTimer(int timer) {
  MainWindow& w = *Sys().window;
  switch (timer) {
    case kTimerAlphaWatch: AlphaWatchTick(); break;
    case kTimerAlphaFade: AlphaFadeTick(); break;
    case kTimerClock: {
      std::string now = Sys().kernel->FormatTime("HH':'mm':'ss");
      if (now.size() >= 2 && now.compare(now.size() - 2, 2, "01") == 0) ShowClockText();
      break;
    }
    case kTimerArchiveProgress: ArchiveProgressTick(); break;
    case kTimerFindFlash: FindFlashTick(); break;
    case kTimerScrollPause: case kTimerScrollStep: case kTimerScrollRestart: AutoscrollTick(timer); break;
    case kTimerHeldOpens: RunHeldOpens(); break;
    case kTimerJournalIdle: case kTimerJournalBurst: JournalTick(); break;
    case kTimerActivate:
      ActivateMainWindow();
      w.KillTimer(kTimerActivate);
      break;
    default: break;
  }
}

// A click outside the rows opens no menu; a negative row or one at or past Count() is turned away.
void OnListRightClick(int row, int x, int y) {
  if (row < 0 || row >= Sys().list->Count()) return;
  // The clicked row is selected before the menu opens, so the chosen command acts on that row and
  // not on the one selected before.
  Sys().list->Select(row);
  SelectNote();
  int command = Sys().window->TrackPopupMenu(ListContextMenu(InterfaceEnglish()), x, y);
  // Zero means the menu was left without a choice. A chosen id goes through OnCommand and thus
  // through its guard.
  if (command) OnCommand(command);
}

void OnCloseRequest() {
  if (Config().SystemTray == 1) {
    SendToTray();
  } else {
    RequestExit();
  }
}

void OnTrayMessage(int mouseMessage) {
  if (mouseMessage == kWmLButtonUp) {
    RestoreFromTray();
  } else if (mouseMessage == kWmRButtonUp) {
    RequestExit();
  }
}

void OnHotkey(int id) {
  if (id == Shell().hotkey) Shell().inTray = !Shell().inTray;
  ApplyTrayState();
}

void OnRestoreRequest() {
  Shell().minimized = false;
  Sys().window->SetTimer(kTimerActivate, kActivateDelay);
}

void OnMoved() { StickToBorders(); }

void OnSystemColorsChanged() { ApplyTheme(Config().Theme); }

void OnNonClientButton(int hit, bool maximized) {
  if (hit == kHitCaption) {
    ActivateMainWindow();
  } else if (hit == kHitMinButton) {
    Shell().minimized = true;
  } else if (hit == kHitMaxButton) {
    // A maximised window is not stuck to the borders. The setting itself stays as chosen, so
    // that the Options window and the next write still name it, and sticking resumes once the
    // window is restored.
    Shell().maximized = !maximized;
  }
}

void OnSizeMessage() {
  if (!Shell().minimized) ActivateMainWindow();
}

// How often held opens look whether the modal loop that held them has ended.
static constexpr unsigned kHeldOpenPeriod = 100;

static void OpenDropped(const std::string& path) {
  Sys().window->Activate();
  PadPaths& p = Pads();
  const std::string previousPath = p.padfilePath;
  p.padfilePath = path;
  if (Notebook().noPad && HasPadExtension(path, CaseRule::kExact))
    Notebook().view = ViewMode::kToc;
  // A refused drop leaves the open pad as it was, its path included.
  if (!OpenPadFile(path) && !Notebook().noPad) p.padfilePath = previousPath;
  Shell().minimized = false;
  Sys().window->SetTimer(kTimerActivate, kActivateDelay);
}

void OnDropFiles(const std::vector<std::string>& files) {
  // Taken at once: a later hand-over must not replace it, and the second copy waits for this.
  std::string handOver = TakeHandOverFile();
  const std::string path = !handOver.empty() ? handOver : files.empty() ? std::string() : files.front();
  if (ModalDepth() == 0) {
    OpenDropped(path);
    return;
  }
  // Opened now it would replace the pad under the step that runs the loop: a file dialog, a
  // box of a save or an open, a tool's run over the padfile. It waits for the loop's end.
  if (path.empty()) return;
  Shell().heldOpens.push_back(path);
  Sys().window->SetTimer(kTimerHeldOpens, kHeldOpenPeriod);
}

static void RunHeldOpens() {
  if (ModalDepth() > 0) return;
  Sys().window->KillTimer(kTimerHeldOpens);
  // An open may show a box, and what arrives inside it is held anew.
  std::vector<std::string> held;
  held.swap(Shell().heldOpens);
  for (const std::string& path : held) OpenDropped(path);
}

std::string MenuHint(int command) {
  if (command >= kCmdMruFirst && command <= kCmdMruLast) {
    std::string folder, name;
    SplitPath(Config().MRU[command - kCmdMruFirst], folder, name);
    return folder;
  }
  const CommandRow* row = RowOfCommand(command);
  if (!row) return "";
  const Bilingual& text = command == row->context && row->contextHint.english ? row->contextHint : row->hint;
  return text.english ? Tr(text.english, text.french) : "";
}

// A toolbar button's hint, for the items of a chevron's drop-down: the hint of the menu item
// doing the same, else the button's tooltip.
std::string ButtonHint(int button) {
  const CommandRow* row = RowOfButton(button);
  if (!row) return "";
  if (!row->hint.english)
    for (const CommandRow& twin : CommandTable())
      if (twin.command != 0 && twin.run == row->run && twin.hint.english) row = &twin;
  if (row->hint.english) return Tr(row->hint.english, row->hint.french);
  bool en = InterfaceEnglish();
  for (const ToolbarLayout& bar : {Toolbar1(en), Toolbar2(en)})
    for (const ToolbarButton& b : bar.buttons)
      if (b.command == button && b.kind != ButtonKind::kSeparator) return b.tooltip;
  return "";
}

void OnMenuSelect(int command, bool isItem) {
  // A chevron's drop-down lists hidden toolbar buttons by their own ids, which no menu uses.
  std::string hint = !isItem                                     ? std::string()
                     : command >= kBtnToc && command <= kBtnRecent ? ButtonHint(command)
                                                                   : MenuHint(command);
  Sys().window->SetStatusText(0, hint.empty() ? Tr("Ready...", "Prêt...") : hint);
}

}  // namespace qm
