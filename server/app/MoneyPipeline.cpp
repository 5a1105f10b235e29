/*
 * Stands in front of the money endpoints: Run refuses a request or answers it from the store
 * before the endpoint's callback is reached, so the callback can rely on an authenticated account
 * and a well-formed request id. Stored answers are text, and FromStored parses them back into the
 * envelope that goes to the caller.
 */
#include "app/MoneyPipeline.h"

#include "app/ApiReply.h"
#include "app/ServerLog.h"

namespace server {

namespace {

constexpr std::size_t kMaxRequestId = 64;

bool ValidRequestId(const std::optional<std::string>& id) {
  if (!id || id->empty() || id->size() > kMaxRequestId) return false;
  for (char c : *id) {
    bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_' ||
              c == '.' || c == ':';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

std::string MoneyPipeline::Fingerprint(std::string_view parts) { return SessionTokenHash(std::string(parts)); }

wire::BaseModel MoneyPipeline::FromStored(const std::string& text) {
  wire::BaseModel model;
  if (!wire::FromText(text, model).empty()) {
    ServerLog::Error("a stored money answer is unreadable");
    return Refuse(ApiError::Internal);
  }
  return model;
}

wire::BaseModel MoneyPipeline::Run(ApiCall& call, const Step& step, const Body& body) {
  auto caller = auth_.Authenticate(call, step.user_id);
  if (!caller.ok()) return Refuse(caller.error());
  if (!ValidRequestId(call.request_id)) return Refuse(ApiError::MissingRequestId);

  if (auto stored = ctx_.storage.FindMoneyAnswer(caller->id, step.kind, *call.request_id)) {
    // A stored answer without a fingerprint is accepted for whatever request carries its key.
    if (!stored->fingerprint.empty() && stored->fingerprint != step.fingerprint) {
      ServerLog::Warning("{} of account {} refused: key {} reused for another request", step.kind, caller->id,
                         *call.request_id);
      return Refuse(ApiError::KeyReused);
    }
    // With an empty answer, control goes on to the body without touching the limiter, which sits
    // in the other branch.
    if (!stored->answer.empty()) return FromStored(stored->answer);
    // A key from before whole answers were kept: the store's own replay path answers it.
  } else if (step.limit && !ctx_.limiter.Allow(*step.limit, step.limit_name, caller->id, caller->device_id, call.now)) {
    return Refuse(ApiError::RateLimited);
  }
  return body(*caller);
}

}  // namespace server
