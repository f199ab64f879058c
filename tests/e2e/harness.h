// The end-to-end rig: a fresh program folder per test, the running program seen from outside
// (its windows, controls, dialogs, real keyboard and mouse input), and independent readers and
// writers of padfiles.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/ids.h"

namespace e2e {

// ---- Waiting ------------------------------------------------------------------------------

// Polls `done` every `pollMs` until it holds or `timeoutMs` has passed; true when it held.
bool WaitFor(const std::function<bool()>& done, int timeoutMs = 5000, int pollMs = 25);

// Waits until `read()` gives `expected`; on timeout the failure shows the last value read.
//   EXPECT_TRUE(Becomes("TOC", [&] { return app.StatusText(1); }));
template <typename T, typename Read>
::testing::AssertionResult Becomes(const T& expected, Read read, int timeoutMs = 5000) {
  decltype(read()) last{};
  if (WaitFor([&] { return (last = read()) == expected; }, timeoutMs))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "after " << timeoutMs << " ms still "
                                       << ::testing::PrintToString(last) << ", not "
                                       << ::testing::PrintToString(expected);
}

// The program's clock replaces status-bar part 0 at the second ":01" of each minute; waits
// until that moment is more than `forSeconds` away, so that a check of that part can pass.
void AwayFromTheMinuteTurn(int forSeconds = 5);

// ---- Text and files -----------------------------------------------------------------------

// The program's text is 8-bit ANSI; these convert with the active code page.
std::string Narrow(const std::wstring& s);
std::wstring Widen(const std::string& s);

bool FileExists(const std::string& path);
bool FileExists(const std::wstring& path);
// Removes a folder (path with a trailing "\") and everything in it, read-only files too; true
// when it is gone. Wide, so that names outside the code page go as well.
bool RemoveTree(const std::wstring& dir);
// The lines of a configuration file: "[Key]=value" each, ended by CR LF.
std::string IniText(const std::vector<std::pair<std::string, std::string>>& entries);
// Whole file as bytes; empty (and *ok false) when it cannot be read.
std::string ReadFileBytes(const std::string& path, bool* ok = nullptr);
bool WriteFileBytes(const std::string& path, const std::string& bytes);
// Lines split at CR LF; a trailing CR LF ends the last line instead of starting an empty one.
std::vector<std::string> SplitCrLf(const std::string& text);
// Deterministic pseudo-random bytes (for corrupt files).
std::string RandomBytes(size_t n, uint32_t seed);

// ---- Padfiles -----------------------------------------------------------------------------

constexpr int kNotes = 50;
constexpr int kRecordSize = 32776;
constexpr int kTextSize = 32768;
constexpr int kRawSize = kNotes * kRecordSize;  // 1,638,800 bytes

// The raw record image of a pad: record n (1..50) is slot(1) state(1) reserved(2)
// caret line (int32, little-endian) text (32768, zero-terminated).
class PadImage {
 public:
  PadImage();  // a new pad: all zero but the slot numbers 1..50
  static bool FromBytes(const std::string& raw, PadImage* out, std::string* error);

  const std::string& Bytes() const { return raw_; }
  std::string Text(int n) const;
  int Slot(int n) const;
  int State(int n) const;
  int32_t CaretLine(int n) const;
  void SetText(int n, const std::string& text);
  void SetState(int n, int state);
  void SetCaretLine(int n, int32_t line);

 private:
  char* Record(int n) { return &raw_[(n - 1) * kRecordSize]; }
  const char* Record(int n) const { return &raw_[(n - 1) * kRecordSize]; }
  std::string raw_;
};

// "" when both images hold the same notes (slot, state, reserved bytes, caret line, text; the
// bytes after a text's terminating zero carry no meaning), else the first difference.
std::string PadDifference(const PadImage& want, const PadImage& got);
// Whether the padfile reads and holds exactly want's notes (the first difference otherwise).
::testing::AssertionResult HoldsNotes(const std::string& padfile, const PadImage& want);

struct ZipMember {
  std::string name;
  std::string data;
};
// A ZIP archive with one deflated member.
std::string MakeZip(const std::string& memberName, const std::string& data);
// A ZIP archive of deflated members, in this order.
std::string MakeZip(const std::vector<ZipMember>& members);
// Reads an archive that must hold exactly one member: checks the directory, the local header,
// the sizes and the CRC-32; refuses members larger than `maxSize`.
bool ReadSingleMemberZip(const std::string& zip, ZipMember* out, std::string* error,
                         size_t maxSize = kRawSize);

// Padfile bytes for `image`, with the member named after the padfile ("Work.qmz" -> "Work.qmn").
std::string MakePadfile(const std::string& padfileName, const PadImage& image);
// Reads a padfile from disk: one member of exactly 1,638,800 bytes; `member` gets its name.
::testing::AssertionResult ReadPadfile(const std::string& path, PadImage* out,
                                       std::string* member = nullptr);

// ---- Windows of another process -------------------------------------------------------------

std::string WindowTitle(HWND w);
std::string WindowClass(HWND w);
// Text of a control, read with WM_GETTEXT (W, converted), never blocking for long.
std::string ControlText(HWND w);
// Visible top-level windows of a process, in z-order.
std::vector<HWND> ProcessWindows(DWORD pid, bool visibleOnly = true);
// Texts of a dialog's static controls, in child order, empty ones left out.
std::vector<std::string> StaticTexts(HWND dialog);
// Presses a dialog's push button as a click would: fails when the button is missing,
// hidden or disabled.
::testing::AssertionResult PressButton(HWND dialog, int id);

struct MessageBoxInfo {
  HWND hwnd = nullptr;
  std::string caption;
  std::string text;
};

enum Modifiers { kNone = 0, kShift = 1, kCtrl = 2, kAlt = 4 };
enum class Mouse { kLeft, kRight };

// The system clipboard, shared by every program of the Wine prefix. Reading gives "" when it
// holds no text; *hasText (when given) tells an empty text from none.
std::string ClipboardText(bool* hasText = nullptr);
bool SetClipboardText(const std::string& text);

// ---- Program folder ---------------------------------------------------------------------------

// A fresh folder per test with a copy of the program (found beside the test program) in it.
class ProgramFolder : public ::testing::Test {
 protected:
  explicit ProgramFolder(std::string exeName = "Quillmarks.exe") : exeName_(std::move(exeName)) {}
  void SetUp() override;
  void TearDown() override;

  // The folder, with a trailing "\".
  const std::string& Dir() const { return dir_; }
  std::string Path(const std::string& name) const { return dir_ + name; }
  std::string ExePath() const { return dir_ + exeName_; }
  void Put(const std::string& name, const std::string& bytes);
  std::string Get(const std::string& name) const;
  bool Has(const std::string& name) const { return FileExists(Path(name)); }
  // Writes a padfile; returns its full path.
  std::string PutPad(const std::string& name, const PadImage& image);
  // Copies a helper program (built beside the test program) into the folder; returns its path.
  std::string PutHelper(const std::string& exeName);

 private:
  std::string exeName_;
  std::string dir_;
};

// ---- The running program ----------------------------------------------------------------------

class App {
 public:
  static constexpr int kList = 999, kPage = 1000, kSearch = 1001, kStatus = 20;
  static constexpr int kCmdExit = 10015;

  explicit App(const std::string& exePath) : exe_(Widen(exePath)) {}
  // For names outside the code page.
  explicit App(std::wstring exePath) : exe_(std::move(exePath)) {}
  // A program still running here was not ended by Exit(): it is killed and the test fails.
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Starts the program with `args` (the text after the program path) in its own folder and
  // waits for its main window (title beginning "Quillmarks - [").
  ::testing::AssertionResult Start(const std::string& args = "", int timeoutMs = 15000);
  ::testing::AssertionResult Start(const std::wstring& args, int timeoutMs = 15000);
  // Only starts the process (a second copy that is expected to end by itself).
  ::testing::AssertionResult Launch(const std::string& args = "");
  ::testing::AssertionResult Launch(const std::wstring& args);
  // Waits for the process to end by itself; true when it did.
  bool WaitEnded(int timeoutMs = 10000) const;
  // Posts Exit and waits for the process to end; kills it on timeout (a failure).
  ::testing::AssertionResult Exit(int timeoutMs = 15000);
  bool Running() const;
  // Ends the process at once, as a crash or a power cut would.
  void Kill();
  DWORD ExitCode() const;
  DWORD Pid() const { return pi_.dwProcessId; }
  HWND Main() const { return main_; }

  // ---- What a user sees
  std::string Title() const { return WindowTitle(main_); }
  HWND Control(int id) const { return GetDlgItem(main_, id); }
  bool Visible(int id) const;
  int ListCount() const;
  std::string ListRow(int row) const;
  std::vector<std::string> ListRows() const;
  int ListSelection() const;  // -1 for none
  // A row's background colour (the row's item data, a Windows colour value).
  uint32_t ListRowColor(int row) const;
  std::string PageText() const { return ControlText(Control(qm::kPageId)); }
  std::string SearchText() const { return ControlText(Control(qm::kSearchId)); }
  int PageFirstVisibleLine() const;
  int PageLineCount() const;
  int PageLineFromCaret() const;  // the line holding the start of the selection
  // Start and end of the page's selection (character positions, CR LF counts two).
  std::pair<int, int> PageSelection() const;
  HWND Focus() const;  // the program's control with the keyboard focus, if any
  RECT WindowRect() const;
  std::string StatusText(int part) const;
  // Visible top-level windows of the program other than its main window, with their titles.
  std::string DescribeWindows() const;

  // ---- What a user does
  // A menu command or toolbar button (both arrive as WM_COMMAND).
  void Command(int id) const;
  // Makes `target` (default: the program's active window, else the main window) the
  // foreground window; true once it is.
  bool Foreground(HWND target = nullptr) const;
  // A real key press (SendInput) with modifiers, to the foreground window of the program;
  // `times` presses in a row.
  ::testing::AssertionResult Key(WORD vk, int modifiers = kNone, HWND target = nullptr,
                                 int times = 1) const;
  // Types text as key presses; "\n" is the Enter key.
  ::testing::AssertionResult Type(const std::string& text, HWND target = nullptr) const;
  // A real click at a point of a window's client area (default: its centre), with the
  // modifier keys held down around it.
  ::testing::AssertionResult Click(HWND w, int x = -1, int y = -1, int modifiers = kNone,
                                   Mouse button = Mouse::kLeft) const;
  // Selects a row of the table of contents with Home and Down keys, as a user would.
  ::testing::AssertionResult SelectRowWithKeys(int row) const;
  // Enter on the selected row: waits for the page with "# n" in the status bar.
  ::testing::AssertionResult OpenSelectedNote() const;
  // Clicks a row of the table of contents (scrolled into view first).
  ::testing::AssertionResult ClickRow(int row, Mouse button = Mouse::kLeft) const;
  // Drops files on the main window as the shell does: a DROPFILES block (ANSI names, each
  // ended by a zero, the list by another) in the program's own memory, posted as
  // WM_DROPFILES. The block stays allocated: the program gives it back with DragFinish.
  ::testing::AssertionResult DropFiles(const std::vector<std::string>& paths) const;

  // ---- Dialogs of the program
  // A visible top-level window of the program with this exact title, or of this class when
  // the text is a class name such as "#32770"; nullptr when none.
  HWND FindDialog(const std::string& titleOrClass) const;
  HWND WaitDialog(const std::string& titleOrClass, int timeoutMs = 10000) const;
  // The program's open popup menu (class "#32768"), waited for; nullptr when none opens.
  HWND WaitPopupMenu(int timeoutMs = 5000) const;
  // Alt+`key` with the program in front, and the drop-down of the menu bar it opens, waited for:
  // its rectangle on the screen goes to `where`.
  ::testing::AssertionResult OpenMenuBarMenu(char key, RECT* where) const;
  // A visible message box of the program (caption "" = any), waited for.
  bool WaitMessageBox(MessageBoxInfo* out, const std::string& caption = "",
                      int timeoutMs = 10000) const;
  // Answers a message box with IDOK, IDYES or IDNO and waits until it is gone.
  ::testing::AssertionResult Answer(const MessageBoxInfo& box, int button = IDOK) const;
  // Waits for the file dialog with `title`, enters `path` as the file name, presses OK and
  // waits until the dialog is gone.
  ::testing::AssertionResult SubmitFileDialog(const std::string& title, const std::string& path,
                                              int timeoutMs = 10000) const;

 private:
  HWND FindMainWindow() const;

  std::wstring exe_;
  PROCESS_INFORMATION pi_ = {};
  HWND main_ = nullptr;
  bool ended_ = false;
};

// Opens an empty note of the table of contents with a click and Enter, and types `text` into
// it ("\n" is Enter); fails unless the page then shows exactly that text.
void TypeIntoNote(const App& app, int row, const std::string& text);

// ---- Dialog boxes, list views and the folder browser ----------------------------------------

// Sets an edit box of a dialog to text (WM_SETTEXT); fails unless the box then reads it.
::testing::AssertionResult SetEditText(HWND dialog, int id, const std::string& text);
// Presses the button and waits until the dialog is gone or hidden.
::testing::AssertionResult CloseDialog(HWND dialog, int closeButton);
// The cells of a report list view of another process, row by row (columns as its header has
// them), read through memory in that process.
std::vector<std::vector<std::string>> ListViewRows(DWORD pid, HWND list);
// Waits for the program's folder browser captioned title, selects folder in its tree
// (BFFM_SETSELECTION with the path in the program's memory), presses OK and waits until the
// browser is gone.
::testing::AssertionResult PickFolder(const App& app, const std::string& title, const std::string& folder);
// ---- Tool windows ----------------------------------------------------------------------------

// Visible top-level windows of the program with this exact title.
int CountWindows(const App& app, const std::string& title);
// Returns once the program has handled the messages posted to its main window before the call.
void Settle(const App& app);
// Starts the program (with `args`) while answering with OK the first message box captioned
// `caption`, which may come before the main window; *text is its text, "" when none came.
::testing::AssertionResult StartAnsweringBox(App& app, const std::string& caption, std::string* text,
                                             const std::string& args = "");
// A status bar's part text in another process (read through memory of that process).
std::string StatusBarText(const App& app, HWND bar, int part);
// A list box's rows and selected row (-1 for none) in another process.
std::vector<std::string> ListBoxRows(HWND list);
int ListBoxSelection(HWND list);
// Sets an edit box's text as the system would (WM_SETTEXT, with its change notification).
bool SetControlText(HWND control, const std::string& text);

// ---- Tab controls ----------------------------------------------------------------------------

// A tab's rectangle in its tab control's client area (read through memory of the program);
// false when the control has no such tab.
bool TabItemRect(HWND tab, int index, RECT* out);
// Clicks a tab in its middle, as a user would, and waits until it is the selected one.
::testing::AssertionResult ClickTabOf(const App& app, HWND tab, int index);

// ---- Fonts of another process ------------------------------------------------------------------

// The description of the font a control of another process draws with (WM_GETFONT), read
// inside that process: font handles mean nothing outside it. A control without a font draws
// with the system font, which is given then. False when it cannot be read.
bool ControlFont(HWND control, LOGFONTW* out);
// Makes the fonts of the prefix's Fonts folder usable here: the folder may have been filled
// after this program started, when its font list was already made.
void LoadPrefixFonts();

}  // namespace e2e

namespace e2e {

// ---- The build folder ------------------------------------------------------------------------

// The folder of the test program, where the build also puts the program's own files (such as
// Manual.chm), with a trailing "\".
std::string BuildFolder();

}  // namespace e2e
