// The note page: its character count and the texts shown about it.
#pragma once

#include <string>

namespace qm {

constexpr int kPageLimit = 32766;

// Status bar, left part: "1.26 KB / 31.9 KB in this note" (page view only).
void UpdateCharCount();
// "Sunday, 20 December 2026 (22:38)" in the user's language.
std::string ClockText();

}  // namespace qm
