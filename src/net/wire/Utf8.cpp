/*
 * Checks a byte string in one forward pass: blocks of ASCII are skipped, and elsewhere the lead
 * byte picks a sequence length of one to four and its checks. The first bad sequence ends the scan
 * with false; empty text is valid.
 */
#include "net/wire/Utf8.h"

#include <cstdint>
#include <cstring>

namespace wire {

bool Utf8::IsValid(std::string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  // The bounds test comes first, so a sequence cut off by the end of the text fails instead of
  // being read past it.
  auto continuation = [&](std::size_t k) { return k < n && (byte(k) & 0xC0) == 0x80; };
  while (i < n) {
    // Runs of ASCII, the bulk of every message, eight bytes at a time.
    for (std::uint64_t word = 0; i + 8 <= n; i += 8) {
      std::memcpy(&word, text.data() + i, 8);
      // On a hit `i` stays at the block's start, and the code below steps over any ASCII bytes
      // before the non-ASCII one.
      if (word & 0x8080808080808080ULL) break;
    }
    if (i == n) break;
    unsigned char c = byte(i);
    if (c < 0x80) {
      ++i;
    } else if (c >= 0xC2 && c <= 0xDF) {
      if (!continuation(i + 1)) return false;
      i += 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      if (!continuation(i + 1) || !continuation(i + 2)) return false;
      unsigned char c1 = byte(i + 1);
      // E0 9F BF would give U+07FF, which fits in two bytes; E0 A0 80 is U+0800, the first that
      // needs three.
      if (c == 0xE0 && c1 < 0xA0) return false;  // overlong
      if (c == 0xED && c1 > 0x9F) return false;  // surrogate
      i += 3;
    } else if (c >= 0xF0 && c <= 0xF4) {
      if (!continuation(i + 1) || !continuation(i + 2) || !continuation(i + 3)) return false;
      unsigned char c1 = byte(i + 1);
      if (c == 0xF0 && c1 < 0x90) return false;  // overlong
      if (c == 0xF4 && c1 > 0x8F) return false;  // past U+10FFFF
      i += 4;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace wire
