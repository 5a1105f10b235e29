#pragma once
// Answers may carry the session token; log lines show "***" in its place.

#include <string>
#include <string_view>

struct LogRedaction {
  // `text` with the value of every "session_token" key replaced by "***".
  static std::string Redact(std::string_view text);
};
