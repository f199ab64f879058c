// The open pad's journal over its life: what a change schedules, what a tick writes, what a
// save, a close and a failed save do with it, and what the next start offers after a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "base/ids.h"
#include "fake_platform.h"
#include "pad_fixtures.h"
#include "notebook/toc.h"
#include "pad/journal.h"
#include "pad/pad.h"
#include "pad/padfile.h"
#include "pad/zip_codec.h"
#include "pad_compare.h"
#include "settings/settings.h"
#include "shell/dispatch.h"
#include "shell/journal_keeper.h"
#include "shell/pad_commands.h"
#include "shell/program_state.h"
#include "shell/startup.h"
#include "ui/shell_state.h"

namespace qm {
namespace {

using test::RawImage;

using test::ReadHostFile;
using test::SamePad;
using test::WriteHostFile;

const std::string& SavedImage() {
  static const std::string image = RawImage({{1, "Shopping\r\nbread"}, {2, "Call Anne"}, {3, "Ideas"}});
  return image;
}

class JournalKeeping : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string zipped;
    ASSERT_EQ(zip::Write({{"Work.qmn", SavedImage()}}, zip::DosDateTime(2026, 12, 30, 9, 0, 0), zipped), zip::Error::kOk);
    WriteHostFile(fake.HostPath("Work.qmz"), zipped);
    padfile_ = zipped;
    Start();
    ASSERT_FALSE(Notebook().noPad);
  }

  // A fresh process started on Work.qmz, as after a crash: nothing of the last one but the disk.
  void Start(std::vector<int> answers = {}) {
    WaitForJournal();
    ResetProgramState();
    fake.window = test::FakeWindow{};
    for (int a : answers) fake.window.messageAnswers.push_back(a);
    fake.list = test::FakeList{};
    fake.page = test::FakePage{};
    Config().Theme = "Classic";
    LoadStartupSettings();
    if (french_) Config().EnglishLang = 0;
    FinishStartup(PrepareStartupWindow("\"" + fake.Path("Work.qmz") + "\""));
  }

  // Note n on the page, its text replaced by text as typing would leave it, caret at the end.
  void TypeInto(int n, const std::string& text) {
    if (Notebook().view != ViewMode::kPage || Notebook().currentNote != n - 1) {
      OnCommand(kCmdToc);
      fake.list.Select(n - 1);
      OnControlEvent(kListId, kListSelChange);
      OnCommand(kCmdViewNote);
      ASSERT_EQ(Notebook().view, ViewMode::kPage);
    }
    fake.page.text = text;
    fake.page.selStart = fake.page.selEnd = int(text.size());
    OnControlEvent(kPageId, kEditChange);
  }

  unsigned Timer(int id) const {
    auto it = fake.window.timers.find(id);
    return it == fake.window.timers.end() ? 0 : it->second;
  }
  void Tick(int timer = kTimerJournalIdle) {
    ASSERT_NE(Timer(timer), 0u) << "the timer " << timer << " does not run";
    OnTimer(timer);
    WaitForJournal();
  }

  bool Exists(const std::string& name) { return fake.files.FileSize(fake.Path(name)) >= 0; }
  std::string Host(const std::string& name) const { return ReadHostFile(fake.HostPath(name)); }
  // The boxes shown that offer the journal.
  int Offers() const {
    int n = 0;
    for (const test::ShownMessage& m : fake.window.messages)
      n += m.text.find("Unsaved changes from " + fake.Path("Work.qmj") + " were found.") != std::string::npos;
    return n;
  }
  // The disk as before the first start: the padfile alone.
  void Fresh() {
    for (const char* name : {"Work.qmn", "Work.qmj", "Work.qmj.old", "Work.qmj.tmp"}) std::remove(fake.HostPath(name).c_str());
    WriteHostFile(fake.HostPath("Work.qmz"), padfile_);
  }
  // The pad's notes as the store holds them with the page's typing folded in, as a save takes them.
  std::string NotesNow() {
    if (Notebook().view == ViewMode::kPage) OnCommand(kCmdToc);
    return StoreImage();
  }

  test::FakePlatform fake;
  std::string padfile_;
  bool french_ = false;
};

TEST_F(JournalKeeping, TypingReachesTheJournalAtTheIdleTickAndTheNextStartOffersIt) {
  TypeInto(3, "Ideas\r\nA garden shed");
  EXPECT_EQ(Timer(kTimerJournalIdle), 1500u);
  EXPECT_EQ(Timer(kTimerJournalBurst), 1500u);
  EXPECT_FALSE(Exists("Work.qmj")) << "written before its tick";
  Tick();
  EXPECT_EQ(Timer(kTimerJournalIdle), 0u);
  EXPECT_EQ(Timer(kTimerJournalBurst), 0u) << "a write stops both timers";
  ASSERT_TRUE(Exists("Work.qmj"));
  // The page goes into the store only when it is left; the padfile only at a save.
  EXPECT_EQ(Store().notes[2].Text(), "Ideas");
  EXPECT_EQ(Host("Work.qmz"), padfile_);
  EXPECT_FALSE(Exists("Work.qmj.tmp"));
  const std::string typed = NotesNow();
  ASSERT_EQ(test::RecordOf(typed, 3).Text(), "Ideas\r\nA garden shed");
  ASSERT_EQ(test::RecordOf(typed, 3).caretLine, 1);
  const std::string journal = Host("Work.qmj");

  Start({kIdYes});  // the crash, the next start
  ASSERT_EQ(Offers(), 1) << (fake.window.messages.empty() ? "no box" : fake.window.messages.front().text);
  const test::ShownMessage& box = fake.window.messages.front();
  EXPECT_EQ(box.caption, "Quillmarks");
  EXPECT_NE(box.text.find("Recover them?\r\n(No keeps them aside as Work.qmj.old)"), std::string::npos) << box.text;
  EXPECT_TRUE(SamePad(StoreImage(), typed));
  EXPECT_EQ(fake.list.RowText(2), TocLine(3, "Ideas"));
  // Kept until the next save; still the recovered notes when it is rewritten meanwhile.
  EXPECT_TRUE(Host("Work.qmj") == journal) << "the recovered journal was rewritten at once";
  OnCommand(kCmdToc);
  Tick();
  ASSERT_TRUE(Exists("Work.qmj"));
  Start({kIdYes});
  EXPECT_TRUE(SamePad(StoreImage(), typed)) << "the journal rewritten after a recovery lost it";
  OnCommand(kCmdSave);
  EXPECT_FALSE(Exists("Work.qmj")) << "the save kept the journal";
  Start();
  EXPECT_EQ(Offers(), 0);
  EXPECT_TRUE(SamePad(StoreImage(), typed)) << "the save did not take the recovered notes";
}

// The member's bytes as the store holds them after an open: short members filled with empty
// notes, every text field ending in its terminator.
std::string AsLoaded(std::string member) {
  const size_t records = std::min(member.size(), size_t(kRawFileSize)) / kRecordSize;
  member.resize(kRawFileSize, '\0');
  for (size_t n = 0; n < size_t(kNoteCount); ++n) {
    char* record = &member[n * kRecordSize];
    if (n >= records) record[0] = char(n + 1);
    record[offsetof(NoteRecord, text) + kTextFieldSize - 1] = 0;
  }
  return member;
}

// Whatever the padfile's member held, the journal's base is the store as the open left it:
// one typed note is the journal's only entry, and the header's CRC is that store's.
TEST_F(JournalKeeping, TheBaseIsTheStoreAsOpenedWhateverTheMemberHeld) {
  std::string unterminated = SavedImage();
  unterminated[size_t(kRecordSize) + offsetof(NoteRecord, text) + kTextFieldSize - 1] = 'x';
  const struct Case {
    const char* what;
    std::string member;
  } cases[] = {
      {"fifty whole records", SavedImage()},
      {"three records", SavedImage().substr(0, 3 * size_t(kRecordSize))},
      {"a text field without its terminator", unterminated},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    std::string zipped;
    ASSERT_EQ(zip::Write({{"Work.qmn", c.member}}, zip::DosDateTime(2026, 12, 30, 9, 0, 0), zipped), zip::Error::kOk);
    WriteHostFile(fake.HostPath("Work.qmz"), zipped);
    Start();
    ASSERT_FALSE(Notebook().noPad);
    const std::string opened = AsLoaded(c.member);
    ASSERT_TRUE(SamePad(StoreImage(), opened));
    TypeInto(3, "Ideas\r\nA garden shed");
    Tick();
    const Journal journal = ReadJournal(Host("Work.qmj"));
    ASSERT_TRUE(journal.ok);
    EXPECT_EQ(journal.baseCrc, zip::Crc32(opened));
    ASSERT_EQ(journal.entries.size(), 1u);
    EXPECT_EQ(journal.entries[0].note, 3);
    EXPECT_EQ(journal.entries[0].record.Text(), "Ideas\r\nA garden shed");
  }
}

TEST_F(JournalKeeping, AfterSaveAsThePadIsJournalledBesideItsNewName) {
  TypeInto(2, "Call Anne at noon");
  Tick();
  ASSERT_TRUE(Exists("Work.qmj"));
  OnCommand(kCmdToc);
  fake.window.dialogAnswers.assign({fake.Path("Copy.qmz")});
  OnCommand(kCmdSaveAs);
  WaitForJournal();
  ASSERT_TRUE(Exists("Copy.qmz"));
  // Its changes are saved in Copy.qmz: the old journal would offer them to Work.qmz again.
  EXPECT_FALSE(Exists("Work.qmj"));
  TypeInto(2, "Call Anne at one");
  Tick();
  EXPECT_TRUE(Exists("Copy.qmj"));
  EXPECT_FALSE(Exists("Work.qmj"));
  std::remove(fake.HostPath("Copy.qmj").c_str());
  std::remove(fake.HostPath("Copy.qmz").c_str());
  std::remove(fake.HostPath("Copy.qmn").c_str());
}

TEST_F(JournalKeeping, TheOfferInFrench) {
  TypeInto(2, "Appeler Anne");
  Tick();
  french_ = true;
  Start();
  ASSERT_FALSE(fake.window.messages.empty());
  EXPECT_EQ(fake.window.messages.front().text,
            "Des modifications non enregistrées de " + fake.Path("Work.qmj") +
                " ont été trouvées.\r\nLes récupérer ?\r\n(Non les garde de côté sous le nom Work.qmj.old)");
}

TEST_F(JournalKeeping, TheBurstTimerWritesWhileTypingGoesOn) {
  TypeInto(1, "Shopping\r\nbread, m");
  ASSERT_EQ(Timer(kTimerJournalBurst), 1500u);
  // Marks in place of the running timers: a restart would put its period back.
  fake.window.timers[kTimerJournalBurst] = 1;
  for (const char* text : {"Shopping\r\nbread, mi", "Shopping\r\nbread, mil", "Shopping\r\nbread, milk"}) {
    fake.window.timers[kTimerJournalIdle] = 1;
    TypeInto(1, text);
    EXPECT_EQ(Timer(kTimerJournalIdle), 1500u) << "a keystroke did not restart the idle timer";
    EXPECT_EQ(Timer(kTimerJournalBurst), 1u) << "a keystroke restarted the burst timer";
  }
  Tick(kTimerJournalBurst);
  EXPECT_EQ(Timer(kTimerJournalIdle), 0u);
  const Journal j = ReadJournal(Host("Work.qmj"));
  ASSERT_TRUE(j.ok);
  ASSERT_EQ(j.entries.size(), 1u);
  EXPECT_EQ(j.entries[0].note, 1);
  EXPECT_EQ(j.entries[0].record.Text(), "Shopping\r\nbread, milk");
  // The next keystroke starts a new burst.
  TypeInto(1, "Shopping\r\nbread, milk, eggs");
  EXPECT_EQ(Timer(kTimerJournalBurst), 1500u);
}

// Each operation on the table's notes, journalled at the tick after it: the next start gets
// the notes as they were just before the crash.
TEST_F(JournalKeeping, NoteOperationsAreJournalled) {
  struct Case {
    const char* what;
    int row;
    std::function<void()> act;
  } cases[] = {
      {"insert", 1, [] { OnCommand(kCmdInsertNote); }},
      {"remove", 0, [] { OnCommand(kCmdRemoveNote); }},
      {"move down", 0, [] { OnCommand(kCmdMoveDown); }},
      {"move up", 2, [] { OnCommand(kCmdMoveUp); }},
      {"urgent", 1, [] { OnCommand(kCmdUrgent); }},
      {"completed", 2, [] { OnCommand(kCmdCompleted); }},
      {"compact", 1, [] {
         OnCommand(kCmdRemoveNote);
         OnCommand(kCmdCompact);
       }},
      {"a rename by the first line", 1, [this] {
         TypeInto(2, "Call Bob\r\nabout the roof");
         OnCommand(kCmdToc);
       }},
      // Journalled from the page, before it is left.
      {"replace all", 0, [this] {
         OnCommand(kCmdViewNote);
         fake.window.onDialog = [](DialogHost& host, DialogHandler& h) {
           auto& d = static_cast<test::FakeDialog&>(host);
           d.Type(h, replace_dialog::kSearch, "bread");
           d.Type(h, replace_dialog::kReplacement, "rolls");
           d.Click(h, replace_dialog::kReplaceAll);
           d.Click(h, replace_dialog::kClose);
         };
         OnCommand(kCmdReplace);
         fake.window.onDialog = nullptr;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start();
    fake.list.Select(c.row);
    OnControlEvent(kListId, kListSelChange);
    c.act();
    Tick();
    const std::string before = NotesNow();
    ASSERT_FALSE(SamePad(before, SavedImage())) << "the operation changed nothing";
    Start({kIdYes});
    EXPECT_EQ(Offers(), 1);
    EXPECT_TRUE(SamePad(StoreImage(), before));
    Fresh();
  }
}

// What becomes of a journal holding typing when the pad is left or saved.
TEST_F(JournalKeeping, ASaveOrACloseDeletesItAFailedSaveKeepsIt) {
  struct Case {
    const char* what;
    std::function<bool(test::FakePlatform&)> leave;  // true: the pad was saved or closed
    bool kept;
  } cases[] = {
      {"Save", [](test::FakePlatform&) { OnCommand(kCmdSave); return true; }, false},
      // Close asks first about the changes: No discards them, as Close did before it asked.
      {"Close, No", [](test::FakePlatform& f) { f.window.messageAnswers.assign({kIdNo}); OnCommand(kCmdClose); return true; }, false},
      {"Exit", [](test::FakePlatform&) { return RequestExit(); }, false},
      {"the close box", [](test::FakePlatform&) { Config().SystemTray = 0; OnCloseRequest(); return !Shell().running; }, false},
      {"a failed save", [](test::FakePlatform& f) {
         f.files.failWrites = 1000;
         const bool saved = SaveCommand();
         f.files.failWrites = 0;
         return saved;
       }, true},
      {"a failed exit", [](test::FakePlatform& f) {
         f.files.failWrites = 1000;
         const bool ended = RequestExit();
         f.files.failWrites = 0;
         return ended;
       }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    Start();
    TypeInto(2, "Call Anne at noon");
    Tick();
    OnCommand(kCmdToc);
    const std::string typed = StoreImage();
    ASSERT_TRUE(Exists("Work.qmj"));
    EXPECT_EQ(c.leave(fake), !c.kept);
    WaitForJournal();
    EXPECT_EQ(Exists("Work.qmj"), c.kept);
    if (c.kept) {
      // Still written on: the failed save took no new base.
      TypeInto(2, "Call Anne at one");
      Tick();
      Start({kIdYes});
      EXPECT_EQ(Offers(), 1);
      EXPECT_EQ(Store().notes[1].Text(), "Call Anne at one");
    } else {
      OnTimer(kTimerJournalIdle);
      WaitForJournal();
      EXPECT_FALSE(Exists("Work.qmj")) << "a tick after it brought the journal back";
    }
  }
}

// After a save the journal holds what differs from the saved notes only.
TEST_F(JournalKeeping, ASaveIsTheNewBase) {
  TypeInto(1, "Shopping\r\nbread, milk");
  OnCommand(kCmdToc);
  OnCommand(kCmdSave);
  TypeInto(3, "Ideas\r\nshed");
  Tick();
  const Journal j = ReadJournal(Host("Work.qmj"));
  ASSERT_TRUE(j.ok);
  ASSERT_EQ(j.entries.size(), 1u);
  EXPECT_EQ(j.entries[0].note, 3);
  // Typed back to the saved notes: nothing to recover, no journal.
  TypeInto(3, "Ideas");
  Tick();
  EXPECT_FALSE(Exists("Work.qmj"));
}

TEST_F(JournalKeeping, NoSetsTheJournalAsideOverAnOlderOne) {
  TypeInto(2, "Call Anne at noon");
  Tick();
  const std::string journal = Host("Work.qmj");
  WriteHostFile(fake.HostPath("Work.qmj.old"), "an older journal");
  Start({kIdNo});
  EXPECT_EQ(Offers(), 1);
  EXPECT_FALSE(Exists("Work.qmj"));
  EXPECT_TRUE(Host("Work.qmj.old") == journal) << "the journal set aside is not the one offered";
  EXPECT_TRUE(SamePad(StoreImage(), SavedImage())) << "No did not open the padfile's own notes";
  // The pad is journalled from its padfile's notes on.
  TypeInto(3, "Ideas\r\nnew");
  Tick();
  const Journal j = ReadJournal(Host("Work.qmj"));
  ASSERT_TRUE(j.ok);
  ASSERT_EQ(j.entries.size(), 1u);
  EXPECT_EQ(j.entries[0].note, 3);
}

TEST_F(JournalKeeping, AJournalThatDoesNotReadIsSetAsideUnasked) {
  TypeInto(2, "Call Anne at noon");
  Tick();
  std::string damaged = Host("Work.qmj");
  damaged[damaged.size() / 2] ^= 0x20;
  for (const std::string& bytes : {damaged, std::string("QMJN"), std::string(kMaxJournalBytes + 1, 'x')}) {
    WriteHostFile(fake.HostPath("Work.qmj"), bytes);
    Start();
    EXPECT_TRUE(fake.window.messages.empty()) << fake.window.messages.front().text;
    EXPECT_FALSE(Exists("Work.qmj"));
    EXPECT_TRUE(Host("Work.qmj.old") == bytes) << "the journal set aside is not the one found";
    EXPECT_TRUE(SamePad(StoreImage(), SavedImage()));
  }
}

TEST_F(JournalKeeping, AJournalWithoutChangesIsDeletedUnasked) {
  TypeInto(2, "Call Anne at noon");
  Tick();
  OnCommand(kCmdToc);
  const std::string journal = Host("Work.qmj");
  OnCommand(kCmdSave);
  // As a crash between the save and the journal's deletion leaves it.
  WriteHostFile(fake.HostPath("Work.qmj"), journal);
  Start();
  EXPECT_EQ(Offers(), 0);
  EXPECT_FALSE(Exists("Work.qmj"));
  EXPECT_FALSE(Exists("Work.qmj.old"));
  EXPECT_EQ(Store().notes[1].Text(), "Call Anne at noon");
}

// A journal that cannot be moved aside must not be written over by this run.
TEST_F(JournalKeeping, AJournalThatCannotBeSetAsideIsLeftAndNotWrittenOver) {
  TypeInto(2, "Call Anne at noon");
  Tick();
  const std::string journal = Host("Work.qmj");
  for (int answer : {kIdNo, kIdYes}) {
    SCOPED_TRACE(answer == kIdNo ? "refused" : "unreadable");
    if (answer == kIdYes) WriteHostFile(fake.HostPath("Work.qmj"), "QMJN");
    const std::string before = Host("Work.qmj");
    fake.files.failReplace = true;
    fake.files.failReplaceOnto = ".qmj.old";
    Start({answer});
    fake.files.failReplace = false;
    EXPECT_EQ(fake.window.ErrorBoxes(), 1);
    EXPECT_FALSE(Notebook().noPad);
    TypeInto(3, "Ideas\r\nshed");
    OnTimer(kTimerJournalIdle);
    OnCommand(kCmdToc);
    OnCommand(kCmdSave);
    WaitForJournal();
    EXPECT_TRUE(Host("Work.qmj") == before) << "the journal left aside was replaced";
    Fresh();
  }
}

// Opening another padfile saves this one (the journal goes) and journals the other beside
// its own raw record file.
TEST_F(JournalKeeping, AnotherPadIsJournalledBesideItsOwnFile) {
  std::string other;
  ASSERT_EQ(zip::Write({{"Other.qmn", RawImage({{1, "other"}})}}, zip::DosDateTime(2026, 12, 30, 9, 0, 0), other), zip::Error::kOk);
  WriteHostFile(fake.HostPath("Other.qmz"), other);
  TypeInto(2, "Call Anne at noon");
  Tick();
  OnCommand(kCmdToc);
  ASSERT_TRUE(OpenPadFile(fake.Path("Other.qmz")));
  WaitForJournal();
  EXPECT_FALSE(Exists("Work.qmj"));
  TypeInto(1, "other, typed");
  Tick();
  EXPECT_FALSE(Exists("Work.qmj"));
  const Journal j = ReadJournal(Host("Other.qmj"));
  ASSERT_TRUE(j.ok);
  ASSERT_EQ(j.entries.size(), 1u);
  EXPECT_EQ(j.entries[0].record.Text(), "other, typed");
}

}  // namespace
}  // namespace qm
