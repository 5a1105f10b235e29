/*
 * Builds and checks the signed query of a reward callback. SignedQuery writes the six fields in a
 * fixed order, percent-encoding the free text, and appends an HMAC of exactly those bytes. Verify
 * goes the other way: it splits at the last signature marker, recomputes the HMAC over the raw
 * bytes before it, and only after a match decodes and parses the fields. Nothing is kept between
 * calls.
 */
#include "adnet/AdCallbackSignature.h"

#include <charconv>
#include <map>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "base/HexText.h"

namespace adnet {

namespace {

constexpr std::string_view kSign = "&sign=";
constexpr std::size_t kMaxQuery = 4096;

// Every byte outside this set is escaped, '&', '=' and '%' included, which keeps an encoded value
// from being read as a field boundary or a signature marker.
bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.' || c == '~';
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The whole text must be one decimal number that fits 64 bits: "-5" parses, while "+5", " 5",
// "5x", empty text and overflow all give nullopt.
std::optional<std::int64_t> ParseInt(std::string_view text) {
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

std::string AdCallbackSignature::PercentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (Unreserved(c)) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

std::optional<std::string> AdCallbackSignature::PercentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%') {
      // An escape needs two characters after the percent sign: "%4" fails here (0 + 2 >= 2), while
      // "%41" passes (2 < 3) and yields 4 * 16 + 1 = 65, 'A'.
      if (i + 2 >= text.size()) return std::nullopt;
      const int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      out.push_back(static_cast<char>(hi * 16 + lo));
      i += 2;
    } else if (text[i] == '+') {
      out.push_back(' ');
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

std::string AdCallbackSignature::Hmac(std::string_view secret, std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()), reinterpret_cast<const unsigned char*>(text.data()),
       text.size(), digest, &length);
  return base::HexText({digest, length});
}

std::string AdCallbackSignature::SignedQuery(const RewardCallback& c, std::string_view secret) {
  std::string query = "user_id=" + std::to_string(c.user_id) + "&location=" + PercentEncode(c.location) +
                      "&imp_id=" + PercentEncode(c.imp_id) + "&revenue=" + PercentEncode(c.revenue) +
                      "&custom_data=" + PercentEncode(c.custom_data) + "&ts=" + std::to_string(c.ts);
  return query + std::string(kSign) + Hmac(secret, query);
}

AdCallbackSignature::Check AdCallbackSignature::Verify(std::string_view query, std::string_view secret,
                                                       RewardCallback& out) {
  if (query.size() > kMaxQuery || secret.empty()) return Check::malformed;
  const std::size_t at = query.rfind(kSign);
  if (at == std::string_view::npos) return Check::malformed;
  const std::string_view signedPart = query.substr(0, at);
  const std::string_view given = query.substr(at + kSign.size());
  // This keeps the comparison below in bounds: it reads expected.size() bytes from both sides, 64
  // hex digits for a 32-byte digest.
  if (given.size() != 64) return Check::malformed;
  const std::string expected = Hmac(secret, signedPart);
  if (CRYPTO_memcmp(expected.data(), given.data(), expected.size()) != 0) return Check::bad_signature;

  std::map<std::string, std::string, std::less<>> fields;
  std::string_view rest = signedPart;
  while (!rest.empty()) {
    const std::string_view pair = rest.substr(0, rest.find('&'));
    // The last pair has no '&' after it, so pair.size() + 1 would exceed what is left; min keeps
    // remove_prefix within range.
    rest.remove_prefix(std::min(rest.size(), pair.size() + 1));
    const std::size_t eq = pair.find('=');
    if (eq == std::string_view::npos) return Check::malformed;
    auto value = PercentDecode(pair.substr(eq + 1));
    if (!value) return Check::malformed;
    if (!fields.emplace(std::string(pair.substr(0, eq)), std::move(*value)).second) return Check::malformed;
  }
  static const char* kFields[] = {"user_id", "location", "imp_id", "revenue", "custom_data", "ts"};
  // Names are unique in the map, so a count of six plus the presence of each name leaves no room
  // for an extra field.
  if (fields.size() != std::size(kFields)) return Check::malformed;
  for (const char* name : kFields)
    if (!fields.contains(name)) return Check::malformed;
  RewardCallback parsed;
  auto user = ParseInt(fields["user_id"]);
  auto ts = ParseInt(fields["ts"]);
  if (!user || !ts) return Check::malformed;
  parsed.user_id = *user;
  parsed.ts = *ts;
  parsed.location = fields["location"];
  parsed.imp_id = fields["imp_id"];
  parsed.revenue = fields["revenue"];
  parsed.custom_data = fields["custom_data"];
  if (parsed.imp_id.empty()) return Check::malformed;
  // The caller's object is assigned only here, so it keeps its old value when a check fails.
  out = std::move(parsed);
  return Check::ok;
}

}  // namespace adnet
