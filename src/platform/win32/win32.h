// The Win32 implementation of the platform interfaces; the only place with <windows.h>.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <richedit.h>
#include <shellapi.h>

// The interfaces' method names, not the A/W macros.
#undef MessageBox
#undef DeleteFile
#undef CopyFile
#undef ReplaceFile

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/workers.h"
#include "platform/platform.h"

namespace qm::win32 {

class Files : public FileSystem {
 public:
  bool ReadFile(const std::string& path, std::string& data, uint64_t maxBytes) override;
  bool WriteFile(const std::string& path, const std::string& data) override;
  bool ReplaceFile(const std::string& from, const std::string& to) override;
  bool DeleteFile(const std::string& path) override;
  bool CopyFile(const std::string& src, const std::string& dst) override;
  int64_t FileSize(const std::string& path) override;
  uint32_t GetAttributes(const std::string& path) override;
  bool SetAttributes(const std::string& path, uint32_t attributes) override;
  std::string GetCurrentDir() override;
  bool SetCurrentDir(const std::string& path) override;
};

class Kernel : public qm::Kernel {
 public:
  uint32_t LastError() override;
  void SetLastError(uint32_t code) override;
  std::string ErrorText(uint32_t code) override;
  std::string ProgramFolder() override;
  void SetHighPriority(bool high) override;
  void TrimWorkingSet() override;
  void BringIn(void* memory, size_t bytes) override;
  std::string ByteSizeText(int64_t bytes) override;
  uint32_t TickCount() override;
  bool MutexExists(const std::string& name) override;
  void CreateOwnedMutex(const std::string& name) override;
  bool SendDropToPeer(const std::string& titlePart) override;
  std::string FormatDate(const std::string& picture) override;
  std::string FormatTime(const std::string& picture) override;
  LocalTime LocalNow() override;
};

// The colour list box (control kListId): an owner-drawn list box whose item data is the row's
// background colour.
class List : public ColorList {
 public:
  HWND hwnd = nullptr;
  Color back = 0xFFFFFF, text = 0, selBack = 0x800000, selText = 0xFFFFFF;
  HBRUSH backBrush = nullptr;

  void Reserve(int rows) override;
  void SetRedraw(bool on) override;
  // Shown or hidden; a list whose drawing is off shows when it comes back on, painted once.
  void Show(bool shown);
  void Clear() override;
  int Count() override;
  void AddRow(const std::string& text, Color back) override;
  void InsertRow(int row, const std::string& text, Color back) override;
  void DeleteRow(int row) override;
  std::string RowText(int row) override;
  Color RowColor(int row) override;
  void SetRowColor(int row, Color back) override;
  int Selected() override;
  void Select(int row) override;
  void SetColors(Color back, Color text, Color selectionBack, Color selectionText) override;
  Color DefaultRowColor() override { return back; }
  void SetTopRow(int row) override { SendMessageA(hwnd, LB_SETTOPINDEX, row, 0); }
  void DrawItem(const DRAWITEMSTRUCT& item);

 private:
  bool redraw_ = true;
  bool hiddenForRedraw_ = false;  // comes into sight when drawing is back on
};

class RichPage : public Page {
 public:
  // Null until the control is made (Make).
  HWND hwnd = nullptr;
  // riched32 and the control take 8-9 ms under Wine: the page is made at its first use or
  // once the window is idle after start-up; until then it is a hidden page without text.
  void Prepare(HWND parent, HINSTANCE instance, const RECT& bounds, HFONT font, int textLimit);
  void Make();
  void Place(int x, int y, int width, int height);
  void SetFont(HFONT font);
  void SetText(const std::string& text) override;
  std::string Text() override;
  void GetSelection(int& start, int& end) override;
  void SetSelection(int start, int end) override;
  int LineFromChar(int position) override;
  int LineIndex(int line) override;
  void ScrollToLine(int line) override;
  void PutCaretOnLine(int line, bool scroll) override;
  void SetColors(Color text, Color back) override;
  void Undo() override;
  void Cut() override;
  void Copy() override;
  void Paste() override;
  void ReplaceSelection(const std::string& text) override;
  std::string SelectedText() override;
  void HideSelection(bool hide) override;
  void ScrollLines(int lines) override;
  int LineLength(int position) override;
  int FindText(const std::string& text, int from, bool matchCase) override;
  void SetRedraw(bool on) override;
  void ShowSelection() override;
  int TextLength() override;

  // Loading 32 KB into the rich edit takes over 100 ms under Wine, so a hidden page only
  // keeps its text, selection and scroll line here and loads them when it is shown or read
  // from outside (the subclass below).
  void Subclass();
  void Flush();

 private:
  bool Hidden() const { return !hwnd || !(GetWindowLongA(hwnd, GWL_STYLE) & WS_VISIBLE); }
  HWND parent_ = nullptr;
  HINSTANCE instance_ = nullptr;
  RECT bounds_{};
  HFONT font_ = nullptr;
  int textLimit_ = 0;
  // True when every line break of the pending text is CR LF and no line can be wide enough
  // to wrap, so that line positions can be worked out from it as the control would.
  bool PendingLinesPlain() const;
  // recolourText: the text in the control stays and must take the new colour too.
  void ApplyColors(bool recolourText);
  bool pending_ = true;
  std::string pendingText_;
  int selStart_ = 0, selEnd_ = 0, scrollLine_ = 0;
  // A caret line asked for while the pending text's lines are not known (-1: none); the
  // selection is that line's start once the text is loaded.
  int caretLine_ = -1;
  // Colours asked for, and those the control holds (kDefaultColor: never set).
  Color text_ = 0, back_ = 0, shownText_ = kDefaultColor, shownBack_ = kDefaultColor;
};

class DesktopServices : public Desktop {
 public:
  bool SetClipboardText(const std::string& text) override;
  bool ShellOpen(const std::string& target) override;
  bool OpenHelpAt(const std::string& file, const std::string& page) override;
  bool RunProgram(const std::string& program, const std::string& argument) override;
  bool ChooseFontDialog(FontChoice& font) override;
  bool PrintText(const std::string& text, const std::string& document, int marginTwips) override;
  void SetViewFont(const FontChoice& font) override;
  bool PutClipboardText(const std::string& text) override;  // win32_tool_controls.cpp

  // Folders and file properties (win32_folders.cpp).
  std::string BrowseForFolder(const std::string& caption, const std::string& prompt,
                              const std::string& startFolder) override;
  bool ShowFileProperties(const std::string& path) override;
};

// File times and shell names (win32_folders.cpp).
class ShellFacts : public FileFacts {
 public:
  bool FileTimes(const std::string& path, LocalTime& written, LocalTime& accessed) override;
  bool LastWriteTime(const std::string& path, uint64_t& fileTime) override;
  std::string DisplayName(const std::string& path) override;
  std::string TypeName(const std::string& path) override;
};

class SystemShell : public ShellServices {
 public:
  uint32_t SetClassesValue(const std::string& key, const std::string& name,
                           const std::string& data) override;
  uint32_t QueryClassesValue(const std::string& key, const std::string& name,
                             std::string& data) override;
  uint32_t CountClassesSubkeys(const std::string& key, int& count) override;
  uint32_t DeleteClassesKey(const std::string& key) override;
  uint32_t DeleteClassesValue(const std::string& key, const std::string& name) override;
  uint32_t StartupFolder(bool create, std::string& folder) override;
  std::vector<uint32_t> CreateShellLink(const ShellLink& link, const std::string& path) override;
  uint32_t ResourceData(int type, int id, std::string& data) override;
  std::string EnvironmentVariable(const std::string& name) override;
  int MemoryLoad() override;
  uint32_t DiskSpace(const std::string& path, uint64_t& freeBytes, uint64_t& totalBytes) override;
};

// The font of the page and the list from the font settings.
HFONT CreateViewFont(const FontChoice& font);

class Window : public MainWindow {
 public:
  HINSTANCE instance = nullptr;
  HWND hwnd = nullptr, status = nullptr, search = nullptr;
  HMENU menu = nullptr;
  bool menuBarRedrawPosted = false;  // one redraw for a batch of top-menu enables
  HACCEL accelerators = nullptr;
  std::map<int, HWND> toolbars;  // by id
  // By toolbar id: the chevron at the window's edge when the toolbar is wider than the window,
  // and the buttons it holds, hidden on the toolbar.
  std::map<int, HWND> chevrons;
  std::map<int, std::vector<int>> overflow;
  void PlaceChevrons();  // on every size of the window
  bool ChevronClicked(HWND from);
  void ShowOverflowMenu(int toolbarId);
  std::map<std::string, HICON> icons;
  std::map<std::string, HBITMAP> bitmaps;
  // Written and loaded on a worker (10-30 ms under Wine, for an animation the first open
  // shows): begun once the first window is painted, or before it is made by a start that opens
  // a padfile. WaitCursor begins it when nothing has yet, and waits for it.
  HCURSOR waitCursor = nullptr;
  TaskGroup cursorLoading;
  std::function<void()> cursorLoader;  // run once, by StartCursorLoading
  void StartCursorLoading() {
    if (auto load = std::exchange(cursorLoader, nullptr)) load();
  }
  HCURSOR WaitCursor() {
    StartCursorLoading();
    cursorLoading.Wait();
    return waitCursor;
  }
  Pointer pointer = Pointer::kArrow;
  Color background = 0xFFFFFF;
  HBRUSH backgroundBrush = nullptr, menuBrush = nullptr;
  Color menuColor = 0;  // menuBrush's colour
  std::map<int, std::pair<Color, Color>> editColors;
  std::map<int, HBRUSH> editBrushes;
  std::map<int, std::string> tooltips;
  Color statusBack = kDefaultColor;
  HICON statusIcons[2] = {};
  HWND statusTwin = nullptr;  // off the bar, draws its bare frame for PaintStatusBar
  std::vector<uint32_t> statusFrame;  // that frame, for this size and these parts
  int statusFrameWidth = -1, statusFrameHeight = -1;
  std::vector<int> statusFrameParts;
  uint32_t statusFace = 0;  // the frame's background
  bool progressShown = false;
  int progressPercent = 0;
  Color progressFill = 0, progressRest = 0;

  void SetStatus(int part, const std::string& iconName, const std::string& text) override;
  void SetTitle(const std::string& title) override;
  int MessageBox(const std::string& text, const std::string& caption, unsigned style,
                 bool owned) override;
  std::string OpenFileDialog(const FileDialog& request) override;
  std::string SaveFileDialog(const FileDialog& request) override;
  int RunModalDialog(const DialogLayout& layout, DialogHandler& handler) override;
  DialogHost* ShowModelessDialog(const DialogLayout& layout, DialogHandler& handler) override;
  void SetTimer(int id, unsigned milliseconds) override;
  void KillTimer(int id) override;
  void SetPointer(Pointer pointer) override;
  void SetMenuBar(const std::vector<MenuEntry>& menus) override;
  void SetAccelerators(const std::vector<Accelerator>& table) override;
  void CreateToolbar(const ToolbarLayout& layout) override;
  int TrackPopupMenu(const std::vector<MenuEntry>& items, int x, int y) override;
  void WorkArea(int& left, int& top, int& width, int& height) override;
  void PlaceWindow(int left, int top, int width, int height) override;
  void ShowMainWindow(bool shown) override;
  void Activate() override;
  void SetFocus(int controlId) override;
  void ShowControl(int controlId, bool shown) override;
  void MoveControl(int controlId, int x, int y, int width, int height) override;
  void ClientSize(int& width, int& height) override;
  void Invalidate() override;
  bool IsMinimized() override;
  bool KeyDown(int vk) override;
  Color SystemColor(int index) override;
  void SetBackgroundColor(Color color) override;
  void SetMenuBarColor(Color color) override;
  void RefreshToolbars() override;
  void WindowRect(int& left, int& top, int& right, int& bottom) override;
  void SetControlText(int controlId, const std::string& text) override;
  std::string ControlText(int controlId) override;
  void SetEditColors(int controlId, Color text, Color back) override;
  void SelectAllText(int controlId) override;
  void SetStatusText(int part, const std::string& text) override;
  void SetStatusIcon(int part, const std::string& iconName) override;
  void SetStatusBackground(Color color) override;
  void PaintStatusProgress(int percent, Color fill, Color rest) override;
  int StatusBarHeight() override;
  void EnableMenuItem(int command, bool enabled) override;
  void EnableTopMenu(int position, bool enabled) override;
  void CheckMenuItem(int command, bool checked) override;
  void EnableButton(int command, bool enabled) override;
  void CheckButton(int command, bool checked) override;
  void SetButtonImage(int command, int image) override;
  bool ButtonChecked(int command) override;
  void AddTrayIcon(const std::string& tooltip) override;
  void RemoveTrayIcon() override;
  void AnimateCaption(bool toCorner) override;
  void SetOpacity(int alpha) override;
  void RemoveOpacity() override;
  void CursorPos(int& x, int& y) override;
  void SetTopmostWindow(bool on) override;
  int RegisterHotkey(const std::string& atomName, int modifiers, int vk, bool& ok) override;
  void UnregisterHotkey(int id) override;
  void AttachStatusTip(const std::string& title, const std::string& text) override;
  void PumpMessages() override;
  HWND tip = nullptr;
  std::string tipTitle, tipText;
  void StatusPointerMoved(const MSG& move);

  HICON Icon(const std::string& name);
  HBITMAP Bitmap(const std::string& name);
  HWND Control(int id);
  HWND ToolbarOf(int command);
  const std::vector<uint32_t>& StatusFrame(HDC like, int width, int height);
  void DrawStatusProgress(HDC dc);
  // The status bar painted by the program (the system's ignores a background colour under
  // Wine); false when the default painting will do.
  bool PaintStatusBar(HWND bar);
};

// A canvas over a device context.
class DcCanvas : public Canvas {
 public:
  DcCanvas(HDC dc, Window& window) : dc_(dc), window_(window) {}
  void FillRect(int x, int y, int width, int height, Color color) override;
  void HorizontalLine(int x, int y, int width, Color color) override;
  void FrameRect(int x, int y, int width, int height, Color outline, Color fill) override;
  bool BitmapSize(const std::string& name, int& width, int& height) override;
  void DrawBitmap(const std::string& name, int x, int y) override;
  void Text(int x, int y, const std::string& text, Color color, const DialogFont& font) override;
  int TextHeight(const DialogFont& font) override;
  int TextWidth(const std::string& text, const DialogFont& font) override;
  void ClippedText(int x, int y, const std::string& text, Color color, const DialogFont& font, int clipX, int clipY,
                   int clipWidth, int clipHeight) override;

 private:
  HFONT MakeFont(const DialogFont& font);
  HDC dc_;
  Window& window_;
};

// The form of a path for the program's ANSI calls: the path itself when every character has
// its exact form in the code page, else the short (8.3) path the system gives for it. False
// when neither converts; ansi is then the path with "?" for the missing characters.
bool AnsiPath(const std::wstring& path, std::string& ansi);

Window& TheWindow();
List& TheList();
RichPage& ThePage();
// Under Wine, the rich edit's layout of long lines in pieces (win32_page_layout.cpp): installed
// once riched20 is loaded, told of each font the page takes.
void LayOutLongLinesInPieces();
void SetPageLayoutFont(HFONT font);

// A tooltip window (style: TTS_* bits) showing title and text, with the information icon, while
// the pointer rests on tool, a child of parent. owner: the window it stays above (none: it
// floats on its own). The tooltip keeps its own copy of the text.
HWND AttachTooltip(HWND owner, HWND parent, HWND tool, DWORD style, const std::string& title,
                   const std::string& text, int maxWidth);

// The folder browser owned by the open dialog (or the main window), captioned caption with
// prompt above the tree and startFolder selected; with showFiles the tree lists files too and a
// picked file means its folder. The folder with a trailing "\", or empty (win32_folders.cpp).
std::string BrowseFolder(const std::string& caption, const std::string& prompt, const std::string& startFolder,
                         bool showFiles);

// Gives a message to the open modeless window it belongs to; true when that window took it.
bool DialogMessage(MSG& msg);
// The dialog that owns a message box raised now (the active one of ours, else the innermost
// modal one); nullptr when none is up.
HWND MessageBoxOwner();

// The recorder's services (win32_recorder.cpp).
RecorderServices& TheRecorderServices();
// Folders and external programs (win32_tools.cpp).
ToolServices& TheTools();

// Creates the main window and its child controls (not yet placed or shown).
// At its start-up place and size, hidden.
bool CreateMainWindow(HINSTANCE instance, int left, int top, int width, int height);
// Redraws the main window's menu bar and nothing else of its frame.
void RedrawMenuBar(HWND hwnd);

// Screen copies, the windows under the pointer and the loupe's pop-up (win32_screen.cpp).
ScreenTools& TheScreenTools();
// ---- Tool windows: the dialog's status bar, its size, list scrolling, random bytes ----
// (win32_tool_controls.cpp)
void SetDialogStatusParts(HWND bar, const std::vector<int>& rightEdges);
void SetDialogStatusText(HWND bar, int part, const std::string& text);
void SetDialogStatusIcon(HWND bar, int part, const std::string& icon);
void SetDialogWindowSize(HWND dialog, int width, int height);
void DialogClientSize(HWND dialog, int& width, int& height);
void SetListBoxRows(HWND list, const std::vector<std::string>& rows);
void SetListBoxRow(HWND list, int row, const std::string& text);
void DeleteListBoxRow(HWND list, int row);
void HoldListBoxDrawing(HWND list, bool held);
// Its halves: drawing off and out of sight (true when the list was in sight), and drawing back
// on, then into sight with one paint of list and frame when shown.
bool ListBoxOutOfSight(HWND list);
void ListBoxBackInSight(HWND list, bool shown);

class SystemRandom : public RandomSource {
 public:
  bool Fill(void* bytes, size_t size) override;
};
// Folders, the colour dialog and colour list rows (win32_folders.cpp).
class FolderServices : public Folders {
 public:
  std::vector<std::string> ListFiles(const std::string& folder, const std::string& pattern) override;
  bool CreateFolder(const std::string& path) override;
};
Folders& TheFolders();
bool RunColorDialog(HWND owner, Color& color, Color (&custom)[16]);
// A kColorList row: its background from the item data, the text in black or white.
void DrawColorListRow(const DRAWITEMSTRUCT& d);
constexpr int kColorListRowHeight = 13;

// Owner-drawn menus (win32_menus.cpp): every item of a menu tree built from entries becomes
// owner-drawn, its text and icon kept for measuring, drawing and its access key.
void MakeMenuOwnerDrawn(HMENU menu, const std::vector<MenuEntry>& entries);
struct OwnerItem {
  int id;
  std::string text;
  bool separator;
  std::string icon;
  bool byDefault;  // the menu's default item when it was made owner-drawn
};
// The kept item by its item data; nullptr when the item is not known.
const OwnerItem* OwnerMenuItem(ULONG_PTR data);
// A drawing surface for one item, with the menu font.
MenuCanvas* NewMenuCanvas(HDC dc);
// The access key typed while a menu is open: the position of the item it names in menu.
LRESULT MenuAccessKey(HMENU menu, char key);
// The items kept so far, and forgetting those kept after a mark (a context menu destroyed).
size_t OwnerMenuMark();
void ForgetOwnerMenuItems(size_t mark);
// Deletes the menu font.
void ReleaseMenuResources();

}  // namespace qm::win32
