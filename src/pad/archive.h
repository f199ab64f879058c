// Padfile archives: whole-archive rewrites and single-member extraction, built on the program's
// own ZIP codec and reaching files, the clock and error codes only through Sys().files and
// Sys().kernel.
#pragma once

#include <cstdint>
#include <string>

#include "pad/zip_codec.h"

namespace qm {

// Windows error codes the library sets itself (beside those of platform.h).
constexpr uint32_t kErrorInvalidFunction = 1;  // a work call outside BeginArchiveWork/EndArchiveWork
constexpr uint32_t kErrorNotEnoughMemory = 8;  // zlib could not get its memory
constexpr uint32_t kErrorCrc = 23;            // the written archive did not read back intact
constexpr uint32_t kErrorFileExists = 80;     // extraction would overwrite the archive itself

// Largest archive ExtractFromArchive reads (and file AddToArchive packs): 64 MB.
constexpr uint64_t kMaxArchiveBytes = 64ull * 1024 * 1024;

// Every archiving or extraction is one piece of work: BeginArchiveWork, the one work call
// (skipped when BeginArchiveWork failed), EndArchiveWork. A work call outside it fails with
// kErrorInvalidFunction. Every failure leaves a Windows error code for Kernel::LastError: the
// system's own code when a file call failed.

// False when there is no platform to work on.
bool BeginArchiveWork();
void EndArchiveWork();

// Makes archive a ZIP holding file under its bare name (no folder part), deflated and stamped
// with the platform's local time. The whole archive is rewritten: written to archive + ".tmp",
// flushed, read back and checked (parse and CRC-32), then renamed over archive. False on
// failure: the temporary file is deleted and archive is left as it was.
bool AddToArchive(const std::string& file, const std::string& archive);

// AddToArchive in two halves, for a caller that already holds the file's bytes (it has just
// written them) and packs them while the file goes to disk. PackPadMember only computes: it
// packs and inflates the result again to compare (kCrcMismatch when it differs);
// AddPackedToArchive then writes, flushes, reads back, checks against the packed bytes and
// data's CRC-32 and renames as AddToArchive does, with the same results and error codes.
zip::Error PackPadMember(const std::string& file, const std::string& data, std::string& packed);
bool AddPackedToArchive(const std::string& file, const std::string& archive, const std::string& data,
                        zip::Error packing, const std::string& packed);

// Extracts the pad's member of archive (an untrusted file, see ReadPadMember) beside it. The output name
// never comes from the archive: it is archive's folder + its working name (its file name up to
// and including the first ".") + "qmn", so C:\Pads\Work.qmz gives C:\Pads\Work.qmn and
// my.notes.qmz gives my.qmn. A relative archive path is taken against the current directory.
// Written through a temporary file and renamed into place. False on failure, with no output
// file written: kErrorFileTooLarge for an archive above kMaxArchiveBytes or a
// member whose header says it is above one raw record file (1,638,800 bytes);
// kErrorInvalidData for anything that is not a valid ZIP with a pad member (bad structure,
// a stream that inflates past its header's size, CRC mismatch, unsupported method,
// encryption, ZIP64, no member or no way to choose one); kErrorFileExists when the
// output name is the archive's own (an archive named "Work.qmn").
bool ExtractFromArchive(const std::string& archive);
// The same, also giving the bytes written (empty on failure), so they need not be read again.
bool ExtractFromArchive(const std::string& archive, std::string& content);
// The same, also giving what was read of the archive: its size and the member's CRC-32 from the
// central directory (the written bytes have that CRC: the extraction checks it).
struct MemberRead {
  int64_t archiveSize = -1;
  uint32_t crc = 0;
};
bool ExtractFromArchive(const std::string& archive, std::string& content, MemberRead& read);
// The same in two halves, for a caller that goes on with the bytes while they are written:
// ReadForExtraction reads and checks the member and names the output (target), with the same
// failures but writing nothing; WriteExtraction then writes content there, through a temporary
// file, needing no BeginArchiveWork (it may run on a worker).
bool ReadForExtraction(const std::string& archive, std::string& content, MemberRead& read, std::string& target);
bool WriteExtraction(const std::string& target, const std::string& content);

// The member of an archive's entries that holds the pad: the file member whose bare name is
// rawName (letter case ignored), else the only file member of a plausible size (one record to
// one raw record file); -1 when there is none or no way to choose.
int ChoosePadMember(const zip::Reader& reader, const std::string& rawName);

// Reads the pad's member of a padfile into content without writing anything. 0 on success,
// else the Windows error code (kErrorFileTooLarge only when the archive or the member's header
// is too large; a corrupt member is kErrorInvalidData).
uint32_t ReadPadMember(const std::string& archive, std::string& content);
uint32_t ReadPadMember(const std::string& archive, std::string& content, MemberRead& read);

// The name ExtractFromArchive writes for an archive path (folder + working name + "qmn").
std::string ExtractedNameFor(const std::string& archive);

}  // namespace qm
