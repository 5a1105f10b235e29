#pragma once
// Exception-free JSON parsing that keeps the digits of non-integer numbers (see JsonNumber.h).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace base {

struct JsonError {
  std::string message;
  std::size_t position = 0;  // bytes read when parsing stopped: the offending byte counted from 1
};

// Strict RFC 8259 JSON: one value, no comments, valid UTF-8 in strings, numbers within the
// double range, nesting at most kJsonMaxDepth deep. Returns nullopt for anything else.
std::optional<nlohmann::ordered_json> JsonParse(std::string_view text);
std::optional<nlohmann::ordered_json> JsonParse(std::string_view text, JsonError& error);

// True exactly when JsonParse(text) would return an object, but builds nothing: for checks that
// only need to know the text is one.
bool JsonIsObject(std::string_view text);

// Arrays and objects nested deeper than this are rejected, so the recursive readers and writers
// that walk a parsed tree cannot exhaust the stack on hostile input. Real messages nest a few
// levels.
inline constexpr int kJsonMaxDepth = 128;

}  // namespace base
