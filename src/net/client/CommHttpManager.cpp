/*
 * Offers the game's server calls: a method fills a wire request, posts it through CommHttpClient
 * and sorts the answer for its caller. The login calls write the session through StoreUserInfo,
 * while Prepare and Authorized read it for later requests, so those need a login first. The
 * constructor installs RenewSession in the client, which lets a refused request log in again and
 * be repeated. Advert checks and rewards are also repeated after a delay while the server reports
 * the view as pending. The answer callbacks look the manager up through Instance() instead of
 * keeping a pointer to it.
 */
#include "net/client/CommHttpManager.h"

#include <fmt/format.h>

#include "analytics/DotManager.h"
#include "base/BuildInfo.h"
#include "data/ProfileManager.h"
#include "engine/Engine.h"
#include "framework/LogUtils.h"
#include "framework/MsgNameDefine.h"
#include "host/AndroidManager.h"
#include "engine/Preferences.h"
#include "net/client/Config.h"
#include "net/client/DeviceSecretStore.h"
#include "net/client/LogRedaction.h"
#include "net/client/MemoryPlayerSession.h"
#include "net/client/RequestId.h"
#include "net/clock/TimeUtils.h"
#include "net/wire/ApiPath.h"
#include "net/wire/CacheUserGetRequest.h"
#include "net/wire/CacheUserGetResponse.h"
#include "net/wire/CacheUserSaveRequest.h"
#include "net/wire/CheckAdRequest.h"
#include "net/wire/CommConfigInfo.h"
#include "net/wire/CommLoginRequest.h"
#include "net/wire/ConfigQuery.h"
#include "net/wire/ResetUserRequest.h"
#include "net/wire/ResetUserResponse.h"
#include "net/wire/ServerRewardRequest.h"
#include "net/wire/ServerTimeResponse.h"
#include "net/wire/UserActivity.h"
#include "net/wire/UserDataGetRequest.h"
#include "net/wire/UserDataGetResponse.h"
#include "net/wire/UserDataSaveRequest.h"
#include "net/wire/WdConfigInfo.h"
#include "net/wire/WithDrawListRequest.h"
#include "net/wire/WithDrawRequest.h"

using LogColor = LogUtils::LogColor;
using wire::ApiPath;

namespace {

CommHttpClient& Http() { return *CommHttpClient::Instance(); }

DeviceSecretStore DeviceSecrets() { return DeviceSecretStore(engine::Preferences::UserDataFolder()); }

// Answers of both record fetches: the first entry's text, or none.
template <class Response>
void AnswerRecord(const CommHttpManager::RecordCallback& callback, bool success, const std::optional<Response>& data) {
  if (!success || !callback) return;  // failures are dropped: the caller is not called back
  // Only the first entry counts. An empty list or an entry without a value gives (false, none),
  // which tells "no record" apart from a failed request, where no call comes.
  if (data && !data->data.empty() && data->data.front().data_v) return callback(true, data->data.front().data_v);
  callback(false, std::nullopt);
}

}  // namespace

// The installed session is looked up on every call, so a change takes effect at once. What was
// stored in the fallback before that is not carried over.
IPlayerSession& CommHttpManager::Session() {
  static MemoryPlayerSession fallback;
  IPlayerSession* installed = playerSession();
  return installed ? *installed : fallback;
}

// Until this constructor has run the client has no renewer from here, and a session refusal goes
// straight to the caller. The function captures nothing, so it cannot hold a dangling pointer to
// the manager.
CommHttpManager::CommHttpManager() {
  CommHttpClient::SetSessionRenewer([](std::function<void(std::optional<RequestOptions>)> done) {
    CommHttpManager::Instance()->RenewSession(std::move(done));
  });
}

// Merges an answer into the session instead of replacing it, because answers other than logins may
// leave out the token or the key. An answer with neither keeps both old values.
void CommHttpManager::StoreUserInfo(const wire::CommLoginResponse& info) {
  wire::CommLoginResponse kept = info;
  // The session's copy goes without the device secret, which belongs in the DeviceSecretStore.
  kept.device_secret.reset();
  // This refers to the session's present data, so it has to be read before SetUserInfo replaces
  // that data.
  const wire::CommLoginResponse& current = Session().UserInfo();
  // This comes before the key is looked at: once a missing token has been filled in, the tokens
  // compare equal and the old key is kept too.
  if (!kept.session_token || kept.session_token->empty()) kept.session_token = current.session_token;
  // Only a login answer brings a new signing key; other answers keep the session's.
  if ((!kept.sign_key || kept.sign_key->empty()) && kept.session_token == current.session_token) {
    // A new token that came without a key does not reach this line, so it is not paired with the
    // key of an earlier session.
    kept.sign_key = current.sign_key;
  }
  Session().SetUserInfo(kept);
}

// Handles what only a full login brings: the device secret and the server's time. It changes the
// answer, so it has to run before the answer is logged or handed on.
void CommHttpManager::KeepLogin(wire::CommLoginResponse& answer) {
  // An answer without a secret leaves the stored one as it was.
  if (answer.device_secret && !answer.device_secret->empty()) {
    if (!DeviceSecrets().Save(*answer.device_secret)) {
      LogUtils::LogError("CommHttpManager", "the device secret could not be kept; the next login will need WeChat");
    }
  }
  // The secret is removed whether or not saving worked, so neither the log nor the login's
  // callback gets to see it.
  answer.device_secret.reset();
  // Requests are stamped with the server's time: its time at the login plus the time passed
  // on this device since, so a device clock set wrong does not make every request stale.
  if (auto* engine = engine::Engine::TryCurrent(); engine && answer.login_at > 0) {
    const std::int64_t serverAtLogin = answer.login_at;
    const double realAtLogin = engine->clock().RealtimeSinceStartup();
    CommHttpClient::SetSigningClock([serverAtLogin, realAtLogin]() -> std::int64_t {
      // The clock outlives this call and perhaps the engine, so the engine is looked up at each
      // stamp, with the device's own time as the fallback.
      auto* current = engine::Engine::TryCurrent();
      if (!current) return TimeUtils::GetNowUnixTime();
      // With a login at server time 1000 and 20 seconds of running time, a stamp at 50.9 seconds
      // is 1000 + 30 = 1030, as the fraction is cut off.
      return serverAtLogin + static_cast<std::int64_t>(current->clock().RealtimeSinceStartup() - realAtLogin);
    });
  }
}

// Requests refused at about the same time share one login: the first starts it, and the others
// only join the list and are answered with the same result.
void CommHttpManager::RenewSession(std::function<void(std::optional<RequestOptions>)> done) {
  mRenewWaiters.push_back(std::move(done));
  if (mRenewing) return;
  mRenewing = true;
  LogUtils::LogWarn("CommHttpManager", "the session is no longer valid: logging in again");
  // The login carries no bearer token, and the client renews only for requests that have one. A
  // refused login therefore cannot call back into this method and loop.
  login([](bool success, std::optional<wire::CommLoginResponse> data) {
    CommHttpManager* self = CommHttpManager::Instance();
    // The list is taken and the flag cleared before any waiter runs. A waiter sends its request
    // again and may end up in RenewSession, which would otherwise change the list during the loop
    // or join a renewal that is already over.
    auto waiters = std::move(self->mRenewWaiters);
    self->mRenewWaiters.clear();
    self->mRenewing = false;
    std::optional<RequestOptions> fresh;
    // login stores the new session before it calls back, so Authorized reads the new token and key
    // here. Without a token the waiters get none and report their refusal.
    if (success && data && data->session_token) fresh = self->Authorized();
    for (auto& waiter : waiters) waiter(fresh);
  });
}

// Copies the token and key as they are now; a later login does not change options already handed
// out. Before a login they are empty and the request goes unsigned.
RequestOptions CommHttpManager::Authorized(std::optional<std::string> requestId) const {
  RequestOptions options;
  options.bearerToken = Session().UserInfo().session_token;
  options.signKey = Session().UserInfo().sign_key;
  options.requestId = std::move(requestId);
  return options;
}

// Has to run before the request is turned into text. The ids are then fixed in the body, and a
// repeat after a session renewal sends that same body.
template <class Request>
void CommHttpManager::Prepare(Request& request) const {
  request.user_id = Session().UserInfo().ID;
  request.app_id = Config::Instance()->appId();
}

// Joins the digits of a version name: "1.2.3" gives 123 and "1.10.0" gives 1100. Dots carry no
// weight, so "1.23" and "12.3" are equal too. Any other character, as in "1.2b", gives 0, and so
// does an empty name.
int32_t CommHttpManager::VersionCodeOf(std::string_view versionName) {
  int64_t code = 0;
  for (char c : versionName) {
    if (c == '.') continue;
    if (c < '0' || c > '9') return 0;
    code = code * 10 + (c - '0');
    // Checked after each digit in 64 bits, so the next multiplication starts from at most
    // INT32_MAX and cannot overflow.
    if (code > INT32_MAX) return 0;
  }
  return static_cast<int32_t>(code);
}

int32_t CommHttpManager::getVersionCode() const { return VersionCodeOf(base::VersionName()); }

void CommHttpManager::login(LoginCallback callback) {
  wire::CommLoginRequest request;
  request.app_id = Config::Instance()->appId();
  // 0 marks a login by device, 1 in the methods below a login or binding by WeChat.
  request.platform = 0;
  request.device_id = AndroidManager::Instance()->DeviceUniqueIdentifier();
  request.country = "cn";
  request.adid = "";
  request.app_version = std::to_string(getVersionCode());
  // The secret kept from an earlier login goes along with the device id.
  request.device_secret = DeviceSecrets().Load();
  LogUtils::Log("device_id", *request.device_id);
  // The device login opens a session: no token is sent with it.
  Http().POST<wire::CommLoginResponse>(
      ApiPath::kLogin, wire::ToText(request),
      [callback = std::move(callback)](bool success, const std::string& message,
                                       std::optional<wire::CommLoginResponse> data) {
        if (!success) LogUtils::LogWarn("CommHttpManager", "login refused:", message);
        if (success && data) {
          // KeepLogin takes the secret out of the answer first, then the session is stored. The
          // callback at the end therefore finds the new session in place.
          KeepLogin(*data);
          StoreUserInfo(*data);
          if (LogUtils::Enabled()) LogUtils::Log("User====>", LogRedaction::Redact(wire::ToText(*data)));
          DotManager::Instance()->Login(std::to_string(data->ID));
        }
        if (callback) callback(success, std::move(data));
      });
}

// Ties a WeChat identity, given as token and open id, to the account of the current session, which
// is why it is sent with Authorized. KeepLogin is not called, so the stored device secret and the
// signing clock stay as the last full login left them.
void CommHttpManager::bind(std::string_view token, std::string_view openId, LoginCallback callback) {
  wire::CommLoginRequest request;
  request.app_id = Config::Instance()->appId();
  request.platform = 1;
  request.token = std::string(token);
  request.openid = std::string(openId);
  request.device_id = AndroidManager::Instance()->DeviceUniqueIdentifier();
  request.name = "";
  request.avatar_url = "";
  request.country = "cn";
  request.adid = "";
  request.app_version = std::to_string(getVersionCode());
  Http().POST<wire::CommLoginResponse>(
      ApiPath::kLogin, wire::ToText(request),
      [callback = std::move(callback)](bool success, const std::string&, std::optional<wire::CommLoginResponse> data) {
        if (success && data) {
          StoreUserInfo(*data);
          DotManager::Instance()->UserSetOnce("weixin", data->name.value_or(""));
        }
        if (callback) callback(success, std::move(data));
      },
      true, true, Authorized());
}

// The same binding by an authorisation code, the kind the WeChat login hands out. Unlike the other
// overload it passes the server's message on, so the caller can show why a binding was refused.
void CommHttpManager::bind(std::string_view code, Callback<wire::CommLoginResponse> callback) {
  wire::CommLoginRequest request;
  request.app_id = Config::Instance()->appId();
  request.platform = 1;
  request.code = std::string(code);
  request.device_id = AndroidManager::Instance()->DeviceUniqueIdentifier();
  request.name = "";
  request.avatar_url = "";
  request.country = "cn";
  request.adid = "";
  request.app_version = std::to_string(getVersionCode());
  Http().POST<wire::CommLoginResponse>(
      ApiPath::kLogin, wire::ToText(request),
      [callback = std::move(callback)](bool success, const std::string& message,
                                       std::optional<wire::CommLoginResponse> data) {
        if (success && data) {
          // An answer that omits the token or key does not end the session, because StoreUserInfo
          // keeps the present ones.
          StoreUserInfo(*data);
          DotManager::Instance()->UserSetOnce("weixin", data->name.value_or(""));
        }
        if (callback) callback(success, message, std::move(data));
      },
      true, true, Authorized());
}

void CommHttpManager::recover(std::string_view code, LoginCallback callback) {
  wire::CommLoginRequest request;
  request.app_id = Config::Instance()->appId();
  request.platform = 1;
  request.code = std::string(code);
  request.device_id = AndroidManager::Instance()->DeviceUniqueIdentifier();
  request.country = "cn";
  request.app_version = std::to_string(getVersionCode());
  // Sent without a session: the WeChat identity is what opens the account.
  Http().POST<wire::CommLoginResponse>(
      ApiPath::kLogin, wire::ToText(request),
      [callback = std::move(callback)](bool success, const std::string&, std::optional<wire::CommLoginResponse> data) {
        if (success && data) {
          // The answer may open another account than the one in use, so it is treated as a full
          // login: secret and clock first, then the session, then the analytics identity.
          KeepLogin(*data);
          StoreUserInfo(*data);
          DotManager::Instance()->Login(std::to_string(data->ID));
        }
        if (callback) callback(success, std::move(data));
      });
}

// Keeps the fields the caller set, such as the fingerprint, and overwrites ids, version and
// Android id. The callback runs only on success with data, and the answer is not stored in the
// session.
void CommHttpManager::updateUserInfo(wire::UpdateUserRequest request,
                                     std::function<void(const wire::CommLoginResponse&)> callback) {
  Prepare(request);
  request.app_version = std::to_string(getVersionCode());
  request.android_id = AndroidManager::Instance()->GetAndroidId();
  LogUtils::Log("Android_id===", *request.android_id);
  Http().POST<wire::CommLoginResponse>(
      ApiPath::kUpdateUser, wire::ToText(request),
      [callback = std::move(callback)](bool success, const std::string&, std::optional<wire::CommLoginResponse> data) {
        if (success && data && callback) callback(*data);
      },
      true, true, Authorized());
}

// Reports the organic flag and the version. Without a callback the outcome is dropped, yet a
// refused session is still renewed, since the client's retry does not depend on a callback.
void CommHttpManager::updateUserInfo() {
  wire::UpdateUserRequest request;
  Prepare(request);
  request.app_version = std::to_string(getVersionCode());
  request.af_status = Session().Organic();
  Http().POST<std::string>(ApiPath::kUpdateUser, wire::ToText(request), nullptr, true, true, Authorized());
}

// Stores one key and value per call.
void CommHttpManager::saveUserData(std::string_view key, const std::string& value, Callback<std::string> callback) {
  wire::UserDataSaveRequest request;
  Prepare(request);
  request.data.push_back({std::string(key), value});
  LogUtils::Log("key==>", value);
  Http().POST<std::string>(
      ApiPath::kSaveUserData, wire::ToText(request),
      [callback = std::move(callback)](bool success, const std::string& message, std::optional<std::string> data) {
        // The callback goes first, so whoever listens to the two messages sees what it changed.
        // The messages are sent after a failed save as well.
        if (callback) callback(success, message, std::move(data));
        CommHttpManager* self = CommHttpManager::Instance();
        self->SendMsg(MsgNameDefine::REFRESH_GUIDE_TASK);
        self->SendMsg(MsgNameDefine::MSG_CHECKTASK_COMPLETE);
      },
      true, true, Authorized());
}

// Asks for a list of one key, which is why AnswerRecord looks at the first entry only. After a
// failed request the callback is not called, so a caller must not wait for it.
void CommHttpManager::getUserData(std::string_view key, RecordCallback callback) {
  wire::UserDataGetRequest request;
  Prepare(request);
  request.key = {std::string(key)};
  Http().POST<wire::UserDataGetResponse>(
      ApiPath::kGetUserData, wire::ToText(request),
      [callback = std::move(callback)](bool success, const std::string&, std::optional<wire::UserDataGetResponse> data) {
        AnswerRecord(callback, success, data);
      },
      true, true, Authorized());
}

void CommHttpManager::SaveCache(std::string_view tableName, int32_t hour, const std::string& value,
                                std::function<void(bool stored)> done) {
  wire::CacheUserSaveRequest request;
  Prepare(request);
  request.hour = hour;
  request.table_name = std::string(tableName);
  // The table holds its value in a single entry with this fixed name; getCacheData reads the first
  // entry back without looking at the name.
  request.data.push_back({"user", value});
  Http().POST<wire::CacheUserGetResponse>(
      ApiPath::kSaveCache, wire::ToText(request),
      [done = std::move(done)](bool success, const std::string&, std::optional<wire::CacheUserGetResponse>) {
        // Only the outcome is passed on. The answer is still decoded, so one that cannot be read
        // counts as not stored.
        if (done) done(success);
      },
      true, true, Authorized());
}

// Follows the same rules as getUserData: no call after a failure, and (false, none) when the table
// holds nothing.
void CommHttpManager::getCacheData(std::string_view tableName, RecordCallback callback) {
  wire::CacheUserGetRequest request;
  Prepare(request);
  request.table_name = std::string(tableName);
  Http().POST<wire::CacheUserGetResponse>(
      ApiPath::kGetCache, wire::ToText(request),
      [callback = std::move(callback)](bool success, const std::string&, std::optional<wire::CacheUserGetResponse> data) {
        AnswerRecord(callback, success, data);
      },
      true, true, Authorized());
}

void CommHttpManager::GetServerDate(std::function<void(base::DateTime)> callback) {
  Http().GET<wire::ServerTimeResponse>(
      ApiPath::kServerTime,
      [callback = std::move(callback)](bool success, const std::string&, std::optional<wire::ServerTimeResponse> data) {
        if (success && data) {
          const base::DateTime time = TimeUtils::ToDateTime(static_cast<int32_t>(data->servertime));
          LogUtils::Log("获取 服务器 时间:", time.ToString());
          if (callback) callback(time);
        } else {
          // A failed request falls back to the device's clock, so the callback gets a date either
          // way and cannot tell which clock it came from.
          const base::DateTime now = TimeUtils::GetNowDateTime();
          LogUtils::Log("获取 本地 时间:", now.ToString());
          if (callback) callback(now);
        }
      },
      true, true, Authorized());
}

void CommHttpManager::ResetUser() {
  wire::ResetUserRequest request;
  Prepare(request);
  // The id comes from the session's record of the account, not from the device as in the login.
  request.device_id = Session().UserInfo().device_id;
  request.device_secret = DeviceSecrets().Load();
  Http().POST<wire::ResetUserResponse>(
      ApiPath::kResetUser, wire::ToText(request),
      [](bool success, const std::string&, std::optional<wire::ResetUserResponse>) {
        // Local data is deleted only after the server confirmed the reset. A failed request leaves
        // the profile untouched and the game running.
        if (!success) return;
        ProfileManager::Instance()->DeleteAll();
        if (auto* engine = engine::Engine::TryCurrent()) engine->Quit();
      },
      true, true, Authorized());
}

// A caller that repeats a withdrawal should pass the id of its first try, so that both count as
// one request; without an id a new one is drawn. When the client renews the session in between, it
// sends the same body and id again.
void CommHttpManager::RequestWithDraw(const base::Decimal& money, Callback<wire::WithDrawResponse> callback,
                                      int32_t withdrawtype, std::optional<std::string> requestId) {
  wire::WithDrawRequest request;
  Prepare(request);
  request.openid = Session().UserInfo().openid;
  request.wd_type = withdrawtype;
  request.withdraw_value = money;
  request.t = TimeUtils::GetNowUnixTime();
  // The text is built once, so the logged request and the one sent are identical, time included.
  const std::string json = wire::ToText(request);
  LogUtils::Log("WithDraw openid", request.openid.value_or(""));
  LogUtils::Log("WithDraw", json);
  Http().POST<wire::WithDrawResponse>(
      ApiPath::kWithdraw, json,
      [callback = std::move(callback)](bool success, const std::string& message, std::optional<wire::WithDrawResponse> data) {
        LogUtils::Log("WithDraw msg", message);
        if (callback) callback(success, message, std::move(data));
      },
      true, true, Authorized(requestId ? std::move(requestId) : RequestId::New()));
}

void CommHttpManager::GetWithDrawList(Callback<wire::WithDrawListResponse> callback) {
  const auto openid = Session().UserInfo().openid;
  // Without an open id no request is made. The callback then runs before this method returns, with
  // an empty message.
  if (!openid || openid->empty()) {
    if (callback) callback(false, "", std::nullopt);
    return;
  }
  wire::WithDrawListRequest request;
  Prepare(request);
  request.open_id = openid;
  Http().POST<wire::WithDrawListResponse>(
      ApiPath::kWithdrawList, wire::ToText(request),
      [callback = std::move(callback)](bool success, const std::string& message,
                                       std::optional<wire::WithDrawListResponse> data) {
        LogUtils::Log("GetWithDrawList", fmt::format("success{0} msg{1}", LogUtils::ToText(success), message));
        if (callback) callback(success, message, std::move(data));
      },
      true, true, Authorized());
}

// Asks the server about the last rewarded view. Its id and value are copied into the body now, so
// a view that follows during the retries does not change what is asked.
void CommHttpManager::checkAd(Callback<wire::CheckAdInfo> callback, int32_t isMoney) {
  wire::CheckAdRequest request;
  Prepare(request);
  request.uniq_id = uuId;
  request.rv_value = lastEcpm;
  request.app_ver = getVersionCode();
  request.is_money = isMoney;
  LogUtils::Log("GetserverReward uuid", uuId);
  LogUtils::Log("GetserverReward lastEcpm", lastEcpm.ToString());
  SendCheckAd(wire::ToText(request), std::move(callback), 0);
}

// Returns true when it has scheduled another attempt; the caller must then return without calling
// back, as `again` will do so later. It returns false for a success, for any other failure and
// once the delays are used up. `attempt` counts from 0 and indexes the delays: a table of three
// would allow four sends, the last with attempt 3.
bool CommHttpManager::RetryView(bool success, const std::string& message, size_t attempt,
                                std::function<void()> again) {
  if (success || message != kViewPending || attempt >= kViewRetryDelays.size()) return false;
  LogUtils::Log("CommHttpManager", fmt::format("rewarded view not reported yet, retry {0}", attempt + 1));
  // Game time, so a headless run waits as a player would; the answer of the last attempt
  // reaches the caller.
  engine::Engine::Current().timers().Timer(kViewRetryDelays[attempt], std::move(again));
  return true;
}

// Sends one attempt. The session is read anew each time, so a retry uses a token that was renewed
// in the meantime.
void CommHttpManager::SendCheckAd(std::string body, Callback<wire::CheckAdInfo> callback, size_t attempt) {
  Http().POST<wire::CheckAdInfo>(
      ApiPath::kCheckAd, body,
      [body, callback = std::move(callback), attempt](bool success, const std::string& message,
                                                      std::optional<wire::CheckAdInfo> data) mutable {
        // The retry gets a copy of the callback, not the original: it is built before RetryView
        // decides, and after a false the original is still needed below.
        if (RetryView(success, message, attempt, [body, callback, attempt]() mutable {
              Instance()->SendCheckAd(std::move(body), std::move(callback), attempt + 1);
            }))
          return;
        if (callback) callback(success, message, std::move(data));
      },
      true, true, Authorized());
}

// The request id is settled here, before the first attempt, and handed through the retries
// together with the finished body.
void CommHttpManager::GetServerReward(std::string_view type, int32_t id, Callback<wire::ServerRewardInfo> callback,
                                      const base::Decimal& money, std::optional<std::string> requestId) {
  wire::ServerRewardRequest request;
  Prepare(request);
  request.type = std::string(type);
  request.red_envelope_id = id;
  request.money = money;
  request.app_ver = getVersionCode();
  request.t = TimeUtils::GetNowUnixTime();
  // The last rewarded view: what an advert-gated reward is paid for (others ignore it).
  if (!uuId.empty()) request.uniq_id = uuId;
  LogUtils::Log("GetServerReward money", money.ToString());
  LogUtils::Log("GetServerReward time", request.t);
  SendServerReward(wire::ToText(request), std::move(callback), requestId ? std::move(*requestId) : RequestId::New(), 0);
}

// Works like SendCheckAd, with the request id passed along from attempt to attempt.
void CommHttpManager::SendServerReward(std::string body, Callback<wire::ServerRewardInfo> callback,
                                       std::string requestId, size_t attempt) {
  Http().POST<wire::ServerRewardInfo>(
      ApiPath::kServerReward, body,
      [body, requestId, callback = std::move(callback), attempt](bool success, const std::string& message,
                                                                 std::optional<wire::ServerRewardInfo> data) mutable {
        // A retry is the same request (same idempotency key): a pending view stores no answer.
        if (RetryView(success, message, attempt, [body, callback, requestId, attempt]() mutable {
              Instance()->SendServerReward(std::move(body), std::move(callback), std::move(requestId), attempt + 1);
            }))
          return;
        if (success && data && data->isValid) {
          try {
            // Turns the money into whole units of a ten-thousandth: 0.35 gives 3500. This is done
            // for a valid grant only.
            data->red_envelope_val = static_cast<int32_t>((data->money * base::Decimal(10000)).ToInt64());
          } catch (const std::exception& error) {
            // An amount past the unit range is no grant the game can show.
            LogUtils::LogError("GetServerReward", "money out of range:", error.what());
            // `success` stays true in this case, so a caller has to check isValid as well before
            // it shows a reward.
            data->isValid = false;
          }
          // Goes through StoreUserInfo, so user data that comes without a token or key does not
          // log the player out.
          if (data->user_info) StoreUserInfo(*data->user_info);
        }
        if (callback) callback(success, message, std::move(data));
      },
      true, true, Authorized(requestId));
}

// Builds the query, encrypts it and escapes the result for the url. The cipher may answer later,
// so `use` can run after this method has returned and must own what it captures.
void CommHttpManager::WithConfigUrl(std::string_view configKey, std::function<void(std::string url)> use) const {
  Config* config = Config::Instance();
  const std::string query = wire::ConfigQuery::Plain(configKey, getVersionCode(), config->appId());
  // Takes an optional so that the cipher can call it directly; none becomes an empty parameter
  // value.
  auto toUrl = [use = std::move(use)](const std::optional<std::string>& encrypted) {
    use(std::string(ApiPath::kConfig) + "?" + std::string(ApiPath::kConfigQueryParam) + "=" +
        wire::ConfigQuery::Escape(encrypted.value_or("")));
  };
  // Without a key (or a cipher that refused) the request still goes; the server refuses it.
  auto cipher = config->Cipher();
  if (!cipher) return toUrl(std::nullopt);
  cipher->Encrypt(query, std::move(toUrl));
}

void CommHttpManager::GetConfig(std::string_view configKey) {
  // The options are read before the query is encrypted, so the request carries the session that
  // was current at the call.
  WithConfigUrl(configKey, [options = Authorized()](std::string url) {
    Http().GET<wire::CommConfigInfo>(
        url,
        [](bool success, const std::string&, std::optional<wire::CommConfigInfo> data) {
          // A failure leaves the configuration saved earlier in place.
          if (!success || !data) return;
          LogUtils::Log("---->Config", data->value.value_or(""));
          // An answer without a value is saved as empty text and replaces what was there.
          Session().SaveConfig(data->value.value_or(""));
        },
        true, true, options);
  });
}

void CommHttpManager::GetWithdrawConfig(std::string_view configKey) {
  WithConfigUrl(configKey, [options = Authorized()](std::string url) {
    Http().GET<wire::WdConfigInfo>(
        url,
        [](bool success, const std::string&, std::optional<wire::WdConfigInfo> data) {
          if (!success || !data) return;
          wire::WdConfig config;
          // The answer's value is itself JSON inside a string, so it takes a second parse. If that
          // fails, the previous withdrawal settings stay in use.
          if (auto error = wire::FromText(data->value.value_or(""), config); !error.empty()) {
            LogUtils::LogError("GetWithdrawConfig", error);
            return;
          }
          Session().SetWithdrawConfig(config);
        },
        true, true, options);
  });
}

// Only the ids are sent. A failure is silent: the callback runs on success with data and not
// otherwise.
void CommHttpManager::GetUserActivity(std::function<void(const wire::UserActivityDataBasic&)> callback) {
  wire::UserActivity request;
  Prepare(request);
  Http().POST<wire::UserActivityDataBasic>(
      ApiPath::kGetActivity, wire::ToText(request),
      [callback = std::move(callback)](bool success, const std::string&, std::optional<wire::UserActivityDataBasic> data) {
        if (success && data && callback) callback(*data);
      },
      true, true, Authorized());
}

// Sends the same body as GetUserActivity, so only the path tells the server to set rather than
// read. It too keeps silent on failure.
void CommHttpManager::SetUserActivity(std::function<void(const wire::UserActivityData&)> callback) {
  wire::UserActivity request;
  Prepare(request);
  Http().POST<wire::UserActivityData>(
      ApiPath::kSetActivity, wire::ToText(request),
      [callback = std::move(callback)](bool success, const std::string&, std::optional<wire::UserActivityData> data) {
        if (success && data && callback) callback(*data);
      },
      true, true, Authorized());
}
