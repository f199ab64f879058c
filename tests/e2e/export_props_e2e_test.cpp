// Text export and the padfile's properties on the real program: the files a range of pages
// gives in a folder picked with the folder browser, a stored ".\" folder, and the facts the
// "PadFile Infos" dialog shows beside what this program reads of the same file.
#include <shlobj.h>

#include <cstdio>

#include "appearance_helpers.h"

namespace e2e {
namespace {

namespace ex = qm::export_dialog;
namespace pr = qm::properties_dialog;

// Names in a folder (path ending in "\"), sorted.
std::vector<std::string> FilesIn(const std::string& dir) {
  // A folder that cannot be searched gives the same empty list as a folder without files.
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA((dir + "*").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    std::string name = found.cFileName;
    // The search also returns the folder's own "." and ".." entries, which are no exported files.
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileA(h, &found));
  FindClose(h);
  // The order of a search depends on the file system; sorted names can be compared with a fixed
  // list.
  std::sort(names.begin(), names.end());
  return names;
}

// Runs a menu command and waits for the dialog it opens; nullptr (a failure) when none does.
HWND OpenDialog(const App& app, int command, const std::string& caption) {
  // The command is posted, so this returns before the dialog is up. The wait that follows also
  // ends early when the program has gone.
  app.Command(command);
  HWND dialog = app.WaitDialog(caption);
  if (!dialog) ADD_FAILURE() << "no dialog \"" << caption << "\": " << app.DescribeWindows();
  return dialog;
}

// Ten numbered pages with two extremes, an empty page 5 and a very long page 6. Both lie inside
// the range 3 to 7, so one export meets both.
PadImage NumberedPad() {
  PadImage pad;
  for (int n = 1; n <= 10; ++n) pad.SetText(n, "Page " + std::to_string(n) + "\r\nsecond line of " + std::to_string(n));
  pad.SetText(5, "");
  pad.SetText(6, std::string(32766, 'w'));
  return pad;
}

class ExportE2e : public ProgramFolder {};

// Follows the picked folder through the whole run: browser, folder box, files on disk, and the
// settings file after the exit.
TEST_F(ExportE2e, PagesThreeToSevenIntoAFolderPickedWithTheBrowser) {
  PadImage pad = NumberedPad();
  std::string padfile = PutPad("Work.qmz", pad);
  ASSERT_TRUE(CreateDirectoryA(Path("Picked").c_str(), nullptr));
  App app(ExePath());
  // The quotes keep a path with spaces together as one argument.
  ASSERT_TRUE(app.Start("\"" + padfile + "\""));
  HWND dialog = OpenDialog(app, qm::kCmdExport, "Export Notes");
  ASSERT_TRUE(dialog);
  // Without a stored ExportDir the dialog starts with the program's own folder.
  EXPECT_EQ(ControlText(GetDlgItem(dialog, ex::kFolder)), Dir());
  EXPECT_EQ(ControlText(GetDlgItem(dialog, ex::kStatus)), "Waiting...");
  ASSERT_TRUE(SetEditText(dialog, ex::kFirst, "3"));
  ASSERT_TRUE(SetEditText(dialog, ex::kLast, "7"));
  ASSERT_TRUE(PressButton(dialog, ex::kBrowse));
  ASSERT_TRUE(PickFolder(app, "Browse for folder", Path("Picked")));
  // The browser is given the folder without a final backslash; the dialog adds one.
  EXPECT_TRUE(Becomes(Path("Picked\\"), [&] { return ControlText(GetDlgItem(dialog, ex::kFolder)); }));
  SaveShot(Capture::Window(dialog), "export-dialog");

  ASSERT_TRUE(PressButton(dialog, ex::kProceed));
  // Both ends of the range count: 3, 4, 5, 6 and 7 are five files. The space in front is part of
  // the count's text.
  EXPECT_TRUE(Becomes(std::string(" 5"), [&] { return ControlText(GetDlgItem(dialog, ex::kCount)); }));
  EXPECT_EQ(ControlText(GetDlgItem(dialog, ex::kStatus)), "file(s) written to disk");
  // The Browse button being enabled is taken as the end of the export, before the folder is
  // listed.
  EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(GetDlgItem(dialog, ex::kBrowse)) != FALSE; }));
  SaveShot(Capture::Window(dialog), "export-dialog-done");
  // The file names carry the same leading space as the count, and the empty page 5 gets a file
  // too.
  EXPECT_EQ(FilesIn(Path("Picked\\")), (std::vector<std::string>{" 3.txt", " 4.txt", " 5.txt", " 6.txt", " 7.txt"}));
  // A file holds the page's text and one line break more, so the file of the empty page 5 is just
  // those two bytes.
  for (int n = 3; n <= 7; ++n)
    EXPECT_EQ(ReadFileBytes(Path("Picked\\ " + std::to_string(n) + ".txt")), pad.Text(n) + "\r\n") << n;
  ASSERT_TRUE(CloseDialog(dialog, ex::kClose));
  ASSERT_TRUE(app.Exit());
  // Read after the exit. The picked folder lies in the program folder, so its full path is stored
  // in the short ".\" form.
  EXPECT_EQ(IniValue(Get("Quillmarks.ini"), "ExportDir"), ".\\Picked\\");
}

// Resolves ".\" twice, once from the stored setting and once from the folder box, and does so with
// the French texts.
TEST_F(ExportE2e, AStoredDotFolderLandsInTheProgramFolder) {
  // The pad lives elsewhere, with a folder of the same name beside it: only the program
  // folder's may receive the export.
  ASSERT_TRUE(CreateDirectoryA(Path("Pads").c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA(Path("Pads\\Out").c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA(Path("Out").c_str(), nullptr));
  PadImage pad = NumberedPad();
  std::string padfile = PutPad("Pads\\Work.qmz", pad);
  // Must be written before the start, as the first dialog already has to show the stored folder.
  // EnglishLang 0 is what makes the captions below French.
  Put("Quillmarks.ini", IniText({{"ExportDir", ".\\Out\\"}, {"EnglishLang", "0"}}));
  App app(ExePath());
  ASSERT_TRUE(app.Start("\"" + padfile + "\""));
  HWND dialog = OpenDialog(app, qm::kCmdExport, "Exporter Notes");
  ASSERT_TRUE(dialog);
  EXPECT_EQ(ControlText(GetDlgItem(dialog, ex::kFolder)), Path("Out\\"));
  // The dialog showed the full path; the short form is typed back so that the export itself has to
  // resolve it.
  ASSERT_TRUE(SetEditText(dialog, ex::kFolder, ".\\Out\\"));
  ASSERT_TRUE(SetEditText(dialog, ex::kFirst, "2"));
  ASSERT_TRUE(SetEditText(dialog, ex::kLast, "2"));
  ASSERT_TRUE(PressButton(dialog, ex::kProceed));
  EXPECT_TRUE(Becomes(std::string(" 1"), [&] { return ControlText(GetDlgItem(dialog, ex::kCount)); }));
  EXPECT_EQ(FilesIn(Path("Out\\")), (std::vector<std::string>{" 2.txt"}));
  EXPECT_EQ(ReadFileBytes(Path("Out\\ 2.txt")), pad.Text(2) + "\r\n");
  EXPECT_EQ(ControlText(GetDlgItem(dialog, ex::kStatus)), "fichier(s) enregistré(s)");
  SaveShot(Capture::Window(dialog), "export-dialog-fr");
  EXPECT_TRUE(FilesIn(Path("Pads\\Out\\")).empty());
  ASSERT_TRUE(CloseDialog(dialog, ex::kClose));
  ASSERT_TRUE(app.Exit());
}

// Counts clicks on the two small spinners: the first page pulls the last one up with it, and stops
// it on the way down.
TEST_F(ExportE2e, TheLastPageFollowsTheFirstOnTheSpinner) {
  std::string padfile = PutPad("Work.qmz", NumberedPad());
  App app(ExePath());
  ASSERT_TRUE(app.Start("\"" + padfile + "\""));
  HWND dialog = OpenDialog(app, qm::kCmdExport, "Export Notes");
  ASSERT_TRUE(dialog);
  // The clicks are counted from 1, so the starting value has to be there before the first one.
  ASSERT_TRUE(Becomes(std::string("1"), [&] { return ControlText(GetDlgItem(dialog, ex::kLast)); }));
  HWND spin = GetDlgItem(dialog, ex::kFirstSpin);
  RECT r;
  GetClientRect(spin, &r);
  // The up arrow is the upper half of the control, so a quarter of the height is its middle. Three
  // clicks take 1 to 4.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(app.Click(spin, r.right / 2, r.bottom / 4));  // the up arrow
  EXPECT_TRUE(Becomes(std::string("4"), [&] { return ControlText(GetDlgItem(dialog, ex::kFirst)); }));
  EXPECT_TRUE(Becomes(std::string("4"), [&] { return ControlText(GetDlgItem(dialog, ex::kLast)); }));
  // The last page cannot be spun below the first.
  HWND lastSpin = GetDlgItem(dialog, ex::kLastSpin);
  GetClientRect(lastSpin, &r);
  ASSERT_TRUE(app.Click(lastSpin, r.right / 2, r.bottom * 3 / 4));  // the down arrow
  ASSERT_TRUE(Becomes(std::string("4"), [&] { return ControlText(GetDlgItem(dialog, ex::kLast)); }));
  ASSERT_TRUE(CloseDialog(dialog, ex::kClose));
  ASSERT_TRUE(app.Exit());
}

// ---- Properties ----------------------------------------------------------------------------

std::string TimeText(const FILETIME& utc) {
  // The text is cut to the minute and not rounded: 14:05:59 gives 14:05.
  FILETIME local;
  SYSTEMTIME t;
  FileTimeToLocalFileTime(&utc, &local);
  FileTimeToSystemTime(&local, &t);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute);
  return text;
}

// Lets the shell library word the size, so that the expected text follows the system's own format
// and language. The function is looked up at run time; without it the text is empty.
std::string SizeText(ULONGLONG size) {
  using Format = PSTR(WINAPI*)(LONGLONG, PSTR, UINT);
  HMODULE shlwapi = LoadLibraryA("shlwapi.dll");
  // The step through void* avoids a compiler warning about casting between unlike function types.
  auto format = reinterpret_cast<Format>(reinterpret_cast<void*>(GetProcAddress(shlwapi, "StrFormatByteSize64A")));
  char text[64] = "";
  if (format) format(LONGLONG(size), text, sizeof text);
  return text;
}

// One language of the dialog. The labels keep the order given below in both languages; accessFirst
// alone decides which of the two time rows is expected first.
struct PropertiesCase {
  const char* language;  // EnglishLang
  const char* caption;
  std::vector<std::string> labels;  // beside name, type, size, write time, access time, attributes
  bool accessFirst;
  const char* shot;
};

// googletest finds this by its argument type and names a case by its caption instead of dumping
// its bytes.
void PrintTo(const PropertiesCase& c, std::ostream* os) { *os << c.caption; }

class PropertiesE2e : public ProgramFolder, public ::testing::WithParamInterface<PropertiesCase> {};

TEST_P(PropertiesE2e, ShowsThePadfilesSizeTimesAndAttributes) {
  const PropertiesCase& c = GetParam();
  // Letters that do not repeat pack badly, so that the bar shows a ratio below 99.
  PadImage pad;
  std::string noise = RandomBytes(120000, 7);
  for (char& ch : noise) ch = char('a' + static_cast<unsigned char>(ch) % 26);
  for (int n = 1; n <= 4; ++n) pad.SetText(n, noise.substr(size_t(n - 1) * 30000, 30000));
  std::string padfile = PutPad("Work.qmz", pad);
  Put("Quillmarks.ini", IniText({{"EnglishLang", c.language}}));
  App app(ExePath());
  ASSERT_TRUE(app.Start("\"" + padfile + "\""));

  WIN32_FILE_ATTRIBUTE_DATA facts{};
  ASSERT_TRUE(GetFileAttributesExA(padfile.c_str(), GetFileExInfoStandard, &facts));
  ULONGLONG size = (ULONGLONG(facts.nFileSizeHigh) << 32) | facts.nFileSizeLow;
  SHFILEINFOA shell{};
  SHGetFileInfoA(padfile.c_str(), 0, &shell, sizeof shell, SHGFI_DISPLAYNAME | SHGFI_TYPENAME);
  std::string attributes;
  for (auto [bit, letter] : {std::pair<DWORD, char>{FILE_ATTRIBUTE_READONLY, 'R'}, {FILE_ATTRIBUTE_HIDDEN, 'H'},
                             {FILE_ATTRIBUTE_SYSTEM, 'S'}, {FILE_ATTRIBUTE_DIRECTORY, 'D'}, {FILE_ATTRIBUTE_ARCHIVE, 'A'}})
    attributes += (facts.dwFileAttributes & bit) ? letter : '-';
  std::vector<std::string> written = {c.labels[3], TimeText(facts.ftLastWriteTime)};
  std::vector<std::string> accessed = {c.labels[4], TimeText(facts.ftLastAccessTime)};
  const std::vector<std::vector<std::string>> want = {
      {c.labels[0], shell.szDisplayName},
      {c.labels[1], shell.szTypeName},
      {c.labels[2], SizeText(size)},
      c.accessFirst ? accessed : written,
      c.accessFirst ? written : accessed,
      {c.labels[5], attributes},
  };
  // The padfile against the raw record file it holds, in percent to the nearest.
  int percent = int((size * 200 / 1638800 + 1) / 2), ratio = 100 - percent;
  ASSERT_GT(ratio, 0);
  ASSERT_LT(ratio, 99);

  HWND dialog = OpenDialog(app, qm::kCmdProperties, c.caption);
  ASSERT_TRUE(dialog);
  HWND list = GetDlgItem(dialog, pr::kFacts);
  EXPECT_TRUE(Becomes(want, [&] { return ListViewRows(app.Pid(), list); }));
  EXPECT_EQ(ControlText(GetDlgItem(dialog, pr::kFolder)), Dir());
  HWND bar = GetDlgItem(dialog, pr::kRatio);
  EXPECT_TRUE(Becomes(LRESULT(ratio), [&] { return SendMessageW(bar, PBM_GETPOS, 0, 0); }));
  // The ratio is painted over the bar in black, and a repaint keeps it. The bar's black
  // background shows above the fill only.
  auto blackPixels = [&] {
    RECT r = ClientOnScreen(bar);
    r.top += (r.bottom - r.top) * (100 - ratio) / 100 + 2;
    return Capture::Screen(r).Count(r, Rgb(0, 0, 0));
  };
  // The pointer away from the bar, so that its balloon tip stays hidden.
  ASSERT_TRUE(MovePointer(1, 1));
  int before = -1;
  EXPECT_TRUE(WaitFor([&] {
    int now = blackPixels(), last = before;
    before = now;
    return now > 20 && now == last;
  })) << before;
  RedrawWindow(bar, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  EXPECT_TRUE(WaitFor([&] { return blackPixels() == before; })) << before << " then " << blackPixels();
  SaveShot(Capture::Window(dialog), c.shot);
  ASSERT_TRUE(CloseDialog(dialog, pr::kClose));
  ASSERT_TRUE(app.Exit());
}

// English expects the access time above the write time, French the other way round.
INSTANTIATE_TEST_SUITE_P(
    BothLanguages, PropertiesE2e,
    ::testing::Values(PropertiesCase{"1", "PadFile Infos",
                                     {"File Name", "File Type", "File Size", "Modified", "Accessed", "Attributes"},
                                     true, "properties-dialog"},
                      PropertiesCase{"0", "Infos Bloc-Notes",
                                     {"Nom", "Type", "Taille", "Modifié", "Accèdé", "Attributs"}, false,
                                     "properties-dialog-fr"}));

// Wine 8.0 has no properties sheet: the verb fails ("Invalid parameter."), which the program
// reports once, in its own box, and the dialog goes on.
class PropertiesMoreE2e : public ProgramFolder {};

// A padfile of more than half the raw record file's size (1,638,800 bytes) shows its own
// ratio, and the bar's text reads in white where it lies over the bar's black background.
TEST_F(PropertiesMoreE2e, AMegabytePadfileShowsItsRealRatioReadably) {
  PadImage pad;
  std::string noise = RandomBytes(50 * 32000, 11);
  for (char& ch : noise) ch = char('0' + static_cast<unsigned char>(ch) % 40);
  for (int n = 1; n <= 50; ++n) pad.SetText(n, noise.substr(size_t(n - 1) * 32000, 32000));
  std::string padfile = PutPad("Work.qmz", pad);
  WIN32_FILE_ATTRIBUTE_DATA facts{};
  ASSERT_TRUE(GetFileAttributesExA(padfile.c_str(), GetFileExInfoStandard, &facts));
  const LONGLONG size = facts.nFileSizeLow;
  ASSERT_GT(size, 1000000);
  ASSERT_LT(size, 1300000);
  const int percent = int((size * 200 / 1638800 + 1) / 2), ratio = 100 - percent;
  App app(ExePath());
  ASSERT_TRUE(app.Start("\"" + padfile + "\""));
  HWND dialog = OpenDialog(app, qm::kCmdProperties, "PadFile Infos");
  ASSERT_TRUE(dialog);
  HWND bar = GetDlgItem(dialog, pr::kRatio);
  EXPECT_TRUE(Becomes(" " + std::to_string(ratio) + "%", [&] { return ControlText(bar); }));
  EXPECT_EQ(LRESULT(ratio), SendMessageW(bar, PBM_GETPOS, 0, 0));
  ASSERT_TRUE(MovePointer(1, 1));  // no balloon over the bar
  // Above the fill the bar is black: only the text can be white there.
  auto whitePixels = [&] {
    RECT r = ClientOnScreen(bar);
    r.bottom -= (r.bottom - r.top) * ratio / 100 + 1;
    InflateRect(&r, -2, -2);
    return Capture::Screen(r).Count(r, Rgb(255, 255, 255));
  };
  EXPECT_TRUE(WaitFor([&] { return whitePixels() > 20; })) << whitePixels();
  SaveShot(Capture::Window(dialog), "properties-1mb");
  ASSERT_TRUE(CloseDialog(dialog, pr::kClose));
  ASSERT_TRUE(app.Exit());
}

// Wine 8.0 has no properties sheet: the verb fails ("Invalid parameter."), which the program
// reports once, in its own box, and the dialog goes on.

TEST_F(PropertiesMoreE2e, AShellFailureIsReportedOnce) {
  std::string padfile = PutPad("Work.qmz", PadImage());
  App app(ExePath());
  ASSERT_TRUE(app.Start("\"" + padfile + "\""));
  HWND dialog = OpenDialog(app, qm::kCmdProperties, "PadFile Infos");
  ASSERT_TRUE(dialog);
  ASSERT_TRUE(PressButton(dialog, pr::kMore));
  MessageBoxInfo box;
  ASSERT_TRUE(app.WaitMessageBox(&box, "Error Info :")) << app.DescribeWindows();
  EXPECT_NE(box.text.find("Work.qmz"), std::string::npos) << box.text;
  EXPECT_FALSE(app.FindDialog("Error")) << app.DescribeWindows();  // the shell's own box
  ASSERT_TRUE(app.Answer(box));
  // Waits half a second for a second box; running out of time is the good result here.
  EXPECT_FALSE(app.WaitMessageBox(&box, "Error Info :", 500)) << box.text;
  ASSERT_TRUE(CloseDialog(dialog, pr::kClose));
  ASSERT_TRUE(app.Exit());
}

}  // namespace
}  // namespace e2e
