// The Contacts tool window: a small address book kept in Contacts.dat.
#include "tools/contacts_window.h"

#include <algorithm>

#include "appearance/theme.h"
#include "platform/dialog_rows.h"
#include "base/ids.h"
#include "ui/lang.h"
#include "ui/report.h"
#include "ui/tool_window.h"
#include "tools/contacts_file.h"

namespace qm {

namespace {

using namespace contacts_window;

// The widths are those of the two views. The narrow one ends before the search box and the list,
// which start at x 255 in ContactsLayout.
constexpr int kNarrowWidth = 255, kWideWidth = 445, kWindowHeight = 275;
constexpr int kRecordPartWidth = 100;
const int kFieldIds[4] = {kName, kPhone, kEmail, kWeb};

std::string Indicator(int record) { return "#  " + std::to_string(record); }

class ContactsHandler : public DialogHandler {
 public:
  void OnInit(DialogHost& d) override;
  void OnCommand(DialogHost& d, int id) override;
  void OnNotify(DialogHost& d, int id, int code) override;
  void OnDestroy(DialogHost& d) override;

 private:
  // Reads the file, creating it with the seed record when it is missing. False (reported)
  // when it could not be read or made; the list is then as it was.
  bool LoadList(DialogHost& d);
  void FillList(DialogHost& d, const ContactsData& data);
  // Whether the list shows the names of data, record for record.
  bool ListShows(const ContactsData& data) const;
  void SwitchView(DialogHost& d, int tab);
  void ShowRecord(DialogHost& d);
  void ShowRecord(DialogHost& d, const ContactsData& data);
  // After a change written to the file: the list changed by inPlace when it showed the file
  // as read (listed), else filled anew from data; then the selection, scroll, record and
  // status as a fresh read of the file would show them with row selected at the top. The
  // list is painted once.
  template <typename InPlace>
  void ShowChange(DialogHost& d, const ContactsData& data, bool listed, int row, InPlace inPlace);
  void Save(DialogHost& d);
  void Modify(DialogHost& d);
  void Delete(DialogHost& d);
  void Search(DialogHost& d);
  void SetSearchText(DialogHost& d, const std::string& text);
  void LayoutStatus(DialogHost& d);
  Contact Boxes(DialogHost& d);
  bool Read(ContactsData& data);
  bool Write(const ContactsData& data);

  // The names as last loaded or added, in file order. Search uses an index into it as a list row,
  // so it must change together with the list.
  std::vector<std::string> names_;
  // True while SetSearchText writes the box, so that OnNotify doesn't take that change for typing.
  bool settingSearch_ = false;
};

DialogToolWindow& Tool() {
  // Both objects are made at the first call and outlive each opening of the window. The handler
  // comes first because the tool refers to it.
  static ContactsHandler handler;
  static DialogToolWindow tool(ContactsLayout, handler);
  return tool;
}

bool ContactsHandler::Read(ContactsData& data) {
  uint32_t error = 0;
  if (ReadContacts(data, error)) return true;
  ShowErrorBox(ContactsErrorText(error), ContactsPath(), Tr("The contacts were left as they were.", "Les contacts n'ont pas été changés."));
  return false;
}

bool ContactsHandler::Write(const ContactsData& data) {
  uint32_t error = 0;
  if (WriteContacts(data, error)) return true;
  ShowErrorInfo(error, ContactsPath(), Tr("The contacts were left as they were.", "Les contacts n'ont pas été changés."));
  return false;
}

void ContactsHandler::OnInit(DialogHost& d) {
  names_.clear();
  for (int id : kFieldIds) d.LimitText(id, id == kName ? kContactNameWidth : id == kPhone ? kContactPhoneWidth
                                             : id == kEmail                 ? kContactEmailWidth
                                                                            : kContactWebWidth);
  d.LimitText(kSearch, kContactNameWidth);
  d.SetTabs(kTabs, {TrUi("Add New", "Ajouter"), TrUi("Contacts View", "Voir Contacts")}, "ContactsTab");
  d.StatusBar()->SetStatusPartIcon(kStatus, 0, "INFO_ico");
  d.StatusBar()->SetStatusPartIcon(kStatus, 1, "PERSON_ico");
  d.StatusBar()->SetStatusPart(kStatus, 1, "# ");
  d.SelectTab(kTabs, 0);
  SwitchView(d, 0);
  d.CenterOnScreen();
  LoadList(d);
}

void ContactsHandler::LayoutStatus(DialogHost& d) {
  int width = 0, height = 0;
  d.Frame()->ClientSize(width, height);
  d.StatusBar()->SetStatusParts(kStatus, {std::max(0, width - kRecordPartWidth), -1});
}

bool ContactsHandler::LoadList(DialogHost& d) {
  ContactsData data;
  uint32_t error = 0;
  bool created = false;
  if (!ReadContacts(data, error)) {
    // Only a file that is not there is made anew; one that exists but cannot be read is
    // left alone, and nothing is retried.
    if (error != kErrorFileNotFound) {
      ShowErrorBox(ContactsErrorText(error), ContactsPath(), Tr("The contacts could not be read.", "Les contacts n'ont pu être lus."));
      return false;
    }
    ContactsData seed;
    AddContact(seed, SeedContact());
    if (!WriteContacts(seed, error)) {
      ShowErrorInfo(error, ContactsPath(), Tr("The contacts file could not be made.", "Le fichier des contacts n'a pu être créé."));
      return false;
    }
    if (!Read(data)) return false;
    created = true;
  }
  d.Lists()->HoldListDrawing(kList, true);
  FillList(d, data);
  d.Lists()->SelectListRow(kList, names_.empty() ? -1 : 0);
  d.Lists()->HoldListDrawing(kList, false);
  d.StatusBar()->SetStatusPart(kStatus, 0, created ? "Datafile created..." : " " + std::to_string(names_.size()) + " contacts...");
  d.StatusBar()->SetStatusPart(kStatus, 1, "# New");
  return true;
}

void ContactsHandler::FillList(DialogHost& d, const ContactsData& data) {
  names_ = data.Names();
  d.Lists()->SetListRows(kList, names_);
}

bool ContactsHandler::ListShows(const ContactsData& data) const {
  if (int(names_.size()) != data.Count()) return false;
  for (int i = 0; i < data.Count(); ++i)
    if (names_[size_t(i)] != data.Name(i)) return false;
  return true;
}

void ContactsHandler::SwitchView(DialogHost& d, int tab) {
  bool add = tab == 0;
  d.Show(kSave, add);
  d.Show(kModify, !add);
  d.Show(kDelete, !add);
  d.Frame()->SetWindowSize(add ? kNarrowWidth : kWideWidth, kWindowHeight);
  LayoutStatus(d);
  if (add) {
    d.SetText(kName, TrUi("Name", "Nom"));
    d.SetText(kPhone, TrUi("Phone", "Téléphone"));
    d.SetText(kEmail, TrUi("E-mail", "Courriel"));
    d.SetText(kWeb, TrUi("Web", "Ouèbe"));
  } else {
    SetSearchText(d, TrUi("<Search contact>", "<Chercher contact>"));
    ShowRecord(d);
  }
  d.Focus(kTabs);
}

void ContactsHandler::ShowRecord(DialogHost& d) {
  int row = d.Lists()->ListSelected(kList);
  if (row < 0) return;
  ContactsData data;
  if (Read(data)) ShowRecord(d, data);
}

void ContactsHandler::ShowRecord(DialogHost& d, const ContactsData& data) {
  int row = d.Lists()->ListSelected(kList);
  if (row < 0 || row >= data.Count()) return;  // the file shrank behind the window's back
  Contact c = data.At(row);
  d.SetText(kName, c.name);
  d.SetText(kPhone, c.phone);
  d.SetText(kEmail, c.email);
  d.SetText(kWeb, c.web);
  d.StatusBar()->SetStatusPart(kStatus, 1, Indicator(row + 1));
}

Contact ContactsHandler::Boxes(DialogHost& d) { return {d.Text(kName), d.Text(kPhone), d.Text(kEmail), d.Text(kWeb)}; }

void ContactsHandler::Save(DialogHost& d) {
  ContactsData data;
  if (!Read(data)) return;
  Contact c = DecodeContact(EncodeContact(Boxes(d)).data());
  AddContact(data, c);
  if (!Write(data)) return;
  names_.push_back(c.name);
  d.Lists()->AddListRow(kList, c.name);
  d.StatusBar()->SetStatusPart(kStatus, 0, Tr("Contact added...", "Contact ajouté..."));
}

template <typename InPlace>
void ContactsHandler::ShowChange(DialogHost& d, const ContactsData& data, bool listed, int row, InPlace inPlace) {
  d.Lists()->HoldListDrawing(kList, true);
  if (listed) inPlace();
  else FillList(d, data);
  d.Lists()->SelectListRow(kList, row);
  d.Lists()->SetListTopRow(kList, std::max(row, 0));
  d.Lists()->HoldListDrawing(kList, false);
  d.StatusBar()->SetStatusPart(kStatus, 1, "# New");
  ShowRecord(d, data);
}

// Modify and Delete change the one row; a list that no longer shows the file (changed behind
// the window's back) is filled anew from what was written.
void ContactsHandler::Modify(DialogHost& d) {
  int row = d.Lists()->ListSelected(kList);
  if (row < 0) return;
  ContactsData data;
  if (!Read(data) || row >= data.Count()) return;
  bool listed = ListShows(data);
  ModifyContact(data, row, Boxes(d));
  if (!Write(data)) return;
  ShowChange(d, data, listed, row, [&] {
    names_[size_t(row)] = data.Name(row);
    d.Lists()->SetListRow(kList, row, names_[size_t(row)]);
  });
  d.StatusBar()->SetStatusPart(kStatus, 0, Tr("Contact updated...", "Contact mis à jour..."));
}

void ContactsHandler::Delete(DialogHost& d) {
  int row = d.Lists()->ListSelected(kList);
  if (row < 0) return;
  ContactsData data;
  if (!Read(data) || row >= data.Count()) return;
  bool listed = ListShows(data);
  DeleteContact(data, row);
  if (!Write(data)) return;
  ShowChange(d, data, listed, row - 1, [&] {
    names_.erase(names_.begin() + row);
    d.Lists()->DeleteListRow(kList, row);
  });
  d.StatusBar()->SetStatusPart(kStatus, 0, Tr("Contact erased...", "Contact suprrimé..."));
}

void ContactsHandler::Search(DialogHost& d) {
  int row = FindContact(names_, d.Text(kSearch));
  if (row < 0) return;
  d.Lists()->SelectListRow(kList, row);
  ShowRecord(d);
}

void ContactsHandler::SetSearchText(DialogHost& d, const std::string& text) {
  // The flag covers only the SetText call. The change notice it raises is ignored, and the one
  // search follows below, after the flag is down.
  settingSearch_ = true;
  d.SetText(kSearch, text);
  settingSearch_ = false;
  Search(d);  // a change by the window searches as typing does
}

void ContactsHandler::OnCommand(DialogHost& d, int id) {
  switch (id) {
    case kEscape: d.Close(kIdCancel); break;
    case kSave: Save(d); break;
    case kModify: Modify(d); break;
    case kDelete: Delete(d); break;
    default: break;
  }
}

void ContactsHandler::OnNotify(DialogHost& d, int id, int code) {
  if (id == kTabs && code == kTabSelChange) SwitchView(d, d.SelectedTab(kTabs));
  else if (id == kList && code == kListSelChange) ShowRecord(d);
  else if (id == kSearch && code == kEditSetFocus) SetSearchText(d, "");
  else if (id == kSearch && code == kEditChange && !settingSearch_) Search(d);
}

void ContactsHandler::OnDestroy(DialogHost&) {
  Tool().Gone();
}

}  // namespace

DialogLayout ContactsLayout() {
  RowStyle buttons{kTahoma8Bold, ColorRole::kButton};
  RowStyle fields{kTahoma8Bold, ColorRole::kInput};
  RowStyle plain{kTahoma8, ColorRole::kButton};
  DialogLayout l;
  l.caption = "Contacts";
  l.pixels = true;
  // The client size of the narrow view: 255 - 6 = 249 and 275 - 29 = 246. The dividing line sits
  // at x 249, just past that edge, so it appears only in the wide view.
  l.width = kNarrowWidth - 6;
  l.height = kWindowHeight - 29;
  l.icon = "Contacts";
  l.inputText = ThemeColors().PageText;
  l.inputBack = ThemeColors().PageBack;
  l.controls = {
      EscapeRow(kEscape),
      Control(buttons, kStatus, ControlKind::kStatusBar, TrUi("Ready... ", "Prêt... "), {0, 0, 0, 0}),
      Control(buttons, kTabs, ControlKind::kTab, "", {5, 5, 240, 215}, kGroupStart),
      Control(plain, kPersonIcon, ControlKind::kIcon, "PERSON_ico", {18, 44, 16, 16}),
      Control(plain, kPhoneIcon, ControlKind::kIcon, "PHONE_ico", {18, 79, 16, 16}),
      Control(plain, kEmailIcon, ControlKind::kIcon, "EMAIL_ico", {18, 114, 16, 16}),
      Control(plain, kWebIcon, ControlKind::kIcon, "WWW_ico", {18, 149, 16, 16}),
      Control(fields, kName, ControlKind::kEdit, TrUi("Name", "Nom"), {40, 42, 192, 20}, kFlatBorder | kHover | kGroupStart),
      Control(fields, kPhone, ControlKind::kEdit, TrUi("Phone", "Téléphone"), {40, 77, 192, 20}, kFlatBorder | kHover),
      Control(fields, kEmail, ControlKind::kEdit, TrUi("E-mail", "Courriel"), {40, 112, 192, 20}, kFlatBorder | kHover),
      Control(fields, kWeb, ControlKind::kEdit, TrUi("Web", "Ouèbe"), {40, 147, 192, 20}, kFlatBorder | kHover),
      Control(buttons, kModify, ControlKind::kButton, TrUi("&Modify", "&Modifier"), {50, 180, 80, 22}, kHover),
      Control(buttons, kSave, ControlKind::kButton, TrUi("&Save", "&Sauver"), {95, 180, 80, 22}, kHover),
      Control(buttons, kDelete, ControlKind::kButton, TrUi("&Delete", "Su&pprimer"), {135, 180, 80, 22}, kHover),
      {kLine, ControlKind::kEtchedVerticalLine, "", 249, 5, 2, 215},
      Control(fields, kSearch, ControlKind::kEdit, TrUi("<Search contact>", "<Chercher contact>"), {255, 5, 180, 20},
              kFlatBorder | kHover | kGroupStart),
      Control(buttons, kList, ControlKind::kListBox, "", {255, 30, 180, 190}, kGroupStart),
      // Last, so that it lies under the fields it frames.
      Control(plain, kFrame, ControlKind::kGroupBox, "", {10, 32, 229, 181}),
  };
  return l;
}

void OpenContacts() { Tool().Open(); }

}  // namespace qm
