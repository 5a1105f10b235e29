#include "net/wire/RequestSignature.h"

#include <array>
#include <stdexcept>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

namespace wire {

namespace {

std::string Hex(const unsigned char* bytes, std::size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(size * 2, '0');
  for (std::size_t i = 0; i < size; ++i) {
    out[2 * i] = kDigits[bytes[i] >> 4];
    out[2 * i + 1] = kDigits[bytes[i] & 0x0f];
  }
  return out;
}

}  // namespace

std::string RequestSignature::Canonical(std::string_view method, std::string_view path, std::int64_t timestamp,
                                        std::string_view requestId, std::string_view body) {
  std::string text;
  text.reserve(method.size() + path.size() + requestId.size() + body.size() + 32);
  text.append(method).append("\n").append(path).append("\n").append(std::to_string(timestamp)).append("\n");
  text.append(requestId).append("\n").append(body);
  return text;
}

std::string RequestSignature::Sign(std::string_view key, std::string_view method, std::string_view path,
                                   std::int64_t timestamp, std::string_view requestId, std::string_view body) {
  const std::string text = Canonical(method, path, timestamp, requestId, body);
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int size = 0;
  if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(text.data()),
            text.size(), digest.data(), &size)) {
    throw std::runtime_error("HMAC-SHA256 failed");
  }
  return Hex(digest.data(), size);
}

bool RequestSignature::Matches(std::string_view expected, std::string_view presented) {
  return expected.size() == presented.size() && !expected.empty() &&
         CRYPTO_memcmp(expected.data(), presented.data(), expected.size()) == 0;
}

std::string RequestSignature::NewKey() {
  std::array<unsigned char, 32> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) throw std::runtime_error("no random bytes");
  return Hex(bytes.data(), bytes.size());
}

}  // namespace wire
