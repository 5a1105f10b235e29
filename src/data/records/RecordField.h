#pragma once
// Set-field-by-name: walks a record's field list and stores a value in the field whose name
// equals `name` exactly. Integers of another width are accepted when they fit; any other
// type difference leaves the field unchanged and is reported as a mismatch.

#include <concepts>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>

namespace records {

enum class SetFieldResult { Set, NoSuchField, TypeMismatch };

template <class V>
class FieldSetter {
 public:
  FieldSetter(std::string_view name, const V& value) : name_(name), value_(value) {}

  template <class F>
  void operator()(std::string_view key, F& field) {
    if (result_ != SetFieldResult::NoSuchField || key != name_) return;
    result_ = Assign(field) ? SetFieldResult::Set : SetFieldResult::TypeMismatch;
  }

  SetFieldResult result() const { return result_; }

 private:
  template <class F>
  bool Assign(F& field) {
    using Value = std::decay_t<V>;
    if constexpr (std::is_same_v<F, Value>) {
      field = value_;
      return true;
    } else if constexpr (std::is_integral_v<F> && std::is_integral_v<Value> && !std::is_same_v<F, bool> &&
                         !std::is_same_v<Value, bool>) {
      if (!std::in_range<F>(value_)) return false;
      field = static_cast<F>(value_);
      return true;
    } else if constexpr (std::is_same_v<F, std::optional<Value>>) {
      field = value_;
      return true;
    } else {
      return false;
    }
  }

  std::string_view name_;
  const V& value_;
  SetFieldResult result_ = SetFieldResult::NoSuchField;
};

template <class Record, class V>
SetFieldResult SetField(Record& record, std::string_view name, const V& value) {
  FieldSetter<V> setter(name, value);
  Record::Map(record, setter);
  return setter.result();
}

}  // namespace records
