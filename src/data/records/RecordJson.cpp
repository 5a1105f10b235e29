/*
 * Converts parsed JSON into the record field types and writes the stall-state map as an object.
 * RecordCodec and the container templates in the header call these overloads, scalars going on to
 * the wire library. Where parsing is done here, the result is built in a local and stored only
 * after every check has passed, so an error text means `out` still holds its old value.
 */
#include "data/records/RecordJson.h"

#include <limits>

namespace records {

Json ToJsonValue(const ShopStateMap& map) {
  Json object = Json::object();
  for (const auto& [key, state] : map) object[key] = ToJsonValue(state);
  return object;
}

std::string FromJsonValue(const Json& j, std::int32_t& out) { return wire::FromJsonValue(j, out); }
std::string FromJsonValue(const Json& j, std::int64_t& out) { return wire::FromJsonValue(j, out); }
std::string FromJsonValue(const Json& j, bool& out) { return wire::FromJsonValue(j, out); }

std::string FromJsonValue(const Json& j, base::DateTime& out) {
  if (!j.is_string()) return "expected a date-time text";
  auto parsed = base::DateTime::TryParseExact(j.get_ref<const std::string&>(), kDateTimeFormat);
  if (!parsed) return "expected MM/dd/yyyy HH:mm:ss";
  out = *parsed;
  return {};
}

std::string FromJsonValue(const Json& j, ShopState& out) {
  std::int32_t value = 0;
  if (auto error = wire::FromJsonValue(j, value); !error.empty()) return error;
  // The test relies on the enumeration having no gaps: 0 to 3 pass, 4 returns "no stall state 4".
  if (value < static_cast<int>(ShopState::Clean) || value > static_cast<int>(ShopState::NotUnlocking)) {
    return "no stall state " + std::to_string(value);
  }
  out = static_cast<ShopState>(value);
  return {};
}

std::string FromJsonValue(const Json& j, wire::WdConfig& out) { return wire::FromJsonValue(j, out); }

std::string FromJsonValue(const Json& j, ShopStateMap& out) {
  if (!j.is_object()) return "expected an object";
  ShopStateMap map;
  for (const auto& [key, value] : j.items()) {
    ShopState state = ShopState::Clean;
    // One bad entry refuses the whole map, and its key leads the error text.
    if (auto error = FromJsonValue(value, state); !error.empty()) return key + ": " + error;
    map.emplace_back(key, state);
  }
  out = std::move(map);
  return {};
}

}  // namespace records
