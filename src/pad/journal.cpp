// The working journal: its bytes, its write through a temporary file, its checked reading.
#include "pad/journal.h"

#include <cstring>
#include <string_view>
#include <utility>

#include "pad/padfile.h"
#include "pad/zip_codec.h"
#include "platform/platform.h"

namespace qm {

namespace {

constexpr char kMagic[4] = {'Q', 'M', 'J', 'N'};
constexpr uint32_t kErrorPathNotFound = 3;

void PutWord(std::string& out, uint32_t value) {
  // The shifts fix the order at low byte first whatever the machine's own order, and WordAt undoes
  // it: a count of 3 is stored as 03 00 00 00.
  const char bytes[4] = {char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
  out.append(bytes, 4);
}

uint32_t WordAt(const std::string& in, size_t at) {
  // Read as unsigned, since a plain char above 127 could turn negative and fill the higher bits.
  // Nothing is bounds-checked here: ReadJournal checks the sizes before it asks for a word.
  const auto* p = reinterpret_cast<const unsigned char*>(in.data() + at);
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

const char* Bytes(const NoteRecord& record) { return reinterpret_cast<const char*>(&record); }

bool SameRecord(const NoteRecord& a, const NoteRecord& b) {
  // Compares whole records, so bytes behind a text's terminating zero count as a difference too.
  return std::memcmp(&a, &b, sizeof(NoteRecord)) == 0;
}

// Keeps a failing call's code across the clean-up after it.
void DeleteKeepingError(const std::string& path) {
  // The deletion may set a code of its own, so the failure's code is taken before it and put back
  // after.
  uint32_t code = Sys().kernel->LastError();
  Sys().files->DeleteFile(path);
  Sys().kernel->SetLastError(code);
}

}  // namespace

std::string JournalPathFor(const std::string& rawPath) {
  std::string folder, name;
  SplitPath(rawPath, folder, name);
  // The working name ends at the first dot, so my.notes.qmn gives my.qmj.
  return folder + WorkingName(name) + "qmj";
}

JournalBase::JournalBase(std::string bytes) : image(std::move(bytes)), crc(zip::Crc32(image)) {}

std::string JournalBytes(const JournalBase& base, const PadStore& now) {
  int changed[kNoteCount];
  int count = 0;
  for (int n = 1; n <= kNoteCount; ++n) {
    size_t at = size_t(n - 1) * kRecordSize;
    const NoteRecord& record = now.notes[n - 1];
    // The size test comes first and keeps memcmp inside the image. With an empty base all 50 notes
    // count as changed.
    if (base.image.size() < at + kRecordSize || std::memcmp(base.image.data() + at, &record, kRecordSize) != 0)
      changed[count++] = n;
  }
  if (count == 0) return std::string();
  std::string out;
  // Two changed notes need 16 + 2 * 32780 + 4 = 65580 bytes, taken in one allocation.
  out.reserve(kJournalHeaderSize + size_t(count) * kJournalEntrySize + 4);
  out.append(kMagic, 4);
  PutWord(out, kJournalVersion);
  PutWord(out, base.crc);
  PutWord(out, uint32_t(count));
  for (int i = 0; i < count; ++i) {
    PutWord(out, uint32_t(changed[i]));
    out.append(Bytes(now.notes[changed[i] - 1]), kRecordSize);
  }
  // The CRC is computed before PutWord appends it, so it covers the header and the entries but not
  // itself.
  PutWord(out, zip::Crc32(out));
  return out;
}

bool WriteJournal(const std::string& path, const std::string& bytes) {
  FileSystem& fs = *Sys().files;
  const std::string temp = path + ".tmp";
  if (bytes.empty()) {
    // A temp file a crash left behind goes too; it is never read.
    if (fs.FileSize(temp) >= 0) fs.DeleteFile(temp);
    if (fs.DeleteFile(path)) return true;
    // Taken at once, because the FileSize call below may replace the code.
    uint32_t code = Sys().kernel->LastError();
    // Gone already is what was asked for.
    if (fs.FileSize(path) < 0 && (code == kErrorFileNotFound || code == kErrorPathNotFound)) return true;
    Sys().kernel->SetLastError(code);
    return false;
  }
  // The replace runs only after a complete write, so until then path still holds the previous
  // journal.
  if (fs.WriteFile(temp, bytes) && fs.ReplaceFile(temp, path)) return true;
  DeleteKeepingError(temp);
  return false;
}

Journal ReadJournal(const std::string& bytes) {
  Journal journal;
  // At least 20 bytes are needed before the header words and the trailing CRC can be read.
  if (bytes.size() < kJournalHeaderSize + 4 || bytes.size() > kMaxJournalBytes) return journal;
  if (std::memcmp(bytes.data(), kMagic, 4) != 0 || WordAt(bytes, 4) != kJournalVersion) return journal;
  const uint32_t count = WordAt(bytes, 12);
  // The count is bounded before it is used in the size, and the exact match rules out both a cut
  // file and extra bytes.
  if (count > uint32_t(kNoteCount) || bytes.size() != kJournalHeaderSize + count * kJournalEntrySize + 4) return journal;
  const size_t body = bytes.size() - 4;
  if (zip::Crc32(std::string_view(bytes.data(), body)) != WordAt(bytes, body)) return journal;
  journal.entries.resize(count);
  int previous = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const size_t at = kJournalHeaderSize + i * kJournalEntrySize;
    const uint32_t note = WordAt(bytes, at);
    // Starting from 0, this refuses note 0, repeats (3, 3) and steps back (3, 2). It also keeps
    // entry.note - 1 a valid index for JournalHoldsChanges and ApplyJournal.
    if (note <= uint32_t(previous) || note > uint32_t(kNoteCount)) {
      journal.entries.clear();
      return journal;
    }
    previous = int(note);
    JournalEntry& entry = journal.entries[i];
    entry.note = int(note);
    std::memcpy(&entry.record, bytes.data() + at + 4, kRecordSize);
    // ApplyJournal copies records straight into the store without WriteNote, so the terminator has
    // to be set here.
    entry.record.text[kTextFieldSize - 1] = 0;
  }
  journal.baseCrc = WordAt(bytes, 8);
  // Set last, so that each early return leaves the journal not ok.
  journal.ok = true;
  return journal;
}

bool JournalHoldsChanges(const Journal& journal, const PadStore& current) {
  if (!journal.ok) return false;
  for (const JournalEntry& entry : journal.entries)
    if (!SameRecord(entry.record, current.notes[entry.note - 1])) return true;
  return false;
}

void ApplyJournal(const Journal& journal, PadStore& store) {
  if (!journal.ok) return;
  for (const JournalEntry& entry : journal.entries) store.notes[entry.note - 1] = entry.record;
}

void JournalWriter::Write(const std::string& path, std::string bytes) {
  bool start;
  {
    std::lock_guard<std::mutex> hold(lock_);
    path_ = path;
    bytes_ = std::move(bytes);
    waiting_ = true;
    // Decided under the lock, so only one drain runs at a time. A drain already running picks up
    // the new bytes on its next round.
    start = !running_;
    running_ = true;
  }
  // Outside the lock: with no worker to be had, the task runs here and now.
  if (start) tasks_.Run([this] { Drain(); });
}

void JournalWriter::Drain() {
  struct Stopped {  // also when a write unwinds, so that the next Write starts a drain
    JournalWriter& w;
    bool done = false;
    ~Stopped() {
      if (done) return;
      std::lock_guard<std::mutex> hold(w.lock_);
      w.running_ = false;
      // What it was writing is not on disk as far as anyone knows.
      w.failure_ = kErrorWriteFault;
    }
  } stopped{*this};
  for (;;) {
    std::string path, bytes;
    {
      std::lock_guard<std::mutex> hold(lock_);
      // Looking for work and clearing running_ happen under one lock. A Write coming in between
      // could otherwise see a running drain that is about to leave, and its bytes would stay
      // unwritten.
      if (!waiting_) {
        running_ = false;
        // Keeps the destructor from reporting a failure, and from clearing running_ after a new
        // Write has already started the next drain.
        stopped.done = true;
        return;
      }
      path = std::move(path_);
      bytes = std::move(bytes_);
      waiting_ = false;
    }
    // Runs without the lock, so Write can hand in newer bytes without waiting for the disk.
    bool written = WriteJournal(path, bytes);
    uint32_t code = written ? 0 : Sys().kernel->LastError();
    std::lock_guard<std::mutex> hold(lock_);
    // Since 0 means success, a failed write that left no code is recorded as kErrorWriteFault.
    failure_ = written ? 0 : (code ? code : kErrorWriteFault);
  }
}

void JournalWriter::Wait() { tasks_.Wait(); }

uint32_t JournalWriter::LastFailure() {
  std::lock_guard<std::mutex> hold(lock_);
  return failure_;
}

}  // namespace qm
