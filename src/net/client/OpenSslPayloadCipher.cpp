// The desktop's payload cipher: the wire library's OpenSSL cipher, answering at once.

#include "net/client/PayloadCipher.h"

namespace {

class OpenSslPayloadCipher final : public PayloadCipher {
 public:
  OpenSslPayloadCipher(const std::string& key, const std::string& iv) : mCipher(key, iv) {}

  // done runs before Encrypt returns, so a caller must have its state ready before the call.
  void Encrypt(std::string plain, Sealed done) const override { done(mCipher.Encrypt(plain)); }
  void Decipher(std::string base64, Opened done) const override {
    // Stays None unless the cipher reports a reason; it is passed on together with the text.
    wire::CipherError why = wire::CipherError::None;
    auto plain = mCipher.Decipher(base64, &why);
    done(std::move(plain), why);
  }

 private:
  wire::AesCbcUtil mCipher;
};

}  // namespace

std::shared_ptr<const PayloadCipher> PayloadCipher::Make(const std::string& key, const std::string& iv) {
  // Lengths are counted in bytes and checked before the cipher is built; callers must handle the
  // null result.
  if (key.size() != 16 || iv.size() != 16) return nullptr;
  return std::make_shared<const OpenSslPayloadCipher>(key, iv);
}
