// Padfile stamps tell a padfile changed by another program from the one this program last
// read or wrote; the conflict copy keeps that version under a name that collides with nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "fake_platform.h"
#include "pad_fixtures.h"
#include "pad/archive.h"
#include "pad/journal.h"
#include "pad/pad.h"
#include "pad/padfile.h"
#include "pad/padfile_stamp.h"
#include "pad/zip_codec.h"

namespace qm {
namespace {

using test::Zip;

using test::ReadHostFile;
using test::WriteHostFile;

// Builds the bytes of a raw record file: zeroed records, slot numbers 1 to 50, and a text in note
// 1 only. Two images thus differ just in that text, which is what gives them different CRCs. The
// store is over 1.6 MB, so it lives on the heap.
std::string RawImage(const std::string& note1) {
  auto store = std::make_unique<PadStore>();
  for (int n = 1; n <= kNoteCount; ++n) store->notes[n - 1].slot = uint8_t(n);
  store->notes[0].SetText(note1);
  return std::string(reinterpret_cast<const char*>(store.get()), sizeof *store);
}

// A fixed minute makes the copy's name predictable: 14:05 on this day appears in it as "2027-01-02
// 1405".
const LocalTime kWhen{2027, 1, 2, 14, 5};

// Path gives a name as the program sees it, Host the real file behind it. Write, Touch and Exists
// work on the real file and so play the other program: what they do is not recorded in
// fake.files.mutations, which holds only the calls made by the code under test.
class PadfileStampTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return fake.Path(name); }
  std::string Host(const std::string& name) const { return fake.HostPath(name); }
  bool Exists(const std::string& name) const {
    struct stat st;
    return stat(Host(name).c_str(), &st) == 0;
  }
  void Write(const std::string& name, const std::string& bytes) { WriteHostFile(Host(name), bytes); }
  // Moves the file's last write time by some seconds.
  void Touch(const std::string& name, int seconds) {
    struct stat st;
    ASSERT_EQ(stat(Host(name).c_str(), &st), 0);
    // The access time is handed back as it was, since utime sets both. It takes whole seconds, so
    // a touched file loses the fraction of its write time.
    struct utimbuf times {st.st_atime, st.st_mtime + seconds};
    ASSERT_EQ(utime(Host(name).c_str(), &times), 0);
  }

  test::FakePlatform fake;
};

TEST_F(PadfileStampTest, DescribesThePadfileAndItsPadMember) {
  const std::string image = RawImage("notes");
  // The pad member stands second, so a stamp that simply took the first member would get the CRC
  // of the readme.
  Write("Work.qmz", Zip({{"readme.txt", "hello"}, {"Work.qmn", image}}));
  PadfileStamp s = ReadPadfileStamp(Path("Work.qmz"));
  EXPECT_TRUE(s.present);
  EXPECT_EQ(s.size, int64_t(ReadHostFile(Host("Work.qmz")).size()));
  // The expected time is worked out from the host's own record of the file, not by the code under
  // test. 11644473600 seconds lie between the start of 1601 and that of 1970, and each second
  // holds 10000000 units.
  struct stat st;
  ASSERT_EQ(stat(Host("Work.qmz").c_str(), &st), 0);
  EXPECT_TRUE(s.timed);
  // The system's own count: 100 ns units since 1601, in UTC.
  EXPECT_EQ(s.written, (uint64_t(st.st_mtim.tv_sec) + 11644473600ull) * 10000000ull + uint64_t(st.st_mtim.tv_nsec) / 100);
  EXPECT_TRUE(s.member);
  EXPECT_EQ(s.memberCrc, zip::Crc32(image));
}

// An open's extraction gives the stamp a read of the disk gives, whichever member it chose, so
// a save right after it sees the padfile as unchanged; a failed extraction gives none.
TEST_F(PadfileStampTest, AnExtractionGivesTheStampOfWhatItRead) {
  const std::string image = RawImage("notes"), other = RawImage("other");
  // Each case reaches the member by another route: by its exact name, by its name with folder and
  // letter case ignored, and by size when no name fits. In the second case Old.qmn has a record
  // file's size too, so the name has to win over the size.
  const struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> members;
  } cases[] = {
      {"the named member", {{"readme.txt", "hello"}, {"Work.qmn", image}}},
      {"the named member in a folder, letter case aside", {{"x/WORK.QMN", image}, {"Old.qmn", other}}},
      {"the only member of a record's size", {{"readme.txt", "hello"}, {"Notes.bin", image}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write("Work.qmz", Zip(c.members));
    const Extracted extracted = ExtractPad(Path("Work.qmz"));
    ASSERT_TRUE(extracted.ok);
    EXPECT_EQ(extracted.image, image);
    const PadfileStamp read = ReadPadfileStamp(Path("Work.qmz"));
    EXPECT_TRUE(SameStamp(extracted.stamp, read));
    // Two stamps of absent files also compare as the same, so the match above proves little until
    // the stamp is known to be filled in.
    EXPECT_TRUE(extracted.stamp.present && extracted.stamp.timed && extracted.stamp.member);
    EXPECT_EQ(extracted.stamp.size, read.size);
    EXPECT_EQ(extracted.stamp.written, read.written);
    EXPECT_EQ(extracted.stamp.memberCrc, zip::Crc32(image));
  }
  // Neither member is called Work.qmn and both have a record file's size, so there is no single
  // choice and the extraction fails instead of guessing.
  Write("Work.qmz", Zip({{"a.qmn", image}, {"b.qmn", other}}));
  const Extracted failed = ExtractPad(Path("Work.qmz"));
  EXPECT_FALSE(failed.ok);
  EXPECT_FALSE(failed.stamp.present);
}

// The member is the one an open reads; a file that holds none has no member CRC.
TEST_F(PadfileStampTest, TheMemberIsChosenAsAnOpenChoosesIt) {
  const std::string one = RawImage("one"), two = RawImage("two");
  // The cases run from the strongest match to none. A fitting name beats another member of the
  // right size; the name looked for stops at the first dot, so my.notes.qmz means my.qmn even with
  // my.notes.qmn beside it; and two nameless candidates give no member. A file without a member is
  // still present and has a size, and its CRC stays 0.
  struct Case {
    const char* what;
    const char* name;
    std::string bytes;
    bool member;
    uint32_t crc;
  } cases[] = {
      {"named like the raw record file", "Work.qmz", Zip({{"Other.qmn", one}, {"WORK.QMN", two}}), true, zip::Crc32(two)},
      {"the working name of a longer name", "my.notes.qmz", Zip({{"my.notes.qmn", one}, {"my.qmn", two}}), true,
       zip::Crc32(two)},
      {"the only one of a plausible size", "Work.qmz", Zip({{"a.txt", "x"}, {"pad.bin", one}}), true, zip::Crc32(one)},
      {"two of a plausible size", "Work.qmz", Zip({{"a.qmn", one}, {"b.qmn", two}}), false, 0},
      {"no ZIP", "Work.qmz", "PK\x03\x04 but nothing more", false, 0},
      {"empty", "Work.qmz", "", false, 0},
  };
  for (const Case& c : cases) {
    Write(c.name, c.bytes);
    PadfileStamp s = ReadPadfileStamp(Path(c.name));
    EXPECT_TRUE(s.present) << c.what;
    EXPECT_EQ(s.size, int64_t(c.bytes.size())) << c.what;
    EXPECT_EQ(s.member, c.member) << c.what;
    EXPECT_EQ(s.memberCrc, c.crc) << c.what;
    // Removing the file after each case also leaves Work.qmz missing for the check after the loop.
    std::remove(Host(c.name).c_str());
  }
  PadfileStamp gone = ReadPadfileStamp(Path("Work.qmz"));
  EXPECT_FALSE(gone.present);
  EXPECT_FALSE(gone.member);
}

// Whatever another program does to the file, its stamp is no longer the one taken before.
TEST_F(PadfileStampTest, AnyChangeByAnotherProgramShows) {
  const std::string ours = Zip({{"Work.qmn", RawImage("ours")}});
  // Other notes that happen to pack to the same size.
  std::string sameSize;
  // Tries "oura", "ourb" and so on until one packs to the same number of bytes as "ours". If the
  // search got as far as the letter s it would have rebuilt the very same notes, which the
  // ASSERT_NE below catches.
  for (char c = 'a'; c <= 'z' && sameSize.size() != ours.size(); ++c) sameSize = Zip({{"Work.qmn", RawImage(std::string("our") + c)}});
  ASSERT_EQ(sameSize.size(), ours.size());
  ASSERT_NE(sameSize, ours);
  // Each change is meant to be seen through one fact of the stamp. With keepTime the old write
  // time is put back, so other notes of the same size can show only through the member's CRC, an
  // added member only through the file's size, and a file of x's only through the lost member. The
  // Touch cases are the reverse: the bytes stay and the time alone moves.
  struct Case {
    const char* what;
    std::function<void()> change;
    bool keepTime;  // the change lands in the same minute (the time says nothing)
    bool same;
  } cases[] = {
      {"nothing", [] {}, false, true},
      {"read by another program", [&] { ReadHostFile(Host("Work.qmz")); }, false, true},
      {"the same bytes again", [&] { Write("Work.qmz", ours); }, true, true},
      {"other notes of the same size", [&] { Write("Work.qmz", sameSize); }, true, false},
      {"the same notes, written later", [&] { Touch("Work.qmz", 300); }, false, false},
      {"the same notes, written a second later", [&] { Touch("Work.qmz", 1); }, false, false},
      {"the same notes, written an hour earlier (as a clock put back for the winter would show them)",
       [&] { Touch("Work.qmz", -3600); }, false, false},
      {"the same notes, another member beside them",
       [&] { Write("Work.qmz", Zip({{"Work.qmn", RawImage("ours")}, {"x", ""}})); }, true, false},
      {"made something that is not a padfile", [&] { Write("Work.qmz", std::string(ours.size(), 'x')); }, true, false},
      {"deleted", [&] { std::remove(Host("Work.qmz").c_str()); }, false, false},
  };
  for (const Case& c : cases) {
    Write("Work.qmz", ours);
    Touch("Work.qmz", -3600);  // an hour ago: a rewrite now lands in another minute
    const PadfileStamp before = ReadPadfileStamp(Path("Work.qmz"));
    // Taken after the Touch and before the change, so what is put back below is exactly the time
    // that the first stamp recorded. The deleted case must not ask for this, as utime would fail
    // on a missing file.
    struct stat st;
    ASSERT_EQ(stat(Host("Work.qmz").c_str(), &st), 0);
    c.change();
    if (c.keepTime) {
      struct utimbuf times {st.st_atime, st.st_mtime};
      ASSERT_EQ(utime(Host("Work.qmz").c_str(), &times), 0);
    }
    EXPECT_EQ(SameStamp(before, ReadPadfileStamp(Path("Work.qmz"))), c.same) << c.what;
  }
  // A file that was not there and still is not has not changed; one made since has.
  const PadfileStamp none = ReadPadfileStamp(Path("New.qmz"));
  EXPECT_TRUE(SameStamp(none, ReadPadfileStamp(Path("New.qmz"))));
  Write("New.qmz", ours);
  EXPECT_FALSE(SameStamp(none, ReadPadfileStamp(Path("New.qmz"))));
}

TEST_F(PadfileStampTest, EveryFactOfAStampCounts) {
  PadfileStamp base;
  base.present = true;
  base.size = 5000;
  base.timed = true;
  base.written = 133801983000000000ull;  // 2025-01-01 14:05 UTC
  base.member = true;
  base.memberCrc = 0x12345678;
  // Starts from one full stamp and alters a single fact at a time, without touching the disk. The
  // smallest steps matter: 1 unit of time, 1 byte of size and 1 bit of CRC each make another
  // stamp. The high word case flips bit 32 and leaves the low 32 bits equal, which a comparison of
  // the low half alone would miss.
  struct Case {
    const char* what;
    std::function<void(PadfileStamp&)> change;
    bool same;
  } cases[] = {
      {"nothing", [](PadfileStamp&) {}, true},
      {"absent", [](PadfileStamp& s) { s.present = false; }, false},
      {"size", [](PadfileStamp& s) { s.size = 5001; }, false},
      {"a year later", [](PadfileStamp& s) { s.written += 365ull * 24 * 3600 * 10000000; }, false},
      {"an hour earlier", [](PadfileStamp& s) { s.written -= 3600ull * 10000000; }, false},
      {"a minute later", [](PadfileStamp& s) { s.written += 60ull * 10000000; }, false},
      {"a second later", [](PadfileStamp& s) { s.written += 10000000; }, false},
      {"100 ns later", [](PadfileStamp& s) { s.written += 1; }, false},
      {"the high word only", [](PadfileStamp& s) { s.written ^= 1ull << 32; }, false},
      {"time unknown", [](PadfileStamp& s) { s.timed = false; }, false},
      {"no member", [](PadfileStamp& s) { s.member = false; }, false},
      {"member CRC", [](PadfileStamp& s) { s.memberCrc ^= 1; }, false},
  };
  for (const Case& c : cases) {
    PadfileStamp other = base;
    c.change(other);
    EXPECT_EQ(SameStamp(base, other), c.same) << c.what;
    // The comparison must give the same answer whichever stamp comes first.
    EXPECT_EQ(SameStamp(other, base), c.same) << c.what;
  }
  // Two absent files are the same whatever else the stamps hold.
  PadfileStamp a, b = base;
  b.present = false;
  EXPECT_TRUE(SameStamp(a, b));
}

TEST_F(PadfileStampTest, TimesThatCannotBeReadAreNotTakenForAnyTime) {
  Write("Work.qmz", Zip({{"Work.qmn", RawImage("ours")}}));
  const PadfileStamp timed = ReadPadfileStamp(Path("Work.qmz"));
  // Only the reading of times fails from here on; size and member are still read. A timed and an
  // untimed stamp differ, so losing the time counts as a change, while two untimed stamps are
  // compared by their other facts and can still match.
  fake.facts.timesFail = true;
  const PadfileStamp untimed = ReadPadfileStamp(Path("Work.qmz"));
  EXPECT_TRUE(untimed.present);
  EXPECT_FALSE(untimed.timed);
  EXPECT_TRUE(untimed.member);
  EXPECT_FALSE(SameStamp(timed, untimed));
  EXPECT_TRUE(SameStamp(untimed, ReadPadfileStamp(Path("Work.qmz"))));
}

TEST_F(PadfileStampTest, TheConflictCopysNameIsThePadfilesWithTheTimeBeforeItsFirstDot) {
  // The time goes before the first dot, not the last, since the working name ends at the first
  // dot. A name without a dot gets it at the end, and a name that starts with the dot gets no
  // leading space. Hours and minutes are padded, so midnight is 0000.
  struct Case {
    const char* padfile;
    LocalTime when;
    const char* copy;
  } cases[] = {
      {"Work.qmz", kWhen, "Work (changed elsewhere 2027-01-02 1405).qmz"},
      {"my.notes.qmz", kWhen, "my (changed elsewhere 2027-01-02 1405).notes.qmz"},
      {"Work.qmz", {2030, 11, 9, 0, 0}, "Work (changed elsewhere 2030-11-09 0000).qmz"},
      {"Work.qmz", {1999, 12, 31, 23, 59}, "Work (changed elsewhere 1999-12-31 2359).qmz"},
      {"Work", kWhen, "Work (changed elsewhere 2027-01-02 1405)"},
      {".qmz", kWhen, "(changed elsewhere 2027-01-02 1405).qmz"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ConflictCopyPath(Path(c.padfile), c.when), Path(c.copy)) << c.padfile;
    // Without a folder the result is a bare name too, with no separator put in front.
    EXPECT_EQ(ConflictCopyPath(std::string(c.padfile), c.when), c.copy) << c.padfile << " without a folder";
  }
}

// A pad opened from the copy later must share no file with the original's pad: the copy's
// working name, hence its raw record file, journal and save name, are its own.
TEST_F(PadfileStampTest, TheConflictCopyIsAPadOfItsOwn) {
  for (const char* name : {"Work.qmz", "my.notes.qmz", "a.b.c.qmz"}) {
    const std::string original = Path(name), copy = ConflictCopyPath(original, kWhen);
    // For my.notes.qmz the raw names are my.qmn and "my (changed elsewhere 2027-01-02 1405).qmn".
    // Had the time been put before the last dot, both would have been my.qmn, and opening the copy
    // would have used the working file of the original.
    const std::string raw = RawPathFor(original), copyRaw = RawPathFor(copy);
    EXPECT_NE(copyRaw, raw) << name;
    EXPECT_NE(ArchivePathFor(copyRaw), ArchivePathFor(raw)) << name;
    // Saving the opened copy must not land on the original padfile either.
    EXPECT_NE(ArchivePathFor(copyRaw), original) << name;
    EXPECT_NE(ExtractedNameFor(copy), ExtractedNameFor(original)) << name;
    EXPECT_NE(JournalPathFor(copyRaw), JournalPathFor(raw)) << name;
  }
}

TEST_F(PadfileStampTest, TheConflictCopysNameCollidesWithNothingInTheFolder) {
  const std::string head = "Work (changed elsewhere 2027-01-02 1405", first = head + ")";
  // A name counts as taken when the copy itself, its raw record file or its journal is there,
  // because opening the new copy would use all of these names. The count goes inside the bracket,
  // starts at 2 and rises until nothing is in the way; files of another minute do not matter.
  struct Case {
    const char* what;
    std::vector<std::string> there;
    std::string copy;
  } cases[] = {
      {"a copy of that minute", {first + ".qmz"}, head + " 2).qmz"},
      {"two copies of that minute", {first + ".qmz", head + " 2).qmz"}, head + " 3).qmz"},
      {"the raw record file of a copy opened", {first + ".qmn"}, head + " 2).qmz"},
      {"the journal of a copy opened", {first + ".qmj"}, head + " 2).qmz"},
      {"a copy of another minute", {"Work (changed elsewhere 2027-01-02 1404).qmz"}, first + ".qmz"},
  };
  for (const Case& c : cases) {
    for (const std::string& name : c.there) Write(name, "x");
    EXPECT_EQ(ConflictCopyPath(Path("Work.qmz"), kWhen), Path(c.copy)) << c.what;
    // Cleared after each case, or its files would push up the number expected in the next one.
    for (const std::string& name : c.there) std::remove(Host(name).c_str());
  }
  // my.notes.qmz's copy would be saved as "my (changed ...).qmz": that name is taken too.
  Write("my (changed elsewhere 2027-01-02 1405).qmz", "x");
  EXPECT_EQ(ConflictCopyPath(Path("my.notes.qmz"), kWhen), Path("my (changed elsewhere 2027-01-02 1405 2).notes.qmz"));
}

TEST_F(PadfileStampTest, KeepsAFlushedCopyOfThePadfileOnDisk) {
  const std::string theirs = Zip({{"Work.qmn", RawImage("changed elsewhere")}});
  Write("Work.qmz", theirs);
  std::string copyPath;
  ASSERT_TRUE(KeepConflictCopy(Path("Work.qmz"), kWhen, copyPath));
  EXPECT_EQ(copyPath, Path("Work (changed elsewhere 2027-01-02 1405).qmz"));
  EXPECT_EQ(ReadHostFile(Host("Work (changed elsewhere 2027-01-02 1405).qmz")), theirs);
  // The padfile is only read: keeping a copy must not move or change the version the other program
  // wrote.
  EXPECT_EQ(ReadHostFile(Host("Work.qmz")), theirs);
  // Written and flushed by the program, then renamed into place; not a system copy.
  ASSERT_EQ(fake.files.mutations.size(), 2u);
  // The bytes go to a .tmp name first, so the final name appears only once the copy is complete.
  EXPECT_EQ(fake.files.mutations[0].Describe(), "WriteFile " + copyPath + ".tmp");
  EXPECT_EQ(fake.files.mutations[1].Describe(), "ReplaceFile " + copyPath);
  // The next one of that minute gets the next name, and the first stays as it was.
  Write("Work.qmz", "a second change");
  // The same minute is passed again, so the first name is taken and the copy must move on to 2
  // instead of replacing it.
  ASSERT_TRUE(KeepConflictCopy(Path("Work.qmz"), kWhen, copyPath));
  EXPECT_EQ(copyPath, Path("Work (changed elsewhere 2027-01-02 1405 2).qmz"));
  EXPECT_EQ(ReadHostFile(Host("Work (changed elsewhere 2027-01-02 1405 2).qmz")), "a second change");
  EXPECT_EQ(ReadHostFile(Host("Work (changed elsewhere 2027-01-02 1405).qmz")), theirs);
}

TEST_F(PadfileStampTest, WithoutATimeTheCopyIsNamedByTheClock) {
  Write("Work.qmz", "theirs");
  std::string copyPath;
  ASSERT_TRUE(KeepConflictCopy(Path("Work.qmz"), copyPath));
  // The real clock is used here, so only the shape of the name can be checked, not its digits.
  EXPECT_TRUE(std::regex_match(copyPath, std::regex(".*\\\\Work \\(changed elsewhere 2[0-9]{3}-[01][0-9]-[0-3][0-9] "
                                                    "[0-2][0-9][0-5][0-9]\\)\\.qmz")))
      << copyPath;
  // The returned path starts with the platform's folder, which is cut off to find the file on the
  // host.
  EXPECT_EQ(ReadHostFile(fake.HostPath(copyPath.substr(fake.folder.size()))), "theirs");
}

// Every failing call of the copy: the padfile stays, the copy is whole or not there, and a
// copy that returned false left nothing behind and said why.
TEST_F(PadfileStampTest, AFailedCopyLeavesNothingAndThePadfileAsItWas) {
  const std::string theirs = Zip({{"Work.qmn", RawImage("theirs")}});
  const std::string copyName = "Work (changed elsewhere 2027-01-02 1405).qmz";
  Write("Work.qmz", theirs);
  std::string copyPath;
  // A first run without faults records which file calls a copy makes. The loops below then repeat
  // the copy once for each call and each fault that this kind of call can have, so a step added to
  // the copy is tested without a change here.
  ASSERT_TRUE(KeepConflictCopy(Path("Work.qmz"), kWhen, copyPath));
  const std::vector<test::Mutation> calls = fake.files.mutations;
  for (size_t i = 0; i < calls.size(); ++i) {
    for (test::Fault fault : test::FaultsFor(calls[i].kind)) {
      SCOPED_TRACE(calls[i].Describe() + ": " + test::FaultName(fault));
      // Both names are cleared first: a copy left by the last round would take the name, and a
      // leftover .tmp could be mistaken for this round's.
      std::remove(Host(copyName).c_str());
      std::remove(Host(copyName + ".tmp").c_str());
      fake.files.mutations.clear();
      // Faults are counted from 1 and 0 turns them off, so index 0 of the recorded calls is fault
      // 1. The list of calls is emptied first so that each round starts afresh.
      fake.files.faultAt = int(i) + 1;
      fake.files.fault = fault;
      // Zeroed so that a value other than 0 afterwards can only come from this round's failure.
      fake.kernel.lastError = 0;
      bool returned = true, kept = false;
      try {
        kept = KeepConflictCopy(Path("Work.qmz"), kWhen, copyPath);
      } catch (const test::SimulatedCrash&) {
        returned = false;
      }
      fake.files.faultAt = 0;
      EXPECT_EQ(ReadHostFile(Host("Work.qmz")), theirs);
      if (Exists(copyName)) {
        EXPECT_EQ(ReadHostFile(Host(copyName)), theirs) << "a copy that is not whole";
      }
      if (returned) {
        // The answer and the disk must agree both ways: true with no copy would lose the other
        // version, and false with a copy would leave a stray file.
        EXPECT_EQ(kept, Exists(copyName));
        EXPECT_FALSE(Exists(copyName + ".tmp"));
        if (!kept) {
          EXPECT_NE(fake.kernel.lastError, 0u);
        }
      }
    }
  }
  // A padfile that is not there is not copied, and the system says so.
  std::remove(Host("Work.qmz").c_str());
  std::remove(Host(copyName).c_str());
  EXPECT_FALSE(KeepConflictCopy(Path("Work.qmz"), kWhen, copyPath));
  // Error 2 is the Win32 code for a file that was not found.
  EXPECT_EQ(fake.kernel.lastError, 2u);
  EXPECT_FALSE(Exists(copyName));
}

TEST_F(PadfileStampTest, AFolderFullOfCopiesOfOneMinuteGetsNoName) {
  Write("Work.qmz", "theirs");
  const std::string head = "Work (changed elsewhere 2027-01-02 1405";
  Write(head + ").qmz", "x");
  // Together with the name without a number this takes all 999 names a minute offers, as the count
  // stops at 999.
  for (int n = 2; n <= 999; ++n) Write(head + " " + std::to_string(n) + ").qmz", "x");
  EXPECT_EQ(ConflictCopyPath(Path("Work.qmz"), kWhen), "");
  // Filled beforehand to show that a failure empties the path, so a caller cannot go on with an
  // old name.
  std::string copyPath = "stale";
  fake.files.mutations.clear();
  EXPECT_FALSE(KeepConflictCopy(Path("Work.qmz"), kWhen, copyPath));
  EXPECT_EQ(copyPath, "");
  EXPECT_EQ(fake.kernel.lastError, kErrorFileExists);
  EXPECT_TRUE(fake.files.mutations.empty()) << "something was written over a copy";
  // A day later there is room again.
  EXPECT_EQ(ConflictCopyPath(Path("Work.qmz"), {2027, 1, 3, 14, 5}), Path("Work (changed elsewhere 2027-01-03 1405).qmz"));
}

}  // namespace
}  // namespace qm
