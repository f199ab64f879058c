// Fuzzes the ZIP reader with the padfile limit, and the writer's round trip on the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "pad/zip_codec.h"

namespace {

constexpr size_t kLimit = 1638800;  // one raw record file
constexpr size_t kMaxExtracts = 4;  // bounds the work of archives full of overlapping members

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);

  // Reader: whatever the bytes, an error value or a member within the limit.
  qm::zip::Reader reader;
  if (reader.Open(input) == qm::zip::Error::kOk) {
    const auto& entries = reader.entries();
    std::string out;
    for (size_t i = 0; i < entries.size() && i < kMaxExtracts; ++i) {
      qm::zip::Error e = reader.Extract(i, kLimit, out);
      if (!*qm::zip::ErrorText(e)) std::abort();
      if (e == qm::zip::Error::kOk &&
          (out.size() > kLimit || out.size() != entries[i].uncompressedSize ||
           qm::zip::Crc32(out) != entries[i].crc))
        std::abort();
      if (e != qm::zip::Error::kOk && !out.empty()) std::abort();
    }
    int first = reader.FirstFile();
    if (first >= 0 && entries[size_t(first)].IsDirectory()) std::abort();
  }

  // Writer: the bytes as a member (and a name) come back unchanged.
  if (size <= 65536) {
    std::string_view name = input.substr(0, size < 40 ? size : 40);
    std::string archive, back;
    if (qm::zip::Write({{name, input}}, qm::zip::DosDateTime(2024, 2, 29, 23, 59, 58), archive) !=
        qm::zip::Error::kOk)
      std::abort();
    qm::zip::Reader again;
    if (again.Open(archive) != qm::zip::Error::kOk || again.entries().size() != 1 ||
        again.entries()[0].name != name || again.Extract(0, size, back) != qm::zip::Error::kOk ||
        back != input)
      std::abort();
  }
  return 0;
}
