#pragma once
// Object mapping between the wire messages and JSON.
//
// Every message struct lists its fields once, in wire order, in a static `Map(self, visitor)`
// function; the writer and the reader below walk that list. Rules of the wire:
// - keys are the exact field names; unknown keys are ignored when reading;
// - a missing key (or a null value) keeps the field's default;
// - unset texts (std::optional<std::string>) are written as null;
// - decimals are written from their own digits and read from the number's source text,
//   so 0.30 stays 0.30 (base::JsonParse keeps that text for every non-integer number);
// - a value of the wrong type is an error naming the field, never an exception.

#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/Decimal.h"
#include "base/JsonDump.h"
#include "base/JsonNumber.h"
#include "base/JsonParse.h"

namespace wire {

using Json = nlohmann::ordered_json;

// A message type: it names itself and lists its fields.
template <class T>
concept Message = requires(T& t) {
  { T::kName } -> std::convertible_to<std::string_view>;
};

// ---- writing -------------------------------------------------------------------------------

inline Json ToJsonValue(std::int32_t v) { return Json(v); }
inline Json ToJsonValue(std::int64_t v) { return Json(v); }
inline Json ToJsonValue(bool v) { return Json(v); }
inline Json ToJsonValue(const std::string& v) { return Json(v); }
inline Json ToJsonValue(const std::optional<std::string>& v) { return v ? Json(*v) : Json(nullptr); }
inline Json ToJsonValue(const base::Decimal& v) { return base::JsonDecimal(v); }
inline Json ToJsonValue(const Json& v) { return v; }  // a field that carries any JSON value

template <Message T>
Json ToJsonValue(const T& message);

template <class T>
Json ToJsonValue(const std::vector<T>& list) {
  Json array = Json::array();
  for (const auto& item : list) array.push_back(ToJsonValue(item));
  return array;
}

template <class T>
Json ToJsonValue(const std::optional<T>& value) {
  return value ? ToJsonValue(*value) : Json(nullptr);
}

// ---- the field visitors --------------------------------------------------------------------
// One writer and one reader walk a struct's Map for every JSON form of the game: the wire
// messages here and the client's records (data/records/RecordJson.h). A form brings its value
// conversions as a codec with `static Json To(const T&)`, `static std::string From(const Json&,
// T&)` (empty on success) and `static std::string FieldError(key, error)` (how a field's error
// reads). Messages stop at the first field they cannot read, and the whole message is refused;
// records keep that field's default and read on, so one damaged field never costs the rest.
enum class OnFieldError { Stop, KeepDefault };

template <class Codec>
class FieldWriterOf {
 public:
  explicit FieldWriterOf(Json& object) : object_(object) {}
  template <class T>
  void operator()(std::string_view key, const T& value) {
    object_[std::string(key)] = Codec::To(value);
  }

 private:
  Json& object_;
};

template <class Codec, OnFieldError Mode>
class FieldReaderOf {
 public:
  explicit FieldReaderOf(const Json& object) : object_(object) {}

  template <class T>
  void operator()(std::string_view key, T& field) {
    if (Mode == OnFieldError::Stop && !errors_.empty()) return;
    auto it = object_.find(key);
    if (it == object_.end() || it->is_null()) return;  // keeps the default
    T value = field;
    if (auto error = Codec::From(*it, value); !error.empty()) {
      errors_.push_back(Codec::FieldError(key, error));
      return;  // keeps the default
    }
    field = std::move(value);
  }

  // The fields that could not be read (with Stop, at most the first).
  const std::vector<std::string>& errors() const { return errors_; }
  std::string error() const { return errors_.empty() ? std::string() : errors_.front(); }

 private:
  const Json& object_;
  std::vector<std::string> errors_;
};

// The wire's codec: the conversions above and below, found when a message is walked.
struct WireCodec {
  template <class T>
  static Json To(const T& value);
  template <class T>
  static std::string From(const Json& j, T& out);
  static std::string FieldError(std::string_view key, const std::string& error);
};
using FieldWriter = FieldWriterOf<WireCodec>;
using FieldReader = FieldReaderOf<WireCodec, OnFieldError::Stop>;

template <Message T>
Json ToJsonValue(const T& message) {
  Json object = Json::object();
  FieldWriter writer(object);
  T::Map(message, writer);
  return object;
}

template <Message T>
Json ToJson(const T& message) {
  return ToJsonValue(message);
}

// The JSON text of a message (decimals written with their own digits). A text field holding
// invalid UTF-8 cannot be written: base::JsonDump throws nlohmann::json::type_error for it.
template <Message T>
std::string ToText(const T& message) {
  return base::JsonDump(ToJson(message));
}

// ---- reading -------------------------------------------------------------------------------

// Each reader returns an empty text on success, else what was wrong.
std::string FromJsonValue(const Json& j, std::int32_t& out);
std::string FromJsonValue(const Json& j, std::int64_t& out);
std::string FromJsonValue(const Json& j, bool& out);
std::string FromJsonValue(const Json& j, std::string& out);
std::string FromJsonValue(const Json& j, std::optional<std::string>& out);
std::string FromJsonValue(const Json& j, base::Decimal& out);
inline std::string FromJsonValue(const Json& j, Json& out) {
  out = j;
  return {};
}

template <Message T>
std::string FromJsonValue(const Json& j, T& out);

// `where` followed by an inner error: directly when that names a field or an entry of its own
// (".x", "[2]"), else after ": ". Built with append: GCC 12 at -O2 reports a false -Wrestrict for
// a literal + std::string chain.
inline std::string ErrorAt(std::string where, const std::string& error) {
  if (error.front() != '.' && error.front() != '[') where.append(": ");
  where.append(error);
  return where;
}

inline std::string EntryName(std::size_t index) {
  std::string name(1, '[');
  name.append(std::to_string(index));
  name.push_back(']');
  return name;
}

template <class T>
std::string FromJsonValue(const Json& j, std::vector<T>& out) {
  if (!j.is_array()) return "expected an array";
  std::vector<T> items;
  items.reserve(j.size());
  for (std::size_t i = 0; i < j.size(); ++i) {
    T item{};
    if (j[i].is_null()) return ErrorAt(EntryName(i), "null entry");
    if (auto error = FromJsonValue(j[i], item); !error.empty()) {
      // An entry's own entries read "[1]: [0]...", its fields "[1].x".
      return error.front() == '.' ? EntryName(i).append(error) : EntryName(i).append(": ").append(error);
    }
    items.push_back(std::move(item));
  }
  out = std::move(items);
  return {};
}

template <class T>
std::string FromJsonValue(const Json& j, std::optional<T>& out) {
  T value{};
  if (auto error = FromJsonValue(j, value); !error.empty()) return error;
  out = std::move(value);
  return {};
}

template <class T>
Json WireCodec::To(const T& value) {
  return ToJsonValue(value);
}
template <class T>
std::string WireCodec::From(const Json& j, T& out) {
  return FromJsonValue(j, out);
}
inline std::string WireCodec::FieldError(std::string_view key, const std::string& error) {
  return ErrorAt(std::string(1, '.').append(key), error);
}

template <Message T>
std::string FromJsonValue(const Json& j, T& out) {
  if (!j.is_object()) return "expected an object";
  T message{};
  FieldReader reader(j);
  T::Map(message, reader);
  if (!reader.error().empty()) return reader.error();
  out = std::move(message);
  return {};
}

// Reads a whole message from a parsed JSON value; on failure `out` is unchanged and the
// error names the field ("CommLoginRequest.user_id: expected an integer").
template <Message T>
[[nodiscard]] std::string FromJson(const Json& j, T& out) {
  auto error = FromJsonValue(j, out);
  if (error.empty()) return {};
  std::string named(T::kName);
  if (error.front() != '.') named.append(": ");
  return named.append(error);
}

// Parses a JSON text and reads it as a message.
template <Message T>
[[nodiscard]] std::string FromText(std::string_view text, T& out) {
  auto parsed = base::JsonParse(text);
  if (!parsed) return std::string(T::kName).append(": malformed JSON");
  return FromJson(*parsed, out);
}

}  // namespace wire
