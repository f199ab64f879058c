// The manual on the real program: the Help button opens Manual.chm from the program folder in
// the system's help viewer, a missing manual is named in a box, and the compiled file holds
// every page of its project.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <regex>
#include <set>
#include <sstream>

#include "appearance_helpers.h"
#include "harness.h"
#include "host_shell.h"

namespace e2e {
namespace {

using ManualHelp = ProgramFolder;

constexpr const char* kViewerTitle = "Quillmarks Manual";  // the title the project gives it

// Visible top-level windows of any process with this title: the viewer is not ours.
struct TitleSearch {
  std::string title;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectTitled(HWND w, LPARAM p) {
  auto* s = reinterpret_cast<TitleSearch*>(p);
  if (IsWindowVisible(w) && WindowTitle(w) == s->title) s->found.push_back(w);
  return TRUE;
}

std::vector<HWND> WindowsTitled(const std::string& title) {
  TitleSearch search{title, {}};
  EnumWindows(CollectTitled, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// A real click on a toolbar button, at the rectangle the toolbar gives for it (read through
// memory in the program's process), so a greyed or hidden button would not answer.
::testing::AssertionResult ClickToolbarButton(const App& app, int command) {
  HWND bar = ToolbarWith(app, command);
  if (!bar) return ::testing::AssertionFailure() << "no toolbar holds button " << command;
  DWORD_PTR index = 0;
  SendMessageTimeoutW(bar, TB_COMMANDTOINDEX, command, 0, SMTO_ABORTIFHUNG, 5000, &index);
  HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ, FALSE, app.Pid());
  if (!process) return ::testing::AssertionFailure() << "cannot open the program's process";
  void* remote = VirtualAllocEx(process, nullptr, sizeof(RECT), MEM_COMMIT, PAGE_READWRITE);
  RECT rc{};
  DWORD_PTR ok = 0;
  SendMessageTimeoutW(bar, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(remote), SMTO_ABORTIFHUNG, 5000, &ok);
  ReadProcessMemory(process, remote, &rc, sizeof rc, nullptr);
  VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  CloseHandle(process);
  if (!ok || rc.right <= rc.left) return ::testing::AssertionFailure() << "no rectangle for button " << command;
  if (!SendMessageW(bar, TB_ISBUTTONENABLED, command, 0))
    return ::testing::AssertionFailure() << "button " << command << " is greyed";
  return app.Click(bar, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
}

BOOL CALLBACK FindTree(HWND w, LPARAM p) {
  if (WindowClass(w) != "SysTreeView32" || !IsWindowVisible(w)) return TRUE;
  *reinterpret_cast<HWND*>(p) = w;
  return FALSE;
}

// The viewer's contents tree, once it is shown.
HWND FindTreeView(HWND viewer) {
  HWND tree = nullptr;
  EnumChildWindows(viewer, FindTree, reinterpret_cast<LPARAM>(&tree));
  return tree;
}

// Presses Help on the toolbar and waits for the viewer, which must be the system's, in a process
// of its own: its windows go to `viewers`, its process to `pid`.
void OpenTheViewer(const App& app, std::vector<HWND>* viewers, DWORD* pid) {
  ASSERT_TRUE(ClickToolbarButton(app, qm::kBtnHelp));
  ASSERT_TRUE(WaitFor([&] { return !(*viewers = WindowsTitled(kViewerTitle)).empty(); }, 30000))
      << "no help viewer; the program shows: " << app.DescribeWindows();
  *pid = 0;
  GetWindowThreadProcessId((*viewers)[0], pid);
  EXPECT_NE(*pid, app.Pid()) << "the manual opens in the system's viewer";
}

// Whether the viewer read the whole manual: its contents tree holds the top-level entries of
// Manual.hhc (the pages themselves stay blank where the prefix has no HTML engine).
bool ShowsTheContents(HWND viewer) {
  return WaitFor([&] {
    HWND tree = FindTreeView(viewer);
    return tree && SendMessageW(tree, TVM_GETCOUNT, 0, 0) >= 11;
  }, 10000);
}

// Closes the viewer that the test made the shell start, and waits for its process to end.
void CloseViewer(HWND viewer) {
  DWORD pid = 0;
  GetWindowThreadProcessId(viewer, &pid);
  HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, pid);
  PostMessageW(viewer, WM_CLOSE, 0, 0);
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(viewer); }, 10000)) << "the viewer did not close";
  if (process) {
    if (WaitForSingleObject(process, 5000) != WAIT_OBJECT_0) TerminateProcess(process, 1);
    CloseHandle(process);
  }
}

// Presses Help and answers the box that says the manual was not opened: the system's reason
// first (not a bare error number), then the file and what was not done; no viewer after it.
void ExpectManualNotOpened(const App& app, const std::string& manual, bool english = true) {
  ASSERT_TRUE(ClickToolbarButton(app, qm::kBtnHelp));
  MessageBoxInfo box;
  ASSERT_TRUE(app.WaitMessageBox(&box, english ? "Error Info :" : "Info Erreur :"));
  EXPECT_NE(box.text.find(manual), std::string::npos) << box.text;
  EXPECT_NE(box.text.find(english ? "The manual was not opened." : "Le manuel n'a pas été ouvert."), std::string::npos)
      << box.text;
  EXPECT_NE(box.text.rfind("Error ", 0), 0u) << box.text;
  EXPECT_TRUE(app.Answer(box));
  EXPECT_TRUE(WindowsTitled(kViewerTitle).empty());
}

TEST_F(ManualHelp, HelpButtonOpensTheManualInTheHelpViewer) {
  ASSERT_TRUE(CopyFileA((BuildFolder() + "Manual.chm").c_str(), Path("Manual.chm").c_str(), FALSE))
      << "Manual.chm not built beside the test program";
  ASSERT_TRUE(WindowsTitled(kViewerTitle).empty()) << "a viewer is open before the test";
  App app(ExePath());
  ASSERT_TRUE(app.Start());

  std::vector<HWND> viewers;
  DWORD viewerPid;
  ASSERT_NO_FATAL_FAILURE(OpenTheViewer(app, &viewers, &viewerPid));
  EXPECT_EQ(viewers.size(), 1u);
  EXPECT_TRUE(ShowsTheContents(viewers[0])) << "the viewer shows no contents of the manual";
  RECT shown = {}, main = {}, viewer = {};
  GetWindowRect(app.Main(), &main);
  GetWindowRect(viewers[0], &viewer);
  UnionRect(&shown, &main, &viewer);
  // Painted before the picture is taken.
  RedrawWindow(viewers[0], nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Settle(app);
  SaveShot(Capture::Screen(shown), "manual-viewer");
  MessageBoxInfo box;
  EXPECT_FALSE(app.WaitMessageBox(&box, "", 500)) << "unexpected box: " << box.caption << " " << box.text;

  for (HWND viewer : viewers) CloseViewer(viewer);
  EXPECT_TRUE(app.Exit());
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

// The command line another process was started with, read from its process parameters (both
// programs are 32-bit, so the offsets are those of a 32-bit process).
std::wstring CommandLineOf(DWORD pid) {
  using Query = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
  auto query = reinterpret_cast<Query>(
      reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryInformationProcess")));
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
  std::wstring line;
  struct { LONG exit; char* peb; ULONG_PTR rest[4]; } basic{};
  char* parameters = nullptr;
  struct { USHORT length, capacity; wchar_t* buffer; } text{};
  if (query && process && query(process, 0, &basic, sizeof basic, nullptr) == 0 &&
      ReadProcessMemory(process, basic.peb + 0x10, &parameters, sizeof parameters, nullptr) &&
      ReadProcessMemory(process, parameters + 0x40, &text, sizeof text, nullptr)) {
    line.resize(text.length / 2);
    if (!ReadProcessMemory(process, text.buffer, &line[0], text.length, nullptr)) line.clear();
  }
  if (process) CloseHandle(process);
  return line;
}

// The viewer cannot show pages in a prefix without an HTML engine, so what it was told to show
// is read from its command line; ManualFile checks that the page is in the compiled manual.
TEST_F(ManualHelp, FrenchInterfaceOpensTheManualAtItsFrenchPages) {
  ASSERT_TRUE(CopyFileA((BuildFolder() + "Manual.chm").c_str(), Path("Manual.chm").c_str(), FALSE));
  ASSERT_TRUE(WindowsTitled(kViewerTitle).empty()) << "a viewer is open before the test";
  Put("Quillmarks.ini", IniText({{"EnglishLang", "0"}}));
  App app(ExePath());
  ASSERT_TRUE(app.Start());

  std::vector<HWND> viewers;
  DWORD viewerPid;
  ASSERT_NO_FATAL_FAILURE(OpenTheViewer(app, &viewers, &viewerPid));
  const std::string line = Narrow(CommandLineOf(viewerPid));
  const std::string wanted = Path("Manual.chm") + "::/fr/index.htm\"";
  EXPECT_NE(Lower(line).find(Lower(wanted)), std::string::npos) << "the viewer was started as: " << line;
  // It still reads the whole manual, not a page cut out of it.
  EXPECT_TRUE(ShowsTheContents(viewers[0])) << "the viewer shows no contents of the manual";
  MessageBoxInfo box;
  EXPECT_FALSE(app.WaitMessageBox(&box, "", 500)) << "unexpected box: " << box.caption << " " << box.text;

  for (HWND viewer : viewers) CloseViewer(viewer);
  EXPECT_TRUE(app.Exit());
}

TEST_F(ManualHelp, MissingManualIsNamedInABox) {
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  ExpectManualNotOpened(app, Path("Manual.chm"));
  EXPECT_TRUE(app.Exit());
}

// The class that ".chm" files belong to in the prefix, set for a test and put back after.
class ChmClass {
 public:
  explicit ChmClass(const char* className) {
    char old[256] = "";
    LONG size = sizeof old;
    had_ = RegQueryValueA(HKEY_CLASSES_ROOT, ".chm", old, &size) == ERROR_SUCCESS;
    old_ = old;
    set_ = RegSetValueA(HKEY_CLASSES_ROOT, ".chm", REG_SZ, className, DWORD(strlen(className))) == ERROR_SUCCESS;
  }
  ~ChmClass() {
    if (had_) RegSetValueA(HKEY_CLASSES_ROOT, ".chm", REG_SZ, old_.c_str(), DWORD(old_.size()));
  }
  bool Set() const { return set_ && had_; }

 private:
  bool had_ = false, set_ = false;
  std::string old_;
};

TEST_F(ManualHelp, ManualWithoutAViewerIsReported) {
  if (GetEnvironmentVariableA("QM_E2E_DISPOSABLE_PREFIX", nullptr, 0) == 0)
    GTEST_SKIP() << "changes the .chm association: only in the throwaway prefix of tools/run-e2e";
  ASSERT_TRUE(CopyFileA((BuildFolder() + "Manual.chm").c_str(), Path("Manual.chm").c_str(), FALSE));
  ChmClass noViewer("qm.no.such.class");
  ASSERT_TRUE(noViewer.Set()) << "cannot change the .chm association of the prefix";
  // A French interface asks for the viewer itself, to give it the French pages.
  for (bool english : {true, false}) {
    SCOPED_TRACE(english ? "English" : "French");
    Put("Quillmarks.ini", IniText({{"EnglishLang", english ? "1" : "0"}}));
    App app(ExePath());
    ASSERT_TRUE(app.Start());
    ExpectManualNotOpened(app, Path("Manual.chm"), english);
    EXPECT_TRUE(app.Exit());
  }
}

// Lines of a text with LF or CR LF breaks, without the breaks.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The names of a section of the project file ("[FILES]": one name a line).
std::vector<std::string> SectionLines(const std::string& project, const std::string& section) {
  std::vector<std::string> lines;
  bool in = false;
  for (const std::string& line : Lines(project)) {
    if (!line.empty() && line[0] == '[') {
      in = line == section;
    } else if (in && !line.empty()) {
      lines.push_back(line);
    }
  }
  return lines;
}

// A link of a page in the project (pages in subfolders link with "../"), as a project name.
std::string Resolved(const std::string& page, const std::string& link) {
  std::vector<std::string> parts;
  std::string path = page.substr(0, page.find_last_of('/') + 1) + link, part;
  std::istringstream in(path);
  while (std::getline(in, part, '/')) {
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
  }
  std::string joined;
  for (const std::string& p : parts) joined += (joined.empty() ? "" : "/") + p;
  return joined;
}

TEST(ManualFile, HoldsEveryPageOfItsProjectAndEveryPageItLinksTo) {
  // The build compiles the copy of the project it leaves in "manual" beside the program.
  const std::string project = BuildFolder() + "manual\\";
  bool read = false;
  const std::string hhp = ReadFileBytes(project + "Manual.hhp", &read);
  ASSERT_TRUE(read) << "no project file in " << project;
  std::vector<std::string> files = SectionLines(hhp, "[FILES]");
  ASSERT_GE(files.size(), 20u) << hhp;

  char temp[MAX_PATH] = "";
  GetTempPathA(MAX_PATH, temp);
  const std::string listing = std::string(temp) + "qm-manual-chmls-" + std::to_string(GetCurrentProcessId()) + ".txt";
  const std::string line = "chmls -n list " + HostPathQuoted(BuildFolder() + "Manual.chm") + " > " +
                           HostPathQuoted(listing) + " 2>&1";
  ASSERT_EQ(RunOnHost(line, listing + ".rc"), 0)
      << "chmls failed (Debian's fp-utils has it): " << ReadFileBytes(listing);
  std::set<std::string> inside;
  for (const std::string& name : Lines(ReadFileBytes(listing))) {
    if (!name.empty() && name[0] == '/') inside.insert(Lower(name.substr(1)));
  }
  DeleteFileA(listing.c_str());

  std::set<std::string> listed;
  for (std::string f : files) {
    std::replace(f.begin(), f.end(), '\\', '/');
    listed.insert(Lower(f));
    EXPECT_TRUE(inside.count(Lower(f))) << f << " is in the project but not in Manual.chm";
  }
  // Every page the contents, the index or a page points to is in the project, so none is
  // missing from the compiled file; pictures too.
  std::vector<std::string> sources = {"Manual.hhc", "Manual.hhk"};
  for (const std::string& f : files)
    if (f.size() > 4 && f.compare(f.size() - 4, 4, ".htm") == 0) sources.push_back(f);
  const std::regex reference(R"re((?:href|src|value)="([^"#:]+\.(?:htm|png|css))")re", std::regex::icase);
  int references = 0;
  for (const std::string& source : sources) {
    std::string text = ReadFileBytes(project + source, &read);
    EXPECT_TRUE(read) << source;
    for (std::sregex_iterator m(text.begin(), text.end(), reference), end; m != end; ++m, ++references) {
      std::string target = Resolved(source, (*m)[1]);
      EXPECT_TRUE(listed.count(Lower(target))) << source << " points to " << target << ", which is not in the project";
    }
  }
  EXPECT_GT(references, 50);
}

}  // namespace
}  // namespace e2e
