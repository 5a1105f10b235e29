/*
 * Takes the ad network's reward callback from raw HTTP request to stored impression. Matches picks
 * out requests by path, and Handle then runs its checks in a fixed order: method, signature, send
 * time, revenue and text lengths, and only then the write to storage. The callback's fields are
 * filled by the signature check, so nothing may read them before it has answered ok. Storage
 * decides whether the impression is new, repeated or without an account, and a failure there
 * becomes a 503.
 */
#include "app/AdRewardCallback.h"

#include "adnet/AdCallbackSignature.h"
#include "app/ServerLog.h"
#include "base/Decimal.h"

namespace server {

namespace http = boost::beast::http;

namespace {

// Longest impression id, location or custom data accepted, in bytes: 256 passes, 257 is answered
// as malformed.
constexpr std::size_t kMaxText = 256;

HttpResponse Answer(const HttpRequest& request, http::status status, std::string_view body) {
  HttpResponse response{status, request.version()};
  response.set(http::field::content_type, "text/plain");
  response.body() = std::string(body);
  // Sets Content-Length from the body, so it has to come after the body is assigned.
  response.prepare_payload();
  return response;
}

// Turns a decimal revenue text into whole millionths, so "1.5" gives 1500000. None for text that
// does not parse, for a negative amount and when the conversion throws; zero is accepted.
std::optional<std::int64_t> MicrosOf(const std::string& revenue) {
  auto yuan = base::Decimal::TryParse(revenue);
  if (!yuan || *yuan < base::Decimal::Zero()) return std::nullopt;
  try {
    return (*yuan * base::Decimal(1000000)).ToInt64();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

bool AdRewardCallback::Matches(const HttpRequest& request) const {
  if (!settings_.Enabled()) return false;
  const std::string_view target(request.target().data(), request.target().size());
  // Without a "?" find gives npos and substr keeps the whole target.
  return target.substr(0, target.find('?')) == settings_.callback_path;
}

std::string AdRewardCallback::ViewIdOf(const std::string& customData) {
  // "a_b_c" gives "b_c", and "a_" gives an empty id.
  const auto underscore = customData.find('_');
  return underscore == std::string::npos ? customData : customData.substr(underscore + 1);
}

HttpResponse AdRewardCallback::Handle(const HttpRequest& request) {
  if (request.method() != http::verb::get) return Answer(request, http::status::method_not_allowed, "malformed");
  const std::string_view target(request.target().data(), request.target().size());
  const auto question = target.find('?');
  const std::string_view query = question == std::string_view::npos ? std::string_view() : target.substr(question + 1);

  adnet::RewardCallback callback;
  switch (adnet::AdCallbackSignature::Verify(query, settings_.callback_secret, callback)) {
    case adnet::AdCallbackSignature::Check::ok: break;
    case adnet::AdCallbackSignature::Check::bad_signature:
      ServerLog::Warning("ad reward callback with a bad signature refused");
      return Answer(request, http::status::forbidden, "bad_signature");
    case adnet::AdCallbackSignature::Check::malformed:
      return Answer(request, http::status::bad_request, "malformed");
  }
  // One reading serves both the window check and received_at.
  const std::int64_t now = clock_.Now();
  // Both edges are inside: with the default 300 seconds and now at 10000, times 9700 to 10300
  // pass.
  if (callback.ts < now - settings_.freshness_seconds || callback.ts > now + settings_.freshness_seconds) {
    ServerLog::Warning("ad reward callback outside the freshness window refused");
    return Answer(request, http::status::bad_request, "stale");
  }
  auto micros = MicrosOf(callback.revenue);
  if (!micros || callback.imp_id.size() > kMaxText || callback.location.size() > kMaxText ||
      callback.custom_data.size() > kMaxText)
    return Answer(request, http::status::bad_request, "malformed");

  AdImpression impression;
  impression.imp_id = callback.imp_id;
  impression.user_id = callback.user_id;
  impression.location = callback.location;
  impression.revenue_micros = *micros;
  impression.custom_data = callback.custom_data;
  impression.view_id = ViewIdOf(callback.custom_data);
  impression.received_at = now;
  try {
    switch (storage_.RecordAdImpression(impression)) {
      case AdImpressionStatus::stored:
        ServerLog::Info("ad impression stored for account {}", callback.user_id);
        return Answer(request, http::status::ok, "ok");
      case AdImpressionStatus::duplicate: return Answer(request, http::status::ok, "ok");
      case AdImpressionStatus::no_account: return Answer(request, http::status::bad_request, "unknown_user");
    }
  } catch (const std::exception& e) {
    ServerLog::Error("ad impression not stored: {}", e.what());
  }
  // Reached after a caught storage exception.
  return Answer(request, http::status::service_unavailable, "unavailable");
}

}  // namespace server
