// The Options window end to end: what Apply, OK and Esc write and what then changes in the
// running program, the global hotkey captured from real keys, the padfile association and the
// autostart shortcut as the shell sees them (and their failures), the System and About pages,
// the contact link, keyboard page switching, the tip of the day and the French interface.
#include <shlobj.h>

#include <cstdlib>

#include "appearance_helpers.h"

namespace e2e {
namespace {

using namespace qm::options_dialog;

// With no buffer the call returns the size it would need, so any value that is set counts, and 0
// means the variable does not exist.
bool Disposable() { return GetEnvironmentVariableA("QM_E2E_DISPOSABLE_PREFIX", nullptr, 0) > 0; }

// A macro, because GTEST_SKIP returns from the function it stands in: from a helper the test body
// would carry on. SetUp and TearDown still run around a skipped test, which is why the fixtures
// ask Disposable() themselves.
#define REQUIRE_DISPOSABLE_PREFIX()                                                        \
  if (!Disposable()) GTEST_SKIP() << "changes the registry and the Startup folder: only in " \
                                     "the throwaway prefix of tools/run-e2e"

// Waits at most five seconds for the other process, so a hung program fails a test instead of
// stopping the run. The -1 marks a message that got no answer.
LRESULT Send(HWND w, UINT message, WPARAM wp = 0, LPARAM lp = 0) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(w, message, wp, lp, SMTO_ABORTIFHUNG, 5000, &result)) return -1;
  return LRESULT(result);
}

// A missing control reads as unchecked, since the failed send gives -1 and not BST_CHECKED.
bool Checked(HWND dialog, int id) { return Send(GetDlgItem(dialog, id), BM_GETCHECK) == BST_CHECKED; }

// A click on a check box or radio button from another process: a posted BM_CLICK toggles it
// and notifies, a posted WM_COMMAND would only notify.
::testing::AssertionResult ClickButton(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  if (!button || !IsWindowVisible(button) || !IsWindowEnabled(button))
    return ::testing::AssertionFailure() << "control " << id << " is missing, hidden or disabled";
  // Posted and not sent: the program may answer the click with a modal box, and a send would then
  // wait until that box is gone. The click is therefore not yet handled on return, and callers
  // follow with Becomes or WaitBox.
  PostMessageW(button, BM_CLICK, 0, 0);
  return ::testing::AssertionSuccess();
}

// Memory in another process, for the messages that read or write through a pointer.
class RemoteBuffer {
 public:
  // Allocates in the process that owns the window. When either step fails memory_ stays null, so
  // Ok() has to be asked before the buffer is used.
  RemoteBuffer(HWND owner, size_t size) : size_(size) {
    DWORD pid = 0;
    GetWindowThreadProcessId(owner, &pid);
    process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (process_) memory_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
  }
  ~RemoteBuffer() {
    // The memory goes first, as freeing it needs the process handle; MEM_RELEASE takes a size of 0
    // and frees the whole block.
    if (memory_) VirtualFreeEx(process_, memory_, 0, MEM_RELEASE);
    if (process_) CloseHandle(process_);
  }
  // A copy would free the same remote block and close the same handle a second time.
  RemoteBuffer(const RemoteBuffer&) = delete;
  RemoteBuffer& operator=(const RemoteBuffer&) = delete;
  bool Ok() const { return memory_ != nullptr; }
  // The address means something in the owner's process alone: hand it over in a message or use it
  // through Write and Read, but do not dereference it here.
  void* Address(size_t offset = 0) const { return static_cast<char*>(memory_) + offset; }
  bool Write(const void* data, size_t n, size_t offset = 0) const {
    return WriteProcessMemory(process_, Address(offset), data, n, nullptr) != 0;
  }
  bool Read(void* data, size_t n, size_t offset = 0) const {
    return ReadProcessMemory(process_, Address(offset), data, n, nullptr) != 0;
  }

 private:
  HANDLE process_ = nullptr;
  void* memory_ = nullptr;
  size_t size_;
};

std::vector<std::string> TabTexts(HWND dialog) {
  HWND tab = GetDlgItem(dialog, kTabs);
  std::vector<std::string> texts;
  // One block holds both parts: the TCITEMW at offset 0 and room for 256 wide characters right
  // behind it.
  RemoteBuffer remote(tab, sizeof(TCITEMW) + 256 * sizeof(wchar_t));
  if (!remote.Ok()) return texts;
  int count = int(Send(tab, TCM_GETITEMCOUNT));
  for (int i = 0; i < count; ++i) {
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    // The tab control fills the text in its own process, so this pointer has to be the remote
    // address, not that of the local array.
    item.pszText = static_cast<wchar_t*>(remote.Address(sizeof(TCITEMW)));
    item.cchTextMax = 256;
    wchar_t text[256] = L"";
    // Written again for each tab, so nothing the control changed in the struct during one query
    // carries over to the next.
    remote.Write(&item, sizeof item);
    if (Send(tab, TCM_GETITEMW, WPARAM(i), LPARAM(remote.Address())) &&
        remote.Read(text, sizeof text, sizeof(TCITEMW))) {
      // Ends the text even if the control filled all 256 characters. A tab that cannot be read is
      // left out, so the list comes out shorter and the caller's comparison fails.
      text[255] = 0;
      texts.push_back(Narrow(text));
    }
  }
  return texts;
}

// Pages count from 0: main, other, system, about.
int SelectedTab(HWND dialog) { return int(Send(GetDlgItem(dialog, kTabs), TCM_GETCURSEL)); }

// A real click in the middle of a tab's rectangle.
::testing::AssertionResult ClickTab(const App& app, HWND dialog, int index) {
  // The rectangle is in the tab control's client coordinates and is read back through remote
  // memory. A tab from 60 to 120 across and 2 to 20 down is clicked at (90, 11).
  HWND tab = GetDlgItem(dialog, kTabs);
  RemoteBuffer remote(tab, sizeof(RECT));
  RECT r{};
  if (!remote.Ok() || !Send(tab, TCM_GETITEMRECT, WPARAM(index), LPARAM(remote.Address())) ||
      !remote.Read(&r, sizeof r))
    return ::testing::AssertionFailure() << "no rectangle for tab " << index;
  ::testing::AssertionResult clicked = app.Click(tab, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  // Passed on as it is, so the message tells of the click that failed and not of a tab that was
  // not selected.
  if (!clicked) return clicked;
  // The click is handled in the other process some time later, so the selection is polled.
  if (!Becomes(index, [&] { return SelectedTab(dialog); }))
    return ::testing::AssertionFailure() << "tab " << index << " is not selected after the click";
  return ::testing::AssertionSuccess();
}

bool Shown(HWND dialog, int id) {
  // IsWindowVisible also looks at the parents, so a control whose own style says visible still
  // counts as hidden inside a hidden page or window.
  HWND w = GetDlgItem(dialog, id);
  return w && IsWindowVisible(w);
}

::testing::AssertionResult Closes(HWND dialog) {
  // Hidden counts as closed too, so the check holds whether the program destroys the window or
  // keeps it.
  if (WaitFor([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); })) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the Options window stays open";
}

::testing::AssertionResult CloseWithOk(HWND dialog) {
  ::testing::AssertionResult pressed = PressButton(dialog, kOk);
  // When the button could not be pressed, that failure is returned at once instead of waiting for
  // a window that was never told to close.
  return pressed ? Closes(dialog) : pressed;
}

// A message box of the program over the Options window (which looks like one from outside).
bool WaitBox(const App& app, HWND options, MessageBoxInfo* out, int timeoutMs = 10000) {
  return WaitFor(
      [&] {
        for (HWND w : ProcessWindows(app.Pid())) {
          // The class of message boxes is that of dialogs in general, so the Options window can be
          // told apart by its handle alone.
          if (w == app.Main() || w == options || WindowClass(w) != "#32770") continue;
          // The id that the system gives the static text of a message box. A dialog without one is
          // still reported, with an empty text.
          HWND text = GetDlgItem(w, 0xFFFF);
          out->hwnd = w;
          out->caption = WindowTitle(w);
          out->text = text ? ControlText(text) : "";
          return true;
        }
        return false;
      },
      timeoutMs);
}

// Every message box the program shows over the Options window within `timeoutMs`, each
// answered with OK, as "caption | text".
std::vector<std::string> Boxes(const App& app, HWND options, int timeoutMs) {
  // Keeps looking for the full time even after a box was found, because the callers check the
  // number of boxes and a late second one has to be counted.
  std::vector<std::string> seen;
  DWORD start = GetTickCount();
  // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFF00 to 0x100 it
  // gives 0x200, 512 ms.
  while (GetTickCount() - start < DWORD(timeoutMs)) {
    MessageBoxInfo box;
    // Short waits bring the loop back to its time limit; the last one may run past it by about 300
    // ms.
    if (!WaitBox(app, options, &box, 300)) continue;
    seen.push_back(box.caption + " | " + box.text);
    // Without an answer the same box would be found and listed again on the next round.
    app.Answer(box, IDOK);
  }
  return seen;
}

class Options : public ProgramFolder {
 protected:
  // Works for each command that leads to this window, such as the About one. A function that
  // returns a value cannot use ASSERT, so a null handle is handed back and the callers stop on it.
  HWND Open(const App& app, int command = qm::kCmdOptions) {
    app.Command(command);
    HWND dialog = app.WaitDialog("Options");
    EXPECT_TRUE(dialog) << app.DescribeWindows();
    return dialog;
  }
  // Reads the file afresh on each call, so that a test can poll it until the program has written.
  std::string Ini() const { return ReadFileBytes(Path("Quillmarks.ini")); }
};

// ---- Apply, OK and Esc -----------------------------------------------------------------------

TEST_F(Options, ApplyWritesTheIniAndTheMainWindowTurnsTranslucentAwayFromThePointer) {
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  HWND dialog = Open(app);
  ASSERT_TRUE(dialog);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kApply)));
  ASSERT_TRUE(ClickButton(dialog, kAlphablend));
  ASSERT_TRUE(Becomes(true, [&] { return Checked(dialog, kAlphablend); }));
  // The button has to be enabled before it is pressed; it starts out disabled and turns so again
  // once the change is taken, which the check after the press waits for.
  ASSERT_TRUE(Becomes(TRUE, [&] { return IsWindowEnabled(GetDlgItem(dialog, kApply)); }));
  ASSERT_TRUE(PressButton(dialog, kApply));
  EXPECT_TRUE(Becomes(std::string("1"), [&] { return IniValue(Ini(), "Alphablend"); }));
  EXPECT_TRUE(Becomes(FALSE, [&] { return IsWindowEnabled(GetDlgItem(dialog, kApply)); }));
  ASSERT_TRUE(CloseWithOk(dialog));

  RECT main = app.WindowRect();
  // The window is translucent only while the pointer is away from it, so the pointer goes 40
  // pixels beyond its lower right corner.
  ASSERT_TRUE(MovePointer(main.right + 40, main.bottom + 40));
  // The state comes back as a text, so a timeout shows how far the window got: opaque, layered but
  // unreadable, or a wrong alpha. The expected 80 of 255 is about 31 % opaque.
  EXPECT_TRUE(Becomes(std::string("layered, alpha 80"), [&] {
    if (!(GetWindowLongW(app.Main(), GWL_EXSTYLE) & WS_EX_LAYERED)) return std::string("opaque");
    BYTE alpha = 0;
    DWORD flags = 0;
    if (!GetLayeredWindowAttributes(app.Main(), nullptr, &alpha, &flags)) return std::string("layered, unreadable");
    return "layered, alpha " + std::to_string(alpha);
  }));
  ASSERT_TRUE(app.Exit());
}

struct CloseCase {
  const char* name;
  // True closes the window with Esc, false with the OK button; neither may write the change.
  bool escape;
};
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class OptionsClose : public Options, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(OptionsClose, ClosesWithoutWritingAChangeThatWasNotApplied) {
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  // Taken once the program is up, so anything the start itself writes does not count as a change.
  const std::string before = Ini();
  HWND dialog = Open(app);
  ASSERT_TRUE(dialog);
  // The starting state is read and not assumed; the click has to turn it over, or the test would
  // prove nothing about a dropped change.
  const bool was = Checked(dialog, kRememberPlace);
  ASSERT_TRUE(ClickButton(dialog, kRememberPlace));
  ASSERT_TRUE(Becomes(!was, [&] { return Checked(dialog, kRememberPlace); }));
  if (GetParam().escape) ASSERT_TRUE(app.Key(VK_ESCAPE, kNone, dialog));
  else ASSERT_TRUE(PressButton(dialog, kOk));
  ASSERT_TRUE(Closes(dialog));
  EXPECT_TRUE(Becomes(app.Main(), [] { return GetForegroundWindow(); }));
  // The whole file is compared, so a change to any other setting would fail as well.
  EXPECT_EQ(before, Ini());
  ASSERT_TRUE(app.Exit());
}

INSTANTIATE_TEST_SUITE_P(Options, OptionsClose,
                         ::testing::Values(CloseCase{"Ok", false}, CloseCase{"Escape", true}),
                         [](const ::testing::TestParamInfo<CloseCase>& p) { return p.param.name; });

// ---- The global hotkey ------------------------------------------------------------------------

// True when the combination is free for this process to take (it is given back at once).
bool HotkeyFree(UINT modifiers, UINT vk) {
  // Registering fails while another program or thread holds the combination, which makes it a
  // probe. It has to be given back at once, or this process would itself keep the program from
  // taking it.
  if (!RegisterHotKey(nullptr, 0x5151, modifiers, vk)) return false;
  UnregisterHotKey(nullptr, 0x5151);
  return true;
}

TEST_F(Options, CtrlAltKTypedIntoTheHotkeyFieldIsRegisteredAndKeptAcrossARestart) {
  ASSERT_TRUE(HotkeyFree(MOD_CONTROL | MOD_ALT, 'K')) << "someone else holds Ctrl+Alt+K";
  {
    App app(ExePath());
    ASSERT_TRUE(app.Start());
    HWND dialog = Open(app);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(ClickButton(dialog, kUseHotkey));
    ASSERT_TRUE(Becomes(true, [&] { return Shown(dialog, kHotkey); }));
    HWND field = GetDlgItem(dialog, kHotkey);
    ASSERT_TRUE(Becomes(field, [&] { return app.Focus(); }));

    // Alt+letters are what the user is capturing here, not the page's mnemonics ("Register
    // QMZ &files", "&Start with system").
    for (char letter : {'F', 'S'}) {
      ASSERT_TRUE(app.Key(WORD(letter), kAlt, dialog));
      EXPECT_TRUE(Becomes(LRESULT(MAKEWORD(letter, HOTKEYF_ALT)), [&] { return Send(field, HKM_GETHOTKEY); }));
    }
    EXPECT_FALSE(Checked(dialog, kAssociate));
    EXPECT_FALSE(Checked(dialog, kAutostart));
    MessageBoxInfo stray;
    EXPECT_FALSE(WaitBox(app, dialog, &stray, 500)) << stray.caption << ": " << stray.text;

    ASSERT_TRUE(app.Key('K', kCtrl | kAlt, dialog));
    EXPECT_TRUE(Becomes(LRESULT(MAKEWORD('K', HOTKEYF_CONTROL | HOTKEYF_ALT)), [&] { return Send(field, HKM_GETHOTKEY); }));
    EXPECT_TRUE(Becomes(false, [] { return HotkeyFree(MOD_CONTROL | MOD_ALT, 'K'); }))
        << "the program did not register the combination";
    EXPECT_TRUE(HotkeyFree(MOD_ALT, 'S')) << "the earlier combination is still held";

    ASSERT_TRUE(PressButton(dialog, kApply));
    EXPECT_TRUE(Becomes(std::string("1 3 75"), [&] {
      std::string ini = Ini();
      return IniValue(ini, "UseHotkey") + " " + IniValue(ini, "HotkeyMod") + " " + IniValue(ini, "HotkeyVk");
    }));
    ASSERT_TRUE(CloseWithOk(dialog));
    ASSERT_TRUE(app.Exit());
  }
  EXPECT_TRUE(HotkeyFree(MOD_CONTROL | MOD_ALT, 'K')) << "the hotkey outlives the program";

  App again(ExePath());
  ASSERT_TRUE(again.Start());
  EXPECT_TRUE(Becomes(false, [] { return HotkeyFree(MOD_CONTROL | MOD_ALT, 'K'); }))
      << "the next start does not register the captured combination";
  ASSERT_TRUE(again.Exit());
}

// ---- The padfile association --------------------------------------------------------------

const char* const kClassKeys[] = {".qmz", "qmzFileHandler", "Applications\\Quillmarks.exe"};

// Deletes each key with all that lies below it. Results are not looked at, as a key that is
// already gone is what the callers want.
void ForgetAssociation() {
  for (const char* key : kClassKeys) RegDeleteTreeA(HKEY_CLASSES_ROOT, key);
}

// A value under HKEY_CLASSES_ROOT; "(none)" when it cannot be read.
std::string ClassesValue(const std::string& key, const std::string& name) {
  char data[1024] = "";
  DWORD size = sizeof data - 1;
  // An empty name is passed as null, which reads the default value of the key. Values that are not
  // REG_SZ also end up as "(none)".
  if (RegGetValueA(HKEY_CLASSES_ROOT, key.c_str(), name.empty() ? nullptr : name.c_str(), RRF_RT_REG_SZ,
                   nullptr, data, &size) != ERROR_SUCCESS)
    return "(none)";
  return data;
}

bool ClassesKeyExists(const std::string& key) {
  HKEY h;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
  RegCloseKey(h);
  return true;
}

class Association : public Options {
 protected:
  void SetUp() override {
    Options::SetUp();
    if (Disposable()) ForgetAssociation();
  }
  void TearDown() override {
    if (Disposable()) ForgetAssociation();
    Options::TearDown();
  }
  // Makes `key` volatile, so that no key can be made below it, then ticks the association in
  // the started program: the one error box it must show goes to `box`.
  void AssociateBelowVolatile(const char* key, App& app, HWND* dialog, std::string* box) {
    HKEY volatileKey;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CLASSES_ROOT, key, 0, nullptr, REG_OPTION_VOLATILE,
                                             KEY_ALL_ACCESS, nullptr, &volatileKey, nullptr));
    RegCloseKey(volatileKey);
    ASSERT_TRUE(app.Start());
    *dialog = Open(app);
    ASSERT_TRUE(*dialog);
    ASSERT_TRUE(ClickButton(*dialog, kAssociate));
    std::vector<std::string> boxes = Boxes(app, *dialog, 3000);
    ASSERT_EQ(1u, boxes.size()) << ::testing::PrintToString(boxes);
    *box = boxes[0];
    EXPECT_EQ(0u, box->find("Error Info : | ")) << *box;
  }
};

struct TitleSearch {
  std::string title;
  HWND found;
};

BOOL CALLBACK MatchTitle(HWND w, LPARAM lp) {
  auto* s = reinterpret_cast<TitleSearch*>(lp);
  if (IsWindowVisible(w) && WindowTitle(w) == s->title) s->found = w;
  // FALSE ends the enumeration, so the first match is the one that is kept.
  return s->found == nullptr;
}

// The top-level window of whichever process shows this title; nullptr when none does.
HWND WindowTitled(const std::string& title) {
  TitleSearch search{title, nullptr};
  EnumWindows(MatchTitle, LPARAM(&search));
  return search.found;
}

TEST_F(Association, IsWrittenOpensAPadfileWithABlankInItsPathAndIsRemovedAgain) {
  REQUIRE_DISPOSABLE_PREFIX();
  PadImage pad;
  pad.SetText(1, "opened by the shell");
  // The blank in the name is the point: the shell has to pass the path as a single argument.
  const std::string padPath = PutPad("My Pad.qmz", pad);
  {
    App app(ExePath());
    ASSERT_TRUE(app.Start());
    HWND dialog = Open(app);
    ASSERT_TRUE(dialog);
    ASSERT_FALSE(Checked(dialog, kAssociate));
    ASSERT_TRUE(ClickButton(dialog, kAssociate));
    MessageBoxInfo done;
    ASSERT_TRUE(WaitBox(app, dialog, &done));
    EXPECT_EQ("Padfiles association", done.caption) << done.text;
    EXPECT_EQ("QMZ Filetype registered for Quillmarks !", done.text);
    // The report belongs to the Options window, which has the keyboard again after it.
    EXPECT_EQ(dialog, GetWindow(done.hwnd, GW_OWNER));
    ASSERT_TRUE(app.Answer(done));
    // The focus has to come back to a control inside the window, not just to the program.
    EXPECT_TRUE(Becomes(true, [&] { return IsChild(dialog, app.Focus()) != FALSE; }));
    EXPECT_TRUE(Checked(dialog, kAssociate));
    ASSERT_TRUE(CloseWithOk(dialog));
    ASSERT_TRUE(app.Exit());
  }
  // Both paths are quoted. Without the quotes around %1, "My Pad.qmz" would reach the program as
  // two arguments.
  const std::string command = "\"" + ExePath() + "\" \"%1\"";
  const struct {
    const char *key, *name, *data;
  } expected[] = {
      {".qmz", "", "qmzFileHandler"},
      {".qmz", "PerceivedType", "archive"},
      {".qmz", "Content Type", "text/plain"},
      {".qmz\\PersistentHandler", "", "{5e941d80-bf96-11cd-b579-08002b30bfeb}"},
      {"qmzFileHandler", "", "padfile"},
      {"qmzFileHandler\\Shell\\Open\\Command", "", command.c_str()},
      {"Applications\\Quillmarks.exe\\shell\\Open\\Command", "", command.c_str()},
  };
  for (const auto& v : expected) EXPECT_EQ(v.data, ClassesValue(v.key, v.name)) << v.key << " " << v.name;
  EXPECT_TRUE(ClassesKeyExists(".qmz\\OpenWithProgIDs"));
  const std::string icon = ClassesValue("qmzFileHandler\\DefaultIcon", "");
  EXPECT_EQ(Path("QMZ.ico"), icon);
  const std::string iconBytes = ReadFileBytes(icon);
  // An icon file starts with a zero word and the type 1, low byte first. The length is given
  // because the literal begins with a zero byte and would otherwise make an empty string, which
  // would not test the header.
  EXPECT_EQ(0, iconBytes.compare(0, 4, std::string("\0\0\1\0", 4))) << "QMZ.ico is not an icon file";

  // The shell's own "open" of the padfile starts the program on it.
  SHELLEXECUTEINFOA open{};
  open.cbSize = sizeof open;
  // Asks the shell to hand back the process handle, which is used below to wait for the end of the
  // program it started.
  open.fMask = SEE_MASK_NOCLOSEPROCESS;
  open.lpVerb = "open";
  open.lpFile = padPath.c_str();
  open.nShow = SW_SHOWNORMAL;
  ASSERT_TRUE(ShellExecuteExA(&open)) << GetLastError();
  HWND opened = nullptr;
  // The shell starts this one, so there is no App object for it; its window is found by title
  // instead, which also shows that the right pad was opened.
  EXPECT_TRUE(WaitFor([&] { return (opened = WindowTitled("Quillmarks - [My Pad.qmz]")) != nullptr; }, 15000));
  if (opened) {
    PostMessageW(opened, WM_COMMAND, App::kCmdExit, 0);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(opened); }, 15000));
  }
  if (open.hProcess) {
    // The window can be gone before its process is, and one that hangs is ended here, so it does
    // not live on into the next part of the test.
    if (WaitForSingleObject(open.hProcess, 15000) != WAIT_OBJECT_0) TerminateProcess(open.hProcess, 1);
    CloseHandle(open.hProcess);
  }

  App app(ExePath());
  ASSERT_TRUE(app.Start());
  HWND dialog = Open(app);
  ASSERT_TRUE(dialog);
  // A new run has to find the association that the first one wrote. Unchecking the box then asks
  // first, and only a Yes removes the keys and the icon file.
  ASSERT_TRUE(Checked(dialog, kAssociate));
  ASSERT_TRUE(ClickButton(dialog, kAssociate));
  MessageBoxInfo ask;
  ASSERT_TRUE(WaitBox(app, dialog, &ask));
  EXPECT_EQ("Disable association", ask.caption);
  ASSERT_TRUE(app.Answer(ask, IDYES));
  EXPECT_TRUE(Becomes(false, [&] { return Checked(dialog, kAssociate); }));
  for (const char* key : kClassKeys) EXPECT_FALSE(ClassesKeyExists(key)) << key;
  EXPECT_FALSE(Has("QMZ.ico"));
  ASSERT_TRUE(CloseWithOk(dialog));
  ASSERT_TRUE(app.Exit());
}

TEST_F(Association, ThatCannotBeWrittenIsReportedAndLeftUnchecked) {
  REQUIRE_DISPOSABLE_PREFIX();
  // The first value of the association fails.
  App app(ExePath());
  HWND dialog;
  std::string box;
  ASSERT_NO_FATAL_FAILURE(AssociateBelowVolatile("Applications\\Quillmarks.exe", app, &dialog, &box));
  EXPECT_NE(std::string::npos, box.find("Applications\\Quillmarks.exe")) << box;
  EXPECT_FALSE(Checked(dialog, kAssociate));
  EXPECT_FALSE(ClassesKeyExists(".qmz"));
  ASSERT_TRUE(CloseWithOk(dialog));
  ASSERT_TRUE(app.Exit());
}

// ---- The autostart shortcut ----------------------------------------------------------------

std::string StartupFolder() {
  char path[MAX_PATH] = "";
  // The TRUE has the folder made if it is missing, so the tests start with one in place.
  if (!SHGetSpecialFolderPathA(nullptr, path, CSIDL_STARTUP, TRUE)) return "";
  return path;
}

struct LinkInfo {
  std::string target, workingFolder, description, iconFile;
  int iconIndex = -1;
};

::testing::AssertionResult ReadShortcut(const std::string& path, LinkInfo* out) {
  IShellLinkA* link = nullptr;
  // Needs COM on this thread, which Autostart::SetUp starts.
  HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&link));
  if (FAILED(hr)) return ::testing::AssertionFailure() << "no shell link object: " << std::hex << hr;
  IPersistFile* file = nullptr;
  hr = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
  if (SUCCEEDED(hr)) {
    hr = file->Load(Widen(path).c_str(), STGM_READ);
    file->Release();
  }
  if (SUCCEEDED(hr)) {
    char text[MAX_PATH] = "";
    // Gives the path as the shortcut stores it, with environment variables left unexpanded.
    link->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH);
    out->target = text;
    // Cleared before each query, so a getter that writes nothing leaves an empty text and not the
    // answer of the one before.
    text[0] = 0;
    link->GetWorkingDirectory(text, MAX_PATH);
    out->workingFolder = text;
    text[0] = 0;
    link->GetDescription(text, MAX_PATH);
    out->description = text;
    text[0] = 0;
    link->GetIconLocation(text, MAX_PATH, &out->iconIndex);
    out->iconFile = text;
  }
  // Released before either result is returned, so a shortcut that cannot be loaded leaks nothing.
  link->Release();
  if (FAILED(hr)) return ::testing::AssertionFailure() << "cannot load " << path << ": " << std::hex << hr;
  return ::testing::AssertionSuccess();
}

std::string WithoutTrailingSlash(std::string s) {
  // Takes off one backslash, so that "C:\Pad\" and "C:\Pad" compare as the same folder.
  if (!s.empty() && s.back() == '\\') s.pop_back();
  return s;
}

// The 32 x 32 colour pixels of an icon of a file; empty when it has none there.
std::vector<uint32_t> IconPixels(const std::string& file, int index) {
  HICON icon = nullptr;
  std::vector<uint32_t> pixels;
  if (ExtractIconExA(file.c_str(), index, &icon, nullptr, 1) == 0 || !icon) return pixels;
  ICONINFO info{};
  if (GetIconInfo(icon, &info)) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = 32;
    // A negative height asks for the rows from the top down. At 32 bits a pixel the rows need no
    // padding, so the 32 * 32 elements hold the picture exactly.
    bi.bmiHeader.biHeight = -32;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    pixels.resize(32 * 32);
    HDC dc = GetDC(nullptr);
    if (!GetDIBits(dc, info.hbmColor, 0, 32, pixels.data(), &bi, DIB_RGB_COLORS)) pixels.clear();
    ReleaseDC(nullptr, dc);
    // GetIconInfo returns copies of both bitmaps, and they belong to the caller, as does the icon
    // itself.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
  }
  DestroyIcon(icon);
  return pixels;
}

class Autostart : public Options {
 protected:
  void SetUp() override {
    Options::SetUp();
    // Comes before the early return, so that the CoUninitialize in TearDown has its counterpart
    // even when the test is skipped.
    CoInitialize(nullptr);
    if (!Disposable()) return;
    folder_ = StartupFolder();
    ASSERT_FALSE(folder_.empty());
    // A shortcut left by an earlier run would have the box checked from the start.
    DeleteFileA(Shortcut().c_str());
  }
  void TearDown() override {
    if (Disposable() && !folder_.empty()) {
      DeleteFileA(Shortcut().c_str());
      // A test may have put a file where the folder belongs.
      if (GetFileAttributesA(folder_.c_str()) != INVALID_FILE_ATTRIBUTES &&
          !(GetFileAttributesA(folder_.c_str()) & FILE_ATTRIBUTE_DIRECTORY))
        DeleteFileA(folder_.c_str());
      // Puts back the folder that a test removed; where it still exists the call changes nothing.
      CreateDirectoryA(folder_.c_str(), nullptr);
    }
    CoUninitialize();
    Options::TearDown();
  }
  std::string Shortcut() const { return folder_ + "\\Quillmarks.lnk"; }
  std::string folder_;
};

TEST_F(Autostart, MakesAShortcutToTheProgramInTheStartupFolderAndRemovesIt) {
  REQUIRE_DISPOSABLE_PREFIX();
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  HWND dialog = Open(app);
  ASSERT_TRUE(dialog);
  ASSERT_FALSE(Checked(dialog, kAutostart));
  ASSERT_TRUE(ClickButton(dialog, kAutostart));
  MessageBoxInfo done;
  ASSERT_TRUE(WaitBox(app, dialog, &done));
  EXPECT_EQ("Autostart enabled.", done.caption) << done.text;
  ASSERT_TRUE(app.Answer(done));
  EXPECT_TRUE(Checked(dialog, kAutostart));

  LinkInfo link;
  ASSERT_TRUE(ReadShortcut(Shortcut(), &link));
  EXPECT_EQ(ExePath(), link.target);
  // Either spelling of the folder is accepted, with or without the closing backslash.
  EXPECT_EQ(WithoutTrailingSlash(Dir()), WithoutTrailingSlash(link.workingFolder));
  EXPECT_EQ("Quillmarks For Windows !", link.description);
  EXPECT_EQ(ExePath(), link.iconFile);
  // The icon the shortcut names is the program's own: the exe's first one, which the shell
  // shows for the exe itself.
  EXPECT_EQ(IconPixels(ExePath(), 0), IconPixels(link.iconFile, link.iconIndex)) << "icon " << link.iconIndex;

  // The second click leads to two boxes in a row: a question, then the report that the shortcut is
  // gone. Each has to be answered before the next step.
  ASSERT_TRUE(ClickButton(dialog, kAutostart));
  MessageBoxInfo ask;
  ASSERT_TRUE(WaitBox(app, dialog, &ask));
  EXPECT_EQ("Disable Autostart", ask.caption);
  ASSERT_TRUE(app.Answer(ask, IDYES));
  MessageBoxInfo erased;
  ASSERT_TRUE(WaitBox(app, dialog, &erased));
  EXPECT_EQ("Shortcut erased !", erased.caption);
  ASSERT_TRUE(app.Answer(erased));
  EXPECT_FALSE(Checked(dialog, kAutostart));
  EXPECT_FALSE(FileExists(Shortcut()));
  ASSERT_TRUE(CloseWithOk(dialog));
  ASSERT_TRUE(app.Exit());
}

TEST_F(Autostart, WithAFileWhereTheStartupFolderBelongsIsReportedAndLeftUnchecked) {
  REQUIRE_DISPOSABLE_PREFIX();
  // Works on an empty folder only. SetUp took away the program's own shortcut, but any other file
  // in there stops the test here.
  ASSERT_TRUE(RemoveDirectoryA(folder_.c_str())) << "the Startup folder is not empty: " << GetLastError();
  // With a plain file under this name the folder can neither be used nor made, so saving the
  // shortcut has to fail.
  ASSERT_TRUE(WriteFileBytes(folder_, "not a folder"));

  App app(ExePath());
  ASSERT_TRUE(app.Start());
  HWND dialog = Open(app);
  ASSERT_TRUE(dialog);
  ASSERT_TRUE(ClickButton(dialog, kAutostart));
  std::vector<std::string> boxes = Boxes(app, dialog, 3000);
  ASSERT_EQ(1u, boxes.size()) << ::testing::PrintToString(boxes);
  EXPECT_EQ(0u, boxes[0].find("Error Info : | ")) << boxes[0];
  EXPECT_FALSE(Checked(dialog, kAutostart));
  ASSERT_TRUE(CloseWithOk(dialog));
  ASSERT_TRUE(app.Exit());
}

// ---- Pages ----------------------------------------------------------------------------------

TEST_F(Options, SystemPageShowsThisSystemsEnvironmentAndMemoryLoad) {
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  HWND dialog = Open(app);
  ASSERT_TRUE(dialog);
  ASSERT_TRUE(ClickTab(app, dialog, 2));
  ASSERT_TRUE(Becomes(true, [&] { return Shown(dialog, kEnvironment); }));
  const std::string listing = ControlText(GetDlgItem(dialog, kEnvironment));
  // The program inherits this process's environment.
  for (const char* name : {"USERNAME", "COMPUTERNAME", "NUMBER_OF_PROCESSORS", "ComSpec", "APPDATA"}) {
    char value[1024] = "";
    GetEnvironmentVariableA(name, value, sizeof value);
    const std::string line = std::string(name) + " : " + (value[0] ? value : "No ENV FOUND");
    EXPECT_NE(std::string::npos, listing.find(line)) << line << "\nin\n" << listing;
  }
  MEMORYSTATUSEX memory{};
  memory.dwLength = sizeof memory;
  ASSERT_TRUE(GlobalMemoryStatusEx(&memory));
  const int load = std::atoi(ControlText(GetDlgItem(dialog, kLoadText)).c_str());
  const int free = std::atoi(ControlText(GetDlgItem(dialog, kFreeText)).c_str());
  EXPECT_NEAR(int(memory.dwMemoryLoad), load, 10) << ControlText(GetDlgItem(dialog, kLoadText));
  EXPECT_EQ(100, load + free);
  // The gauges fill 132 pixels at 100 %.
  const struct {
    int id, percent;
  } gauges[] = {{kLoadFill, load}, {kFreeFill, free}};
  for (const auto& g : gauges) {
    RECT r{};
    GetWindowRect(GetDlgItem(dialog, g.id), &r);
    const int width = Shown(dialog, g.id) ? int(r.right - r.left) : 0;
    EXPECT_NEAR(g.percent * 1.32, width, 1.0) << "gauge " << g.id << " at " << g.percent << " %";
  }
  EXPECT_FALSE(Shown(dialog, kAlphablend)) << "a control of the first page shows through";
  ASSERT_TRUE(CloseWithOk(dialog));
  ASSERT_TRUE(app.Exit());
}

TEST_F(Options, AboutOpensOnItsPageAndItsTextScrolls) {
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  HWND dialog = Open(app, qm::kCmdAbout);
  ASSERT_TRUE(dialog);
  EXPECT_EQ(3, SelectedTab(dialog));
  ASSERT_TRUE(Becomes(true, [&] { return Shown(dialog, kAboutText); }));
  const RECT box = ClientOnScreen(GetDlgItem(dialog, kAboutText));
  // Collects the box row by row in screen coordinates, so two calls can be compared pixel by
  // pixel.
  auto pixels = [&] {
    Capture c = Capture::Screen(box);
    std::vector<COLORREF> all;
    for (int y = box.top; y < box.bottom; ++y)
      for (int x = box.left; x < box.right; ++x) all.push_back(c.AtScreen(x, y));
    return all;
  };
  const auto first = pixels();
  // A single changed pixel is enough to show that the text moves.
  EXPECT_TRUE(WaitFor([&] { return pixels() != first; }, 3000)) << "the About text stands still";
  ASSERT_TRUE(CloseWithOk(dialog));
  ASSERT_TRUE(app.Exit());
}

TEST_F(Options, CtrlTabAndCtrlShiftTabStepThroughThePages) {
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  HWND dialog = Open(app);
  ASSERT_TRUE(dialog);
  ASSERT_EQ(0, SelectedTab(dialog));
  const struct {
    int modifiers, page, shownId;
  } steps[] = {{kCtrl, 1, kBrowser}, {kCtrl, 2, kEnvironment}, {kCtrl | kShift, 1, kBrowser},
               {kCtrl | kShift, 0, kAlphablend}, {kCtrl | kShift, 3, kAboutText}, {kCtrl, 0, kAlphablend}};
  for (const auto& s : steps) {
    ASSERT_TRUE(app.Key(VK_TAB, s.modifiers, dialog));
    EXPECT_TRUE(Becomes(s.page, [&] { return SelectedTab(dialog); }));
    EXPECT_TRUE(Becomes(true, [&] { return Shown(dialog, s.shownId); })) << "page " << s.page;
  }
  ASSERT_TRUE(CloseWithOk(dialog));
  ASSERT_TRUE(app.Exit());
}

// ---- The contact link ----------------------------------------------------------------------

// How many of a control's pixels stand out from the face colour at its corner: a label that
// can be read has a fair number.
int ContrastingPixels(HWND control) {
  const RECT r = ClientOnScreen(control);
  Capture c = Capture::Screen(r);
  // The right and bottom edges lie outside the rectangle, so its last pixel is one less on both
  // axes.
  const COLORREF face = c.AtScreen(r.right - 1, r.bottom - 1);
  // The weights add up to 1000, so brightness stays within 0 to 255. Pure blue gives 29; against a
  // grey face of 192 it differs by 163 and counts, as the limit is 80.
  auto luma = [](COLORREF x) { return (299 * GetRValue(x) + 587 * GetGValue(x) + 114 * GetBValue(x)) / 1000; };
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += std::abs(luma(c.AtScreen(x, y)) - luma(face)) >= 80;
  return n;
}

constexpr char kMailCommand[] = "mailto\\shell\\open\\command";

bool SetClassesDefault(const char* key, const std::string& value) {
  HKEY h;
  if (RegCreateKeyExA(HKEY_CLASSES_ROOT, key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &h, nullptr) != ERROR_SUCCESS)
    return false;
  // A null name writes the default value, and the size includes the closing zero, as REG_SZ data
  // should.
  LONG r = RegSetValueExA(h, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), DWORD(value.size() + 1));
  RegCloseKey(h);
  return r == ERROR_SUCCESS;
}

// Puts a recording stand-in in place of the prefix's mail program, and the original back.
class ContactLink : public Options {
 protected:
  void SetUp() override {
    Options::SetUp();
    // Read before the test puts its own command in place, so TearDown knows what to restore.
    if (Disposable()) saved_ = ClassesValue(kMailCommand, "");
  }
  void TearDown() override {
    if (Disposable()) {
      // There was no command before, so the whole key that the test made is removed instead of
      // getting "(none)" as its command.
      if (saved_ == "(none)") RegDeleteTreeA(HKEY_CLASSES_ROOT, "mailto");
      else SetClassesDefault(kMailCommand, saved_);
    }
    Options::TearDown();
  }
  std::string saved_;
};

TEST_F(ContactLink, OpensTheAddressWithTheSystemsMailHandler) {
  REQUIRE_DISPOSABLE_PREFIX();
  const std::string handler = PutHelper("fake_browser.exe");
  ASSERT_TRUE(SetClassesDefault(kMailCommand, "\"" + handler + "\" \"%1\""));

  App app(ExePath());
  ASSERT_TRUE(app.Start());
  HWND dialog = Open(app, qm::kCmdAbout);
  ASSERT_TRUE(dialog);
  ASSERT_TRUE(Becomes(true, [&] { return Shown(dialog, kAuthorLink); }));
  int contrast = 0;
  EXPECT_TRUE(WaitFor([&] { return (contrast = ContrastingPixels(GetDlgItem(dialog, kAuthorLink))) > 40; }))
      << "the link text cannot be seen: " << contrast << " pixels stand out";
  ASSERT_TRUE(app.Click(GetDlgItem(dialog, kAuthorLink)));
  EXPECT_TRUE(Becomes(std::string("mailto:quillmarks@users.sourceforge.net\r\n"),
                      [&] { return Get("browser.txt"); }, 10000));
  if (IsWindow(dialog)) {
    ASSERT_TRUE(CloseWithOk(dialog));
  }
  ASSERT_TRUE(app.Exit());
}

// ---- Texts --------------------------------------------------------------------------------

// The tip that shows while the pointer rests on the status bar; "" when none shows.
std::string TipUnderThePointer(const App& app) {
  // A tooltip normally shows only for the active window, so without the foreground there is no
  // point in waiting.
  if (!app.Foreground()) return "";
  const RECT status = ClientOnScreen(app.Control(qm::kStatusId));
  if (!MovePointer((status.left + status.right) / 2, (status.top + status.bottom) / 2)) return "";
  std::string tip;
  WaitFor(
      [&] {
        for (HWND w : ProcessWindows(app.Pid()))
          if (WindowClass(w) == "tooltips_class32" && !(tip = ControlText(w)).empty()) return true;
        return false;
      },
      8000);
  // Takes the pointer off the status bar again, so the tip does not lie over what the test does
  // next.
  MovePointer(2, 2);
  return tip;
}

// Whether a tip is one of the language's: each opens with one of these words.
bool TipIn(const std::string& tip, const std::vector<std::string>& openings) {
  // The opening settles the language, and the line break shows that more than a first line came
  // through.
  for (const std::string& o : openings)
    if (tip.compare(0, o.size(), o) == 0) return tip.find("\r\n") != std::string::npos;
  return false;
}
// The closing blank of each opening matters: "Press " does not match the French "Presser ".
const std::vector<std::string> kEnglishTipOpenings = {"Press ", "Right-Click ", "Drop ",  "Insert ",
                                                      "You can ", "Highlighting ", "Click on "};
const std::vector<std::string> kFrenchTipOpenings = {"Presser ", "Click-Droit ", "Glisser-Déposer ", "Insérer ",
                                                     "Vous pouvez ", "Surligner ", "Clicker "};

TEST_F(Options, TheStatusBarShowsATipOfTheDayUnderThePointer) {
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  const std::string tip = TipUnderThePointer(app);
  EXPECT_TRUE(TipIn(tip, kEnglishTipOpenings)) << "tip: \"" << tip << "\"";
  ASSERT_TRUE(app.Exit());
}

// Every tab lies whole inside the tab control, with no scroll arrows over the last one.
::testing::AssertionResult TabsFit(HWND dialog) {
  HWND tab = GetDlgItem(dialog, kTabs);
  RECT client{};
  GetClientRect(tab, &client);
  RemoteBuffer remote(tab, sizeof(RECT));
  int count = int(Send(tab, TCM_GETITEMCOUNT));
  RECT last{};
  if (!remote.Ok() || count < 1 || !Send(tab, TCM_GETITEMRECT, WPARAM(count - 1), LPARAM(remote.Address())) ||
      !remote.Read(&last, sizeof last))
    return ::testing::AssertionFailure() << "no tab rectangles";
  // Tabs run from left to right, so if the last one ends within the control the others do too.
  if (last.right > client.right)
    return ::testing::AssertionFailure() << "the last tab ends at " << last.right << " of " << client.right;
  return ::testing::AssertionSuccess();
}

void ShootPages(const App& app, HWND dialog, const std::string& language) {
  EXPECT_TRUE(TabsFit(dialog));
  const char* const names[] = {"main", "other", "system", "about"};
  for (int page = 0; page < 4; ++page) {
    ASSERT_TRUE(ClickTab(app, dialog, page));
    // Under the pointer a control takes its hover colours: shoot the check box being pointed at.
    HWND hovered = GetDlgItem(dialog, page == 0 ? kAlphablend : page == 1 ? kBrowserAlways : kOk);
    RECT r = ClientOnScreen(hovered);
    ASSERT_TRUE(MovePointer((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    // The control under the pointer swaps its colours: dark button text becomes its background.
    const int area = (r.right - r.left) * (r.bottom - r.top);
    int dark = 0;
    EXPECT_TRUE(WaitFor([&] { return (dark = Capture::Screen(r).Count(r, Rgb(0, 0, 0))) > area / 2; }))
        << names[page] << ": " << dark << " of " << area << " pixels dark under the pointer";
    SaveShot(Capture::Window(dialog), "options-" + language + "-" + names[page]);
  }
}

TEST_F(Options, EnglishPagesScreenshots) {
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  HWND dialog = Open(app);
  ASSERT_TRUE(dialog);
  // The order matters as well as the words, since the other tests reach the pages by index.
  EXPECT_EQ((std::vector<std::string>{"Main", "Other", "System", "About"}), TabTexts(dialog));
  ShootPages(app, dialog, "en");
  ASSERT_TRUE(CloseWithOk(dialog));
  ASSERT_TRUE(app.Exit());
}

TEST_F(Options, SwitchingToFrenchGivesFrenchWindowsAfterARestart) {
  {
    App app(ExePath());
    ASSERT_TRUE(app.Start());
    app.Command(qm::kCmdFrench);
    MessageBoxInfo restart;
    // The choice only takes effect at the next start, and the box says so in the new language;
    // hence the two runs of this test.
    ASSERT_TRUE(app.WaitMessageBox(&restart));
    EXPECT_EQ("Changement de Langue :", restart.caption);
    EXPECT_EQ("Redémarrez Quillmarks SVP", restart.text);
    ASSERT_TRUE(app.Answer(restart));
    ASSERT_TRUE(app.Exit());
  }
  // Read after the exit, and the second run gets its language from nowhere else.
  EXPECT_EQ("0", IniValue(Ini(), "EnglishLang"));
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  EXPECT_TRUE(Becomes(std::string("En attente"), [&] { return app.StatusText(1); }));
  const std::string tip = TipUnderThePointer(app);
  EXPECT_TRUE(TipIn(tip, kFrenchTipOpenings)) << "tip: \"" << tip << "\"";
  HWND dialog = Open(app);
  ASSERT_TRUE(dialog);
  EXPECT_EQ((std::vector<std::string>{"Base", "Autre", "Système", "À-Propos"}), TabTexts(dialog));
  // The window text keeps the "&" that marks the access key, so it belongs to the expected string.
  EXPECT_EQ("Fenêtre &Transparente", ControlText(GetDlgItem(dialog, kAlphablend)));
  EXPECT_EQ("Info", ControlText(GetDlgItem(dialog, kHint)).substr(0, 4));
  ShootPages(app, dialog, "fr");
  ASSERT_TRUE(CloseWithOk(dialog));
  ASSERT_TRUE(app.Exit());
}

// ---- Settings that tell the truth ----------------------------------------------------------

std::string HotkeyInIni(const std::string& ini) {
  return IniValue(ini, "UseHotkey") + " " + IniValue(ini, "HotkeyMod") + " " + IniValue(ini, "HotkeyVk");
}

// Topmost switched from the toolbar is in force, so Apply writes it (the window showed the
// file's values before, and wrote them back).
// A real click on the toolbar's Topmost button, which then shows pressed.
::testing::AssertionResult ClickTopmostButton(const App& app, HWND bar) {
  if (!bar) return ::testing::AssertionFailure() << "no toolbar with the Topmost button";
  const int index = int(Send(bar, TB_COMMANDTOINDEX, qm::kBtnTopmost));
  RemoteBuffer remote(bar, sizeof(RECT));
  RECT button{};
  if (!remote.Ok() || !Send(bar, TB_GETITEMRECT, WPARAM(index), LPARAM(remote.Address())) ||
      !remote.Read(&button, sizeof button))
    return ::testing::AssertionFailure() << "no rectangle for the Topmost button";
  ::testing::AssertionResult clicked = app.Click(bar, (button.left + button.right) / 2, (button.top + button.bottom) / 2);
  if (!clicked) return clicked;
  return Becomes(LRESULT(TRUE), [&] { return Send(bar, TB_ISBUTTONCHECKED, qm::kBtnTopmost) != 0 ? TRUE : FALSE; });
}

TEST_F(Options, TopmostFromTheToolbarIsWrittenByApply) {
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  HWND bar = ToolbarWith(app, qm::kBtnTopmost);
  ASSERT_TRUE(ClickTopmostButton(app, bar));
  EXPECT_EQ("0", IniValue(Ini(), "Topmost"));
  HWND dialog = Open(app);
  ASSERT_TRUE(dialog);
  ASSERT_TRUE(ClickButton(dialog, kSticky));
  ASSERT_TRUE(Becomes(TRUE, [&] { return IsWindowEnabled(GetDlgItem(dialog, kApply)); }));
  ASSERT_TRUE(PressButton(dialog, kApply));
  EXPECT_TRUE(Becomes(std::string("1 1"), [&] {
    const std::string ini = Ini();
    return IniValue(ini, "Topmost") + " " + IniValue(ini, "Sticky");
  }));
  ASSERT_TRUE(CloseWithOk(dialog));
  EXPECT_TRUE(Send(bar, TB_ISBUTTONCHECKED, qm::kBtnTopmost));
  ASSERT_TRUE(app.Exit());
}

// With Ctrl+Alt+J held by another program: refused with the box, nothing is written for it;
// the combination held before stays held and is what Apply writes.
TEST_F(Options, AHotkeyAnotherProgramHoldsIsNotWrittenAndTheOneHeldStays) {
  ASSERT_TRUE(HotkeyFree(MOD_CONTROL | MOD_ALT, 'K')) << "someone else holds Ctrl+Alt+K";
  ASSERT_TRUE(RegisterHotKey(nullptr, 0x5152, MOD_CONTROL | MOD_ALT, 'J'));
  struct Release {
    ~Release() { UnregisterHotKey(nullptr, 0x5152); }
  } release;
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  HWND dialog = Open(app);
  ASSERT_TRUE(dialog);
  // The keys of a combination another program holds go to that program, never to the field:
  // the field takes it as if typed, and tells as it would.
  auto refused = [&] {
    HWND field = GetDlgItem(dialog, kHotkey);
    Send(field, HKM_SETHOTKEY, MAKEWORD('J', HOTKEYF_CONTROL | HOTKEYF_ALT));
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(kHotkey, EN_CHANGE), LPARAM(field));
    MessageBoxInfo box;
    ASSERT_TRUE(WaitBox(app, dialog, &box));
    EXPECT_EQ("Error Info :", box.caption);
    ASSERT_TRUE(app.Answer(box));
  };

  // Nothing held yet: the refused combination leaves the box unticked at Apply.
  ASSERT_TRUE(ClickButton(dialog, kUseHotkey));
  ASSERT_TRUE(Becomes(true, [&] { return Shown(dialog, kHotkey); }));
  refused();
  ASSERT_TRUE(PressButton(dialog, kApply));
  EXPECT_TRUE(Becomes(std::string("0 0 0"), [&] { return HotkeyInIni(Ini()); }));
  EXPECT_TRUE(Becomes(true, [&] { return Shown(dialog, kUseHotkey); }));
  EXPECT_FALSE(Checked(dialog, kUseHotkey));

  // Ctrl+Alt+K held, then Ctrl+Alt+J refused: K stays, and is written.
  ASSERT_TRUE(ClickButton(dialog, kUseHotkey));
  ASSERT_TRUE(Becomes(true, [&] { return Shown(dialog, kHotkey); }));
  ASSERT_TRUE(Becomes(GetDlgItem(dialog, kHotkey), [&] { return app.Focus(); }));
  ASSERT_TRUE(app.Key('K', kCtrl | kAlt, dialog));
  ASSERT_TRUE(Becomes(false, [] { return HotkeyFree(MOD_CONTROL | MOD_ALT, 'K'); }));
  refused();
  EXPECT_FALSE(HotkeyFree(MOD_CONTROL | MOD_ALT, 'K')) << "the combination held was let go";
  EXPECT_TRUE(Becomes(LRESULT(MAKEWORD('K', HOTKEYF_CONTROL | HOTKEYF_ALT)),
                      [&] { return Send(GetDlgItem(dialog, kHotkey), HKM_GETHOTKEY); }));
  ASSERT_TRUE(PressButton(dialog, kApply));
  EXPECT_TRUE(Becomes(std::string("1 3 75"), [&] { return HotkeyInIni(Ini()); }));
  ASSERT_TRUE(CloseWithOk(dialog));
  EXPECT_FALSE(HotkeyFree(MOD_CONTROL | MOD_ALT, 'K'));
  ASSERT_TRUE(app.Exit());
}

// Unticked the combination goes; ticked again it is taken back at once, so Shift alone and
// Ctrl+Home (outside the keys the field takes) leave Ctrl+Alt+K registered as the ini says.
TEST_F(Options, TickingTheHotkeyAgainHoldsWhatTheIniNamesWhateverKeysFollow) {
  ASSERT_TRUE(HotkeyFree(MOD_CONTROL | MOD_ALT, 'K')) << "someone else holds Ctrl+Alt+K";
  Put("Quillmarks.ini", IniText({{"UseHotkey", "1"}, {"HotkeyMod", "3"}, {"HotkeyVk", "75"}}));
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  ASSERT_TRUE(Becomes(false, [] { return HotkeyFree(MOD_CONTROL | MOD_ALT, 'K'); }));
  HWND dialog = Open(app);
  ASSERT_TRUE(dialog);
  ASSERT_TRUE(Checked(dialog, kUseHotkey));
  ASSERT_TRUE(ClickButton(dialog, kUseHotkey));
  ASSERT_TRUE(Becomes(true, [] { return HotkeyFree(MOD_CONTROL | MOD_ALT, 'K'); }));
  ASSERT_TRUE(ClickButton(dialog, kUseHotkey));
  ASSERT_TRUE(Becomes(true, [&] { return Shown(dialog, kHotkey); }));
  EXPECT_TRUE(Becomes(false, [] { return HotkeyFree(MOD_CONTROL | MOD_ALT, 'K'); }));
  ASSERT_TRUE(Becomes(GetDlgItem(dialog, kHotkey), [&] { return app.Focus(); }));
  ASSERT_TRUE(app.Key(VK_SHIFT, kNone, dialog));
  ASSERT_TRUE(app.Key(VK_HOME, kCtrl, dialog));
  Sleep(500);
  EXPECT_FALSE(HotkeyFree(MOD_CONTROL | MOD_ALT, 'K'));
  ASSERT_TRUE(PressButton(dialog, kApply));
  EXPECT_TRUE(Becomes(std::string("1 3 75"), [&] { return HotkeyInIni(Ini()); }));
  ASSERT_TRUE(CloseWithOk(dialog));
  EXPECT_FALSE(HotkeyFree(MOD_CONTROL | MOD_ALT, 'K'));
  ASSERT_TRUE(app.Exit());
}

// A combination without Ctrl or Alt would take that key from every program: a short box, and
// nothing registered. An F-key stands alone. The modifiers are those the field saw at the
// key's own key-down: Ctrl+Shift+Q sent at once (all keys up before the program reads them).
TEST_F(Options, AHotkeyNeedsCtrlOrAltAndKeepsTheModifiersOfItsKeyDown) {
  ASSERT_TRUE(HotkeyFree(MOD_CONTROL | MOD_SHIFT, 'Q') && HotkeyFree(0, VK_F7)) << "a combination is held elsewhere";
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  HWND dialog = Open(app);
  ASSERT_TRUE(dialog);
  ASSERT_TRUE(ClickButton(dialog, kUseHotkey));
  ASSERT_TRUE(Becomes(GetDlgItem(dialog, kHotkey), [&] { return app.Focus(); }));
  for (int modifiers : {int(kNone), int(kShift)}) {
    ASSERT_TRUE(app.Key('Q', modifiers, dialog));
    MessageBoxInfo box;
    ASSERT_TRUE(WaitBox(app, dialog, &box));
    EXPECT_EQ("Global hotkey", box.caption);
    EXPECT_EQ("A global hotkey needs Ctrl or Alt; F1 to F12 may stand alone.", box.text);
    ASSERT_TRUE(app.Answer(box));
    EXPECT_TRUE(HotkeyFree(modifiers ? MOD_SHIFT : 0, 'Q'));
  }
  ASSERT_TRUE(app.Key('Q', kCtrl | kShift, dialog));
  EXPECT_TRUE(Becomes(false, [] { return HotkeyFree(MOD_CONTROL | MOD_SHIFT, 'Q'); }));
  EXPECT_TRUE(HotkeyFree(0, 'Q'));
  ASSERT_TRUE(app.Key(VK_F7, kNone, dialog));
  EXPECT_TRUE(Becomes(false, [] { return HotkeyFree(0, VK_F7); }));
  EXPECT_TRUE(HotkeyFree(MOD_CONTROL | MOD_SHIFT, 'Q'));
  ASSERT_TRUE(PressButton(dialog, kApply));
  EXPECT_TRUE(Becomes(std::string("1 0 118"), [&] { return HotkeyInIni(Ini()); }));
  ASSERT_TRUE(CloseWithOk(dialog));
  ASSERT_TRUE(app.Exit());
}

// Homepage and Donate go through the page's launcher: the browser of the settings, and its
// "Couldn't execute" box when that browser is missing and always to be used.
TEST_F(Options, HomepageAndDonateOpenInTheConfiguredBrowser) {
  const std::string browser = PutHelper("fake_browser.exe");
  Put("Quillmarks.ini", IniText({{"Browser", browser}, {"BrowserAlways", "1"}}));
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  const struct {
    int link;
    const char* url;
  } links[] = {{kHomepage, "https://quillmarks.sourceforge.net/"},
               {kCoffee, "https://quillmarks.sourceforge.net/donate.html"}};
  std::string opened;
  for (const auto& link : links) {
    HWND dialog = Open(app, qm::kCmdAbout);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(PressButton(dialog, link.link));
    ASSERT_TRUE(Closes(dialog));
    opened += std::string(link.url) + "\r\n";
    EXPECT_TRUE(Becomes(opened, [&] { return Get("browser.txt"); }));
  }

  HWND dialog = Open(app);
  ASSERT_TRUE(dialog);
  ASSERT_TRUE(ClickTab(app, dialog, 1));
  ASSERT_TRUE(SetControlText(GetDlgItem(dialog, kBrowser), "C:\\nowhere\\web.exe"));
  ASSERT_TRUE(ClickTab(app, dialog, 3));
  ASSERT_TRUE(PressButton(dialog, kCoffee));
  MessageBoxInfo box;
  ASSERT_TRUE(WaitBox(app, dialog, &box));
  EXPECT_EQ("Error", box.caption);
  EXPECT_EQ(0u, box.text.find("Couldn't execute :\r\nC:\\nowhere\\web.exe")) << box.text;
  ASSERT_TRUE(app.Answer(box));
  ASSERT_TRUE(Closes(dialog));
  EXPECT_EQ(opened, Get("browser.txt"));
  ASSERT_TRUE(app.Exit());
}

// A registry step that fails midway (no key can be made below a volatile ".qmz"): what this
// attempt wrote is taken back, and the box shows the association as it is, unchecked.
TEST_F(Association, ThatFailsMidwayLeavesNothingOfThisAttemptAndTheBoxUnchecked) {
  REQUIRE_DISPOSABLE_PREFIX();
  App app(ExePath());
  HWND dialog;
  std::string box;
  ASSERT_NO_FATAL_FAILURE(AssociateBelowVolatile(".qmz", app, &dialog, &box));
  EXPECT_NE(std::string::npos, box.find(".qmz\\OpenWithProgIDs")) << box;
  EXPECT_FALSE(Checked(dialog, kAssociate));
  EXPECT_FALSE(ClassesKeyExists("Applications\\Quillmarks.exe"));
  for (const char* name : {"PerceivedType", "Content Type", ""})
    EXPECT_EQ("(none)", ClassesValue(".qmz", name)) << name;
  EXPECT_TRUE(ClassesKeyExists(".qmz")) << "the key that was there before stays";
  EXPECT_FALSE(Has("QMZ.ico"));
  ASSERT_TRUE(CloseWithOk(dialog));
  ASSERT_TRUE(app.Exit());
}

// A write that fails (a folder where the temporary file goes) leaves Apply enabled, and a
// second Apply once the way is free writes.
TEST_F(Options, AfterAFailedApplyApplyStaysForAnotherTry) {
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  HWND dialog = Open(app);
  ASSERT_TRUE(dialog);
  ASSERT_TRUE(CreateDirectoryA(Path("Quillmarks.ini.tmp").c_str(), nullptr));
  ASSERT_TRUE(ClickButton(dialog, kSticky));
  ASSERT_TRUE(Becomes(TRUE, [&] { return IsWindowEnabled(GetDlgItem(dialog, kApply)); }));
  ASSERT_TRUE(PressButton(dialog, kApply));
  MessageBoxInfo box;
  ASSERT_TRUE(WaitBox(app, dialog, &box));
  EXPECT_EQ("Error Info :", box.caption);
  ASSERT_TRUE(app.Answer(box));
  Sleep(300);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, kApply)));
  EXPECT_NE("1", IniValue(Ini(), "Sticky"));
  ASSERT_TRUE(RemoveDirectoryA(Path("Quillmarks.ini.tmp").c_str()));
  ASSERT_TRUE(PressButton(dialog, kApply));
  EXPECT_TRUE(Becomes(std::string("1"), [&] { return IniValue(Ini(), "Sticky"); }));
  EXPECT_TRUE(Becomes(FALSE, [&] { return IsWindowEnabled(GetDlgItem(dialog, kApply)); }));
  ASSERT_TRUE(CloseWithOk(dialog));
  ASSERT_TRUE(app.Exit());
}

// Values the window never writes are read as the nearest it does: the page shows what the
// program does (a short date, the last padfile) and its choices enable what they should.
TEST_F(Options, OutOfRangeChoicesAreReadAsTheNearestSoThePagesAgreeWithTheProgram) {
  Put("Quillmarks.ini", IniText({{"UseSysDate", "1"}, {"UseLongDate", "-3"}, {"OpenLast", "7"}}));
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  HWND dialog = Open(app);
  ASSERT_TRUE(dialog);
  EXPECT_TRUE(Checked(dialog, kOpenLast));
  EXPECT_FALSE(Checked(dialog, kUseThisPad));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kPadFile)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kChoosePad)));
  ASSERT_TRUE(ClickTab(app, dialog, 1));
  EXPECT_TRUE(Checked(dialog, kShortDate));
  EXPECT_FALSE(Checked(dialog, kLongDate));
  SYSTEMTIME now;
  GetLocalTime(&now);
  char shortDate[16];
  std::snprintf(shortDate, sizeof shortDate, "%02d/%02d/%04d", now.wDay, now.wMonth, now.wYear);
  EXPECT_EQ(shortDate, ControlText(GetDlgItem(dialog, kSample)));
  ASSERT_TRUE(CloseWithOk(dialog));
  ASSERT_TRUE(app.Exit());
  EXPECT_EQ("0", IniValue(Ini(), "UseLongDate"));
}

// A path the system's calls cannot take is refused at start with a box naming its key, and
// not used: the program starts on its default padfile.
TEST_F(Options, APathOver260CharactersInTheSettingsIsRefusedWithABox) {
  const std::string longPad = "C:\\" + std::string(580, 'p') + ".qmz";
  Put("Quillmarks.ini", IniText({{"PadFile", longPad}}));
  // The box comes before the main window: answered from here while the start waits.
  std::string text;
  App app(ExePath());
  ASSERT_TRUE(StartAnsweringBox(app, "Error Info :", &text));
  EXPECT_EQ(0u, text.find("A path in the settings is longer than 260 characters.")) << text;
  EXPECT_NE(std::string::npos, text.find("[PadFile]")) << text;
  EXPECT_NE(std::string::npos, text.find("It is not used.")) << text;
  EXPECT_EQ(std::string::npos, text.find(longPad));
  EXPECT_TRUE(Becomes(true, [&] { return IsWindowVisible(app.Main()) != 0; }));
  EXPECT_EQ(std::string::npos, app.Title().find("ppppppppppppppppppppppppp")) << app.Title();
  ASSERT_TRUE(app.Exit());
}

// ---- How the pages look ---------------------------------------------------------------------

// The screen colour at a point of a control of the dialog (client coordinates of the dialog).
COLORREF DialogPixel(HWND dialog, int x, int y) {
  POINT p{x, y};
  ClientToScreen(dialog, &p);
  RECT r{p.x, p.y, p.x + 1, p.y + 1};
  return Capture::Screen(r).AtScreen(p.x, p.y);
}

// The labels, icons and the title stand on the tab page in the page's own colour (a white
// themed page showed a grey box around each), read at a top corner where no text reaches.
class OptionsLabels : public Options, public ::testing::WithParamInterface<bool> {};

TEST_P(OptionsLabels, LabelsStandOnTheTabPageInThePagesOwnColour) {
  if (!GetParam()) Put("Quillmarks.ini", IniText({{"EnglishLang", "0"}}));
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  HWND dialog = Open(app);
  ASSERT_TRUE(dialog);
  const struct {
    int page;
    std::vector<int> ids;
  } pages[] = {{2, {kMemoryTitle, kLoadLabel, kLoadText, kFreeLabel, kFreeText, kDriveTitle, kDriveFree, kRamIcon}},
               {3, {kVersion, kAuthorLabel, kAuthorLink, kThanksLabel, kThanks, kAppIcon, kTitle}}};
  for (const auto& page : pages) {
    ASSERT_TRUE(ClickTab(app, dialog, page.page));
    Sleep(300);
    // A spot of the page that no control covers.
    const COLORREF pageColour = page.page == 2 ? DialogPixel(dialog, 20, 185) : DialogPixel(dialog, 10, 180);
    if (page.page == 2) {
      // The rule across the System page is two pixels at y 127: below them, the page again.
      for (int y = 131; y <= 136; ++y)
        EXPECT_EQ(ColorText(pageColour), ColorText(DialogPixel(dialog, 40, y))) << "under the rule at y " << y;
    }
    for (int id : page.ids) {
      HWND control = GetDlgItem(dialog, id);
      RECT r;
      GetWindowRect(control, &r);
      MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
      EXPECT_EQ(ColorText(pageColour), ColorText(DialogPixel(dialog, r.left + 1, r.top))) << "page " << page.page << " id " << id;
      EXPECT_EQ(ColorText(pageColour), ColorText(DialogPixel(dialog, r.right - 2, r.top))) << "page " << page.page << " id " << id;
    }
  }
  ASSERT_TRUE(CloseWithOk(dialog));
  ASSERT_TRUE(app.Exit());
}

INSTANTIATE_TEST_SUITE_P(Options, OptionsLabels, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "English" : "French"; });

// Switching from the Main page to the Other page leaves nothing of the Main page behind: the
// Behaviour group's lower edge showed as a white stripe inside the Timestamp group.
TEST_F(Options, TheOtherPageKeepsNothingOfTheMainPage) {
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  HWND dialog = Open(app);
  ASSERT_TRUE(dialog);
  ASSERT_TRUE(ClickTab(app, dialog, 1));
  Sleep(300);
  for (int x : {30, 60, 250, 280}) {
    const COLORREF inside = DialogPixel(dialog, x, 140);
    for (int y = 131; y <= 139; ++y) EXPECT_EQ(ColorText(inside), ColorText(DialogPixel(dialog, x, y))) << x << "," << y;
  }
  ASSERT_TRUE(CloseWithOk(dialog));
  ASSERT_TRUE(app.Exit());
}

// The edit fields (the padfile's on the Main page, the browser's on the Other page) swap
// their colours under the pointer, as the buttons and boxes do.
struct SwappingField {
  const char* name;
  int page, id;
};
void PrintTo(const SwappingField& c, std::ostream* os) { *os << c.name; }
class OptionsField : public Options, public ::testing::WithParamInterface<SwappingField> {};

TEST_P(OptionsField, SwapsItsColoursUnderThePointer) {
  // "Use this pad file" chosen: the padfile's field is enabled.
  Put("Quillmarks.ini", IniText({{"OpenLast", "0"}}));
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  HWND dialog = Open(app);
  ASSERT_TRUE(dialog);
  if (GetParam().page != 0) {
    ASSERT_TRUE(ClickTab(app, dialog, GetParam().page));
  }
  HWND field = GetDlgItem(dialog, GetParam().id);
  ASSERT_TRUE(IsWindowVisible(field) && IsWindowEnabled(field));
  RECT r = ClientOnScreen(field);
  ASSERT_TRUE(MovePointer(r.left - 30, r.bottom + 60));
  Sleep(300);
  const COLORREF back = Capture::Screen(r).AtScreen(r.right - 4, (r.top + r.bottom) / 2);
  const int area = (r.right - r.left) * (r.bottom - r.top);
  ASSERT_GT(Capture::Screen(r).Count(r, back), area / 2);
  ASSERT_TRUE(MovePointer((r.left + r.right) / 2, (r.top + r.bottom) / 2));
  int still = 0;
  EXPECT_TRUE(WaitFor([&] { return (still = Capture::Screen(r).Count(r, back)) < area / 4; }))
      << still << " of " << area << " pixels keep the field's colour under the pointer";
  SaveShot(Capture::Window(dialog), std::string("options-hover-") + GetParam().name);
  ASSERT_TRUE(MovePointer(r.left - 30, r.bottom + 60));
  EXPECT_TRUE(WaitFor([&] { return Capture::Screen(r).Count(r, back) > area / 2; }));
  ASSERT_TRUE(CloseWithOk(dialog));
  ASSERT_TRUE(app.Exit());
}

INSTANTIATE_TEST_SUITE_P(Options, OptionsField,
                         ::testing::Values(SwappingField{"PadFile", 0, kPadFile}, SwappingField{"Browser", 1, kBrowser}),
                         [](const ::testing::TestParamInfo<SwappingField>& p) { return p.param.name; });

// A press and release on the main window's maximise button, found by the window's own hit
// test, and the window's state after it. The press goes through the program's window
// procedure and the system's tracking of the button (a real click there does not reach the
// caption of a window on the test display).
::testing::AssertionResult PressMaximiseButton(const App& app, bool maximisedAfter) {
  HWND main = app.Main();
  RECT w;
  GetWindowRect(main, &w);
  long sumX = 0, sumY = 0, n = 0;
  for (int y = w.top; y < w.top + 48; ++y)
    for (int x = w.right - 1; x > w.right - 160; --x)
      if (Send(main, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTMAXBUTTON) sumX += x, sumY += y, ++n;
  if (n == 0) return ::testing::AssertionFailure() << "the main window has no maximise button";
  POINT centre{LONG(sumX / n), LONG(sumY / n)};
  PostMessageW(main, WM_NCLBUTTONDOWN, HTMAXBUTTON, MAKELPARAM(centre.x, centre.y));
  ScreenToClient(main, &centre);
  PostMessageW(main, WM_LBUTTONUP, 0, MAKELPARAM(centre.x, centre.y));
  return Becomes(maximisedAfter, [&] { return IsZoomed(main) != 0; });
}

// Maximising and restoring with the caption button run with the settings in force: Topmost
// switched from the toolbar stays in force and is what the exit writes, and the sticky
// borders stay on while the window is maximised (only the sticking waits).
TEST_F(Options, MaximiseAndRestoreKeepTheSettingsInForce) {
  Put("Quillmarks.ini", IniText({{"Topmost", "0"}, {"Sticky", "1"}}));
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  HWND bar = ToolbarWith(app, qm::kBtnTopmost);
  ASSERT_TRUE(ClickTopmostButton(app, bar));
  ASSERT_TRUE(PressMaximiseButton(app, true));
  HWND dialog = Open(app);
  ASSERT_TRUE(dialog);
  EXPECT_TRUE(Checked(dialog, kSticky)) << "maximising turned the sticky borders off";
  ASSERT_TRUE(CloseWithOk(dialog));
  ASSERT_TRUE(PressMaximiseButton(app, false));
  EXPECT_TRUE(Send(bar, TB_ISBUTTONCHECKED, qm::kBtnTopmost));
  ASSERT_TRUE(app.Exit());
  const std::string ini = Ini();
  EXPECT_EQ("1 1", IniValue(ini, "Topmost") + " " + IniValue(ini, "Sticky"));
}

}  // namespace
}  // namespace e2e
