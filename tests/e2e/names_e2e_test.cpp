// Names outside the code page (the program speaks ANSI): a padfile or a program folder named in
// Cyrillic or Chinese is used by its short name.
#include "harness.h"

namespace e2e {
namespace {

using Names = ProgramFolder;

// Creates or replaces the file under its wide path, and reports success once all the bytes are
// written and the handle has closed without error.
bool WriteWide(const std::wstring& path, const std::string& bytes) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD wrote = 0;
  bool ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr) &&
            wrote == bytes.size();
  // The close stands first, so the handle is released even when the write failed.
  return CloseHandle(h) && ok;
}

::testing::AssertionResult ReadPad(const std::wstring& path, PadImage* out) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) return ::testing::AssertionFailure() << "cannot open the padfile";
  std::string bytes(GetFileSize(h, nullptr), '\0');
  DWORD got = 0;
  ReadFile(h, &bytes[0], static_cast<DWORD>(bytes.size()), &got, nullptr);
  CloseHandle(h);
  ZipMember member;
  std::string error;
  // The second step runs only on a member that was unpacked, and the message comes from whichever
  // step stopped the read.
  if (!ReadSingleMemberZip(bytes, &member, &error) || !PadImage::FromBytes(member.data, out, &error))
    return ::testing::AssertionFailure() << error;
  return ::testing::AssertionSuccess();
}

// The files of a folder whose names end with the extension.
std::vector<std::wstring> FilesEndingWith(const std::wstring& dir, const std::wstring& extension) {
  std::vector<std::wstring> found;
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW((dir + L"*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return found;
  do {
    std::wstring name = fd.cFileName;
    // The length goes first: a three-letter name less the four letters of ".qmz" would wrap to a
    // huge offset and compare outside the string.
    if (name.size() >= extension.size() &&
        _wcsicmp(name.c_str() + name.size() - extension.size(), extension.c_str()) == 0)
      found.push_back(name);
  } while (FindNextFileW(h, &fd));
  FindClose(h);
  return found;
}

// One place for a padfile that the ANSI program cannot spell: either the file name or a folder on
// the way to it.
struct Place {
  const char* name;
  const wchar_t* folder;  // inside the program folder; empty: the program folder itself
  const wchar_t* file;
};

// Failure messages name the case.
void PrintTo(const Place& c, std::ostream* os) { *os << c.name; }

class PadfileName : public ProgramFolder, public ::testing::WithParamInterface<Place> {};

TEST_P(PadfileName, OpensFromTheCommandLineAndIsSavedAtExit) {
  const Place& c = GetParam();
  std::wstring dir = Widen(Dir());
  if (*c.folder) {
    dir += std::wstring(c.folder) + L"\\";
    ASSERT_TRUE(CreateDirectoryW(dir.c_str(), nullptr));
  }
  const std::wstring path = dir + c.file;
  PadImage pad;
  pad.SetText(1, "first note");
  pad.SetText(2, "second note");
  ASSERT_TRUE(WriteWide(path, MakePadfile("Work.qmz", pad)));

  App app(ExePath());
  ASSERT_TRUE(app.Start(L"\"" + path + L"\""));
  EXPECT_TRUE(Becomes(" 2 : second note", [&] { return app.ListRow(1); })) << app.DescribeWindows();
  const std::string title = app.Title();
  // The title may carry a generated short name, so just its last five characters are compared; a
  // title shorter than that is taken whole instead of making substr throw.
  EXPECT_EQ(".qmz]", title.substr(title.size() > 5 ? title.size() - 5 : 0)) << title;
  ASSERT_TRUE(app.OpenSelectedNote());
  ASSERT_TRUE(app.Key(VK_HOME, kCtrl));
  ASSERT_TRUE(app.Type("my "));
  ASSERT_TRUE(Becomes(std::string("my first note"), [&] { return app.PageText(); }));
  // The edit is looked for on disk only after the exit, which is when the pad is saved.
  ASSERT_TRUE(app.Exit());

  PadImage saved;
  ASSERT_TRUE(ReadPad(path, &saved));
  EXPECT_EQ("my first note", saved.Text(1));
  EXPECT_EQ("second note", saved.Text(2));
  EXPECT_TRUE(FilesEndingWith(dir, L".qmn").empty()) << "a working copy is left behind";
  // A second padfile here would mean that the save went to the short name as a new file, not to
  // the file that was opened.
  EXPECT_EQ(1u, FilesEndingWith(dir, L".qmz").size()) << "the pad was saved under another name";
}

// One case puts the foreign letters in the file name, the other in the folder, so a failure tells
// which part of the path went wrong.
INSTANTIATE_TEST_SUITE_P(
    Names, PadfileName,
    ::testing::Values(Place{"Cyrillic", L"", L"\u0417\u0430\u043c\u0435\u0442\u043a\u0438.qmz"},
                      Place{"InAChineseFolder", L"\u7b14\u8bb0\u672c", L"Work.qmz"}),
    [](const ::testing::TestParamInfo<Place>& p) { return p.param.name; });

// The program runs from a copy in the Chinese folder with a one-setting ini beside it. EnglishLang
// 0 gives the French status text, which proves that this ini was read.
TEST_F(Names, AProgramFolderWithAChineseNameReadsAndKeepsItsSettings) {
  const std::wstring dir = Widen(Dir()) + L"\u7b14\u8bb0\u672c\\";
  ASSERT_TRUE(CreateDirectoryW(dir.c_str(), nullptr));
  ASSERT_TRUE(CopyFileW(Widen(ExePath()).c_str(), (dir + L"Quillmarks.exe").c_str(), FALSE));
  ASSERT_TRUE(WriteWide(dir + L"Quillmarks.ini", IniText({{"EnglishLang", "0"}})));

  App app(dir + L"Quillmarks.exe");
  ASSERT_TRUE(app.Start());
  EXPECT_TRUE(Becomes("En attente", [&] { return app.StatusText(1); })) << "the settings were not read";
  ASSERT_TRUE(app.Exit());
  HANDLE h = CreateFileW((dir + L"Quillmarks.ini").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, h);
  // The seed held a single setting, so the size is used to tell the file written at exit from the
  // one the test put there.
  const DWORD size = GetFileSize(h, nullptr);
  CloseHandle(h);
  EXPECT_GT(size, 200u) << "Quillmarks.ini was not written at exit";
  // The test copied just the exe and the ini, so this file can only have come from the program,
  // into the folder with the Chinese name.
  EXPECT_TRUE(FileExists(dir + L"macwait.ani"));
}

}  // namespace
}  // namespace e2e
