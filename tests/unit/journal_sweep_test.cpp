// The journal's write against every way each of its file calls can fail: the Nth mutating
// call fails (or the process dies in it), for every N the write reaches. Afterwards the journal
// on disk is the one before or the one written, whole, and the notes it gives at the next open
// are the ones of either; a write that returned left no temp file, and after a crash the next
// write still works.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "fake_platform.h"
#include "pad/journal.h"
#include "pad/pad.h"

namespace qm {
namespace {

using test::Fault;
using test::Mutation;

std::string ImageOf(const PadStore& store) { return std::string(reinterpret_cast<const char*>(&store), sizeof store); }

struct Scenario {
  const char* name;
  bool before;        // journal A is on disk
  bool leftoverTemp;  // an earlier crash left half a temp file
  bool after;         // journal B is written (else the journal is deleted, as a save does)
};

void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

const Scenario kScenarios[] = {
    {"ReplaceAJournal", true, false, true},
    {"FirstJournal", false, false, true},
    {"ReplaceAfterACrashLeftATemp", true, true, true},
    {"DeleteAtSave", true, false, false},
    {"DeleteAtSaveAfterACrashLeftATemp", true, true, false},
};

class JournalSweep : public ::testing::TestWithParam<Scenario> {
 protected:
  void SetUp() override {
    auto pad = std::make_unique<PadStore>();
    for (int n = 1; n <= kNoteCount; ++n) pad->notes[n - 1].slot = uint8_t(n);
    pad->notes[0].SetText("saved");
    base_ = JournalBase(ImageOf(*pad));
    baseStore_ = ImageOf(*pad);
    pad->notes[0].SetText("typed once");
    storeA_ = ImageOf(*pad);
    a_ = JournalBytes(base_, *pad);
    pad->notes[0].SetText("typed once, then more");
    pad->notes[20].SetText("a note of its own");
    pad->notes[20].state = kCompleted;
    storeB_ = ImageOf(*pad);
    b_ = JournalBytes(base_, *pad);
    ASSERT_FALSE(a_.empty());
    ASSERT_FALSE(b_.empty());
  }

  std::string Journal() const { return fake.Path("Work.qmj"); }
  std::string HostJournal() const { return fake.HostPath("Work.qmj"); }
  static bool Exists(const std::string& host) {
    struct stat st;
    return stat(host.c_str(), &st) == 0;
  }

  void Begin() {
    std::remove(HostJournal().c_str());
    std::remove((HostJournal() + ".tmp").c_str());
    if (GetParam().before) test::WriteHostFile(HostJournal(), a_);
    if (GetParam().leftoverTemp) test::WriteHostFile(HostJournal() + ".tmp", b_.substr(0, b_.size() / 3));
    fake.files.mutations.clear();
    fake.files.faultAt = 0;
  }

  const std::string& Written() const { return GetParam().after ? b_ : empty_; }

  // The notes the next open gets: the base with the journal on disk applied; nullopt when
  // the journal there does not read.
  std::optional<std::string> NotesAtNextOpen() const {
    if (!Exists(HostJournal())) return baseStore_;
    const qm::Journal j = ReadJournal(test::ReadHostFile(HostJournal()));
    if (!j.ok) return std::nullopt;
    auto store = std::make_unique<PadStore>();
    std::memcpy(static_cast<void*>(store.get()), baseStore_.data(), sizeof(PadStore));
    ApplyJournal(j, *store);
    return ImageOf(*store);
  }

  // The journal on disk is A or B as a file, whole, and gives the notes of A or of B.
  void CheckDisk(bool returned, bool result, bool tempMayStay) {
    const Scenario& s = GetParam();
    const bool present = Exists(HostJournal());
    const std::string onDisk = present ? test::ReadHostFile(HostJournal()) : "";
    const bool isA = s.before ? present && onDisk == a_ : !present;
    const bool isB = s.after ? present && onDisk == b_ : !present;
    EXPECT_TRUE(isA || isB) << "the journal on disk is neither the one before nor the one written ("
                            << (present ? std::to_string(onDisk.size()) + " bytes" : "none") << ")";
    std::optional<std::string> notes = NotesAtNextOpen();
    ASSERT_TRUE(notes.has_value()) << "the journal on disk does not read";
    const std::string& notesA = s.before ? storeA_ : baseStore_;
    const std::string& notesB = s.after ? storeB_ : baseStore_;
    EXPECT_TRUE(*notes == notesA || *notes == notesB) << "the next open would get other notes";
    if (returned) {
      if (!tempMayStay) {
        EXPECT_FALSE(Exists(HostJournal() + ".tmp")) << "the write returned and left a temp file";
      }
      // What it said is what happened.
      if (result) {
        EXPECT_TRUE(isB) << "the write said it was done";
      } else {
        EXPECT_TRUE(isA) << "the write said it failed";
        EXPECT_NE(fake.kernel.lastError, 0u) << "a failure without its reason";
      }
    }
  }

  void Case(int n, Fault fault) {
    Begin();
    fake.files.faultAt = n;
    fake.files.fault = fault;
    fake.kernel.lastError = 0;
    bool returned = true, result = false;
    try {
      result = WriteJournal(Journal(), Written());
    } catch (const test::SimulatedCrash&) {
      returned = false;
    }
    fake.files.faultAt = 0;
    calls_ = fake.files.mutations;
    if (n == 0) {
      EXPECT_TRUE(returned && result) << "the write without faults failed";
    }
    // A delete that drops a crash's temp file as it goes may fail to; the next write
    // replaces that file.
    const bool tempMayStay = n > 0 && fake.files.mutations.size() >= size_t(n) && GetParam().leftoverTemp &&
                             fake.files.mutations[size_t(n) - 1].path == Journal() + ".tmp" &&
                             fake.files.mutations[size_t(n) - 1].kind == Mutation::kDelete;
    CheckDisk(returned, result, tempMayStay);
    // The next start writes again, with the disk as this one left it.
    const std::string next = GetParam().after ? a_ : empty_;
    EXPECT_TRUE(WriteJournal(Journal(), next)) << "the next write failed";
    EXPECT_EQ(Exists(HostJournal()), !next.empty());
    if (!next.empty()) {
      EXPECT_EQ(test::ReadHostFile(HostJournal()), next);
    }
    EXPECT_FALSE(Exists(HostJournal() + ".tmp")) << "the next write left a temp file";
  }

  test::FakePlatform fake;
  JournalBase base_;
  std::string baseStore_, storeA_, storeB_, a_, b_;
  const std::string empty_;
  std::vector<Mutation> calls_;
};

TEST_P(JournalSweep, EveryFailingCallLeavesAJournalThatReads) {
  {
    SCOPED_TRACE("no fault");
    Case(0, Fault::kRefused);
  }
  const std::vector<Mutation> calls = calls_;
  ASSERT_FALSE(calls.empty());
  for (size_t i = 0; i < calls.size(); ++i) {
    for (Fault fault : test::FaultsFor(calls[i].kind)) {
      SCOPED_TRACE("call " + std::to_string(i + 1) + " of " + std::to_string(calls.size()) + ", " +
                   calls[i].Describe() + ": " + test::FaultName(fault));
      Case(int(i) + 1, fault);
      ASSERT_EQ(calls_.size() >= i + 1 ? calls_[i].Describe() : "", calls[i].Describe()) << "the write is not deterministic";
      if (HasFailure()) return;  // the first broken case says it all
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllJournalWrites, JournalSweep, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& info) { return info.param.name; });

}  // namespace
}  // namespace qm
