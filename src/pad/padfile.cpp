// The padfile paths of the open pad, the rules of their names, and the steps on the disk that
// open and save them.
#include "pad/padfile.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>

#include "base/text_rules.h"
#include "pad/archive.h"
#include "pad/pad.h"
#include "platform/platform.h"

namespace qm {

PadPaths& Pads() {
  static PadPaths paths;
  return paths;
}

static uint32_t LastError() { return Sys().kernel ? Sys().kernel->LastError() : 0; }

static bool Exists(const std::string& path) {
  uint32_t attributes = Sys().files->GetAttributes(path);
  // A folder with that name does not count as a file.
  return attributes != kInvalidAttributes && !(attributes & kAttrDirectory);
}

static Outcome Failed(const std::string& file) { return Outcome{false, LastError(), file}; }

void SplitPath(const std::string& path, std::string& folder, std::string& name) {
  size_t slash = path.rfind('\\');
  if (slash == std::string::npos) {
    folder.clear();
    name = path;
  } else {
    // The folder keeps its trailing backslash, so folder + name gives the path back and callers
    // can append a name directly.
    folder = path.substr(0, slash + 1);
    name = path.substr(slash + 1);
  }
}

std::string WorkingName(const std::string& fileName) {
  size_t dot = fileName.find('.');
  // my.notes.qmz gives "my." with its dot. A name without a dot gives an empty string, and the
  // paths built from it then end in the bare "qmn" or "qmz".
  return dot == std::string::npos ? std::string() : fileName.substr(0, dot + 1);
}

std::string RawPathFor(const std::string& padfilePath) {
  std::string folder, name;
  SplitPath(padfilePath, folder, name);
  return folder + WorkingName(name) + "qmn";
}

std::string ArchivePathFor(const std::string& rawPath) {
  std::string folder, name;
  SplitPath(rawPath, folder, name);
  return folder + WorkingName(name) + "qmz";
}

std::string SaveNameTakenBy(const std::string& padfilePath) {
  // Opening my.notes.qmz works on my.qmn, which is saved as my.qmz. If a my.qmz is already there,
  // it is another file that the save would replace, and its path is returned.
  std::string target = ArchivePathFor(RawPathFor(padfilePath));
  if (SameFileName(target, padfilePath) || !Exists(target)) return std::string();
  return target;
}

// The length is passed explicitly because the records are full of zero bytes, at which a plain C
// string would end.
std::string StoreImage() { return std::string(reinterpret_cast<const char*>(&Store()), sizeof(PadStore)); }

// Writes data to target through target + ".tmp"; false with the failing call's code.
static bool WriteThroughTemp(const std::string& target, const std::string& data, uint32_t& code) {
  FileSystem& fs = *Sys().files;
  const std::string temp = target + ".tmp";
  if (fs.WriteFile(temp, data) && fs.ReplaceFile(temp, target)) return true;
  // Read before the temporary file is deleted, as the deletion may set another code.
  code = LastError();
  fs.DeleteFile(temp);
  return false;
}

Outcome WriteRawRecordFile(const std::string& rawPath, const std::string& image) {
  uint32_t code = 0;
  if (WriteThroughTemp(rawPath, image, code)) return Outcome{true, 0, ""};
  FileSystem& fs = *Sys().files;
  // Rewriting in place is tried only on a file that already has the full 1,638,800 bytes. A
  // missing file or one of another size is left alone.
  if (fs.FileSize(rawPath) == int64_t(sizeof(PadStore)) && fs.WriteFile(rawPath, image)) return Outcome{true, 0, ""};
  // The first failure tells why: the rewrite in place is only a rescue.
  return Outcome{false, code, rawPath};
}

Outcome WriteNewRawRecordFile(const std::string& rawPath) {
  std::string image(sizeof(PadStore), '\0');
  // The first byte of each record is its slot: note 2 starts at offset 32776 and gets 2. The
  // remaining zeros make each note empty and normal.
  for (int i = 0; i < kNoteCount; ++i) image[size_t(i) * kRecordSize] = char(i + 1);
  uint32_t code = 0;
  if (WriteThroughTemp(rawPath, image, code)) return Outcome{true, 0, ""};
  return Outcome{false, code, rawPath};
}

PadPacker::PadPacker(const std::string& rawPath) : rawPath_(rawPath) {
  // The store is copied before the task starts, so later changes to the notes cannot reach the
  // bytes being packed.
  pad_.data = StoreImage();
  pad_.packing = zip::Error::kZlib;  // until the packing says otherwise: it may not finish
  packing_.Run([this] { pad_.packing = PackPadMember(rawPath_, pad_.data, pad_.packed); });
}

const PackedPad& PadPacker::Packed() {
  // The task fills pad_ on its own, so it may be read only after this wait.
  packing_.Wait();
  return pad_;
}

Archived ArchivePad(const std::string& rawPath, RawFile after, const PackedPad* packed,
                    const std::string& unreadablePadfile) {
  Archived result;
  std::string folder, name;
  SplitPath(rawPath, folder, name);
  result.padfileName = WorkingName(name) + "qmz";
  const std::string archive = folder + result.padfileName;
  // Takes the code of the latest failing call, so it has to be called before any other system
  // call.
  auto fail = [&](const std::string& file) {
    result.error = LastError();
    result.file = file;
  };
  if (!BeginArchiveWork()) {
    fail(rawPath);
  } else {
    FileSystem& fs = *Sys().files;
    uint32_t attributes = fs.GetAttributes(archive);
    // A read-only padfile could refuse to be replaced by the new archive, so the attribute is
    // cleared first.
    if (attributes != kInvalidAttributes && (attributes & kAttrReadOnly))
      fs.SetAttributes(archive, attributes & ~kAttrReadOnly);
    // A copy is kept only if the unreadable padfile is the very one this save replaces. If the
    // copy to .bad fails, the save stops with the padfile's contents untouched.
    bool keep = !unreadablePadfile.empty() && SameFileName(unreadablePadfile, archive) && Exists(archive);
    if (keep && !fs.CopyFile(archive, archive + ".bad")) {
      fail(archive + ".bad");
    } else {
      result.keptUnreadable = keep;
      // With packed given, the archive is made from the bytes in memory. Without it AddToArchive
      // reads rawPath, so that file must already be on disk.
      bool added = packed ? AddPackedToArchive(rawPath, archive, packed->data, packed->packing, packed->packed)
                          : AddToArchive(rawPath, archive);
      if (!added) {
        fail(archive);
      } else {
        // The raw file goes only after the archive is in place, so one of the two holds the notes
        // at any moment. A failed deletion does not make the save fail.
        if (after == RawFile::kDelete) fs.DeleteFile(rawPath);
        result.ok = true;
      }
    }
  }
  EndArchiveWork();
  return result;
}

struct PadExtraction::Writing {
  std::string target;
  bool written = false;
  uint32_t error = 0;
  std::exception_ptr crash;  // a test's simulated crash, rethrown where the caller waits
  // Declared last and so destroyed first: its wait ends before the fields the task writes to are
  // gone.
  TaskGroup task;
};

ExtractionBuffer::ExtractionBuffer() {
  buffer_.reserve(size_t(kRawFileSize));
  if (Sys().kernel) task_.Run([this] { Sys().kernel->BringIn(&buffer_[0], buffer_.capacity()); });
}

std::string ExtractionBuffer::Take() {
  // The task works on the buffer's own memory, so it must be done before the buffer is moved out.
  task_.Wait();
  return std::move(buffer_);
}

PadExtraction::PadExtraction(const std::string& padfilePath, std::string buffer) {
  result_.image = std::move(buffer);
  MemberRead read;
  std::string target;
  if (BeginArchiveWork() && ReadForExtraction(padfilePath, result_.image, read, target)) {
    result_.stamp = StampOfRead(padfilePath, read.archiveSize, read.crc);
    // Stands ready for a failed write: Finish clears it on success and otherwise leaves it to name
    // the padfile.
    result_.file = padfilePath;
    writing_ = std::make_unique<Writing>();
    writing_->target = std::move(target);
    Writing* w = writing_.get();
    // The task reads the image through this pointer while the caller goes on, so the image must
    // stay unchanged until Finish has waited.
    const std::string* image = &result_.image;
    w->task.Run([w, image] {
      try {
        w->written = WriteExtraction(w->target, *image);
        // The code is taken inside the task, right after the failing call, and handed over through
        // w.
        if (!w->written) w->error = LastError();
      } catch (...) {
        w->crash = std::current_exception();
      }
    });
  } else {
    result_.error = LastError();
    result_.file = padfilePath;
  }
  EndArchiveWork();
}

PadExtraction::~PadExtraction() = default;  // a write still running is waited for by its group

Extracted PadExtraction::Finish() {
  // Without a Writing the constructor has already failed, and result_ carries its error as it is.
  if (writing_) {
    writing_->task.Wait();
    // Moved into a local so that it is freed even when the next line throws.
    const std::unique_ptr<Writing> w = std::move(writing_);
    if (w->crash) std::rethrow_exception(w->crash);
    result_.ok = w->written;
    if (result_.ok) {
      result_.file.clear();
    } else {
      result_.error = w->error;
      // A failed write gives no image, so the caller never goes on with notes whose raw file is
      // not there.
      result_.image.clear();
    }
  }
  // Moves the result out, so Finish is meant to be called once.
  return std::move(result_);
}

Extracted ExtractPad(const std::string& padfilePath) { return PadExtraction(padfilePath).Finish(); }

LoadedPad LoadRawRecordFile(const std::string& rawPath, const std::string* image) {
  LoadedPad result;
  std::string read;
  if (!image) {
    if (!Sys().files->ReadFile(rawPath, read, kRawFileSize)) {
      result.error = LastError();
      result.file = rawPath;
      return result;
    }
    image = &read;
  }
  const size_t size = std::min(image->size(), size_t(kRawFileSize));
  // Less than one whole record is refused before the first WriteNote, so the store still holds
  // what it had.
  if (size < size_t(kRecordSize)) {
    result.error = kErrorInvalidData;
    result.file = rawPath;
    return result;
  }
  // Whole records only, each text field already ending in its terminator: then the store is the
  // file's bytes, and its image need not be taken again.
  bool exact = image->size() == size_t(kRawFileSize);
  for (int n = 1; n <= kNoteCount; ++n) {
    NoteRecord record{};
    size_t offset = size_t(n - 1) * kRecordSize;
    // A file of 70000 bytes holds two whole records (65552 bytes). Notes 1 and 2 come from it, the
    // 4448 bytes left over are dropped, and notes 3 to 50 become empty with their own number as
    // slot.
    if (offset + kRecordSize <= size) {
      std::memcpy(&record, image->data() + offset, kRecordSize);
      // Has to look at the last byte before the next line sets it to zero, or a changed record
      // would pass as exact.
      exact = exact && record.text[kTextFieldSize - 1] == 0;
      record.text[kTextFieldSize - 1] = 0;
    } else {
      record.slot = uint8_t(n);
    }
    WriteNote(n, record);
  }
  result.records = int(size / kRecordSize);
  result.exact = exact;
  result.ok = true;
  return result;
}

WorkingCopy CompareWorkingCopy(const std::string& padfilePath, const std::string& rawPath) {
  FileSystem& fs = *Sys().files;
  std::string raw;
  // A raw file that is missing or cannot be read leaves nothing to choose between, so the padfile
  // is not even opened.
  if (fs.FileSize(rawPath) < 0 || !fs.ReadFile(rawPath, raw, kRawFileSize + 1)) return WorkingCopy::kNone;
  std::string member;
  if (ReadPadMember(padfilePath, member) != 0) return WorkingCopy::kUnreadablePadfile;
  // Compares all bytes and the length. An equal raw file holds nothing the padfile lacks.
  return member == raw ? WorkingCopy::kNone : WorkingCopy::kDiffers;
}

Outcome SetWorkingCopyAside(const std::string& rawPath) {
  const std::string old = rawPath + ".old";
  // The rename takes the place of an .old file from an earlier time, so only the latest one set
  // aside is kept.
  if (Sys().files->ReplaceFile(rawPath, old)) return Outcome{true, 0, ""};
  return Failed(old);
}

}  // namespace qm
