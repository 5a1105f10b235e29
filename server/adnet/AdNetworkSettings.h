#pragma once
// The ad network's settings: how each advert format fills (latency, fill rate, failures and
// the error codes they report, video length, close delay, publisher revenue per impression),
// the placements it serves, and where and under which secret it sends reward callbacks.
// The formats and placements of development come from the "ad_network" object of
// config/client.json (the embedded network) or from config/adnet.json (the network's own
// program); the callback target and secret are the service's alone and never reach the game.

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace adnet {

class AdNetworkSettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct AdError {
  std::string code;
  std::string message;
};

struct AdFormatSettings {
  std::int64_t load_latency_ms = 500;
  double fill_rate = 1.0;     // 0..1: share of loads that get an advert
  double failure_rate = 0.0;  // 0..1: share of loads that fail with one of `errors`
  std::vector<AdError> errors;
  double video_seconds = 0;        // rewarded video and video interstitial length
  double close_delay_seconds = 0;  // interstitials: when the close button appears
  double revenue_min = 0;          // publisher revenue per impression, yuan
  double revenue_max = 0;
};

struct AdPlacement {
  std::string id;      // b + 13 hex digits
  std::string format;  // a key of `formats`
  std::string name;
};

struct AdNetworkSettings {
  static constexpr const char* kRewardedVideo = "rewarded_video";
  static constexpr const char* kInterstitial = "interstitial";
  static constexpr const char* kInterstitialPic = "interstitial_pic";
  static constexpr const char* kBanner = "banner";
  static constexpr const char* kNative = "native";

  std::string network_name = "snack-adnet";
  std::string currency = "CNY";
  std::map<std::string, AdFormatSettings> formats;
  std::vector<AdPlacement> placements;
  std::int64_t load_ttl_seconds = 3600;  // a loaded advert not shown by then is gone
  std::uint64_t seed = 1;                // the network's own draws (fill, failures, revenue)

  // Service side.
  std::string listen = "127.0.0.1:0";
  std::string callback_url;     // the game server's reward callback (absolute URL); empty: none sent
  std::string callback_secret;  // shared with the game server
  int callback_attempts = 5;
  std::int64_t callback_retry_ms = 500;  // doubled after each failed attempt
  std::int64_t callback_timeout_ms = 3000;

  const AdPlacement* FindPlacement(const std::string& id) const;
  const AdFormatSettings* FormatOf(const AdPlacement& placement) const;

  // The formats, network name and placements of `json` (an "ad_network" object).
  static void ReadFormats(const nlohmann::json& json, AdNetworkSettings& out);
  // A whole service settings file (config/adnet.json).
  static AdNetworkSettings Parse(const std::string& text);
  static AdNetworkSettings Load(const std::string& path);
};

}  // namespace adnet
