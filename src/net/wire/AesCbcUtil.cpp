#include "net/wire/AesCbcUtil.h"

#include <array>
#include <cstring>
#include <memory>
#include <stdexcept>

#include <openssl/evp.h>

namespace wire {

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int, 256> MakeDecodeTable() {
  std::array<int, 256> table{};
  for (auto& v : table) v = -1;
  for (std::size_t i = 0; i < kAlphabet.size(); ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
  return table;
}
constexpr auto kDecode = MakeDecodeTable();

struct CtxDeleter {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter>;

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
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t pad = 0;
  if (!text.empty() && text.back() == '=') pad = text[text.size() - 2] == '=' ? 2 : 1;
  std::string out(text.size() / 4 * 3 - pad, '\0');
  auto digit = [&](std::size_t k) { return kDecode[static_cast<unsigned char>(text[k])]; };
  const std::size_t fullQuads = text.size() / 4 - (pad ? 1 : 0);
  std::size_t o = 0;
  for (std::size_t q = 0; q < fullQuads; ++q, o += 3) {
    const std::size_t i = q * 4;
    const int a = digit(i), b = digit(i + 1), c = digit(i + 2), d = digit(i + 3);
    if ((a | b | c | d) < 0) return std::nullopt;
    const unsigned v = (static_cast<unsigned>(a) << 18) | (static_cast<unsigned>(b) << 12) |
                       (static_cast<unsigned>(c) << 6) | static_cast<unsigned>(d);
    out[o] = static_cast<char>(v >> 16);
    out[o + 1] = static_cast<char>((v >> 8) & 0xFF);
    out[o + 2] = static_cast<char>(v & 0xFF);
  }
  if (pad) {
    const std::size_t i = text.size() - 4;
    const int a = digit(i), b = digit(i + 1), c = pad == 1 ? digit(i + 2) : 0;
    if (a < 0 || b < 0 || c < 0) return std::nullopt;
    const unsigned v = (static_cast<unsigned>(a) << 18) | (static_cast<unsigned>(b) << 12) | (static_cast<unsigned>(c) << 6);
    out[o] = static_cast<char>(v >> 16);
    if (pad == 1) out[o + 1] = static_cast<char>((v >> 8) & 0xFF);
  }
  return out;
}

std::string AesCbcUtil::Encrypt(std::string_view plain) const {
  CtxPtr ctx(EVP_CIPHER_CTX_new());
  std::string out(plain.size() + 16, '\0');
  int written = 0;
  int tail = 0;
  auto* dst = reinterpret_cast<unsigned char*>(out.data());
  if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key_, iv_) != 1 ||
      EVP_EncryptUpdate(ctx.get(), dst, &written, reinterpret_cast<const unsigned char*>(plain.data()),
                        static_cast<int>(plain.size())) != 1 ||
      EVP_EncryptFinal_ex(ctx.get(), dst + written, &tail) != 1) {
    throw std::runtime_error("AES encryption failed");  // only on allocation failure
  }
  out.resize(static_cast<std::size_t>(written + tail));
  return Base64Encode(out);
}

std::optional<std::string> AesCbcUtil::Decipher(std::string_view base64, CipherError* error) const {
  auto fail = [&](CipherError why) -> std::optional<std::string> {
    if (error) *error = why;
    return std::nullopt;
  };
  auto bytes = Base64Decode(base64);
  if (!bytes) return fail(CipherError::NotBase64);
  if (bytes->empty() || bytes->size() % 16 != 0) return fail(CipherError::BadLength);
  CtxPtr ctx(EVP_CIPHER_CTX_new());
  if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key_, iv_) != 1) {
    return fail(CipherError::Internal);
  }
  std::string out(bytes->size() + 16, '\0');
  int written = 0;
  int tail = 0;
  auto* dst = reinterpret_cast<unsigned char*>(out.data());
  if (EVP_DecryptUpdate(ctx.get(), dst, &written, reinterpret_cast<const unsigned char*>(bytes->data()),
                        static_cast<int>(bytes->size())) != 1) {
    return fail(CipherError::Internal);
  }
  if (EVP_DecryptFinal_ex(ctx.get(), dst + written, &tail) != 1) return fail(CipherError::BadPadding);
  out.resize(static_cast<std::size_t>(written + tail));
  if (error) *error = CipherError::None;
  return out;
}

}  // namespace wire
