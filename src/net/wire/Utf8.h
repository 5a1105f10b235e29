#pragma once
// UTF-8 validation of deciphered bodies: overlong forms, surrogates and code points past
// U+10FFFF are rejected.

#include <string_view>

namespace wire {

class Utf8 {
 public:
  static bool IsValid(std::string_view text);
};

}  // namespace wire
