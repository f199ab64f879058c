// Contacts.dat records built and read as the file's layout says (316 bytes: marker 1, then
// name 50, phone 15, e-mail 50, web 200, each zero-filled behind its text), independent of
// the program's own code.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "harness.h"

namespace e2e {

struct ContactRecord {
  std::string name, phone, email, web;
  bool operator==(const ContactRecord& o) const {
    return name == o.name && phone == o.phone && email == o.email && web == o.web;
  }
};

inline std::string RecordBytes(const ContactRecord& c) {
  std::string r(316, '\0');
  r[0] = 1;
  auto put = [&](size_t at, size_t width, const std::string& text) { r.replace(at, std::min(width, text.size()), text.substr(0, width)); };
  put(1, 50, c.name), put(51, 15, c.phone), put(66, 50, c.email), put(116, 200, c.web);
  return r;
}

// Contact i of a generated address book, unique by its number.
inline ContactRecord NumberedContact(int i) {
  std::string n = std::to_string(i);
  return {"Contact " + std::string(5 - std::min<size_t>(5, n.size()), '0') + n, "555-" + n, "c" + n + "@example.com",
          "https://c" + n + ".example/"};
}

inline std::string NumberedContacts(int count) {
  std::string bytes;
  bytes.reserve(size_t(count) * 316);
  for (int i = 1; i <= count; ++i) bytes += RecordBytes(NumberedContact(i));
  return bytes;
}

// Types a record into the Contacts window's four boxes.
inline bool FillContactBoxes(HWND dialog, const ContactRecord& r) {
  namespace cw = qm::contacts_window;
  return SetControlText(GetDlgItem(dialog, cw::kName), r.name) && SetControlText(GetDlgItem(dialog, cw::kPhone), r.phone) &&
         SetControlText(GetDlgItem(dialog, cw::kEmail), r.email) && SetControlText(GetDlgItem(dialog, cw::kWeb), r.web);
}

}  // namespace e2e
