/*
 * Converts single JSON values to the scalar field types of the messages, returning an empty text
 * on success and the reason otherwise. Each reader tests the kind of value before taking it, so a
 * wrong kind becomes an error text.
 */
#include "net/wire/WireJson.h"

#include "base/JsonRead.h"

namespace wire {

namespace {

template <class Int>
std::string ReadInteger(const Json& j, Int& out) {
  // This test must come first: is_number_integer() is also true for unsigned values, and reading
  // one above the int64 maximum as int64_t would turn it negative.
  if (j.is_number_unsigned()) {
    auto v = j.get<std::uint64_t>();
    // For int32_t, 2147483647 passes and 2147483648 is refused, leaving `out` untouched.
    if (v > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) return "integer out of range";
    out = static_cast<Int>(v);
    return {};
  }
  if (j.is_number_integer()) {
    auto v = j.get<std::int64_t>();
    if (v < std::numeric_limits<Int>::min() || v > std::numeric_limits<Int>::max()) return "integer out of range";
    out = static_cast<Int>(v);
    return {};
  }
  return "expected an integer";
}

}  // namespace

std::string FromJsonValue(const Json& j, std::int32_t& out) { return ReadInteger(j, out); }
std::string FromJsonValue(const Json& j, std::int64_t& out) { return ReadInteger(j, out); }

std::string FromJsonValue(const Json& j, bool& out) {
  if (!j.is_boolean()) return "expected a boolean";
  out = j.get<bool>();
  return {};
}

std::string FromJsonValue(const Json& j, std::string& out) {
  if (!j.is_string()) return "expected a text";
  out = j.get<std::string>();
  return {};
}

std::string FromJsonValue(const Json& j, std::optional<std::string>& out) {
  // Null means an unset text here, while the plain string reader refuses it. FieldReaderOf skips
  // null fields beforehand, so this matters to direct callers.
  if (j.is_null()) {
    out.reset();
    return {};
  }
  if (!j.is_string()) return "expected a text";
  out = j.get<std::string>();
  return {};
}

std::string FromJsonValue(const Json& j, base::Decimal& out) {
  // Parsed numbers with a fraction arrive as their source digits (base/JsonNumber.h).
  if (!base::JsonRead(j, out)) return "expected a decimal number";
  return {};
}

}  // namespace wire
