#pragma once
// The argument list of a bus message: dynamically typed values (integers, decimals,
// booleans, positions, texts, records). A handler reads them with As<T>(), which throws
// std::bad_any_cast for a value of another type (the bus logs it and goes on with the next
// handler), or without throwing with TryAs<T>() and MsgArgs::At(), which answer null.
//
// A message always carries a list, possibly empty. Handlers that are also called directly
// get MsgArgs::None(), the missing list, and can tell the two apart with IsNone().

#include <any>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {
class Node;
}

class MsgValue {
 public:
  template <typename T>
    requires(!std::is_same_v<std::decay_t<T>, MsgValue>)
  MsgValue(T value) {  // NOLINT: implicit, so lists read naturally: {pos, 100, true}
    if constexpr (std::is_convertible_v<T, std::string> && !std::is_same_v<std::decay_t<T>, std::nullptr_t>) {
      value_ = std::string(value);
      toText_ = &TextOf<std::string>;
    } else {
      value_ = std::move(value);
      toText_ = &TextOf<T>;
    }
  }

  template <typename T>
  const T& As() const {
    if (const T* p = std::any_cast<T>(&value_)) return *p;
    throw std::bad_any_cast();
  }
  // The value, or null when it is of another type.
  template <typename T>
  const T* TryAs() const { return std::any_cast<T>(&value_); }
  template <typename T>
  bool Is() const { return std::any_cast<T>(&value_) != nullptr; }
  const std::type_info& type() const { return value_.type(); }
  // Text for diagnostics: the value's text, a node's name, or the type name of other objects.
  std::string ToText() const { return toText_(value_); }

 private:
  template <typename T>
  static std::string TextOf(const std::any& v);

  std::any value_;
  std::string (*toText_)(const std::any&) = nullptr;
};

class MsgArgs {
 public:
  MsgArgs() = default;
  MsgArgs(std::initializer_list<MsgValue> values) : values_(values) {}
  explicit MsgArgs(std::vector<MsgValue> values) : values_(std::move(values)) {}

  // The missing list of a direct call.
  static const MsgArgs& None();
  bool IsNone() const { return none_; }

  size_t size() const { return values_.size(); }
  bool empty() const { return values_.empty(); }
  const MsgValue& operator[](size_t i) const { return values_.at(i); }
  // The value at `i` if it is a T, else null (also past the end).
  template <typename T>
  const T* At(size_t i) const { return i < values_.size() ? values_[i].TryAs<T>() : nullptr; }
  auto begin() const { return values_.begin(); }
  auto end() const { return values_.end(); }
  void push_back(MsgValue v) { values_.push_back(std::move(v)); }

 private:
  std::vector<MsgValue> values_;
  bool none_ = false;
};

namespace msgtext {
std::string Trimmed(std::string text);
std::string TypeName(const std::type_info& type);
std::string NodeName(const engine::Node* node);
}  // namespace msgtext

#include "framework/MsgValueText.h"
