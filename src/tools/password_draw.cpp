/*
 * Draws passwords from a random source and encodes them. GeneratePassword asks
 * DrawPasswordCharacters for the characters, which takes each choice from DrawInRange, and passes
 * them with a line end to Base64. A failure of the source travels up as false, and the caller's
 * output is then left unchanged.
 */
#include "tools/password_draw.h"

#include <algorithm>

namespace qm {

bool DrawInRange(RandomSource& source, int low, int high, int& value) {
  // Counted in 64 bits so that the widest int range can't overflow. Both ends belong to it, 'A' to
  // 'Z' giving 26; low must not exceed high.
  uint64_t span = uint64_t(int64_t(high) - int64_t(low)) + 1;
  // The largest multiple of span that fits in 32 bits: words at or above it are drawn again.
  uint64_t limit = (uint64_t(1) << 32) - ((uint64_t(1) << 32) % span);
  for (;;) {
    unsigned char b[4];
    if (!source.Fill(b, sizeof b)) return false;
    uint64_t word = uint64_t(b[0]) | uint64_t(b[1]) << 8 | uint64_t(b[2]) << 16 | uint64_t(b[3]) << 24;
    // With span 26 the limit is 4294967274, so only the top 22 words are redrawn. With span 2
    // nothing is left over and every word counts.
    if (word < limit) {
      value = int(int64_t(low) + int64_t(word % span));
      return true;
    }
  }
}

bool DrawPasswordCharacters(RandomSource& source, std::string& characters) {
  std::string drawn(kPasswordDrawLength, 'A');
  for (char& c : drawn) {
    int letter = 0;
    if (!DrawInRange(source, 'A', 'Z', letter)) return false;
    c = char(letter);
  }
  static const char kDigits[] = "0123456789";
  for (char& c : drawn) {
    int coin = 0, digit = 0;
    // The digit index is drawn even when the coin says letter, so the order stays fixed.
    if (!DrawInRange(source, 0, 1, coin) || !DrawInRange(source, 1, 10, digit)) return false;
    // The digit is drawn from 1 to 10, so the index runs from 0 to 9.
    if (coin == 1) c = kDigits[digit - 1];
  }
  characters = drawn;
  return true;
}

std::string Base64(const std::string& bytes) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    size_t n = std::min<size_t>(3, bytes.size() - i);
    // The step through uint8_t keeps bytes above 127 from being sign-extended into the other bits
    // of the group.
    uint32_t group = uint32_t(uint8_t(bytes[i])) << 16;
    if (n > 1) group |= uint32_t(uint8_t(bytes[i + 1])) << 8;
    if (n > 2) group |= uint32_t(uint8_t(bytes[i + 2]));
    out += kAlphabet[(group >> 18) & 63];
    out += kAlphabet[(group >> 12) & 63];
    out += n > 1 ? kAlphabet[(group >> 6) & 63] : '=';
    out += n > 2 ? kAlphabet[group & 63] : '=';
  }
  return out;
}

bool GeneratePassword(RandomSource& source, std::string& password) {
  std::string characters;
  if (!DrawPasswordCharacters(source, characters)) return false;
  // 39 characters and 2 for the line end make 41 bytes: 14 groups, 56 output characters. The last
  // group holds 2 bytes, so the password ends in one "=".
  password = Base64(characters + "\r\n");
  return true;
}

}  // namespace qm
