// The ZIP codec: round trips, malformed input, and interoperability with Info-ZIP zip/unzip
// and Python's zipfile, both ways, run at test time.
#include "pad/zip_codec.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#include "fake_platform.h"
#include "pad/pad.h"

namespace fs = std::filesystem;
using qm::test::ReadHostFile;
using qm::test::WriteHostFile;

namespace qm::zip {
namespace {

// Exactly the size of RawImage(): 50 records of 32776 bytes make 1638800. Tests that extract a
// full image with this limit therefore also check that a member of just the limit is accepted.
constexpr size_t kLimit = 1638800;
// The date sits in the high half and the time in the low half: 0x58B1 and 0x6DAF here. DOS time
// counts seconds in twos, so the even 30 survives exactly; the Python test compares it to the
// second.
const uint32_t kStamp = DosDateTime(2024, 5, 17, 13, 45, 30);

// ---- helpers ----

// A fresh folder under /tmp, removed at the end of the test.
struct TempDir {
  // mkdtemp replaces the X's in place, so the pattern must be a writable array and not a pointer
  // to a literal.
  TempDir() {
    char pattern[] = "/tmp/qm_zip_XXXXXX";
    path = mkdtemp(pattern);
  }
  // Hand a TempDir on by reference, as Shell does: the destructor of a copy would remove the
  // folder while the original still uses it.
  ~TempDir() { fs::remove_all(path); }
  std::string operator/(const std::string& name) const { return path + "/" + name; }
  std::string path;
};

// Runs a shell command in dir; returns its exit status and keeps its output in log.
int Shell(const TempDir& dir, const std::string& command, std::string* log = nullptr) {
  std::string out = dir / ".log";
  // The parentheses make the redirection cover a whole list or pipeline, not just its last
  // command. The log lies in dir itself while the command runs, so a command that packs or lists
  // all of dir would meet it.
  int rc = std::system(("cd '" + dir.path + "' && (" + command + ") >'" + out + "' 2>&1").c_str());
  if (log) *log = ReadHostFile(out);
  fs::remove(out);
  // A shell ended by a signal has no exit status; -1 keeps it apart from 0, which the callers take
  // as success.
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// "command -v" is built into the shell and exits with 0 when the name resolves, so the tool itself
// is not run.
bool HaveTool(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// A missing tool fails the test instead of skipping it. GTEST_FAIL returns from the enclosing
// function, so use this directly in a test body or another function returning void.
#define REQUIRE_TOOL(tool) \
  if (!HaveTool(tool)) GTEST_FAIL() << tool << " not found: run tools/setup"

// Realistic note text: words of varied length, sentences, CR LF line breaks.
std::string NoteText(std::mt19937& rng, size_t length) {
  static const char* words[] = {
      "the", "meeting", "notes", "for", "Tuesday", "call", "Anna", "about", "invoice", "budget",
      "project", "review", "garden", "tomatoes", "buy", "milk", "bread", "and", "remember", "to",
      "water", "plants", "draft", "chapter", "seven", "ideas", "holiday", "train", "tickets",
      "Lisbon", "password", "hint", "library", "books", "return", "before", "Friday", "doctor",
      "appointment", "at", "quarter", "past", "three", "recipe", "onions", "garlic", "olive",
      "oil", "simmer", "minutes", "phone", "number", "changed", "new", "address", "street",
      "questions", "client", "wants", "estimate", "by", "Monday", "morning", "bug", "report",
      "crash", "when", "saving", "large", "file", "check", "backup", "drive", "weekly"};
  std::uniform_int_distribution<size_t> pick(0, sizeof words / sizeof *words - 1);
  std::uniform_int_distribution<int> chance(0, 99);
  std::string text;
  bool capital = true;
  while (text.size() < length) {
    std::string w = words[pick(rng)];
    if (capital) w[0] = char(std::toupper(static_cast<unsigned char>(w[0])));
    capital = false;
    text += w;
    int c = chance(rng);
    // One draw from 0 to 99 picks the separator: 0-5 ends a sentence, 6-8 ends it with a line
    // break, 9-10 is a comma, 11 inserts a number and the remaining 88 values give a space. The
    // comma operator keeps both assignments under the same condition.
    if (c < 6) text += ". ", capital = true;
    else if (c < 9) text += ".\r\n", capital = true;
    else if (c < 11) text += ", ";
    else if (c < 12) text += " " + std::to_string(chance(rng) * 37) + " ";
    else text += " ";
  }
  // The loop can overshoot by part of a word or separator; cutting here may split a word or a CR
  // LF pair, which the codec tests do not mind.
  text.resize(length);
  return text;
}

// Lets a temporary such as Rng(3) be passed. Inside, rng has a name and is an lvalue, so the call
// goes to the overload above and does not recurse.
std::string NoteText(std::mt19937&& rng, size_t length) { return NoteText(rng, length); }
std::mt19937 Rng(unsigned seed) { return std::mt19937(seed); }

// A full raw record file: 50 records of 32776 bytes with realistic text.
std::string RawImage(unsigned seed = 7) {
  std::mt19937 rng(seed);
  // Zero-filled, so header bytes not set below and the space behind each text stay 0, giving runs
  // that compress well next to the text.
  std::string raw(size_t(kRawFileSize), '\0');
  for (int n = 0; n < kNoteCount; ++n) {
    char* r = &raw[size_t(n) * kRecordSize];
    r[0] = char(n + 1);
    r[1] = char(n % 3);
    r[4] = char(n % 17);
    // Lengths vary from record to record but stay below 32000: n = 12 gives 20000 + 11964 = 31964,
    // and n = 13 wraps to 20000 + 961 = 20961. With the 8 bytes before the text that fits in a
    // record of 32776; a larger modulus could write into the next record.
    std::string t = NoteText(rng, 20000 + (n * 997) % 12000);
    std::memcpy(r + 8, t.data(), t.size());
  }
  return raw;
}

// Deflates in one call, using zlib directly so that hand-built archives do not depend on the codec
// under test.
std::string RawDeflate(const std::string& data) {
  z_stream s{};
  // Negative window bits ask for a bare deflate stream without zlib header and checksum, which is
  // the form a ZIP member holds.
  deflateInit2(&s, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  // deflateBound gives room for the worst case, so the single Z_FINISH call below can complete the
  // stream; total_out then gives the real length.
  std::string out(deflateBound(&s, data.size()), '\0');
  s.next_in = (Bytef*)data.data();
  s.avail_in = uInt(data.size());
  s.next_out = (Bytef*)&out[0];
  s.avail_out = uInt(out.size());
  deflate(&s, Z_FINISH);
  out.resize(s.total_out);
  deflateEnd(&s);
  return out;
}

// ZIP fields are little-endian. Put16 and Put32 append, while Set16 and Set32 overwrite bytes in
// place, so for those the whole field must already lie inside the string.
void Put16(std::string& s, uint32_t v) { s += char(v & 0xFF), s += char((v >> 8) & 0xFF); }
void Put32(std::string& s, uint32_t v) { Put16(s, v & 0xFFFF), Put16(s, v >> 16); }
void Set16(std::string& s, size_t at, uint32_t v) { s[at] = char(v & 0xFF), s[at + 1] = char(v >> 8); }
void Set32(std::string& s, size_t at, uint32_t v) { Set16(s, at, v & 0xFFFF), Set16(s, at + 2, v >> 16); }
uint32_t Get32(const std::string& s, size_t at) {
  // Without the cast to unsigned char, a byte of 0x80 or more could be sign-extended and its set
  // high bits would spoil the other three bytes.
  auto b = [&](size_t i) { return uint32_t(static_cast<unsigned char>(s[at + i])); };
  return b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
}

// A hand-built archive, for layouts our writer never makes.
struct RawMember {
  // Having a constructor lets tests write members as {"p", data} although the fields below have
  // default values; the remaining fields are set afterwards by name.
  RawMember(std::string n, std::string d, uint16_t m = 8) : name(std::move(n)), data(std::move(d)), method(m) {}
  std::string name;
  std::string data;
  uint16_t method = 8;
  // Extra flag bits, written to both headers; BuildRaw adds bit 8 itself when descriptor is set.
  uint16_t flags = 0;
  // Moves the CRC and sizes behind the data: BuildRaw then leaves them 0 in the local header,
  // while the central directory still holds the real values.
  bool descriptor = false;
  bool descriptorSignature = true;
  // Writes both descriptor sizes as 8 bytes instead of 4.
  bool descriptor64 = false;
  std::string localExtra;
  std::string centralExtra;
};

// Lays out the local headers with their data first, collecting the central directory in a second
// string, because each central entry needs the offset at which its local header began. The central
// directory and the end record follow.
std::string BuildRaw(const std::vector<RawMember>& members, const std::string& comment = "") {
  std::string out, central;
  for (const RawMember& m : members) {
    // Method 8 is deflated here; for other methods the data is written as it stands, which makes
    // method 0 a properly stored member.
    std::string payload = m.method == 8 ? RawDeflate(m.data) : m.data;
    uint32_t crc = Crc32(m.data);
    uint16_t flags = m.flags | (m.descriptor ? 8 : 0);
    // Must be taken before anything of this member is appended; it goes into the central entry as
    // the position of the local header.
    uint32_t offset = uint32_t(out.size());
    Put32(out, 0x04034b50), Put16(out, 20), Put16(out, flags), Put16(out, m.method);
    // Low half first, so the bytes come out as time and then date, the order the header wants.
    Put32(out, kStamp);
    Put32(out, m.descriptor ? 0 : crc);
    Put32(out, m.descriptor ? 0 : uint32_t(payload.size()));
    Put32(out, m.descriptor ? 0 : uint32_t(m.data.size()));
    Put16(out, uint32_t(m.name.size())), Put16(out, uint32_t(m.localExtra.size()));
    out += m.name + m.localExtra + payload;
    if (m.descriptor) {
      // The signature in front of a descriptor is optional in ZIP, so readers have to cope with
      // both forms.
      if (m.descriptorSignature) Put32(out, 0x08074b50);
      Put32(out, crc);
      if (m.descriptor64) {
        // The zero word after each size is the upper half of a 64-bit little-endian value.
        Put32(out, uint32_t(payload.size())), Put32(out, 0);
        Put32(out, uint32_t(m.data.size())), Put32(out, 0);
      } else {
        Put32(out, uint32_t(payload.size())), Put32(out, uint32_t(m.data.size()));
      }
    }
    Put32(central, 0x02014b50), Put16(central, 0x031E), Put16(central, 20), Put16(central, flags);
    Put16(central, m.method), Put32(central, kStamp), Put32(central, crc);
    Put32(central, uint32_t(payload.size())), Put32(central, uint32_t(m.data.size()));
    Put16(central, uint32_t(m.name.size())), Put16(central, uint32_t(m.centralExtra.size()));
    Put16(central, 0), Put16(central, 0), Put16(central, 0), Put32(central, 0x81A40000);
    Put32(central, offset);
    central += m.name + m.centralExtra;
  }
  // Taken before the central directory is appended, since the end record must point at its start.
  uint32_t centralOffset = uint32_t(out.size());
  out += central;
  Put32(out, 0x06054b50), Put16(out, 0), Put16(out, 0);
  // The count appears twice: entries on this disk and entries in total, equal in an archive of one
  // part.
  Put16(out, uint32_t(members.size())), Put16(out, uint32_t(members.size()));
  Put32(out, uint32_t(central.size())), Put32(out, centralOffset);
  Put16(out, uint32_t(comment.size()));
  return out + comment;
}

std::string WriteOne(const std::string& name, const std::string& data) {
  std::string out;
  // EXPECT and not ASSERT: the fatal form returns without a value and so does not compile in a
  // function that returns a string.
  EXPECT_EQ(Write({{name, data}}, kStamp, out), Error::kOk);
  return out;
}

// Opens an archive and extracts its first file member.
Error ReadFirst(const std::string& archive, std::string& out, size_t limit = kLimit,
                std::string* name = nullptr) {
  // Passes on the error of Open or Extract unchanged, so tests can name the exact error whichever
  // step finds it. An archive that opens but holds no file gives kNoMember.
  Reader r;
  Error e = r.Open(archive);
  if (e != Error::kOk) return e;
  int i = r.FirstFile();
  if (i < 0) return Error::kNoMember;
  if (name) *name = r.entries()[size_t(i)].name;
  return r.Extract(size_t(i), limit, out);
}

// ---- round trips and the writer's layout ----

TEST(ZipCodec, DosDateTimePacksFields) {
  // The odd second 31 is halved to 15, so the lost second is part of what is checked. The year is
  // stored as 2024 - 1980 = 44.
  uint32_t v = DosDateTime(2024, 5, 17, 13, 45, 31);
  EXPECT_EQ(v >> 16, uint32_t((44 << 9) | (5 << 5) | 17));
  EXPECT_EQ(v & 0xFFFF, uint32_t((13 << 11) | (45 << 5) | 15));
  // DOS dates start in 1980, so an earlier year must become 1 January 1980 instead of a negative
  // year field that wraps.
  EXPECT_EQ(DosDateTime(1970, 1, 1, 0, 0, 0) >> 16, uint32_t((0 << 9) | (1 << 5) | 1));
}

TEST(ZipCodec, Crc32MatchesKnownValue) {
  // 0xCBF43926 is the standard check value of CRC-32 over these nine digits.
  EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(Crc32(""), 0u);
}

TEST(ZipCodec, RoundTripsAssortedMembers) {
  std::mt19937 rng(1);
  std::string random(100000, '\0');
  for (char& c : random) c = char(rng());
  std::vector<std::pair<std::string, std::string>> cases = {
      {"empty.txt", ""},
      {"one.txt", "x"},
      {"hello.txt", "Hello, world!\r\n"},
      {"zeros.bin", std::string(300000, '\0')},
      {"random.bin", random},
      {"Work.qmn", RawImage()},
  };
  for (const auto& [name, data] : cases) {
    SCOPED_TRACE(name);
    std::string archive = WriteOne(name, data);
    Reader r;
    ASSERT_EQ(r.Open(archive), Error::kOk);
    ASSERT_EQ(r.entries().size(), 1u);
    const Entry& e = r.entries()[0];
    EXPECT_EQ(e.name, name);
    EXPECT_EQ(e.uncompressedSize, data.size());
    EXPECT_EQ(e.crc, Crc32(data));
    EXPECT_EQ(e.dosDateTime, kStamp);
    EXPECT_EQ(e.versionNeeded, 20);
    // Flags of 0 mean no data descriptor: the writer puts the CRC and sizes into the local header
    // itself.
    EXPECT_EQ(e.flags, 0);
    std::string out;
    ASSERT_EQ(r.Extract(0, kLimit, out), Error::kOk);
    // A plain comparison instead of EXPECT_EQ, so that a failure does not print hundreds of
    // kilobytes of binary data.
    EXPECT_TRUE(out == data);
  }
}

// A large member is deflated in pieces joined into one stream; each piece still finds its
// matches in the end of the one before, so the archive is as small as one made whole. Sizes
// around the cuts: one piece below 768 KB, two, three, and at most four above 1.5 MB.
TEST(ZipCodec, ALargeMemberIsOneStreamAsSmallAsWhole) {
  std::mt19937 rng(5);
  // Noise that does not compress by itself but repeats every 20000 bytes, within deflate's 32 KB
  // window. The data shrinks only where the compressor can look back a full block, which is what
  // the cuts between pieces could break.
  std::string block(20000, '\0');
  for (char& c : block) c = char(rng());
  const size_t piece = 384 * 1024;
  // With a piece of 393216 bytes the sizes are 786431, 786432, 1179655, 1638800 and 2359297.
  for (size_t size : {2 * piece - 1, 2 * piece, 3 * piece + 7, size_t(1638800), 6 * piece + 1}) {
    SCOPED_TRACE(size);
    std::string data;
    while (data.size() < size) data += block;
    data.resize(size);
    std::string archive = WriteOne("big.bin", data);
    Reader r;
    ASSERT_EQ(r.Open(archive), Error::kOk);
    EXPECT_EQ(r.entries()[0].method, 8);
    EXPECT_EQ(r.entries()[0].crc, Crc32(data));
    // Without the end of the piece before, each piece would start with a whole block of noise.
    uLongf whole = compressBound(uLong(size));
    std::string one(whole, '\0');
    // compress2 replaces whole, until here the buffer's capacity, with the real compressed length;
    // the comparison below relies on that.
    ASSERT_EQ(Z_OK, compress2(reinterpret_cast<Bytef*>(&one[0]), &whole,
                              reinterpret_cast<const Bytef*>(data.data()), uLong(size), 6));
    // The slack of 1 percent and 64 bytes is a few hundred bytes here. A piece that could not look
    // back would cost up to 20000 bytes more and fail clearly.
    EXPECT_LT(r.entries()[0].compressedSize, whole + whole / 100 + 64);
    std::string out;
    ASSERT_EQ(r.Extract(0, data.size(), out), Error::kOk);
    EXPECT_TRUE(out == data);
    // The cuts do not depend on which thread ends first.
    EXPECT_TRUE(WriteOne("big.bin", data) == archive);
  }
}

// Deflate can only add overhead to random bytes, so the writer must fall back to method 0, where
// both sizes are equal.
TEST(ZipCodec, IncompressibleDataIsStoredAndTextIsDeflated) {
  std::mt19937 rng(2);
  std::string random(5000, '\0');
  for (char& c : random) c = char(rng());
  Reader r;
  std::string a = WriteOne("r", random);
  ASSERT_EQ(r.Open(a), Error::kOk);
  EXPECT_EQ(r.entries()[0].method, 0);
  EXPECT_EQ(r.entries()[0].compressedSize, random.size());
  std::string b = WriteOne("t", RawImage());
  ASSERT_EQ(r.Open(b), Error::kOk);
  EXPECT_EQ(r.entries()[0].method, 8);
  EXPECT_LT(r.entries()[0].compressedSize, kLimit / 2);
}

TEST(ZipCodec, RoundTripsSeveralMembersInOrder) {
  std::string a = "first member", b = std::string(70000, 'b'), c = "third";
  std::string out;
  ASSERT_EQ(Write({{"a.txt", a}, {"dir/", ""}, {"b.txt", b}, {"c.txt", c}}, kStamp, out), Error::kOk);
  Reader r;
  ASSERT_EQ(r.Open(out), Error::kOk);
  ASSERT_EQ(r.entries().size(), 4u);
  EXPECT_TRUE(r.entries()[1].IsDirectory());
  std::string got;
  // Members are taken out of order, so each extraction must find its own data. got still holds
  // 70000 bytes when the five bytes of "third" arrive, so old content must be replaced and not
  // appended to.
  ASSERT_EQ(r.Extract(2, kLimit, got), Error::kOk);
  EXPECT_EQ(got, b);
  ASSERT_EQ(r.Extract(3, kLimit, got), Error::kOk);
  EXPECT_EQ(got, c);
  ASSERT_EQ(r.Extract(0, kLimit, got), Error::kOk);
  EXPECT_EQ(got, a);
  // The first index past the end is an error value and not undefined behaviour; the
  // malformed-input test relies on this.
  EXPECT_EQ(r.Extract(4, kLimit, got), Error::kNoMember);
}

TEST(ZipCodec, WriterLayoutIsStandardAndDeterministic) {
  std::string text(2000, 't');
  std::string a = WriteOne("Work.qmn", text);
  EXPECT_EQ(a, WriteOne("Work.qmn", text));
  EXPECT_EQ(Get32(a, 0), 0x04034b50u);
  EXPECT_EQ(a[4], 20);                    // version needed
  EXPECT_EQ(Get32(a, 6), 0x00080000u);    // flags 0, method 8
  EXPECT_EQ(Get32(a, 10), kStamp);        // DOS time, then date
  EXPECT_EQ(a.substr(30, 8), "Work.qmn");
  // End record: one entry, no comment, central directory right before it.
  size_t end = a.size() - 22;
  EXPECT_EQ(Get32(a, end), 0x06054b50u);
  // Both 16-bit entry counts are 1, read together as one 32-bit value.
  EXPECT_EQ(Get32(a, end + 8), 0x00010001u);
  // Size plus offset of the central directory must land exactly on the end record, so no gap lies
  // between them.
  EXPECT_EQ(Get32(a, end + 12) + Get32(a, end + 16), end);
}

TEST(ZipCodec, WriterRefusesNamesThatDoNotFit) {
  std::string out = "old";
  // The header stores the name length in 16 bits, so 65535 is the longest possible name. The old
  // content of out must be gone after the failure, not left looking like a result.
  EXPECT_EQ(Write({{std::string(70000, 'n'), "x"}}, kStamp, out), Error::kNotRepresentable);
  EXPECT_TRUE(out.empty());
}

// ---- reading layouts of other writers ----

TEST(ZipCodec, ReadsDataDescriptorsWithAndWithoutSignatureAndWide) {
  std::string data = NoteText(Rng(3), 20000);
  for (int method : {0, 8})
    for (bool sig : {true, false})
      for (bool wide : {false, true}) {
        SCOPED_TRACE(testing::Message() << method << sig << wide);
        // Method 0 is the harder case: stored data has no end mark of its own, unlike a deflate
        // stream, so the sizes have to come from the central directory.
        RawMember m{"n.txt", data, uint16_t(method)};
        m.descriptor = true, m.descriptorSignature = sig, m.descriptor64 = wide;
        std::string out;
        EXPECT_EQ(ReadFirst(BuildRaw({m}), out), Error::kOk);
        EXPECT_EQ(out, data);
      }
}

TEST(ZipCodec, WrongDataDescriptorIsRefused) {
  RawMember m{"n.txt", "hello hello hello"};
  m.descriptor = true;
  std::string a = BuildRaw({m});
  // Steps over the fixed local header (30), the name "n.txt" (5), the compressed data and the
  // descriptor signature (4) to the descriptor's CRC. The central CRC stays right, so the error is
  // a disagreement between headers and not kCrcMismatch.
  size_t crcAt = 30 + 5 + RawDeflate(m.data).size() + 4;
  Set32(a, crcAt, 0x12345678);
  std::string out;
  EXPECT_EQ(ReadFirst(a, out), Error::kBadHeader);
}

TEST(ZipCodec, ReadsExtraFieldsOfDifferentLengths) {
  RawMember m{"x.txt", "extra fields differ between local and central headers"};
  // The explicit length is needed because the bytes contain a zero, at which a plain literal would
  // end. The local field takes 13 bytes and the central one 9, so a reader using the central
  // length to find the data would start 4 bytes early.
  m.localExtra = std::string("UT\x09\x00\x03\x01\x02\x03\x04\x05\x06\x07\x08", 13);
  m.centralExtra = std::string("UT\x05\x00\x03\x01\x02\x03\x04", 9);
  std::string out;
  EXPECT_EQ(ReadFirst(BuildRaw({m}), out), Error::kOk);
  EXPECT_EQ(out, m.data);
}

TEST(ZipCodec, ReadsLongCommentsAndFindsTheRealEndRecord) {
  std::string data = "payload";
  for (size_t length : {size_t(1), size_t(1000), size_t(65535)}) {
    SCOPED_TRACE(length);
    std::string comment(length, 'c');
    // A search from the end of the file meets this fake before the real record. It claims a
    // comment of length 0 although bytes follow it: 1000 - 27 = 973 for the middle length. 65535
    // is the longest comment the 16-bit field can state.
    if (length >= 30) comment.replace(5, 22, BuildRaw({}).substr(0, 22));  // a fake end record
    std::string a = BuildRaw({{"p", data}}, comment);
    Reader r;
    ASSERT_EQ(r.Open(a), Error::kOk);
    EXPECT_EQ(r.comment(), comment);
    std::string out;
    EXPECT_EQ(r.Extract(0, kLimit, out), Error::kOk);
    EXPECT_EQ(out, data);
  }
}

TEST(ZipCodec, SkipsDirectoriesForTheFirstFile) {
  Reader r;
  ASSERT_EQ(r.Open(BuildRaw({{"folder/", "", 0}, {"folder/sub/", "", 0}, {"folder/a.txt", "A"}})),
            Error::kOk);
  EXPECT_EQ(r.FirstFile(), 2);
}

// ---- malformed input ----
// Bytes damaged at random are zip_fuzz's (its seeds in tests/fuzz/corpus/zip_fuzz).

TEST(ZipCodec, MalformedInputsGiveClearErrors) {
  // The sentence is repeated so that the member gets deflated; the case "method mismatch", which
  // sets the method to 0, depends on that.
  std::string good = WriteOne("Work.qmn", "the quick brown fox jumps over the lazy dog, twice: "
                                          "the quick brown fox jumps over the lazy dog");
  size_t end = good.size() - 22, central = Get32(good, end + 16);
  auto patched = [&](size_t at, uint32_t value, int width = 4) {
    std::string s = good;
    if (width == 2) Set16(s, at, value);
    else Set32(s, at, value);
    return s;
  };
  // Changes the same field in both headers. Patching just one would give the disagreement error,
  // kBadHeader, instead of the one the case is after.
  auto both16 = [&](size_t local, size_t centralField, uint32_t value) {
    std::string s = good;
    Set16(s, local, value);
    Set16(s, central + centralField, value);
    return s;
  };
  std::string flippedData = good;
  // The data starts at 30 + 8 = 38, behind the name "Work.qmn", so this damages the third
  // compressed byte. How it shows depends on how the stream then decodes, hence three accepted
  // errors.
  flippedData[40] ^= 0x55;
  struct Case {
    const char* what;
    std::string archive;
    std::vector<Error> expected;  // any of these
  };
  // Offsets from end: 4 disk number, 8 both counts, 12 and 16 size and offset of the central
  // directory. Offsets from central: 10 method, 16 CRC, 20 and 24 compressed and real size, 42
  // local header offset. The real size is 95 bytes, so 500 and 10 lie on either side of it and
  // both stay far below the limit.
  std::vector<Case> cases = {
      {"empty", "", {Error::kNoEndRecord}},
      {"short", "PK\x05\x06", {Error::kNoEndRecord}},
      {"text", std::string(5000, 'z'), {Error::kNoEndRecord}},
      {"bad end signature", patched(end, 0x06054b51), {Error::kNoEndRecord}},
      {"bad central signature", patched(central, 0x02014b51), {Error::kBadSignature}},
      {"bad local signature", patched(0, 0x04034b51), {Error::kBadSignature}},
      {"bad crc", patched(central + 16, 0xDEADBEEF), {Error::kCrcMismatch}},
      {"corrupt data", flippedData, {Error::kBadData, Error::kCrcMismatch, Error::kSizeMismatch}},
      {"central beyond end", patched(end + 16, uint32_t(end + 1)), {Error::kBadHeader}},
      {"central size too large", patched(end + 12, uint32_t(end)), {Error::kBadHeader}},
      {"too many entries", patched(end + 8, 0x00050005), {Error::kBadHeader}},
      {"multi disk", patched(end + 4, 1, 2), {Error::kMultiDisk}},
      {"zip64 end", patched(end + 16, 0xFFFFFFFF), {Error::kZip64}},
      {"zip64 member", patched(central + 24, 0xFFFFFFFF), {Error::kZip64}},
      {"local offset beyond", patched(central + 42, uint32_t(central)), {Error::kTruncated}},
      {"compressed size beyond", patched(central + 20, uint32_t(central)), {Error::kTruncated}},
      {"size larger than data", patched(central + 24, 500), {Error::kSizeMismatch}},
      {"size smaller than data", patched(central + 24, 10), {Error::kSizeMismatch}},
      {"method mismatch", patched(central + 10, 0, 2), {Error::kBadHeader}},
      {"unsupported method", both16(8, 10, 12), {Error::kUnsupportedMethod}},
      {"aes method", both16(8, 10, 99), {Error::kEncrypted}},
      {"encrypted", both16(6, 8, 1), {Error::kEncrypted}},
      {"strong encryption", both16(6, 8, 0x41), {Error::kEncrypted}},
      {"descriptor flag without descriptor", both16(6, 8, 8), {Error::kBadHeader, Error::kTruncated}},
      {"zero members", BuildRaw({}), {Error::kNoMember}},
      {"directory only", BuildRaw({{"dir/", "", 0}}), {Error::kNoMember}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reader r;
    std::string out = "stale";
    Error e = r.Open(c.archive);
    if (e == Error::kOk) {
      EXPECT_EQ(r.comment(), "");
      int i = r.FirstFile();
      // Without a file member the index is one past the last entry, so Extract itself has to
      // answer kNoMember.
      e = r.Extract(i < 0 ? r.entries().size() : size_t(i), kLimit, out);
      if (e != Error::kOk) {
        EXPECT_TRUE(out.empty());
      }
    } else {
      // A failed Open must leave no entries that a caller could go on to use.
      EXPECT_TRUE(r.entries().empty());
    }
    EXPECT_NE(std::find(c.expected.begin(), c.expected.end(), e), c.expected.end())
        << "got " << ErrorText(e);
  }
}

// The CRC-32 of a large member is taken in pieces while it inflates: a member whose header
// holds the CRC of bytes differing in any one piece, or in the tail after the last, is refused.
TEST(ZipCodec, ALargeMemberDifferingFromItsCrcAnywhereIsRefused) {
  const std::string data = RawImage();
  const std::string good = WriteOne("Work.qmn", data);
  std::string out;
  ASSERT_EQ(ReadFirst(good, out), Error::kOk);
  ASSERT_TRUE(out == data);
  const size_t central = Get32(good, good.size() - 22 + 16);
  for (size_t at : {size_t(0), size_t(300000), size_t(1000000), data.size() - 1}) {
    SCOPED_TRACE(at);
    std::string other = data;
    // Only the CRC is computed from the changed copy; the archive keeps the good data. A single
    // flipped bit always changes a CRC-32, so each position must lead to a mismatch.
    other[at] ^= 1;
    std::string a = good;
    // Both headers get the same wrong value, so they agree with each other and just the check of
    // the inflated data can refuse the member.
    Set32(a, 14, Crc32(other));
    Set32(a, central + 16, Crc32(other));
    EXPECT_EQ(ReadFirst(a, out), Error::kCrcMismatch);
    EXPECT_TRUE(out.empty());
  }
}

TEST(ZipCodec, TruncationAtEveryOffsetIsAnError) {
  std::string good = WriteOne("Work.qmn", NoteText(Rng(4), 3000));
  // The end record is the last 22 bytes, so every shorter prefix has lost at least part of it.
  for (size_t n = 0; n < good.size(); ++n) {
    std::string out;
    EXPECT_NE(ReadFirst(good.substr(0, n), out), Error::kOk) << n;
  }
  // And a full raw image cut at offsets spread over the deflate stream.
  std::string big = WriteOne("Work.qmn", RawImage());
  // The step is a little above a 97th of the size, which gives at most 97 cuts instead of one for
  // each byte.
  for (size_t n = 0; n < big.size(); n += big.size() / 97 + 1) {
    std::string out;
    EXPECT_NE(ReadFirst(big.substr(0, n), out), Error::kOk) << n;
  }
}

TEST(ZipCodec, CuttingTheDeflateStreamIsBadData) {
  // Shrink the compressed size so the stream ends early; the CRC never gets a chance.
  std::string a = WriteOne("Work.qmn", RawImage());
  Reader r;
  ASSERT_EQ(r.Open(a), Error::kOk);
  size_t central = Get32(a, a.size() - 22 + 16);
  // Just the central entry is changed. The expected kBadData means that its size governs how much
  // is inflated, and that the differing local size is not what gets reported.
  Set32(a, central + 20, r.entries()[0].compressedSize / 2);
  std::string out;
  EXPECT_EQ(ReadFirst(a, out), Error::kBadData);
}

TEST(ZipCodec, MemberAboveTheLimitIsRefusedByItsHeader) {
  std::string a = WriteOne("Work.qmn", std::string(kLimit + 1, 'a'));
  std::string out;
  EXPECT_EQ(ReadFirst(a, out), Error::kTooLarge);
  // The limit is inclusive: the same archive passes once the limit equals its size, and a member
  // of exactly kLimit bytes passes below.
  EXPECT_EQ(ReadFirst(a, out, kLimit + 1), Error::kOk);
  EXPECT_EQ(ReadFirst(WriteOne("Work.qmn", std::string(kLimit, 'a')), out), Error::kOk);
}

TEST(ZipCodec, LyingHeaderIsCaughtWhileInflating) {
  // 8 MB of zeros deflate to about 8 KB; the header claims 1000 bytes.
  std::string a = WriteOne("bomb", std::string(8u << 20, '\0'));
  size_t central = Get32(a, a.size() - 22 + 16);
  // The claimed 1000 bytes pass a check of the header against the limit, so the real size can come
  // to light only while inflating.
  Set32(a, central + 24, 1000);
  std::string out;
  EXPECT_EQ(ReadFirst(a, out), Error::kTooLarge);
  EXPECT_TRUE(out.empty());
  // Inflating stops at the limit: a stream cut after about 4 MB of output is never read to
  // its broken end.
  Reader r;
  ASSERT_EQ(r.Open(a), Error::kOk);
  Set32(a, central + 20, r.entries()[0].compressedSize / 2);
  EXPECT_EQ(ReadFirst(a, out), Error::kTooLarge);
  // With a limit of 16 MB the output of about 4 MB no longer reaches it, so the reader gets to the
  // cut and reports kBadData.
  EXPECT_EQ(ReadFirst(a, out, 16u << 20), Error::kBadData);
  // Under a limit above the real size it is a size mismatch instead.
  std::string small = WriteOne("m", std::string(5000, 'q'));
  central = Get32(small, small.size() - 22 + 16);
  Set32(small, central + 24, 1000);
  // The real 5000 bytes fit under 1048576, so the claim of 1000 is what fails; under 3000 the
  // limit is crossed first.
  EXPECT_EQ(ReadFirst(small, out, 1 << 20), Error::kSizeMismatch);
  EXPECT_EQ(ReadFirst(small, out, 3000), Error::kTooLarge);
}

// ---- interoperability with real peers ----

class ZipPeers : public testing::Test {
 protected:
  // Runs anew for each test, in a folder of its own, so archives of one test cannot be mistaken
  // for those of another.
  void SetUp() override {
    std::mt19937 rng(8);
    text_ = NoteText(rng, 40000);
    raw_ = RawImage();
    WriteHostFile(dir_ / "notes.txt", text_);
    WriteHostFile(dir_ / "Work.qmn", raw_);
  }
  // Reads archive with our reader and expects member (the first file) to hold data.
  void ExpectReads(const std::string& archive, const std::string& member, const std::string& data) {
    SCOPED_TRACE(archive);
    std::string bytes = ReadHostFile(dir_ / archive), out, name;
    ASSERT_FALSE(bytes.empty());
    // A failed ASSERT leaves only this helper; the test goes on with its next archive, and the
    // trace above names the one that failed.
    ASSERT_EQ(ReadFirst(bytes, out, kLimit, &name), Error::kOk);
    EXPECT_EQ(name, member);
    EXPECT_TRUE(out == data) << "content differs";
  }
  TempDir dir_;
  std::string text_, raw_;
};

TEST_F(ZipPeers, ReadsInfoZipArchives) {
  REQUIRE_TOOL("zip");
  std::string log;
  ASSERT_EQ(Shell(dir_, "zip -q -0 stored.zip Work.qmn", &log), 0) << log;
  ASSERT_EQ(Shell(dir_, "zip -q -6 deflated.zip Work.qmn", &log), 0) << log;
  ASSERT_EQ(Shell(dir_, "zip -q -9 best.zip notes.txt", &log), 0) << log;
  ASSERT_EQ(Shell(dir_, "echo 'An archive comment' | zip -q -z commented.zip Work.qmn", &log), 0) << log;
  ASSERT_EQ(Shell(dir_, "zip -q -fd descriptors.zip Work.qmn", &log), 0) << log;
  // Output through a pipe cannot be rewound, so zip has to put the CRC and sizes behind the data.
  // The status is that of the last cat, so a failure of zip itself shows up only in ExpectReads. A
  // member read from standard input is named "-".
  ASSERT_EQ(Shell(dir_, "cat Work.qmn | zip -q - - | cat > streamed.zip", &log), 0) << log;
  ASSERT_EQ(Shell(dir_, "cat notes.txt | zip -q -fz- - - | cat > streamed32.zip", &log), 0) << log;
  ASSERT_EQ(Shell(dir_, "zip -q -X plain.zip notes.txt", &log), 0) << log;
  ASSERT_EQ(Shell(dir_, "mkdir -p sub/deeper && cp notes.txt sub/deeper/ && zip -q -r tree.zip sub", &log), 0)
      << log;
  ExpectReads("stored.zip", "Work.qmn", raw_);
  ExpectReads("deflated.zip", "Work.qmn", raw_);
  ExpectReads("best.zip", "notes.txt", text_);
  ExpectReads("commented.zip", "Work.qmn", raw_);
  ExpectReads("descriptors.zip", "Work.qmn", raw_);
  ExpectReads("streamed.zip", "-", raw_);
  ExpectReads("streamed32.zip", "-", text_);
  ExpectReads("plain.zip", "notes.txt", text_);
  // With -r the folders become members too and come first, so this also checks that they are
  // skipped.
  ExpectReads("tree.zip", "sub/deeper/notes.txt", text_);

  // The layouts really are what the test means: stored, comment, descriptors, extras.
  Reader r;
  std::string b = ReadHostFile(dir_ / "stored.zip");
  ASSERT_EQ(r.Open(b), Error::kOk);
  EXPECT_EQ(r.entries()[0].method, 0);
  std::string c = ReadHostFile(dir_ / "commented.zip");
  ASSERT_EQ(r.Open(c), Error::kOk);
  EXPECT_EQ(r.comment(), "An archive comment");
  std::string d = ReadHostFile(dir_ / "descriptors.zip");
  ASSERT_EQ(r.Open(d), Error::kOk);
  EXPECT_TRUE(r.entries()[0].flags & 8);
  // The 16 bits at offset 28 of the local header are the length of its extra field.
  EXPECT_NE(Get32(d, 28) & 0xFFFF, 0u);  // local extra field present
  std::string s = ReadHostFile(dir_ / "streamed.zip");
  ASSERT_EQ(r.Open(s), Error::kOk);
  EXPECT_TRUE(r.entries()[0].flags & 8);
  EXPECT_EQ(r.entries()[0].versionNeeded, 45);  // ZIP64 local header, 32-bit central values
}

TEST_F(ZipPeers, ReadsPythonZipfileArchives) {
  REQUIRE_TOOL("python3");
  // The script starts at the left margin because Python would reject indented top-level lines. Its
  // Unseekable class offers no seeking, which makes zipfile write data descriptors as it would to
  // a pipe.
  WriteHostFile(dir_ / "make.py", R"(
import io, sys, zipfile
raw = open('Work.qmn', 'rb').read()
text = open('notes.txt', 'rb').read()
with zipfile.ZipFile('deflated.zip', 'w', zipfile.ZIP_DEFLATED) as z:
    z.write('Work.qmn')
with zipfile.ZipFile('stored.zip', 'w', zipfile.ZIP_STORED) as z:
    z.write('notes.txt')
with zipfile.ZipFile('level9.zip', 'w', zipfile.ZIP_DEFLATED, compresslevel=9) as z:
    z.comment = b'python comment'
    z.writestr('dir/', b'')
    z.writestr('Work.qmn', raw)
class Unseekable(io.RawIOBase):
    def __init__(self, f): self.f = f
    def writable(self): return True
    def write(self, b): return self.f.write(b)
with open('stream.zip', 'wb') as f:
    with zipfile.ZipFile(Unseekable(f), 'w', zipfile.ZIP_DEFLATED) as z:
        with z.open('notes.txt', 'w') as m:
            m.write(text)
)");
  std::string log;
  ASSERT_EQ(Shell(dir_, "python3 make.py", &log), 0) << log;
  ExpectReads("deflated.zip", "Work.qmn", raw_);
  ExpectReads("stored.zip", "notes.txt", text_);
  ExpectReads("level9.zip", "Work.qmn", raw_);
  ExpectReads("stream.zip", "notes.txt", text_);
  Reader r;
  std::string s = ReadHostFile(dir_ / "stream.zip");
  ASSERT_EQ(r.Open(s), Error::kOk);
  EXPECT_TRUE(r.entries()[0].flags & 8);  // written with a data descriptor
}

TEST_F(ZipPeers, InfoZipTestsAndExtractsOurArchives) {
  REQUIRE_TOOL("unzip");
  std::string packed;
  ASSERT_EQ(Write({{"Work.qmn", raw_}, {"notes.txt", text_}, {"empty.txt", ""}}, kStamp, packed),
            Error::kOk);
  WriteHostFile(dir_ / "Ours.qmz", packed);
  std::string log;
  ASSERT_EQ(Shell(dir_, "unzip -t Ours.qmz", &log), 0) << log;
  EXPECT_NE(log.find("No errors detected"), std::string::npos) << log;
  // Extracting into a subfolder keeps the originals in dir_ from being overwritten.
  ASSERT_EQ(Shell(dir_, "mkdir out && cd out && unzip -q ../Ours.qmz", &log), 0) << log;
  EXPECT_TRUE(ReadHostFile(dir_ / "out/Work.qmn") == raw_);
  EXPECT_EQ(ReadHostFile(dir_ / "out/notes.txt"), text_);
  EXPECT_TRUE(fs::exists(dir_ / "out/empty.txt"));
  EXPECT_EQ(fs::file_size(dir_ / "out/empty.txt"), 0u);
  // The listing shows our DOS date and time.
  ASSERT_EQ(Shell(dir_, "unzip -l Ours.qmz", &log), 0) << log;
  EXPECT_NE(log.find("2024-05-17 13:45"), std::string::npos) << log;
  // An additional check by a second program; the test needs just unzip, so a missing zip does not
  // fail it.
  if (HaveTool("zip")) {
    ASSERT_EQ(Shell(dir_, "zip -T Ours.qmz", &log), 0) << log;
  }
}

TEST_F(ZipPeers, PythonTestsAndExtractsOurArchives) {
  REQUIRE_TOOL("python3");
  std::string packed;
  ASSERT_EQ(Write({{"Work.qmn", raw_}, {"notes.txt", text_}}, kStamp, packed), Error::kOk);
  WriteHostFile(dir_ / "Ours.qmz", packed);
  // testzip returns the name of the first damaged member, or None. A failed assert ends Python
  // with a nonzero status and a traceback, which Shell returns and puts in the log. The seconds
  // compare equal because kStamp uses an even number.
  WriteHostFile(dir_ / "check.py", R"(
import sys, zipfile
with zipfile.ZipFile('Ours.qmz') as z:
    bad = z.testzip()
    if bad is not None:
        sys.exit('testzip failed on ' + bad)
    infos = z.infolist()
    assert [i.filename for i in infos] == ['Work.qmn', 'notes.txt'], infos
    assert all(i.compress_type == zipfile.ZIP_DEFLATED for i in infos)
    assert infos[0].date_time == (2024, 5, 17, 13, 45, 30), infos[0].date_time
    assert z.read('Work.qmn') == open('Work.qmn', 'rb').read()
    assert z.read('notes.txt') == open('notes.txt', 'rb').read()
print('ok')
)");
  std::string log;
  ASSERT_EQ(Shell(dir_, "python3 check.py", &log), 0) << log;
  EXPECT_NE(log.find("ok"), std::string::npos) << log;
}

}  // namespace
}  // namespace qm::zip
