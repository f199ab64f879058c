// The Win32 shell services on the real system: keys under HKEY_CLASSES_ROOT, the Startup
// folder, shell links, environment, memory and disk space; and the exe's icon order. Registry
// and Startup-folder tests run only in the throwaway prefix of tools/run-e2e.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include "harness.h"
#include "platform/win32/win32.h"

namespace e2e {
namespace {

// The registry keys these tests make are this one or lie below it, so deleting its tree clears up
// after them.
const char kProbeKey[] = "QuillmarksE2E.Probe";

// Without a buffer the call gives the size it would need, or 0 if the variable is not set. Only
// its presence counts, not its value.
bool DisposablePrefix() { return GetEnvironmentVariableW(L"QM_E2E_DISPOSABLE_PREFIX", nullptr, 0) > 0; }

class ShellPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Returns before the first registry call, so outside the throwaway prefix nothing is deleted.
    if (!DisposablePrefix()) GTEST_SKIP() << "only in the throwaway prefix of tools/run-e2e";
    // Clears what a broken-off run may have left. The result is ignored, since normally there is
    // no such key.
    RegDeleteTreeA(HKEY_CLASSES_ROOT, kProbeKey);
  }
  void TearDown() override {
    // Asked again because TearDown also runs after a skip.
    if (DisposablePrefix()) RegDeleteTreeA(HKEY_CLASSES_ROOT, kProbeKey);
  }
  // The part below is either empty, for the probe key itself, or starts with a backslash.
  std::string Key(const std::string& below) const { return std::string(kProbeKey) + below; }

  qm::win32::SystemShell shell;
};

TEST_F(ShellPlatformTest, ClassesRootValuesAreWrittenReadAndDeletedKeyByKey) {
  std::string command = "\"C:\\My Programs\\Quillmarks.exe\" \"%1\"";
  // Long enough that a read through a fixed buffer of 256 or 512 bytes would come back cut.
  std::string longValue(600, 'v');
  // Writing the value also makes the keys Shell and Open above it, which the deletes at the end
  // count on.
  ASSERT_EQ(shell.SetClassesValue(Key("\\Shell\\Open\\Command"), "", command), 0u);
  ASSERT_EQ(shell.SetClassesValue(Key(""), "PerceivedType", "archive"), 0u);
  ASSERT_EQ(shell.SetClassesValue(Key(""), "Long", longValue), 0u);
  ASSERT_EQ(shell.SetClassesValue(Key("\\OpenWithProgIDs"), "qmzfile", ""), 0u);

  // HKCR writes land in HKLM\Software\Classes, stored with their null.
  HKEY key;
  // Read with the plain registry calls, so that a mistake made alike in the class's writing and
  // reading cannot cancel out.
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, (std::string("Software\\Classes\\") + Key("\\Shell\\Open\\Command")).c_str(),
                          0, KEY_QUERY_VALUE, &key), ERROR_SUCCESS);
  char data[256] = {};
  DWORD type = 0, size = sizeof data;
  EXPECT_EQ(RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(data), &size), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(type, DWORD(REG_SZ));
  // The stored size counts the closing null, hence one more than the length of the string.
  EXPECT_EQ(size, command.size() + 1);
  EXPECT_EQ(std::string(data), command);

  std::string read;
  EXPECT_EQ(shell.QueryClassesValue(Key(""), "PerceivedType", read), 0u);
  EXPECT_EQ(read, "archive");
  EXPECT_EQ(shell.QueryClassesValue(Key(""), "Long", read), 0u);
  EXPECT_EQ(read, longValue);
  EXPECT_EQ(shell.QueryClassesValue(Key("\\OpenWithProgIDs"), "qmzfile", read), 0u);
  EXPECT_EQ(read, "");
  // 2 is ERROR_FILE_NOT_FOUND, given for a missing value in an existing key as well as for a
  // missing key.
  EXPECT_EQ(shell.QueryClassesValue(Key(""), "Missing", read), 2u);
  EXPECT_EQ(shell.QueryClassesValue(Key("\\Missing"), "", read), 2u);

  int count = -1;
  EXPECT_EQ(shell.CountClassesSubkeys(Key(""), count), 0u);
  // Only direct subkeys count: Shell and OpenWithProgIDs, but not Open and Command further down.
  EXPECT_EQ(count, 2);
  EXPECT_EQ(shell.CountClassesSubkeys(Key("\\Missing"), count), 2u);
  // 5 is ERROR_ACCESS_DENIED. The refused key stays whole, as the loop below still finds every
  // part of it.
  EXPECT_EQ(shell.DeleteClassesKey(Key("\\Shell")), 5u);  // it has a subkey
  EXPECT_EQ(shell.DeleteClassesKey(Key("\\Missing")), 2u);
  // From the deepest key upwards, because a key that still has subkeys is refused. The empty entry
  // is the probe key, which has to come last.
  for (const char* below : {"\\Shell\\Open\\Command", "\\Shell\\Open", "\\Shell", "\\OpenWithProgIDs", ""})
    EXPECT_EQ(shell.DeleteClassesKey(Key(below)), 0u) << below;
  EXPECT_EQ(shell.CountClassesSubkeys(Key(""), count), 2u);
}

TEST_F(ShellPlatformTest, AFailedKeyGivesTheSystemsCode) {
  // Below a volatile key no lasting key can be made.
  HKEY key;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, kProbeKey, 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr), ERROR_SUCCESS);
  // A volatile key outlives its handle, so the next call still finds it; TearDown deletes it.
  RegCloseKey(key);
  EXPECT_EQ(shell.SetClassesValue(Key("\\Shell"), "", "x"), 1021u);  // ERROR_CHILD_MUST_BE_VOLATILE
}

// The Startup folder of the prefix, moved aside for a test and put back after.
class StartupFolderTest : public ShellPlatformTest {
 protected:
  void SetUp() override {
    ShellPlatformTest::SetUp();
    // The skip in the base class returns only from the base SetUp, so this one has to stop by
    // itself.
    if (IsSkipped()) return;
    char path[MAX_PATH];
    // The last argument has the folder made if it is missing, so that there is something to move
    // aside.
    ASSERT_TRUE(SHGetSpecialFolderPathA(nullptr, path, CSIDL_STARTUP, TRUE));
    folder_ = path;
    aside_ = folder_ + ".e2e-aside";
    ASSERT_TRUE(MoveFileA(folder_.c_str(), aside_.c_str())) << GetLastError();
  }
  void TearDown() override {
    // Still empty if SetUp was skipped, and then there is nothing to put back.
    if (!aside_.empty()) {
      // A test may leave a folder, with or without the link, or a plain file under this name.
      // Calls that do not fit what is there just fail, so their results are ignored. The name has
      // to be free, as MoveFileA does not replace what exists.
      DeleteFileA((folder_ + "\\Quillmarks.lnk").c_str());
      RemoveDirectoryA(folder_.c_str());
      DeleteFileA(folder_.c_str());
      EXPECT_TRUE(MoveFileA(aside_.c_str(), folder_.c_str())) << GetLastError();
    }
    ShellPlatformTest::TearDown();
  }
  std::string folder_, aside_;
};

TEST_F(StartupFolderTest, AMissingFolderIsReportedOrMade) {
  // Starts with some text, so that the empty result below shows that a failed call clears it.
  std::string got = "unchanged";
  EXPECT_EQ(shell.StartupFolder(false, got), 2u);  // Wine's code; Windows may give 3
  EXPECT_EQ(got, "");
  EXPECT_EQ(shell.StartupFolder(true, got), 0u);
  EXPECT_EQ(got, folder_);
  EXPECT_TRUE(GetFileAttributesA(folder_.c_str()) & FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(StartupFolderTest, AFileInPlaceOfTheFolderFails) {
  // SetUp has moved the folder away, so its name is free for a file.
  ASSERT_TRUE(WriteFileBytes(folder_, "not a folder"));
  std::string got;
  // SHGetSpecialFolderPathA itself gives the file's path as the folder.
  EXPECT_EQ(shell.StartupFolder(true, got), 267u);  // ERROR_DIRECTORY
  EXPECT_EQ(got, "");
  EXPECT_EQ(shell.StartupFolder(false, got), 267u);
}

TEST_F(StartupFolderTest, TheShellLinkIsSavedWithEveryProperty) {
  std::string folder;
  ASSERT_EQ(shell.StartupFolder(true, folder), 0u);
  qm::ShellLink link;
  link.target = "C:\\My Programs\\Quillmarks.exe";
  link.workingDirectory = "C:\\My Programs\\";
  link.description = "Quillmarks For Windows !";
  link.iconFile = link.target;
  link.iconIndex = 1;
  std::string path = folder + "\\Quillmarks.lnk";

  std::vector<uint32_t> steps = shell.CreateShellLink(link, path);
  // There is one result code for each step of making the link, so a failure can be traced to its
  // step.
  ASSERT_EQ(steps.size(), size_t(qm::kLinkSteps));
  for (uint32_t hr : steps) EXPECT_TRUE(SUCCEEDED(HRESULT(hr))) << std::hex << hr;

  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  IShellLinkA* read = nullptr;
  IPersistFile* file = nullptr;
  ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                         reinterpret_cast<void**>(&read))));
  ASSERT_TRUE(SUCCEEDED(read->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))));
  EXPECT_TRUE(SUCCEEDED(file->Load(Widen(path).c_str(), STGM_READ)));
  char text[MAX_PATH] = {};
  // The start values differ from the expected ones, so a getter that writes nothing is noticed.
  int icon = -1, show = 0;
  WORD hotkey = 1;
  // SLGP_RAWPATH gives the path as it is stored, without expanding variables in it.
  read->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH);
  EXPECT_STRCASEEQ(text, link.target.c_str());
  read->GetWorkingDirectory(text, MAX_PATH);
  EXPECT_STREQ(text, link.workingDirectory.c_str());
  read->GetDescription(text, MAX_PATH);
  EXPECT_STREQ(text, "Quillmarks For Windows !");
  // The buffer still holds the description, so an empty result must come from the link itself.
  read->GetArguments(text, MAX_PATH);
  EXPECT_STREQ(text, "");
  read->GetIconLocation(text, MAX_PATH, &icon);
  EXPECT_STREQ(text, link.target.c_str());
  EXPECT_EQ(icon, 1);
  read->GetShowCmd(&show);
  EXPECT_EQ(show, SW_SHOWNORMAL);
  read->GetHotkey(&hotkey);
  EXPECT_EQ(hotkey, 0);
  // Both interfaces must be released before CoUninitialize ends COM on this thread.
  file->Release();
  read->Release();
  CoUninitialize();
}

TEST_F(StartupFolderTest, ASaveIntoAMissingFolderEndsWithItsFailure) {
  std::vector<uint32_t> steps = shell.CreateShellLink(qm::ShellLink{}, folder_ + "\\Quillmarks.lnk");
  // The list has its full length even when a step fails, and the save is the last entry.
  ASSERT_EQ(steps.size(), size_t(qm::kLinkSteps));
  EXPECT_EQ(steps.back(), 0x80070003u);  // HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND)
}

// Needs no fixture and no throwaway prefix: it leaves the registry alone, and the variable it sets
// exists only in this process.
TEST(ShellMachine, EnvironmentMemoryAndDisk) {
  qm::win32::SystemShell shell;
  // Longer than MAX_PATH, which is 260, so a buffer of that size would not do.
  std::string value(300, 'e');
  ASSERT_TRUE(SetEnvironmentVariableA("QM_E2E_LONG", value.c_str()));
  EXPECT_EQ(shell.EnvironmentVariable("QM_E2E_LONG"), value);
  SetEnvironmentVariableA("QM_E2E_LONG", nullptr);
  EXPECT_EQ(shell.EnvironmentVariable("QM_E2E_LONG"), "");

  int load = shell.MemoryLoad();
  EXPECT_GE(load, 0);
  EXPECT_LE(load, 100);

  uint64_t free = 1, total = 1;
  EXPECT_EQ(shell.DiskSpace("C:\\", free, total), 0u);
  EXPECT_GT(total, 0u);
  EXPECT_LE(free, total);
  // Both numbers still hold the values of drive C here, so the zeros below show that a failed call
  // resets them.
  uint32_t code = shell.DiskSpace("\\\\nowhere\\none\\", free, total);
  EXPECT_NE(code, 0u);
  EXPECT_EQ(free, 0u);
  EXPECT_EQ(total, 0u);

  std::string data = "x";
  EXPECT_NE(shell.ResourceData(256, 1010, data), 0u);  // not in this program
  EXPECT_EQ(data, "");
}

// The pixels of a 32 x 32 icon.
std::string IconBits(HICON icon) {
  ICONINFO info{};
  // No icon gives an empty string, which the caller must rule out before comparing: two failures
  // would look equal.
  if (!icon || !GetIconInfo(icon, &info)) return "";
  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 32, 32, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  // Four bytes for each pixel, 32 * 32 * 4 = 4096 in all.
  std::string bits(32 * 32 * 4, '\0');
  HDC dc = GetDC(nullptr);
  GetDIBits(dc, info.hbmColor, 0, 32, &bits[0], &bi, DIB_RGB_COLORS);
  ReleaseDC(nullptr, dc);
  // GetIconInfo makes copies of both bitmaps, and the caller has to delete them. Only the colours
  // are compared, not the mask.
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return bits;
}

class ExeIconTest : public ProgramFolder {};

TEST_F(ExeIconTest, IconIndexOneIsTheProgramIcon) {
  // Loaded as data, so the program's resources can be read without running any of its code.
  HMODULE exe = LoadLibraryExA(ExePath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_TRUE(exe);
  HICON program = HICON(LoadImageA(exe, "32X32", IMAGE_ICON, 32, 32, 0));
  HICON info = HICON(LoadImageA(exe, "INFO_ico", IMAGE_ICON, 32, 32, 0));
  HICON atIndex[3] = {};
  for (int i = 0; i < 3; ++i) ASSERT_EQ(ExtractIconExA(ExePath().c_str(), i, &atIndex[i], nullptr, 1), 1u) << i;

  std::string want = IconBits(program);
  ASSERT_FALSE(want.empty());
  ASSERT_NE(want, IconBits(info));  // the comparison tells icons apart
  EXPECT_EQ(IconBits(atIndex[0]), want);
  // The startup link is tested with icon index 1, so that index has to show the program's icon
  // just as index 0 does.
  EXPECT_EQ(IconBits(atIndex[1]), want);
  EXPECT_EQ(IconBits(atIndex[2]), IconBits(info));  // "ABOUT", the info icon, comes next

  // Icons from ExtractIconExA, and from LoadImageA without LR_SHARED, belong to the caller.
  for (HICON icon : atIndex) DestroyIcon(icon);
  DestroyIcon(program);
  DestroyIcon(info);
  FreeLibrary(exe);
}

}  // namespace
}  // namespace e2e
