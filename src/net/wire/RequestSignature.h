#pragma once
// The integrity check of a session's requests. The enciphered body alone proves nothing (the
// application key ships with every client), so each request of a session is signed with the
// key its login answer handed out: HMAC-SHA256 over the method, the path below the API base
// (with its query), the Unix time, the request id and the body exactly as sent.
// The signed text and its hex form are shared by every build (RequestSignatureText.cpp); the
// digest is OpenSSL's (RequestSignature.cpp), which the browser build has not: it signs the
// same text through its own crypto (the client's RequestSigner).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace wire {

struct RequestSignature {
  // The signed text: the five parts, one per line.
  static std::string Canonical(std::string_view method, std::string_view path, std::int64_t timestamp,
                               std::string_view requestId, std::string_view body);
  // Lower-case hex of a digest, as the signature header carries it.
  static std::string Hex(const unsigned char* bytes, std::size_t size);

  // Lower-case hex HMAC-SHA256 of `text` under `key`.
  static std::string Hmac(std::string_view key, std::string_view text);
  // Hmac of the canonical text.
  static std::string Sign(std::string_view key, std::string_view method, std::string_view path,
                          std::int64_t timestamp, std::string_view requestId, std::string_view body);
  // Compares in constant time.
  static bool Matches(std::string_view expected, std::string_view presented);
  // A fresh signing key: 32 random bytes from the system's CSPRNG as 64 hex characters.
  static std::string NewKey();
};

}  // namespace wire
