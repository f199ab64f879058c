// The command-state table and its application to the menus and toolbars.
#include "shell/commands.h"

#include "pad/pad.h"
#include "platform/platform.h"
#include "base/ids.h"

namespace qm {

namespace {

constexpr Guard kAlways = Guard::kAlways, kPad = Guard::kPadOpen, kToc = Guard::kTocView,
                kPage = Guard::kPageView;
constexpr Shown K = Shown::kKeep, O = Shown::kOff, I = Shown::kOn;

// A row with its states for no pad, the table of contents and the page, in that order.
CommandRow Row(int command, int context, int button, Guard guard, Shown noPad = K, Shown toc = K,
               Shown page = K) {
  return {command, context, button, guard, noPad, toc, page};
}

struct TopMenuRow {
  int position;
  Shown noPad, toc, page;
};
const TopMenuRow kTopMenus[] = {
    {kMenuEdit, O, O, I},
    {kMenuView, O, I, I},
    {kMenuTable, O, I, O},
};

}  // namespace

Shown CommandRow::In(WindowState state) const {
  return state == WindowState::kNoPad ? noPad : state == WindowState::kToc ? toc : page;
}

const std::vector<CommandRow>& CommandTable() {
  static const std::vector<CommandRow> table = {
      Row(kCmdNewPad, 0, 0, kAlways, I, I, O),
      Row(kCmdOpen, 0, 0, kAlways, I, I, O),
      Row(kCmdProperties, 0, 0, kPad, O, I, I),
      Row(kCmdClose, 0, 0, kPad, O, I, I),
      Row(kCmdSave, 0, 0, kToc, O, I, O),
      Row(kCmdSaveAs, 0, 0, kToc, O, I, O),
      Row(kCmdPrint, 0, 0, kAlways, O, I, I),  // printing itself wants the page
      Row(kCmdOptions, 0, kBtnOptions, kAlways),
      Row(kCmdExit, 0, 0, kAlways),
      // The page's edit commands check the view themselves too: the page menu calls them.
      Row(kCmdUndo, kCtxUndo, kBtnUndo, kPage, O, O, I),
      Row(kCmdCut, kCtxCut, kBtnCut, kPage, O, O, I),
      Row(kCmdCopy, kCtxCopy, kBtnCopy, kPage, O, O, I),
      Row(kCmdPaste, kCtxPaste, kBtnPaste, kPage, O, O, I),
      Row(kCmdSelectAll, kCtxSelectAll, kBtnSelectAll, kAlways, O, O, I),
      Row(0, kCtxVisitUrl, 0, kAlways),
      Row(kCmdTimestamp, 0, kBtnTimestamp, kPage, O, O, I),
      Row(kCmdFind, 0, kBtnFind, kPage, O, O, I),
      Row(kCmdReplace, 0, kBtnReplace, kPage, O, O, I),
      Row(kCmdViewNote, 0, 0, kAlways, O, I, O),
      Row(0, 0, kBtnEditNote, kToc, O, I, O),
      Row(kCmdToc, 0, 0, kAlways, O, O, I),
      Row(0, 0, kBtnToc, kPage, O, O, I),
      Row(kCmdPreviousNote, 0, kBtnPreviousNote, kPage, O, O, I),
      Row(kCmdNextNote, 0, kBtnNextNote, kPage, O, O, I),
      Row(kCmdFont, 0, kBtnFont, kAlways),
      Row(kCmdInsertNote, kCtxInsertNote, kBtnInsertNote, kToc, O, I, O),
      Row(kCmdRemoveNote, kCtxRemoveNote, kBtnRemoveNote, kToc, O, I, O),
      // Moving and marking act only on the table of contents of an open pad.
      Row(kCmdMoveUp, kCtxMoveUp, kBtnMoveUp, kAlways, O, I, O),
      Row(kCmdMoveDown, kCtxMoveDown, kBtnMoveDown, kAlways, O, I, O),
      Row(kCmdUrgent, kCtxUrgent, kBtnUrgent, kAlways, O, I, O),
      Row(kCmdCompleted, kCtxCompleted, kBtnCompleted, kAlways, O, I, O),
      Row(kCmdCompact, kCtxCompact, kBtnCompact, kToc, O, I, O),
      Row(kCmdAesCrypt, 0, 0, kAlways),
      Row(kCmdContacts, 0, 0, kAlways),
      Row(kCmdLoupe, 0, 0, kAlways),
      Row(kCmdPassword, 0, 0, kAlways),
      Row(kCmdRecorder, 0, 0, kAlways),
      Row(kCmdSnapshot, 0, 0, kAlways),
      Row(kCmdMailAuthor, 0, 0, kAlways),
      Row(kCmdAbout, 0, kBtnAbout, kAlways),
      Row(kCmdMruFirst, 0, 0, kAlways),
      Row(kCmdMruFirst + 1, 0, 0, kAlways),
      Row(kCmdMruFirst + 2, 0, 0, kAlways),
      Row(kCmdMruFirst + 3, 0, 0, kAlways),
      Row(kCmdMruLast, 0, 0, kAlways),
      Row(kCmdAutoscroll, 0, 0, kPage),
      Row(kCmdSizeSmall, 0, 0, kAlways),
      Row(kCmdSizeMedium, 0, 0, kAlways),
      Row(kCmdSizeLarge, 0, 0, kAlways),
      Row(kCmdThemeClassic, 0, 0, kAlways),
      Row(kCmdThemeDeepsky, 0, 0, kAlways),
      Row(kCmdThemeMidnight, 0, 0, kAlways),
      Row(kCmdThemeOlive, 0, 0, kAlways),
      Row(kCmdThemePeru, 0, 0, kAlways),
      Row(kCmdThemeSunny, 0, 0, kAlways),
      Row(kCmdUserThemes, 0, 0, kAlways),
      Row(kCmdEnglish, 0, 0, kAlways),
      Row(kCmdFrench, 0, 0, kAlways),
      Row(kCmdSearchToc, 0, 0, kAlways),
      Row(kCmdExport, 0, kBtnExport, kPad, O, I, O),
      Row(kCmdManageRecent, 0, 0, kAlways),
      Row(0, 0, kBtnTopmost, kAlways),
      Row(0, 0, kBtnHelp, kAlways),
      Row(0, 0, kBtnRecent, kAlways, I, I, O),
  };
  return table;
}

const CommandRow* RowOfCommand(int command) {
  if (command == 0) return nullptr;
  for (const CommandRow& row : CommandTable())
    if (row.command == command || row.context == command) return &row;
  return nullptr;
}

const CommandRow* RowOfButton(int button) {
  if (button == 0) return nullptr;
  for (const CommandRow& row : CommandTable())
    if (row.button == button) return &row;
  return nullptr;
}

bool GuardMet(Guard guard) {
  const NotebookState& nb = Notebook();
  switch (guard) {
    case Guard::kPadOpen: return !nb.noPad;
    case Guard::kTocView: return nb.view == ViewMode::kToc;
    case Guard::kPageView: return nb.view == ViewMode::kPage;
    default: return true;
  }
}

void ApplyCommandTable(WindowState state) {
  MainWindow& w = *Sys().window;
  for (const TopMenuRow& m : kTopMenus) {
    Shown s = state == WindowState::kNoPad ? m.noPad : state == WindowState::kToc ? m.toc : m.page;
    w.EnableTopMenu(m.position, s == Shown::kOn);
  }
  for (const CommandRow& row : CommandTable()) {
    Shown s = row.In(state);
    if (s == Shown::kKeep) continue;
    if (row.command) w.EnableMenuItem(row.command, s == Shown::kOn);
    if (row.button) w.EnableButton(row.button, s == Shown::kOn);
  }
}

}  // namespace qm
