/*
 * Builds the plain query text and converts text to and from percent escapes. Escape and Unescape
 * are inverses byte for byte, sharing no state.
 */
#include "net/wire/ConfigQuery.h"

namespace wire {

namespace {

// Returns 0 to 15, or -1 for a character that is not a hex digit; both cases are accepted.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool Unreserved(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.' || c == '~';
}

}  // namespace

std::string ConfigQuery::Plain(std::string_view key, std::int32_t appVersionCode, std::int32_t appId) {
  return "key=" + std::string(key) + "&app_ver=" + std::to_string(appVersionCode) + "&app_id=" + std::to_string(appId);
}

std::string ConfigQuery::Escape(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3 / 2);
  for (char c : text) {
    if (Unreserved(c)) {
      out += c;
    } else {
      // Unsigned first, because a negative char would shift to a negative index. "+" is 43: 43 >>
      // 4 is 2 and 43 & 15 is 11, giving "%2B".
      auto byte = static_cast<unsigned char>(c);
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    }
  }
  return out;
}

std::optional<std::string> ConfigQuery::Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both digits must exist: "%2" has size 2, and 0 + 2 >= 2 rejects it.
    if (i + 2 >= text.size()) return std::nullopt;
    const int hi = HexDigit(text[i + 1]);
    const int lo = HexDigit(text[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    // Skips the two digits; the loop's own step passes the "%".
    i += 2;
  }
  return out;
}

}  // namespace wire
