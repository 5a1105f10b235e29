#pragma once
// The integrity check of a session's requests. The enciphered body alone proves nothing (the
// application key ships with every client), so each request of a session is signed with the
// key its login answer handed out: HMAC-SHA256 over the method, the path below the API base
// (with its query), the Unix time, the request id and the body exactly as sent.

#include <cstdint>
#include <string>
#include <string_view>

namespace wire {

struct RequestSignature {
  // The signed text: the five parts, one per line.
  static std::string Canonical(std::string_view method, std::string_view path, std::int64_t timestamp,
                               std::string_view requestId, std::string_view body);
  // Lower-case hex HMAC-SHA256 of the canonical text under `key`.
  static std::string Sign(std::string_view key, std::string_view method, std::string_view path,
                          std::int64_t timestamp, std::string_view requestId, std::string_view body);
  // Compares in constant time.
  static bool Matches(std::string_view expected, std::string_view presented);
  // A fresh signing key: 32 random bytes from the system's CSPRNG as 64 hex characters.
  static std::string NewKey();
};

}  // namespace wire
