#include "base/FloatText.h"
#include "base/JsonRead.h"

#include <cmath>
#include <limits>

#include "base/JsonNumber.h"

namespace base {
namespace {

using Json = nlohmann::ordered_json;

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Any JSON integer, or a number (carried or set by code) whose value is integral and inside int64.
std::optional<int64_t> IntegerOf(const Json& value) {
  if (value.is_number_unsigned()) {
    const auto n = value.get<Json::number_unsigned_t>();
    if (n > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
    return static_cast<int64_t>(n);
  }
  if (value.is_number_integer()) return value.get<Json::number_integer_t>();
  if (value.is_number_float()) {  // only from code; parsed text arrives as carried digits
    const double d = value.get<double>();
    constexpr double kLimit = 9223372036854775808.0;  // 2^63
    if (!(d >= -kLimit && d < kLimit) || std::trunc(d) != d) return std::nullopt;
    return static_cast<int64_t>(d);
  }
  if (const auto text = JsonNumberText(value)) {
    const auto parsed = Decimal::TryParse(*text);
    if (!parsed || parsed->Truncate() != *parsed) return std::nullopt;
    try {
      return parsed->ToInt64();
    } catch (const std::overflow_error&) {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace

const Json* JsonFindKeyCaseInsensitive(const Json& obj, std::string_view key) {
  if (!obj.is_object()) return nullptr;
  if (const auto it = obj.find(key); it != obj.end()) return &*it;
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    if (EqualsIgnoreCase(it.key(), key)) return &it.value();
  }
  return nullptr;
}

const Json* JsonFindKey(const Json& obj, std::string_view key, JsonKeyMatch match) {
  if (match == JsonKeyMatch::kIgnoreCase) return JsonFindKeyCaseInsensitive(obj, key);
  if (!obj.is_object()) return nullptr;
  const auto it = obj.find(key);
  return it == obj.end() ? nullptr : &*it;
}

bool JsonRead(const Json& value, int64_t& out) {
  const auto n = IntegerOf(value);
  if (!n) return false;
  out = *n;
  return true;
}

bool JsonRead(const Json& value, int32_t& out) {
  const auto n = IntegerOf(value);
  if (!n || *n < std::numeric_limits<int32_t>::min() || *n > std::numeric_limits<int32_t>::max()) return false;
  out = static_cast<int32_t>(*n);
  return true;
}

bool JsonRead(const Json& value, bool& out) {
  if (!value.is_boolean()) return false;
  out = value.get<bool>();
  return true;
}

bool JsonRead(const Json& value, double& out) {
  if (value.is_number()) {
    out = value.get<double>();
    return true;
  }
  const auto text = JsonNumberText(value);
  if (!text) return false;
  double parsed = 0;
  size_t consumed = 0;
  const FloatParse status = ParseFloatPrefix(*text, parsed, consumed);
  if (status == FloatParse::kInvalid || consumed != text->size()) return false;
  // The parser already refused numbers too large for a double, so out of range means a
  // magnitude below the smallest one (1e-400), which reads as zero like the parser's own value.
  if (status == FloatParse::kOutOfRange) parsed = text->front() == '-' ? -0.0 : 0.0;
  out = parsed;
  return true;
}

bool JsonRead(const Json& value, std::string& out) {
  if (!value.is_string()) return false;
  out = value.get_ref<const std::string&>();
  return true;
}

bool JsonRead(const Json& value, std::optional<std::string>& out) {
  if (value.is_null()) {
    out = std::nullopt;
    return true;
  }
  if (!value.is_string()) return false;
  out = value.get_ref<const std::string&>();
  return true;
}

bool JsonRead(const Json& value, Decimal& out) {
  if (value.is_number_unsigned()) {
    out = Decimal(value.get<Json::number_unsigned_t>());
    return true;
  }
  if (value.is_number_integer()) {
    out = Decimal(value.get<Json::number_integer_t>());
    return true;
  }
  if (value.is_number_float()) {  // only from code; parsed text arrives as carried digits
    try {
      out = Decimal::FromDouble(value.get<double>());
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }
  const auto text = JsonNumberText(value);
  if (!text) return false;
  // Money arrives here: digits beyond a Decimal's precision are refused, never rounded away.
  const auto parsed = Decimal::TryParseExact(*text);
  if (!parsed) return false;
  out = *parsed;
  return true;
}

}  // namespace base
