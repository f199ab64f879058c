// The working journal: what goes in, that it reads back, that no damaged journal is taken,
// and that it reaches the disk through a temporary file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "fake_platform.h"
#include "pad/journal.h"
#include "pad/pad.h"
#include "base/workers.h"
#include "pad/zip_codec.h"

namespace qm {
namespace {

using test::ReadHostFile;
using test::WriteHostFile;

std::unique_ptr<PadStore> NumberedPad() {
  auto store = std::make_unique<PadStore>();
  for (int n = 1; n <= kNoteCount; ++n) store->notes[n - 1].slot = uint8_t(n);
  store->notes[0].SetText("Shopping\r\nbread");
  store->notes[9].SetText("Ten");
  return store;
}

std::string ImageOf(const PadStore& store) { return std::string(reinterpret_cast<const char*>(&store), sizeof store); }

bool SameRecord(const NoteRecord& a, const NoteRecord& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void SetWord(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = char(value >> (8 * i));
}
// The trailing CRC made right again after a change, so that only the change can be refused.
std::string Resealed(std::string bytes) {
  SetWord(bytes, bytes.size() - 4, zip::Crc32(std::string_view(bytes.data(), bytes.size() - 4)));
  return bytes;
}

size_t EntryAt(int index) { return kJournalHeaderSize + size_t(index) * kJournalEntrySize; }

class JournalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = NumberedPad();
    now_ = NumberedPad();
    baseImage_ = JournalBase(ImageOf(*base_));
  }
  // Typing in note 1, a state mark on note 17, a move of note 10 to 50 (the slot goes with it).
  void ChangeThree() {
    now_->notes[0].SetText("Shopping\r\nbread, milk");
    now_->notes[0].caretLine = 1;
    now_->notes[16].state = kUrgent;
    now_->notes[49] = base_->notes[9];
    now_->notes[9] = base_->notes[49];
  }
  std::string Path(const std::string& name) const { return fake.Path(name); }
  std::string Host(const std::string& name) const { return ReadHostFile(fake.HostPath(name)); }
  bool Exists(const std::string& name) const {
    struct stat st;
    return stat(fake.HostPath(name).c_str(), &st) == 0;
  }

  test::FakePlatform fake;
  std::unique_ptr<PadStore> base_, now_;
  JournalBase baseImage_;
};

TEST(JournalPath, IsTheRawRecordFilesWorkingNameWithQmj) {
  struct Case {
    const char* raw;
    const char* journal;
  } cases[] = {
      {"Z:\\pads\\Work.qmn", "Z:\\pads\\Work.qmj"},
      {"Work.qmn", "Work.qmj"},
      {"C:\\my.pads\\my.qmn", "C:\\my.pads\\my.qmj"},
      {"C:\\a\\Work (changed elsewhere 2027-01-02 1405).qmn", "C:\\a\\Work (changed elsewhere 2027-01-02 1405).qmj"},
  };
  for (const Case& c : cases) EXPECT_EQ(JournalPathFor(c.raw), c.journal) << c.raw;
}

TEST_F(JournalTest, NothingChangedGivesNoJournal) {
  EXPECT_EQ(JournalBytes(baseImage_, *now_), "");
  // Changed and changed back is nothing changed either.
  now_->notes[3].SetText("typed");
  EXPECT_NE(JournalBytes(baseImage_, *now_), "");
  now_->notes[3] = base_->notes[3];
  EXPECT_EQ(JournalBytes(baseImage_, *now_), "");
}

TEST_F(JournalTest, HoldsExactlyTheChangedRecordsAndGivesThemBack) {
  ChangeThree();
  const std::string bytes = JournalBytes(baseImage_, *now_);
  ASSERT_EQ(bytes.size(), kJournalHeaderSize + 4 * kJournalEntrySize + 4);
  const Journal j = ReadJournal(bytes);
  ASSERT_TRUE(j.ok);
  EXPECT_EQ(j.baseCrc, zip::Crc32(ImageOf(*base_)));
  std::vector<int> notes;
  for (const JournalEntry& e : j.entries) {
    notes.push_back(e.note);
    EXPECT_TRUE(SameRecord(e.record, now_->notes[e.note - 1])) << "note " << e.note;
  }
  EXPECT_EQ(notes, (std::vector<int>{1, 10, 17, 50}));

  EXPECT_TRUE(JournalHoldsChanges(j, *base_));
  EXPECT_FALSE(JournalHoldsChanges(j, *now_));
  ApplyJournal(j, *base_);
  EXPECT_EQ(ImageOf(*base_), ImageOf(*now_));
}

TEST_F(JournalTest, AFullPadOfChangesFillsTheLargestJournal) {
  for (int n = 1; n <= kNoteCount; ++n) now_->notes[n - 1].SetText(std::string(kTextFieldSize - 1, char('A' + n % 26)));
  const std::string bytes = JournalBytes(baseImage_, *now_);
  EXPECT_EQ(bytes.size(), kMaxJournalBytes);
  Journal j = ReadJournal(bytes);
  ASSERT_TRUE(j.ok);
  ASSERT_EQ(j.entries.size(), size_t(kNoteCount));
  ApplyJournal(j, *base_);
  EXPECT_EQ(ImageOf(*base_), ImageOf(*now_));
}

// A base that does not hold a record whole cannot tell it unchanged: it is journalled.
TEST_F(JournalTest, RecordsTheBaseDoesNotHoldWholeAreJournalled) {
  struct Case {
    size_t baseSize;
    size_t entries;
  } cases[] = {{0, 50}, {size_t(kRecordSize), 49}, {size_t(kRawFileSize) - 1, 1}};
  for (const Case& c : cases) {
    JournalBase shortBase(ImageOf(*now_).substr(0, c.baseSize));
    Journal j = ReadJournal(JournalBytes(shortBase, *now_));
    ASSERT_TRUE(j.ok) << c.baseSize;
    EXPECT_EQ(j.entries.size(), c.entries) << c.baseSize;
    EXPECT_EQ(j.baseCrc, zip::Crc32(shortBase.image)) << c.baseSize;
  }
}

TEST_F(JournalTest, EveryTruncationIsRefused) {
  ChangeThree();
  const std::string bytes = JournalBytes(baseImage_, *now_);
  // Each field's edges, and inside the records.
  std::vector<size_t> cuts = {0, 1, 3, 4, 5, 8, 11, 12, 15, 16, 17, 19, 20, 21};
  for (int i = 1; i <= 4; ++i) {
    size_t end = EntryAt(i);
    for (size_t back : {1, 2, 4, 5, 100, 32000}) cuts.push_back(end - back);
    cuts.push_back(end);
    cuts.push_back(end + 3);
  }
  for (size_t cut : cuts) {
    ASSERT_LT(cut, bytes.size());
    Journal j = ReadJournal(bytes.substr(0, cut));
    EXPECT_FALSE(j.ok) << "cut at " << cut;
    EXPECT_TRUE(j.entries.empty()) << "cut at " << cut;
  }
  // Cut and sealed again: the count no longer matches the size.
  for (size_t cut : {EntryAt(1) + 4, EntryAt(3) + 4, EntryAt(3) + 3}) {
    EXPECT_FALSE(ReadJournal(Resealed(bytes.substr(0, cut))).ok) << "cut at " << cut << ", sealed again";
  }
}

TEST_F(JournalTest, AnyByteChangedIsRefused) {
  ChangeThree();
  const std::string bytes = JournalBytes(baseImage_, *now_);
  std::vector<size_t> places = {0, 4, 8, 11, 12, EntryAt(0), EntryAt(0) + 4, EntryAt(0) + 12, EntryAt(2) + 9000,
                                EntryAt(4) - 1, bytes.size() - 4, bytes.size() - 1};
  for (size_t at : places) {
    for (uint8_t flip : {0x01, 0x80}) {
      std::string bad = bytes;
      bad[at] = char(bad[at] ^ flip);
      Journal j = ReadJournal(bad);
      EXPECT_FALSE(j.ok) << "byte " << at << " ^ " << int(flip);
      EXPECT_TRUE(j.entries.empty());
    }
  }
}

// Damage the CRC does not catch, as a journal written wrongly would have it: each refused by
// its own check.
TEST_F(JournalTest, WrongFieldsUnderAGoodCrcAreRefused) {
  ChangeThree();  // entries 1, 10, 17, 50
  const std::string good = JournalBytes(baseImage_, *now_);
  ASSERT_TRUE(ReadJournal(good).ok);
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
  } cases[] = {
      {"magic", [](std::string& b) { b[0] = 'X'; }},
      {"version 0", [](std::string& b) { SetWord(b, 4, 0); }},
      {"version 2", [](std::string& b) { SetWord(b, 4, 2); }},
      {"count one less", [](std::string& b) { SetWord(b, 12, 3); }},
      {"count one more", [](std::string& b) { SetWord(b, 12, 5); }},
      {"count 51 with the bytes of 51",
       [&](std::string& b) {
         SetWord(b, 12, 51);
         b.insert(b.size() - 4, 47 * kJournalEntrySize, '\0');
         for (int i = 4; i < 51; ++i) SetWord(b, EntryAt(i), uint32_t(i + 1));
       }},
      {"count far too large", [](std::string& b) { SetWord(b, 12, 0x80000001u); }},
      {"note 0", [](std::string& b) { SetWord(b, EntryAt(0), 0); }},
      {"note 51", [](std::string& b) { SetWord(b, EntryAt(3), 51); }},
      {"note 1 << 32 - 1", [](std::string& b) { SetWord(b, EntryAt(3), 0xFFFFFFFFu); }},
      {"note twice", [](std::string& b) { SetWord(b, EntryAt(2), 10); }},
      {"notes out of order", [](std::string& b) { SetWord(b, EntryAt(1), 20); }},
      {"trailing bytes", [](std::string& b) { b += "x"; }},
      {"trailing entry-sized bytes", [](std::string& b) { b.insert(b.size() - 4, kJournalEntrySize, '\0'); }},
  };
  for (const Case& c : cases) {
    std::string bad = good;
    c.damage(bad);
    Journal j = ReadJournal(Resealed(bad));
    EXPECT_FALSE(j.ok) << c.what;
    EXPECT_TRUE(j.entries.empty()) << c.what;
    // Nothing of a refused journal reaches the store.
    const std::string before = ImageOf(*base_);
    ApplyJournal(j, *base_);
    EXPECT_EQ(ImageOf(*base_), before) << c.what;
    EXPECT_FALSE(JournalHoldsChanges(j, *base_)) << c.what;
  }
}

// Only a journal that read whole is ever applied, however it was come by.
TEST_F(JournalTest, AJournalNotOkIsNeverApplied) {
  Journal j;
  j.entries.push_back({1, now_->notes[1]});
  const std::string before = ImageOf(*base_);
  EXPECT_FALSE(JournalHoldsChanges(j, *base_));
  ApplyJournal(j, *base_);
  EXPECT_EQ(ImageOf(*base_), before);
  j.ok = true;
  EXPECT_TRUE(JournalHoldsChanges(j, *base_));
  ApplyJournal(j, *base_);
  EXPECT_TRUE(SameRecord(base_->notes[0], now_->notes[1]));
}

TEST_F(JournalTest, AnUnterminatedTextComesBackTerminated) {
  now_->notes[4].SetText("five");
  std::string bytes = JournalBytes(baseImage_, *now_);
  // The record's text field ends at the entry's end.
  std::fill(bytes.begin() + long(EntryAt(1) - 100), bytes.begin() + long(EntryAt(1)), 'z');
  Journal j = ReadJournal(Resealed(bytes));
  ASSERT_TRUE(j.ok);
  ASSERT_EQ(j.entries.size(), 1u);
  EXPECT_EQ(j.entries[0].record.text[kTextFieldSize - 1], 0);
  EXPECT_EQ(j.entries[0].record.text[kTextFieldSize - 2], 'z');
  EXPECT_EQ(std::string(j.entries[0].record.text, 4), "five");
}

TEST_F(JournalTest, IsWrittenThroughATemporaryFileAndReplaced) {
  ChangeThree();
  const std::string bytes = JournalBytes(baseImage_, *now_);
  ASSERT_TRUE(WriteJournal(Path("Work.qmj"), bytes));
  EXPECT_EQ(Host("Work.qmj"), bytes);
  EXPECT_FALSE(Exists("Work.qmj.tmp"));
  ASSERT_EQ(fake.files.mutations.size(), 2u);
  EXPECT_EQ(fake.files.mutations[0].Describe(), "WriteFile " + Path("Work.qmj.tmp"));
  EXPECT_EQ(fake.files.mutations[1].Describe(), "ReplaceFile " + Path("Work.qmj"));
}

TEST_F(JournalTest, AFailedWriteKeepsThePreviousJournalAndItsError) {
  WriteHostFile(fake.HostPath("Work.qmj"), "previous");
  ChangeThree();
  const std::string bytes = JournalBytes(baseImage_, *now_);
  struct Case {
    const char* what;
    std::function<void()> fail;
    uint32_t code;
  } cases[] = {
      {"disk full", [&] { fake.files.failWrites = 1; }, 112},
      {"replace refused", [&] { fake.files.failReplace = true; }, 5},
  };
  for (const Case& c : cases) {
    c.fail();
    fake.kernel.lastError = 0;
    EXPECT_FALSE(WriteJournal(Path("Work.qmj"), bytes)) << c.what;
    EXPECT_EQ(fake.kernel.lastError, c.code) << c.what;
    EXPECT_EQ(Host("Work.qmj"), "previous") << c.what;
    EXPECT_FALSE(Exists("Work.qmj.tmp")) << c.what;
    fake.files.failWrites = 0;
    fake.files.failReplace = false;
  }
}

TEST_F(JournalTest, NoBytesDeleteTheJournalAndAnyTempLeftBehind) {
  WriteHostFile(fake.HostPath("Work.qmj"), "journal");
  WriteHostFile(fake.HostPath("Work.qmj.tmp"), "half a journal");
  EXPECT_TRUE(WriteJournal(Path("Work.qmj"), ""));
  EXPECT_FALSE(Exists("Work.qmj"));
  EXPECT_FALSE(Exists("Work.qmj.tmp"));
  // Gone already, also with its folder: done.
  EXPECT_TRUE(WriteJournal(Path("Work.qmj"), ""));
  EXPECT_TRUE(WriteJournal(Path("gone\\Work.qmj"), ""));
  // One that stays is a failure, with the system's reason.
  WriteHostFile(fake.HostPath("Work.qmj"), "journal");
  chmod(fake.HostPath("Work.qmj").c_str(), 0444);
  EXPECT_FALSE(WriteJournal(Path("Work.qmj"), ""));
  EXPECT_EQ(fake.kernel.lastError, 5u);
  EXPECT_EQ(Host("Work.qmj"), "journal");
}

// Records what each write put on disk, slowly enough for later writes to queue up behind it.
class SlowFiles : public test::FakeFiles {
 public:
  using FakeFiles::FakeFiles;
  bool WriteFile(const std::string& path, const std::string& data) override {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    {
      std::lock_guard<std::mutex> hold(lock);
      written.push_back(data);
    }
    return FakeFiles::WriteFile(path, data);
  }
  std::mutex lock;
  std::vector<std::string> written;
};

TEST_F(JournalTest, TheWriterKeepsOnlyTheNewestAndNeverGoesBack) {
  StartWorkers();
  SlowFiles files(fake.kernel);
  Sys().files = &files;
  {
    JournalWriter writer;
    for (int i = 1; i <= 300; ++i) writer.Write(Path("Work.qmj"), "journal " + std::to_string(i));
    writer.Wait();
    EXPECT_EQ(Host("Work.qmj"), "journal 300");
    EXPECT_EQ(writer.LastFailure(), 0u);
    EXPECT_FALSE(Exists("Work.qmj.tmp"));
    // Each write was of a newer journal than the one before it; the waiting ones gave way.
    ASSERT_FALSE(files.written.empty());
    // With no worker to be had (one processor) each write runs at once, in the caller.
    if (std::thread::hardware_concurrency() > 1) {
      EXPECT_LT(files.written.size(), 300u) << "no write gave way to a newer one";
    }
    for (size_t i = 1; i < files.written.size(); ++i) {
      EXPECT_LT(std::stoi(files.written[i - 1].substr(8)), std::stoi(files.written[i].substr(8)))
          << files.written[i - 1] << " then " << files.written[i];
    }

    // A failure is told until a write works again; a save's delete comes after every write.
    files.failWrites = 1;
    writer.Write(Path("Work.qmj"), "newer");
    writer.Wait();
    EXPECT_EQ(writer.LastFailure(), 112u);
    EXPECT_EQ(Host("Work.qmj"), "journal 300");
    writer.Write(Path("Work.qmj"), "newest");
    writer.Write(Path("Work.qmj"), "");
    writer.Wait();
    EXPECT_EQ(writer.LastFailure(), 0u);
    EXPECT_FALSE(Exists("Work.qmj"));
    // Going, it finishes what it was handed.
    writer.Write(Path("Work.qmj"), "at exit");
  }
  EXPECT_EQ(Host("Work.qmj"), "at exit");
  Sys().files = &fake.files;
}

}  // namespace
}  // namespace qm
