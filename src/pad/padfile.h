// Padfiles: the paths of the open pad, the rules of their names, and the steps that open and
// save them on the disk. Each step takes what it works on and returns what it did; telling the
// user is the caller's part.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/workers.h"
#include "pad/padfile_stamp.h"
#include "pad/zip_codec.h"

namespace qm {

struct PadPaths {
  std::string padfilePath;  // full path of the padfile last opened or created
  std::string folder;       // folder of the padfile, with a trailing "\"
  std::string padfileName;  // file name of the padfile
  std::string rawPath;      // raw record file of the open pad; empty when none
  // A padfile that could not be read while the notes came from the raw record file beside
  // it; the first save over it keeps it as name + ".bad". Empty otherwise.
  std::string unreadablePadfile;
};
PadPaths& Pads();

// The rules of the names.
std::string WorkingName(const std::string& fileName);       // "my.notes.qmz" -> "my."
std::string RawPathFor(const std::string& padfilePath);     // folder + working name + "qmn"
std::string ArchivePathFor(const std::string& rawPath);     // folder + name to first "." + "qmz"
// Splits at the last "\": folder (with the "\") and file name.
void SplitPath(const std::string& path, std::string& folder, std::string& name);
// The other padfile that a padfile's save would replace: my.notes.qmz is saved as my.qmz, and
// a different my.qmz may be in its folder already. Empty when there is none.
std::string SaveNameTakenBy(const std::string& padfilePath);

constexpr const char* kPadFilter = "Quillmarks zipped Pad (*.qmz)|*.qmz|All Files (*.*)|*.*||";

// What a step on the disk did: ok, else the Windows error code of the call that failed and
// the file that call was about.
struct Outcome {
  bool ok = false;
  uint32_t error = 0;
  std::string file;
};

// The store's bytes, record after record: what a raw record file holds.
std::string StoreImage();

// Writes image into the raw record file through rawPath + ".tmp", so that a failing write
// leaves the previous raw record file whole. A full disk has no room for the copy, but the raw
// record file's own blocks take the notes again: rewritten in place, the edits are on disk for
// the next start to recover even when the padfile cannot be saved.
Outcome WriteRawRecordFile(const std::string& rawPath, const std::string& image);

// A new pad's raw record file, 50 empty notes numbered 1 to 50, through a temporary file: a
// half-written one beside an existing padfile of that name would later be offered as a newer
// working copy.
Outcome WriteNewRawRecordFile(const std::string& rawPath);

// A packing of the raw record file's bytes made while they were written.
struct PackedPad {
  std::string data, packed;
  zip::Error packing = zip::Error::kOk;
};

// Deflates the store's bytes for the padfile on the workers from the moment it is made, while
// the caller writes the raw record file: the flush waits on the disk, the deflating on the
// processors. The padfile is still written only after the raw record file is safely on disk,
// and only from these bytes, the ones the raw record file got.
class PadPacker {
 public:
  explicit PadPacker(const std::string& rawPath);
  const std::string& Data() const { return pad_.data; }
  // Waits for the packing.
  const PackedPad& Packed();

 private:
  std::string rawPath_;
  PackedPad pad_;
  TaskGroup packing_;  // last: waited for (also when a write unwinds) before the bytes go
};

// What becomes of the raw record file once its padfile is written.
enum class RawFile { kKeep, kDelete };

struct Archived : Outcome {
  std::string padfileName;      // the padfile written: the raw record file's working name + "qmz"
  bool keptUnreadable = false;  // unreadablePadfile was kept as name + ".bad" first
};

// Writes the raw record file into its padfile beside it (folder + working name + "qmz"), a
// read-only one included; from packed when given, the bytes the raw record file got and their
// packing. When unreadablePadfile is that padfile and exists it is first kept as name + ".bad",
// since another tool may still recover it; when that copy fails nothing is written. A failure
// leaves the old padfile and the raw record file as they were.
Archived ArchivePad(const std::string& rawPath, RawFile after, const PackedPad* packed = nullptr,
                    const std::string& unreadablePadfile = std::string());

struct Extracted : Outcome {
  std::string image;  // the bytes written to the raw record file; empty on failure
  // The padfile's stamp, from the bytes this extraction read (the member's CRC is the image's).
  PadfileStamp stamp;
};

// Writes the pad's member of a padfile beside it as its raw record file (RawPathFor).
Extracted ExtractPad(const std::string& padfilePath);

// Room for a raw record file, brought in on a worker: fresh memory of that size costs a
// millisecond of page faults under Wine, which then overlaps an open's checks before its read.
class ExtractionBuffer {
 public:
  ExtractionBuffer();
  ~ExtractionBuffer() { task_.Wait(); }
  ExtractionBuffer(const ExtractionBuffer&) = delete;
  ExtractionBuffer& operator=(const ExtractionBuffer&) = delete;
  std::string Take();  // empty, with the room; without any once taken

 private:
  std::string buffer_;
  TaskGroup task_;
};

// ExtractPad in two halves, so that an open fills the table from the member's bytes while the
// raw record file is written and flushed on a worker (the open's largest single cost). The
// constructor reads and checks the member; Finish waits for the file and gives what ExtractPad
// gives, a crash of the write included. Until Finish the caller keeps image() and changes no
// file: the write is the pad's only step on the disk meanwhile.
class PadExtraction {
 public:
  // buffer: memory to inflate into, e.g. an ExtractionBuffer's.
  explicit PadExtraction(const std::string& padfilePath, std::string buffer = std::string());
  ~PadExtraction();
  PadExtraction(const PadExtraction&) = delete;
  PadExtraction& operator=(const PadExtraction&) = delete;

  // The member was read: image() is its bytes; the write runs. Else Finish tells why.
  bool HasImage() const { return writing_ != nullptr; }
  const std::string& image() const { return result_.image; }
  Extracted Finish();

 private:
  struct Writing;
  Extracted result_;
  std::unique_ptr<Writing> writing_;
};

struct LoadedPad : Outcome {
  int records = 0;  // whole records read; from the next one on, the notes are empty
  bool exact = false;  // the store now holds the bytes read, byte for byte (StoreImage() == them)
};

// Fills the store from the raw record file, or from image when the caller holds its bytes:
// record n is note n, a record not there whole is an empty note numbered n, what lies past 50
// records is not read. A file without one whole record holds no notes (opening it as 50 empty
// ones would let the next save write them over the real notes): the store is left as it was
// and the load fails with kErrorInvalidData.
LoadedPad LoadRawRecordFile(const std::string& rawPath, const std::string* image = nullptr);

// A raw record file found beside a padfile when it is opened, against the padfile's member.
enum class WorkingCopy {
  kNone,               // none there, or the same notes
  kUnreadablePadfile,  // the padfile cannot be read: the raw record file is what there is
  kDiffers,            // other notes than the padfile's: never to be overwritten unasked
};
WorkingCopy CompareWorkingCopy(const std::string& padfilePath, const std::string& rawPath);

// Renames the raw record file to rawPath + ".old", over an older one.
Outcome SetWorkingCopyAside(const std::string& rawPath);

}  // namespace qm
