// Test implementation of the main window, the colour list and the page: plain state that a
// test reads back, with message boxes and file dialogs answered from queues.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace qm::test {

// A message box as the program asked for it; whether the main window owned it is kept apart, in
// FakeWindow::ownedBoxes at the same index.
struct ShownMessage {
  std::string text, caption;
  unsigned style;
};

// A dialog as plain state, with every facet.
class FakeDialog : public DialogHost,
                   public DialogLists,
                   public DialogRanges,
                   public DialogStatusBar,
                   public PointerCapture,
                   public DialogFrame {
 public:
  // The facets are this same object, so what a handler does through one is seen through the
  // others: rows set through Lists() are in the same maps that PickRow uses. None of these returns
  // null, so a handler's path for a dialog without a facet does not run here.
  DialogLists* Lists() override { return this; }
  DialogRanges* Ranges() override { return this; }
  DialogStatusBar* StatusBar() override { return this; }
  PointerCapture* Capture() override { return this; }
  DialogFrame* Frame() override { return this; }

  void SetText(int id, const std::string& t) override { texts[id] = t; }
  // Reading goes through operator[], so asking for the text of a control that has none yields an
  // empty string and also adds an empty entry to texts.
  std::string Text(int id) override { return texts[id]; }
  void Enable(int id, bool on) override { enabled[id] = on; }
  void Focus(int id) override { focus = id; }
  void Close(int r) override {
    // Taken before closed is set, so that a second Close still replaces result but does not call
    // OnDestroy again. CloseModeless relies on this, as it also closes windows that a test or the
    // program has closed already.
    bool first = !closed;
    closed = true, result = r;
    // A modeless window is destroyed by Close, as the real one is.
    if (first && modelessHandler) modelessHandler->OnDestroy(*this);
  }
  void PlayAnimation(int id, const std::string& res) override { playing[id] = res; }
  // Erasing the entry keeps playing down to the animations still running, so a test can check for
  // a stopped one with count(id).
  void StopAnimation(int id) override { playing.erase(id); }
  void UseIconTitleFont(int) override {}
  void Center() override { centered = true; }
  void SetChecked(int id, bool on) override { checked[id] = on; }
  bool Checked(int id) override { return checked[id]; }
  void ClearList(int id) override {
    // The selection is written as -1 rather than erased, so listSelection has an entry from here
    // on and DeleteListRow keeps it up to date.
    lists[id].clear(), listSelection[id] = -1, rowsSelected[id].clear();
    ++listRefills[id], Drawn(id);
  }
  // Each appended row is a paint of its own: 50 rows added to a list that is not held count as 50
  // paints, while SetListRows with the same 50 counts as one.
  void AddListRow(int id, const std::string& t) override { lists[id].push_back(t), Drawn(id); }
  // The count check matters because listSelection[id] would create a 0 for an unknown list, which
  // means that the first row is selected. A list nobody selected in answers -1.
  int ListSelected(int id) override { return listSelection.count(id) ? listSelection[id] : -1; }
  void SelectListRow(int id, int row) override {
    // A row outside the list clears the selection instead of being stored: with three rows, 2 is
    // kept and 3 becomes -1. The rows must therefore be filled in before one is selected.
    listSelection[id] = row >= 0 && row < int(lists[id].size()) ? row : -1;
    Drawn(id);
  }
  void LimitText(int id, int n) override { limits[id] = n; }
  void SetOpacity(int alpha) override { opacity = alpha; }
  void SetTimer(int id, unsigned ms) override { timers[id] = ms; }
  void KillTimer(int id) override { timers.erase(id); }
  // Stored the other way round, because a missing map entry reads as false: a control that was
  // neither shown nor hidden then counts as shown.
  void Show(int id, bool on) override { hidden[id] = !on; }
  bool Shown(int id) { return !hidden[id]; }
  void Move(int id, int x, int y, int w, int h) override { places[id] = {x, y, w, h}; }
  void SetColors(int id, Color text, Color back) override { colors[id] = {text, back}; }
  void SetFont(int id, const DialogFont& font) override { fonts[id] = font; }
  void SetIcon(int id, const std::string& resource) override { icons[id] = resource; }
  void SetBitmap(int id, const std::string& resource) override { bitmaps[id] = resource; }
  void SetTabs(int id, const std::vector<std::string>& texts, const std::string& strip) override {
    tabs[id] = texts, tabStrips[id] = strip;
  }
  void SelectTab(int id, int index) override { selectedTab[id] = index; }
  // Without an entry the first tab is the selected one, unlike a list, where no entry means no
  // selection.
  int SelectedTab(int id) override { return selectedTab.count(id) ? selectedTab[id] : 0; }
  void AttachBalloonTip(int id, const std::string& title, const std::string& text) override {
    balloons[id] = {title, text};
  }
  void Redraw(int id) override { ++redraws[id]; }
  void MakeHyperlink(int id, const std::string& url) override { links[id] = url; }
  void RemoveHyperlink(int id) override { links.erase(id); }
  void CenterOnScreen() override { centeredOnScreen = true; }
  void HotkeyValue(int id, int& vk, int& modifiers) override {
    // A field that was never given a combination reads as key 0 with modifiers 0, since the map
    // creates a zeroed pair.
    vk = hotkeys[id].first, modifiers = hotkeys[id].second;
  }
  void SetHotkeyValue(int id, int vk, int modifiers) override { hotkeys[id] = {vk, modifiers}; }
  // id -> (key, modifiers) as a kHotkey field holds them.
  std::map<int, std::pair<int, int>> hotkeys;
  // A combination typed into a hotkey field: the field takes it and notifies.
  void PressHotkey(DialogHandler& h, int id, int vk, int modifiers) {
    // Stored before the notification, so that a handler calling HotkeyValue from OnNotify reads
    // the new combination and not the old one.
    hotkeys[id] = {vk, modifiers};
    h.OnNotify(*this, id, kEditChange);
  }
  void Flash(int count, unsigned ms) override { flashes.push_back({count, int(ms)}); }
  void ScrollToEnd(int id) override { scrolledToEnd.insert(id); }
  void SetCaption(const std::string& c) override { caption = c; }
  std::string caption;
  void SetTopmost(bool on) override { topmost = on; }
  void CaptureMouse(bool on) override { captured = on; }
  void SetCrosshair(bool on) override { crosshair = on; }
  // Where the pointer was put: the control and the offset from its top-left corner.
  struct PointerPlace {
    int id = 0, dx = 0, dy = 0;
  };
  void MovePointerToControl(int id, int dx, int dy) override { pointerPlaces.push_back({id, dx, dy}); }
  bool topmost = false, captured = false, crosshair = false;
  std::vector<PointerPlace> pointerPlaces;
  // The rows come out in ascending order whatever order they were ticked in, because they are kept
  // in a set.
  std::vector<int> SelectedListRows(int id) override { return {rowsSelected[id].begin(), rowsSelected[id].end()}; }
  void SelectAllListRows(int id, bool on) override {
    // Clearing first serves both cases: with on false nothing stays selected, and with on true the
    // set holds exactly the rows 0 to size - 1.
    rowsSelected[id].clear();
    if (on)
      for (int r = 0; r < int(lists[id].size()); ++r) rowsSelected[id].insert(r);
  }
  // A click on a row of a kMultiSelect list toggles it.
  void ToggleRow(int id, int row) {
    // erase returns 0 when the row was not selected, and just then the row is inserted. The row is
    // not checked against the size of the list.
    if (!rowsSelected[id].erase(row)) rowsSelected[id].insert(row);
  }
  std::map<int, std::set<int>> rowsSelected;
  void SetListColumns(int id, const std::vector<std::pair<std::string, int>>& c) override { columns[id] = c; }
  // A kMarkedList: its rows' texts in lists, as a list box's, and the rows themselves.
  void SetMarkedRows(int id, std::vector<MarkedRow> rows, const MarkedRowColors& c) override {
    // ClearList does the counting for the whole fill: one refill and, when the list is not held,
    // one paint. The rows are then pushed straight into lists, without AddListRow, so they add no
    // paints.
    ClearList(id);
    // The texts have to be copied out before the next statement moves rows away.
    for (const MarkedRow& row : rows) lists[id].push_back(row.text);
    markedRows[id] = std::move(rows), markedColors[id] = c;
  }
  std::map<int, std::vector<MarkedRow>> markedRows;
  std::map<int, MarkedRowColors> markedColors;
  void AddListViewRow(int id, const std::vector<std::string>& cells) override { viewRows[id].push_back(cells); }
  // The position is kept within 0 to 100, so -5 is stored as 0 and 130 as 100.
  void SetProgress(int id, int position) override { progress[id] = position < 0 ? 0 : position > 100 ? 100 : position; }
  void SetProgressColors(int id, Color bar, Color back) override { progressColors[id] = {bar, back}; }
  void SetProgressText(int id, const std::string& t, const DialogFont&) override { progressTexts[id] = t; }
  void SetSpinRange(int id, int low, int high) override { spinRanges[id] = {low, high}; }
  // Sets the number alone: it is not brought into the range and the box beside the spinner is not
  // written, which Spin does for a user's click.
  void SetSpinValue(int id, int value) override { spinValues[id] = value; }
  // A spinner click: the value moves within its range, shows in its box (buddy) and notifies.
  void Spin(DialogHandler& h, int id, int buddy, int step) {
    // A spinner without a range of its own runs from 0 to 100. The count check keeps
    // spinRanges[id] from creating the range 0 to 0, which would pin the value at 0.
    auto range = spinRanges.count(id) ? spinRanges[id] : std::pair<int, int>{0, 100};
    int v = spinValues[id] + step;
    // With the range 1 to 10 and the value 10, a step of 1 gives 11, which is stored as 10. The
    // box is rewritten and the notification sent even though the value did not change.
    spinValues[id] = v < range.first ? range.first : v > range.second ? range.second : v;
    // The box is filled in before the notification, so a handler may read the value from either
    // control. Its change sends no kEditChange.
    texts[buddy] = std::to_string(spinValues[id]);
    h.OnNotify(*this, id, kSpinChange);
  }
  void SetStatusParts(int id, const std::vector<int>& edges) override { statusParts[id] = edges; }
  void SetStatusPart(int id, int part, const std::string& t) override { statusTexts[id][part] = t; }
  void SetStatusPartIcon(int id, int part, const std::string& icon) override { statusIcons[id][part] = icon; }
  void SetWindowSize(int w, int h) override { windowSize = {w, h}; }
  // The client area of a window with a 3-pixel frame and a 23-pixel caption.
  void ClientSize(int& w, int& h) override { w = windowSize.first - 6, h = windowSize.second - 29; }
  // The row is kept as given, without a look at the size of the list, and scrolling counts as a
  // paint though not as a change of the rows.
  void SetListTopRow(int id, int row) override { listTop[id] = row, Drawn(id); }
  // Every change of a list's rows, counted: a whole refill (ClearList or SetListRows) and a
  // change of one row; and its paints: each change made while the list is not held, and each
  // letting go of it.
  void SetListRows(int id, const std::vector<std::string>& rows) override {
    // New rows drop every selection, the single one and the multiple one, so a caller that wants
    // to keep it must select again afterwards.
    lists[id] = rows, listSelection[id] = -1, rowsSelected[id].clear();
    ++listRefills[id], Drawn(id);
  }
  void SetListRow(int id, int row, const std::string& t) override {
    // A row outside the list changes nothing and counts as neither a row change nor a paint.
    if (row < 0 || row >= int(lists[id].size())) return;
    lists[id][size_t(row)] = t;
    ++listRowChanges[id], Drawn(id);
  }
  void DeleteListRow(int id, int row) override {
    if (row < 0 || row >= int(lists[id].size())) return;
    lists[id].erase(lists[id].begin() + row);
    if (listSelection.count(id)) {
      int& selected = listSelection[id];
      // The selection stays with its row: with row 4 selected, deleting row 2 moves it to 3,
      // deleting row 4 clears it to -1, and deleting row 5 leaves it at 4.
      selected = selected == row ? -1 : selected > row ? selected - 1 : selected;
    }
    ++listRowChanges[id], Drawn(id);
  }
  void HoldListDrawing(int id, bool held) override {
    // Holds do not nest: holding twice puts the id in the set once, and the first letting go
    // releases it. Letting go of a list that is not held counts no paint.
    if (held) heldLists.insert(id);
    else if (heldLists.erase(id)) ++listPaints[id];
  }
  void Drawn(int id) {
    // Called by the methods that change what a list shows. Changes made during a hold are not
    // counted one by one; they come down to the single paint that HoldListDrawing adds at the end.
    if (!heldLists.count(id)) ++listPaints[id];
  }
  std::map<int, int> listRefills, listRowChanges, listPaints;
  std::set<int> heldLists;
  void SetListRowColor(int id, int row, Color c) override { rowColors[id][row] = c; }
  // Answers with the next of colorPicks (cancelled when none is left), keeping what it was
  // shown.
  bool ChooseColor(Color& c, Color (&custom)[16]) override {
    // The starting colour and the custom colours are noted before the answer is looked up, so a
    // test can check them for a cancelled dialog as well.
    colorDialogStarts.push_back(c);
    for (int i = 0; i < 16; ++i) customSeen[i] = custom[i];
    if (colorPicks.empty()) return false;
    c = colorPicks.front();
    colorPicks.erase(colorPicks.begin());
    custom[0] = c;  // as if the user had added it to the custom colours
    return true;
  }
  void BringToFront() override { ++broughtToFront; }

  // What a user does, with the notification the control would send.
  void Type(DialogHandler& h, int id, const std::string& t) {
    // The whole text is replaced, not appended to, and cut to the limit in bytes as the control
    // would do: with a limit of 5, "abcdefg" becomes "abcde". SetText does not apply the limit.
    texts[id] = limits.count(id) ? t.substr(0, size_t(limits[id])) : t;
    h.OnNotify(*this, id, kEditChange);
  }
  void Click(DialogHandler& h, int id) { h.OnCommand(*this, id); }
  // A click on a check box.
  void Tick(DialogHandler& h, int id) {
    // The box changes before the command is sent, so a handler that asks Checked(id) gets the new
    // state. Click sends the command alone and leaves checked as it was.
    checked[id] = !checked[id];
    h.OnCommand(*this, id);
  }
  void PickRow(DialogHandler& h, int id, int row) {
    // Going through SelectListRow means that a row outside the list ends as no selection, and that
    // the pick counts as a paint. The notification is sent in either case.
    SelectListRow(id, row);
    h.OnNotify(*this, id, kListSelChange);
  }
  void PickTab(DialogHandler& h, int id, int index) {
    // Set before the notification, so that SelectedTab already answers with the new tab inside the
    // handler.
    selectedTab[id] = index;
    h.OnNotify(*this, id, kTabSelChange);
  }

  std::map<int, std::string> texts;
  // A control that was never enabled or disabled has no entry, and enabled[id] then reads false; a
  // test that must tell this from a disabled control has to look with count(id) first.
  std::map<int, bool> enabled, checked;
  std::map<int, std::string> playing;
  std::map<int, std::vector<std::string>> lists;
  std::map<int, int> listSelection, limits;
  std::map<int, unsigned> timers;
  std::map<int, bool> hidden;
  struct Place {
    int x, y, width, height;
  };
  std::map<int, Place> places;
  std::map<int, std::pair<Color, Color>> colors;
  std::map<int, DialogFont> fonts;
  std::map<int, std::string> icons, bitmaps, tabStrips, links;
  std::map<int, std::vector<std::string>> tabs;
  std::map<int, int> selectedTab, redraws;
  std::map<int, std::pair<std::string, std::string>> balloons;
  std::vector<std::pair<int, int>> flashes;
  std::set<int> scrolledToEnd;
  std::map<int, std::vector<std::pair<std::string, int>>> columns;
  std::map<int, std::vector<std::vector<std::string>>> viewRows;
  std::map<int, int> progress, spinValues;
  std::map<int, std::pair<Color, Color>> progressColors;
  std::map<int, std::string> progressTexts;
  std::map<int, std::pair<int, int>> spinRanges;
  std::map<int, std::map<int, Color>> rowColors;
  std::vector<Color> colorPicks, colorDialogStarts;
  Color customSeen[16] = {};
  std::pair<int, int> windowSize{0, 0};
  int broughtToFront = 0;
  int focus = 0, result = 0, opacity = 255;
  bool closed = false, centered = false, centeredOnScreen = false;
  std::map<int, std::vector<int>> statusParts;
  std::map<int, std::map<int, std::string>> statusTexts, statusIcons;
  std::map<int, int> listTop;
  // While this is null, Close only records its result. The handler is not owned and has to live
  // until the first Close, which calls it.
  DialogHandler* modelessHandler = nullptr;  // set for modeless windows
};

// The main window as seen by the program. A call that sets a state overwrites the last value,
// while calls whose number or order matters are counted, like pumps, or appended, like toolbars
// and animations. Dialogs opened on it are FakeDialog objects that onDialog or the modeless list
// hands to the test.
class FakeWindow : public MainWindow {
 public:
  void SetTitle(const std::string& t) override { title = t; }
  int MessageBox(const std::string& text, const std::string& caption, unsigned style,
                 bool owned) override;
  std::string OpenFileDialog(const FileDialog& request) override;
  std::string SaveFileDialog(const FileDialog& request) override;
  int RunModalDialog(const DialogLayout& layout, DialogHandler& handler) override;
  DialogHost* ShowModelessDialog(const DialogLayout& layout, DialogHandler& handler) override;
  void SetTimer(int id, unsigned ms) override { timers[id] = ms; }
  void KillTimer(int id) override { timers.erase(id); }
  void SetPointer(Pointer p) override { pointer = p; }
  void SetMenuBar(const std::vector<MenuEntry>& m) override { menus = m; }
  void SetAccelerators(const std::vector<Accelerator>& t) override { accelerators = t; }
  void CreateToolbar(const ToolbarLayout& l) override { toolbars.push_back(l); }
  int TrackPopupMenu(const std::vector<MenuEntry>& items, int x, int y) override;
  // A fixed work area starting at 0, 0, so that placements computed from it come out the same on
  // every machine.
  void WorkArea(int& l, int& t, int& w, int& h) override { l = 0, t = 0, w = 1280, h = 994; }
  // Takes a size but stores edges, which is what WindowRect hands back: left 10, top 20, width 300
  // and height 200 are kept as 10, 20, 310, 220.
  void PlaceWindow(int l, int t, int w, int h) override { rect[0] = l, rect[1] = t, rect[2] = l + w, rect[3] = t + h; }
  void AddTrayIcon(const std::string& tip) override { trayIcon = true, trayTip = tip; }
  // The tip stays in trayTip, so a test can still read it after the icon has gone.
  void RemoveTrayIcon() override { trayIcon = false; }
  void AnimateCaption(bool toCorner) override { animations.push_back(toCorner); }
  // Full opacity set this way still leaves the window layered; only RemoveOpacity clears that, so
  // the two ways of being opaque can be told apart.
  void SetOpacity(int alpha) override { opacity = alpha, layered = true; }
  void RemoveOpacity() override { layered = false, opacity = 255; }
  void CursorPos(int& x, int& y) override { x = cursor[0], y = cursor[1]; }
  void SetTopmostWindow(bool on) override { topmost = on; }
  int RegisterHotkey(const std::string& atom, int mod, int vk, bool& ok) override {
    // The request is noted whether or not it succeeds, so a test can see which combination was
    // tried.
    hotkeyAtom = atom, hotkeyMod = mod, hotkeyVk = vk;
    // Two ways to refuse: hotkeyOk false turns down every combination, and an entry in
    // hotkeysTaken turns down just that one. Its pairs are modifiers first, then key.
    ok = hotkeyOk && !hotkeysTaken.count({mod, vk});
    // A refused registration also empties what was held before, so hotkeyHeld shows the outcome of
    // the latest call alone.
    hotkeyHeld = ok ? std::pair<int, int>{mod, vk} : std::pair<int, int>{0, 0};
    // The id comes back for a refused combination too, so the caller has to go by ok and not by
    // the id.
    return hotkeyId = 0xC001;
  }
  void UnregisterHotkey(int id) override {
    // An id other than the current one is ignored, so a late call with a stale id does not release
    // the combination.
    if (id == hotkeyId) hotkeyId = 0, hotkeyHeld = {0, 0};
  }
  // Combinations (modifiers, key) another program holds.
  std::set<std::pair<int, int>> hotkeysTaken;
  // What the system holds for the program: (modifiers, key), (0, 0) for nothing.
  std::pair<int, int> hotkeyHeld{0, 0};
  void AttachStatusTip(const std::string& t, const std::string& text) override { tipTitle = t, tipText = text; }
  void PumpMessages() override { ++pumps; }
  void ShowMainWindow(bool shown) override { mainShown = shown; }
  void Activate() override { ++activations; }
  void SetFocus(int id) override { focus = id; }
  void ShowControl(int id, bool shown) override { visible[id] = shown; }
  void MoveControl(int id, int x, int y, int w, int h) override { rects[id] = {x, y, w, h}; }
  void ClientSize(int& w, int& h) override { w = clientWidth, h = clientHeight; }
  void Invalidate() override { ++invalidations; }
  bool IsMinimized() override { return minimized; }
  bool KeyDown(int vk) override { return keysDown.count(vk) > 0; }
  // The button shadow has a grey of its own and every other index is white, so a test can tell
  // whether that index was asked for.
  Color SystemColor(int index) override { return index == kColorBtnShadow ? Rgb(160, 160, 160) : Rgb(255, 255, 255); }
  void SetBackgroundColor(Color c) override { background = c; }
  void SetMenuBarColor(Color c) override { menuBar = c; }
  void RefreshToolbars() override { ++toolbarRefreshes; }
  void WindowRect(int& l, int& t, int& r, int& b) override { l = rect[0], t = rect[1], r = rect[2], b = rect[3]; }
  void SetControlText(int id, const std::string& t) override { texts[id] = t; }
  std::string ControlText(int id) override { return texts[id]; }
  void SetEditColors(int id, Color text, Color back) override { editColors[id] = {text, back}; }
  void SelectAllText(int id) override { selectAll.insert(id); }
  void SetStatusText(int part, const std::string& t) override { status[part] = t; }
  void SetStatusIcon(int part, const std::string& icon) override { statusIcon[part] = icon; }
  void SetStatus(int part, const std::string& icon, const std::string& t) override {
    // Writes the same two maps as SetStatusText and SetStatusIcon, so a test need not know which
    // of the calls the program chose.
    statusIcon[part] = icon, status[part] = t;
  }
  void SetStatusBackground(Color c) override { statusBack = c; }
  void PaintStatusProgress(int percent, Color fill, Color rest) override;
  int StatusBarHeight() override { return 20; }
  void EnableMenuItem(int cmd, bool on) override { menuEnabled[cmd] = on; }
  void EnableTopMenu(int pos, bool on) override { topMenuEnabled[pos] = on; }
  void CheckMenuItem(int cmd, bool on) override { menuChecked[cmd] = on; }
  void EnableButton(int cmd, bool on) override { buttonEnabled[cmd] = on; }
  void CheckButton(int cmd, bool on) override { buttonChecked[cmd] = on; }
  // Answers from what CheckButton stored, and false for a button that was never checked.
  bool ButtonChecked(int cmd) override { return buttonChecked[cmd]; }
  void SetButtonImage(int cmd, int image) override { buttonImage[cmd] = image; }

  // Whether a shown message's caption is the error-info caption.
  int ErrorBoxes() const;

  std::string title;
  // Runs while a modal dialog is shown (a test presses buttons and fires timers here).
  std::function<void(DialogHost&, DialogHandler&)> onDialog;
  std::vector<std::string> dialogCaptions;
  // Modeless windows shown, in order; each stays until the test drops it.
  std::vector<std::unique_ptr<FakeDialog>> modeless;
  std::vector<DialogHandler*> modelessHandlers;  // the handler of each, in the same order
  // The end of the program for the modeless windows still open.
  void CloseModeless() {
    // The objects stay in modeless after closing, so a test can go on reading them. An OnDestroy
    // handler must not add or remove modeless windows here, as that would invalidate the loop over
    // the vector.
    for (auto& d : modeless) d->Close(kIdCancel);
  }
  std::vector<ShownMessage> messages;
  std::vector<bool> ownedBoxes;  // per message: owned by the main window
  std::deque<int> messageAnswers;  // default answer: OK / Yes
  std::vector<FileDialog> dialogs;
  std::deque<std::string> dialogAnswers;  // default: cancelled
  // Run inside a file dialog and inside a message box, before they answer (a hand-over
  // arriving meanwhile).
  std::function<void()> duringFileDialog, duringBox;
  std::map<int, unsigned> timers;
  Pointer pointer = Pointer::kArrow;
  bool mainShown = true;
  int pumps = 0;
  bool trayIcon = false, layered = false, topmost = false, hotkeyOk = true;
  std::string trayTip, hotkeyAtom, tipTitle, tipText;
  std::vector<bool> animations;
  int opacity = 255, cursor[2] = {0, 0}, hotkeyMod = 0, hotkeyVk = 0, hotkeyId = 0;
  std::vector<MenuEntry> menus;
  std::vector<Accelerator> accelerators;
  std::vector<ToolbarLayout> toolbars;
  std::vector<std::vector<MenuEntry>> popups;
  std::deque<int> popupAnswers;  // default: nothing chosen
  struct Point { int x, y; };
  std::vector<Point> popupPositions;
  std::set<int> keysDown;
  int activations = 0, invalidations = 0, focus = 0;
  std::map<int, bool> visible;
  struct Rect { int x, y, w, h; };
  std::map<int, Rect> rects;
  int clientWidth = 384, clientHeight = 342;
  bool minimized = false;
  // Left, top, right and bottom, not a size: the window starts as 400 by 400 at 100, 100.
  int rect[4] = {100, 100, 500, 500};
  std::map<int, std::string> texts;
  std::map<int, std::pair<Color, Color>> editColors;
  std::set<int> selectAll;
  std::map<int, std::string> status, statusIcon;
  Color statusBack = kDefaultColor;
  std::vector<int> progressSteps;
  std::map<int, bool> menuEnabled, topMenuEnabled, menuChecked, buttonEnabled, buttonChecked;
  std::map<int, int> buttonImage;
  Color background = 0, menuBar = 0;
  int toolbarRefreshes = 0;
};

// The colour list as a vector of rows and one selected index. The row methods defined here check
// the index through Valid, so a bad row reads as empty text or colour 0 and a write to it does
// nothing.
class FakeList : public ColorList {
 public:
  // Only the number is noted; no rows are created and Count stays the same.
  void Reserve(int n) override { reserved = n; }
  void SetRedraw(bool on) override { redraw = on; }
  void Clear() override { rows.clear(), selected = -1; }
  int Count() override { return int(rows.size()); }
  void AddRow(const std::string& t, Color c) override { rows.push_back({t, c}); }
  void InsertRow(int row, const std::string& t, Color c) override;
  void DeleteRow(int row) override;
  std::string RowText(int row) override { return Valid(row) ? rows[row].text : ""; }
  Color RowColor(int row) override { return Valid(row) ? rows[row].color : 0; }
  void SetRowColor(int row, Color c) override { if (Valid(row)) rows[row].color = c; }
  int Selected() override { return selected; }
  // A row outside the list clears the selection, so Select(-1) is the way to select nothing.
  void Select(int row) override { selected = Valid(row) ? row : -1; }
  void SetColors(Color b, Color t, Color sb, Color st) override { back = b, text = t, selBack = sb, selText = st; }
  // Follows the background of the latest SetColors, and is white until then.
  Color DefaultRowColor() override { return back; }
  void SetTopRow(int row) override { topRow = row; }
  int topRow = 0;

  struct Row { std::string text; Color color; };
  std::vector<Row> rows;
  int selected = -1, reserved = 0;
  bool redraw = true;
  Color back = 0xFFFFFF, text = 0, selBack = 0, selText = 0;

 private:
  bool Valid(int row) const { return row >= 0 && row < int(rows.size()); }
};

// Positions count CR LF as two characters, as the page control does.
class FakePage : public Page {
 public:
  void SetText(const std::string& t) override {
    // The selection and the scroll position are reset before changed runs, so the callback finds
    // the page in its final state. It also runs when the new text equals the old one.
    text = t, selStart = selEnd = 0, firstLine = 0;
    if (changed) changed();
  }
  std::string Text() override { return text; }
  int TextLength() override { return int(text.size()); }
  void GetSelection(int& s, int& e) override { s = selStart, e = selEnd; }
  void SetSelection(int s, int e) override;
  int LineFromChar(int position) override;
  int LineIndex(int line) override;
  // Kept as given; neither this nor ScrollLines compares the line with the number of lines in the
  // text.
  void ScrollToLine(int line) override { firstLine = line; }
  void SetColors(Color t, Color b) override { textColor = t, backColor = b; }
  // Counts the call and leaves the text alone, so a test checks that undo was asked for, not what
  // it brought back.
  void Undo() override { ++undos; }
  void Cut() override;
  void Copy() override;
  void Paste() override;
  void ReplaceSelection(const std::string& t) override;
  std::string SelectedText() override;
  void HideSelection(bool hide) override { selectionHidden = hide; }
  void ScrollLines(int lines) override { firstLine += lines; }
  int LineLength(int position) override;
  // Letters fold for ASCII only unless matchCase, as the rich edit under Wine does.
  int FindText(const std::string& t, int from, bool matchCase) override;
  void SetRedraw(bool on) override { redraw = on; }
  void ShowSelection() override { selectionShown = true; }

  bool redraw = true, selectionShown = false;
  // Borrowed, not owned: the string has to outlive the page's use of it.
  std::string* clipboard = nullptr;  // the desktop's, when set
  // When set, called for every change of the text, the program's own included, as the rich
  // edit under Wine reports them.
  std::function<void()> changed;
  int undos = 0;
  bool selectionHidden = false;
  std::string text;
  int selStart = 0, selEnd = 0, firstLine = 0;
  Color textColor = 0, backColor = 0xFFFFFF;
};

// The desktop services, with each request recorded before its answer is given, so that refused and
// cancelled ones can be checked too. The answers are fixed members, except for the folder browser,
// which takes its from a queue.
class FakeDesktop : public Desktop {
 public:
  bool SetClipboardText(const std::string& t) override {
    // A busy clipboard keeps its earlier text and flag, so a test can check that nothing was lost.
    if (clipboardBusy) return false;
    // An empty text turns the flag off here, whereas PutClipboardText turns it on for any text.
    clipboard = t, clipboardHasText = !t.empty();
    return true;
  }
  bool PutClipboardText(const std::string& t) override {
    clipboard = t, clipboardHasText = true;
    return true;
  }
  bool ShellOpen(const std::string& target) override { opened.push_back(target); return shellOpenAnswer; }
  // Recorded as the viewer's own "file::/page" form.
  bool OpenHelpAt(const std::string& file, const std::string& page) override {
    opened.push_back(file + "::/" + page);
    return shellOpenAnswer;
  }
  bool RunProgram(const std::string& program, const std::string& argument) override {
    runs.push_back({program, argument});
    return true;
  }
  bool ChooseFontDialog(FontChoice& font) override {
    // Noted before font is overwritten, so this is the choice the dialog started with.
    fontDialogs.push_back(font);
    // Without an answer the dialog counts as cancelled and the caller's font is left as it was.
    if (!fontAnswer) return false;
    font = *fontAnswer;
    return true;
  }
  bool PrintText(const std::string& t, const std::string& document, int margin) override {
    printed.push_back({t, document, margin});
    return printAnswer;
  }
  void SetViewFont(const FontChoice& font) override { viewFont = font; }
  std::string BrowseForFolder(const std::string& caption, const std::string& prompt,
                              const std::string& start) override {
    folderBrowsers.push_back({caption, prompt, start});
    if (folderAnswers.empty()) return "";
    std::string answer = folderAnswers.front();
    folderAnswers.pop_front();
    return answer;
  }
  bool ShowFileProperties(const std::string& path) override {
    propertySheets.push_back(path);
    return true;
  }

  std::string clipboard;
  bool clipboardHasText = false;  // an empty text is a text too
  bool clipboardBusy = false;     // held open by another program: nothing is set
  std::vector<std::string> opened;
  bool shellOpenAnswer = true;  // false: the shell could not open it (set the kernel's error)
  std::vector<std::pair<std::string, std::string>> runs;
  std::vector<FontChoice> fontDialogs;
  // Borrowed, and not used up: the same answer serves every font dialog until the test changes it,
  // and it must stay alive that long.
  const FontChoice* fontAnswer = nullptr;
  struct Print { std::string text, document; int margin; };
  std::vector<Print> printed;
  bool printAnswer = true;
  FontChoice viewFont;
  struct Browse { std::string caption, prompt, start; };
  std::vector<Browse> folderBrowsers;
  std::deque<std::string> folderAnswers;  // default: cancelled
  std::vector<std::string> propertySheets;
};

}  // namespace qm::test
