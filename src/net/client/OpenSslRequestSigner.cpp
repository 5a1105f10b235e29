// The desktop's request signer: the wire library's OpenSSL HMAC, answering at once.

#include "net/client/RequestSigner.h"
#include "net/wire/RequestSignature.h"

namespace {

class OpenSslRequestSigner final : public RequestSigner {
 public:
  void Sign(std::string key, std::string text, Signed done) const override {
    done(wire::RequestSignature::Hmac(key, text));
  }
};

}  // namespace

std::shared_ptr<const RequestSigner> RequestSigner::ForThisPlatform() {
  static const auto signer = std::make_shared<const OpenSslRequestSigner>();
  return signer;
}
