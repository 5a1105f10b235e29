#pragma once
// Answers may carry the session token, its signing key and the device secret; log lines show
// "***" in their place.

#include <string>
#include <string_view>

struct LogRedaction {
  // `text` with the value of every "session_token", "sign_key" and "device_secret" key
  // replaced by "***".
  static std::string Redact(std::string_view text);
};
