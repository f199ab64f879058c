// The working journal: the note records typed or changed since the pad was last saved or
// opened, kept in a small file beside the raw record file so that a crash loses nothing typed.
// Only whole records go in, so every note operation is journalled by the same rule as typing.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "base/workers.h"
#include "pad/pad.h"

namespace qm {

// Little-endian words: magic "QMJN", version, CRC-32 of the base image, entry count; then per
// entry its note number (1-50, ascending) and the whole record; then the CRC-32 of all that
// precedes. A reader takes at most kMaxJournalBytes + 1 bytes of the file.
constexpr uint32_t kJournalVersion = 1;
constexpr size_t kJournalHeaderSize = 16;
constexpr size_t kJournalEntrySize = 4 + kRecordSize;
constexpr size_t kMaxJournalBytes = kJournalHeaderSize + kNoteCount * kJournalEntrySize + 4;

// folder + working name + "qmj": Work.qmn -> Work.qmj.
std::string JournalPathFor(const std::string& rawPath);

// The pad as last saved or opened: the raw record image and its CRC-32 (taken once here, not
// at every journal write; it is the pad member's CRC in a padfile holding that image).
struct JournalBase {
  JournalBase() = default;
  explicit JournalBase(std::string image);
  // An image whose CRC-32 is known already (a member's, checked by its extraction).
  JournalBase(std::string image, uint32_t crc) : image(std::move(image)), crc(crc) {}
  std::string image;
  uint32_t crc = 0;
};

// The journal file's bytes for the records of now that differ from the base (a record the
// base does not hold whole counts as differing). Empty when none differs. A memcmp per
// record, then a copy and a CRC-32 of the changed ones only.
std::string JournalBytes(const JournalBase& base, const PadStore& now);

// Writes the journal through path + ".tmp" and a replace, so a crash or failure at any point
// leaves the previous journal whole; the temp file is deleted after a failure. Empty bytes
// delete the journal (one that is not there is no failure). False with the failing call's
// code in Kernel::LastError. Touches only Sys().files and Sys().kernel: fit for a worker.
bool WriteJournal(const std::string& path, const std::string& bytes);

struct JournalEntry {
  int note;  // 1-50
  NoteRecord record;
};

// A journal as read: ok only when every check passed; otherwise it holds no entries.
struct Journal {
  bool ok = false;
  uint32_t baseCrc = 0;
  std::vector<JournalEntry> entries;  // ascending note numbers
};

// Reads journal bytes from outside: anything wrong (magic, version, sizes, a note number
// outside 1-50 or not above the one before, the trailing CRC, bytes after it) gives a journal
// that is not ok. Each record's text field comes back terminated, as the store keeps it.
Journal ReadJournal(const std::string& bytes);

// Whether applying the journal would change the store.
bool JournalHoldsChanges(const Journal& journal, const PadStore& current);
// Puts the journal's records into the store; a journal that is not ok changes nothing.
void ApplyJournal(const Journal& journal, PadStore& store);

// Writes journals off the caller's thread, one at a time and in the order given: a write never
// overtakes a later one, so the file never goes back to older notes. Bytes handed in while a
// write runs replace any still waiting (only the newest matters). Wait() returns once
// everything handed in is on disk or failed; a save deletes the journal through it (empty
// bytes), or waits before it deletes it, so no write still running brings it back.
class JournalWriter {
 public:
  JournalWriter() = default;
  JournalWriter(const JournalWriter&) = delete;
  JournalWriter& operator=(const JournalWriter&) = delete;
  ~JournalWriter() { Wait(); }

  void Write(const std::string& path, std::string bytes);
  void Wait();
  // The failing call's code of the last write done; 0 when it worked or none was done.
  uint32_t LastFailure();

 private:
  void Drain();
  std::mutex lock_;
  bool running_ = false;  // a task is draining: guarded by lock_
  bool waiting_ = false;  // path_ and bytes_ hold a write not yet started
  std::string path_, bytes_;
  uint32_t failure_ = 0;
  TaskGroup tasks_;  // last: waited for before the rest goes
};

}  // namespace qm
