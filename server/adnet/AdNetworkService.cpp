/*
 * Plays an advert network over JSON calls. An advert moves through two tables: a fill puts a load
 * in loads_, a show trades it for an entry in impressions_, complete may grant the reward, and
 * close drops the entry. Handle turns an HTTP request into Call, which takes the mutex and picks
 * the step; Stats takes the same mutex itself. Granted views leave as signed queries through the
 * callback sender when one is configured.
 */
#include "adnet/AdNetworkService.h"

#include <cmath>

#include <fmt/format.h>

#include "adnet/AdCallbackSignature.h"

namespace adnet {

namespace http = boost::beast::http;
using Json = nlohmann::json;

namespace {

constexpr std::size_t kMaxCustomData = 256;
constexpr std::size_t kMaxScenario = 64;
constexpr std::size_t kMaxId = 64;

Json Error(const std::string& code, const std::string& message) {
  return Json{{"ok", false}, {"code", code}, {"message", message}};
}

// Absent, non-string and over-long values all come back as nullopt, so callers with an optional
// field also test body.contains to tell absent from malformed. The limit counts bytes, not
// characters.
std::optional<std::string> Text(const Json& body, const char* key, std::size_t max) {
  auto it = body.find(key);
  if (it == body.end() || !it->is_string()) return std::nullopt;
  std::string value = it->get<std::string>();
  if (value.size() > max) return std::nullopt;
  return value;
}

}  // namespace

// draws_ is seeded from the settings_ member, which is declared first and so already initialised;
// the settings parameter has been moved from by then. A null clock is replaced by the system
// clock.
AdNetworkService::AdNetworkService(AdNetworkSettings settings, std::shared_ptr<const server::Clock> clock)
    : settings_(std::move(settings)), clock_(std::move(clock)), draws_(settings_.seed), ids_(std::random_device{}()) {
  if (!clock_) clock_ = std::make_shared<server::SystemClock>();
  // Without a callback address sender_ stays null, and views are still granted but not reported.
  if (!settings_.callback_url.empty()) {
    sender_ = std::make_unique<RewardCallbackSender>(settings_.callback_url, settings_.callback_attempts,
                                                     settings_.callback_retry_ms, settings_.callback_timeout_ms);
  }
}

AdNetworkService::~AdNetworkService() { Stop(); }

void AdNetworkService::Start() {
  if (sender_) sender_->Start();
}

void AdNetworkService::Stop() {
  if (sender_) sender_->Stop();
}

bool AdNetworkService::WaitCallbacksSent(std::chrono::milliseconds timeout) const {
  return !sender_ || sender_->WaitIdle(timeout);
}

// Two 64-bit draws, zero-padded to 16 hex digits each, give a fixed length. They come from ids_,
// not draws_, so making an id doesn't shift the seeded sequence behind fills and revenue.
std::string AdNetworkService::NewId(const char* prefix) {
  return fmt::format("{}{:016x}{:016x}", prefix, ids_(), ids_());
}

std::string AdNetworkService::Revenue(const AdFormatSettings& format) {
  std::uniform_real_distribution<double> pick(format.revenue_min, format.revenue_max);
  const double yuan = format.revenue_max > format.revenue_min ? pick(draws_) : format.revenue_min;
  return fmt::format("{:.6f}", yuan);
}

Json AdNetworkService::Call(const std::string& endpoint, const Json& body) {
  if (!body.is_object()) return Error("bad_request", "the body must be a JSON object");
  // The step methods below touch the tables, the counts and the generators without locking and
  // count on this lock. The mutex isn't recursive, so none of them may call Call or Stats.
  std::lock_guard lock(mutex_);
  if (endpoint == "load") return LoadAd(body);
  if (endpoint == "show") return ShowAd(body);
  if (endpoint == "complete") return CompleteAd(body);
  if (endpoint == "close") return CloseAd(body);
  if (endpoint == "click") return ClickAd(body);
  return Error("unknown_endpoint", "no such call");
}

Json AdNetworkService::LoadAd(const Json& body) {
  auto placementId = Text(body, "placement", kMaxId);
  auto custom = Text(body, "custom_data", kMaxCustomData);
  auto user = body.find("user_id");
  if (!placementId || (body.contains("custom_data") && !custom) ||
      (user != body.end() && !user->is_number_integer()))
    return Error("bad_request", "placement, user_id and custom_data are malformed");
  const AdPlacement* placement = settings_.FindPlacement(*placementId);
  if (!placement) return Error("unknown_placement", "the placement is not served by this network");
  const AdFormatSettings& format = *settings_.FormatOf(*placement);
  FormatStats& stats = stats_[placement->format];
  ++stats.loads;
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  // The failure draw is skipped at rate 0; the fill draw below is made for each load that gets
  // past this one. With failure_rate 0.1 and fill_rate 0.5, about 0.9 * 0.5 = 45% of loads fill.
  if (format.failure_rate > 0 && unit(draws_) < format.failure_rate) {
    ++stats.failures;
    // Needs a non-empty error list: size() - 1 would wrap around on an empty one.
    std::uniform_int_distribution<std::size_t> which(0, format.errors.size() - 1);
    const AdError& error = format.errors[which(draws_)];
    return Error(error.code, error.message);
  }
  if (unit(draws_) >= format.fill_rate) {
    ++stats.failures;
    return Error("no_fill", "no advert to fill the request");
  }
  ++stats.fills;
  const std::int64_t now = clock_->NowMillis();
  Load load;
  load.placement = placement->id;
  load.format = placement->format;
  load.custom_data = custom.value_or("");
  load.user_id = user != body.end() ? user->get<std::int64_t>() : 0;
  load.ready_at_ms = now + format.load_latency_ms;
  // The lifetime counts from readiness, not from the request: now 1000, latency 500 and a life of
  // 60 seconds give ready 1500 and expiry 61500.
  load.expires_at_ms = load.ready_at_ms + settings_.load_ttl_seconds * 1000;
  const std::string adId = NewId("ad-");
  loads_[adId] = load;
  // Expired loads go, so a long run keeps a bounded table.
  for (auto it = loads_.begin(); it != loads_.end();) it = it->second.expires_at_ms < now ? loads_.erase(it) : ++it;
  return Json{{"ok", true}, {"ad_id", adId}, {"format", load.format}, {"ready_at_ms", load.ready_at_ms},
              {"expires_at_ms", load.expires_at_ms}};
}

Json AdNetworkService::ShowAd(const Json& body) {
  auto adId = Text(body, "ad_id", kMaxId);
  auto scenario = Text(body, "scenario", kMaxScenario);
  if (!adId || (body.contains("scenario") && !scenario)) return Error("bad_request", "ad_id is malformed");
  auto it = loads_.find(*adId);
  if (it == loads_.end()) return Error("unknown_ad", "no such advert (already shown or expired)");
  const std::int64_t now = clock_->NowMillis();
  // A show that comes too early leaves the load in place, so it can be retried. Both ends of the
  // window, ready_at_ms and expires_at_ms, still count as showable.
  if (now < it->second.ready_at_ms) return Error("not_ready", "the advert is still loading");
  if (now > it->second.expires_at_ms) {
    loads_.erase(it);
    return Error("unknown_ad", "the advert expired");
  }
  // Copied before the erase, which would leave a reference dangling. The erase makes a load good
  // for one show: a repeat gets unknown_ad.
  const Load load = it->second;
  loads_.erase(it);
  const AdPlacement* placement = settings_.FindPlacement(load.placement);
  const AdFormatSettings& format = *settings_.FormatOf(*placement);
  Impression imp;
  imp.placement = load.placement;
  imp.format = load.format;
  imp.custom_data = load.custom_data;
  imp.scenario = scenario.value_or("");
  imp.user_id = load.user_id;
  imp.started_ms = now;
  imp.video_ms = static_cast<std::int64_t>(std::llround(format.video_seconds * 1000));
  imp.revenue = Revenue(format);
  const std::string impId = NewId("imp-");
  FormatStats& stats = stats_[load.format];
  ++stats.impressions;
  // Parsing the printed text back keeps the total equal to the sum of the reported amounts:
  // "0.012345" adds 12345.
  stats.revenue_micros += std::llround(std::stod(imp.revenue) * 1e6);
  impressions_[impId] = imp;
  return Json{{"ok", true},
              {"impression",
               {{"imp_id", impId},
                {"placement", imp.placement},
                {"placement_name", placement->name},
                {"format", imp.format},
                {"network", settings_.network_name},
                {"currency", settings_.currency},
                {"revenue", imp.revenue},
                {"custom_data", imp.custom_data},
                {"scenario", imp.scenario},
                {"video_ms", imp.video_ms},
                {"close_delay_ms", static_cast<std::int64_t>(std::llround(format.close_delay_seconds * 1000))},
                {"started_at_ms", imp.started_ms}}}};
}

// The caller must hold the lock and have checked that imp isn't rewarded yet. The flag set here
// makes later complete calls skip this method, so an impression sends at most one callback.
void AdNetworkService::Grant(const std::string& impId, Impression& imp) {
  imp.rewarded = true;
  ++stats_[imp.format].rewards;
  if (!sender_) return;
  RewardCallback callback;
  callback.user_id = imp.user_id;
  // The scenario given to show becomes the callback's location, empty when show gave none.
  callback.location = imp.scenario;
  callback.imp_id = impId;
  callback.revenue = imp.revenue;
  callback.custom_data = imp.custom_data;
  callback.ts = clock_->Now();
  sender_->Send(AdCallbackSignature::SignedQuery(callback, settings_.callback_secret));
}

Json AdNetworkService::CompleteAd(const Json& body) {
  auto impId = Text(body, "imp_id", kMaxId);
  if (!impId) return Error("bad_request", "imp_id is malformed");
  auto it = impressions_.find(*impId);
  if (it == impressions_.end()) return Error("unknown_ad", "no such impression");
  Impression& imp = it->second;
  if (imp.format != AdNetworkSettings::kRewardedVideo) return Json{{"ok", true}, {"rewarded", false}, {"reason", "not_rewarded"}};
  if (imp.rewarded) return Json{{"ok", true}, {"rewarded", true}};
  if (imp.closed) return Json{{"ok", true}, {"rewarded", false}, {"reason", "closed"}};
  // A view of exactly video_ms counts: for 15000, 14999 elapsed is too short and 15000 passes. A
  // refusal changes only the count, so complete may be called again later.
  if (clock_->NowMillis() - imp.started_ms < imp.video_ms) {
    ++stats_[imp.format].refused_short;
    return Json{{"ok", true}, {"rewarded", false}, {"reason", "too_short"}};
  }
  Grant(*impId, imp);
  return Json{{"ok", true}, {"rewarded", true}};
}

Json AdNetworkService::CloseAd(const Json& body) {
  auto impId = Text(body, "imp_id", kMaxId);
  if (!impId) return Error("bad_request", "imp_id is malformed");
  auto it = impressions_.find(*impId);
  if (it == impressions_.end()) return Error("unknown_ad", "no such impression");
  it->second.closed = true;
  // Read before the erase destroys the entry. A complete that comes after close finds no
  // impression, so it must come first to earn the reward.
  const bool rewarded = it->second.rewarded;
  // A closed impression has nothing more to report; only the counts stay.
  impressions_.erase(it);
  return Json{{"ok", true}, {"rewarded", rewarded}};
}

Json AdNetworkService::ClickAd(const Json& body) {
  auto impId = Text(body, "imp_id", kMaxId);
  if (!impId) return Error("bad_request", "imp_id is malformed");
  auto it = impressions_.find(*impId);
  if (it == impressions_.end()) return Error("unknown_ad", "no such impression");
  ++stats_[it->second.format].clicks;
  return Json{{"ok", true}};
}

Json AdNetworkService::Stats() {
  std::lock_guard lock(mutex_);
  Json formats = Json::object();
  std::int64_t impressions = 0, revenue = 0, rewards = 0;
  // stats_ gains an entry at a format's first load, so formats nobody asked for are absent from
  // the answer.
  for (const auto& [name, s] : stats_) {
    formats[name] = {{"loads", s.loads},       {"fills", s.fills},     {"failures", s.failures},
                     {"impressions", s.impressions}, {"revenue_micros", s.revenue_micros}, {"rewards", s.rewards},
                     {"refused_short", s.refused_short}, {"clicks", s.clicks}};
    impressions += s.impressions;
    revenue += s.revenue_micros;
    rewards += s.rewards;
  }
  return Json{{"ok", true},
              {"impressions", impressions},
              {"revenue_micros", revenue},
              {"rewards", rewards},
              {"callbacks_delivered", sender_ ? sender_->delivered() : 0},
              {"callbacks_failed", sender_ ? sender_->failed() : 0},
              {"callbacks_pending", sender_ ? sender_->pending() : 0},
              {"formats", formats}};
}

server::HttpResponse AdNetworkService::Handle(const server::HttpRequest& request) {
  server::HttpResponse response{http::status::ok, request.version()};
  response.set(http::field::content_type, "application/json");
  const std::string_view target(request.target().data(), request.target().size());
  const std::string_view path = target.substr(0, target.find('?'));
  Json answer;
  if (!path.starts_with(kPathPrefix)) {
    response.result(http::status::not_found);
    answer = Error("unknown_endpoint", "no such call");
  } else {
    const std::string endpoint(path.substr(std::string_view(kPathPrefix).size()));
    // Only GET reaches the stats; a POST to the same path falls through to Call, which doesn't
    // know the name.
    if (endpoint == "stats" && request.method() == http::verb::get) {
      answer = Stats();
    } else if (request.method() != http::verb::post) {
      response.result(http::status::method_not_allowed);
      answer = Error("bad_request", "calls are POST");
    } else {
      // With exceptions turned off, bad JSON gives a discarded value instead of a throw. Refusals
      // from here on keep status 200 and are told apart by "ok" and "code".
      Json body = Json::parse(request.body(), nullptr, false);
      answer = body.is_discarded() ? Error("bad_request", "the body is not JSON") : Call(endpoint, body);
    }
  }
  response.body() = answer.dump();
  // Sets Content-Length from the body, so it must follow the body's assignment.
  response.prepare_payload();
  return response;
}

server::HttpResponse AdNetworkService::RejectTooLarge(const server::HttpRequest& headers) {
  server::HttpResponse response{http::status::payload_too_large, headers.version()};
  response.set(http::field::content_type, "application/json");
  response.body() = Error("bad_request", "the body is too large").dump();
  response.prepare_payload();
  return response;
}

}  // namespace adnet
