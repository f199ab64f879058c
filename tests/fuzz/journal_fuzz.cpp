// Fuzzes the journal reader. Random bytes rarely carry a right CRC, and a whole entry is 32 KB,
// so the first byte may ask for help: C5 takes the rest as a journal and makes its trailing CRC
// right; C6 builds a journal from a short description (a count byte, then per entry a note
// byte, a length byte and that many bytes of record, FF filling the whole record with them) and
// makes its CRC right. Any other first byte: the input is the journal as it is.
// Whatever the bytes, the reader gives a journal that is not ok and holds nothing, or one that
// obeys every rule, and then its entries written again against a base read back the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "pad/journal.h"
#include "pad/pad.h"
#include "pad/zip_codec.h"

namespace {

void Check(bool property) {
  if (!property) std::abort();
}

void PutWord(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(char(value >> (8 * i)));
}

uint32_t WordAt(const std::string& in, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(in[at + size_t(i)])) << (8 * i);
  return v;
}

void Seal(std::string& journal) {
  if (journal.size() < 4) return;
  const size_t body = journal.size() - 4;
  const uint32_t crc = qm::zip::Crc32(std::string_view(journal.data(), body));
  journal.resize(body);
  PutWord(journal, crc);
}

void Built(std::string_view in, std::string& out) {
  out.assign("QMJN", 4);
  PutWord(out, qm::kJournalVersion);
  PutWord(out, 0x1234ABCDu);
  PutWord(out, in.empty() ? 0 : uint8_t(in[0]));
  size_t at = 1;
  for (int entries = 0; at + 2 <= in.size() && entries <= qm::kNoteCount; ++entries) {
    const uint8_t note = uint8_t(in[at]), length = uint8_t(in[at + 1]);
    at += 2;
    std::string_view piece = in.substr(at, std::min<size_t>(length == 0xFF ? 16 : length, in.size() - at));
    at += piece.size();
    PutWord(out, note);
    // Doubling, not a loop per byte: each compare of a loop is traced.
    const size_t start = out.size(), record = size_t(qm::kRecordSize);
    out.append(piece);
    if (length == 0xFF && !piece.empty()) {
      while (out.size() - start < record) out.append(out, start, std::min(out.size() - start, record - (out.size() - start)));
    } else {
      out.append(record - piece.size(), '\0');
    }
  }
  PutWord(out, 0);
  Seal(out);
}

bool SameRecord(const qm::NoteRecord& a, const qm::NoteRecord& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Records of 32 KB: the stores live across inputs.
qm::PadStore& Scratch(int which) {
  static std::unique_ptr<qm::PadStore> stores[2] = {std::make_unique<qm::PadStore>(), std::make_unique<qm::PadStore>()};
  return *stores[which];
}

// The base image, in a buffer kept across inputs (a fresh megabyte maps fresh pages under ASan).
qm::JournalBase& BaseOf(const qm::PadStore& store) {
  static qm::JournalBase base;
  std::string image = std::move(base.image);
  image.assign(reinterpret_cast<const char*>(&store), sizeof store);
  base = qm::JournalBase(std::move(image));
  return base;
}

// Writing the journal's entries against a base and reading them back gives them again, with
// the base's CRC; applied, the journal holds no more changes.
void RoundTrip(const qm::Journal& j, const qm::PadStore& baseStore, const std::string& input) {
  qm::PadStore& now = Scratch(1);
  now = baseStore;
  qm::ApplyJournal(j, now);
  Check(!qm::JournalHoldsChanges(j, now));
  const qm::JournalBase& base = BaseOf(baseStore);
  const std::string again = qm::JournalBytes(base, now);
  const qm::Journal k = qm::ReadJournal(again);
  size_t kept = 0;
  for (const qm::JournalEntry& e : j.entries) {
    if (SameRecord(e.record, baseStore.notes[e.note - 1])) continue;  // no change: left out
    Check(kept < k.entries.size() && k.entries[kept].note == e.note && SameRecord(k.entries[kept].record, e.record));
    ++kept;
  }
  Check(kept == k.entries.size());
  Check(qm::JournalHoldsChanges(j, baseStore) == (kept > 0));
  if (kept == 0) {
    Check(again.empty());
    return;
  }
  Check(k.ok && k.baseCrc == qm::zip::Crc32(base.image));
  // Every entry kept and every text already terminated: the same entries, byte for byte.
  bool terminated = true;
  for (size_t i = 0; i < j.entries.size(); ++i)
    terminated = terminated && input[qm::kJournalHeaderSize + (i + 1) * qm::kJournalEntrySize - 1] == 0;
  if (kept == j.entries.size() && terminated) {
    const size_t body = input.size() - qm::kJournalHeaderSize - 4;
    Check(again.size() == input.size() && again.compare(qm::kJournalHeaderSize, body, input, qm::kJournalHeaderSize, body) == 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::string input;
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  if (size > 0 && data[0] == 0xC5) {
    input.assign(all.substr(1));
    Seal(input);
  } else if (size > 0 && data[0] == 0xC6) {
    Built(all.substr(1), input);
  } else {
    input.assign(all);
  }

  const qm::Journal j = qm::ReadJournal(input);
  if (!j.ok) {
    Check(j.entries.empty());
    return 0;
  }
  // What an ok journal is: its size, its rules, its fields.
  Check(input.size() == qm::kJournalHeaderSize + j.entries.size() * qm::kJournalEntrySize + 4);
  Check(input.size() <= qm::kMaxJournalBytes && j.entries.size() <= size_t(qm::kNoteCount));
  Check(input.compare(0, 4, "QMJN") == 0 && WordAt(input, 4) == qm::kJournalVersion);
  Check(j.baseCrc == WordAt(input, 8) && WordAt(input, 12) == j.entries.size());
  int previous = 0;
  for (size_t i = 0; i < j.entries.size(); ++i) {
    const qm::JournalEntry& e = j.entries[i];
    Check(e.note > previous && e.note <= qm::kNoteCount);
    previous = e.note;
    Check(e.record.text[qm::kTextFieldSize - 1] == 0);
    const size_t at = qm::kJournalHeaderSize + i * qm::kJournalEntrySize;
    Check(WordAt(input, at) == uint32_t(e.note));
    Check(std::memcmp(&e.record, input.data() + at + 4, qm::kRecordSize - 1) == 0);
  }

  // Against a base that differs in every journalled record (its slot byte turned), and against
  // an empty pad, where records equal to an empty note drop out.
  qm::PadStore& base = Scratch(0);
  std::memset(static_cast<void*>(&base), 0, sizeof base);
  for (const qm::JournalEntry& e : j.entries) {
    base.notes[e.note - 1] = e.record;
    base.notes[e.note - 1].slot = uint8_t(~e.record.slot);
  }
  RoundTrip(j, base, input);
  std::memset(static_cast<void*>(&base), 0, sizeof base);
  RoundTrip(j, base, input);
  return 0;
}
