// The thin layer between the program's logic and the system: small interfaces, one real
// implementation under platform/win32 and one test implementation under tests/support.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qm {

// Windows colour value: red + 256 * green + 65536 * blue.
using Color = uint32_t;
constexpr Color Rgb(int r, int g, int b) { return Color(r) | (Color(g) << 8) | (Color(b) << 16); }
// Marks "the system's default colour" where a colour may be reset.
constexpr Color kDefaultColor = 0xFFFFFFFFu;

// Windows error codes the logic sets itself when a failure is not a system call's.
constexpr uint32_t kErrorFileNotFound = 2;
constexpr uint32_t kErrorInvalidData = 13;
constexpr uint32_t kErrorHandleEof = 38;
constexpr uint32_t kErrorFileTooLarge = 223;
constexpr uint32_t kErrorWriteFault = 29;

constexpr int kColorBtnShadow = 16;
constexpr int kColorBtnHighlight = 20;

constexpr uint32_t kInvalidAttributes = 0xFFFFFFFFu;
constexpr uint32_t kAttrReadOnly = 0x1;
constexpr uint32_t kAttrDirectory = 0x10;

// Files by Windows path ("C:\Pads\Work.qmz", or relative to the current directory).
// Every call that fails leaves the system's error code for Kernel::LastError.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Reads at most maxBytes from the start of the file into data. False when the file
  // cannot be opened or read.
  virtual bool ReadFile(const std::string& path, std::string& data, uint64_t maxBytes) = 0;
  // Creates the file anew (truncating an existing one), writes data, flushes it to the
  // device and closes it. False on any failure; a partly written file may remain.
  virtual bool WriteFile(const std::string& path, const std::string& data) = 0;
  // Renames from over to, replacing to atomically when it exists.
  // A target another program holds open for a moment is retried for about half a second.
  virtual bool ReplaceFile(const std::string& from, const std::string& to) = 0;
  virtual bool DeleteFile(const std::string& path) = 0;
  // Copies src to dst, replacing dst when it exists.
  virtual bool CopyFile(const std::string& src, const std::string& dst) = 0;
  // Size in bytes, or -1 when the file cannot be found.
  virtual int64_t FileSize(const std::string& path) = 0;
  // Attribute bits, or kInvalidAttributes when nothing of that name exists.
  virtual uint32_t GetAttributes(const std::string& path) = 0;
  virtual bool SetAttributes(const std::string& path, uint32_t attributes) = 0;
  // The process's current directory, without a trailing "\" (except for a drive root).
  virtual std::string GetCurrentDir() = 0;
  virtual bool SetCurrentDir(const std::string& path) = 0;
};

// A local date and time as the system gives it.
struct LocalTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// Process-wide services of the kernel and shell.
class Kernel {
 public:
  virtual ~Kernel() = default;
  virtual uint32_t LastError() = 0;
  virtual void SetLastError(uint32_t code) = 0;
  // The system's message text for an error code, as the system gives it.
  virtual std::string ErrorText(uint32_t code) = 0;
  // Folder of the executable, with a trailing "\".
  virtual std::string ProgramFolder() = 0;
  // Process priority class: high while true, normal otherwise.
  virtual void SetHighPriority(bool high) = 0;
  // Milliseconds since the system started.
  virtual uint32_t TickCount() = 0;
  // Whether a named mutex exists; CreateOwnedMutex makes one held for the life of the process.
  virtual bool MutexExists(const std::string& name) = 0;
  virtual void CreateOwnedMutex(const std::string& name) = 0;
  // Sends the drop-files message (563, parameters 1 and 0) to the first top-level window whose
  // title contains text (letter case ignored) and waits until it is handled, but at most about
  // 5 s (less when that window does not answer). A copy started at the same instant may not
  // have its window yet: it is waited for, about 5 s at most; false when none came.
  virtual bool SendDropToPeer(const std::string& titlePart) = 0;
  // Gives unused memory back to the system (working-set trim).
  virtual void TrimWorkingSet() = 0;
  // Makes fresh memory resident in one go, ahead of its first use (nothing when it cannot).
  virtual void BringIn(void* memory, size_t bytes) = 0;
  // The system's short byte-size text ("45.2 KB").
  virtual std::string ByteSizeText(int64_t bytes) = 0;
  // The current local date or time by the system's formatter with a picture such as
  // "dddd',' dd MMMM yyyy" or "HH':'mm" (names in the user's language).
  virtual std::string FormatDate(const std::string& picture) = 0;
  virtual std::string FormatTime(const std::string& picture) = 0;
  // The current local date and time.
  virtual LocalTime LocalNow() = 0;
};

// Mouse pointers of the main window.
enum class Pointer { kArrow, kWait };

// Message box results and styles, as Windows numbers them.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
constexpr int kIdYes = 6;
constexpr int kIdNo = 7;
constexpr unsigned kMbInfoOk = 0x50;
constexpr unsigned kMbQuestionYesNo = 0x24;
constexpr unsigned kMbQuestionYesNoCancel = 0x23;
constexpr unsigned kMbInfoYesNo = 0x54;

// A file dialog request. filter uses "|" between its parts, as the program stores it.
struct FileDialog {
  std::string title;
  std::string filter;
  std::string defaultExt;
  std::string initialDir;   // empty: the system's choice
  std::string initialName;  // proposed file name
};

// Dialogs are declared as a table of controls plus one handler. Positions and sizes are
// dialog units, or pixels of the client area when the layout says so.
enum class ControlKind {
  kButton,
  kDefaultButton,  // pressed by Enter
  kHiddenButton,   // invisible; the table's id 2 "Escape Close" lets Esc close the dialog
  kLabel,
  kCenteredLabel,
  kAnimation,  // AVI player, see PlayAnimation
  kEdit,
  kMultiLineEdit,  // with a vertical scroll bar
  kCheckBox,       // ticks itself when clicked
  kRadioButton,    // selects itself when clicked; kGroupStart on the first of each group
  kGroupBox,
  kListBox,  // text rows; reports kListSelChange and kListDoubleClick
  kIcon,     // shows the icon resource named by the text, centred
  kEtchedLine,
  kEtchedVerticalLine,
  kTab,           // tab control; pages come from SetTabs, a new selection reports kTabSelChange
  kHotkey,        // hotkey field; every change reports kEditChange
  kBitmapButton,  // flat push button showing the bitmap resource named by the text
  kGauge,         // a bar filled in the colours SetColors gives (a flat, inert surface)
  kPaintBox,      // a surface the handler paints whole in OnPaint
  kBitmap,        // a static showing the bitmap resource named by the text; kNotify: a press reports a click
  // Report list views (DialogLists), progress bars and spinners (DialogRanges).
  kListView,     // report view, single full-row selection always shown, grid lines, no header clicks
  kProgressBar,  // vertical, smooth, range 0..100
  kUpDown,       // spinner bound to the control before it in the table; reports kSpinChange
  kStatusBar,     // status bar along the bottom edge (DialogStatusBar)
  kColorList,     // a list box whose rows each have their own background (SetListRowColor)
  kMarkedList,    // a list box of text rows, each with one part marked (SetMarkedRows); as kListBox it
                  // reports kListSelChange and kListDoubleClick
};

// Traits of a control, as bits.
constexpr unsigned kGroupStart = 1;  // starts a group for Tab and the arrow keys
constexpr unsigned kReadOnly = 2;    // edits
constexpr unsigned kFlatBorder = 4;  // edits and lists: a thin line instead of the sunken edge
constexpr unsigned kNotify = 8;      // labels: a click is reported as a command
constexpr unsigned kNoWrap = 16;     // labels: one line, clipped
constexpr unsigned kPushLike = 32;   // check boxes and radio buttons drawn as push buttons
// Traits of the AES front-end's controls (high bits, clear of the ones above).
constexpr unsigned kMaskedInput = 1u << 8;    // edits: typed characters are masked
constexpr unsigned kMultiSelect = 1u << 9;  // list boxes: each click toggles a row
constexpr unsigned kDigitsOnly = 1u << 10; // edits: the keyboard types digits only (a paste may not be)
constexpr unsigned kListKeys = 1u << 11;    // edits: Up and Down are reported (kEditLineUp, kEditLineDown)
                                            // instead of reaching the box

struct DialogFont {
  const char* face = "Tahoma";
  int points = 8;
  int weight = 400;  // 700 bold
  bool underline = false;
};
constexpr DialogFont kTahoma8{"Tahoma", 8, 400, false};
constexpr DialogFont kTahoma8Bold{"Tahoma", 8, 700, false};

// Where a control's text and background colours come from.
enum class ColorRole {
  kSystem,  // the control's own (window colours for edits and lists, button colours else)
  kButton,  // the system's button text on button face
  kInput,   // the layout's input colours (the theme's PageText on PageBack)
};

struct DialogControl {
  int id;  // unique within the dialog
  ControlKind kind;
  std::string text;
  int x, y, width, height;
  DialogFont font = kTahoma8;
  ColorRole colors = ColorRole::kSystem;
  // Hover inversion: text and background colours swap while the pointer is over it.
  bool hover = false;
  unsigned flags = 0;
};

struct DialogLayout {
  std::string caption;
  int width, height;  // client area
  bool titleBar = true;
  std::vector<DialogControl> controls;
  bool pixels = false;       // positions and sizes are client-area pixels
  std::string icon = "";          // caption icon resource; empty for none
  std::string iconProperty = "";  // window property that holds the icon too; empty for none
  Color inputText = 0, inputBack = 0xFFFFFF;  // ColorRole::kInput
  bool owned = false;  // modeless: owned by the main window, so kept above it and minimized with it
};

// Notification codes a control reports besides a click (Windows' numbers).
constexpr int kListSelChange = 1;
constexpr int kListDoubleClick = 2;
constexpr int kEditChange = 0x300;
constexpr int kEditSetFocus = 0x100;  // the edit box received the focus
constexpr int kEditMaxText = 0x501;  // input refused at the limit
constexpr int kTabSelChange = -551;
// Sent by a hyperlink label to its dialog when the pointer starts and stops hovering over it.
constexpr int kLinkHover = 36864;
constexpr int kLinkLeave = 36865;
// A spinner (kUpDown) changed its value; its edit box already shows the new number.
constexpr int kSpinChange = -722;
// Up or Down pressed in an edit box with kListKeys.
constexpr int kEditLineUp = 0x7001;
constexpr int kEditLineDown = 0x7002;

// A kMarkedList row: its text, and the bytes of it drawn in the mark's colours.
struct MarkedRow {
  std::string text;
  int markStart = 0, markLength = 0;
};
// A kMarkedList's colours; a mark is drawn in the selection's colours, inverted on the
// selected row.
struct MarkedRowColors {
  Color text = 0, back = 0xFFFFFF, selectedText = 0xFFFFFF, selectedBack = 0;
};

class Canvas;

// The controls of a dialog beyond the plain ones, in facets: a host has the facets of the
// controls its layouts use (the Win32 host has them all, a test fake those its dialogs use).
// A handler takes a facet from the host when its layout has such controls; a host without it
// gives nullptr. Controls are addressed by id; an unknown id does nothing.

// List boxes (kListBox, kColorList, kMarkedList) and list views (kListView).
class DialogLists {
 public:
  virtual ~DialogLists() = default;
  // List boxes: rows in order; ListSelected is -1 without a selection; selecting by
  // program does not notify; SelectListRow(id, -1) clears the selection.
  virtual void ClearList(int id) = 0;
  virtual void AddListRow(int id, const std::string& text) = 0;
  virtual int ListSelected(int id) = 0;
  virtual void SelectListRow(int id, int row) = 0;
  // Lists with kMultiSelect: the selected rows in order, and every row (de)selected at once.
  virtual std::vector<int> SelectedListRows(int id) = 0;
  virtual void SelectAllListRows(int id, bool selected) = 0;
  // Scrolls a list box so that row is its top row.
  virtual void SetListTopRow(int id, int row) = 0;
  // List boxes changed in place: every row replaced (no selection after it), one row's text
  // replaced (the selection kept), one row deleted (the rows below move up; a selection below
  // follows its row, one on it is cleared).
  virtual void SetListRows(int id, const std::vector<std::string>& rows) = 0;
  virtual void SetListRow(int id, int row, const std::string& text) = 0;
  virtual void DeleteListRow(int id, int row) = 0;
  // While held, a list box draws none of its changes (rows, selection, scrolling); let go, it
  // is repainted once.
  virtual void HoldListDrawing(int id, bool held) = 0;
  // A kColorList row's background; its text is drawn in black or white, whichever reads.
  virtual void SetListRowColor(int id, int row, Color color) = 0;
  // List views: columns as (heading, width in pixels), then rows of cells appended in order.
  virtual void SetListColumns(int id, const std::vector<std::pair<std::string, int>>& columns) = 0;
  // Replaces a kMarkedList's rows (none selected) and sets its colours.
  virtual void SetMarkedRows(int id, std::vector<MarkedRow> rows, const MarkedRowColors& colors) = 0;
  virtual void AddListViewRow(int id, const std::vector<std::string>& cells) = 0;
};

// Progress bars (kProgressBar) and spinners (kUpDown): controls that show a number in a range.
class DialogRanges {
 public:
  virtual ~DialogRanges() = default;
  // Progress bars: the position (clamped to 0..100), bar and background colours, and a text
  // drawn centred over the bar in black by the bar's own painting (empty: none).
  virtual void SetProgress(int id, int position) = 0;
  virtual void SetProgressColors(int id, Color bar, Color back) = 0;
  virtual void SetProgressText(int id, const std::string& text, const DialogFont& font) = 0;
  // Spinners: range and value (the value also goes into the bound edit box).
  virtual void SetSpinRange(int id, int low, int high) = 0;
  virtual void SetSpinValue(int id, int value) = 0;
};

// Status bars (kStatusBar): the parts' right edges in client pixels (-1: the right edge);
// the bar follows the window's width. Text and icon resource per part.
class DialogStatusBar {
 public:
  virtual ~DialogStatusBar() = default;
  virtual void SetStatusParts(int id, const std::vector<int>& rightEdges) = 0;
  virtual void SetStatusPart(int id, int part, const std::string& text) = 0;
  virtual void SetStatusPartIcon(int id, int part, const std::string& icon) = 0;
};

// Pointer tracking for tools that pick something on the screen.
class PointerCapture {
 public:
  virtual ~PointerCapture() = default;
  // Sends every mouse message to the dialog, wherever the pointer is, until released.
  virtual void CaptureMouse(bool on) = 0;
  // The crosshair instead of the arrow over (and, while captured, away from) the dialog.
  virtual void SetCrosshair(bool on) = 0;
  // Puts the pointer at (dx, dy) pixels from the top-left corner of a control.
  virtual void MovePointerToControl(int id, int dx, int dy) = 0;
};

// The window of a dialog that stays open beside the main window (the tool windows, the user
// themes): its caption, size and place among the other windows, and the colour dialog it owns.
class DialogFrame {
 public:
  virtual ~DialogFrame() = default;
  virtual void SetCaption(const std::string& caption) = 0;
  // Outer size of the window in pixels, its position kept, the whole window repainted (call it
  // after moving and showing controls); ClientSize gives the client area.
  virtual void SetWindowSize(int width, int height) = 0;
  virtual void ClientSize(int& width, int& height) = 0;
  // Above all other windows, or back among them.
  virtual void SetTopmost(bool on) = 0;
  // Brings the dialog back in front and active (after the main window was activated behind it).
  virtual void BringToFront() = 0;
  // Brings the window to the front and flashes its caption count times, every ms.
  virtual void Flash(int count, unsigned milliseconds) = 0;
  // The system colour dialog owned by this dialog, any colour allowed, starting from color;
  // custom holds its 16 custom colours in and out. False when cancelled.
  virtual bool ChooseColor(Color& color, Color (&custom)[16]) = 0;
};

// A dialog while it is shown: its window and the controls every layout may have (buttons,
// labels, edits, check boxes, tabs, pictures, animations), and its facets.
class DialogHost {
 public:
  virtual ~DialogHost() = default;
  virtual DialogLists* Lists() = 0;
  virtual DialogRanges* Ranges() = 0;
  virtual DialogStatusBar* StatusBar() = 0;
  virtual PointerCapture* Capture() = 0;
  virtual DialogFrame* Frame() = 0;

  // Ends a modal dialog with a result; a modeless one is destroyed.
  virtual void Close(int result) = 0;
  // Centres the dialog over its owner (the work area when the owner is hidden or
  // minimized), kept inside the work area.
  virtual void Center() = 0;
  // Centres the dialog on the screen's work area.
  virtual void CenterOnScreen() = 0;
  // Layered-window opacity of the dialog, 0..255; the owner's is not touched.
  virtual void SetOpacity(int alpha) = 0;
  // Timers of the dialog; each tick reaches DialogHandler::OnTimer. They end with it.
  virtual void SetTimer(int id, unsigned milliseconds) = 0;
  virtual void KillTimer(int id) = 0;

  virtual void SetText(int id, const std::string& text) = 0;
  virtual std::string Text(int id) = 0;
  // The most characters an edit box takes from the user.
  virtual void LimitText(int id, int characters) = 0;
  // Scrolls a multi-line edit box to its last line.
  virtual void ScrollToEnd(int id) = 0;
  // Check boxes and radio buttons.
  virtual void SetChecked(int id, bool checked) = 0;
  virtual bool Checked(int id) = 0;
  virtual void Enable(int id, bool enabled) = 0;
  virtual void Focus(int id) = 0;
  // Controls at run time. Positions are in the layout's units.
  virtual void Show(int id, bool shown) = 0;
  virtual void Move(int id, int x, int y, int width, int height) = 0;
  // Paints a control again now (a kPaintBox through DialogHandler::OnPaint).
  virtual void Redraw(int id) = 0;
  // Text and background colours of a control, in place of its colour role; kDefaultColor for
  // both gives the role back, for one keeps that one the role's. Hover inversion swaps
  // whatever is in force.
  virtual void SetColors(int id, Color text, Color back) = 0;
  virtual void SetFont(int id, const DialogFont& font) = 0;
  // Gives a control the system's icon-title font.
  virtual void UseIconTitleFont(int id) = 0;
  // The icon resource a kIcon control shows, and the bitmap resource a kBitmap control shows.
  virtual void SetIcon(int id, const std::string& resource) = 0;
  virtual void SetBitmap(int id, const std::string& resource) = 0;
  // A balloon tooltip with the information icon and a title, shown while the pointer rests
  // on the control.
  virtual void AttachBalloonTip(int id, const std::string& title, const std::string& text) = 0;
  // Hyperlink labels: an underlined label in the hot-track colour with the hand pointer
  // while hovered that opens url with the system's handler when the left button is released
  // over it; it tells the handler kLinkHover and kLinkLeave through OnNotify. Removing
  // gives back the plain label; removing twice, or a label never made, does nothing.
  virtual void MakeHyperlink(int id, const std::string& url) = 0;
  virtual void RemoveHyperlink(int id) = 0;
  // Plays an AVI resource in an animation control, repeating without end.
  virtual void PlayAnimation(int id, const std::string& resource) = 0;
  virtual void StopAnimation(int id) = 0;
  // Tab controls: the pages' texts, with images 0, 1, ... of a strip of 16 x 16 images
  // (empty: none). Selecting by program does not notify.
  virtual void SetTabs(int id, const std::vector<std::string>& texts, const std::string& imageStrip) = 0;
  virtual void SelectTab(int id, int index) = 0;
  virtual int SelectedTab(int id) = 0;
  // A kHotkey field's combination as the field took it at its key's own key-down: the key (0
  // while only modifiers are held) and the modifiers as RegisterHotkey takes them (1 Alt,
  // 2 Ctrl, 4 Shift). Setting does not notify.
  virtual void HotkeyValue(int id, int& vk, int& modifiers) = 0;
  virtual void SetHotkeyValue(int id, int vk, int modifiers) = 0;
};

class DialogHandler {
 public:
  virtual ~DialogHandler() = default;
  virtual void OnInit(DialogHost& dialog) = 0;
  // A click on a button, check box, radio button or notifying label; Esc arrives as id 2.
  virtual void OnCommand(DialogHost& dialog, int id) = 0;
  // The close box (and Alt+F4); unless a dialog says otherwise, the same as Esc.
  virtual void OnClose(DialogHost& dialog) { OnCommand(dialog, kIdCancel); }
  // Any other notification of a control (kEditChange, kListSelChange, ...).
  virtual void OnNotify(DialogHost&, int /*id*/, int /*code*/) {}
  // The pointer moved over the dialog's own surface (not over a control).
  virtual void OnMouseMove(DialogHost&) {}
  // The pointer is over a control (its id), or over the dialog itself (0).
  virtual void OnPointerOver(DialogHost&, int /*id*/) {}
  virtual void OnTimer(DialogHost&, int /*id*/) {}
  // A kPaintBox control to be painted whole, width x height pixels.
  virtual void OnPaint(DialogHost&, int /*id*/, Canvas&, int /*width*/, int /*height*/) {}
  // A modeless window is gone (after Close or at the end of the program).
  virtual void OnDestroy(DialogHost&) {}
  // The left button was released over the dialog, or anywhere while it captures the mouse.
  virtual void OnLeftButtonUp(DialogHost&) {}
  // The dialog lost the activation, or gained it; otherIsOurs tells whether the other window of
  // the change belongs to this program.
  virtual void OnActivate(DialogHost&, bool /*active*/, bool /*otherIsOurs*/) {}

  // The Esc key, told apart from a click on a control whose id is 2 (the recorder's Record);
  // unless a dialog says otherwise, the same as that click.
  virtual void OnEscape(DialogHost& dialog) { OnCommand(dialog, kIdCancel); }
};

// A menu item, a separator (command 0, empty text) or a submenu (items not empty). A negative
// command is a greyed item whose command is the number without its sign.
struct MenuEntry {
  MenuEntry() = default;
  MenuEntry(int id, std::string label, std::vector<MenuEntry> entries = {}, std::string iconName = {})
      : command(id), text(std::move(label)), items(std::move(entries)), icon(std::move(iconName)) {}
  int command = 0;
  std::string text;
  std::vector<MenuEntry> items;
  std::string icon;  // the icon resource an owner-drawn item shows, empty for none
  bool byDefault = false;  // its menu's default item
};

// Accelerator: virtual key with modifier bits 1 Alt, 2 Ctrl, 4 Shift.
struct Accelerator {
  int vk;
  int modifiers;
  int command;
};

enum class ButtonKind { kSeparator, kButton, kCheck, kDropDown };

struct ToolbarButton {
  ButtonKind kind;
  int command;
  int image;
  std::string tooltip;
};

// A toolbar from three image strips (normal, hot "_h", disabled "_d") of 16 x 16 images.
struct ToolbarLayout {
  int id;
  std::string bitmap;
  int images;
  int top;
  bool dropDownArrows;
  std::vector<ToolbarButton> buttons;
};

// The main window comes in parts, so that code (and a test's stand-in) that needs one part
// can have that part alone; MainWindow is all of them.

// The status bar (control kStatusId): two parts, 0 on the left, 1 on the right.
class MainStatusBar {
 public:
  virtual ~MainStatusBar() = default;
  virtual void SetStatusText(int part, const std::string& text) = 0;
  // Icon by resource name, e.g. "INFO_ico".
  virtual void SetStatusIcon(int part, const std::string& iconName) = 0;
  // Both at once, shown when the window next paints: unlike the two calls, which each repaint
  // the bar before they return.
  virtual void SetStatus(int part, const std::string& iconName, const std::string& text) = 0;
  virtual void SetStatusBackground(Color color) = 0;
  // Paints part 0 as a bar: the left percent of its width in fill, the rest in rest.
  virtual void PaintStatusProgress(int percent, Color fill, Color rest) = 0;
  virtual int StatusBarHeight() = 0;
  // A tooltip on the status bar (information icon, title), shown while the pointer rests there.
  virtual void AttachStatusTip(const std::string& title, const std::string& text) = 0;
};

// The menu bar, pop-up menus, accelerators and toolbars.
class MainMenus {
 public:
  virtual ~MainMenus() = default;
  // The menu bar (top-level entries with their items), attached to the window.
  virtual void SetMenuBar(const std::vector<MenuEntry>& menus) = 0;
  virtual void SetMenuBarColor(Color color) = 0;
  virtual void SetAccelerators(const std::vector<Accelerator>& table) = 0;
  // Shows a pop-up menu at client coordinates; returns the chosen command, 0 for none.
  virtual int TrackPopupMenu(const std::vector<MenuEntry>& items, int x, int y) = 0;
  // Menus: items by command number, top-level menus by position.
  virtual void EnableMenuItem(int command, bool enabled) = 0;
  virtual void EnableTopMenu(int position, bool enabled) = 0;
  virtual void CheckMenuItem(int command, bool checked) = 0;
  virtual void CreateToolbar(const ToolbarLayout& layout) = 0;
  // Hides both toolbars, repaints the window, shows them again (repaints the band).
  virtual void RefreshToolbars() = 0;
  // Toolbar buttons by command number (2 to 27).
  virtual void EnableButton(int command, bool enabled) = 0;
  virtual void CheckButton(int command, bool checked) = 0;
  virtual bool ButtonChecked(int command) = 0;
  virtual void SetButtonImage(int command, int image) = 0;
};

// The notification-area icon and the hotkey that bring the hidden window back.
class MainTray {
 public:
  virtual ~MainTray() = default;
  // The notification-area icon (kTrayIconId, message kMsgTray, "Tray_ico").
  virtual void AddTrayIcon(const std::string& tooltip) = 0;
  virtual void RemoveTrayIcon() = 0;
  // The caption animation between the window and the lower right corner of the work area.
  virtual void AnimateCaption(bool toCorner) = 0;
  // Adds a global atom of that name and registers the hotkey with its value as identifier;
  // returns the identifier (0 when the atom could not be added). ok tells the registration.
  virtual int RegisterHotkey(const std::string& atomName, int modifiers, int vk, bool& ok) = 0;
  // Unregisters the hotkey and deletes its atom.
  virtual void UnregisterHotkey(int id) = 0;
};

// The window on the desktop: where it is, whether it shows, its opacity and z-order. Screen
// pixels.
class MainFrame {
 public:
  virtual ~MainFrame() = default;
  // Work area of the desktop and placement of the main window.
  virtual void WorkArea(int& left, int& top, int& width, int& height) = 0;
  virtual void PlaceWindow(int left, int top, int width, int height) = 0;
  // Outer rectangle of the window.
  virtual void WindowRect(int& left, int& top, int& right, int& bottom) = 0;
  virtual void CursorPos(int& x, int& y) = 0;
  // Shows or hides the main window itself.
  virtual void ShowMainWindow(bool shown) = 0;
  // Brings the window to the foreground and activates it.
  virtual void Activate() = 0;
  virtual bool IsMinimized() = 0;
  // Above all non-topmost windows, or back among them; no move, size or activation.
  virtual void SetTopmostWindow(bool on) = 0;
  // Layered-window opacity 0..255; RemoveOpacity takes the layered style away again.
  virtual void SetOpacity(int alpha) = 0;
  virtual void RemoveOpacity() = 0;
};

// The window's child controls by control number.
class MainControls {
 public:
  virtual ~MainControls() = default;
  virtual void SetFocus(int controlId) = 0;
  virtual void ShowControl(int controlId, bool shown) = 0;
  virtual void MoveControl(int controlId, int x, int y, int width, int height) = 0;
  // Text of an edit or label control.
  virtual void SetControlText(int controlId, const std::string& text) = 0;
  virtual std::string ControlText(int controlId) = 0;
  // Colours of an edit control (kDefaultColor: the system's).
  virtual void SetEditColors(int controlId, Color text, Color back) = 0;
  virtual void SelectAllText(int controlId) = 0;
};

// The main window: its boxes, dialogs, timers, pointer and surface, and all its parts.
class MainWindow : public MainStatusBar, public MainMenus, public MainTray, public MainFrame, public MainControls {
 public:
  ~MainWindow() override = default;

  virtual void SetTitle(const std::string& title) = 0;
  // Modal message box owned by the main window (ownerless when owned is false).
  virtual int MessageBox(const std::string& text, const std::string& caption, unsigned style,
                         bool owned = true) = 0;
  // File dialogs owned by the main window; an empty result means cancelled.
  virtual std::string OpenFileDialog(const FileDialog& request) = 0;
  virtual std::string SaveFileDialog(const FileDialog& request) = 0;

  // Shows a dialog modally, owned by the main window; returns the result given to Close.
  // While a dialog is up, message boxes are owned by it and give the focus back to it.
  virtual int RunModalDialog(const DialogLayout& layout, DialogHandler& handler) = 0;
  // Shows a window without owner that lives beside the main window and gets its own keys
  // (Tab, Esc, mnemonics); Close destroys it. handler must outlive it; OnDestroy is its
  // last call. nullptr when the window cannot be made.
  virtual DialogHost* ShowModelessDialog(const DialogLayout& layout, DialogHandler& handler) = 0;

  virtual void SetTimer(int id, unsigned milliseconds) = 0;
  virtual void KillTimer(int id) = 0;
  virtual void SetPointer(Pointer pointer) = 0;
  // Handles the messages already waiting, without waiting for more.
  virtual void PumpMessages() = 0;
  // Whether a key is held down now (virtual-key code).
  virtual bool KeyDown(int vk) = 0;

  // Client area size in pixels.
  virtual void ClientSize(int& width, int& height) = 0;
  // Redraws the whole client area (background and paint).
  virtual void Invalidate() = 0;
  // A system colour by its COLOR_ index.
  virtual Color SystemColor(int index) = 0;
  // Background of the client area.
  virtual void SetBackgroundColor(Color color) = 0;
};

// The table of contents (control kListId): a list of text rows, each with its background colour.
class ColorList {
 public:
  virtual ~ColorList() = default;
  virtual void Reserve(int rows) = 0;
  virtual void SetRedraw(bool on) = 0;
  virtual void Clear() = 0;
  virtual int Count() = 0;
  virtual void AddRow(const std::string& text, Color back) = 0;
  virtual void InsertRow(int row, const std::string& text, Color back) = 0;
  virtual void DeleteRow(int row) = 0;
  virtual std::string RowText(int row) = 0;
  virtual Color RowColor(int row) = 0;
  virtual void SetRowColor(int row, Color back) = 0;
  // Selected row, -1 for none. Select(-1) clears the selection. Selecting does not notify.
  virtual int Selected() = 0;
  virtual void Select(int row) = 0;
  virtual void SetColors(Color back, Color text, Color selectionBack, Color selectionText) = 0;
  // Scrolls the list so that row is its top row.
  virtual void SetTopRow(int row) = 0;
  // The colour new rows get when none is given (the list's own background).
  virtual Color DefaultRowColor() = 0;
};

// The note page (control kPageId). Positions count a line break (CR LF) as two characters.
class Page {
 public:
  virtual ~Page() = default;
  virtual void SetText(const std::string& text) = 0;
  virtual std::string Text() = 0;
  virtual void GetSelection(int& start, int& end) = 0;
  virtual void SetSelection(int start, int end) = 0;
  // Zero-based line holding a character position.
  virtual int LineFromChar(int position) = 0;
  // Position of the first character of a line; -1 when the line does not exist.
  virtual int LineIndex(int line) = 0;
  // Scrolls so that line becomes the first visible line.
  virtual void ScrollToLine(int line) = 0;
  // Puts the caret at the start of a line (at the end of the text past the last line), and
  // with `scroll` makes that line the first visible one.
  virtual void PutCaretOnLine(int line, bool scroll) {
    int position = LineIndex(line);
    if (position < 0) position = TextLength();
    SetSelection(position, position);
    if (scroll) ScrollToLine(line);
  }
  virtual void SetColors(Color text, Color back) = 0;
  // The control's own editing commands.
  virtual void Undo() = 0;
  virtual void Cut() = 0;
  virtual void Copy() = 0;
  virtual void Paste() = 0;
  // Replaces the selection (undoable) and puts the caret after the new text.
  virtual void ReplaceSelection(const std::string& text) = 0;
  virtual std::string SelectedText() = 0;
  // Hides or shows the selection highlight.
  virtual void HideSelection(bool hide) = 0;
  // Scrolls the view by a number of lines (positive: down).
  virtual void ScrollLines(int lines) = 0;
  // Length of the line holding a character position, without its line break.
  virtual int LineLength(int position) = 0;
  // First occurrence of a non-empty text that starts at or after from, or -1. Letters
  // are compared without regard to case unless matchCase (the control decides how far
  // beyond ASCII that goes).
  virtual int FindText(const std::string& text, int from, bool matchCase) = 0;
  // Stops or resumes the control's repainting; resuming repaints it.
  virtual void SetRedraw(bool on) = 0;
  // Shows the selection although the page may not have the focus, scrolled into view.
  virtual void ShowSelection() = 0;

  // The text's length, without copying it (counted at every key).
  virtual int TextLength() = 0;
};

// A font as the settings keep it.
struct FontChoice {
  std::string face;
  int size = 8;       // points
  int weight = 700;
  int flags = 0;      // 1 italic, 16 underline, 32 strike-out, character set in bits 16-31
};

// Services of the shell and the desktop.
class Desktop {
 public:
  virtual ~Desktop() = default;
  // Replaces the clipboard's content by plain text; false when the clipboard is busy.
  virtual bool SetClipboardText(const std::string& text) = 0;
  // Opens a document or an address with the system's handler ("open").
  virtual bool ShellOpen(const std::string& target) = 0;
  // Opens a compiled help file in the system's viewer for it, at a page inside it (e.g.
  // "fr/index.htm"); a viewer that cannot be given a page gets the file alone. False when
  // there is no viewer.
  virtual bool OpenHelpAt(const std::string& file, const std::string& page) = 0;
  // Starts a program with one argument (passed as a single quoted argument).
  virtual bool RunProgram(const std::string& program, const std::string& argument) = 0;
  // The system font dialog preset to font; false when cancelled.
  virtual bool ChooseFontDialog(FontChoice& font) = 0;
  // The print dialog, then the page's text printed as one document with margins in twips;
  // false when cancelled or failed.
  virtual bool PrintText(const std::string& text, const std::string& document, int marginTwips) = 0;
  // Applies a font to the note page and the table of contents.
  virtual void SetViewFont(const FontChoice& font) = 0;

  // Folders and file properties through the shell.
  // The folder browser owned by the open dialog (or the main window), captioned caption with
  // prompt above the tree and startFolder selected; the chosen folder with a trailing "\", or
  // empty when cancelled or the choice has no file-system path.
  virtual std::string BrowseForFolder(const std::string& caption, const std::string& prompt,
                                      const std::string& startFolder) = 0;
  // The shell's own properties sheet of a file (verb "properties"); false when it failed.
  virtual bool ShowFileProperties(const std::string& path) = 0;
  // ---- Tool windows ----
  // Replaces the clipboard's content by the text, an empty text included (SetClipboardText
  // leaves no text for an empty one); false when the clipboard is busy.
  virtual bool PutClipboardText(const std::string& text) = 0;
};

// Drawing on a window's surface, for code whose colours and geometry are the program's own.
class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual void FillRect(int x, int y, int width, int height, Color color) = 0;
  // A horizontal line one pixel high.
  virtual void HorizontalLine(int x, int y, int width, Color color) = 0;
  virtual void FrameRect(int x, int y, int width, int height, Color outline, Color fill) = 0;
  // A bitmap resource at its own size; false when it does not exist.
  virtual bool BitmapSize(const std::string& name, int& width, int& height) = 0;
  virtual void DrawBitmap(const std::string& name, int x, int y) = 0;
  // Text on a transparent background; TextHeight is the height of "A" in that font.
  virtual void Text(int x, int y, const std::string& text, Color color, const DialogFont& font) = 0;
  virtual int TextHeight(const DialogFont& font) = 0;

  // Width of a text in a font, and text drawn only inside a clip rectangle (for text that
  // changes colour where a bar's fill ends).
  virtual int TextWidth(const std::string& text, const DialogFont& font) = 0;
  virtual void ClippedText(int x, int y, const std::string& text, Color color, const DialogFont& font, int clipX,
                           int clipY, int clipWidth, int clipHeight) = 0;
};

// Drawing of owner-drawn menu items. Each call makes the brushes and pens it needs and
// releases them, and leaves the surface's selected objects and modes as it found them.
class MenuCanvas {
 public:
  virtual ~MenuCanvas() = default;
  // Rectangles are left, top, right, bottom (right and bottom outside), surface pixels.
  virtual void FillRect(int left, int top, int right, int bottom, Color color) = 0;
  // Left edge in from, right edge in to.
  virtual void HorizontalGradient(int left, int top, int right, int bottom, Color from, Color to) = 0;
  virtual void RoundRect(int left, int top, int right, int bottom, int corner, Color fill, Color outline) = 0;
  virtual void Line(int x1, int y1, int x2, int y2, Color color) = 0;
  // One line of text in the menu font (bold: its bold weight), vertically centred in the
  // rectangle, on a transparent background; align -1 left, 0 centred, 1 right. "&" marks the
  // access key.
  virtual void Text(int left, int top, int right, int bottom, const std::string& text, Color color, int align,
                    bool bold) = 0;
  // The size that text takes in the menu font, a tab expanded as Text does.
  virtual void TextSize(const std::string& text, bool bold, int& width, int& height) = 0;
  // A 16 x 16 icon resource; false when it does not exist.
  virtual bool Icon(const std::string& resource, int x, int y) = 0;
};

// A shell link (".lnk") as the shell-link object takes it.
struct ShellLink {
  std::string target;
  std::string workingDirectory;
  std::string description;
  std::string arguments;
  uint16_t hotkey = 0;  // none
  int showCommand = 1;  // SW_SHOWNORMAL
  std::string iconFile;
  int iconIndex = 0;  // position among the file's icon groups, in resource-directory order
};

// The calls of ShellServices::CreateShellLink, in the order they are made.
enum class LinkStep {
  kInitialize,        // CoInitializeEx, apartment-threaded
  kCreate,            // CoCreateInstance(CLSID_ShellLink, IShellLinkA), in process
  kSetPath,
  kSetWorkingDirectory,
  kSetDescription,
  kSetArguments,
  kSetHotkey,
  kSetShowCommand,
  kSetIconLocation,
  kQueryPersistFile,  // QueryInterface(IPersistFile)
  kSave,              // IPersistFile::Save with the path in UTF-16
};
constexpr int kLinkSteps = 11;

// Shell integration and the machine's figures: keys under HKEY_CLASSES_ROOT, the user's Startup
// folder, shell links, the program's own resources, the environment, memory and disk space.
// Methods that return uint32_t return 0 on success, otherwise the system's code for the first
// call that failed (a Windows error code, or an HRESULT for COM); Kernel::ErrorText gives its
// text. Key paths are relative to HKEY_CLASSES_ROOT, e.g. ".qmz\OpenWithProgIDs"; an empty
// value name is the key's default value.
class ShellServices {
 public:
  virtual ~ShellServices() = default;
  // Creates or opens the key (and the keys above it; empty class, default options, full
  // access) and sets a REG_SZ value, stored with its terminating null. RegCreateKeyExA,
  // RegSetValueExA.
  virtual uint32_t SetClassesValue(const std::string& key, const std::string& name,
                                   const std::string& data) = 0;
  // Reads a string value whole, up to its first null. A missing key or value gives 2
  // (ERROR_FILE_NOT_FOUND) and an empty data. RegOpenKeyExA, RegQueryValueExA.
  virtual uint32_t QueryClassesValue(const std::string& key, const std::string& name,
                                     std::string& data) = 0;
  // Number of direct subkeys of the key; 2 when the key does not exist. RegOpenKeyExA,
  // RegQueryInfoKeyA.
  virtual uint32_t CountClassesSubkeys(const std::string& key, int& count) = 0;
  // Deletes a key that has no subkeys (the system refuses one that has, with 5); 2 when it
  // does not exist. RegDeleteKeyA.
  virtual uint32_t DeleteClassesKey(const std::string& key) = 0;
  // Deletes one value of a key (name "" is the default value); 2 when the key or the value
  // does not exist. RegOpenKeyExA, RegDeleteValueA.
  virtual uint32_t DeleteClassesValue(const std::string& key, const std::string& name) = 0;

  // The current user's Startup folder (CSIDL_STARTUP), without a trailing "\". With create the
  // folder is made when it is missing. On failure folder is empty and the code is the
  // system's (2 under Wine when the folder is missing and create is false; 267,
  // ERROR_DIRECTORY, when a file stands in its place). SHGetSpecialFolderPathA,
  // GetFileAttributesA.
  virtual uint32_t StartupFolder(bool create, std::string& folder) = 0;
  // Makes the shell link and saves it as path (replacing a file of that name). Returns the
  // result of each call of LinkStep in order, ending with the first that failed (an HRESULT
  // with the top bit set); the calls made are undone (the object released, COM uninitialized).
  virtual std::vector<uint32_t> CreateShellLink(const ShellLink& link, const std::string& path) = 0;

  // The bytes of one of the program's own resources, by numeric type and id. FindResourceA,
  // LoadResource.
  virtual uint32_t ResourceData(int type, int id, std::string& data) = 0;

  // A variable of the process environment read whole; empty when it is missing.
  // GetEnvironmentVariableA (asked for the size first).
  virtual std::string EnvironmentVariable(const std::string& name) = 0;
  // The system's memory load in per cent (0 to 100). GlobalMemoryStatusEx.
  virtual int MemoryLoad() = 0;
  // Free and total bytes of the volume holding path (total free bytes, not the caller's
  // quota). On failure both are 0. GetDiskFreeSpaceExA.
  virtual uint32_t DiskSpace(const std::string& path, uint64_t& freeBytes, uint64_t& totalBytes) = 0;
};

// Screen pixels and the windows under the pointer, for the snapshot and loupe tools.
struct ScreenRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// The current UTC date and time.
struct UtcTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// The loupe: a borderless, sizable pop-up window above all others that shows a stretched
// copy of the screen.
struct PopupLayout {
  std::string caption;
  std::string icon;  // small window icon resource
  int x = 0, y = 0;  // outer top-left corner, screen pixels
  int clientWidth = 0, clientHeight = 0;
  int minOuter = 0, maxOuter = 0;  // the outer size the user can size it to, both ways
};

class PopupHost {
 public:
  virtual ~PopupHost() = default;
  virtual void ClientSize(int& width, int& height) = 0;
  virtual void SetTimer(int id, unsigned milliseconds) = 0;
  virtual void KillTimer(int id) = 0;
  // Copies the screen rectangle at (x, y), width x height, stretched onto the whole client
  // area; the pixels are copied unchanged.
  virtual void StretchScreen(int x, int y, int width, int height) = 0;
  // Lets the user move the window with the held left button, as by a title bar.
  virtual void BeginMove() = 0;
  virtual void Close() = 0;
};

class PopupHandler {
 public:
  virtual ~PopupHandler() = default;
  virtual void OnTimer(PopupHost&, int /*id*/) {}
  virtual void OnLeftButtonDown(PopupHost&) {}
  virtual void OnRightButtonUp(PopupHost&) {}
  // A close request (Alt+F4).
  virtual void OnClose(PopupHost&) {}
  // The window is gone; the host must not be used after.
  virtual void OnDestroy(PopupHost&) {}
};

class ScreenTools {
 public:
  virtual ~ScreenTools() = default;
  virtual UtcTime UtcNow() = 0;
  virtual void CursorPos(int& x, int& y) = 0;
  // The window under the screen point and what a pick chooses among: base is the screen
  // rectangle of its parent (of the window itself when it has none or is a pop-up), and
  // descendants those of every visible descendant window of base. False when there is no
  // window there or its rectangle cannot be read.
  virtual bool WindowsAt(int x, int y, ScreenRect& base, std::vector<ScreenRect>& descendants) = 0;
  // The screen's pixels in the area as X1R5G5B5 (5 bits each of red, green and blue, blue
  // lowest), top row first, width x height values; false when they cannot be read.
  virtual bool CaptureScreen(const ScreenRect& area, std::vector<uint16_t>& pixels) = 0;
  // Pixels that a pop-up window's frame adds to its client size.
  virtual void PopupFrameExtra(int& width, int& height) = 0;
  // Shows the pop-up window; nullptr when it cannot be made. handler must outlive it.
  virtual PopupHost* ShowPopup(const PopupLayout& layout, PopupHandler& handler) = 0;
};

// The sound recorder's services: the multimedia command interface, the user's encoder and
// the UTC clock.
class RecorderServices {
 public:
  virtual ~RecorderServices() = default;
  // Sends one command string to the multimedia command interface; returns its error code
  // (0 for success) and, on failure, the system's text for it in error. mciSendStringA,
  // mciGetErrorStringA.
  virtual uint32_t SendMciCommand(const std::string& command, std::string& error) = 0;
  // Starts program (a full path) with the "open" verb, its window hidden, and handles the
  // window messages of the program (dialog keys included) until it has ended. False when it
  // could not be started (the system's code for Kernel::LastError); exitCode is its status.
  virtual bool RunHiddenAndWait(const std::string& program, const std::string& arguments,
                                uint32_t& exitCode) = 0;
  virtual UtcTime UtcNow() = 0;
  // Waits milliseconds, handling no window message. Sleep.
  virtual void Wait(uint32_t milliseconds) = 0;
};

// Folders and external programs, for the tools that work on the user's files.
class ToolServices {
 public:
  virtual ~ToolServices() = default;
  // Names (without folder) of the ordinary files in folder, in the order the system lists
  // them; folders are left out. FindFirstFileA.
  virtual std::vector<std::string> ListFiles(const std::string& folder) = 0;
  // The short (8.3) form of an existing path; the path itself when it has none.
  virtual std::string ShortPath(const std::string& path) = 0;
  // The folder browser (files shown too) starting at start, with a caption and a text; the
  // chosen folder with a trailing "\", empty when cancelled. SHBrowseForFolderA.
  virtual std::string BrowseForFolder(const std::string& caption, const std::string& text,
                                      const std::string& start) = 0;
  // Starts program (a full path, never looked up) with the whole commandLine (its first
  // argument is the program's name), its window hidden, in workingDir, and waits for it to
  // end while the program's windows keep painting. False when it could not be started (the
  // system's code in Kernel::LastError); exitCode is then left as it was.
  virtual bool RunAndWait(const std::string& program, const std::string& commandLine, const std::string& workingDir,
                          uint32_t& exitCode) = 0;
};

// What the shell and the file system tell about one file, beyond FileSystem.
class FileFacts {
 public:
  virtual ~FileFacts() = default;
  // Last write and last access as local times; false when they cannot be read.
  virtual bool FileTimes(const std::string& path, LocalTime& written, LocalTime& accessed) = 0;
  // Last write as the system keeps it: UTC, in 100 ns units since 1601 (a FILETIME), so that
  // two writes in one minute, or across a change of daylight saving, are told apart.
  virtual bool LastWriteTime(const std::string& path, uint64_t& fileTime) = 0;
  // The shell's display name (with or without extension, as the user's settings say) and
  // type name of a file; empty when the shell gives none.
  virtual std::string DisplayName(const std::string& path) = 0;
  virtual std::string TypeName(const std::string& path) = 0;
};

// The system's cryptographic random source (RtlGenRandom on Windows).
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // Fills bytes with size random bytes; false when the source failed (the error is in
  // Kernel::LastError).
  virtual bool Fill(void* bytes, size_t size) = 0;
};

// Folders: what they hold and making them. Failures leave the system's code for
// Kernel::LastError.
class Folders {
 public:
  virtual ~Folders() = default;
  // Names (without the folder) of the files, not folders, in folder (trailing "\" optional)
  // that match a wildcard pattern such as "*.rgb", as the system matches it.
  virtual std::vector<std::string> ListFiles(const std::string& folder, const std::string& pattern) = 0;
  // Makes one folder; false when it cannot be made (also when it exists already).
  virtual bool CreateFolder(const std::string& path) = 0;
};

// The platform the program runs on; set once at start (or by a test).
struct Platform {
  FileSystem* files = nullptr;
  Kernel* kernel = nullptr;
  MainWindow* window = nullptr;
  ColorList* list = nullptr;
  Page* page = nullptr;
  Desktop* desktop = nullptr;
  ShellServices* shell = nullptr;
  ScreenTools* screen = nullptr;
  RecorderServices* recorder = nullptr;
  ToolServices* tools = nullptr;
  FileFacts* facts = nullptr;
  RandomSource* random = nullptr;
  Folders* folders = nullptr;
};

Platform& Sys();

// How many modal loops of the platform run now (a box, a dialog, a file dialog, a context menu,
// the wait for a tool): an event handled meanwhile comes from inside one of them, in the middle
// of the step that opened it. Each such loop lives inside one ModalLoop.
int ModalDepth();
class ModalLoop {
 public:
  ModalLoop();
  ~ModalLoop();
  ModalLoop(const ModalLoop&) = delete;
  ModalLoop& operator=(const ModalLoop&) = delete;
};

}  // namespace qm
