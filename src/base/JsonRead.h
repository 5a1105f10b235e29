#pragma once
// Typed reading of parsed JSON (see JsonParse.h) for the wire messages, records and tables.
//
// JsonRead(value, out) converts one value; JsonGet(object, key, out) reads a member. Both leave
// `out` untouched unless they succeed. The rules:
// - a missing key or a null member keeps the default: JsonGet returns true and leaves `out`;
//   only std::optional<std::string> turns null into nullopt;
// - a member of the wrong type returns false (and leaves `out`);
// - integers accept JSON integers in range and carried numbers with an integral value (3.0, 1e2);
// - Decimal accepts integers exactly and carried numbers with their own digits, never strings
//   or booleans; double accepts any number.
// Types of other modules can join in by declaring their own `bool JsonRead(const
// nlohmann::ordered_json&, T&)` next to T; vectors of them then work too.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/Decimal.h"

namespace base {

enum class JsonKeyMatch { kExact, kIgnoreCase };

// The member named key: the exact spelling first, then any spelling that differs only in ASCII
// letter case. nullptr when there is none or obj is not an object.
const nlohmann::ordered_json* JsonFindKeyCaseInsensitive(const nlohmann::ordered_json& obj, std::string_view key);
const nlohmann::ordered_json* JsonFindKey(const nlohmann::ordered_json& obj, std::string_view key,
                                          JsonKeyMatch match = JsonKeyMatch::kExact);

bool JsonRead(const nlohmann::ordered_json& value, int32_t& out);
bool JsonRead(const nlohmann::ordered_json& value, int64_t& out);
bool JsonRead(const nlohmann::ordered_json& value, bool& out);
bool JsonRead(const nlohmann::ordered_json& value, double& out);
bool JsonRead(const nlohmann::ordered_json& value, std::string& out);
bool JsonRead(const nlohmann::ordered_json& value, std::optional<std::string>& out);
bool JsonRead(const nlohmann::ordered_json& value, Decimal& out);

template <typename T>
bool JsonRead(const nlohmann::ordered_json& value, std::vector<T>& out) {
  if (!value.is_array()) return false;
  std::vector<T> items;
  items.reserve(value.size());
  for (const nlohmann::ordered_json& element : value) {
    T item{};
    if (!JsonRead(element, item)) return false;
    items.push_back(std::move(item));
  }
  out = std::move(items);
  return true;
}

template <typename T>
bool JsonGet(const nlohmann::ordered_json& obj, std::string_view key, T& out,
             JsonKeyMatch match = JsonKeyMatch::kExact) {
  if (!obj.is_object()) return false;
  const nlohmann::ordered_json* member = JsonFindKey(obj, key, match);
  if (member == nullptr) return true;
  if (member->is_null()) {
    if constexpr (std::is_same_v<T, std::optional<std::string>>) out = std::nullopt;
    return true;
  }
  return JsonRead(*member, out);
}

}  // namespace base
