// Fuzzes padfile extraction above the codec: an untrusted archive file in a real folder goes
// through the whole INITIALIZE / EXTRACTFROMZIP / CLOSE / TERMINATE bracket. The first byte
// picks the archive's name, whether a stale output file is already there and whether the path
// is relative; the rest is the archive.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "fuzz_platform.h"
#include "pad/archive.h"
#include "pad/zip_codec.h"
#include "platform/platform.h"

namespace {

using qm::fuzz::Check;

constexpr size_t kRawFile = 1638800;  // the largest member an extraction may write

struct Naming {
  const char* archive;
  const char* output;  // nullptr: the output would be the archive itself, so never written
};
// Output = the archive's name up to and including its first "." + "qmn"; never from inside.
const Naming kNamings[] = {
    {"Work.qmz", "Work.qmn"}, {"my.notes.qmz", "my.qmn"}, {"Work.qmn", nullptr},
    {"WORK.QMN", nullptr},    {"NoDot", "qmn"},           {"Work.QMZ", "Work.qmn"},
    {".qmz", ".qmn"},         {"a.b.c", "a.qmn"},
};

const std::string kStale = "a working copy from an earlier run";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  qm::test::FakePlatform& fake = qm::fuzz::FuzzPlatform::Fresh();
  const Naming& naming = kNamings[data[0] % 8];
  const bool stale = data[0] & 8;
  const bool relative = data[0] & 16;
  const std::string archive(reinterpret_cast<const char*>(data) + 1, size - 1);
  // Beside an archive named like its own output, a stale file under another letter case
  // (the same file on Windows, another one here) must not be touched either.
  const std::string staleName = naming.output ? naming.output : "WORK.qmn";
  qm::test::WriteHostFile(fake.HostPath(naming.archive), archive);
  if (stale) qm::test::WriteHostFile(fake.HostPath(staleName), kStale);
  const std::set<std::string> before = qm::fuzz::FolderNames(fake.hostFolder);

  const std::string path = relative ? std::string(naming.archive) : fake.Path(naming.archive);
  Check(qm::BeginArchiveWork());
  const bool ok = qm::ExtractFromArchive(path);
  const uint32_t error = fake.kernel.LastError();
  qm::EndArchiveWork();

  // The archive is only read.
  Check(qm::test::ReadHostFile(fake.HostPath(naming.archive)) == archive);
  // Nothing appears but the output, and no temporary file stays.
  std::set<std::string> expected = before;
  if (ok) {
    Check(naming.output != nullptr);
    expected.insert(naming.output);
  }
  Check(qm::fuzz::FolderNames(fake.hostFolder) == expected);

  qm::zip::Reader reader;
  const bool opens = reader.Open(archive) == qm::zip::Error::kOk;
  if (ok) {
    // The output is one file member of the archive (size and CRC-32), within the cap.
    const std::string out = qm::test::ReadHostFile(fake.HostPath(naming.output));
    Check(out.size() <= kRawFile && opens);
    bool member = false;
    for (const qm::zip::Entry& e : reader.entries())
      member = member || (!e.IsDirectory() && e.uncompressedSize == out.size() &&
                          e.crc == qm::zip::Crc32(out));
    Check(member);
  } else {
    Check(error == qm::kErrorFileTooLarge || error == qm::kErrorInvalidData ||
          error == qm::kErrorFileExists);
    // A failed extraction leaves what was there before untouched.
    if (stale) Check(qm::test::ReadHostFile(fake.HostPath(staleName)) == kStale);
  }
  if (!opens || reader.FirstFile() < 0) Check(!ok);
  return 0;
}
