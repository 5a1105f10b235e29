// The payload cipher in the browser: AES-128-CBC of the page's WebCrypto (which only answers
// asynchronously, and only on a secure origin: HTTPS, or the loopback address), with the
// wire library's own Base64 and checks, so the text and the errors are the desktop's.

#include <emscripten.h>

#include "engine/Engine.h"
#include "net/client/PayloadCipher.h"
#include "web/WebOps.h"

EM_JS(void, snack_aes_cbc, (int id, int encrypt, const unsigned char* key, const unsigned char* iv,
                            const unsigned char* data, int length), {
  const done = (result) => { result.id = id; (Module.snackDone = Module.snackDone || []).push(result); };
  const subtle = globalThis.crypto && globalThis.crypto.subtle;
  if (!subtle) {
    done({ status: 0, error: "no WebCrypto on this page (it needs HTTPS or the loopback address)" });
    return;
  }
  const algorithm = { name: "AES-CBC", iv: HEAPU8.slice(iv, iv + 16) };
  const input = HEAPU8.slice(data, data + length);
  subtle.importKey("raw", HEAPU8.slice(key, key + 16), { name: "AES-CBC" }, false, [encrypt ? "encrypt" : "decrypt"])
    .then((cryptoKey) => encrypt ? subtle.encrypt(algorithm, cryptoKey, input) : subtle.decrypt(algorithm, cryptoKey, input))
    .then((output) => done({ status: 1, bytes: new Uint8Array(output) }),
          (error) => done({ status: 0, error: String((error && error.name) || error) }));
});

namespace {

class WebCryptoCipher final : public PayloadCipher {
 public:
  WebCryptoCipher(const std::string& key, const std::string& iv) : mKey(key), mIv(iv) {}

  // A sealed request leaves as soon as it is sealed, as the desktop's does within its frame.
  void Encrypt(std::string plain, Sealed done) const override {
    Run(true, plain, [done = std::move(done)](web::OpResult result) {
      if (result.status == 0) return done(std::nullopt);
      done(wire::AesCbcUtil::Base64Encode(result.bytes));
    });
  }

  void Decipher(std::string base64, Opened done) const override {
    auto bytes = wire::AesCbcUtil::Base64Decode(base64);
    if (!bytes) return done(std::nullopt, wire::CipherError::NotBase64);
    if (bytes->empty() || bytes->size() % 16 != 0) return done(std::nullopt, wire::CipherError::BadLength);
    // The opened answer is what the game reads: it goes through the main-thread queue, read
    // at the start of the next frame like the desktop's answers.
    engine::MainThreadQueue* queue = &engine::Engine::Current().mainThread();
    Run(false, *bytes, [queue, done = std::move(done)](web::OpResult result) {
      queue->Post([done, result = std::move(result)]() mutable {
        if (result.status != 0) return done(std::move(result.bytes), wire::CipherError::None);
        // WebCrypto names a wrong key or padding "OperationError"; anything else is the page's.
        done(std::nullopt, result.error == "OperationError" ? wire::CipherError::BadPadding : wire::CipherError::Internal);
      });
    });
  }

 private:
  // The result comes between frames (WebOps::Poll).
  void Run(bool encrypt, const std::string& input, std::function<void(web::OpResult)> then) const {
    const int id = web::WebOps::Begin(std::move(then));
    snack_aes_cbc(id, encrypt ? 1 : 0, Bytes(mKey), Bytes(mIv), Bytes(input), static_cast<int>(input.size()));
  }
  static const unsigned char* Bytes(const std::string& text) {
    return reinterpret_cast<const unsigned char*>(text.data());
  }

  std::string mKey, mIv;
};

}  // namespace

std::shared_ptr<const PayloadCipher> PayloadCipher::Make(const std::string& key, const std::string& iv) {
  if (key.size() != 16 || iv.size() != 16) return nullptr;
  return std::make_shared<const WebCryptoCipher>(key, iv);
}
