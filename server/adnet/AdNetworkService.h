#pragma once
// The ad network's service: fills advert requests per placement, records every impression
// with its revenue, and grants a rewarded video only when the view lasted the video's length
// on the network's own clock; a granted view is reported to the game server by a signed
// callback (RewardCallbackSender). JSON over HTTP:
//   POST /adnet/v1/load     {"placement","user_id","custom_data"} -> {"ok","ad_id","format","ready_at_ms"} | error
//   POST /adnet/v1/show     {"ad_id","scenario"}                  -> {"ok","impression":{...}}
//   POST /adnet/v1/complete {"imp_id"}                            -> {"ok","rewarded"[,"reason"]}
//   POST /adnet/v1/close    {"imp_id"}                            -> {"ok","rewarded"}
//   POST /adnet/v1/click    {"imp_id"}                            -> {"ok"}
//   GET  /adnet/v1/stats                                          -> counts per format
// Errors answer {"ok":false,"code","message"}: the configured failures of a format, "no_fill",
// "unknown_placement", "not_ready", "unknown_ad", "bad_request".

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "adnet/AdNetworkSettings.h"
#include "adnet/RewardCallbackSender.h"
#include "app/Clock.h"
#include "http/HttpHandler.h"

namespace adnet {

class AdNetworkService final : public server::HttpHandler {
 public:
  static constexpr const char* kPathPrefix = "/adnet/v1/";

  AdNetworkService(AdNetworkSettings settings, std::shared_ptr<const server::Clock> clock);
  ~AdNetworkService() override;

  void Start();  // the callback sender
  void Stop();

  server::HttpResponse Handle(const server::HttpRequest& request) override;
  server::HttpResponse RejectTooLarge(const server::HttpRequest& headers) override;

  // The same answers without HTTP (the stats also feed the headless summary).
  nlohmann::json Call(const std::string& endpoint, const nlohmann::json& body);
  nlohmann::json Stats();

  const AdNetworkSettings& settings() const { return settings_; }
  // Waits until every granted view's callback has been delivered or given up (see
  // RewardCallbackSender::WaitIdle); true at once without a callback.
  bool WaitCallbacksSent(std::chrono::milliseconds timeout) const;

 private:
  struct Load {
    std::string placement, format, custom_data;
    std::int64_t user_id = 0;
    std::int64_t ready_at_ms = 0, expires_at_ms = 0;
  };
  struct Impression {
    std::string placement, format, custom_data, scenario, revenue;
    std::int64_t user_id = 0;
    std::int64_t started_ms = 0, video_ms = 0;
    bool rewarded = false, closed = false;
  };
  struct FormatStats {
    std::int64_t loads = 0, fills = 0, failures = 0, impressions = 0, revenue_micros = 0, rewards = 0,
                 refused_short = 0, clicks = 0;
  };

  nlohmann::json LoadAd(const nlohmann::json& body);
  nlohmann::json ShowAd(const nlohmann::json& body);
  nlohmann::json CompleteAd(const nlohmann::json& body);
  nlohmann::json CloseAd(const nlohmann::json& body);
  nlohmann::json ClickAd(const nlohmann::json& body);
  void Grant(const std::string& impId, Impression& imp);
  std::string NewId(const char* prefix);
  std::string Revenue(const AdFormatSettings& format);

  AdNetworkSettings settings_;
  std::shared_ptr<const server::Clock> clock_;
  std::unique_ptr<RewardCallbackSender> sender_;
  std::mutex mutex_;
  std::mt19937_64 draws_;   // fill, failures and revenue: the network's own seeded draws
  std::mt19937_64 ids_;     // ids stay unique across runs of the network
  std::map<std::string, Load> loads_;
  std::map<std::string, Impression> impressions_;
  std::map<std::string, FormatStats> stats_;
};

}  // namespace adnet
