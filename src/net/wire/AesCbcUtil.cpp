#include "net/wire/AesCbcUtil.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include <openssl/evp.h>

namespace wire {

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// One table per place in a quad: the character's six bits already shifted to their place, or a
// bit above the 24 a quad fills for a character outside the alphabet, so a quad decodes with
// four look-ups and one check.
constexpr std::uint32_t kNotBase64 = 0x01000000;
constexpr std::array<std::uint32_t, 256> MakeDecodeTable(int shift) {
  std::array<std::uint32_t, 256> table{};
  for (auto& v : table) v = kNotBase64;
  for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
    table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint32_t>(i) << shift;
  }
  return table;
}
constexpr auto kDecode0 = MakeDecodeTable(18);
constexpr auto kDecode1 = MakeDecodeTable(12);
constexpr auto kDecode2 = MakeDecodeTable(6);
constexpr auto kDecode3 = MakeDecodeTable(0);

// Decodes strict Base64 into `out`, which has room for text.size() / 4 * 3 bytes; returns the
// number of bytes, or nullopt when the text is not Base64.
std::optional<std::size_t> DecodeBase64(std::string_view text, unsigned char* out) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t pad = 0;
  if (!text.empty() && text.back() == '=') pad = text[text.size() - 2] == '=' ? 2 : 1;
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t fullQuads = text.size() / 4 - (pad ? 1 : 0);
  std::uint32_t bad = 0;
  for (std::size_t q = 0; q < fullQuads; ++q, in += 4, out += 3) {
    const std::uint32_t v = kDecode0[in[0]] | kDecode1[in[1]] | kDecode2[in[2]] | kDecode3[in[3]];
    bad |= v;
    out[0] = static_cast<unsigned char>(v >> 16);
    out[1] = static_cast<unsigned char>(v >> 8);
    out[2] = static_cast<unsigned char>(v);
  }
  if (bad & kNotBase64) return std::nullopt;
  if (pad) {
    const std::uint32_t v = kDecode0[in[0]] | kDecode1[in[1]] | (pad == 1 ? kDecode2[in[2]] : 0);
    if (v & kNotBase64) return std::nullopt;
    out[0] = static_cast<unsigned char>(v >> 16);
    if (pad == 1) out[1] = static_cast<unsigned char>(v >> 8);
  }
  return text.size() / 4 * 3 - pad;
}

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

// A context and two buffers per thread, kept between calls: a request's cipher text is decoded
// and deciphered without allocating (or zeroing) its intermediate bytes each time.
struct CipherScratch {
  CtxPtr context{EVP_CIPHER_CTX_new()};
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

std::string_view CipherErrorName(CipherError error) {
  switch (error) {
    case CipherError::None: return "none";
    case CipherError::NotBase64: return "not_base64";
    case CipherError::BadLength: return "bad_length";
    case CipherError::BadPadding: return "bad_padding";
    case CipherError::Internal: return "internal";
  }
  return "unknown";
}

AesCbcUtil::AesCbcUtil(std::string_view key, std::string_view iv) {
  if (key.size() != sizeof key_ || iv.size() != sizeof iv_) {
    throw std::invalid_argument("AES-128-CBC needs a 16-byte key and a 16-byte IV");
  }
  std::memcpy(key_, key.data(), sizeof key_);
  std::memcpy(iv_, iv.data(), sizeof iv_);
}

std::string AesCbcUtil::Base64Encode(std::string_view bytes) {
  std::string out((bytes.size() + 2) / 3 * 4, '\0');
  auto at = [&](std::size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[k])); };
  std::size_t i = 0;
  std::size_t o = 0;
  for (; i + 3 <= bytes.size(); i += 3, o += 4) {
    unsigned v = (at(i) << 16) | (at(i + 1) << 8) | at(i + 2);
    out[o] = kAlphabet[(v >> 18) & 63];
    out[o + 1] = kAlphabet[(v >> 12) & 63];
    out[o + 2] = kAlphabet[(v >> 6) & 63];
    out[o + 3] = kAlphabet[v & 63];
  }
  if (std::size_t rest = bytes.size() - i; rest > 0) {
    unsigned v = at(i) << 16;
    if (rest == 2) v |= at(i + 1) << 8;
    out[o] = kAlphabet[(v >> 18) & 63];
    out[o + 1] = kAlphabet[(v >> 12) & 63];
    out[o + 2] = rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    out[o + 3] = '=';
  }
  return out;
}

// Strict: whole quads only, "=" only as the last one or two characters, no whitespace.
std::optional<std::string> AesCbcUtil::Base64Decode(std::string_view text) {
  std::string out(text.size() / 4 * 3, '\0');
  auto length = DecodeBase64(text, reinterpret_cast<unsigned char*>(out.data()));
  if (!length) return std::nullopt;
  out.resize(*length);
  return out;
}

std::string AesCbcUtil::Encrypt(std::string_view plain) const {
  CipherScratch& scratch = Scratch();
  EVP_CIPHER_CTX* ctx = scratch.context.get();
  unsigned char* dst = Room(scratch.out, plain.size() + 16);
  int written = 0;
  int tail = 0;
  if (!ctx || EVP_EncryptInit_ex(ctx, Aes128Cbc(), nullptr, key_, iv_) != 1 ||
      EVP_EncryptUpdate(ctx, dst, &written, reinterpret_cast<const unsigned char*>(plain.data()),
                        static_cast<int>(plain.size())) != 1 ||
      EVP_EncryptFinal_ex(ctx, dst + written, &tail) != 1) {
    throw std::runtime_error("AES encryption failed");  // only on allocation failure
  }
  return Base64Encode(std::string_view(reinterpret_cast<const char*>(dst), static_cast<std::size_t>(written + tail)));
}

std::optional<std::string> AesCbcUtil::Decipher(std::string_view base64, CipherError* error) const {
  auto fail = [&](CipherError why) -> std::optional<std::string> {
    if (error) *error = why;
    return std::nullopt;
  };
  CipherScratch& scratch = Scratch();
  unsigned char* bytes = Room(scratch.in, base64.size() / 4 * 3);
  const auto length = DecodeBase64(base64, bytes);
  if (!length) return fail(CipherError::NotBase64);
  if (*length == 0 || *length % 16 != 0) return fail(CipherError::BadLength);
  EVP_CIPHER_CTX* ctx = scratch.context.get();
  if (!ctx || EVP_DecryptInit_ex(ctx, Aes128Cbc(), nullptr, key_, iv_) != 1) return fail(CipherError::Internal);
  unsigned char* dst = Room(scratch.out, *length + 16);
  int written = 0;
  int tail = 0;
  if (EVP_DecryptUpdate(ctx, dst, &written, bytes, static_cast<int>(*length)) != 1) {
    return fail(CipherError::Internal);
  }
  if (EVP_DecryptFinal_ex(ctx, dst + written, &tail) != 1) return fail(CipherError::BadPadding);
  if (error) *error = CipherError::None;
  return std::string(reinterpret_cast<const char*>(dst), static_cast<std::size_t>(written + tail));
}

}  // namespace wire
