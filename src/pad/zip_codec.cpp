// ZIP reading and writing over zlib's raw deflate, with every input offset checked.
#include "pad/zip_codec.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "base/workers.h"

namespace qm::zip {

namespace {

constexpr uint32_t kLocalSignature = 0x04034b50;
constexpr uint32_t kCentralSignature = 0x02014b50;
constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kDescriptorSignature = 0x08074b50;

constexpr size_t kLocalSize = 30;
constexpr size_t kCentralSize = 46;
constexpr size_t kEndSize = 22;
constexpr size_t kMaxComment = 65535;

constexpr uint16_t kFlagEncrypted = 0x0001;
constexpr uint16_t kFlagDescriptor = 0x0008;
constexpr uint16_t kFlagStrongEncryption = 0x0040;
constexpr uint16_t kMethodStored = 0;
constexpr uint16_t kMethodDeflated = 8;
constexpr uint16_t kMethodAes = 99;
constexpr uint16_t kVersion20 = 20;  // also "made by": host 0 (MS-DOS), version 2.0
constexpr uint32_t kAttrArchive = 0x20;
constexpr uint32_t kAttrDirectory = 0x10;
constexpr int kDeflateLevel = 6;
constexpr int kRawWindowBits = -15;

// Raw deflate of n bytes into out (resized to what was written). With a dictionary (the 32 KB
// before the input) matches reach back into it; Z_SYNC_FLUSH ends on a byte boundary without
// a final block, so another stream can follow.
bool DeflateRaw(const char* in, size_t n, const char* dict, size_t dictSize, int flush, std::string& out) {
  z_stream s;
  std::memset(&s, 0, sizeof s);
  if (deflateInit2(&s, kDeflateLevel, Z_DEFLATED, kRawWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
  bool ok = !dict || deflateSetDictionary(&s, reinterpret_cast<const Bytef*>(dict), uInt(dictSize)) == Z_OK;
  const uLong bound = deflateBound(&s, uLong(n)) + 16;  // room for the flush marker
  out.resize(bound);
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in));
  s.avail_in = uInt(n);
  s.next_out = reinterpret_cast<Bytef*>(&out[0]);
  s.avail_out = uInt(bound);
  if (ok) {
    const int ret = deflate(&s, flush);
    ok = flush == Z_FINISH ? ret == Z_STREAM_END : ret == Z_OK && s.avail_in == 0;
  }
  out.resize(bound - s.avail_out);
  deflateEnd(&s);
  return ok;
}

constexpr size_t kWindow = 32768;
constexpr size_t kPieceSize = 384 * 1024;
constexpr size_t kMostPieces = 4;
// What an extraction inflates before handing it to a worker for its CRC-32.
constexpr size_t kCrcPiece = 256 * 1024;

// Whether a raw deflate stream, primed with dict, gives back exactly `in`: the whole stream
// and nothing after it for the last piece, a stream that goes on (no final block) for others.
bool InflatesTo(const std::string& stream, std::string_view in, std::string_view dict, bool last) {
  z_stream s;
  std::memset(&s, 0, sizeof s);
  if (inflateInit2(&s, kRawWindowBits) != Z_OK) return false;
  bool same = dict.empty() || inflateSetDictionary(&s, reinterpret_cast<const Bytef*>(dict.data()),
                                                   uInt(dict.size())) == Z_OK;
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
  s.avail_in = uInt(stream.size());
  size_t at = 0;
  int ret = Z_OK;
  while (same && ret == Z_OK) {
    char buffer[16384];
    s.next_out = reinterpret_cast<Bytef*>(buffer);
    s.avail_out = sizeof buffer;
    ret = inflate(&s, Z_NO_FLUSH);
    const size_t got = sizeof buffer - s.avail_out;
    same = got <= in.size() - at && std::memcmp(buffer, in.data() + at, got) == 0;
    at += got;
  }
  inflateEnd(&s);
  return same && at == in.size() && s.avail_in == 0 && ret == (last ? Z_STREAM_END : Z_BUF_ERROR);
}

// A piece of a member's bytes: deflated primed with the 32 KB before it, inflated again to
// compare, and its CRC-32 taken, each piece on a thread of its own.
struct Piece {
  std::string_view in, dict;
  bool last = false;
  std::string out;
  uint32_t crc = 0;
  Error result = Error::kZlib;
  void Run() {
    crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(in.data()), uInt(in.size())));
    const char* primer = dict.empty() ? nullptr : dict.data();
    if (!DeflateRaw(in.data(), in.size(), primer, dict.size(), last ? Z_FINISH : Z_SYNC_FLUSH, out)) return;
    result = InflatesTo(out, in, dict, last) ? Error::kOk : Error::kCrcMismatch;
  }
};

// The member's deflate stream appended to out at start, and its CRC-32. A large member is cut
// into pieces deflated at once, each after the first primed with the 32 KB before it and all
// but the last ended on a byte boundary without a final block: joined, they are one valid
// stream about as small as one made whole, in a fraction of the time (a full pad is 1.6 MB of
// text, deflated at every save). Every piece is inflated again and compared with its bytes, so
// a stream that would not give the member back is never written (kCrcMismatch).
Error DeflateMember(std::string_view data, std::string& out, size_t start, size_t& compressed, uint32_t& crc) {
  const size_t count = std::clamp<size_t>(data.size() / kPieceSize, 1, kMostPieces);
  std::vector<Piece> pieces(count);
  for (size_t i = 0; i < count; ++i) {
    const size_t from = data.size() * i / count, to = data.size() * (i + 1) / count;
    Piece& p = pieces[i];
    p.in = data.substr(from, to - from);
    p.dict = data.substr(from - std::min(from, kWindow), std::min(from, kWindow));
    p.last = i + 1 == count;
  }
  {
    TaskGroup group;
    for (size_t i = 0; i + 1 < count; ++i) group.Run([&p = pieces[i]] { p.Run(); });
    try {
      pieces.back().Run();
    } catch (...) {
      pieces.back().result = Error::kZlib;
    }
  }  // every piece has run
  out.resize(start);
  compressed = 0;
  crc = 0;
  for (const Piece& p : pieces) {
    if (p.result != Error::kOk) return p.result;
    out.append(p.out);
    compressed += p.out.size();
    crc = uint32_t(crc32_combine(crc, p.crc, z_off_t(p.in.size())));
  }
  return Error::kOk;
}

uint16_t Get16(const char* p) {
  auto b = reinterpret_cast<const unsigned char*>(p);
  return uint16_t(b[0] | (b[1] << 8));
}
uint32_t Get32(const char* p) {
  auto b = reinterpret_cast<const unsigned char*>(p);
  return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}
uint64_t Get64(const char* p) { return uint64_t(Get32(p)) | (uint64_t(Get32(p + 4)) << 32); }
void Put16(char* p, uint32_t v) {
  p[0] = char(v & 0xFF);
  p[1] = char((v >> 8) & 0xFF);
}
void Put32(char* p, uint32_t v) {
  Put16(p, v & 0xFFFF);
  Put16(p + 2, v >> 16);
}

// True when [offset, offset + length) lies within [0, limit).
bool Within(size_t offset, size_t length, size_t limit) {
  return offset <= limit && length <= limit - offset;
}

}  // namespace

const char* ErrorText(Error error) {
  switch (error) {
    case Error::kOk: return "no error";
    case Error::kNoEndRecord: return "not a ZIP archive (no end of central directory record)";
    case Error::kTruncated: return "archive truncated";
    case Error::kBadSignature: return "bad header signature";
    case Error::kBadHeader: return "inconsistent header";
    case Error::kMultiDisk: return "split archives are not supported";
    case Error::kZip64: return "ZIP64 archives are not supported";
    case Error::kEncrypted: return "encrypted members are not supported";
    case Error::kUnsupportedMethod: return "unsupported compression method";
    case Error::kBadData: return "corrupt compressed data";
    case Error::kSizeMismatch: return "uncompressed size differs from the header";
    case Error::kCrcMismatch: return "CRC-32 mismatch";
    case Error::kTooLarge: return "member larger than allowed";
    case Error::kNoMember: return "no such member";
    case Error::kNotRepresentable: return "too large for a ZIP archive without ZIP64";
    case Error::kZlib: return "zlib failure";
  }
  return "unknown error";
}

uint32_t Crc32(std::string_view data) {
  uLong crc = crc32(0L, Z_NULL, 0);
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    uInt chunk = left > (1u << 30) ? (1u << 30) : uInt(left);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(p), chunk);
    p += chunk;
    left -= chunk;
  }
  return uint32_t(crc);
}

uint32_t DosDateTime(int year, int month, int day, int hour, int minute, int second) {
  if (year < 1980) year = 1980;
  if (year > 2107) year = 2107;
  uint32_t date = (uint32_t(year - 1980) << 9) | (uint32_t(month & 0x0F) << 5) | uint32_t(day & 0x1F);
  uint32_t time =
      (uint32_t(hour & 0x1F) << 11) | (uint32_t(minute & 0x3F) << 5) | uint32_t((second / 2) & 0x1F);
  return (date << 16) | time;
}

bool Entry::IsDirectory() const {
  if (!name.empty() && (name.back() == '/' || name.back() == '\\')) return true;
  return (externalAttributes & kAttrDirectory) && uncompressedSize == 0 && compressedSize <= 2;
}

// ---- Reader ----

Error Reader::Open(std::string_view a) {
  entries_.clear();
  comment_ = {};
  archive_ = {};
  centralOffset_ = 0;
  if (a.size() < kEndSize) return Error::kNoEndRecord;
  const char* p = a.data();

  // End record: the last signature whose comment ends exactly at the end of the archive;
  // failing that, the last one whose comment fits (trailing bytes after the archive).
  size_t last = a.size() - kEndSize;
  size_t lowest = last > kMaxComment ? last - kMaxComment : 0;
  size_t end = SIZE_MAX, loose = SIZE_MAX;
  for (size_t pos = last + 1; pos-- > lowest;) {
    if (p[pos] != 'P' || Get32(p + pos) != kEndSignature) continue;
    size_t commentLength = Get16(p + pos + 20);
    if (pos + kEndSize + commentLength == a.size()) {
      end = pos;
      break;
    }
    if (loose == SIZE_MAX && pos + kEndSize + commentLength < a.size()) loose = pos;
  }
  if (end == SIZE_MAX) end = loose;
  if (end == SIZE_MAX) return Error::kNoEndRecord;

  uint16_t disk = Get16(p + end + 4), centralDisk = Get16(p + end + 6);
  uint16_t countHere = Get16(p + end + 8), count = Get16(p + end + 10);
  uint32_t centralSize = Get32(p + end + 12), centralOffset = Get32(p + end + 16);
  if (countHere == 0xFFFF || count == 0xFFFF || centralSize == 0xFFFFFFFF ||
      centralOffset == 0xFFFFFFFF)
    return Error::kZip64;
  if (disk != 0 || centralDisk != 0 || countHere != count) return Error::kMultiDisk;
  if (!Within(centralOffset, centralSize, end)) return Error::kBadHeader;
  if (size_t(count) * kCentralSize > centralSize) return Error::kBadHeader;

  std::vector<Entry> entries;
  entries.reserve(count);
  size_t off = centralOffset, stop = size_t(centralOffset) + centralSize;
  for (unsigned i = 0; i < count; ++i) {
    if (!Within(off, kCentralSize, stop)) return Error::kTruncated;
    const char* h = p + off;
    if (Get32(h) != kCentralSignature) return Error::kBadSignature;
    size_t nameLength = Get16(h + 28), extraLength = Get16(h + 30), commentLength = Get16(h + 32);
    size_t total = kCentralSize + nameLength + extraLength + commentLength;
    if (!Within(off, total, stop)) return Error::kTruncated;
    uint16_t startDisk = Get16(h + 34);
    if (startDisk == 0xFFFF) return Error::kZip64;
    if (startDisk != 0) return Error::kMultiDisk;
    Entry e;
    e.versionNeeded = Get16(h + 6);
    e.flags = Get16(h + 8);
    e.method = Get16(h + 10);
    e.dosDateTime = (uint32_t(Get16(h + 14)) << 16) | Get16(h + 12);
    e.crc = Get32(h + 16);
    e.compressedSize = Get32(h + 20);
    e.uncompressedSize = Get32(h + 24);
    e.externalAttributes = Get32(h + 38);
    e.localHeaderOffset = Get32(h + 42);
    e.name.assign(h + kCentralSize, nameLength);
    entries.push_back(std::move(e));
    off += total;
  }

  archive_ = a;
  comment_ = a.substr(end + kEndSize, Get16(p + end + 20));
  centralOffset_ = centralOffset;
  entries_ = std::move(entries);
  return Error::kOk;
}

int Reader::FirstFile() const {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (!entries_[i].IsDirectory()) return int(i);
  return -1;
}

Error Reader::LocateData(const Entry& e, size_t& dataOffset) const {
  const char* p = archive_.data();
  size_t off = e.localHeaderOffset;
  if (!Within(off, kLocalSize, centralOffset_)) return Error::kTruncated;
  const char* h = p + off;
  if (Get32(h) != kLocalSignature) return Error::kBadSignature;
  uint16_t flags = Get16(h + 6);
  if (flags & (kFlagEncrypted | kFlagStrongEncryption)) return Error::kEncrypted;
  if (Get16(h + 8) != e.method) return Error::kBadHeader;
  size_t data = off + kLocalSize + Get16(h + 26) + Get16(h + 28);
  if (!Within(data, e.compressedSize, centralOffset_)) return Error::kTruncated;

  if (e.flags & kFlagDescriptor) {
    // The descriptor follows the data: optional signature, CRC-32, then the two sizes in
    // 32 bits (or 64 bits when the local header carried ZIP64 sizes).
    size_t d = data + e.compressedSize;
    auto matches = [&](size_t at, bool wide) {
      if (!Within(at, wide ? 20 : 12, centralOffset_)) return false;
      if (Get32(p + at) != e.crc) return false;
      if (wide) return Get64(p + at + 4) == e.compressedSize && Get64(p + at + 12) == e.uncompressedSize;
      return Get32(p + at + 4) == e.compressedSize && Get32(p + at + 8) == e.uncompressedSize;
    };
    bool signed_ = Within(d, 4, centralOffset_) && Get32(p + d) == kDescriptorSignature;
    bool ok = (signed_ && (matches(d + 4, false) || matches(d + 4, true))) || matches(d, false) ||
              matches(d, true);
    if (!ok) return Within(d, 12, centralOffset_) ? Error::kBadHeader : Error::kTruncated;
  }
  dataOffset = data;
  return Error::kOk;
}

Error Reader::Extract(size_t index, size_t limit, std::string& out) const {
  out.clear();
  if (index >= entries_.size()) return Error::kNoMember;
  const Entry& e = entries_[index];
  if ((e.flags & (kFlagEncrypted | kFlagStrongEncryption)) || e.method == kMethodAes)
    return Error::kEncrypted;
  if (e.compressedSize == 0xFFFFFFFF || e.uncompressedSize == 0xFFFFFFFF ||
      e.localHeaderOffset == 0xFFFFFFFF)
    return Error::kZip64;
  if (e.method != kMethodStored && e.method != kMethodDeflated) return Error::kUnsupportedMethod;
  if (e.uncompressedSize > limit) return Error::kTooLarge;
  size_t data = 0;
  Error located = LocateData(e, data);
  if (located != Error::kOk) return located;
  const char* in = archive_.data() + data;

  Error result = Error::kOk;
  if (e.method == kMethodStored) {
    if (e.compressedSize != e.uncompressedSize) return Error::kSizeMismatch;
    out.assign(in, e.uncompressedSize);
  } else {
    // The header's size (already within the limit) sizes the buffer; whatever the stream
    // yields beyond it goes to a scratch buffer, counted only, until the limit is passed.
    out.resize(e.uncompressedSize);
    z_stream s;
    std::memset(&s, 0, sizeof s);
    if (inflateInit2(&s, kRawWindowBits) != Z_OK) return Error::kZlib;
    // The CRC-32 of each finished piece of out runs on a worker while the rest inflates.
    const size_t size = e.uncompressedSize;
    std::vector<uint32_t> pieceCrcs(size / kCrcPiece);
    TaskGroup crcs;
    size_t checked = 0;  // bytes of out handed to the CRC tasks
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in));
    s.avail_in = e.compressedSize;
    s.next_out = reinterpret_cast<Bytef*>(&out[0]);
    s.avail_out = uInt(std::min(size, kCrcPiece));
    unsigned char scratch[16384];
    bool overflow = false;
    uint64_t extra = 0;
    for (;;) {
      const size_t produced = overflow ? size : size_t(reinterpret_cast<char*>(s.next_out) - out.data());
      if (s.avail_out == 0 && produced < size) {
        for (; checked + kCrcPiece <= produced; checked += kCrcPiece)
          crcs.Run([&out, &pieceCrcs, checked] {
            pieceCrcs[checked / kCrcPiece] = Crc32(std::string_view(out.data() + checked, kCrcPiece));
          });
        s.avail_out = uInt(std::min(size - produced, kCrcPiece));
      } else if (s.avail_out == 0) {
        if (overflow) extra += sizeof scratch;
        if (uint64_t(e.uncompressedSize) + extra > limit) {
          result = Error::kTooLarge;
          break;
        }
        overflow = true;
        s.next_out = scratch;
        s.avail_out = sizeof scratch;
      }
      int ret = inflate(&s, Z_NO_FLUSH);
      if (ret == Z_STREAM_END) {
        if (overflow) extra += sizeof scratch - s.avail_out;
        if (extra > 0)
          result = uint64_t(e.uncompressedSize) + extra > limit ? Error::kTooLarge : Error::kSizeMismatch;
        else if (!overflow && reinterpret_cast<char*>(s.next_out) != out.data() + size)
          result = Error::kSizeMismatch;
        break;
      }
      if (ret == Z_OK) continue;
      if (ret == Z_BUF_ERROR && s.avail_out == 0) continue;
      result = ret == Z_MEM_ERROR ? Error::kZlib : Error::kBadData;  // also input ended early
      break;
    }
    inflateEnd(&s);
    crcs.Wait();
    if (result == Error::kOk) {
      uint32_t crc = 0;
      for (size_t i = 0; i < checked / kCrcPiece; ++i) crc = uint32_t(crc32_combine(crc, pieceCrcs[i], z_off_t(kCrcPiece)));
      const std::string_view tail(out.data() + checked, size - checked);
      crc = uint32_t(crc32_combine(crc, Crc32(tail), z_off_t(tail.size())));
      if (crc != e.crc) result = Error::kCrcMismatch;
    }
  }
  if (result == Error::kOk && e.method == kMethodStored && Crc32(out) != e.crc) result = Error::kCrcMismatch;
  if (result != Error::kOk) out.clear();
  return result;
}

// ---- Writer ----

namespace {

Error WriteArchive(const std::vector<Member>& members, uint32_t dosDateTime, std::string& out) {
  if (members.size() > 0xFFFE) return Error::kNotRepresentable;
  size_t reserve = kEndSize;
  for (const Member& m : members) {
    if (m.name.size() > 0xFFFF || m.data.size() >= 0xFFFFFFFFu) return Error::kNotRepresentable;
    reserve += kLocalSize + kCentralSize + 2 * m.name.size() + compressBound(uLong(m.data.size()));
  }
  out.reserve(reserve);

  struct Written {
    uint16_t method;
    uint32_t crc, compressedSize, uncompressedSize, offset;
  };
  std::vector<Written> written;
  written.reserve(members.size());
  for (const Member& m : members) {
    size_t offset = out.size();
    if (offset >= 0xFFFFFFFFu) return Error::kNotRepresentable;
    Written w{kMethodDeflated, 0, 0, uint32_t(m.data.size()), uint32_t(offset)};
    out.resize(offset + kLocalSize);
    out.append(m.name.data(), m.name.size());
    size_t dataStart = out.size();

    // Deflated into the archive buffer; a large member in pieces at once (see DeflateMember).
    size_t compressed = 0;
    const Error deflated = DeflateMember(m.data, out, dataStart, compressed, w.crc);
    if (deflated != Error::kOk) return deflated;
    if (compressed >= m.data.size()) {  // would not shrink: store it
      w.method = kMethodStored;
      out.resize(dataStart);
      out.append(m.data.data(), m.data.size());
      compressed = m.data.size();
    } else {
      out.resize(dataStart + compressed);
    }
    w.compressedSize = uint32_t(compressed);

    char* h = &out[offset];
    Put32(h, kLocalSignature);
    Put16(h + 4, kVersion20);
    Put16(h + 6, 0);
    Put16(h + 8, w.method);
    Put32(h + 10, dosDateTime);  // time, then date
    Put32(h + 14, w.crc);
    Put32(h + 18, w.compressedSize);
    Put32(h + 22, w.uncompressedSize);
    Put16(h + 26, uint32_t(m.name.size()));
    Put16(h + 28, 0);
    written.push_back(w);
  }

  size_t centralOffset = out.size();
  for (size_t i = 0; i < members.size(); ++i) {
    const Member& m = members[i];
    const Written& w = written[i];
    size_t at = out.size();
    out.resize(at + kCentralSize);
    char* h = &out[at];
    bool folder = !m.name.empty() && (m.name.back() == '/' || m.name.back() == '\\');
    Put32(h, kCentralSignature);
    Put16(h + 4, kVersion20);
    Put16(h + 6, kVersion20);
    Put16(h + 8, 0);
    Put16(h + 10, w.method);
    Put32(h + 12, dosDateTime);
    Put32(h + 16, w.crc);
    Put32(h + 20, w.compressedSize);
    Put32(h + 24, w.uncompressedSize);
    Put16(h + 28, uint32_t(m.name.size()));
    Put16(h + 30, 0);   // extra
    Put16(h + 32, 0);   // comment
    Put16(h + 34, 0);   // disk
    Put16(h + 36, 0);   // internal attributes
    Put32(h + 38, folder ? kAttrDirectory : kAttrArchive);
    Put32(h + 42, w.offset);
    out.append(m.name.data(), m.name.size());
  }
  size_t centralSize = out.size() - centralOffset;
  if (out.size() >= 0xFFFFFFFFu) return Error::kNotRepresentable;

  size_t at = out.size();
  out.resize(at + kEndSize);
  char* h = &out[at];
  Put32(h, kEndSignature);
  Put16(h + 4, 0);
  Put16(h + 6, 0);
  Put16(h + 8, uint32_t(members.size()));
  Put16(h + 10, uint32_t(members.size()));
  Put32(h + 12, uint32_t(centralSize));
  Put32(h + 16, uint32_t(centralOffset));
  Put16(h + 20, 0);
  return Error::kOk;
}

}  // namespace

Error Write(const std::vector<Member>& members, uint32_t dosDateTime, std::string& out) {
  out.clear();
  Error result = WriteArchive(members, dosDateTime, out);
  if (result != Error::kOk) out.clear();
  return result;
}

}  // namespace qm::zip
