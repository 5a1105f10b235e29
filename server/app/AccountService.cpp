#include "app/AccountService.h"

#include "app/AccountView.h"
#include "app/ApiReply.h"
#include "app/ServerLog.h"
#include "app/SessionTokens.h"
#include "net/wire/ResetUserResponse.h"

namespace server {

namespace {
constexpr std::size_t kMaxIdText = 128;
constexpr std::size_t kMaxToken = 512;

std::string OrEmpty(const std::optional<std::string>& text) { return text.value_or(std::string()); }
}  // namespace

wire::BaseModel AccountService::Login(ApiCall& call, const wire::CommLoginRequest& request) {
  switch (request.platform) {
    case 0: return LoginDevice(call, request);
    case 1: return Bind(call, request);
    default: return Refuse(ApiError::BadPlatform);
  }
}

wire::BaseModel AccountService::LoginDevice(ApiCall& call, const wire::CommLoginRequest& request) {
  if (!Filled(request.device_id, kMaxIdText)) return Refuse(ApiError::MissingField);
  const auto& limit = ctx_.config.login_limit;
  if (!ctx_.limiter.Allow(limit, "login", 0, *request.device_id, call.now)) return Refuse(ApiError::RateLimited);

  DeviceLogin login;
  login.app_id = call.app->app_id;
  login.device_id = *request.device_id;
  login.country = OrEmpty(request.country).substr(0, kMaxIdText);
  login.adid = OrEmpty(request.adid).substr(0, kMaxIdText);
  login.app_version = OrEmpty(request.app_version).substr(0, kMaxIdText);
  LoginResult result = ctx_.storage.LoginByDevice(login, call.now);
  if (!ctx_.limiter.Allow(limit, "login", result.account.id, "", call.now)) return Refuse(ApiError::RateLimited);

  std::string token = SessionTokens::NewToken();
  ctx_.storage.CreateSession(result.account.id, SessionTokenHash(token),
                             call.now + ctx_.config.session_lifetime_seconds);
  ServerLog::Info("login account {} created {}", result.account.id, result.created);
  return Reply(AccountView::Of(result.account, call.day, result.created, token));
}

wire::BaseModel AccountService::Bind(ApiCall& call, const wire::CommLoginRequest& request) {
  auto caller = auth_.Authenticate(call, request.user_id, true);
  if (!caller.ok()) return Refuse(caller.error());
  // The game sends WeChat's authorisation code and the server exchanges it with the app
  // secret; a token and open id obtained elsewhere are still accepted once WeChat confirms them.
  const bool byCode = Filled(request.code, kMaxToken);
  if (!byCode && (!Filled(request.token, kMaxToken) || !Filled(request.openid, kMaxIdText))) {
    return Refuse(ApiError::MissingField);
  }
  if (!byCode && !caller->openid.empty() && caller->openid != *request.openid) return Refuse(ApiError::AlreadyBound);
  if (!ctx_.limiter.Allow(ctx_.config.login_limit, "bind", caller->id, caller->device_id, call.now)) {
    return Refuse(ApiError::RateLimited);
  }

  std::string token = request.token.value_or("");
  std::string openid = request.openid.value_or("");
  if (byCode) {
    WeChatGrant grant = ctx_.wechat.ExchangeCode(*request.code);
    if (grant.status == WeChatGrant::Status::Unavailable) return Refuse(ApiError::WeChatUnavailable);
    if (grant.status == WeChatGrant::Status::Refused) return Refuse(ApiError::WeChatRefused);
    if (grant.openid.size() > kMaxIdText || grant.access_token.size() > kMaxToken) return Refuse(ApiError::WeChatRefused);
    token = std::move(grant.access_token);
    openid = std::move(grant.openid);
    if (!caller->openid.empty() && caller->openid != openid) return Refuse(ApiError::AlreadyBound);
  }

  WeChatIdentity identity = ctx_.wechat.Verify(token, openid);
  if (identity.status == WeChatIdentity::Status::Unavailable) return Refuse(ApiError::WeChatUnavailable);
  if (identity.status == WeChatIdentity::Status::Refused) return Refuse(ApiError::WeChatRefused);

  // One WeChat account pays out to one game account: otherwise every fresh guest account
  // bound to the same WeChat would collect the new-player tiers again.
  if (auto holder = ctx_.storage.FindAccountByOpenId(openid); holder && holder->id != caller->id) {
    ServerLog::Info("bind account {} refused: the WeChat is bound to another account", caller->id);
    return Refuse(ApiError::WeChatTaken);
  }
  auto bound = ctx_.storage.BindOpenId(caller->id, openid, identity.unionid, identity.nickname, identity.avatar_url,
                                       call.now);
  if (!bound) return Refuse(ApiError::NoAccount);
  ServerLog::Info("bind account {}", bound->id);
  return Reply(AccountView::Of(*bound, call.day, false, call.bearer));
}

wire::BaseModel AccountService::UpdateUser(ApiCall& call, const wire::UpdateUserRequest& request) {
  auto caller = auth_.Authenticate(call, request.user_id);
  if (!caller.ok()) return Refuse(caller.error());
  // Only what the device reports about itself; `device_type` is the server's own verdict
  // and the WeChat name comes from the bind.
  AccountUpdate update;
  auto take = [](const std::optional<std::string>& text) -> std::optional<std::string> {
    if (!text) return std::nullopt;
    return text->substr(0, kMaxIdText);
  };
  update.app_version = take(request.app_version);
  update.did = take(request.did);
  update.af_status = take(request.af_status);
  auto updated = ctx_.storage.UpdateAccount(caller->id, update, call.now);
  if (!updated) return Refuse(ApiError::NoAccount);
  return Reply(AccountView::Of(*updated, call.day, false, call.bearer));
}

wire::BaseModel AccountService::ResetUser(ApiCall& call, const wire::ResetUserRequest& request) {
  auto caller = auth_.Authenticate(call, request.user_id);
  if (!caller.ok()) return Refuse(caller.error());
  if (!Filled(request.device_id, kMaxIdText)) return Refuse(ApiError::MissingField);
  if (*request.device_id != caller->device_id) return Refuse(ApiError::DeviceMismatch);
  ctx_.storage.ResetUser(caller->id);
  ServerLog::Info("reset account {}", caller->id);
  wire::ResetUserResponse answer;
  answer.effect = 1;
  return Reply(answer);
}

}  // namespace server

