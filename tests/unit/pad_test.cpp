// The note record, the title rules, the TOC line and the page transfers.
#include <gtest/gtest.h>

#include <cstddef>

#include "fake_platform.h"
#include "notebook/page.h"
#include "notebook/toc.h"
#include "pad/pad.h"

namespace qm {
namespace {

// The record is an 8-byte head followed by 32768 bytes of text, 32776 in all, and fifty of them
// with nothing between or after make 1638800. Raw images are plain copies of a PadStore, so a
// moved or padded field would shift what is read from a padfile already on disk.
TEST(PadRecord, LayoutIsTheDiskLayout) {
  EXPECT_EQ(sizeof(NoteRecord), 32776u);
  EXPECT_EQ(offsetof(NoteRecord, slot), 0u);
  EXPECT_EQ(offsetof(NoteRecord, state), 1u);
  EXPECT_EQ(offsetof(NoteRecord, reserved), 2u);
  EXPECT_EQ(offsetof(NoteRecord, caretLine), 4u);
  EXPECT_EQ(offsetof(NoteRecord, text), 8u);
  EXPECT_EQ(sizeof(PadStore), 1638800u);
}

// The text field keeps its last byte for the zero, so 40000 characters come back as 32767. In the
// second text the CR sits at index 32766 and its LF at 32767; the cut keeps the CR alone, which
// SetText then drops, leaving 32766.
TEST(PadRecord, SetTextCutsToTheFieldAndNeverLeavesHalfALineBreak) {
  NoteRecord r{};
  r.SetText(std::string(40000, 'a'));
  EXPECT_EQ(r.Text().size(), 32767u);
  EXPECT_EQ(r.text[32767], 0);
  std::string t(32766, 'b');
  t += "\r\nrest";  // the cut at 32767 falls after the CR
  r.SetText(t);
  EXPECT_EQ(r.Text(), std::string(32766, 'b'));
  r.SetText("short");
  EXPECT_EQ(r.Text(), "short");
  EXPECT_EQ(r.text[6], 0);  // old bytes after the zero are cleared
}

TEST(PadRecord, NoteNumbersBelowOneAreNoteOne) {
  test::FakePlatform fake;
  NoteRecord r{};
  r.SetText("first");
  WriteNote(0, r);
  EXPECT_EQ(ReadNote(1).Text(), "first");
  EXPECT_EQ(ReadNote(-5).Text(), "first");
  // The store is global and this test has no fixture to reset it, so the record written here would
  // otherwise reach later tests.
  Store() = PadStore{};
}

struct TitleCase {
  std::string text, fromStore, fromPage;
};

// Both rules end a title at the first CR. The page rule also cuts it at 50 characters, while the
// store rule does that only when the text has no CR: a first line of 70 stays 70 from the store
// and becomes 50 from the page.
TEST(PadTitle, BothRules) {
  std::string long80(80, 'x'), long120(120, 'y'), line70(70, 'z');
  const TitleCase cases[] = {
      {"", "", ""},
      {"Shopping\r\nmilk", "Shopping", "Shopping"},
      {long120, long120.substr(0, 50), long120.substr(0, 50)},
      {line70 + "\r\nmore\r\n", line70, line70.substr(0, 50)},
      {long80 + "\r\n", long80, long80.substr(0, 50)},
      {"a\nb\rc", "a\nb", "a\nb"},  // only CR ends a title
      {std::string(49, 'q') + "\rtail", std::string(49, 'q'), std::string(49, 'q')},
  };
  for (const TitleCase& c : cases) {
    EXPECT_EQ(TitleFromStore(c.text), c.fromStore) << c.text;
    EXPECT_EQ(TitleFromPage(c.text), c.fromPage) << c.text;
  }
}

TEST(PadTitle, TocLine) {
  EXPECT_EQ(TocLine(7, "Shopping"), " 7 : Shopping");
  EXPECT_EQ(TocLine(12, ""), " 12 : ");
}

class PageTransfer : public ::testing::Test {
 protected:
  void SetUp() override {
    Store() = PadStore{};
    // Slot numbers count from 1 and the array from 0, so note 3 lies at index 2 and in list row 2.
    for (int n = 1; n <= kNoteCount; ++n) Store().notes[n - 1].slot = uint8_t(n);
    Notebook() = NotebookState{};
    Notebook().noPad = false;
    // The rows are built after the store is reset, because StorePage rebuilds a row that must
    // already be there.
    FillToc();
  }
  void TearDown() override {
    Store() = PadStore{};
    Notebook() = NotebookState{};
  }
  test::FakePlatform fake;
};

TEST_F(PageTransfer, LoadPagePutsTheCaretAtTheStartOfItsLine) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "line " + std::to_string(i) + "\r\n";
  NoteRecord r = ReadNote(3);
  r.SetText(text);
  r.caretLine = 30;
  WriteNote(3, r);
  fake.list.Select(2);
  Notebook().currentNote = 2;
  LoadPage();
  EXPECT_EQ(fake.page.text, text);
  EXPECT_EQ(fake.page.firstLine, 30);
  EXPECT_EQ(fake.page.selStart, int(text.find("line 30")));
  EXPECT_EQ(fake.page.selEnd, fake.page.selStart);
}

TEST_F(PageTransfer, StorePageKeepsStateAndRebuildsTheRowByThePageRule) {
  NoteRecord r = ReadNote(2);
  r.state = kUrgent;
  WriteNote(2, r);
  fake.list.Select(1);
  Notebook().currentNote = 1;
  fake.list.SetRowColor(1, 0x123456);
  std::string first(70, 'w');
  fake.page.text = first + "\r\nsecond line\r\nthird";
  fake.page.selStart = int(first.size()) + 2 + 3;  // on line 1
  StorePage();
  EXPECT_EQ(ReadNote(2).Text(), fake.page.text);
  EXPECT_EQ(ReadNote(2).state, kUrgent);
  EXPECT_EQ(ReadNote(2).caretLine, 1);
  EXPECT_EQ(fake.list.rows[1].text, " 2 : " + first.substr(0, 50));
  EXPECT_EQ(fake.list.rows[1].color, 0x123456u);
  EXPECT_EQ(fake.list.rows.size(), 50u);
}

TEST_F(PageTransfer, AnEmptiedPageLeavesTheSlotAlone) {
  NoteRecord r = ReadNote(5);
  r.SetText("keep me\r\nplease");
  r.state = kCompleted;
  r.caretLine = 1;
  WriteNote(5, r);
  FillToc();
  fake.list.Select(4);
  Notebook().currentNote = 4;
  fake.page.text = "";
  StorePage();
  EXPECT_EQ(ReadNote(5).Text(), "keep me\r\nplease");
  EXPECT_EQ(ReadNote(5).state, kCompleted);
  EXPECT_EQ(ReadNote(5).caretLine, 1);
  // The row follows the empty page while the record keeps its text; the next FillToc reads the
  // record and brings the title back.
  EXPECT_EQ(fake.list.rows[4].text, " 5 : ");
  FillToc();
  EXPECT_EQ(fake.list.rows[4].text, " 5 : keep me");
}

TEST_F(PageTransfer, NothingHappensWithoutAPad) {
  Notebook().noPad = true;
  fake.page.text = "typed";
  StorePage();
  LoadPage();
  EXPECT_TRUE(ReadNote(1).Empty());
  EXPECT_EQ(fake.page.text, "typed");
}

}  // namespace
}  // namespace qm
