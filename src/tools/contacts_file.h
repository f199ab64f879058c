// "Contacts.dat": records of 316 bytes without header, in the order they were added.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qm {

constexpr int kContactSize = 316;
// Field widths; a text of the full width has no zero byte.
constexpr int kContactNameWidth = 50, kContactPhoneWidth = 15, kContactEmailWidth = 50, kContactWebWidth = 200;

struct Contact {
  std::string name, phone, email, web;
};

// The record's bytes (marker 1, each field zero-filled behind its text, cut at its width).
std::string EncodeContact(const Contact& contact);
// The fields of one record; record holds at least kContactSize bytes.
Contact DecodeContact(const char* record);

// The file's whole records; a stray tail shorter than a record is not part of them.
struct ContactsData {
  std::string bytes;
  int Count() const { return int(bytes.size() / kContactSize); }
  Contact At(int index) const { return DecodeContact(bytes.data() + size_t(index) * kContactSize); }
  std::string Name(int index) const;
  std::vector<std::string> Names() const;
};

// The seed record a new file starts with.
Contact SeedContact();

// "Contacts.dat" in the program folder.
std::string ContactsPath();

// Reads the whole records. False with the system's error code (2 when the file is missing).
bool ReadContacts(ContactsData& data, uint32_t& error);
// The first line of the error box for a ReadContacts error: the system's text, except for a
// file over the record limit, which is named as the contacts file it is.
std::string ContactsErrorText(uint32_t error);
// Replaces the file by data through a temporary file in the same folder, so that a failure
// leaves the old file whole. False with the error code of the failing call.
bool WriteContacts(const ContactsData& data, uint32_t& error);

// The changes, each on the data as read: Add appends behind the last whole record, Modify
// and Delete take a record index that must exist.
void AddContact(ContactsData& data, const Contact& contact);
void ModifyContact(ContactsData& data, int index, const Contact& contact);
void DeleteContact(ContactsData& data, int index);

// First index whose name holds text, letters A-Z compared without regard to case; an empty
// text matches the first name. -1 when none does.
int FindContact(const std::vector<std::string>& names, const std::string& text);

}  // namespace qm
