/*
 * Picks the text form of a stored value at compile time from its static type; the first matching
 * branch wins, so narrow cases stand before the wider ones they overlap.
 */
#pragma once
// Diagnostic text of one message value (see MsgValue::ToText).

#include <fmt/format.h>

#include <concepts>

#include "base/Vec3.h"

template <typename T>
std::string MsgValue::TextOf(const std::any& v) {
  // T must be exactly the stored type: this form of any_cast yields null on a mismatch, and the
  // result is dereferenced unchecked.
  const T& value = *std::any_cast<T>(&v);
  if constexpr (std::is_same_v<T, std::string>) {
    return msgtext::Trimmed(value);
  } else if constexpr (std::is_same_v<T, std::nullptr_t>) {
    return "null";
  } else if constexpr (std::is_same_v<T, bool>) {
    // Tested before the arithmetic branch, which also accepts bool.
    return value ? "True" : "False";
  } else if constexpr (std::is_same_v<T, base::Vec3>) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", value.x, value.y, value.z);
  } else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<engine::Node, std::remove_cv_t<std::remove_pointer_t<T>>>) {
    return value ? msgtext::NodeName(value) : "null";
  } else if constexpr (std::is_pointer_v<T>) {
    // For a polymorphic class, typeid of the pointed-to object gives its dynamic type, not the
    // declared one.
    return value ? msgtext::TypeName(typeid(*value)) : "null";
  } else if constexpr (std::is_arithmetic_v<T>) {
    return fmt::format("{}", value);
  } else if constexpr (requires { { value.ToString() } -> std::convertible_to<std::string>; }) {
    return msgtext::Trimmed(value.ToString());
  } else {
    return msgtext::TypeName(typeid(T));
  }
}
