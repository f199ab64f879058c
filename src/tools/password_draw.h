// The password generator's draw: 39 letters and digits from the cryptographic random source,
// CR LF, in Base64.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace qm {

constexpr int kPasswordDrawLength = 39;

// A uniform integer in [low, high] from 32-bit words of the source, rejecting the words that
// would favour the low values. False when the source failed.
bool DrawInRange(RandomSource& source, int low, int high, int& value);

// The 39 characters: all letters first, then per position a coin and a digit index.
bool DrawPasswordCharacters(RandomSource& source, std::string& characters);

// RFC 4648 Base64 with "=" padding, on one line.
std::string Base64(const std::string& bytes);

// The 56-character password: Base64 of the 39 characters and CR LF.
bool GeneratePassword(RandomSource& source, std::string& password);

}  // namespace qm
