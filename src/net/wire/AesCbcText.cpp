// The cipher's text form and checks, shared by every build: strict standard Base64, the key
// checks and the names of the errors. Only the block cipher itself is the platform's (OpenSSL
// here in AesCbcUtil.cpp; the browser's own crypto in the web build).

#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "net/wire/AesCbcUtil.h"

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

}  // namespace

std::optional<std::size_t> AesCbcUtil::Base64DecodeInto(std::string_view text, unsigned char* out) {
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
  auto length = Base64DecodeInto(text, reinterpret_cast<unsigned char*>(out.data()));
  if (!length) return std::nullopt;
  out.resize(*length);
  return out;
}

}  // namespace wire
