#pragma once
// The ad network's server-to-server reward callback: an HTTP GET whose query names the
// user, the reward location, the impression, its revenue, the load's custom data and the
// send time, followed by "&sign=" and the lower-case hex HMAC-SHA256 of everything before it
// under the secret the network shares with the game server. The game server checks the
// signature over the raw query text, so no re-encoding can make two texts verify alike.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace adnet {

struct RewardCallback {
  std::int64_t user_id = 0;
  std::string location;     // the reward location's name, as the game asked for the video
  std::string imp_id;       // the network's impression id, unique
  std::string revenue;      // publisher revenue of the impression, decimal text in yuan
  std::string custom_data;  // the load's custom data ("{appId}_{uuId}")
  std::int64_t ts = 0;      // Unix seconds when the network sent it

  bool operator==(const RewardCallback&) const = default;
};

class AdCallbackSignature {
 public:
  // The query (without "?"), signed.
  static std::string SignedQuery(const RewardCallback& callback, std::string_view secret);
  // Lower-case hex HMAC-SHA256 of `text`.
  static std::string Hmac(std::string_view secret, std::string_view text);

  enum class Check { ok, malformed, bad_signature };
  // Verifies `query` and parses it into `out` (only when ok). Every field must appear exactly
  // once and nothing else; the comparison of signatures takes constant time.
  static Check Verify(std::string_view query, std::string_view secret, RewardCallback& out);

  static std::string PercentEncode(std::string_view text);
  static std::optional<std::string> PercentDecode(std::string_view text);
};

}  // namespace adnet
