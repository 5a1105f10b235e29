#pragma once
// Numbers that keep their source digits inside an nlohmann::ordered_json tree.
//
// JsonParse stores every number with a fraction or exponent (and every integer too large for
// 64 bits) as a binary value with a private subtype whose bytes are the number's text exactly as
// written, so 0.30 stays "0.30" instead of becoming the double 0.29999…; JsonDump writes that
// text back verbatim. JSON text cannot express a binary value, so input can never forge one.
// Such a value is not is_number() for nlohmann: read it through the JsonRead / JsonGet helpers.

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/Decimal.h"

namespace base {

// Subtype of the binary values that carry number text.
inline constexpr std::uint64_t kJsonNumberTextSubtype = 0x44;

// The decimal as a JSON number with its own digits: 0.30 is written 0.30.
nlohmann::ordered_json JsonDecimal(const Decimal& value);

// The carried number text, or nullopt when the value is not a carried number.
std::optional<std::string_view> JsonNumberText(const nlohmann::ordered_json& value);

// True for ordinary JSON numbers and for carried number text.
bool JsonIsNumber(const nlohmann::ordered_json& value);

}  // namespace base
