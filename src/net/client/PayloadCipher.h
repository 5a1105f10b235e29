#pragma once
// The payload cipher as the transport uses it: AES-128-CBC with PKCS#7 padding and standard
// Base64 (wire::AesCbcUtil on the desktop, the browser's own crypto in the web build, whose
// cipher only answers asynchronously). Every call ends in exactly one call of `done`, either
// at once or later on the main thread; callers never assume which.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "net/wire/AesCbcUtil.h"

class PayloadCipher {
 public:
  // No text when the platform could not encrypt (a browser page without its crypto).
  using Sealed = std::function<void(std::optional<std::string> base64)>;
  using Opened = std::function<void(std::optional<std::string> plain, wire::CipherError why)>;

  virtual ~PayloadCipher() = default;
  virtual void Encrypt(std::string plain, Sealed done) const = 0;
  virtual void Decipher(std::string base64, Opened done) const = 0;

  // The platform's cipher for a 16-byte key and vector; none when either has another length.
  static std::shared_ptr<const PayloadCipher> Make(const std::string& key, const std::string& iv);
};
