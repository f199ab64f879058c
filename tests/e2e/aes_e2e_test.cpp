// The AES front-end on the real program with the stand-in AESCmd.exe: real encryption, an
// independent decryption in Python, and the program's handling of every way a run can end.
#include "appearance_helpers.h"
#include "harness.h"

#include <algorithm>

#include <shlobj.h>

namespace e2e {
namespace {

using namespace qm::aes_dialog;

constexpr const char* kTitle = "AES Encryption / Decryption";

// Reads the rows through the list box's own messages, which the system carries across the process
// boundary, so the HWND may belong to the program under test.
std::vector<std::string> Rows(HWND dialog) {
  HWND list = GetDlgItem(dialog, kFiles);
  std::vector<std::string> rows;
  int n = int(SendMessageW(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    // LB_GETTEXTLEN leaves out the terminating null that LB_GETTEXT writes, hence one character
    // more. The count LB_GETTEXT returns then cuts it off: "one.qmz" needs 8 places and ends as 7.
    std::wstring text(size_t(SendMessageW(list, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
    text.resize(size_t(SendMessageW(list, LB_GETTEXT, i, LPARAM(&text[0]))));
    rows.push_back(Narrow(text));
  }
  // Sorted so that the tests can compare with a fixed list, whatever order the list box shows.
  std::sort(rows.begin(), rows.end());
  return rows;
}

int SelectedCount(HWND dialog) { return int(SendMessageW(GetDlgItem(dialog, kFiles), LB_GETSELCOUNT, 0, 0)); }

// Posted, not sent: a command that opens a message box or starts a run would otherwise hold the
// test inside the call until it ended.
void Press(HWND dialog, int id) {
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(dialog, id)));
}

// A control that does not exist counts as disabled too, since IsWindowEnabled fails on a null
// handle.
bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }

// The Unix path of a file, for the Python check.
std::string UnixPath(const std::string& windowsPath) {
  using ToUnix = char*(CDECL*)(const WCHAR*);
  // Looked up once and kept. The export exists only under Wine; elsewhere the pointer is null and
  // the path comes back empty.
  static auto toUnix = reinterpret_cast<ToUnix>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  if (!toUnix) return "";
  char* p = toUnix(Widen(windowsPath).c_str());
  if (!p) return "";
  std::string s = p;
  // Wine allocates the returned path on the process heap and leaves it to the caller to free.
  HeapFree(GetProcessHeap(), 0, p);
  return s;
}

// Decrypts an output of the stand-in with Python's own crypto and compares it with a file.
constexpr const char* kCheck = R"(import hashlib, hmac, sys
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes
from cryptography.hazmat.primitives import padding
data = open(sys.argv[1], 'rb').read()
password = open(sys.argv[2], 'rb').read()
assert data[:6] == b'QMAES1'
salt, rounds, iv = data[6:22], int.from_bytes(data[22:26], 'little'), data[26:42]
keys = hashlib.pbkdf2_hmac('sha256', password, salt, rounds, 64)
assert hmac.compare_digest(hmac.new(keys[32:], data[:-32], hashlib.sha256).digest(), data[-32:])
d = Cipher(algorithms.AES(keys[:32]), modes.CBC(iv)).decryptor()
u = padding.PKCS7(128).unpadder()
plain = u.update(d.update(data[42:-32]) + d.finalize()) + u.finalize()
sys.exit(0 if plain == open(sys.argv[3], 'rb').read() else 1)
)";

// Shared steps for the dialog tests. A test fills the program folder first, then starts the
// program and opens the dialog. Steps that can time out return an AssertionResult, so the calling
// test decides whether to stop.
class Aes : public ProgramFolder {
 protected:
  // note1 goes into two notes, so pads made with different texts differ in content and a mix-up
  // between files shows in the byte comparisons.
  PadImage Pad(const std::string& note1) {
    PadImage pad;
    pad.SetText(1, note1);
    pad.SetText(7, "seventh note of " + note1);
    return pad;
  }

  // Opens the dialog from the menu command, with no pad open.
  HWND Open(App& app) {
    app.Command(qm::kCmdAesCrypt);
    HWND d = app.WaitDialog(kTitle);
    // An ASSERT cannot be used in a function that returns a value, so the null handle is passed on
    // and each caller asserts it.
    EXPECT_TRUE(d) << app.DescribeWindows();
    return d;
  }

  void SetPassword(HWND dialog, const std::string& password) {
    // Sent, so the field holds the password before a later posted Proceed is handled.
    SendMessageW(GetDlgItem(dialog, kPassword), WM_SETTEXT, 0, LPARAM(Widen(password).c_str()));
  }

  // Every row selected, then Proceed, without waiting.
  void StartOnAll(HWND dialog, const std::string& password) {
    // The two presses are posted to the same window and handled in order, so the selection is
    // complete before the run starts. Returning at once lets the caller watch the progress or
    // answer a message box that would keep the run from ending.
    SetPassword(dialog, password);
    Press(dialog, kSelectAll);
    Press(dialog, kProceed);
  }

  ::testing::AssertionResult CloseDialog(HWND dialog) {
    Press(dialog, kClose);
    if (WaitFor([&] { return !IsWindow(dialog); })) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "Close did not close the dialog";
  }

  // Proceed, then wait until the run is over (the buttons come back).
  ::testing::AssertionResult Proceed(HWND dialog, int timeoutMs = 30000) {
    Press(dialog, kProceed);
    if (!WaitFor([&] { return !Enabled(dialog, kProceed); }, 5000, 5) && !Enabled(dialog, kProceed))
      return ::testing::AssertionFailure() << "the run never started";
    // Proceed is disabled for the length of a run, so its return to enabled marks the end. A
    // message box left unanswered would use up this timeout.
    if (!WaitFor([&] { return Enabled(dialog, kProceed); }, timeoutMs))
      return ::testing::AssertionFailure() << "the run did not end";
    return ::testing::AssertionSuccess();
  }

  // Runs the stand-in from the test itself (to make ".aes" files the program did not make).
  void RunTool(const std::string& args) {
    // The tool's path is quoted because the folder may contain blanks; args is passed as it
    // stands, so callers quote their own file names.
    std::wstring cmd = L"\"" + Widen(Path("AESCmd.exe")) + L"\" " + Widen(args);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::wstring dir = Widen(Dir());
    // CreateProcessW may write into its command line, which therefore has to be a modifiable
    // buffer. The working directory lets args name files without a folder.
    ASSERT_TRUE(CreateProcessW(nullptr, &cmd[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, dir.c_str(),
                               &si, &pi));
    WaitForSingleObject(pi.hProcess, 30000);
    // Starts as a failure, so an exit code that could not be read is not taken for success. A tool
    // still running after 30 seconds reports STILL_ACTIVE (259) and fails the check below as well.
    DWORD rc = 99;
    GetExitCodeProcess(pi.hProcess, &rc);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    ASSERT_EQ(0u, rc) << Narrow(cmd);
  }

  ::testing::AssertionResult PythonDecrypts(const std::string& aes, const std::string& password,
                                            const std::string& original) {
    Put("check.py", kCheck);
    // The password travels in a file, so quotes, backslashes and bytes above 127 reach Python
    // unchanged by any command line.
    Put("password.bin", password);
    std::string how;
    // The arguments follow the script's sys.argv: 1 the encrypted file, 2 the password, 3 the
    // expected plain file. Both a failed assertion and a difference in content end the script with
    // a non-zero code.
    bool ok = RunUnix("/usr/bin/python3 '" + UnixPath(Path("check.py")) + "' '" + UnixPath(Path(aes)) + "' '" +
                          UnixPath(Path("password.bin")) + "' '" + UnixPath(Path(original)) + "'",
                      30000, &how);
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << aes << " does not decrypt to " << original << ": " << how;
  }
};

TEST_F(Aes, EncryptsTwoPadfilesAndDecryptsThemBackUnchanged) {
  PutHelper("AESCmd.exe");
  PutPad("notes.qmz", Pad("first pad"));
  PutPad("a.b.qmz", Pad("second pad"));
  // Windows wildcards can match a longer extension through the short file name, so a search for
  // "*.qmz" may also find this file. It must stay out of the list and keep its content.
  Put("keep.qmzx", "not a padfile");
  // Kept from before the run, because a successful encryption removes the padfiles. The name
  // "a.b.qmz" also checks that just the last extension is replaced, giving "a.b.aes".
  const std::string notes = Get("notes.qmz"), ab = Get("a.b.qmz");
  // Blanks, a quote, an accent and a trailing backslash: each must reach the tool as typed.
  const std::string password = "my \"secret\" pass\xE9 \\";

  App app(ExePath());
  ASSERT_TRUE(app.Start());
  HWND d = Open(app);
  ASSERT_TRUE(d);
  EXPECT_EQ((std::vector<std::string>{"a.b.qmz", "notes.qmz"}), Rows(d));
  EXPECT_TRUE(SendMessageW(GetDlgItem(d, kEncrypt), BM_GETCHECK, 0, 0) == BST_CHECKED);
  SaveShot(Capture::Window(d), "aes-dialog");
  SetPassword(d, password);
  // In this dialog Esc selects every row, where a standard dialog would close; both halves are
  // checked.
  ASSERT_TRUE(app.Key(VK_ESCAPE, kNone, d));
  ASSERT_TRUE(WaitFor([&] { return SelectedCount(d) == 2; })) << "Esc did not select every row";
  EXPECT_TRUE(IsWindowVisible(d)) << "Esc closed the dialog";
  ASSERT_TRUE(Proceed(d));
  MessageBoxInfo box;
  // A good run shows no box. Half a second is allowed for one to turn up.
  EXPECT_FALSE(app.WaitMessageBox(&box, "AESCrypt", 500)) << box.text;

  EXPECT_FALSE(Has("notes.qmz"));
  EXPECT_FALSE(Has("a.b.qmz"));
  ASSERT_TRUE(Has("notes.aes"));
  ASSERT_TRUE(Has("a.b.aes"));
  EXPECT_TRUE(Rows(d).empty()) << "the list still shows the padfiles";
  // The program has deleted the padfiles by now, so the saved bytes are written out again under
  // other names for Python to compare with.
  Put("notes.orig", notes);
  Put("ab.orig", ab);
  EXPECT_TRUE(PythonDecrypts("notes.aes", password, "notes.orig"));
  EXPECT_TRUE(PythonDecrypts("a.b.aes", password, "ab.orig"));
  const std::string runs = Get("aescmd-runs.txt");
  // Dir() ends in a backslash, which the logged working folder lacks. The log lines expected below
  // also show that the tool gets bare file names, relative to that folder.
  std::string folder = Dir().substr(0, Dir().size() - 1);
  EXPECT_NE(std::string::npos, runs.find(folder + "|-e|-p|<password>|-o|notes.aes|notes.qmz\n")) << runs;
  EXPECT_NE(std::string::npos, runs.find(folder + "|-e|-p|<password>|-o|a.b.aes|a.b.qmz\n")) << runs;

  PostMessageW(GetDlgItem(d, kDecrypt), BM_CLICK, 0, 0);
  // The list is refilled after the mode changes, so wait for the new rows before selecting; a
  // selection made earlier would apply to the old ones.
  ASSERT_TRUE(WaitFor([&] { return Rows(d) == std::vector<std::string>{"a.b.aes", "notes.aes"}; }));
  Press(d, kSelectAll);
  ASSERT_TRUE(WaitFor([&] { return SelectedCount(d) == 2; }));
  // The password is not set again: this run uses what the field still holds from the encryption.
  ASSERT_TRUE(Proceed(d));
  EXPECT_FALSE(app.WaitMessageBox(&box, "AESCrypt", 500)) << box.text;
  EXPECT_EQ(notes, Get("notes.qmz"));
  EXPECT_EQ(ab, Get("a.b.qmz"));
  EXPECT_FALSE(Has("notes.aes"));
  EXPECT_FALSE(Has("a.b.aes"));
  EXPECT_EQ("not a padfile", Get("keep.qmzx"));

  ASSERT_TRUE(CloseDialog(d));
  EXPECT_EQ("Quillmarks - [ --- ]", app.Title());
  ASSERT_TRUE(app.Exit());
}

TEST_F(Aes, AWrongPasswordChangesNothingAndListsTheFiles) {
  PutHelper("AESCmd.exe");
  PutPad("one.qmz", Pad("one"));
  PutPad("two.qmz", Pad("two"));
  RunTool("-e -p right -o \"one.aes\" \"one.qmz\"");
  RunTool("-e -p right -o \"two.aes\" \"two.qmz\"");
  // With the originals gone, a "one.qmz" or "two.qmz" found after the run could only be the output
  // of the failed decryption.
  ASSERT_TRUE(DeleteFileA(Path("one.qmz").c_str()) && DeleteFileA(Path("two.qmz").c_str()));
  const std::string one = Get("one.aes"), two = Get("two.aes");

  App app(ExePath());
  ASSERT_TRUE(app.Start());
  HWND d = Open(app);
  ASSERT_TRUE(d);
  PostMessageW(GetDlgItem(d, kDecrypt), BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitFor([&] { return Rows(d).size() == 2; }));
  StartOnAll(d, "wrong");
  MessageBoxInfo box;
  ASSERT_TRUE(app.WaitMessageBox(&box, "AESCrypt", 30000));
  // Position 0 means that the box begins with this text. The file names come after it and are
  // looked for separately, so their order does not matter.
  EXPECT_EQ(0u, box.text.find("An error has occured while processing\r\nthe following files :\r\n\r\n")) << box.text;
  EXPECT_NE(std::string::npos, box.text.find("one.aes")) << box.text;
  EXPECT_NE(std::string::npos, box.text.find("two.aes")) << box.text;
  EXPECT_EQ(d, GetWindow(box.hwnd, GW_OWNER)) << "the message belongs to the dialog";
  ASSERT_TRUE(app.Answer(box));
  // The run ends after the box is answered, so the files are compared once Proceed is back and
  // nothing is being written any more.
  ASSERT_TRUE(WaitFor([&] { return Enabled(d, kProceed); }));
  EXPECT_EQ(one, Get("one.aes"));
  EXPECT_EQ(two, Get("two.aes"));
  EXPECT_FALSE(Has("one.qmz"));
  EXPECT_FALSE(Has("two.qmz"));
  ASSERT_TRUE(CloseDialog(d));
  ASSERT_TRUE(app.Exit());
}

class AesBrokenTool : public Aes, public ::testing::WithParamInterface<const char*> {};

TEST_P(AesBrokenTool, KeepsEveryInput) {
  PutHelper("AESCmd.exe");
  Put("aescmd-mode.txt", GetParam());
  PutPad("one.qmz", Pad("one"));
  PutPad("two.qmz", Pad("two"));
  const std::string one = Get("one.qmz"), two = Get("two.qmz");

  App app(ExePath());
  ASSERT_TRUE(app.Start());
  HWND d = Open(app);
  ASSERT_TRUE(d);
  StartOnAll(d, "password");
  MessageBoxInfo box;
  ASSERT_TRUE(app.WaitMessageBox(&box, "AESCrypt", 30000));
  EXPECT_NE(std::string::npos, box.text.find("one.qmz")) << box.text;
  EXPECT_NE(std::string::npos, box.text.find("two.qmz")) << box.text;
  ASSERT_TRUE(app.Answer(box));
  ASSERT_TRUE(WaitFor([&] { return Enabled(d, kProceed); }));
  // The input may be deleted only after a good result, so a failed run has to leave both padfiles
  // byte for byte as they were and still listed.
  EXPECT_EQ(one, Get("one.qmz"));
  EXPECT_EQ(two, Get("two.qmz"));
  EXPECT_FALSE(Has("one.aes")) << "a fragment of the failed run was left";
  EXPECT_FALSE(Has("two.aes")) << "a fragment of the failed run was left";
  EXPECT_EQ((std::vector<std::string>{"one.qmz", "two.qmz"}), Rows(d));
  ASSERT_TRUE(CloseDialog(d));
  ASSERT_TRUE(app.Exit());
}

INSTANTIATE_TEST_SUITE_P(Runs, AesBrokenTool, ::testing::Values("fail", "partial"));

TEST_F(Aes, WithoutTheToolSaysSoAndLeavesOnlyCloseAndDownload) {
  PutPad("one.qmz", Pad("one"));
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  // Open() is not used here, because the message box comes before the dialog and must be answered
  // before the dialog can be waited for.
  app.Command(qm::kCmdAesCrypt);
  MessageBoxInfo box;
  ASSERT_TRUE(app.WaitMessageBox(&box, "AESCrypt plugin is missing :"));
  EXPECT_EQ(
      "AESCmd.exe was not found in the Quillmarks program folder\r\nPlease visit AESCrypt home to download the "
      "Win32console\r\nversion first, then extract its content to the Quillmarks\r\nfolder to enable "
      "encryption/decryption of padfiles ...",
      box.text);
  ASSERT_TRUE(app.Answer(box));
  HWND d = app.WaitDialog(kTitle);
  ASSERT_TRUE(d);
  // Everything that could lead to a run is off, including the folder and mode choices. The list is
  // still filled, as the check of its rows below shows.
  for (int id : {kPassword, kSelectAll, kDeselectAll, kProceed, kFiles, kFolder, kEncrypt, kDecrypt})
    EXPECT_FALSE(Enabled(d, id)) << "control " << id << " is enabled";
  EXPECT_TRUE(Enabled(d, kClose));
  EXPECT_TRUE(Enabled(d, kHome));
  EXPECT_EQ((std::vector<std::string>{"one.qmz"}), Rows(d));
  ASSERT_TRUE(CloseDialog(d));
  EXPECT_TRUE(Has("one.qmz"));
  ASSERT_TRUE(app.Exit());
}

TEST_F(Aes, AnotherFolderIsChosenWithTheFolderBrowser) {
  PutHelper("AESCmd.exe");
  ASSERT_TRUE(CreateDirectoryA(Path("Other pads").c_str(), nullptr));
  PutPad("Other pads\\far.qmz", Pad("far"));
  PutPad("near.qmz", Pad("near"));
  // A copy planted in the data folder would receive the password if the tool were looked up.
  ASSERT_TRUE(CopyFileA(Path("AESCmd.exe").c_str(), Path("Other pads\\AESCmd.exe").c_str(), FALSE));
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  HWND d = Open(app);
  ASSERT_TRUE(d);
  EXPECT_EQ((std::vector<std::string>{"near.qmz"}), Rows(d));
  Press(d, kFolder);
  HWND browser = app.WaitDialog("Folder Selection");
  ASSERT_TRUE(browser) << app.DescribeWindows();
  std::vector<std::string> statics = StaticTexts(browser);
  EXPECT_NE(statics.end(), std::find(statics.begin(), statics.end(), "Choose a folder containing\r\nQMZ or AES files :"));
  HWND tree = FindWindowExW(browser, nullptr, L"SysTreeView32", nullptr);
  // A null tree makes the condition false, so a browser without the tree control fails here after
  // the wait.
  EXPECT_TRUE(WaitFor([&] { return tree && SendMessageW(tree, TVM_GETCOUNT, 0, 0) > 0 && IsWindowVisible(tree); }));
  // The browser fills its tree after it shows: wait until the tree's text is drawn.
  RECT treeRect = ClientOnScreen(tree);
  EXPECT_TRUE(WaitFor([&] { return Capture::Screen(treeRect).Count(treeRect, Rgb(0, 0, 0)) > 20; }, 5000));
  SaveShot(Capture::Window(browser), "aes-folder-browser");
  // The folder goes into the program's memory, as the browser reads it there.
  const std::string folder = Path("Other pads");
  // The system does not carry the string of a BFFM message over to another process, and a pointer
  // into the test's memory would mean nothing there. The path is therefore written into the
  // program's own memory.
  HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, app.Pid());
  ASSERT_TRUE(process);
  void* remote = VirtualAllocEx(process, nullptr, folder.size() + 1, MEM_COMMIT, PAGE_READWRITE);
  ASSERT_TRUE(remote);
  ASSERT_TRUE(WriteProcessMemory(process, remote, folder.c_str(), folder.size() + 1, nullptr));
  // Sent, so the browser has taken the folder before the posted OK closes it. The remote memory is
  // released after the browser has gone.
  SendMessageA(browser, BFFM_SETSELECTIONA, TRUE, LPARAM(remote));
  PostMessageW(browser, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(browser); }));
  VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  CloseHandle(process);
  ASSERT_TRUE(WaitFor([&] { return Rows(d) == std::vector<std::string>{"far.qmz"}; })) << ControlText(GetDlgItem(d, kFolder));
  char shortPath[MAX_PATH];
  // The folder button shows the short 8.3 form with a backslash at the end. The test asks the
  // system for that form, since the generated name can differ between systems.
  ASSERT_NE(0u, GetShortPathNameA(folder.c_str(), shortPath, MAX_PATH));
  EXPECT_EQ(std::string(shortPath) + "\\", ControlText(GetDlgItem(d, kFolder)));
  StartOnAll(d, "password");
  // Both conditions are needed: the output can exist while the run is still going on, and Proceed
  // is also enabled before the posted command has been handled.
  ASSERT_TRUE(WaitFor([&] { return Has("Other pads\\far.aes") && Enabled(d, kProceed); }, 30000));
  EXPECT_FALSE(Has("Other pads\\far.qmz"));
  EXPECT_TRUE(Has("near.qmz"));
  EXPECT_FALSE(Has("Other pads\\aescmd-runs.txt")) << "the copy in the data folder ran";
  // The record stands in the program folder, which shows that the tool beside the program ran,
  // while the bare names show that it worked on the chosen folder.
  EXPECT_NE(std::string::npos, Get("aescmd-runs.txt").find("|-o|far.aes|far.qmz\n"));
  ASSERT_TRUE(CloseDialog(d));
  ASSERT_TRUE(app.Exit());
}

TEST_F(Aes, FromThePageTheTypedTextReachesThePadfile) {
  PutHelper("AESCmd.exe");
  const std::string path = PutPad("Work.qmz", PadImage());
  App app(ExePath());
  ASSERT_TRUE(app.Start(path));
  // TypeIntoNote counts notes from 0 and PadImage from 1, so this text is read back below as
  // Text(1).
  TypeIntoNote(app, 0, "typed on the page");
  ASSERT_TRUE(app.Visible(App::kPage));
  HWND d = Open(app);
  ASSERT_TRUE(d);
  // Opening the dialog closes the pad first. The title without a pad name and the text in the
  // padfile show that the typing was saved before any encryption could touch the file.
  EXPECT_EQ("Quillmarks - [ --- ]", app.Title());
  EXPECT_FALSE(Has("Work.qmn")) << "the pad was not closed";
  PadImage saved;
  ASSERT_TRUE(ReadPadfile(path, &saved));
  EXPECT_EQ("typed on the page", saved.Text(1));
  ASSERT_TRUE(CloseDialog(d));
  ASSERT_TRUE(app.Exit());
}

TEST_F(Aes, ShowsTheProgressTextWhileTheToolRuns) {
  PutHelper("AESCmd.exe");
  Put("aescmd-mode.txt", "slow 3000");
  for (const char* name : {"a.qmz", "b.qmz", "c.qmz"}) PutPad(name, Pad(name));
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  HWND d = Open(app);
  ASSERT_TRUE(d);
  StartOnAll(d, "password");
  HWND bar = GetDlgItem(d, kProgress);
  // The bar shows after the first file; the second one is still running then.
  ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(bar) != FALSE; }, 15000, 10));
  RECT r = ClientOnScreen(bar);
  // A visible window need not be painted yet, so wait for the first pixels in the highlight colour
  // before capturing.
  ASSERT_TRUE(WaitFor([&] {
    Capture c = Capture::Screen(r);
    return !c.Empty() && c.Count(r, GetSysColor(COLOR_HIGHLIGHT)) > 0;
  }, 3000, 10)) << "the bar has no fill";
  Capture shot = Capture::Window(d);
  SaveShot(shot, "aes-progress");
  Capture bar1 = Capture::Screen(r);
  const COLORREF fill = GetSysColor(COLOR_HIGHLIGHT), face = GetSysColor(COLOR_BTNFACE);
  const int width = r.right - r.left, height = r.bottom - r.top;
  // Above the text (its cell's leading), the fill ends a third of the way across.
  int end = 2;
  while (end < width && bar1.AtScreen(r.left + end, r.top + 3) == fill) ++end;
  // With a bar 200 pixels wide, 200 / 3 - 2 is 64, so an end from 61 to 67 passes.
  EXPECT_NEAR(width / 3 - 2, end, 3) << "after 1 of 3 files";
  // Near the right edge the bar must still be empty, otherwise a full bar could pass for progress.
  EXPECT_EQ(face, bar1.AtScreen(r.right - 4, r.top + height / 2));
  // The text changes colour where the fill ends: face colour inside it, highlight beyond.
  RECT left{r.left + 2, r.top + 2, r.left + end, r.bottom - 2};
  RECT right{r.left + end + 1, r.top + 1, r.right - 1, r.bottom - 1};
  // Left of the edge the fill is the background, so pixels in the face colour can only be text;
  // right of it the colours change places.
  EXPECT_GT(bar1.Count(left, face), 10) << "no text over the fill";
  EXPECT_GT(bar1.Count(right, fill), 50) << "no text beyond the fill";
  ASSERT_TRUE(WaitFor([&] { return Enabled(d, kProceed); }, 30000));
  // The bar covers the folder button during a run and has to be hidden again before the button can
  // be used.
  EXPECT_FALSE(IsWindowVisible(bar)) << "the bar stayed over the folder button";
  EXPECT_TRUE(Has("a.aes") && Has("b.aes") && Has("c.aes"));
  ASSERT_TRUE(CloseDialog(d));
  ASSERT_TRUE(app.Exit());
}

// Any ".qmz" can be encrypted, padfile or not: its correct decryption comes back as it was,
// stays beside its ".aes", and the box says the result is not a padfile; a real padfile in
// the same run is decrypted as ever.
TEST_F(Aes, ADecryptionThatIsNoPadfileKeepsBothFilesAndSaysSo) {
  PutHelper("AESCmd.exe");
  const std::string notes = "plain notes, not a ZIP\r\n";
  Put("letter.qmz", notes);
  PutPad("pad.qmz", Pad("real pad"));
  const std::string pad = Get("pad.qmz");
  // Encrypted by the tool directly, so the test does not depend on the program's own encryption.
  // The plain files are then deleted, so that the decryption has to bring them back.
  RunTool("-e -p secret -o \"letter.aes\" \"letter.qmz\"");
  RunTool("-e -p secret -o \"pad.aes\" \"pad.qmz\"");
  ASSERT_TRUE(DeleteFileA(Path("letter.qmz").c_str()) && DeleteFileA(Path("pad.qmz").c_str()));
  const std::string letterAes = Get("letter.aes");

  App app(ExePath());
  ASSERT_TRUE(app.Start());
  HWND d = Open(app);
  ASSERT_TRUE(d);
  PostMessageW(GetDlgItem(d, kDecrypt), BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitFor([&] { return Rows(d) == std::vector<std::string>{"letter.aes", "pad.aes"}; }));
  StartOnAll(d, "secret");
  MessageBoxInfo box;
  ASSERT_TRUE(app.WaitMessageBox(&box, "AESCrypt", 30000)) << app.DescribeWindows();
  // The whole text is compared, so the real padfile from the same run must not be named in it.
  EXPECT_EQ("Decrypted, but the result is not a padfile\r\n(both files were kept) :\r\n\r\n"
            "letter.aes  ->  letter.qmz\r\n",
            box.text);
  EXPECT_EQ(std::string::npos, box.text.find("error")) << "told as an error";
  SaveShot(Capture::Window(box.hwnd), "aes-not-a-padfile");
  ASSERT_TRUE(app.Answer(box));
  ASSERT_TRUE(WaitFor([&] { return Enabled(d, kProceed); }));
  // The answered box must be the only one: the good file brings no message of its own.
  EXPECT_FALSE(app.WaitMessageBox(&box, "AESCrypt", 500)) << box.text;
  EXPECT_EQ(notes, Get("letter.qmz"));
  EXPECT_EQ(letterAes, Get("letter.aes"));
  EXPECT_EQ(pad, Get("pad.qmz"));
  EXPECT_FALSE(Has("pad.aes"));
  // Just the file whose ".aes" was kept remains listed; "pad.aes" was removed after its padfile
  // came back.
  EXPECT_EQ(std::vector<std::string>{"letter.aes"}, Rows(d));
  ASSERT_TRUE(CloseDialog(d));
  ASSERT_TRUE(app.Exit());
}

}  // namespace
}  // namespace e2e
