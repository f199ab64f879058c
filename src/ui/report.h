// The standard failure report every subsystem uses: the error-info box.
#pragma once

#include <cstdint>
#include <string>

namespace qm {

// Shows the system's text for code (the code captured at the failing call, not whatever the
// clean-up left), caption "Error Info :". When the system has no text for the code the
// program's own is used. file, when given, is named on a second line; consequence, when given,
// says in a last paragraph what the program did (or did not do) because of the failure.
void ShowErrorInfo(uint32_t code, const std::string& file = std::string(),
                   const std::string& consequence = std::string());

// The same box with the program's own first line instead of a code's text.
void ShowErrorBox(const std::string& what, const std::string& file = std::string(),
                  const std::string& consequence = std::string());

// The text of the box above (for tests and for callers that compose their own box).
std::string ErrorInfoText(uint32_t code, const std::string& file = std::string(),
                          const std::string& consequence = std::string());

}  // namespace qm
