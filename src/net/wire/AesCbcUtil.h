#pragma once
// The payload cipher: AES-128-CBC with PKCS#7 padding, cipher text as standard Base64.
// The key is the application key, the vector the fixed 16-digit IV of the application;
// both are 16 bytes. Deciphering untrusted input never throws: it reports why it failed.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace wire {

enum class CipherError {
  None,
  NotBase64,    // not standard Base64 (alphabet, length, padding)
  BadLength,    // decodes to something that is not whole AES blocks
  BadPadding,   // the last block does not carry valid PKCS#7 padding (also: wrong key)
  Internal,     // the crypto library refused (should not happen)
};

std::string_view CipherErrorName(CipherError error);

class AesCbcUtil {
 public:
  // Throws std::invalid_argument when the key or vector is not 16 bytes: a setting error.
  AesCbcUtil(std::string_view key, std::string_view iv);

  std::string Encrypt(std::string_view plain) const;
  std::optional<std::string> Decipher(std::string_view base64, CipherError* error = nullptr) const;
  // The same into `plain`, whose room is used again (a server thread deciphers every request
  // into one string); false, with `plain` unspecified, when it fails.
  bool DecipherInto(std::string_view base64, std::string& plain, CipherError* error = nullptr) const;

  static std::string Base64Encode(std::string_view bytes);
  static std::optional<std::string> Base64Decode(std::string_view text);
  // Decodes strict Base64 into `out`, which has room for text.size() / 4 * 3 bytes; returns
  // the number of bytes, or nullopt when the text is not Base64.
  static std::optional<std::size_t> Base64DecodeInto(std::string_view text, unsigned char* out);

 private:
  unsigned char key_[16];
  unsigned char iv_[16];
};

}  // namespace wire
