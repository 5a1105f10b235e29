#pragma once
// The query of the configuration request: "key={0}&app_ver={1}&app_id={2}" is enciphered, and
// the Base64 cipher text is percent-escaped into "en/user/config?en=...".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wire {

class ConfigQuery {
 public:
  static std::string Plain(std::string_view key, std::int32_t appVersionCode, std::int32_t appId);
  // Escapes every character outside A-Z a-z 0-9 - _ . ~ ("+", "/" and "=" of Base64 among them).
  static std::string Escape(std::string_view text);
  // Undoes percent escapes; "+" stays "+" (Base64 holds no spaces). None for a broken escape.
  static std::optional<std::string> Unescape(std::string_view text);
};

}  // namespace wire
