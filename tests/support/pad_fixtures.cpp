/*
 * Builds test pads in memory: the bytes of a whole PadStore filled from numbered texts, and an
 * archive made by the program's own zip writer.
 */
#include "pad_fixtures.h"

#include <memory>
#include <stdexcept>

#include "pad/pad.h"
#include "pad/zip_codec.h"

namespace qm::test {

std::string RawImage(const std::map<int, std::string>& texts) {
  auto store = std::make_unique<PadStore>();
  for (int n = 1; n <= kNoteCount; ++n) store->notes[n - 1].slot = uint8_t(n);
  // Keys are note numbers from 1 to kNoteCount and are not checked here; key 1 fills notes[0].
  for (auto& [n, text] : texts) store->notes[n - 1].SetText(text);
  return std::string(reinterpret_cast<const char*>(store.get()), sizeof *store);
}

std::string Zip(const std::vector<std::pair<std::string, std::string>>& members) {
  std::vector<zip::Member> list;
  for (const auto& m : members) list.push_back({m.first, m.second});
  std::string out;
  if (zip::Write(list, zip::DosDateTime(2026, 12, 21, 9, 0, 0), out) != zip::Error::kOk)
    throw std::runtime_error("the test archive could not be written");
  return out;
}

}  // namespace qm::test
