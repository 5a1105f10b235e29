#pragma once
// Number parsing of node and reward names ("3" of stall node "3", the digits of a reward
// name).

#include <cstdint>
#include <string_view>

class StringAddUnit {
 public:
  // The decimal value of a text of the form "^[+-]?[0-9]*$" as a 32-bit integer.
  // Anything else, and a number outside the 32-bit range, answers 0 and writes the error
  // log "ToInt" with the text. A text without digits (empty, or a sign alone) answers 0.
  static int32_t ToInt(std::string_view text);
};
