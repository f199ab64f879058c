// The Contacts window's changes on the real program over a list longer than the window:
// Contacts.dat byte for byte after Modify and Delete (other writers' bytes behind each field
// kept), and the list's rows, selection and scroll after each change.
#include "appearance_helpers.h"
#include "contacts_records.h"
#include "harness.h"

namespace e2e {
namespace {

namespace cw = qm::contacts_window;

using ContactsChanges = ProgramFolder;

constexpr int kCount = 40;

// Record i as another writer may leave it: bytes behind each field's zero that are not zero.
std::string ForeignBytes(int i) {
  ContactRecord c = NumberedContact(i);
  std::string r = RecordBytes(c);
  auto fill = [&](size_t at, size_t width, size_t used) {
    for (size_t k = at + used + 1; k < at + width; ++k) r[k] = char('a' + (i + k) % 26);
  };
  fill(1, 50, c.name.size()), fill(51, 15, c.phone.size()), fill(66, 50, c.email.size()), fill(116, 200, c.web.size());
  return r;
}

int TopRow(HWND list) {
  DWORD_PTR top = 0;
  SendMessageTimeoutW(list, LB_GETTOPINDEX, 0, 0, SMTO_NORMAL, 5000, &top);
  return int(LRESULT(top));
}

TEST_F(ContactsChanges, ModifyAndDeleteWriteTheFileAndChangeTheListInPlace) {
  std::vector<std::string> records;
  std::vector<std::string> names;
  for (int i = 1; i <= kCount; ++i) records.push_back(ForeignBytes(i)), names.push_back(NumberedContact(i).name);
  auto joined = [&] {
    std::string s;
    for (const std::string& r : records) s += r;
    return s;
  };
  Put("Contacts.dat", joined());
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  app.Command(qm::kCmdContacts);
  HWND w = app.WaitDialog("Contacts");
  ASSERT_NE(w, nullptr);
  HWND list = GetDlgItem(w, cw::kList), bar = GetDlgItem(w, cw::kStatus);
  EXPECT_TRUE(Becomes(" 40 contacts...", [&] { return StatusBarText(app, bar, 0); }));
  EXPECT_EQ(ListBoxRows(list), names);
  ASSERT_TRUE(app.Key(VK_RIGHT, kNone, w));
  ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(GetDlgItem(w, cw::kModify)) != 0; }));
  auto fill = [&](const ContactRecord& r) { ASSERT_TRUE(FillContactBoxes(w, r)); };
  int clicks = 0;
  auto select = [&](int row) {
    int rowHeight = int(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    SendMessageW(list, LB_SETTOPINDEX, WPARAM(row), 0);
    ASSERT_EQ(TopRow(list), row);
    // Clicks on the same spot in a row would make a double click, which selects nothing.
    ASSERT_TRUE(app.Click(list, 15 + 40 * (clicks++ % 3), rowHeight / 2));
    ASSERT_TRUE(Becomes("#  " + std::to_string(row + 1), [&] { return StatusBarText(app, bar, 1); }));
  };
  // What every change must leave: the file, the rows, the selection and the first row shown.
  auto expect = [&](const std::string& what, int selected, int top, const std::string& status) {
    EXPECT_TRUE(Becomes(status, [&] { return StatusBarText(app, bar, 0); })) << what;
    EXPECT_EQ(Get("Contacts.dat"), joined()) << what;
    EXPECT_EQ(ListBoxRows(list), names) << what;
    EXPECT_EQ(ListBoxSelection(list), selected) << what;
    EXPECT_EQ(TopRow(list), top) << what;
    EXPECT_EQ(StatusBarText(app, bar, 1), selected < 0 ? "# New" : "#  " + std::to_string(selected + 1)) << what;
    if (selected >= 0) {
      EXPECT_EQ(ControlText(GetDlgItem(w, cw::kName)), names[size_t(selected)]) << what;
    }
    EXPECT_FALSE(Has("Contacts.dat.tmp")) << what;
    EXPECT_TRUE(PaintedAsAWhole(list)) << what;
  };

  select(10);
  const ContactRecord typed{"Typed over", "0123456789ABCDE", "typed@example.com", "https://typed.example/"};
  fill(typed);
  ASSERT_TRUE(PressButton(w, cw::kModify));
  records[10] = RecordBytes(typed), names[10] = typed.name;
  expect("modify row 10", 10, 10, "Contact updated...");

  select(20);
  ASSERT_TRUE(PressButton(w, cw::kDelete));
  records.erase(records.begin() + 20), names.erase(names.begin() + 20);
  expect("delete row 20", 19, 19, "Contact erased...");

  select(0);
  ASSERT_TRUE(PressButton(w, cw::kDelete));
  records.erase(records.begin()), names.erase(names.begin());
  expect("delete row 0", -1, 0, "Contact erased...");

  // The last row, scrolled to the bottom as far as the list goes.
  const int last = int(names.size()) - 1;
  SendMessageW(list, LB_SETCURSEL, WPARAM(last), 0);
  fill(typed);
  ASSERT_TRUE(PressButton(w, cw::kModify));
  records[size_t(last)] = RecordBytes(typed), names[size_t(last)] = typed.name;
  EXPECT_TRUE(Becomes("#  " + std::to_string(last + 1), [&] { return StatusBarText(app, bar, 1); }));
  // The list scrolls no further than its last page.
  RECT client{};
  GetClientRect(list, &client);
  int rowHeight = int(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
  int page = int(client.bottom) / rowHeight;
  ASSERT_LT(page, last);
  expect("modify the last row", last, last + 1 - page, "Contact updated...");
  SaveShot(Capture::Window(w), "contacts-after-changes");
  ASSERT_TRUE(app.Exit());
}

}  // namespace
}  // namespace e2e
