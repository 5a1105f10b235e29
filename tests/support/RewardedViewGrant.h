#pragma once
// Gets a rewarded view granted end to end: the ad network's service fills a rewarded video
// for the player, it is "watched" to the end on the given manual clock (the same clock the
// game server reads), and the network sends its signed callback to the game server. The
// view id is then what a claim names (CheckAdRequest.uniq_id, ServerRewardRequest.uniq_id).
//
//   adnet::AdNetworkServer network(RewardedViewGrant::Settings(callbackUrl, secret), clock);
//   network.Start();
//   std::string view = RewardedViewGrant::Watch(network.service(), *clock, player.id, appId);
//   ASSERT_TRUE(RewardedViewGrant::WaitDelivered(network.service(), 1));

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "adnet/AdNetworkService.h"
#include "app/Clock.h"

namespace testsupport {

class RewardedViewGrant {
 public:
  static constexpr const char* kPlacement = "b6f1c0a2d3e4f7";
  static constexpr std::int64_t kVideoMillis = 15000;

  // A network that always fills one rewarded placement (15 s videos, no latency) and calls
  // back to `callbackUrl` under `secret`.
  static adnet::AdNetworkSettings Settings(const std::string& callbackUrl, const std::string& secret) {
    adnet::AdNetworkSettings settings;
    adnet::AdFormatSettings video;
    video.load_latency_ms = 0;
    video.video_seconds = kVideoMillis / 1000.0;
    video.revenue_min = 0.02;
    video.revenue_max = 0.08;
    settings.formats[adnet::AdNetworkSettings::kRewardedVideo] = video;
    settings.placements.push_back({kPlacement, adnet::AdNetworkSettings::kRewardedVideo, "rewarded video"});
    settings.callback_url = callbackUrl;
    settings.callback_secret = secret;
    settings.callback_retry_ms = 50;
    return settings;
  }

  // Loads, shows and watches one video to its end; answers the view id ("" when the network
  // did not grant it). `watchMillis` shorter than the video closes it early.
  static std::string Watch(adnet::AdNetworkService& network, server::ManualClock& clock, std::int64_t userId,
                           std::int32_t appId, const std::string& location = "Guests",
                           std::int64_t watchMillis = kVideoMillis) {
    const std::string view = NewViewId();
    auto load = network.Call("load", {{"placement", kPlacement},
                                      {"user_id", userId},
                                      {"custom_data", std::to_string(appId) + "_" + view}});
    if (!load.value("ok", false)) return "";
    auto shown = network.Call("show", {{"ad_id", load["ad_id"]}, {"scenario", location}});
    if (!shown.value("ok", false)) return "";
    const std::string imp = shown["impression"]["imp_id"];
    clock.AdvanceMillis(watchMillis);
    auto done = network.Call("complete", {{"imp_id", imp}});
    network.Call("close", {{"imp_id", imp}});
    return done.value("rewarded", false) ? view : "";
  }

  // Waits (up to `seconds` of wall time) until the network has delivered `count` callbacks.
  static bool WaitDelivered(adnet::AdNetworkService& network, std::int64_t count, double seconds = 10) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (network.Stats().value("callbacks_delivered", std::int64_t{0}) < count) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::yield();
    }
    return true;
  }

  static std::string NewViewId() {
    static std::mt19937_64 ids{std::random_device{}()};
    char text[33];
    std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(ids()),
                  static_cast<unsigned long long>(ids()));
    return text;
  }
};

}  // namespace testsupport
