// The Contacts and Password Generator tool windows on the real program: one window per tool,
// Esc, their keys kept from the main window, Contacts.dat as written, and the passwords.
#include <set>

#include "harness.h"

namespace e2e {
namespace {

namespace cw = qm::contacts_window;
namespace pw = qm::password_window;

using ContactsTool = ProgramFolder;
using PasswordTool = ProgramFolder;

struct Record {
  std::string name, phone, email, web;
  // EXPECT_EQ and the waits on whole vectors of records compare through this, so two records match
  // only when all four strings do.
  bool operator==(const Record& o) const {
    return name == o.name && phone == o.phone && email == o.email && web == o.web;
  }
};

// Contacts.dat read as its format says: 316-byte records, each field up to its zero or its end.
std::vector<Record> ReadContacts(const std::string& bytes) {
  // A field that fills its width has no zero; find then gives npos and substr keeps the whole
  // width, so a 50-character name comes back uncut.
  auto field = [&](size_t at, size_t width) {
    std::string f = bytes.substr(at, width);
    return f.substr(0, f.find('\0'));
  };
  std::vector<Record> records;
  // Only whole records are read, so leftover bytes at the end would go unseen; that is why tests
  // also check the file size. The fields lie end to end (1 + 50 = 51, + 15 = 66, + 50 = 116, + 200
  // = 316), and byte 0 of each record is skipped.
  for (size_t r = 0; r + 316 <= bytes.size(); r += 316)
    records.push_back({field(r + 1, 50), field(r + 51, 15), field(r + 66, 50), field(r + 116, 200)});
  return records;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Record;
// without it a failed comparison prints raw bytes.
void PrintTo(const Record& r, std::ostream* os) { *os << r.name << "|" << r.phone << "|" << r.email << "|" << r.web; }

HWND OpenTool(const App& app, int command, const std::string& title) {
  app.Command(command);
  return app.WaitDialog(title);
}

TEST_F(ContactsTool, OpensOnceWithTheSeedRecordAndClosesWithEsc) {
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  HWND w = OpenTool(app, qm::kCmdContacts, "Contacts");
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(Becomes(std::string("Datafile created..."), [&] { return StatusBarText(app, GetDlgItem(w, cw::kStatus), 0); }));
  EXPECT_EQ(StatusBarText(app, GetDlgItem(w, cw::kStatus), 1), "# New");
  EXPECT_EQ(ListBoxRows(GetDlgItem(w, cw::kList)), std::vector<std::string>{"Test entry"});
  EXPECT_EQ(ReadContacts(Get("Contacts.dat")),
            (std::vector<Record>{{"Test entry", "null", "null", "You can delete this entry..."}}));
  EXPECT_EQ(Get("Contacts.dat").size(), 316u);
  RECT r{};
  GetWindowRect(w, &r);
  EXPECT_EQ(r.right - r.left, 255);
  EXPECT_EQ(r.bottom - r.top, 275);

  // The command is sent again while the window is open: the count must stay 1 and the first handle
  // must stay valid, so a window closed and opened anew would fail too.
  app.Command(qm::kCmdContacts);
  Settle(app);
  EXPECT_EQ(CountWindows(app, "Contacts"), 1);
  EXPECT_TRUE(IsWindow(w));

  ASSERT_TRUE(app.Key(VK_ESCAPE, kNone, w));
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(w); })) << app.DescribeWindows();
  // The file now exists, so the reopened window reports one contact instead of a newly created
  // datafile.
  HWND again = OpenTool(app, qm::kCmdContacts, "Contacts");
  EXPECT_NE(again, nullptr);
  EXPECT_TRUE(Becomes(std::string(" 1 contacts..."), [&] { return StatusBarText(app, GetDlgItem(again, cw::kStatus), 0); }));
  EXPECT_TRUE(app.Exit());
}

// A Contacts.dat of more than 100,000 records is refused by a box that names the contacts
// file (not the padfile's "too large" text), and is left as it was.
TEST_F(ContactsTool, AFileOverTheRecordLimitIsRefusedByItsOwnName) {
  // One record over the limit: 316 * 100001 = 31,600,316 bytes.
  const LONGLONG size = 316LL * 100001;
  // CREATE_NEW fails if the file is already there, so the test is sure to set the size of a file
  // of its own.
  HANDLE f = CreateFileA(Path("Contacts.dat").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  LARGE_INTEGER end;
  end.QuadPart = size;
  ASSERT_TRUE(SetFilePointerEx(f, end, nullptr, FILE_BEGIN) && SetEndOfFile(f));
  // The handle was opened with share mode 0, so it must be closed before the program starts, or
  // the program could not open the file.
  CloseHandle(f);
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  app.Command(qm::kCmdContacts);
  MessageBoxInfo box;
  ASSERT_TRUE(app.WaitMessageBox(&box, "Error Info :")) << app.DescribeWindows();
  EXPECT_EQ(box.text, "The contacts file is too large (over 100,000 contacts).\r\n" + Path("Contacts.dat") +
                          "\r\n\r\nThe contacts could not be read.");
  ASSERT_TRUE(app.Answer(box));
  WIN32_FILE_ATTRIBUTE_DATA data{};
  ASSERT_TRUE(GetFileAttributesExA(Path("Contacts.dat").c_str(), GetFileExInfoStandard, &data));
  // The high half is widened before the shift, since a 32-bit value cannot be shifted by 32.
  EXPECT_EQ((LONGLONG(data.nFileSizeHigh) << 32) | data.nFileSizeLow, size);
  EXPECT_TRUE(app.Exit());
}

TEST_F(ContactsTool, AddedModifiedAndDeletedContactsReachTheFile) {
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  HWND w = OpenTool(app, qm::kCmdContacts, "Contacts");
  ASSERT_NE(w, nullptr);
  HWND bar = GetDlgItem(w, cw::kStatus), list = GetDlgItem(w, cw::kList);
  const Record seed{"Test entry", "null", "null", "You can delete this entry..."};
  // The name (50) and the phone (15) fill their fields to the last byte, the case in which no zero
  // ends the text.
  const Record ann{std::string(50, 'A'), "0123456789ABCDE", "ann@example.com", "https://ann.example/"};
  const Record bob{"Bob", "555", "bob@example.com", "bob.example"};
  // The lambda returns void because the ASSERT macros need it; a failed one leaves only the
  // lambda. It fills the boxes, and nothing is stored until a button is pressed.
  auto fill = [&](const Record& r) {
    ASSERT_TRUE(SetControlText(GetDlgItem(w, cw::kName), r.name));
    ASSERT_TRUE(SetControlText(GetDlgItem(w, cw::kPhone), r.phone));
    ASSERT_TRUE(SetControlText(GetDlgItem(w, cw::kEmail), r.email));
    ASSERT_TRUE(SetControlText(GetDlgItem(w, cw::kWeb), r.web));
  };
  auto file = [&] { return ReadContacts(Get("Contacts.dat")); };

  fill(ann);
  ASSERT_TRUE(PressButton(w, cw::kSave));
  EXPECT_TRUE(Becomes(std::string("Contact added..."), [&] { return StatusBarText(app, bar, 0); }));
  fill(bob);
  ASSERT_TRUE(PressButton(w, cw::kSave));
  // The status may still show "Contact added..." from Ann's save, so the file is what proves that
  // Bob's was done.
  EXPECT_TRUE(Becomes(std::vector<Record>{seed, ann, bob}, file));
  EXPECT_EQ(ListBoxRows(list), (std::vector<std::string>{seed.name, ann.name, bob.name}));

  // The tab control has the focus: Right shows the list, a click picks Ann's row.
  ASSERT_TRUE(app.Key(VK_RIGHT, kNone, w));
  EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(GetDlgItem(w, cw::kModify)) != 0; }));
  RECT r{};
  // The window opens narrower than the 445 pixels it has on the list page; the click waits for the
  // full width.
  EXPECT_TRUE(WaitFor([&] { return GetWindowRect(w, &r) && r.right - r.left == 445; }));
  int rowHeight = int(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
  // One and a half rows down is the middle of the second row: with a height of 16, y is 24, inside
  // 16 to 31.
  ASSERT_TRUE(app.Click(list, 20, rowHeight + rowHeight / 2));
  // The status counts contacts from 1, while the list box selection checked below counts from 0.
  EXPECT_TRUE(Becomes(std::string("#  2"), [&] { return StatusBarText(app, bar, 1); }));
  EXPECT_EQ(ControlText(GetDlgItem(w, cw::kName)), ann.name);

  const Record cy{"Cy", "1", "cy@example.com", "cy.example"};
  fill(cy);
  ASSERT_TRUE(PressButton(w, cw::kModify));
  EXPECT_TRUE(Becomes(std::vector<Record>{seed, cy, bob}, file));
  EXPECT_TRUE(Becomes(std::string("Contact updated..."), [&] { return StatusBarText(app, bar, 0); }));
  EXPECT_EQ(ListBoxSelection(list), 1);

  ASSERT_TRUE(PressButton(w, cw::kDelete));
  // Deleting the middle record moves Bob up without a gap, and the selection falls back from row 1
  // to row 0.
  EXPECT_TRUE(Becomes(std::vector<Record>{seed, bob}, file));
  EXPECT_TRUE(Becomes(std::string("Contact erased..."), [&] { return StatusBarText(app, bar, 0); }));
  EXPECT_EQ(ListBoxRows(list), (std::vector<std::string>{seed.name, bob.name}));
  EXPECT_EQ(ListBoxSelection(list), 0);
  EXPECT_EQ(Get("Contacts.dat").size(), 2u * 316);
  EXPECT_FALSE(Has("Contacts.dat.tmp"));
  EXPECT_TRUE(app.Exit());
}

TEST_F(ContactsTool, DelAndInsTypedIntoToolBoxesLeaveTheNotes) {
  PadImage pad;
  for (int n = 1; n <= 3; ++n) pad.SetText(n, "note " + std::to_string(n));
  const std::string path = PutPad("Work.qmz", pad);
  App app(ExePath());
  ASSERT_TRUE(app.Start("\"" + path + "\""));
  const std::vector<std::string> rows = app.ListRows();
  ASSERT_EQ(rows[0], " 1 : note 1");

  HWND contacts = OpenTool(app, qm::kCmdContacts, "Contacts");
  ASSERT_NE(contacts, nullptr);
  HWND name = GetDlgItem(contacts, cw::kName);
  ASSERT_TRUE(app.Click(name));
  ASSERT_TRUE(app.Key(VK_END, kNone, contacts));
  // End and two steps left put the caret before the third of four characters; Delete removes it,
  // which leaves "Nae", and Insert must change nothing.
  ASSERT_TRUE(app.Key(VK_LEFT, kNone, contacts, 2));
  ASSERT_TRUE(app.Key(VK_DELETE, kNone, contacts));
  ASSERT_TRUE(app.Key(VK_INSERT, kNone, contacts));
  EXPECT_TRUE(Becomes(std::string("Nae"), [&] { return ControlText(name); }));

  HWND password = OpenTool(app, qm::kCmdPassword, "Password Generator");
  ASSERT_NE(password, nullptr);
  HWND box = GetDlgItem(password, pw::kPassword);
  ASSERT_TRUE(app.Click(box));
  ASSERT_TRUE(app.Type("xyz"));
  ASSERT_TRUE(app.Key(VK_HOME, kNone, password));
  ASSERT_TRUE(app.Key(VK_DELETE, kNone, password));
  ASSERT_TRUE(app.Key(VK_INSERT, kNone, password));
  EXPECT_TRUE(Becomes(std::string("yz"), [&] { return ControlText(box); }));

  // The keys get time to do any harm in the main window before its rows are compared with those
  // taken at the start.
  Settle(app);
  EXPECT_EQ(app.ListRows(), rows);
  EXPECT_TRUE(app.Exit());
  // The padfile is read only after the exit, so anything written while closing is compared as
  // well.
  PadImage saved;
  ASSERT_TRUE(ReadPadfile(path, &saved));
  EXPECT_EQ(PadDifference(pad, saved), "");
}

// Base64 back to bytes; false on a character outside the alphabet.
bool DecodeBase64(const std::string& text, std::string* bytes) {
  static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    if (c == '=') break;
    size_t v = alphabet.find(c);
    if (v == std::string::npos) return false;
    // Old bits run off the top of the unsigned value harmlessly, as only the low count bits are
    // still needed. For "DQo=" the values 3 and 16 give 208 with 12 bits, and 208 >> 4 is 13;
    // adding 40 gives 10 bits, whose top 8 are 10. The last 2 bits are dropped.
    bits = (bits << 6) | uint32_t(v), count += 6;
    if (count >= 8) count -= 8, bytes->push_back(char((bits >> count) & 0xFF));
  }
  return true;
}

TEST_F(PasswordTool, TwoHundredPasswordsAreDistinctAndWellFormedAndCopyGivesTheBox) {
  App app(ExePath());
  ASSERT_TRUE(app.Start());
  HWND w = OpenTool(app, qm::kCmdPassword, "Password Generator");
  ASSERT_NE(w, nullptr);
  HWND box = GetDlgItem(w, pw::kPassword);
  EXPECT_EQ(ControlText(box), "");
  app.Command(qm::kCmdPassword);
  Settle(app);
  EXPECT_EQ(CountWindows(app, "Password Generator"), 1);

  std::set<std::string> seen;
  std::string last;
  for (int i = 0; i < 200; ++i) {
    ASSERT_TRUE(PressButton(w, pw::kGenerate));
    // last starts empty like the box, so each turn waits for text that differs from the one
    // before; the set then catches repeats further apart.
    ASSERT_TRUE(WaitFor([&] { return ControlText(box) != last; })) << "password " << i;
    last = ControlText(box);
    ASSERT_EQ(last.size(), 56u) << last;
    // 39 characters are 13 groups of three, which encode to exactly 52, so the closing line break
    // always stands alone as the last four characters.
    EXPECT_EQ(last.substr(52), "DQo=") << last;
    std::string bytes;
    ASSERT_TRUE(DecodeBase64(last, &bytes)) << last;
    ASSERT_EQ(bytes.size(), 41u) << last;
    EXPECT_EQ(bytes.substr(39), "\r\n");
    for (int k = 0; k < 39; ++k)
      EXPECT_TRUE((bytes[k] >= 'A' && bytes[k] <= 'Z') || (bytes[k] >= '0' && bytes[k] <= '9')) << bytes;
    seen.insert(last);
  }
  EXPECT_EQ(seen.size(), 200u);

  ASSERT_TRUE(PressButton(w, pw::kCopy));
  EXPECT_TRUE(Becomes(last, [] { return ClipboardText(); }));
  ASSERT_TRUE(SetControlText(box, ""));
  ASSERT_TRUE(PressButton(w, pw::kCopy));
  // An empty result alone could also mean a clipboard without text; the flag makes the test demand
  // text that is present but empty.
  bool hasText = false;
  EXPECT_TRUE(WaitFor([&] { return ClipboardText(&hasText).empty() && hasText; }));

  ASSERT_TRUE(app.Key(VK_ESCAPE, kNone, w));
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(w); })) << app.DescribeWindows();
  EXPECT_TRUE(app.Exit());
}

}  // namespace
}  // namespace e2e
