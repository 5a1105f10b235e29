// Rewards paid for rewarded views: the ad network's service, its signed callback and the
// game server's claims, all over real HTTP on one manual clock (SQLite, or the PostgreSQL
// of SNACK_TEST_PG_URL).

#include <gtest/gtest.h>

#include "ServerFixture.h"
#include "adnet/AdCallbackSignature.h"
#include "adnet/AdNetworkServer.h"
#include "net/wire/CheckAdInfo.h"
#include "net/wire/CheckAdRequest.h"
#include "net/wire/ServerRewardInfo.h"
#include "net/wire/ServerRewardRequest.h"
#include "support/RewardedViewGrant.h"

namespace servertest {
namespace {

using server::ApiError;
using testsupport::RewardedViewGrant;
using wire::ApiPath;

std::string MessageOf(ApiError error) { return std::string(server::Message(error)); }

// Runs a real ad network beside the game server. A view watched at the network reaches the game
// server as a signed callback and is stored as an impression; a player's claim then uses that
// impression up. Some tests skip the network and send callbacks of their own.
class AdRewards : public ServerFixture {
 protected:
  void SetUp() override {
    // The game server has to be running first, because the callback address given to the network
    // contains its port. Both sides also get the same secret and the same clock, on which
    // signatures and freshness depend.
    ServerFixture::SetUp();
    player_ = Login();
    network_ = std::make_unique<adnet::AdNetworkServer>(
        RewardedViewGrant::Settings(CallbackUrl(), config_.ad_rewards.callback_secret), clock_);
    network_->Start();
  }
  void TearDown() override {
    // The network goes first, so it cannot deliver to a game server that is already gone.
    network_.reset();
    ServerFixture::TearDown();
  }

  std::string CallbackUrl() const {
    return "http://127.0.0.1:" + std::to_string(server_->port()) + config_.ad_rewards.callback_path;
  }
  // A view of `who` granted by the network and delivered to the game server.
  std::string GrantedView(const Player& who) {
    // Delivery happens in the background, so the count is taken before watching: with 2 delivered
    // so far, the wait ends at 3. Without the wait, a claim could arrive ahead of its callback.
    const std::int64_t before = network_->service().Stats()["callbacks_delivered"];
    std::string view = RewardedViewGrant::Watch(network_->service(), *clock_, who.id, AppId());
    EXPECT_FALSE(view.empty());
    EXPECT_TRUE(RewardedViewGrant::WaitDelivered(network_->service(), before + 1));
    return view;
  }

  wire::BaseModel Check(const Player& who, const std::string& view) {
    wire::CheckAdRequest report;
    report.user_id = who.id;
    report.app_id = AppId();
    report.uniq_id = view;
    // What the client says the view was worth. The payment does not follow it: tests below report
    // 0.05 and are paid 0.01.
    report.rv_value = base::Decimal::Parse("0.05");
    report.is_money = 1;
    return client_->Post(ApiPath::kCheckAd, report, As(who));
  }
  // Without a view the claim carries no uniq_id. The request id is what marks a retry: the same id
  // repeats a claim, a new one makes another claim.
  wire::BaseModel ClaimInfluencer(const Player& who, std::optional<std::string> view, const std::string& requestId) {
    wire::ServerRewardRequest claim;
    claim.user_id = who.id;
    claim.app_id = AppId();
    claim.red_envelope_id = 204;
    claim.money = base::Decimal::Parse("0.05");
    claim.type = "4";
    claim.uniq_id = std::move(view);
    return client_->Post(ApiPath::kServerReward, claim, As(who, requestId));
  }
  // Plays the part of the network: no session is sent, and the signature in the query has to vouch
  // for the content.
  RawReply Callback(const std::string& query) {
    return client_->Send(boost::beast::http::verb::get, config_.ad_rewards.callback_path + "?" + query, "");
  }
  adnet::RewardCallback SomeCallback(const Player& who) {
    adnet::RewardCallback callback;
    callback.user_id = who.id;
    callback.location = "Guests";
    callback.imp_id = "imp-" + Unique();
    callback.revenue = "0.045000";
    // The view id travels behind the app id and an underscore, so app 7 and view abc would give
    // 7_abc.
    callback.custom_data = std::to_string(AppId()) + "_" + RewardedViewGrant::NewViewId();
    callback.ts = clock_->Now();
    return callback;
  }
  // Reads the balance from the answer to a new login, so each call also counts towards the
  // device's login limit.
  std::string Balance(const Player& who) {
    auto account = Data<wire::CommLoginResponse>(client_->Post(ApiPath::kLogin, LoginRequest(who.device)));
    return account.money.ToString();
  }
  // Looks straight into the server's store, since no reply shows whether an impression is used.
  std::vector<server::AdImpression> Impressions(const Player& who) {
    return server_->storage().ListAdImpressions(who.id);
  }

  Player player_;
  std::unique_ptr<adnet::AdNetworkServer> network_;
};

TEST_F(AdRewards, AWatchedViewPaysOnceAndItsImpressionIsUsedByThatClaim) {
  const std::string view = GrantedView(player_);
  auto stored = Impressions(player_);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].view_id, view);
  EXPECT_EQ(stored[0].location, "Guests");
  EXPECT_GT(stored[0].revenue_micros, 0);
  // Zero means unused; the claim below sets a time here.
  EXPECT_EQ(stored[0].used_at, 0);

  auto info = Data<wire::CheckAdInfo>(Check(player_, view));
  EXPECT_TRUE(info.isValid);
  EXPECT_EQ(info.money.ToString(), "0.01");
  EXPECT_EQ(info.user_info->money.ToString(), "0.01");
  EXPECT_NE(Impressions(player_).at(0).used_at, 0);

  // The same report again is the same answer, not a second payment; no other claim can use it.
  auto again = Data<wire::CheckAdInfo>(Check(player_, view));
  EXPECT_TRUE(again.isValid);
  EXPECT_EQ(again.user_info->money.ToString(), "0.01");
  // The fresh request id makes this a new claim and not a retry, so it is refused because the view
  // is spent.
  EXPECT_EQ(ClaimInfluencer(player_, view, "claim-" + Unique()).message, MessageOf(ApiError::AdViewInvalid));
  EXPECT_EQ(Balance(player_), "0.01");
}

TEST_F(AdRewards, AnAdvertGatedRewardNeedsAVerifiedViewOfItsOwn) {
  EXPECT_EQ(ClaimInfluencer(player_, std::nullopt, "claim-" + Unique()).message, MessageOf(ApiError::AdViewInvalid));
  const std::string view = GrantedView(player_);
  // Kept in a variable because the retry must send exactly this id.
  const std::string key = "claim-" + Unique();
  auto granted = Data<wire::ServerRewardInfo>(ClaimInfluencer(player_, view, key));
  EXPECT_TRUE(granted.isValid);
  EXPECT_EQ(granted.money.ToString(), "0.05");
  // A retry of the same request is its first answer.
  auto replay = Data<wire::ServerRewardInfo>(ClaimInfluencer(player_, view, key));
  EXPECT_TRUE(replay.isValid);
  // Two accepted answers but one payment: the balance is 0.05, not 0.10.
  EXPECT_EQ(Balance(player_), "0.05");
  EXPECT_EQ(ClaimInfluencer(player_, view, "claim-" + Unique()).message, MessageOf(ApiError::AdViewInvalid));
}

TEST_F(AdRewards, ARepeatedCallbackIsAnsweredOkAndStoresNothingNew) {
  // Signed once and sent three times, so impression id, view and time are identical. The sender
  // must see success each time, while the store keeps one row.
  const std::string query = adnet::AdCallbackSignature::SignedQuery(SomeCallback(player_), config_.ad_rewards.callback_secret);
  for (int i = 0; i < 3; ++i) {
    RawReply reply = Callback(query);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "ok");
  }
  EXPECT_EQ(Impressions(player_).size(), 1u);
}

TEST_F(AdRewards, ForgedOrStaleCallbacksAreRefusedAndStoreNothing) {
  adnet::RewardCallback callback = SomeCallback(player_);
  const std::string& secret = config_.ad_rewards.callback_secret;
  EXPECT_EQ(Callback(adnet::AdCallbackSignature::SignedQuery(callback, "not-the-shared-secret")).status, 403);

  // One field changed after signing.
  std::string tampered = adnet::AdCallbackSignature::SignedQuery(callback, secret);
  // Must match the revenue set in SomeCallback: if the text were not found, replace would throw
  // instead of testing the signature.
  const std::string revenue = "revenue=0.045000";
  tampered.replace(tampered.find(revenue), revenue.size(), "revenue=9.000000");
  EXPECT_EQ(Callback(tampered).status, 403);

  std::string unsigned_ = adnet::AdCallbackSignature::SignedQuery(callback, secret);
  // Cuts the query just before its signature. A missing signature is a malformed request, 400,
  // whereas a wrong one is 403.
  EXPECT_EQ(Callback(unsigned_.substr(0, unsigned_.find("&sign="))).status, 400);

  adnet::RewardCallback old = callback;
  // One second older than allowed: with a limit of 300 seconds it would be 301 old. It is signed
  // with the right secret, so age alone refuses it.
  old.ts = clock_->Now() - config_.ad_rewards.freshness_seconds - 1;
  RawReply stale = Callback(adnet::AdCallbackSignature::SignedQuery(old, secret));
  EXPECT_EQ(stale.status, 400);
  EXPECT_EQ(stale.body, "stale");

  adnet::RewardCallback stranger = callback;
  stranger.user_id = 999999999;
  EXPECT_EQ(Callback(adnet::AdCallbackSignature::SignedQuery(stranger, secret)).body, "unknown_user");

  EXPECT_TRUE(Impressions(player_).empty());
}

TEST_F(AdRewards, AnotherPlayersViewPaysNobodyButItsOwner) {
  const std::string view = GrantedView(player_);
  const Player other = Login();
  // The two claims refuse differently: a report is answered normally with isValid false, while the
  // reward claim returns an error.
  EXPECT_FALSE(Data<wire::CheckAdInfo>(Check(other, view)).isValid);
  EXPECT_EQ(ClaimInfluencer(other, view, "claim-" + Unique()).message, MessageOf(ApiError::AdViewInvalid));
  EXPECT_EQ(Balance(other), "0.00");
  // The owner is still paid afterwards, so a stranger's attempts do not use up the view.
  EXPECT_TRUE(Data<wire::CheckAdInfo>(Check(player_, view)).isValid);
}

TEST_F(AdRewards, AClaimBeforeItsCallbackIsToldToRetryAndIsPaidOnceItArrives) {
  adnet::RewardCallback callback = SomeCallback(player_);
  // Client and callback must name the same view, so the id is taken out of the callback's custom
  // data before that callback is sent.
  const std::string view = server::AdRewardCallback::ViewIdOf(callback.custom_data);
  // A view not heard of yet is answered as pending rather than invalid, and asking early does not
  // spoil it: the same report is paid once the callback is in.
  EXPECT_EQ(Check(player_, view).message, MessageOf(ApiError::AdViewPending));
  EXPECT_EQ(Balance(player_), "0.00");
  ASSERT_EQ(Callback(adnet::AdCallbackSignature::SignedQuery(callback, config_.ad_rewards.callback_secret)).status, 200);
  auto info = Data<wire::CheckAdInfo>(Check(player_, view));
  EXPECT_TRUE(info.isValid);
  EXPECT_EQ(Balance(player_), "0.01");
}

TEST_F(AdRewards, AVideoClosedBeforeItsEndIsNeverReported) {
  // Watched for one millisecond less than the video lasts, the closest a view can come without
  // counting.
  const std::string view =
      RewardedViewGrant::Watch(network_->service(), *clock_, player_.id, AppId(), "Guests", RewardedViewGrant::kVideoMillis - 1);
  EXPECT_TRUE(view.empty());
  auto stats = network_->service().Stats();
  EXPECT_EQ(stats["rewards"], 0);
  EXPECT_EQ(stats["formats"]["rewarded_video"]["refused_short"], 1);
  // With nothing waiting to be sent, the empty impression list below is final and not just early.
  EXPECT_EQ(stats["callbacks_pending"], 0);
  EXPECT_TRUE(Impressions(player_).empty());
}

}  // namespace
}  // namespace servertest
