#pragma once
// Floating-point numbers to and from text, the same on every build of the game: parsing
// through fast_float and shortest round-trip formatting through fmt, instead of the standard
// library's floating-point to_chars/from_chars, which not every toolchain we build with has.
// Stored texts (preferences, records) therefore read and write byte for byte alike everywhere.

#include <string>
#include <string_view>

namespace base {

enum class FloatParse {
  kOk,
  kOutOfRange,  // a number too large or too small (non-zero) for the type
  kInvalid,     // no number at the start of the text
};

// Reads a number at the start of `text` (an optional '-', digits, fraction, exponent; also
// "inf" and "nan"). `consumed` is how many characters it took (0 when invalid); `value` is
// left unchanged unless the result is kOk.
FloatParse ParseFloatPrefix(std::string_view text, double& value, size_t& consumed);
FloatParse ParseFloatPrefix(std::string_view text, float& value, size_t& consumed);

// The whole text is one number of the type's range.
bool ParseWholeFloat(std::string_view text, double& value);
bool ParseWholeFloat(std::string_view text, float& value);

// The shortest text that reads back as the same value ("0.1", "1e+20", "-0").
std::string ShortestFloatText(double value);
std::string ShortestFloatText(float value);

// Scientific notation with `digits` digits after the point ("1.23450000000000e+02").
std::string ScientificFloatText(double value, int digits);

}  // namespace base
