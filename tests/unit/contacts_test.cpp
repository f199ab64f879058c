// The contacts file and window: the record layout, the seed record, the changes that keep every
// other record's bytes, the search, and a file that survives a failed write.
#include <gtest/gtest.h>

#include <filesystem>

#include "fake_platform.h"
#include "base/ids.h"
#include "tools/contacts_file.h"
#include "tools/contacts_window.h"
#include "settings/settings.h"
#include "ui/report.h"

namespace qm {
namespace {

using namespace contacts_window;
using test::ReadHostFile;
using test::WriteHostFile;

// A record as another writer may leave it: meaningless bytes behind each field's zero.
std::string ForeignRecord(const std::string& name, char filler) {
  // The filler goes in first, so each byte that put does not reach stays non-zero. A change that
  // encoded this record again instead of copying it would turn those bytes to zeros, and the byte
  // comparisons would catch it.
  std::string r(kContactSize, filler);
  r[0] = 1;
  // Writes the text and its zero over the filler and keeps the record's length. Nothing is cut to
  // the field, so a text must be shorter than its field: "Ann" at 1 puts its zero at 4 and leaves
  // 5 to 50 as filler.
  auto put = [&](int at, const std::string& text) {
    r.replace(size_t(at), text.size(), text);
    r[size_t(at) + text.size()] = '\0';
  };
  put(1, name), put(51, "555"), put(66, name + "@example.com"), put(116, "www." + name + ".example");
  return r;
}

// The fields lie back to back behind one leading byte: name 1 to 50, phone 51 to 65, e-mail 66 to
// 115, web 116 to 315, 316 bytes in all. Moving one would misread the files already written.
TEST(ContactsFile, RecordsHoldTheFieldsAtTheirOffsets) {
  std::string r = EncodeContact({"Ann", "0123", "ann@x.fr", "http://x.fr"});
  ASSERT_EQ(r.size(), 316u);
  EXPECT_EQ(r[0], 1);
  EXPECT_EQ(r.substr(1, 4), std::string("Ann\0", 4));
  EXPECT_EQ(r.substr(51, 5), std::string("0123\0", 5));
  EXPECT_EQ(r.substr(66, 9), std::string("ann@x.fr\0", 9));
  EXPECT_EQ(r.substr(116, 12), std::string("http://x.fr\0", 12));
  // The web text and its zero end at 116 + 12 = 128; from there on the encoder must leave zeros.
  EXPECT_EQ(r.substr(128), std::string(316 - 128, '\0'));
}

// With 1 + 50 + 15 + 50 + 200 non-zero bytes the record has no room for a terminator. The decoder
// must stop at each field's width, because a search for the zero would run the name on into the
// phone.
TEST(ContactsFile, FullWidthFieldsHaveNoZeroAndReadBackWhole) {
  Contact full{std::string(50, 'N'), std::string(15, '7'), std::string(50, 'e'), std::string(200, 'w')};
  std::string r = EncodeContact(full);
  EXPECT_EQ(r.find('\0'), std::string::npos);
  Contact back = DecodeContact(r.data());
  EXPECT_EQ(back.name, full.name);
  EXPECT_EQ(back.phone, full.phone);
  EXPECT_EQ(back.email, full.email);
  EXPECT_EQ(back.web, full.web);
  // Longer texts are cut at the field, never into the next one.
  Contact over{std::string(60, 'N'), std::string(20, '7'), "e", "w"};
  Contact cut = DecodeContact(EncodeContact(over).data());
  EXPECT_EQ(cut.name, std::string(50, 'N'));
  EXPECT_EQ(cut.phone, std::string(15, '7'));
  EXPECT_EQ(cut.email, "e");
}

TEST(ContactsFile, SearchFoldsOnlyTheLettersAToZ) {
  // Rows count from 0, and a match may begin inside a name: "smi" is found in "John SMITH" at row
  // 1 before "smithy" at row 2. The brackets are here because { and [ differ by 0x20, just as a
  // and A do, so folding by that bit alone would make "{x}" match "[x]".
  const std::vector<std::string> names = {"Anna Brown", "John SMITH", "smithy", "\xC9mile Zola", "[x]"};
  const std::pair<std::string, int> cases[] = {
      {"smi", 1}, {"SMI", 1}, {"sMiThY", 2}, {"", 0},   {"brown", 0}, {"\xE9mile", -1},  // É is not folded
      {"\xC9mile", 3}, {"{x}", -1}, {"[X]", 4}, {"nobody", -1},
  };
  for (const auto& [text, row] : cases) EXPECT_EQ(FindContact(names, text), row) << text;
  // An empty text finds row 0 only when there is one; without rows the answer is -1.
  EXPECT_EQ(FindContact({}, ""), -1);
}

// The tests drive the window through the fake dialog's events and then read the file from the
// host, so they compare the bytes on disk and not what the window believes it wrote.
class ContactsWindow : public ::testing::Test {
 protected:
  std::string HostFile() { return fake.HostPath("Contacts.dat"); }
  std::string File() { return ReadHostFile(HostFile()); }
  test::FakeDialog& Open() {
    OpenContacts();
    EXPECT_FALSE(fake.window.modeless.empty());
    return *fake.window.modeless.back();
  }
  DialogHandler& H(test::FakeDialog& d) { return *d.modelessHandler; }
  void Fill(test::FakeDialog& d, const Contact& c) {
    d.Type(H(d), kName, c.name), d.Type(H(d), kPhone, c.phone);
    d.Type(H(d), kEmail, c.email), d.Type(H(d), kWeb, c.web);
  }
  std::string Status(test::FakeDialog& d, int part) { return d.statusTexts[kStatus][part]; }
  test::FakePlatform fake;
};

TEST_F(ContactsWindow, AMissingFileIsCreatedWithTheSeedRecord) {
  test::FakeDialog& d = Open();
  // The expected record is built by hand and not with EncodeContact, so an encoder fault cannot
  // hide in both sides. Each replace puts in as many bytes as it takes out, which keeps the length
  // at 316.
  std::string seed(316, '\0');
  seed[0] = 1;
  seed.replace(1, 10, "Test entry");
  seed.replace(51, 4, "null");
  seed.replace(66, 4, "null");
  seed.replace(116, 28, "You can delete this entry...");
  EXPECT_EQ(File(), seed);
  EXPECT_EQ(d.lists[kList], std::vector<std::string>{"Test entry"});
  EXPECT_EQ(d.ListSelected(kList), 0);
  EXPECT_EQ(Status(d, 0), "Datafile created...");
  EXPECT_EQ(Status(d, 1), "# New");
  EXPECT_EQ(d.texts[kName], "Name");  // the record is not shown yet
  EXPECT_FALSE(std::filesystem::exists(HostFile() + ".tmp"));
  EXPECT_EQ(fake.window.ErrorBoxes(), 0);
}

TEST_F(ContactsWindow, AFileThatCannotBeReadIsReportedNotReplaced) {
  std::filesystem::create_directory(HostFile());  // exists, but not as a readable file
  test::FakeDialog& d = Open();
  EXPECT_TRUE(std::filesystem::is_directory(HostFile()));
  EXPECT_TRUE(d.lists[kList].empty());
  EXPECT_EQ(fake.window.ErrorBoxes(), 1);
  // A read failure must not be taken for a missing file, which would bring in the seed record. The
  // empty log shows that no changing call was made.
  EXPECT_TRUE(fake.files.mutations.empty());
}

TEST_F(ContactsWindow, OpeningSetsTheNarrowViewLimitsTabsAndStatus) {
  WriteHostFile(HostFile(), ForeignRecord("Ann", 'x') + ForeignRecord("Bob", 'y'));
  test::FakeDialog& d = Open();
  EXPECT_EQ(d.windowSize, std::make_pair(255, 275));
  EXPECT_TRUE(d.centeredOnScreen);
  EXPECT_EQ(d.statusParts[kStatus], (std::vector<int>{249 - 100, -1}));
  EXPECT_EQ(d.statusIcons[kStatus][0], "INFO_ico");
  EXPECT_EQ(d.statusIcons[kStatus][1], "PERSON_ico");
  EXPECT_EQ(Status(d, 0), " 2 contacts...");
  EXPECT_EQ(d.listPaints[kList], 1);  // filled and its first row selected, then painted once
  EXPECT_EQ(d.tabs[kTabs], (std::vector<std::string>{"Add New", "Contacts View"}));
  EXPECT_EQ(d.tabStrips[kTabs], "ContactsTab");
  EXPECT_EQ(d.limits, (std::map<int, int>{{kName, 50}, {kPhone, 15}, {kEmail, 50}, {kWeb, 200}, {kSearch, 50}}));
  EXPECT_TRUE(d.Shown(kSave));
  EXPECT_FALSE(d.Shown(kModify));
  EXPECT_FALSE(d.Shown(kDelete));
  EXPECT_EQ(d.focus, kTabs);

  d.PickTab(H(d), kTabs, 1);
  EXPECT_EQ(d.windowSize, std::make_pair(445, 275));
  EXPECT_EQ(d.statusParts[kStatus], (std::vector<int>{439 - 100, -1}));
  EXPECT_FALSE(d.Shown(kSave));
  EXPECT_TRUE(d.Shown(kModify));
  EXPECT_EQ(d.texts[kSearch], "<Search contact>");
  EXPECT_EQ(d.texts[kName], "Ann");  // the current record is shown
  EXPECT_EQ(d.texts[kWeb], "www.Ann.example");
  EXPECT_EQ(Status(d, 1), "#  1");

  d.PickTab(H(d), kTabs, 0);
  EXPECT_EQ(d.texts[kName], "Name");
  EXPECT_EQ(d.texts[kPhone], "Phone");
}

TEST_F(ContactsWindow, AStrayTailIsIgnoredAndANewRecordGoesBehindTheWholeOnes) {
  // The file has 732 bytes: two records make 632, and the other 100 are no whole record. The new
  // one must start at 632, over the tail; behind the tail it would sit off the 316-byte grid and
  // be misread.
  std::string two = ForeignRecord("Ann", 'x') + ForeignRecord("Bob", 'y');
  WriteHostFile(HostFile(), two + std::string(100, 'z'));
  test::FakeDialog& d = Open();
  EXPECT_EQ(d.lists[kList], (std::vector<std::string>{"Ann", "Bob"}));
  Fill(d, {"Cy", "1", "c@d", "w"});
  d.Click(H(d), kSave);
  EXPECT_EQ(File(), two + EncodeContact({"Cy", "1", "c@d", "w"}));
  EXPECT_EQ(d.lists[kList], (std::vector<std::string>{"Ann", "Bob", "Cy"}));
  EXPECT_EQ(d.ListSelected(kList), 0);
  EXPECT_EQ(Status(d, 0), "Contact added...");
}

TEST_F(ContactsWindow, SavingUntouchedBoxesStoresThePlaceholders) {
  // An existing empty file is a list without contacts, so it gets no seed record, unlike a missing
  // file.
  WriteHostFile(HostFile(), "");
  test::FakeDialog& d = Open();
  EXPECT_TRUE(d.lists[kList].empty());
  d.Click(H(d), kSave);
  EXPECT_EQ(File(), EncodeContact({"Name", "Phone", "E-mail", "Web"}));
}

TEST_F(ContactsWindow, ModifyAndDeleteKeepEveryOtherRecordsBytes) {
  const std::string a = ForeignRecord("Ann", 'x'), b = ForeignRecord("Bob", 'y'), c = ForeignRecord("Cy", 'z');
  WriteHostFile(HostFile(), a + b + c);
  test::FakeDialog& d = Open();
  d.PickTab(H(d), kTabs, 1);
  d.PickRow(H(d), kList, 1);
  EXPECT_EQ(d.texts[kName], "Bob");
  EXPECT_EQ(Status(d, 1), "#  2");

  Contact full{std::string(50, 'B'), std::string(15, '5'), "bob@x", "w"};
  Fill(d, full);
  d.Click(H(d), kModify);
  // The changed record is encoded anew and loses its filler, while its neighbours come back byte
  // for byte. Their different fillers would show a mix-up.
  EXPECT_EQ(File(), a + EncodeContact(full) + c);
  EXPECT_EQ(d.lists[kList], (std::vector<std::string>{"Ann", full.name, "Cy"}));
  EXPECT_EQ(d.ListSelected(kList), 1);
  EXPECT_EQ(d.listTop[kList], 1);
  EXPECT_EQ(d.texts[kName], full.name);
  EXPECT_EQ(Status(d, 0), "Contact updated...");
  EXPECT_EQ(Status(d, 1), "#  2");

  d.Click(H(d), kDelete);
  EXPECT_EQ(File(), a + c);
  EXPECT_EQ(d.lists[kList], (std::vector<std::string>{"Ann", "Cy"}));
  EXPECT_EQ(d.ListSelected(kList), 0);  // the row above
  EXPECT_EQ(d.texts[kName], "Ann");
  EXPECT_EQ(Status(d, 0), "Contact erased...");
  EXPECT_EQ(Status(d, 1), "#  1");
}

// Each change at the first, a middle and the last row: the file byte for byte, the rows, the
// selection, the scroll, the record shown and the status as a fresh read would show them, with
// the one row changed in place (the list was filled once, when the window opened).
TEST_F(ContactsWindow, ModifyAndDeleteChangeTheOneRowAtEveryPlace) {
  const std::vector<std::string> names = {"Ann", "Bob", "Cy", "Dee", "Eve"};
  const Contact full{std::string(50, 'Q'), "0123456789ABCDE", "q@x", "https://q.example/"};
  struct Case {
    int button, row;
    std::vector<std::string> rows;
    int selected, top;
    std::string shown, indicator;
  } cases[] = {
      {kModify, 0, {full.name, "Bob", "Cy", "Dee", "Eve"}, 0, 0, full.name, "#  1"},
      {kModify, 2, {"Ann", "Bob", full.name, "Dee", "Eve"}, 2, 2, full.name, "#  3"},
      {kModify, 4, {"Ann", "Bob", "Cy", "Dee", full.name}, 4, 4, full.name, "#  5"},
      {kDelete, 0, {"Bob", "Cy", "Dee", "Eve"}, -1, 0, full.name, "# New"},  // the boxes keep what was typed
      {kDelete, 2, {"Ann", "Bob", "Dee", "Eve"}, 1, 1, "Bob", "#  2"},
      {kDelete, 4, {"Ann", "Bob", "Cy", "Dee"}, 3, 3, "Dee", "#  4"},
  };
  std::vector<std::string> records;
  for (size_t i = 0; i < names.size(); ++i) records.push_back(ForeignRecord(names[i], char('p' + i)));
  for (const Case& c : cases) {
    std::string what = (c.button == kModify ? "modify row " : "delete row ") + std::to_string(c.row);
    std::string before, expected;
    for (size_t i = 0; i < records.size(); ++i) {
      before += records[i];
      if (int(i) != c.row) expected += records[i];
      else if (c.button == kModify) expected += EncodeContact(full);
    }
    WriteHostFile(HostFile(), before);
    test::FakeDialog& d = Open();
    d.PickTab(H(d), kTabs, 1);
    d.PickRow(H(d), kList, c.row);
    Fill(d, full);
    int paintsBefore = d.listPaints[kList];
    d.Click(H(d), c.button);
    EXPECT_EQ(File(), expected) << what;
    EXPECT_EQ(d.lists[kList], c.rows) << what;
    EXPECT_EQ(d.ListSelected(kList), c.selected) << what;
    EXPECT_EQ(d.listTop[kList], c.top) << what;
    EXPECT_EQ(d.texts[kName], c.shown) << what;
    EXPECT_EQ(Status(d, 1), c.indicator) << what;
    EXPECT_EQ(Status(d, 0), c.button == kModify ? "Contact updated..." : "Contact erased...") << what;
    EXPECT_EQ(d.listRefills[kList], 1) << what;
    EXPECT_EQ(d.listRowChanges[kList], 1) << what;
    EXPECT_EQ(d.listPaints[kList] - paintsBefore, 1) << what;
    EXPECT_EQ(fake.window.ErrorBoxes(), 0) << what;
    d.Click(H(d), kEscape);
  }
}

// Another program changed the file while the window was open: the change goes to the record
// as read now, and the list shows the file as written rather than the stale rows.
TEST_F(ContactsWindow, AFileChangedBehindTheWindowIsListedAnewAfterAChange) {
  const std::string a = ForeignRecord("Ann", 'x'), b = ForeignRecord("Bob", 'y'), c = ForeignRecord("Cy", 'z');
  const std::string x = ForeignRecord("Xan", 'u'), e = ForeignRecord("Eve", 'v');
  const Contact typed{"Typed", "1", "t@x", "w"};
  struct Case {
    int button;
    std::string file;
    std::vector<std::string> rows;
    int selected;
  } cases[] = {
      {kModify, a + EncodeContact(typed) + c + e, {"Ann", "Typed", "Cy", "Eve"}, 1},
      {kDelete, a + c + e, {"Ann", "Cy", "Eve"}, 0},
  };
  for (const Case& k : cases) {
    WriteHostFile(HostFile(), a + b + c);
    test::FakeDialog& d = Open();
    d.PickTab(H(d), kTabs, 1);
    d.PickRow(H(d), kList, 1);
    WriteHostFile(HostFile(), a + x + c + e);
    Fill(d, typed);
    d.Click(H(d), k.button);
    EXPECT_EQ(File(), k.file) << k.button;
    EXPECT_EQ(d.lists[kList], k.rows) << k.button;
    EXPECT_EQ(d.ListSelected(kList), k.selected) << k.button;
    EXPECT_EQ(d.texts[kName], k.rows[size_t(k.selected)]) << k.button;
    d.Click(H(d), kEscape);
  }
}

TEST_F(ContactsWindow, WithoutASelectionModifyAndDeleteDoNothing) {
  const std::string a = ForeignRecord("Ann", 'x'), b = ForeignRecord("Bob", 'y');
  WriteHostFile(HostFile(), a + b);
  test::FakeDialog& d = Open();
  d.PickTab(H(d), kTabs, 1);
  // The row above row 0 would be -1, so Bob stays in the file but unselected. The second Delete
  // and the Modify must notice that and leave him alone.
  d.Click(H(d), kDelete);  // the first row: none is selected after it
  EXPECT_EQ(File(), b);
  EXPECT_EQ(d.ListSelected(kList), -1);
  d.Click(H(d), kDelete);
  Fill(d, {"X", "X", "X", "X"});
  d.Click(H(d), kModify);
  EXPECT_EQ(File(), b);

  d.PickRow(H(d), kList, 0);
  d.Click(H(d), kDelete);  // the only contact
  EXPECT_EQ(File(), "");
  EXPECT_TRUE(d.lists[kList].empty());
  d.Click(H(d), kDelete);
  d.Click(H(d), kModify);
  EXPECT_EQ(File(), "");
  EXPECT_EQ(fake.window.ErrorBoxes(), 0);
}

TEST_F(ContactsWindow, TheSearchSelectsTheFirstMatchAndShowsIt) {
  WriteHostFile(HostFile(), ForeignRecord("Anna", 'x') + ForeignRecord("Jo SMITH", 'y') + ForeignRecord("smithy", 'z'));
  test::FakeDialog& d = Open();
  d.PickTab(H(d), kTabs, 1);
  d.Type(H(d), kSearch, "smi");
  EXPECT_EQ(d.ListSelected(kList), 1);
  EXPECT_EQ(d.texts[kName], "Jo SMITH");
  EXPECT_EQ(Status(d, 1), "#  2");
  // A search without a match must leave the selection where the last match put it.
  d.Type(H(d), kSearch, "nobody");
  EXPECT_EQ(d.ListSelected(kList), 1);
  // The focus clears the box, and the empty text finds the first row.
  H(d).OnNotify(d, kSearch, kEditSetFocus);
  EXPECT_EQ(d.texts[kSearch], "");
  EXPECT_EQ(d.ListSelected(kList), 0);
  EXPECT_EQ(d.texts[kName], "Anna");
}

TEST_F(ContactsWindow, AFailedWriteAtAnyCallLeavesTheOldFileAndTheList) {
  const std::string old = ForeignRecord("Ann", 'x') + ForeignRecord("Bob", 'y');
  struct Change {
    const char* name;
    int button;
  } changes[] = {{"save", kSave}, {"modify", kModify}, {"delete", kDelete}};
  // Each change runs once without a fault, to count its file calls and to get the finished file.
  // It then runs again for each of those calls and each fault listed for that kind of call.
  for (const Change& change : changes) {
    // How many mutating calls the change makes when nothing fails.
    WriteHostFile(HostFile(), old);
    fake.files.mutations.clear();
    {
      test::FakeDialog& d = Open();
      d.PickTab(H(d), kTabs, 1);
      d.PickRow(H(d), kList, 1);
      size_t opening = fake.files.mutations.size();
      d.Click(H(d), change.button);
      size_t calls = fake.files.mutations.size() - opening;
      ASSERT_GE(calls, 2u) << change.name;
      const std::string changed = File();
      ASSERT_NE(changed, old);
      d.Click(H(d), kEscape);

      for (size_t n = 1; n <= calls; ++n) {
        for (test::Fault fault : test::FaultsFor(fake.files.mutations[opening + n - 1].kind)) {
          WriteHostFile(HostFile(), old);
          // A simulated crash can leave the temporary file behind; removing it gives each round
          // the same start.
          std::filesystem::remove(HostFile() + ".tmp");
          test::FakeDialog& e = Open();
          e.PickTab(H(e), kTabs, 1);
          e.PickRow(H(e), kList, 1);
          std::vector<std::string> rows = e.lists[kList];
          int boxes = fake.window.ErrorBoxes();
          // faultAt counts calls from 1 over the whole log, which keeps growing, so the target is
          // the present length plus n: with 10 calls logged, n = 2 arms call 12. The kind of fault
          // comes from the fault-free run, at opening + n - 1, counted from 0.
          fake.files.faultAt = int(fake.files.mutations.size() + n);
          fake.files.fault = fault;
          bool crashed = false;
          try {
            e.Click(H(e), change.button);
          } catch (const test::SimulatedCrash&) {
            crashed = true;
          }
          fake.files.faultAt = 0;
          std::string now = File();
          std::string what = std::string(change.name) + " call " + std::to_string(n) + " " + test::FaultName(fault);
          // The file must be wholly old or wholly new, even after a crash. The checks below are
          // for a handler that ran to its end, as a crash gives it no chance to report or tidy up.
          EXPECT_TRUE(now == old || now == changed) << what;
          if (!crashed && now != changed) {
            EXPECT_EQ(now, old) << what;
            EXPECT_EQ(e.lists[kList], rows) << what;
            EXPECT_EQ(fake.window.ErrorBoxes(), boxes + 1) << what;
            EXPECT_FALSE(std::filesystem::exists(HostFile() + ".tmp")) << what;
          }
          // The window has to close even after a crash, because OpenContacts would otherwise flash
          // it and make no new one for the next round.
          e.Click(H(e), kEscape);
        }
      }
    }
  }
}

TEST_F(ContactsWindow, ASecondOpenFlashesTheOneWindowAndEscClosesIt) {
  test::FakeDialog& d = Open();
  OpenContacts();
  EXPECT_EQ(fake.window.modeless.size(), 1u);
  EXPECT_EQ(d.flashes, (std::vector<std::pair<int, int>>{{6, 500}}));
  d.Click(H(d), kEscape);
  EXPECT_TRUE(d.closed);
  // Closing must also make the program forget the window, or this call would flash the closed one.
  OpenContacts();
  EXPECT_EQ(fake.window.modeless.size(), 2u);
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// A file of more than 100,000 records (sparse: its size is what counts) is refused by a box
// that names the contacts file, not the padfile's "too large" text; one of exactly 100,000
// is read whole.
TEST_F(ContactsWindow, AFileOverTheRecordLimitIsRefusedAsTheContactsFile) {
  WriteHostFile(HostFile(), "");
  std::filesystem::resize_file(HostFile(), uint64_t(kContactSize) * 100001);
  test::FakeDialog& d = Open();
  ASSERT_EQ(fake.window.messages.size(), 1u);
  EXPECT_EQ(fake.window.messages[0].text, "The contacts file is too large (over 100,000 contacts).\r\n" +
                                              ContactsPath() + "\r\n\r\nThe contacts could not be read.");
  EXPECT_EQ(fake.window.messages[0].caption, "Error Info :");
  EXPECT_TRUE(d.lists[kList].empty());
  EXPECT_TRUE(fake.files.mutations.empty()) << "the file was replaced";
  EXPECT_EQ(std::filesystem::file_size(HostFile()), uint64_t(kContactSize) * 100001);

  std::filesystem::resize_file(HostFile(), uint64_t(kContactSize) * 100000);
  ContactsData data;
  uint32_t error = 0;
  ASSERT_TRUE(ReadContacts(data, error)) << error;
  EXPECT_EQ(data.Count(), 100000);
}

TEST(ContactsErrors, OnlyTheRecordLimitHasItsOwnTextInBothLanguages) {
  test::FakePlatform fake;
  Config().EnglishLang = 0;
  EXPECT_EQ(ContactsErrorText(kErrorFileTooLarge), "Le fichier des contacts est trop gros (plus de 100 000 contacts).");
  Config().EnglishLang = 1;
  EXPECT_EQ(ContactsErrorText(kErrorFileTooLarge), "The contacts file is too large (over 100,000 contacts).");
  for (uint32_t code : {5u, 32u, kErrorInvalidData})
    EXPECT_EQ(ContactsErrorText(code), ErrorInfoText(code)) << code;
}

}  // namespace
}  // namespace qm
