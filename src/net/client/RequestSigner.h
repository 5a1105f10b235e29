#pragma once
// The signature of a session's request as the transport makes it: lower-case hex
// HMAC-SHA256 of the signed text (wire::RequestSignature::Canonical) under the session's key.
// The desktop signs through OpenSSL at once; the browser through its own crypto, which only
// answers asynchronously. Every call ends in exactly one call of `done`, either at once or
// later on the main thread; callers never assume which.

#include <functional>
#include <memory>
#include <optional>
#include <string>

class RequestSigner {
 public:
  // No signature when the platform could not make one (a browser page without its crypto).
  using Signed = std::function<void(std::optional<std::string> hex)>;

  virtual ~RequestSigner() = default;
  virtual void Sign(std::string key, std::string text, Signed done) const = 0;

  // The platform's signer (one for the process).
  static std::shared_ptr<const RequestSigner> ForThisPlatform();
};
