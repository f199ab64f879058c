#include "tools/contacts_file.h"

#include <cstring>

#include "base/text_rules.h"
#include "platform/platform.h"
#include "ui/lang.h"
#include "ui/report.h"

namespace qm {

namespace {

// Byte 0 is the marker and each field starts where the one before it ends: 1 + 50 = 51, 51 + 15 =
// 66, 66 + 50 = 116, and 116 + 200 = 316, which is kContactSize. Changing a width moves every
// later offset and makes existing files unreadable.
constexpr int kNameAt = 1, kPhoneAt = 51, kEmailAt = 66, kWebAt = 116;
// Far beyond any address book; a larger file is refused rather than read in part and then
// written back short.
constexpr int64_t kMostContactsBytes = int64_t(kContactSize) * 100000;

void PutField(std::string& record, int at, int width, const std::string& text) {
  size_t n = std::min(text.size(), size_t(width));
  std::memcpy(&record[size_t(at)], text.data(), n);
}

std::string Field(const char* record, int at, int width) {
  const char* start = record + at;
  // The search stops at the field's width, since a full field runs straight into the next one.
  const void* zero = std::memchr(start, 0, size_t(width));
  return std::string(start, zero ? static_cast<const char*>(zero) : start + width);
}

}  // namespace

std::string EncodeContact(const Contact& c) {
  std::string record(kContactSize, '\0');
  record[0] = 1;
  PutField(record, kNameAt, kContactNameWidth, c.name);
  PutField(record, kPhoneAt, kContactPhoneWidth, c.phone);
  PutField(record, kEmailAt, kContactEmailWidth, c.email);
  PutField(record, kWebAt, kContactWebWidth, c.web);
  return record;
}

Contact DecodeContact(const char* record) {
  return {Field(record, kNameAt, kContactNameWidth), Field(record, kPhoneAt, kContactPhoneWidth),
          Field(record, kEmailAt, kContactEmailWidth), Field(record, kWebAt, kContactWebWidth)};
}

std::string ContactsData::Name(int index) const {
  return Field(bytes.data() + size_t(index) * kContactSize, kNameAt, kContactNameWidth);
}

std::vector<std::string> ContactsData::Names() const {
  std::vector<std::string> names;
  names.reserve(size_t(Count()));
  for (int i = 0; i < Count(); ++i) names.push_back(Name(i));
  return names;
}

Contact SeedContact() { return {"Test entry", "null", "null", "You can delete this entry..."}; }

std::string ContactsPath() { return Sys().kernel->ProgramFolder() + "Contacts.dat"; }

bool ReadContacts(ContactsData& data, uint32_t& error) {
  FileSystem& fs = *Sys().files;
  Kernel& k = *Sys().kernel;
  std::string path = ContactsPath();
  int64_t size = fs.FileSize(path);
  if (size > kMostContactsBytes) {
    error = kErrorFileTooLarge;
    return false;
  }
  std::string bytes;
  if (!fs.ReadFile(path, bytes, uint64_t(kMostContactsBytes))) {
    error = k.LastError();
    return false;
  }
  // Integer division drops the tail: 700 bytes become 2 * 316 = 632. Without this an appended
  // record would start off the 316-byte grid.
  bytes.resize(bytes.size() / kContactSize * kContactSize);
  data.bytes = std::move(bytes);
  return true;
}

std::string ContactsErrorText(uint32_t error) {
  // Not the padfile's "too large" text, which the system's code would give.
  if (error == kErrorFileTooLarge)
    return Tr("The contacts file is too large (over 100,000 contacts).",
              "Le fichier des contacts est trop gros (plus de 100 000 contacts).");
  return ErrorInfoText(error, "", "");
}

bool WriteContacts(const ContactsData& data, uint32_t& error) {
  FileSystem& fs = *Sys().files;
  Kernel& k = *Sys().kernel;
  std::string path = ContactsPath(), temp = path + ".tmp";
  if (!fs.WriteFile(temp, data.bytes) || !fs.ReplaceFile(temp, path)) {
    // Taken before the clean-up, because DeleteFile may set an error code of its own.
    error = k.LastError();
    fs.DeleteFile(temp);
    return false;
  }
  return true;
}

void AddContact(ContactsData& data, const Contact& contact) { data.bytes += EncodeContact(contact); }

void ModifyContact(ContactsData& data, int index, const Contact& contact) {
  // The new record has the old one's length, so no other record moves.
  data.bytes.replace(size_t(index) * kContactSize, kContactSize, EncodeContact(contact));
}

void DeleteContact(ContactsData& data, int index) { data.bytes.erase(size_t(index) * kContactSize, kContactSize); }

int FindContact(const std::vector<std::string>& names, const std::string& text) {
  for (size_t i = 0; i < names.size(); ++i)
    if (FindFoldedAscii(names[i], text) != std::string::npos) return int(i);
  return -1;
}

}  // namespace qm
