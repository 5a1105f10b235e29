// The request signer in the browser: HMAC-SHA256 of the page's WebCrypto (asynchronous, and
// only on a secure origin: HTTPS, or the loopback address), with the wire library's hex form,
// so the signature is the desktop's.

#include <emscripten.h>

#include "net/client/RequestSigner.h"
#include "net/wire/RequestSignature.h"
#include "web/WebOps.h"

EM_JS(void, snack_hmac_sha256, (int id, const unsigned char* key, int keyLength, const unsigned char* data,
                                int length), {
  const done = (result) => { result.id = id; (Module.snackDone = Module.snackDone || []).push(result); };
  const subtle = globalThis.crypto && globalThis.crypto.subtle;
  if (!subtle) {
    done({ status: 0, error: "no WebCrypto on this page (it needs HTTPS or the loopback address)" });
    return;
  }
  const algorithm = { name: "HMAC", hash: "SHA-256" };
  const input = HEAPU8.slice(data, data + length);
  subtle.importKey("raw", HEAPU8.slice(key, key + keyLength), algorithm, false, ["sign"])
    .then((cryptoKey) => subtle.sign("HMAC", cryptoKey, input))
    .then((output) => done({ status: 1, bytes: new Uint8Array(output) }),
          (error) => done({ status: 0, error: String((error && error.name) || error) }));
});

namespace {

class WebCryptoSigner final : public RequestSigner {
 public:
  // The signed request leaves as soon as it is signed (the result comes between frames,
  // WebOps::Poll), as the sealed body does.
  void Sign(std::string key, std::string text, Signed done) const override {
    const int id = web::WebOps::Begin([done = std::move(done)](web::OpResult result) {
      if (result.status == 0) return done(std::nullopt);
      done(wire::RequestSignature::Hex(reinterpret_cast<const unsigned char*>(result.bytes.data()),
                                       result.bytes.size()));
    });
    snack_hmac_sha256(id, Bytes(key), static_cast<int>(key.size()), Bytes(text), static_cast<int>(text.size()));
  }

 private:
  static const unsigned char* Bytes(const std::string& text) {
    return reinterpret_cast<const unsigned char*>(text.data());
  }
};

}  // namespace

std::shared_ptr<const RequestSigner> RequestSigner::ForThisPlatform() {
  static const auto signer = std::make_shared<const WebCryptoSigner>();
  return signer;
}
