// Padfile archives: whole-archive rewrites and single-member extraction, each written through
// a temporary file in the target's folder and renamed into place.
#include "pad/archive.h"

#include "base/text_rules.h"
#include "pad/pad.h"
#include "pad/zip_codec.h"
#include "platform/platform.h"

namespace qm {

namespace {

bool gReady = false;

// Position just after the folder part of a path ("\", "/" or a drive's ":"), 0 when none.
size_t NameStart(const std::string& path) {
  size_t slash = path.find_last_of("\\/");
  if (slash != std::string::npos) return slash + 1;
  if (path.size() >= 2 && path[1] == ':') return 2;
  return 0;
}

// Fails with code as the error.
bool Fail(uint32_t code) {
  Sys().kernel->SetLastError(code);
  return false;
}

// Deletes a temporary file after a failure without losing the failure's error code.
void DropTemp(const std::string& temp) {
  uint32_t code = Sys().kernel->LastError();
  Sys().files->DeleteFile(temp);
  Sys().kernel->SetLastError(code);
}

uint32_t CodeFor(zip::Error error) {
  return error == zip::Error::kTooLarge ? kErrorFileTooLarge : kErrorInvalidData;
}

// Local time now, as ZIP stamps members.
uint32_t NowDosDateTime() {
  LocalTime t = Sys().kernel->LocalNow();
  return zip::DosDateTime(t.year, t.month, t.day, t.hour, t.minute, t.second);
}

// Writes data to target through target + ".tmp"; on failure the temporary file is gone and
// the error code is the failing call's.
bool WriteThroughTemp(const std::string& target, const std::string& data) {
  std::string temp = target + ".tmp";
  if (!Sys().files->WriteFile(temp, data) || !Sys().files->ReplaceFile(temp, target)) {
    DropTemp(temp);
    return false;
  }
  return true;
}

}  // namespace

std::string ExtractedNameFor(const std::string& archive) {
  size_t start = NameStart(archive);
  size_t dot = archive.find('.', start);
  std::string working = dot == std::string::npos ? std::string() : archive.substr(start, dot + 1 - start);
  return archive.substr(0, start) + working + "qmn";
}

bool BeginArchiveWork() {
  gReady = Sys().files != nullptr && Sys().kernel != nullptr;
  return gReady;
}

void EndArchiveWork() { gReady = false; }

zip::Error PackPadMember(const std::string& file, const std::string& data, std::string& packed) {
  if (data.size() > kMaxArchiveBytes) return zip::Error::kTooLarge;
  const std::string name = file.substr(NameStart(file));
  zip::Error written = zip::Write({{name, data}}, NowDosDateTime(), packed);
  if (written != zip::Error::kOk) return written;
  // Write has inflated every piece of the stream again and compared it with data; left to see
  // is that the archive reads back as one member of that name and size. The save compares the
  // member's CRC-32 with the bytes the raw record file got, and the file it wrote with these.
  zip::Reader reader;
  bool intact = reader.Open(packed) == zip::Error::kOk && reader.entries().size() == 1 &&
                reader.entries()[0].name == name && reader.entries()[0].uncompressedSize == data.size();
  return intact ? zip::Error::kOk : zip::Error::kCrcMismatch;
}

bool AddPackedToArchive(const std::string& file, const std::string& archive, const std::string& data,
                        zip::Error packing, const std::string& packed) {
  if (!gReady) return Sys().kernel ? Fail(kErrorInvalidFunction) : false;
  if (data.size() > kMaxArchiveBytes) return Fail(kErrorFileTooLarge);
  if (packing != zip::Error::kOk)
    return Fail(packing == zip::Error::kZlib          ? kErrorNotEnoughMemory
                : packing == zip::Error::kCrcMismatch ? kErrorCrc
                                                      : kErrorFileTooLarge);
  FileSystem& files = *Sys().files;
  const std::string name = file.substr(NameStart(file));

  // Write, flush, read back and check, then rename over the old archive.
  std::string temp = archive + ".tmp";
  if (!files.WriteFile(temp, packed)) {
    DropTemp(temp);
    return false;
  }
  std::string back;
  if (!files.ReadFile(temp, back, packed.size() + 1)) {
    DropTemp(temp);
    return false;
  }
  // The file holds the packed bytes, whose stream was inflated and compared when they were made;
  // that they were packed from data, the bytes the raw record file got, the member's CRC-32 and
  // size tell.
  zip::Reader reader;
  bool intact = back == packed && reader.Open(back) == zip::Error::kOk &&
                reader.entries().size() == 1 && reader.entries()[0].name == name &&
                reader.entries()[0].uncompressedSize == data.size() &&
                reader.entries()[0].crc == zip::Crc32(data);
  if (!intact) {
    Sys().kernel->SetLastError(kErrorCrc);
    DropTemp(temp);
    return false;
  }
  if (!files.ReplaceFile(temp, archive)) {
    DropTemp(temp);
    return false;
  }
  return true;
}

bool AddToArchive(const std::string& file, const std::string& archive) {
  if (!gReady) return Sys().kernel ? Fail(kErrorInvalidFunction) : false;
  FileSystem& files = *Sys().files;

  int64_t size = files.FileSize(file);
  if (size < 0) return false;
  if (uint64_t(size) > kMaxArchiveBytes) return Fail(kErrorFileTooLarge);
  std::string data;
  if (!files.ReadFile(file, data, kMaxArchiveBytes + 1)) return false;
  if (data.size() > kMaxArchiveBytes) return Fail(kErrorFileTooLarge);
  std::string packed;
  zip::Error packing = PackPadMember(file, data, packed);
  return AddPackedToArchive(file, archive, data, packing, packed);
}

int ChoosePadMember(const zip::Reader& reader, const std::string& rawName) {
  const std::vector<zip::Entry>& entries = reader.entries();
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].IsDirectory()) continue;
    const std::string& name = entries[i].name;
    if (SameFileName(name.substr(NameStart(name)), rawName)) return int(i);
  }
  int plausible = -1;
  for (size_t i = 0; i < entries.size(); ++i) {
    const zip::Entry& e = entries[i];
    if (e.IsDirectory() || e.uncompressedSize < uint32_t(kRecordSize) ||
        e.uncompressedSize > uint32_t(kRawFileSize))
      continue;
    if (plausible >= 0) return -1;  // two candidates: no way to tell which holds the notes
    plausible = int(i);
  }
  return plausible;
}

uint32_t ReadPadMember(const std::string& archive, std::string& content) {
  MemberRead read;
  return ReadPadMember(archive, content, read);
}

uint32_t ReadPadMember(const std::string& archive, std::string& content, MemberRead& read) {
  content.clear();
  read = MemberRead{};
  FileSystem& files = *Sys().files;
  int64_t size = files.FileSize(archive);
  if (size < 0) return Sys().kernel->LastError();
  if (uint64_t(size) > kMaxArchiveBytes) return kErrorFileTooLarge;
  std::string data;
  if (!files.ReadFile(archive, data, kMaxArchiveBytes + 1)) return Sys().kernel->LastError();
  if (data.size() > kMaxArchiveBytes) return kErrorFileTooLarge;

  zip::Reader reader;
  zip::Error opened = reader.Open(data);
  if (opened != zip::Error::kOk) return CodeFor(opened);
  std::string rawName = ExtractedNameFor(archive);
  rawName = rawName.substr(NameStart(rawName));
  int member = ChoosePadMember(reader, rawName);
  if (member < 0) return kErrorInvalidData;
  // Only a header that says so makes a member too large; a stream that inflates past what
  // its header says is corrupt.
  if (reader.entries()[size_t(member)].uncompressedSize > uint32_t(kRawFileSize))
    return kErrorFileTooLarge;
  zip::Error extracted = reader.Extract(size_t(member), size_t(kRawFileSize), content);
  if (extracted != zip::Error::kOk) return kErrorInvalidData;
  read.archiveSize = int64_t(data.size());
  read.crc = reader.entries()[size_t(member)].crc;
  return 0;
}

bool ExtractFromArchive(const std::string& archive, std::string& content) {
  MemberRead read;
  return ExtractFromArchive(archive, content, read);
}

bool ReadForExtraction(const std::string& archive, std::string& content, MemberRead& read, std::string& target) {
  content.clear();
  read = MemberRead{};
  target.clear();
  if (!gReady) return Sys().kernel ? Fail(kErrorInvalidFunction) : false;
  uint32_t code = ReadPadMember(archive, content, read);
  if (code != 0) return Fail(code);

  // An archive already named like its output ("Work.qmn") would be overwritten: refuse.
  target = ExtractedNameFor(archive);
  if (SameFileName(target, archive)) {
    content.clear();
    target.clear();
    return Fail(kErrorFileExists);
  }
  return true;
}

bool WriteExtraction(const std::string& target, const std::string& content) { return WriteThroughTemp(target, content); }

bool ExtractFromArchive(const std::string& archive, std::string& content, MemberRead& read) {
  std::string target;
  if (!ReadForExtraction(archive, content, read, target)) return false;
  if (!WriteExtraction(target, content)) {
    content.clear();
    return false;
  }
  return true;
}

bool ExtractFromArchive(const std::string& archive) {
  std::string content;
  return ExtractFromArchive(archive, content);
}

}  // namespace qm
