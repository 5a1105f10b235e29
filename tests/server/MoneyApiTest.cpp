// Reward claims, advert reports, withdrawals and check-ins over real HTTP.
#include <future>
#include <vector>

#include "ServerFixture.h"
#include "net/wire/CheckAdInfo.h"
#include "net/wire/CheckAdRequest.h"
#include "net/wire/ServerRewardInfo.h"
#include "net/wire/ServerRewardRequest.h"
#include "net/wire/UserActivity.h"
#include "net/wire/UserActivityData.h"
#include "net/wire/UserActivityDataBasic.h"
#include "net/wire/UserDataSaveRequest.h"
#include "net/wire/WithDrawListRequest.h"
#include "net/wire/WithDrawListResponse.h"
#include "net/wire/WithDrawRequest.h"
#include "net/wire/WithDrawResponse.h"

namespace servertest {
namespace {

using server::ApiError;
using wire::ApiPath;

// Plays one logged-in player against the money endpoints and compares the answers with the balance
// the server holds. Claims add to the balance and tier withdrawals take from it, both under a
// request id that makes a repeated send harmless, while check-ins build a streak that opens
// withdrawals of their own. Days pass by advancing the fixture's clock, not by waiting. Amounts
// are written as decimal text through Yuan, which dereferences the parse result unchecked, so the
// text has to be a valid decimal.
base::Decimal Yuan(const char* text) { return *base::Decimal::TryParse(text); }

// Holds the player and the bound openid that the helpers share. BindWeChat has to run before a
// withdrawal can succeed, because Withdraw sends openid_ unless the caller names another.
class MoneyApi : public ServerFixture {
 protected:
  // These tests move more cash than a day's budget allows; the budget has tests of its own.
  void Adjust(server::ServerConfig& config) override { config.daily_budget.clear(); }

  void SetUp() override {
    // The base sets up the server and client that Login needs, so it goes first.
    ServerFixture::SetUp();
    player_ = Login();
  }

  // The caller chooses the request id: the same id again is a replay, a new one is a new claim.
  wire::BaseModel Claim(std::int32_t rewardId, const char* yuan, std::optional<std::string> requestId) {
    wire::ServerRewardRequest claim;
    claim.user_id = player_.id;
    claim.app_id = AppId();
    claim.t = clock_->Now();
    claim.type = "2";
    claim.red_envelope_id = rewardId;
    claim.money = Yuan(yuan);
    claim.app_ver = 103;
    return client_->Post(ApiPath::kServerReward, claim, As(player_, std::move(requestId)));
  }
  // Takes a fresh id on each call, so repeated calls add up. It does not check isValid itself;
  // callers look at the result or the balance.
  wire::ServerRewardInfo Granted(std::int32_t rewardId, const char* yuan) {
    return Data<wire::ServerRewardInfo>(Claim(rewardId, yuan, "claim-" + Unique()));
  }

  wire::BaseModel Withdraw(const char* yuan, std::int32_t type, const std::string& requestId,
                           std::optional<std::string> openid = std::nullopt) {
    wire::WithDrawRequest request;
    request.user_id = player_.id;
    request.app_id = AppId();
    request.wd_type = type;
    request.withdraw_value = Yuan(yuan);
    // Before BindWeChat both are empty and the request goes out without an openid.
    request.openid = openid ? openid : openid_;
    request.t = clock_->Now();
    return client_->Post(ApiPath::kWithdraw, request, As(player_, requestId));
  }

  // Logs the same device in again with WeChat credentials under the player's session. The ASSERT
  // leaves just this helper on failure, so the calling test would carry on.
  void BindWeChat() {
    openid_ = "o-" + Unique();
    wire::CommLoginRequest bind = LoginRequest(player_.device);
    bind.platform = 1;
    bind.token = "good-token";
    bind.openid = openid_;
    ASSERT_EQ(client_->Post(ApiPath::kLogin, bind, As(player_)).code, 0);
  }

  // The balance the server holds, as a new login of the device reads it.
  std::string Balance() {
    // player_ keeps its earlier session, and tests go on using it after this call.
    auto account = Data<wire::CommLoginResponse>(client_->Post(ApiPath::kLogin, LoginRequest(player_.device)));
    return account.money.ToString();
  }

  wire::UserActivityData CheckIn() {
    wire::UserActivity activity;
    activity.user_id = player_.id;
    activity.app_id = AppId();
    return Data<wire::UserActivityData>(client_->Post(ApiPath::kSetActivity, activity, As(player_)));
  }

  Player player_;
  std::optional<std::string> openid_;
};

TEST_F(MoneyApi, AClaimOfTheCatalogueIsGrantedOnceHoweverOftenItIsSent) {
  auto first = Claim(201, "0.30", "claim-a");
  auto info = Data<wire::ServerRewardInfo>(first);
  EXPECT_TRUE(info.isValid);
  EXPECT_EQ(info.money.ToString(), "0.30");
  // Counted in ten-thousandths of a yuan: 0.30 x 10000 = 3000.
  EXPECT_EQ(info.red_envelope_val, 3000);
  ASSERT_TRUE(info.user_info);
  EXPECT_EQ(info.user_info->money.ToString(), "0.30");
  EXPECT_FALSE(info.user_info->session_token);  // a stored answer holds no secret; the game keeps its token

  auto replay = Data<wire::ServerRewardInfo>(Claim(201, "0.30", "claim-a"));
  EXPECT_TRUE(replay.isValid);
  EXPECT_EQ(replay.red_envelope_val, 3000);
  EXPECT_EQ(replay.user_info->money.ToString(), "0.30");
  // Two sends, one credit: 0.30 and not 0.60.
  EXPECT_EQ(Balance(), "0.30");
}

TEST_F(MoneyApi, WhatTheCatalogueDoesNotGrantIsRefusedWithItsReasonAndGrantsNothing) {
  struct Case {
    std::int32_t id;
    const char* yuan;
    ApiError error;
  };
  // The two amounts lie one ten-thousandth above the maxima of 0.2 and 2, which are themselves
  // granted elsewhere, so the limit is tested at its edge.
  const Case cases[] = {
      {999, "0.01", ApiError::UnknownReward},
      {801, "0.2001", ApiError::AmountNotAllowed},  // more than its maximum
      {201, "2.0001", ApiError::AmountNotAllowed},
  };
  for (const auto& c : cases) EXPECT_EQ(Claim(c.id, c.yuan, "claim-" + Unique()).message, MessageOf(c.error)) << c.id;
  // 801 (all daily tasks done) is worth one claim per server day.
  EXPECT_TRUE(Granted(801, "0.2").isValid);
  // The id is new, so this is refused by the day's limit and not answered as a replay.
  EXPECT_EQ(Claim(801, "0.2", "claim-" + Unique()).message, MessageOf(ApiError::RewardDailyLimit));
  EXPECT_EQ(Balance(), "0.20");
  // A full day's seconds reach the next server day whatever the hour was.
  clock_->Advance(86400);
  EXPECT_TRUE(Granted(801, "0.2").isValid);
  EXPECT_EQ(Balance(), "0.40");
}

TEST_F(MoneyApi, MalformedClaimsAreRefusedAndChangeNothing) {
  // An id that is too long or has spaces in it gets the same error as a missing one.
  EXPECT_EQ(Claim(201, "0.30", std::string(65, 'r')).message, MessageOf(ApiError::MissingRequestId));
  EXPECT_EQ(Claim(201, "0.30", "spaces are not ids").message, MessageOf(ApiError::MissingRequestId));
  // Negative, zero, finer than a ten-thousandth of a yuan, and more than a 64-bit count of
  // ten-thousandths could hold.
  for (const char* yuan : {"-0.30", "0", "0.00001", "100000000000000000000"}) {
    EXPECT_EQ(Claim(201, yuan, "claim-" + Unique()).message, MessageOf(ApiError::BadAmount)) << yuan;
  }
  // Written by hand because the typed request cannot carry money as a quoted string. The wrong
  // type is reported as a bad field, not as a bad amount.
  const std::string wrongType = R"({"user_id":)" + std::to_string(player_.id) + R"(,"app_id":)" +
                                std::to_string(AppId()) + R"(,"red_envelope_id":201,"money":"0.30"})";
  EXPECT_EQ(client_->PostText(ApiPath::kServerReward, wrongType, As(player_, "claim-x")).message,
            MessageOf(ApiError::BadField));
  EXPECT_EQ(Balance(), "0.00");
}

TEST_F(MoneyApi, AnAdvertReportGrantsNothingWithoutAViewTheNetworkReported) {
  wire::CheckAdRequest report;
  report.user_id = player_.id;
  report.app_id = AppId();
  report.uniq_id = "imp-1";
  report.rv_value = Yuan("35.5");
  report.is_money = 1;
  EXPECT_EQ(client_->Post(ApiPath::kCheckAd, report, As(player_)).message, MessageOf(ApiError::AdViewPending));
  EXPECT_EQ(Balance(), "0.00");
  report.rv_value = Yuan("-1");
  EXPECT_EQ(client_->Post(ApiPath::kCheckAd, report, As(player_)).message, MessageOf(ApiError::BadAmount));
  // Back to a valid amount, so the missing uniq_id is the one thing wrong with the last report.
  report.rv_value = Yuan("1");
  report.uniq_id = std::nullopt;
  EXPECT_EQ(client_->Post(ApiPath::kCheckAd, report, As(player_)).message, MessageOf(ApiError::MissingField));
}

TEST_F(MoneyApi, AWithdrawalDebitsTheBalanceOnceAndRetiresItsTier) {
  // The balance is empty too, so this also fixes the order of the checks: binding comes before
  // funds.
  EXPECT_EQ(Withdraw("0.30", 1, "wd-0").message, MessageOf(ApiError::NotBound));
  BindWeChat();
  EXPECT_EQ(Withdraw("0.30", 1, "wd-1").message, MessageOf(ApiError::InsufficientBalance));
  Granted(201, "0.50");

  auto made = Data<wire::WithDrawResponse>(Withdraw("0.30", 1, "wd-2"));
  EXPECT_EQ(made.effect, 1);
  EXPECT_GT(made.create_id, 0);
  EXPECT_EQ(made.user_info->money.ToString(), "0.20");
  // The same id brings back the first withdrawal's create_id, and the balance stays at 0.50 - 0.30
  // = 0.20.
  auto replay = Data<wire::WithDrawResponse>(Withdraw("0.30", 1, "wd-2"));
  EXPECT_EQ(replay.create_id, made.create_id);
  EXPECT_EQ(Balance(), "0.20");

  // Raises the balance to 0.70, enough for another 0.30, so the refusal can come from the used
  // tier alone.
  Granted(201, "0.50");
  EXPECT_EQ(Withdraw("0.30", 1, "wd-3").message, MessageOf(ApiError::TierUsed));
  EXPECT_EQ(Balance(), "0.70");

  wire::WithDrawListRequest list;
  list.user_id = player_.id;
  list.app_id = AppId();
  list.open_id = openid_;
  auto history = Data<wire::WithDrawListResponse>(client_->Post(ApiPath::kWithdrawList, list, As(player_)));
  // The refused attempts wd-0, wd-1 and wd-3 leave no row.
  ASSERT_EQ(history.GetUserWithdrawResp.size(), 1u);
  const auto& row = history.GetUserWithdrawResp[0];
  EXPECT_EQ(row.id, made.create_id);
  EXPECT_EQ(row.withdraw_value.ToString(), "0.30");
  EXPECT_EQ(row.wd_type, 1);
  EXPECT_EQ(row.status, 1);  // pending until the operator pays it
  list.open_id = "o-someone-else";
  EXPECT_EQ(client_->Post(ApiPath::kWithdrawList, list, As(player_)).message, MessageOf(ApiError::OpenIdMismatch));
}

TEST_F(MoneyApi, WithdrawalsOutsideTheRulesAreRefused) {
  BindWeChat();
  // Two yuan cover each amount in the table, so no case fails for lack of funds.
  Granted(201, "2");
  struct Case {
    const char* yuan;
    std::int32_t type;
    std::optional<std::string> openid;
    ApiError error;
  };
  // 0.300001 is finer than the smallest unit. Under type 5, 0.8 is a real tier whose streak is not
  // reached, while 0.9 is no tier at all.
  const Case cases[] = {
      {"0.31", 1, std::nullopt, ApiError::UnknownTier},
      {"0.30", 3, std::nullopt, ApiError::BadWithdrawType},
      {"-0.30", 1, std::nullopt, ApiError::BadAmount},
      {"0.300001", 1, std::nullopt, ApiError::BadAmount},
      {"0.30", 1, std::string("o-not-mine"), ApiError::OpenIdMismatch},
      {"0.8", 5, std::nullopt, ApiError::CheckInNotReached},
      {"0.9", 5, std::nullopt, ApiError::UnknownTier},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Withdraw(c.yuan, c.type, "wd-" + Unique(), c.openid).message, MessageOf(c.error)) << c.yuan;
  }
  EXPECT_EQ(Balance(), "2.00");
}

TEST_F(MoneyApi, TheDailyWithdrawalCapOfThePayloadHolds) {
  // Every tier's own condition met: street level 3, seven days since the account began.
  wire::UserDataSaveRequest save;
  save.user_id = player_.id;
  save.app_id = AppId();
  save.data.push_back(wire::UserData{"user_info", R"({"StreetLevel":3})"});
  ASSERT_EQ(client_->Post(ApiPath::kSaveUserData, save, As(player_)).code, 0);
  clock_->Advance(7 * 86400);
  // Takes a session made after the seven-day jump. The binding follows because it is sent under
  // player_.
  player_ = Login(player_.device);
  BindWeChat();
  for (int i = 0; i < 9; ++i) Granted(201, "2");  // 18 yuan covers every tier
  ASSERT_EQ(Withdraw("0.30", 1, "wd-a").code, 0);
  ASSERT_EQ(Withdraw("1", 1, "wd-b").code, 0);
  ASSERT_EQ(Withdraw("5", 1, "wd-c").code, 0);  // withdrawDailyMax 3
  // 18 - 6.30 leaves 11.70, enough for this tier, so the cap is what refuses it.
  EXPECT_EQ(Withdraw("10", 1, "wd-d").message, MessageOf(ApiError::WithdrawDailyLimit));
  clock_->Advance(86400);
  // The refusal of the day before did not use up the tier.
  EXPECT_EQ(Withdraw("10", 1, "wd-e").code, 0);
  // 18 - (0.30 + 1 + 5 + 10) = 1.70.
  EXPECT_EQ(Balance(), "1.70");
}

TEST_F(MoneyApi, CheckInsCountConsecutiveServerDays) {
  EXPECT_EQ(CheckIn().days, 1);
  EXPECT_EQ(CheckIn().days, 1);  // once per day
  clock_->Advance(86400);
  EXPECT_EQ(CheckIn().days, 2);
  clock_->Advance(2 * 86400);  // a day missed

  wire::UserActivity activity;
  activity.user_id = player_.id;
  activity.app_id = AppId();
  auto seen = Data<wire::UserActivityDataBasic>(client_->Post(ApiPath::kGetActivity, activity, As(player_)));
  ASSERT_EQ(seen.GetUserActivityResp.size(), 1u);
  // Reading shows the broken streak as 0 before a new check-in; the check-in then starts again at
  // 1.
  EXPECT_EQ(seen.GetUserActivityResp[0].days, 0);
  EXPECT_EQ(CheckIn().days, 1);
}

TEST_F(MoneyApi, ACheckInTierPaysOnceWhenTheStreakReachesIt) {
  BindWeChat();
  // Each round tries to withdraw before checking in, so day equals the check-ins made so far: 0 to
  // 4 are refused. The payment after the loop comes a day after the fifth check-in, with none made
  // that day, and the streak of five still counts.
  for (int day = 0; day < 5; ++day) {
    EXPECT_EQ(Withdraw("0.8", 5, "ck-" + Unique()).message, MessageOf(ApiError::CheckInNotReached)) << day;
    CheckIn();
    clock_->Advance(86400);
  }
  auto paid = Data<wire::WithDrawResponse>(Withdraw("0.8", 5, "ck-paid"));
  EXPECT_GT(paid.create_id, 0);
  EXPECT_EQ(paid.user_info->money.ToString(), "0.00");  // paid outside the balance
  EXPECT_EQ(Withdraw("0.8", 5, "ck-again").message, MessageOf(ApiError::TierUsed));
  // The next tier asks for a longer streak than five days.
  EXPECT_EQ(Withdraw("8.8", 5, "ck-next").message, MessageOf(ApiError::CheckInNotReached));
}

TEST_F(MoneyApi, ConcurrentRequestsNeverPayTwice) {
  BindWeChat();
  Granted(201, "2");
  constexpr int kClients = 8;
  // Runs send on kClients threads at once and returns how many answers had code 0. The lambdas
  // hold send by reference, which works because race collects all the answers before it returns.
  auto race = [&](auto send) {
    std::vector<std::future<wire::BaseModel>> answers;
    for (int i = 0; i < kClients; ++i) {
      answers.push_back(std::async(std::launch::async, [&, i] {
        // No client is shared between threads.
        auto own = NewClient();
        return send(*own, i);
      }));
    }
    int succeeded = 0;
    for (auto& answer : answers) {
      EXPECT_EQ(answer.wait_for(std::chrono::seconds(60)), std::future_status::ready);
      succeeded += answer.get().code == 0 ? 1 : 0;
    }
    return succeeded;
  };
  // Different request ids for one tier: one withdrawal, the others find the tier used.
  int withdrawn = race([&](TestClient& own, int i) {
    wire::WithDrawRequest request;
    request.user_id = player_.id;
    request.app_id = AppId();
    request.wd_type = 1;
    request.withdraw_value = Yuan("0.30");
    request.openid = openid_;
    // Distinct ids, race-wd-0 to race-wd-7, so none of these is a replay of another.
    return own.Post(ApiPath::kWithdraw, request, As(player_, "race-wd-" + std::to_string(i)));
  });
  EXPECT_EQ(withdrawn, 1);
  // One request id sent by every client at once: granted once, every answer valid.
  int claimed = race([&](TestClient& own, int) {
    wire::ServerRewardRequest claim;
    claim.user_id = player_.id;
    claim.app_id = AppId();
    claim.red_envelope_id = 201;
    claim.money = Yuan("1");
    return own.Post(ApiPath::kServerReward, claim, As(player_, "race-claim"));
  });
  // Replays count as successes here; the balance below shows that one credit was made.
  EXPECT_EQ(claimed, kClients);
  // 2 - 0.30 + 1 = 2.70; eight credits would have given 9.70.
  EXPECT_EQ(Balance(), "2.70");
}

}  // namespace
}  // namespace servertest
