#include "app/AccountService.h"

#include <optional>

#include "app/AccountView.h"
#include "app/ApiReply.h"
#include "app/ServerLog.h"
#include "app/SessionTokens.h"
#include "net/wire/RequestSignature.h"
#include "net/wire/ResetUserResponse.h"

namespace server {

namespace {
constexpr std::size_t kMaxIdText = 128;
constexpr std::size_t kMaxToken = 512;

std::string OrEmpty(const std::optional<std::string>& text) { return text.value_or(std::string()); }

// A WeChat login by authorization code: the code is exchanged for the token and open id a
// client would otherwise send. Refuses when WeChat does, or when its answer is out of bounds.
std::optional<ApiError> ExchangeWeChatCode(WeChatVerifier& wechat, const std::string& code, std::string& token,
                                           std::string& openid) {
  WeChatGrant grant = wechat.ExchangeCode(code);
  if (grant.status == WeChatGrant::Status::Unavailable) return ApiError::WeChatUnavailable;
  if (grant.status == WeChatGrant::Status::Refused) return ApiError::WeChatRefused;
  if (grant.openid.size() > kMaxIdText || grant.access_token.size() > kMaxToken) return ApiError::WeChatRefused;
  token = std::move(grant.access_token);
  openid = std::move(grant.openid);
  return std::nullopt;
}

// The refusal for an identity WeChat did not confirm, if any.
std::optional<ApiError> Unconfirmed(const WeChatIdentity& identity) {
  if (identity.status == WeChatIdentity::Status::Unavailable) return ApiError::WeChatUnavailable;
  if (identity.status == WeChatIdentity::Status::Refused) return ApiError::WeChatRefused;
  return std::nullopt;
}
}  // namespace

wire::BaseModel AccountService::Login(ApiCall& call, const wire::CommLoginRequest& request) {
  switch (request.platform) {
    case 0: return LoginDevice(call, request);
    case 1: return call.bearer ? Bind(call, request) : Recover(call, request);
    default: return Refuse(ApiError::BadPlatform);
  }
}

wire::BaseModel AccountService::OpenSession(ApiCall& call, const Account& account, bool created,
                                            std::optional<std::string> deviceSecret) {
  std::string token = SessionTokens::NewToken();
  SessionRecord session{account.id, call.app->app_id, wire::RequestSignature::NewKey()};
  ctx_.storage.CreateSession(SessionTokenHash(token), session, call.now + ctx_.config.session_lifetime_seconds);
  wire::CommLoginResponse view = AccountView::Of(account, call.day, created, token);
  view.sign_key = session.sign_key;
  view.device_secret = std::move(deviceSecret);
  return Reply(view);
}

wire::BaseModel AccountService::LoginDevice(ApiCall& call, const wire::CommLoginRequest& request) {
  if (!Filled(request.device_id, kMaxIdText)) return Refuse(ApiError::MissingField);
  if (request.device_secret && request.device_secret->size() > kMaxToken) return Refuse(ApiError::BadField);
  const auto& limit = ctx_.config.login_limit;
  if (!ctx_.limiter.Allow(limit, "login", 0, *request.device_id, call.now)) return Refuse(ApiError::RateLimited);

  DeviceLogin login;
  login.app_id = call.app->app_id;
  login.device_id = *request.device_id;
  login.country = OrEmpty(request.country).substr(0, kMaxIdText);
  login.adid = OrEmpty(request.adid).substr(0, kMaxIdText);
  login.app_version = OrEmpty(request.app_version).substr(0, kMaxIdText);

  std::optional<std::string> issued;  // a secret this login hands out
  auto existing = ctx_.storage.FindAccountByDevice(login.device_id);
  if (!existing) {
    if (!ctx_.limiter.Allow(ctx_.config.account_creation_limit, "create", 0, login.device_id, call.now,
                            call.peer_address)) {
      ServerLog::Warning("account creation refused for address {}: over the limit", call.peer_address);
      return Refuse(ApiError::RegistrationLimited);
    }
    issued = SessionTokens::NewToken();
    login.device_secret_hash = SessionTokenHash(*issued);
  } else {
    std::string secret = SessionTokens::NewToken();
    // An account from before device secrets: its next login claims it, once.
    if (existing->device_secret_hash.empty() && ctx_.storage.ClaimDeviceSecret(existing->id, SessionTokenHash(secret))) {
      issued = std::move(secret);
    } else {
      // A racing login may just have claimed it: compare with the stored secret.
      if (existing->device_secret_hash.empty()) existing = ctx_.storage.FindAccountByDevice(login.device_id);
      if (!existing || !request.device_secret ||
          !wire::RequestSignature::Matches(existing->device_secret_hash, SessionTokenHash(*request.device_secret))) {
        ServerLog::Warning("login of account {} refused: wrong device secret", existing ? existing->id : 0);
        return Refuse(ApiError::DeviceSecretInvalid);
      }
    }
  }

  LoginResult result = ctx_.storage.LoginByDevice(login, call.now);
  if (!existing && !result.created) {
    // Another login created the account between the look-up and the insert, with its own secret.
    return Refuse(ApiError::DeviceSecretInvalid);
  }
  if (!ctx_.limiter.Allow(limit, "login", result.account.id, "", call.now)) return Refuse(ApiError::RateLimited);
  ServerLog::Info("login account {} created {}", result.account.id, result.created);
  return OpenSession(call, result.account, result.created, issued);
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
    if (auto refused = ExchangeWeChatCode(ctx_.wechat, *request.code, token, openid)) return Refuse(*refused);
    if (!caller->openid.empty() && caller->openid != openid) return Refuse(ApiError::AlreadyBound);
  }

  WeChatIdentity identity = ctx_.wechat.Verify(token, openid);
  if (auto refused = Unconfirmed(identity)) return Refuse(*refused);

  // One WeChat account pays out to one game account: otherwise every fresh guest account
  // bound to the same WeChat would collect the new-player tiers again.
  if (auto holder = ctx_.storage.FindAccountByOpenId(openid); holder && holder->id != caller->id) {
    ServerLog::Info("bind account {} refused: the WeChat is bound to another account", caller->id);
    return Refuse(ApiError::WeChatTaken);
  }
  auto bound = ctx_.storage.BindOpenId(caller->id, openid, identity.unionid, identity.nickname, identity.avatar_url,
                                       call.now);
  if (!bound) return Refuse(ApiError::NoAccount);
  // The store keeps an open id with the account that has it, also against a racing bind.
  if (bound->openid != openid) return Refuse(ApiError::WeChatTaken);
  ServerLog::Info("bind account {}", bound->id);
  return Reply(AccountView::Of(*bound, call.day, false, call.bearer));
}

wire::BaseModel AccountService::Recover(ApiCall& call, const wire::CommLoginRequest& request) {
  const bool byCode = Filled(request.code, kMaxToken);
  if (!Filled(request.device_id, kMaxIdText) ||
      (!byCode && (!Filled(request.token, kMaxToken) || !Filled(request.openid, kMaxIdText)))) {
    return Refuse(ApiError::MissingField);
  }
  if (!ctx_.limiter.Allow(ctx_.config.login_limit, "recover", 0, *request.device_id, call.now, call.peer_address)) {
    return Refuse(ApiError::RateLimited);
  }
  std::string token = request.token.value_or("");
  std::string openid = request.openid.value_or("");
  if (byCode) {
    if (auto refused = ExchangeWeChatCode(ctx_.wechat, *request.code, token, openid)) return Refuse(*refused);
  }
  WeChatIdentity identity = ctx_.wechat.Verify(token, openid);
  if (auto refused = Unconfirmed(identity)) return Refuse(*refused);
  auto account = ctx_.storage.FindAccountByOpenId(openid);
  if (!account) return Refuse(ApiError::NotBound);

  // The old secret (and every session opened with it) is no longer good: whoever held the
  // device id alone has to prove the WeChat identity too.
  std::string secret = SessionTokens::NewToken();
  auto recovered = ctx_.storage.ReplaceDeviceSecret(account->id, *request.device_id, SessionTokenHash(secret));
  if (!recovered) return Refuse(ApiError::NoAccount);
  ctx_.storage.DeleteSessionsOf(recovered->id);
  ServerLog::Info("account {} recovered through WeChat", recovered->id);
  return OpenSession(call, *recovered, false, secret);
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
  // Wiping the progress takes the device secret as well as a session.
  if (!caller->device_secret_hash.empty() &&
      (!request.device_secret || request.device_secret->size() > kMaxToken ||
       !wire::RequestSignature::Matches(caller->device_secret_hash, SessionTokenHash(*request.device_secret)))) {
    ServerLog::Warning("reset of account {} refused: wrong device secret", caller->id);
    return Refuse(ApiError::DeviceSecretInvalid);
  }
  ctx_.storage.ResetUser(caller->id);
  ServerLog::Info("reset account {}", caller->id);
  wire::ResetUserResponse answer;
  answer.effect = 1;
  return Reply(answer);
}

}  // namespace server

