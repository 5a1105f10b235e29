/*
 * Wraps decimal text in a binary JSON value marked with kJsonNumberTextSubtype and recognises it
 * by that mark, so other binary values do not pass as numbers.
 */
#include "base/JsonNumber.h"

namespace base {

nlohmann::ordered_json JsonDecimal(const Decimal& value) {
  const std::string text = value.ToString();
  return nlohmann::ordered_json::binary(std::vector<std::uint8_t>(text.begin(), text.end()), kJsonNumberTextSubtype);
}

std::optional<std::string_view> JsonNumberText(const nlohmann::ordered_json& value) {
  if (!value.is_binary()) return std::nullopt;
  const auto& bytes = value.get_binary();
  if (!bytes.has_subtype() || bytes.subtype() != kJsonNumberTextSubtype) return std::nullopt;
  // The view points into the value's own bytes, so it is valid only while they stay unchanged.
  return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

bool JsonIsNumber(const nlohmann::ordered_json& value) {
  return value.is_number() || JsonNumberText(value).has_value();
}

}  // namespace base
