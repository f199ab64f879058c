// The archive calls on the test file system: results, names, untrusted archives, the time
// stamp, and failed writes that must leave the old archive whole.
#include "pad/archive.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "fake_platform.h"
#include "pad_compare.h"
#include "pad/pad.h"
#include "pad/zip_codec.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

namespace qm {
namespace {

using test::FakeFiles;
using test::FakeKernel;
using test::ReadHostFile;
using test::SamePad;
using test::ToWindowsPath;
using test::WriteHostFile;

// The seconds are even because a DOS time counts them in steps of two.
const uint32_t kStamp = zip::DosDateTime(2024, 1, 2, 3, 4, 6);

// Builds archives without AddToArchive, so that tests can use member names and sizes which the
// program itself would not write. A failed write is recorded as a test failure, but the bytes are
// still returned.
std::string Zip(const std::vector<zip::Member>& members) {
  std::string out;
  EXPECT_EQ(zip::Write(members, kStamp, out), zip::Error::kOk);
  return out;
}

// A raw record file of recognisable content.
std::string RawImage(char fill = 'a') {
  std::string raw(size_t(kRawFileSize), '\0');
  for (int n = 0; n < kNoteCount; ++n) {
    // Every record starts with its own number and has 1000 characters from byte 8 on, running
    // through 20 values from fill. Another fill gives another image, which shows whether old or
    // new content was stored. The rest stays zero, so the image packs very small.
    raw[size_t(n) * kRecordSize] = char(n + 1);
    for (int i = 0; i < 1000; ++i) raw[size_t(n) * kRecordSize + 8 + size_t(i)] = char(fill + (i % 20));
  }
  return raw;
}

// Runs the archive calls on real files in a temporary folder, with Sys() pointed at the fakes. Add
// and Extract put the begin and end calls around one operation; tests of the work state itself
// call those directly.
class ArchiveCalls : public testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp puts the real name in place of the X characters.
    char pattern[] = "/tmp/qm_archive_XXXXXX";
    root_ = mkdtemp(pattern);
    // The pads lie one level below the temporary root, so that a file written through a name like
    // "../x" would turn up in root_ and be noticed.
    dir_ = root_ + "/pads";
    fs::create_directory(dir_);
    // The platform is shared by the whole process. It is saved before the change and put back in
    // TearDown.
    saved_ = Sys();
    Sys().files = &files_;
    Sys().kernel = &kernel_;
  }
  void TearDown() override {
    // Ends work that a test left open when an ASSERT returned early. It comes before the fakes are
    // taken away, and does nothing if no work is open.
    EndArchiveWork();
    Sys() = saved_;
    fs::remove_all(root_);
  }
  std::string Host(const std::string& name) const { return dir_ + "/" + name; }
  std::string Win(const std::string& name) const { return ToWindowsPath(Host(name)); }
  // The names in a folder, sorted.
  static std::set<std::string> Contents(const std::string& folder) {
    // The tests compare whole folder contents, so a temporary file left behind fails them just as
    // a missing result does.
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
  }
  bool Add(const std::string& file, const std::string& archive) {
    EXPECT_TRUE(BeginArchiveWork());
    bool added = AddToArchive(file, archive);
    // Tests read lastError after this call, so EndArchiveWork has to leave the code of the
    // operation alone.
    EndArchiveWork();
    return added;
  }
  bool Extract(const std::string& archive) {
    EXPECT_TRUE(BeginArchiveWork());
    bool extracted = ExtractFromArchive(archive);
    EndArchiveWork();
    return extracted;
  }

  // Must stay ahead of files_, which takes it in its constructor: members are built in the order
  // of their declaration.
  FakeKernel kernel_;
  FakeFiles files_{kernel_};
  Platform saved_;
  std::string root_, dir_;
};

TEST_F(ArchiveCalls, WorkNeedsThePlatform) {
  EXPECT_TRUE(BeginArchiveWork());
  EndArchiveWork();
  // Without a file system the work cannot begin. TearDown restores the pointer along with the
  // rest.
  Sys().files = nullptr;
  EXPECT_FALSE(BeginArchiveWork());
}

// Three ways to be outside: before the first begin, after a finished piece of work, and after a
// begin and end with nothing between. Each must fail with kErrorInvalidFunction and write nothing.
TEST_F(ArchiveCalls, WorkCallsOutsideBeginAndEndFail) {
  WriteHostFile(Host("Work.qmn"), RawImage());
  EXPECT_FALSE(AddToArchive(Win("Work.qmn"), Win("Work.qmz")));
  EXPECT_EQ(kernel_.lastError, kErrorInvalidFunction);
  EXPECT_FALSE(fs::exists(Host("Work.qmz")));
  ASSERT_TRUE(Add(Win("Work.qmn"), Win("Work.qmz")));
  // The code is cleared before each call, so that the one left by an earlier failure cannot
  // satisfy the check.
  kernel_.lastError = 0;
  EXPECT_FALSE(ExtractFromArchive(Win("Work.qmz")));  // after EndArchiveWork
  EXPECT_EQ(kernel_.lastError, kErrorInvalidFunction);
  ASSERT_TRUE(BeginArchiveWork());
  EndArchiveWork();
  kernel_.lastError = 0;
  EXPECT_FALSE(ExtractFromArchive(Win("Work.qmz")));
  EXPECT_EQ(kernel_.lastError, kErrorInvalidFunction);
  EndArchiveWork();  // again: nothing to end
}

TEST_F(ArchiveCalls, AddThenExtractRestoresTheRawFile) {
  std::string raw = RawImage();
  WriteHostFile(Host("Work.qmn"), raw);
  ASSERT_TRUE(Add(Win("Work.qmn"), Win("Work.qmz")));
  EXPECT_EQ(Contents(dir_), (std::set<std::string>{"Work.qmn", "Work.qmz"}));

  // One member under the bare name, deflated, stamped with a plausible date.
  std::string packed = ReadHostFile(Host("Work.qmz"));
  zip::Reader r;
  ASSERT_EQ(r.Open(packed), zip::Error::kOk);
  ASSERT_EQ(r.entries().size(), 1u);
  EXPECT_EQ(r.entries()[0].name, "Work.qmn");
  // Method 8 is deflate in the ZIP format.
  EXPECT_EQ(r.entries()[0].method, 8);
  // The top seven bits of a DOS date and time count the years from 1980.
  EXPECT_GE(r.entries()[0].dosDateTime >> 25, 2024u - 1980u);
  EXPECT_LT(packed.size(), raw.size() / 10);

  // With the raw file gone, the one compared below can only come from the extraction.
  fs::remove(Host("Work.qmn"));
  EXPECT_TRUE(Extract(Win("Work.qmz")));
  EXPECT_TRUE(SamePad(ReadHostFile(Host("Work.qmn")), raw));
  EXPECT_EQ(Contents(dir_), (std::set<std::string>{"Work.qmn", "Work.qmz"}));
}

// The member carries the platform's local time, in the local and the central header; both
// ways of adding stamp it.
TEST_F(ArchiveCalls, TheMemberIsStampedWithThePlatformsLocalTime) {
  const std::string raw = RawImage();
  WriteHostFile(Host("Work.qmn"), raw);
  kernel_.now = LocalTime{2031, 7, 14, 22, 45, 58};
  // The high half is the date, 51 << 9 | 7 << 5 | 14 = 0x66EE, with 51 years since 1980. The low
  // half is the time, 22 << 11 | 45 << 5 | 29 = 0xB5BD, with 58 seconds stored as 29.
  const uint32_t stamp = 0x66EEB5BD;  // 2031-07-14 22:45:58: DOS seconds count in twos
  auto stampOf = [](const std::string& archive) {
    zip::Reader r;
    EXPECT_EQ(r.Open(archive), zip::Error::kOk);
    // The local header of the first member starts the archive and holds the time at byte 10 and
    // the date at byte 12, low byte first. The casts to uint8_t keep bytes above 127 from being
    // widened as negative numbers.
    uint32_t local = uint32_t(uint8_t(archive[10])) | uint32_t(uint8_t(archive[11])) << 8 |
                     uint32_t(uint8_t(archive[12])) << 16 | uint32_t(uint8_t(archive[13])) << 24;
    EXPECT_EQ(local, r.entries().empty() ? 0u : r.entries()[0].dosDateTime) << "the two headers differ";
    return local;
  };
  ASSERT_TRUE(Add(Win("Work.qmn"), Win("Work.qmz")));
  EXPECT_EQ(stampOf(ReadHostFile(Host("Work.qmz"))), stamp);

  kernel_.now = LocalTime{2026, 1, 2, 3, 4, 6};
  std::string packed;
  // This way gets no time from its caller, so the stamp must come from the changed clock.
  ASSERT_EQ(PackPadMember(Win("Work.qmn"), raw, packed), zip::Error::kOk);
  EXPECT_EQ(stampOf(packed), 0x5C221883u);  // 2026-01-02 03:04:06
}

// A second add under the same name must leave one member with the new content, not a second member
// beside the old one.
TEST_F(ArchiveCalls, AddRewritesTheWholeArchive) {
  WriteHostFile(Host("Work.qmn"), RawImage('a'));
  ASSERT_TRUE(Add(Win("Work.qmn"), Win("Work.qmz")));
  WriteHostFile(Host("Work.qmn"), RawImage('k'));
  ASSERT_TRUE(Add(Win("Work.qmn"), Win("Work.qmz")));
  std::string packed = ReadHostFile(Host("Work.qmz")), out;
  zip::Reader r;
  ASSERT_EQ(r.Open(packed), zip::Error::kOk);
  ASSERT_EQ(r.entries().size(), 1u);
  ASSERT_EQ(r.Extract(0, size_t(kRawFileSize), out), zip::Error::kOk);
  EXPECT_TRUE(SamePad(out, RawImage('k')));
}

// What stands under the archive's name is replaced without having to be readable as a ZIP.
TEST_F(ArchiveCalls, AddReplacesAnArchiveThatWasNotAZip) {
  WriteHostFile(Host("Work.qmz"), "junk that is no archive");
  WriteHostFile(Host("Work.qmn"), RawImage());
  ASSERT_TRUE(Add(Win("Work.qmn"), Win("Work.qmz")));
  fs::remove(Host("Work.qmn"));
  EXPECT_TRUE(Extract(Win("Work.qmz")));
  EXPECT_TRUE(SamePad(ReadHostFile(Host("Work.qmn")), RawImage()));
}

// The missing file must be noticed before anything is created: the folder stays empty.
TEST_F(ArchiveCalls, AddOfAMissingFileFailsAndLeavesNoArchive) {
  EXPECT_FALSE(Add(Win("Missing.qmn"), Win("Missing.qmz")));
  EXPECT_EQ(kernel_.lastError, kErrorFileNotFound);
  EXPECT_TRUE(Contents(dir_).empty());
}

TEST_F(ArchiveCalls, ExtractedNamesFollowThePadfileNotTheMember) {
  EXPECT_EQ(ExtractedNameFor("C:\\Pads\\Work.qmz"), "C:\\Pads\\Work.qmn");
  // The name is cut at its first dot, not its last.
  EXPECT_EQ(ExtractedNameFor("C:\\Pads\\my.notes.qmz"), "C:\\Pads\\my.qmn");
  // Dots in the folder are not considered. A name without a dot gives way entirely, which leaves
  // just "qmn".
  EXPECT_EQ(ExtractedNameFor("C:\\Pa.ds\\Work"), "C:\\Pa.ds\\qmn");
  EXPECT_EQ(ExtractedNameFor("Work.qmz"), "Work.qmn");
  EXPECT_EQ(ExtractedNameFor("C:Work.qmz"), "C:Work.qmn");
  // A forward slash ends the folder part as well, so the name here is "a.b.c".
  EXPECT_EQ(ExtractedNameFor("Z:/tmp/a.b.c"), "Z:/tmp/a.qmn");

  std::string raw = RawImage();
  // The member is called my.notes.qmn, yet the file written is my.qmn: the output name is worked
  // out from the archive's name alone.
  WriteHostFile(Host("my.notes.qmz"), Zip({{"my.notes.qmn", raw}}));
  EXPECT_TRUE(Extract(Win("my.notes.qmz")));
  EXPECT_TRUE(SamePad(ReadHostFile(Host("my.qmn")), raw));

  // A padfile renamed outside the program still opens, under its new name.
  WriteHostFile(Host("Renamed.qmz"), Zip({{"Work.qmn", raw}}));
  EXPECT_TRUE(Extract(Win("Renamed.qmz")));
  EXPECT_TRUE(SamePad(ReadHostFile(Host("Renamed.qmn")), raw));
  EXPECT_EQ(Contents(dir_),
            (std::set<std::string>{"my.notes.qmz", "my.qmn", "Renamed.qmz", "Renamed.qmn"}));
}

TEST_F(ArchiveCalls, RelativeArchiveIsTakenAgainstTheCurrentDirectory) {
  std::string raw = RawImage();
  WriteHostFile(Host("Work.qmn"), raw);
  // Bare names are resolved against the current directory, here the pads folder, for the archive
  // as well as for the raw file.
  ASSERT_TRUE(files_.SetCurrentDir(ToWindowsPath(dir_)));
  ASSERT_TRUE(Add("Work.qmn", "Work.qmz"));
  fs::remove(Host("Work.qmn"));
  EXPECT_TRUE(Extract("Work.qmz"));
  EXPECT_TRUE(SamePad(ReadHostFile(Host("Work.qmn")), raw));
  EXPECT_EQ(Contents(dir_), (std::set<std::string>{"Work.qmn", "Work.qmz"}));
}

// The extraction does not refuse these names, it ignores them. The only member has the size of a
// pad, so it is chosen, and it is written under the name that follows from the archive.
TEST_F(ArchiveCalls, HostileMemberNamesNeverWriteOutside) {
  std::string raw = RawImage();
  // Parent steps, drive letters, absolute paths and subfolders with either slash, names that are
  // no file names, and finally the archive's own name, which would overwrite it if it were used.
  const char* names[] = {"../x",  "..\\..\\x", "C:\\x",       "C:x",     "/abs",
                         "\\abs", "sub/dir/name", "sub\\name", "Z:\\tmp\\x", "../../../../tmp/x",
                         ".",     "..",           "",          "Evil.qmz"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    WriteHostFile(Host("Evil.qmz"), Zip({{name, raw}}));
    EXPECT_TRUE(Extract(Win("Evil.qmz")));
    EXPECT_EQ(Contents(dir_), (std::set<std::string>{"Evil.qmz", "Evil.qmn"}));
    // Checks the level above too, where a single parent step would have landed.
    EXPECT_EQ(Contents(root_), (std::set<std::string>{"pads"}));
    EXPECT_TRUE(SamePad(ReadHostFile(Host("Evil.qmn")), raw));
    // Removed so that the next name has to produce the file again.
    fs::remove(Host("Evil.qmn"));
  }
}

// The member that holds the pad is the one named like the raw record file, else the only one
// of a plausible size; a readme or a folder entry first must not be taken for the notes.
TEST_F(ArchiveCalls, ThePadMemberIsChosenByNameThenBySize) {
  // One record and a full raw file are both plausible sizes, while "hello" is too small. A match
  // by name needs no plausible size, as "short" shows; it ignores case and any folder before the
  // name. Two plausible members without a match are refused, since picking one would be a guess.
  const std::string record(size_t(kRecordSize), 'r'), pad(size_t(kRawFileSize), 'p');
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> members;
    std::string expected;  // "" = refused
  } cases[] = {
      {"own name after a readme", {{"readme.txt", "hello"}, {"Many.qmn", pad}}, pad},
      {"own name in another case", {{"readme.txt", "hello"}, {"MANY.QMN", "short"}}, "short"},
      {"own name in a folder", {{"old/", ""}, {"old/many.qmn", record}}, record},
      {"renamed pad, one plausible", {{"readme.txt", "hello"}, {"Work.qmn", record}}, record},
      {"empty member first", {{"empty.qmn", ""}, {"Work.qmn", pad}}, pad},
      {"two plausible, no name", {{"a.qmn", record}, {"b.qmn", pad}}, ""},
      {"only a short other member", {{"first.qmn", "first"}}, ""},
      {"only a folder", {{"Many.qmn/", ""}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<zip::Member> members;
    for (const auto& m : c.members) members.push_back({m.first, m.second});
    WriteHostFile(Host("Many.qmz"), Zip(members));
    kernel_.lastError = 0;
    bool extracted = Extract(Win("Many.qmz"));
    if (c.expected.empty()) {
      EXPECT_FALSE(extracted);
      // A refusal has to set the code and leave no output, not even an empty file.
      EXPECT_EQ(kernel_.lastError, kErrorInvalidData);
      EXPECT_EQ(Contents(dir_), (std::set<std::string>{"Many.qmz"}));
    } else {
      EXPECT_TRUE(extracted);
      EXPECT_TRUE(SamePad(ReadHostFile(Host("Many.qmn")), c.expected));
      EXPECT_EQ(Contents(dir_), (std::set<std::string>{"Many.qmz", "Many.qmn"}));
      // Without this, the file of one case could pass for the result of the next.
      fs::remove(Host("Many.qmn"));
    }
  }
}

TEST_F(ArchiveCalls, OversizedMemberIsRefused) {
  // One byte above the limit; the test of exactly kRawFileSize bytes covers the other side.
  WriteHostFile(Host("Big.qmz"), Zip({{"Big.qmn", std::string(size_t(kRawFileSize) + 1, 'b')}}));
  EXPECT_FALSE(Extract(Win("Big.qmz")));
  EXPECT_EQ(kernel_.lastError, kErrorFileTooLarge);
  EXPECT_EQ(Contents(dir_), (std::set<std::string>{"Big.qmz"}));

  // A header that claims 100 bytes for 20 MB of zeros is caught while inflating: a lying
  // header is corrupt data, not a member too large.
  std::string bomb = Zip({{"Bomb.qmn", std::string(20u << 20, '\0')}});
  // An archive without a comment ends with a record of 22 bytes, so this is where that record
  // starts.
  size_t end = bomb.size() - 22;
  // Bytes 16 to 19 of the end record give the offset of the central directory, low byte first.
  // Three of them are enough for an archive below 16 MB.
  size_t central = size_t(uint8_t(bomb[end + 16])) | size_t(uint8_t(bomb[end + 17])) << 8 |
                   size_t(uint8_t(bomb[end + 18])) << 16;
  // Bytes 24 to 27 of a central entry are the unpacked size. Only this copy is changed to 100, so
  // the packed data still inflates to 20 MB.
  bomb[central + 24] = 100, bomb[central + 25] = 0, bomb[central + 26] = 0, bomb[central + 27] = 0;
  WriteHostFile(Host("Bomb.qmz"), bomb);
  kernel_.lastError = 0;
  EXPECT_FALSE(Extract(Win("Bomb.qmz")));
  EXPECT_EQ(kernel_.lastError, kErrorInvalidData);
  EXPECT_EQ(Contents(dir_), (std::set<std::string>{"Big.qmz", "Bomb.qmz"}));
}

// The limit itself is allowed, so a complete raw file must pass.
TEST_F(ArchiveCalls, ExactlyOneRawFileIsAccepted) {
  std::string raw(size_t(kRawFileSize), 'r');
  WriteHostFile(Host("Full.qmz"), Zip({{"Full.qmn", raw}}));
  EXPECT_TRUE(Extract(Win("Full.qmz")));
  EXPECT_EQ(fs::file_size(Host("Full.qmn")), uint64_t(kRawFileSize));
}

TEST_F(ArchiveCalls, OversizedArchiveFileIsRefusedUnread) {
  {
    // The block closes the stream at once; it only has to create the file that resize_file then
    // extends.
    std::ofstream f(Host("Huge.qmz"), std::ios::binary);
  }
  // The file is all zeros and would be no valid ZIP either. Getting kErrorFileTooLarge instead of
  // kErrorInvalidData shows that the size is judged before the content.
  fs::resize_file(Host("Huge.qmz"), kMaxArchiveBytes + 1);
  EXPECT_FALSE(Extract(Win("Huge.qmz")));
  EXPECT_EQ(kernel_.lastError, kErrorFileTooLarge);
  EXPECT_EQ(Contents(dir_), (std::set<std::string>{"Huge.qmz"}));
}

TEST_F(ArchiveCalls, CorruptArchivesLeaveNoOutput) {
  std::string good = Zip({{"Bad.qmn", RawImage()}});
  // Half of a good archive has lost its end record, and with it the way to the central directory.
  std::string crc = good, cut = good.substr(0, good.size() / 2), method = good;
  size_t end = good.size() - 22;
  size_t central = size_t(uint8_t(good[end + 16])) | size_t(uint8_t(good[end + 17])) << 8 |
                   size_t(uint8_t(good[end + 18])) << 16;
  // One flipped bit in the stored checksum, at byte 16 of the central entry; the data itself stays
  // good.
  crc[central + 16] ^= 1;
  // The method is changed in the local header (byte 8) and the central one (byte 10) alike, so the
  // two still agree and the method itself is what gets refused.
  method[8] = 14, method[central + 10] = 14;  // LZMA
  std::string dirOnly = Zip({{"folder/", ""}}), empty = Zip({});
  std::vector<std::pair<const char*, std::string>> cases = {
      {"not a zip", "Hello, I am a text file.\r\n"}, {"empty file", ""},
      {"crc", crc},           {"truncated", cut},  {"method", method},
      {"directory only", dirOnly}, {"no member", empty},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    WriteHostFile(Host("Bad.qmz"), bytes);
    kernel_.lastError = 0;
    EXPECT_FALSE(Extract(Win("Bad.qmz")));
    // All these kinds of damage give the same code, and none may leave a file behind, not even
    // where the fault appears only after inflating.
    EXPECT_EQ(kernel_.lastError, kErrorInvalidData);
    EXPECT_EQ(Contents(dir_), (std::set<std::string>{"Bad.qmz"}));
  }
}

// "Work.QMN" would be extracted to "Work.qmn", which Windows takes for the same file. The names
// have to be compared without regard to case, or the pad would replace its own archive.
TEST_F(ArchiveCalls, AnArchiveNamedLikeItsOutputIsNotOverwritten) {
  std::string packed = Zip({{"Work.qmn", RawImage()}});
  WriteHostFile(Host("Work.QMN"), packed);
  EXPECT_FALSE(Extract(Win("Work.QMN")));
  EXPECT_EQ(kernel_.lastError, kErrorFileExists);
  // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both binary strings on a failure.
  EXPECT_TRUE(ReadHostFile(Host("Work.QMN")) == packed);
  EXPECT_EQ(Contents(dir_), (std::set<std::string>{"Work.QMN"}));
}

// A failure to open the file keeps the file system's code and is not turned into
// kErrorInvalidData.
TEST_F(ArchiveCalls, MissingArchiveKeepsTheSystemCode) {
  EXPECT_FALSE(Extract(Win("Nowhere.qmz")));
  EXPECT_EQ(kernel_.lastError, kErrorFileNotFound);
}

TEST_F(ArchiveCalls, FailedWriteLeavesTheOldArchiveWhole) {
  WriteHostFile(Host("Work.qmn"), RawImage('a'));
  ASSERT_TRUE(Add(Win("Work.qmn"), Win("Work.qmz")));
  std::string old = ReadHostFile(Host("Work.qmz"));
  WriteHostFile(Host("Work.qmn"), RawImage('k'));
  // Makes one write fail. The new archive must therefore be written beside the old one, which is
  // replaced only when the new one is complete.
  files_.failWrites = 1;
  EXPECT_FALSE(Add(Win("Work.qmn"), Win("Work.qmz")));
  EXPECT_EQ(kernel_.lastError, 112u);  // ERROR_DISK_FULL, the file system's own code
  EXPECT_TRUE(ReadHostFile(Host("Work.qmz")) == old);
  // The half-written file must be removed as well, so only the two known names remain.
  EXPECT_EQ(Contents(dir_), (std::set<std::string>{"Work.qmn", "Work.qmz"}));
}

TEST_F(ArchiveCalls, FailedReplaceLeavesTheOldArchiveWhole) {
  WriteHostFile(Host("Work.qmn"), RawImage('a'));
  ASSERT_TRUE(Add(Win("Work.qmn"), Win("Work.qmz")));
  std::string old = ReadHostFile(Host("Work.qmz"));
  WriteHostFile(Host("Work.qmn"), RawImage('k'));
  // Here the writing succeeds and the last step, putting the new file in the old one's place,
  // fails. The finished temporary file must go too.
  files_.failReplace = true;
  EXPECT_FALSE(Add(Win("Work.qmn"), Win("Work.qmz")));
  EXPECT_EQ(kernel_.lastError, 5u);  // ERROR_ACCESS_DENIED
  EXPECT_TRUE(ReadHostFile(Host("Work.qmz")) == old);
  EXPECT_EQ(Contents(dir_), (std::set<std::string>{"Work.qmn", "Work.qmz"}));
}

TEST_F(ArchiveCalls, ReadOnlyArchiveIsNotReplaced) {
  WriteHostFile(Host("Work.qmn"), RawImage('a'));
  ASSERT_TRUE(Add(Win("Work.qmn"), Win("Work.qmz")));
  std::string old = ReadHostFile(Host("Work.qmz"));
  // The attribute protects the old archive from being replaced, and the add reports access denied
  // like a failed replace.
  ASSERT_TRUE(files_.SetAttributes(Win("Work.qmz"), kAttrReadOnly));
  WriteHostFile(Host("Work.qmn"), RawImage('k'));
  EXPECT_FALSE(Add(Win("Work.qmn"), Win("Work.qmz")));
  EXPECT_EQ(kernel_.lastError, 5u);
  EXPECT_TRUE(ReadHostFile(Host("Work.qmz")) == old);
  EXPECT_EQ(Contents(dir_), (std::set<std::string>{"Work.qmn", "Work.qmz"}));
  files_.SetAttributes(Win("Work.qmz"), 0);
}

TEST_F(ArchiveCalls, FailedExtractionWritesNothing) {
  std::string raw = RawImage();
  WriteHostFile(Host("Work.qmz"), Zip({{"Work.qmn", raw}}));
  // A raw file may already be there when a padfile is opened, and it must survive an extraction
  // that fails.
  WriteHostFile(Host("Work.qmn"), "the raw file kept by Save");
  files_.failWrites = 1;
  EXPECT_FALSE(Extract(Win("Work.qmz")));
  EXPECT_EQ(kernel_.lastError, 112u);
  EXPECT_EQ(ReadHostFile(Host("Work.qmn")), "the raw file kept by Save");
  EXPECT_EQ(Contents(dir_), (std::set<std::string>{"Work.qmn", "Work.qmz"}));

  // The failed write above has used up failWrites, so this attempt gets as far as the replace.
  // failReplace stays on until it is cleared below.
  files_.failReplace = true;
  EXPECT_FALSE(Extract(Win("Work.qmz")));
  EXPECT_EQ(kernel_.lastError, 5u);
  EXPECT_EQ(ReadHostFile(Host("Work.qmn")), "the raw file kept by Save");
  EXPECT_EQ(Contents(dir_), (std::set<std::string>{"Work.qmn", "Work.qmz"}));

  files_.failReplace = false;
  EXPECT_TRUE(Extract(Win("Work.qmz")));  // an existing raw file is replaced
  EXPECT_TRUE(SamePad(ReadHostFile(Host("Work.qmn")), raw));
}

TEST_F(ArchiveCalls, ArchivesAreReadableByUnzip) {
  // A missing unzip fails the test instead of letting it pass with nothing checked.
  if (std::system("command -v unzip >/dev/null 2>&1") != 0) GTEST_FAIL() << "unzip not found";
  WriteHostFile(Host("Work.qmn"), RawImage());
  ASSERT_TRUE(Add(Win("Work.qmn"), Win("Work.qmz")));
  // -t checks the members against their checksums without writing files; -qq keeps the output
  // quiet.
  std::string cmd = "unzip -tqq '" + Host("Work.qmz") + "' >/dev/null 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
}

// Packing beforehand and storing later makes the same padfile as AddToArchive, and fails the same.
TEST_F(ArchiveCalls, PackedAddMakesTheSamePadfileAsAdd) {
  const std::string raw = RawImage('c');
  WriteHostFile(Host("Work.qmn"), raw);
  ASSERT_TRUE(Add(Win("Work.qmn"), Win("Work.qmz")));
  const std::string byAdd = ReadHostFile(Host("Work.qmz"));
  std::string packed;
  ASSERT_EQ(PackPadMember(Win("Work.qmn"), raw, packed), zip::Error::kOk);
  // The same bytes: the test platform's clock stands still.
  ASSERT_EQ(packed.size(), byAdd.size());
  zip::Reader r;
  ASSERT_EQ(r.Open(packed), zip::Error::kOk);
  EXPECT_EQ(r.entries()[0].name, "Work.qmn");
  EXPECT_TRUE(packed == byAdd);

  // With the first archive gone, the calls below can only succeed on the one stored from packed
  // bytes.
  fs::remove(Host("Work.qmz"));
  ASSERT_TRUE(BeginArchiveWork());
  EXPECT_TRUE(AddPackedToArchive(Win("Work.qmn"), Win("Work.qmz"), raw, zip::Error::kOk, packed));
  EndArchiveWork();
  fs::remove(Host("Work.qmn"));
  EXPECT_TRUE(Extract(Win("Work.qmz")));
  EXPECT_TRUE(SamePad(ReadHostFile(Host("Work.qmn")), raw));
}

TEST_F(ArchiveCalls, PackedAddRefusesWhatItCannotVouchFor) {
  // Work.qmn is never written to disk here. PackPadMember takes the bytes from raw and needs the
  // path just for the member's name.
  const std::string raw = RawImage('d');
  std::string packed, other;
  ASSERT_EQ(PackPadMember(Win("Work.qmn"), raw, packed), zip::Error::kOk);
  // A sound archive with the same member name but other notes, which only a comparison with raw
  // can tell apart.
  ASSERT_EQ(PackPadMember(Win("Work.qmn"), RawImage('e'), other), zip::Error::kOk);
  WriteHostFile(Host("Work.qmz"), "the old padfile");
  struct Case {
    const char* what;
    zip::Error packing;
    const std::string* bytes;
    bool inWork;
    uint32_t code;
  } cases[] = {
      {"outside BeginArchiveWork", zip::Error::kOk, &packed, false, kErrorInvalidFunction},
      {"zlib had no memory", zip::Error::kZlib, &packed, true, kErrorNotEnoughMemory},
      {"too large for a ZIP", zip::Error::kNotRepresentable, &packed, true, kErrorFileTooLarge},
      {"the packing did not inflate back", zip::Error::kCrcMismatch, &packed, true, kErrorCrc},
      // Packed from other bytes than the caller holds: the check after writing catches it.
      {"packing of other bytes", zip::Error::kOk, &other, true, kErrorCrc},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.inWork) {
      ASSERT_TRUE(BeginArchiveWork());
    }
    kernel_.lastError = 0;
    // packed is good in the first four cases, so those refusals must come from the work state or
    // from the packing result handed in.
    EXPECT_FALSE(AddPackedToArchive(Win("Work.qmn"), Win("Work.qmz"), raw, c.packing, *c.bytes));
    EXPECT_EQ(kernel_.lastError, c.code);
    EndArchiveWork();
    // The old padfile survives even when the contents differ, so the check has to read the new
    // file before it takes the old one's place.
    EXPECT_EQ(ReadHostFile(Host("Work.qmz")), "the old padfile");
    EXPECT_EQ(Contents(dir_), (std::set<std::string>{"Work.qmz"}));
  }
}

// The bytes handed back are the file written; a failed extraction hands back none.
TEST_F(ArchiveCalls, ExtractionHandsBackWhatItWrote) {
  const std::string raw = RawImage('f');
  WriteHostFile(Host("Work.qmz"), Zip({{"Work.qmn", raw}}));
  // Filled beforehand, to show that a success replaces the text and a failure clears it.
  std::string content = "left from before";
  ASSERT_TRUE(BeginArchiveWork());
  EXPECT_TRUE(ExtractFromArchive(Win("Work.qmz"), content));
  EXPECT_TRUE(SamePad(content, raw));
  EXPECT_TRUE(SamePad(ReadHostFile(Host("Work.qmn")), raw));

  fs::remove(Host("Work.qmn"));
  // The member unpacks correctly here and only the write fails. The caller must still get nothing,
  // or it would hold notes that have no file on disk.
  files_.failWrites = 1;
  content = "left from before";
  EXPECT_FALSE(ExtractFromArchive(Win("Work.qmz"), content));
  EXPECT_EQ(content, "");
  // The other kind of failure, where the archive cannot be read and there was never any content to
  // hand back.
  WriteHostFile(Host("Bad.qmz"), "no archive");
  content = "left from before";
  EXPECT_FALSE(ExtractFromArchive(Win("Bad.qmz"), content));
  EXPECT_EQ(content, "");
  EXPECT_EQ(Contents(dir_), (std::set<std::string>{"Bad.qmz", "Work.qmz"}));
}

}  // namespace
}  // namespace qm
