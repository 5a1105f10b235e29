#pragma once
// JSON form of the server-synced records. A record lists its fields once, in wire order, in
// `static void Map(self, visitor)`, like the wire messages, and is walked by the same field
// visitors (net/wire/WireJson.h) with a codec of its own, which adds the record field types:
// date-times as "MM/dd/yyyy HH:mm:ss" texts, fixed arrays, enumerations as integers, the
// ordered stall-state map and absent (optional) lists. Calls inside are qualified (records::)
// so the wire library's overloads, found by argument lookup for wire types, never compete.
//
// Reading is per field: a field whose value has the wrong type keeps its default and is
// reported, so one damaged field never costs the rest of the player's progress.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/DateTime.h"
#include "data/records/ShopState.h"
#include "net/wire/WdConfig.h"
#include "net/wire/WireJson.h"

namespace records {

using Json = nlohmann::ordered_json;

inline constexpr std::string_view kDateTimeFormat = "MM/dd/yyyy HH:mm:ss";

// ---- writing -------------------------------------------------------------------------------
inline Json ToJsonValue(std::int32_t v) { return Json(v); }
inline Json ToJsonValue(std::int64_t v) { return Json(v); }
inline Json ToJsonValue(bool v) { return Json(v); }
inline Json ToJsonValue(const base::DateTime& v) { return Json(v.Format(kDateTimeFormat)); }
inline Json ToJsonValue(ShopState v) { return Json(static_cast<int>(v)); }
inline Json ToJsonValue(const wire::WdConfig& v) { return wire::ToJson(v); }
Json ToJsonValue(const ShopStateMap& map);

template <class T, std::size_t N>
Json ToJsonValue(const std::array<T, N>& items) {
  Json array = Json::array();
  for (const auto& item : items) array.push_back(records::ToJsonValue(item));
  return array;
}
template <class T>
Json ToJsonValue(const std::vector<T>& items) {
  Json array = Json::array();
  for (const auto& item : items) array.push_back(records::ToJsonValue(item));
  return array;
}
template <class T>
Json ToJsonValue(const std::optional<T>& value) {
  return value ? records::ToJsonValue(*value) : Json(nullptr);
}

// The records' codec for the shared field visitors (net/wire/WireJson.h); defined below, after
// the conversions it calls.
struct RecordCodec {
  template <class T>
  static Json To(const T& value);
  template <class T>
  static std::string From(const Json& j, T& out);
  static std::string FieldError(std::string_view key, const std::string& error) {
    return std::string(key).append(": ").append(error);
  }
};
// Writes every field; reads every field it can, keeping the default of one it cannot.
using RecordWriter = wire::FieldWriterOf<RecordCodec>;
using RecordReader = wire::FieldReaderOf<RecordCodec, wire::OnFieldError::KeepDefault>;

template <class Record>
Json ToJson(const Record& record) {
  Json object = Json::object();
  RecordWriter writer(object);
  Record::Map(record, writer);
  return object;
}

template <class Record>
std::string ToText(const Record& record) {
  return base::JsonDump(ToJson(record));
}

// ---- reading: each returns an empty text on success, else what was wrong ---------------------
std::string FromJsonValue(const Json& j, std::int32_t& out);
std::string FromJsonValue(const Json& j, std::int64_t& out);
std::string FromJsonValue(const Json& j, bool& out);
std::string FromJsonValue(const Json& j, base::DateTime& out);
std::string FromJsonValue(const Json& j, ShopState& out);
std::string FromJsonValue(const Json& j, wire::WdConfig& out);
std::string FromJsonValue(const Json& j, ShopStateMap& out);

template <class T, std::size_t N>
std::string FromJsonValue(const Json& j, std::array<T, N>& out) {
  if (!j.is_array()) return "expected an array";
  std::array<T, N> items = out;  // a shorter array keeps the defaults of the missing tail
  for (std::size_t i = 0; i < j.size() && i < N; ++i) {
    if (auto error = records::FromJsonValue(j[i], items[i]); !error.empty()) return wire::EntryName(i).append(": ").append(error);
  }
  out = items;
  return {};
}
template <class T>
std::string FromJsonValue(const Json& j, std::vector<T>& out) {
  if (!j.is_array()) return "expected an array";
  std::vector<T> items(j.size());
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (auto error = records::FromJsonValue(j[i], items[i]); !error.empty()) return wire::EntryName(i).append(": ").append(error);
  }
  out = std::move(items);
  return {};
}
template <class T>
std::string FromJsonValue(const Json& j, std::optional<T>& out) {
  T value{};
  if (auto error = records::FromJsonValue(j, value); !error.empty()) return error;
  out = std::move(value);
  return {};
}

template <class T>
Json RecordCodec::To(const T& value) {
  return records::ToJsonValue(value);
}
template <class T>
std::string RecordCodec::From(const Json& j, T& out) {
  return records::FromJsonValue(j, out);
}

// Reads a record's JSON text into `out` (starting from the defaults). False when the text is
// no JSON object; fields that could not be read are listed in `errors`.
template <class Record>
bool FromText(std::string_view text, Record& out, std::vector<std::string>* errors = nullptr) {
  auto parsed = base::JsonParse(text);
  if (!parsed || !parsed->is_object()) return false;
  Record record{};
  RecordReader reader(*parsed);
  Record::Map(record, reader);
  if (errors) *errors = reader.errors();
  out = std::move(record);
  return true;
}

}  // namespace records
