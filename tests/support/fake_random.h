// Test implementation of the random source: a fixed script of 32-bit words, then zeros.
#pragma once

#include <cstdint>
#include <cstring>
#include <deque>

#include "platform/platform.h"

namespace qm::test {

class FakeRandom : public RandomSource {
 public:
  bool Fill(void* bytes, size_t size) override {
    ++calls;
    if (fail) return false;
    auto* out = static_cast<unsigned char*>(bytes);
    for (size_t i = 0; i < size; i += 4) {
      uint32_t word = 0;
      if (!words.empty()) word = words.front(), words.pop_front();
      unsigned char b[4] = {uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16), uint8_t(word >> 24)};
      std::memcpy(out + i, b, size - i < 4 ? size - i : 4);
    }
    return true;
  }
  std::deque<uint32_t> words;  // little-endian, one per four bytes asked for
  bool fail = false;
  int calls = 0;
};

}  // namespace qm::test
