// The cipher's text form and checks, shared by every build: strict standard Base64, the key
// checks and the names of the errors. Only the block cipher itself is the platform's (OpenSSL
// here in AesCbcUtil.cpp; the browser's own crypto in the web build).

#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "net/wire/AesCbcUtil.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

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

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define SNACK_BASE64_SSSE3 1

// Sixteen characters into twelve bytes at a time, with the nibble tables of the known SIMD
// method: one byte shuffle gives each character's distance to its value in the alphabet, two
// more flag a character outside it. A request's cipher text is a few KiB of Base64, and the
// quad-at-a-time loop was the largest single cost of reading a save. Decodes whole blocks
// from the start and returns how many characters it took; it stops before a block that holds
// a character outside the alphabet, which the quad loop then refuses.
__attribute__((target("ssse3"))) std::size_t DecodeBlocksSsse3(const unsigned char* in, std::size_t count,
                                                                unsigned char* out) {
  const __m128i lutLo = _mm_setr_epi8(0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x13, 0x1A, 0x1B,
                                      0x1B, 0x1B, 0x1A);
  const __m128i lutHi = _mm_setr_epi8(0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10, 0x10, 0x10, 0x10,
                                      0x10, 0x10, 0x10);
  const __m128i lutRoll = _mm_setr_epi8(0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0);
  const __m128i lowNibble = _mm_set1_epi8(0x0f);
  const __m128i slash = _mm_set1_epi8('/');
  const __m128i pairs = _mm_set1_epi32(0x01400140);   // a * 64 + b, c * 64 + d
  const __m128i quads = _mm_set1_epi32(0x00011000);   // ab * 4096 + cd
  const __m128i bigEndian = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
  std::size_t done = 0;
  for (; count - done >= 16; done += 16, out += 12) {
    const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + done));
    const __m128i high = _mm_and_si128(_mm_srli_epi32(chars, 4), lowNibble);
    const __m128i low = _mm_and_si128(chars, lowNibble);
    const __m128i stray = _mm_and_si128(_mm_shuffle_epi8(lutLo, low), _mm_shuffle_epi8(lutHi, high));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(stray, _mm_setzero_si128())) != 0xFFFF) break;
    const __m128i roll = _mm_shuffle_epi8(lutRoll, _mm_add_epi8(_mm_cmpeq_epi8(chars, slash), high));
    const __m128i values = _mm_add_epi8(chars, roll);
    const __m128i packed = _mm_madd_epi16(_mm_maddubs_epi16(values, pairs), quads);
    alignas(16) unsigned char block[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(block), _mm_shuffle_epi8(packed, bigEndian));
    std::memcpy(out, block, 12);
  }
  return done;
}

bool HasSsse3() {
  static const bool has = __builtin_cpu_supports("ssse3");
  return has;
}
#endif

}  // namespace

std::optional<std::size_t> AesCbcUtil::Base64DecodeInto(std::string_view text, unsigned char* out) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t pad = 0;
  if (!text.empty() && text.back() == '=') pad = text[text.size() - 2] == '=' ? 2 : 1;
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t fullQuads = text.size() / 4 - (pad ? 1 : 0);
  std::uint32_t bad = 0;
  std::size_t q = 0;
#ifdef SNACK_BASE64_SSSE3
  if (HasSsse3()) {
    const std::size_t taken = DecodeBlocksSsse3(in, fullQuads * 4, out);
    q = taken / 4;
    in += taken;
    out += q * 3;
  }
#endif
  for (; q < fullQuads; ++q, in += 4, out += 3) {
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
