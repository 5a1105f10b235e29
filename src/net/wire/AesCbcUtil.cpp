#include "net/wire/AesCbcUtil.h"

#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include <openssl/evp.h>

namespace wire {

namespace {

// Fetched once: passing the built-in cipher object makes every initialisation look the
// implementation up again.
const EVP_CIPHER* Aes128Cbc() {
  static const EVP_CIPHER* const cipher = [] {
    const EVP_CIPHER* fetched = EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr);
    return fetched ? fetched : EVP_aes_128_cbc();
  }();
  return cipher;
}

struct CtxDeleter {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter>;

// A context that keeps the key it was last set up with: the next message under the same key
// sets only its IV, without expanding the key again (most of a short message's cost). The key
// itself is compared, never the object that holds it, which may be another one by now.
struct KeyedContext {
  CtxPtr context{EVP_CIPHER_CTX_new()};
  unsigned char key[16] = {};
  bool keyed = false;

  // Ready for one message in the given direction; nullptr when OpenSSL fails.
  EVP_CIPHER_CTX* Begin(const unsigned char* messageKey, const unsigned char* iv, bool encrypt) {
    if (!context) return nullptr;
    const bool sameKey = keyed && std::memcmp(key, messageKey, sizeof key) == 0;
    const int ok = sameKey ? EVP_CipherInit_ex(context.get(), nullptr, nullptr, nullptr, iv, encrypt ? 1 : 0)
                           : EVP_CipherInit_ex(context.get(), Aes128Cbc(), nullptr, messageKey, iv, encrypt ? 1 : 0);
    keyed = ok == 1;
    if (!keyed) return nullptr;
    std::memcpy(key, messageKey, sizeof key);
    return context.get();
  }
};

// Contexts and two buffers per thread, kept between calls: a request's cipher text is decoded
// and deciphered without allocating (or zeroing) its intermediate bytes each time.
struct CipherScratch {
  KeyedContext encrypt;
  KeyedContext decrypt;
  std::vector<unsigned char> in;
  std::vector<unsigned char> out;
};

CipherScratch& Scratch() {
  thread_local CipherScratch scratch;
  return scratch;
}

unsigned char* Room(std::vector<unsigned char>& buffer, std::size_t bytes) {
  if (buffer.size() < bytes) buffer.resize(bytes);
  return buffer.data();
}

}  // namespace

std::string AesCbcUtil::Encrypt(std::string_view plain) const {
  CipherScratch& scratch = Scratch();
  EVP_CIPHER_CTX* ctx = scratch.encrypt.Begin(key_, iv_, true);
  unsigned char* dst = Room(scratch.out, plain.size() + 16);
  int written = 0;
  int tail = 0;
  if (!ctx || EVP_EncryptUpdate(ctx, dst, &written, reinterpret_cast<const unsigned char*>(plain.data()),
                        static_cast<int>(plain.size())) != 1 ||
      EVP_EncryptFinal_ex(ctx, dst + written, &tail) != 1) {
    throw std::runtime_error("AES encryption failed");  // only on allocation failure
  }
  return Base64Encode(std::string_view(reinterpret_cast<const char*>(dst), static_cast<std::size_t>(written + tail)));
}

std::optional<std::string> AesCbcUtil::Decipher(std::string_view base64, CipherError* error) const {
  std::string plain;
  if (!DecipherInto(base64, plain, error)) return std::nullopt;
  return plain;
}

bool AesCbcUtil::DecipherInto(std::string_view base64, std::string& plain, CipherError* error) const {
  auto fail = [&](CipherError why) {
    if (error) *error = why;
    return false;
  };
  CipherScratch& scratch = Scratch();
  unsigned char* bytes = Room(scratch.in, base64.size() / 4 * 3);
  const auto length = Base64DecodeInto(base64, bytes);
  if (!length) return fail(CipherError::NotBase64);
  if (*length == 0 || *length % 16 != 0) return fail(CipherError::BadLength);
  EVP_CIPHER_CTX* ctx = scratch.decrypt.Begin(key_, iv_, false);
  if (!ctx) return fail(CipherError::Internal);
  unsigned char* dst = Room(scratch.out, *length + 16);
  int written = 0;
  int tail = 0;
  if (EVP_DecryptUpdate(ctx, dst, &written, bytes, static_cast<int>(*length)) != 1) {
    return fail(CipherError::Internal);
  }
  if (EVP_DecryptFinal_ex(ctx, dst + written, &tail) != 1) return fail(CipherError::BadPadding);
  if (error) *error = CipherError::None;
  plain.assign(reinterpret_cast<const char*>(dst), static_cast<std::size_t>(written + tail));
  return true;
}

}  // namespace wire
