#pragma once
// One operation per server endpoint: fills the request message, hands its JSON to the
// transport (encrypted, envelope unwrapped) and post-processes the answer. Every request
// after the device login carries the session token of the stored login answer; reward
// claims and withdrawals carry an idempotency key (a fresh one per operation unless the
// caller retries an operation with its key). Main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/DateTime.h"
#include "base/Decimal.h"
#include "framework/MsgRoles.h"
#include "framework/Singleton.h"
#include "net/client/CommHttpClient.h"
#include "net/client/IPlayerSession.h"
#include "net/clock/IServerTimeSource.h"
#include "net/wire/CheckAdInfo.h"
#include "net/wire/CommLoginResponse.h"
#include "net/wire/ServerRewardInfo.h"
#include "net/wire/UpdateUserRequest.h"
#include "net/wire/UserActivityData.h"
#include "net/wire/UserActivityDataBasic.h"
#include "net/wire/WithDrawListResponse.h"
#include "net/wire/WithDrawResponse.h"

class CommHttpManager : public Common::Singleton<CommHttpManager>, public IServerTimeSource, public IMsgSender {
 public:
  template <class T>
  using Callback = CommHttpClient::Callback<T>;
  using LoginCallback = std::function<void(bool success, std::optional<wire::CommLoginResponse> data)>;
  // A fetched record: (true, its JSON text) when the server holds one, (false, none) if not.
  using RecordCallback = std::function<void(bool found, std::optional<std::string> text)>;

  CommHttpManager();

  // Device login with this device's secret (a first login keeps the secret it is issued).
  void login(LoginCallback callback);
  void bind(std::string_view token, std::string_view openId, LoginCallback callback);
  // The bind the game makes: the WeChat authorisation code goes to the server, which exchanges
  // it with the app secret it alone holds. Calls back (success, message, data) like the others.
  void bind(std::string_view code, Callback<wire::CommLoginResponse> callback);
  // A WeChat login without a session (WeChat's authorisation code, exchanged by the server):
  // opens the account bound to that WeChat identity on this device with a new device secret,
  // the way back for a device that lost its secret.
  void recover(std::string_view code, LoginCallback callback);
  // Logs in again after the server dropped the session; concurrent callers share one login.
  // `done` gets the new session's options, or none when the login failed.
  void RenewSession(std::function<void(std::optional<RequestOptions>)> done);
  void updateUserInfo(wire::UpdateUserRequest request, std::function<void(const wire::CommLoginResponse&)> callback);
  void updateUserInfo();
  void saveUserData(std::string_view key, const std::string& value, Callback<std::string> callback = nullptr);
  void getUserData(std::string_view key, RecordCallback callback);
  // `done` (not part of the game's flow) runs when the answer arrives, with whether it stored.
  void SaveCache(std::string_view tableName, int32_t hour, const std::string& value,
                 std::function<void(bool stored)> done = nullptr);
  void getCacheData(std::string_view tableName, RecordCallback callback);
  void GetServerDate(std::function<void(base::DateTime)> callback) override;
  void ResetUser();
  void RequestWithDraw(const base::Decimal& money, Callback<wire::WithDrawResponse> callback, int32_t withdrawtype,
                       std::optional<std::string> requestId = std::nullopt);
  void GetWithDrawList(Callback<wire::WithDrawListResponse> callback);
  void checkAd(Callback<wire::CheckAdInfo> callback, int32_t isMoney);
  void GetServerReward(std::string_view type, int32_t id, Callback<wire::ServerRewardInfo> callback,
                       const base::Decimal& money, std::optional<std::string> requestId = std::nullopt);
  void GetConfig(std::string_view configKey);
  void GetWithdrawConfig(std::string_view configKey);
  void GetUserActivity(std::function<void(const wire::UserActivityDataBasic&)> callback);
  void SetUserActivity(std::function<void(const wire::UserActivityData&)> callback);

  int32_t getVersionCode() const;
  // "1.0.3" -> 103; anything that is not digits and dots gives 0.
  static int32_t VersionCodeOf(std::string_view versionName);

  // The server's refusal of a claim whose rewarded view the ad network has not reported yet;
  // such a claim is sent again after each of these delays (seconds of game time).
  static constexpr const char* kViewPending = "ad_view_pending";
  static constexpr std::array<double, 3> kViewRetryDelays{0.5, 1.0, 2.0};

  // The rewarded view last granted (written by the advert layer): the view id that
  // checkAd and advert-gated reward claims name, and the view's revenue.
  std::string uuId;
  base::Decimal lastEcpm{};
  base::Decimal testEcpm{};

  // The player state the API reads and stores the login answer in; none: an in-memory one.
  static void SetPlayerSession(IPlayerSession* session) { playerSession() = session; }
  static IPlayerSession& Session();
  // The configuration request's URL for a key (exposed for its tests).
  // The configuration query of `configKey` (sealed by the payload cipher, which may answer
  // later) as a URL for `use`.
  void WithConfigUrl(std::string_view configKey, std::function<void(std::string url)> use) const;

 private:
  RequestOptions Authorized(std::optional<std::string> requestId = std::nullopt) const;
  void SendCheckAd(std::string body, Callback<wire::CheckAdInfo> callback, size_t attempt);
  void SendServerReward(std::string body, Callback<wire::ServerRewardInfo> callback, std::string requestId,
                        size_t attempt);
  static bool RetryView(bool success, const std::string& message, size_t attempt, std::function<void()> again);
  // Keeps the device secret of a login answer and the server's time at that login; the answer
  // keeps neither the secret nor anything else the player state must not store.
  static void KeepLogin(wire::CommLoginResponse& answer);
  std::vector<std::function<void(std::optional<RequestOptions>)>> mRenewWaiters;
  bool mRenewing = false;
  // Keeps a new login answer; an answer without a token keeps the session's token.
  static void StoreUserInfo(const wire::CommLoginResponse& info);
  template <class Request>
  void Prepare(Request& request) const;

  static IPlayerSession*& playerSession() {
    static IPlayerSession* session = nullptr;
    return session;
  }
};
