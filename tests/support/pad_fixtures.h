// Pads and padfiles made for tests: the raw record image of a few notes, a ZIP of named members.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace qm::test {

// The 1,638,800 bytes of a pad whose notes n hold texts[n], every slot byte numbered 1 to 50.
std::string RawImage(const std::map<int, std::string>& texts);
// An archive of the members (name, bytes) as the program writes them, stamped 2026-12-21 09:00.
std::string Zip(const std::vector<std::pair<std::string, std::string>>& members);

}  // namespace qm::test
