// The program's ZIP codec on zlib: reads an untrusted archive held in memory and writes a
// standard archive of deflated members. Pure: no platform calls, no files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm::zip {

// Every outcome of reading or writing; kOk is the only success.
enum class Error {
  kOk = 0,
  kNoEndRecord,        // no end-of-central-directory record: not a ZIP archive
  kTruncated,          // a record or a member's data reaches past the end of the archive
  kBadSignature,       // a central or local header lacks its signature
  kBadHeader,          // header fields that contradict each other or the archive
  kMultiDisk,          // a split or spanned archive
  kZip64,              // needs the ZIP64 extensions (refused)
  kEncrypted,          // an encrypted member (refused)
  kUnsupportedMethod,  // a compression method other than stored (0) or deflated (8)
  kBadData,            // the deflate stream is corrupt or ends early
  kSizeMismatch,       // the data gives another size than the header says
  kCrcMismatch,        // the data's CRC-32 differs from the header's
  kTooLarge,           // uncompressed size above the caller's limit
  kNoMember,           // no such member (or no file member at all)
  kNotRepresentable,   // writer: a member or archive too large for ZIP without ZIP64
  kZlib,               // zlib failed (out of memory)
};

// A short English description of an error ("CRC-32 mismatch"), for messages and tests.
const char* ErrorText(Error error);

// CRC-32 as ZIP uses it (zlib's crc32).
uint32_t Crc32(std::string_view data);

// MS-DOS date (high 16 bits) and time (low 16 bits) as ZIP headers store them. The year is
// clamped to 1980..2107; seconds are kept in steps of two.
uint32_t DosDateTime(int year, int month, int day, int hour, int minute, int second);

// One member as the central directory describes it.
struct Entry {
  std::string name;  // raw bytes of the stored name; never used as a path by the program
  uint16_t versionNeeded = 0;
  uint16_t flags = 0;
  uint16_t method = 0;
  uint32_t dosDateTime = 0;
  uint32_t crc = 0;
  uint32_t compressedSize = 0;
  uint32_t uncompressedSize = 0;
  uint32_t externalAttributes = 0;
  uint32_t localHeaderOffset = 0;
  // A folder entry: the name ends in "/" (or "\"), or an empty member with the DOS
  // directory attribute.
  bool IsDirectory() const;
};

// Reads an archive held in memory. The archive's bytes must outlive the reader. Nothing in
// the input is trusted: every offset and length is checked against the buffer, and sizes
// from headers never cause an allocation above the caller's limit.
class Reader {
 public:
  // Finds the end record (archive comments up to 65535 bytes), then parses the whole central
  // directory. On an error the reader holds no entries.
  Error Open(std::string_view archive);

  const std::vector<Entry>& entries() const { return entries_; }
  std::string_view comment() const { return comment_; }
  // Index of the first entry that is not a directory, or -1 when there is none.
  int FirstFile() const;

  // Uncompresses member index into out (replacing its content) and checks its size and
  // CRC-32 against the central directory. Refuses with kTooLarge before inflating when the
  // header's size exceeds limit, and stops inflating as soon as the output would exceed it.
  // Checks the local header and, when the member has one, its data descriptor (with or
  // without signature, 32- or 64-bit sizes). On an error out is left empty.
  Error Extract(size_t index, size_t limit, std::string& out) const;

 private:
  Error LocateData(const Entry& entry, size_t& dataOffset) const;
  std::string_view archive_;
  std::string_view comment_;
  size_t centralOffset_ = 0;  // where member data must end
  std::vector<Entry> entries_;
};

// One member to write: its stored name and its bytes.
struct Member {
  std::string_view name;
  std::string_view data;
};

// Writes a standard ZIP archive of the members, in order, into out (replacing its content):
// local headers, data deflated raw by zlib at level 6 (a member that would not shrink is
// stored), central directory, end record. Version needed 20, no data descriptors, no extra
// fields, every member stamped with dosDateTime. Refuses with kNotRepresentable what would
// need ZIP64 (a member or the archive of 4 GB or more, more than 65534 members) and names
// longer than 65535 bytes; on an error out is left empty.
Error Write(const std::vector<Member>& members, uint32_t dosDateTime, std::string& out);

}  // namespace qm::zip
