// The digest, comparison and keys of request signatures through OpenSSL (desktop and server).

#include "net/wire/RequestSignature.h"

#include <array>
#include <stdexcept>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

namespace wire {

// The key's bytes are used as given, so a key in hex text is not decoded first. The digest buffer
// fits the largest OpenSSL digest; SHA-256 fills 32 bytes, hence 64 characters.
std::string RequestSignature::Hmac(std::string_view key, std::string_view text) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int size = 0;
  if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(text.data()),
            text.size(), digest.data(), &size)) {
    throw std::runtime_error("HMAC-SHA256 failed");
  }
  return Hex(digest.data(), size);
}

std::string RequestSignature::Sign(std::string_view key, std::string_view method, std::string_view path,
                                   std::int64_t timestamp, std::string_view requestId, std::string_view body) {
  return Hmac(key, Canonical(method, path, timestamp, requestId, body));
}

bool RequestSignature::Matches(std::string_view expected, std::string_view presented) {
  // Sizes are compared first because CRYPTO_memcmp reads the same count from both sides. An empty
  // expected value matches nothing, not even an empty presented one.
  return expected.size() == presented.size() && !expected.empty() &&
         CRYPTO_memcmp(expected.data(), presented.data(), expected.size()) == 0;
}

std::string RequestSignature::NewKey() {
  std::array<unsigned char, 32> bytes{};
  // Throws on failure, since the array would otherwise still hold its initial zeros and yield a
  // predictable key.
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) throw std::runtime_error("no random bytes");
  return Hex(bytes.data(), bytes.size());
}

}  // namespace wire
