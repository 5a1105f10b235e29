/*
 * Pays rewards and takes withdrawals for game accounts, and lists past withdrawals. ServerReward
 * and Withdraw fingerprint the request and hand it to the pipeline, which calls Claim or
 * CreateWithdrawal once the caller and key have passed. Those check the request against the
 * settings, fill an order for the store and attach a callback that turns the outcome into the
 * answer text kept with the key. CheckAd and WithdrawList authenticate by themselves and build
 * their replies directly. Amounts are handled as integer units inside and converted from and to
 * decimals at the edges.
 */
#include "app/MoneyService.h"

#include <cctype>
#include <map>
#include <random>
#include <set>

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "app/AccountView.h"
#include "app/ApiReply.h"
#include "app/MoneyUnits.h"
#include "app/ServerLog.h"
#include "net/wire/CheckAdInfo.h"
#include "net/wire/ServerRewardInfo.h"
#include "net/wire/WdConfig.h"
#include "net/wire/WithDrawListResponse.h"
#include "net/wire/WithDrawResponse.h"

namespace server {

namespace {

constexpr std::size_t kMaxIdText = 128;
constexpr const char* kMainRecordKey = "user_info";

// Success statuses are not listed and would come out as Internal, so callers have to rule them out
// first.
ApiError RefusalOf(WithdrawalStatus status) {
  switch (status) {
    case WithdrawalStatus::insufficient_balance: return ApiError::InsufficientBalance;
    case WithdrawalStatus::daily_limit: return ApiError::WithdrawDailyLimit;
    case WithdrawalStatus::tier_used: return ApiError::TierUsed;
    case WithdrawalStatus::no_account: return ApiError::NoAccount;
    case WithdrawalStatus::out_of_order: return ApiError::WithdrawOrder;
    case WithdrawalStatus::key_reused: return ApiError::KeyReused;
    default: return ApiError::Internal;
  }
}

ApiError RefusalOf(ClaimStatus status) {
  switch (status) {
    case ClaimStatus::daily_limit: return ApiError::RewardDailyLimit;
    case ClaimStatus::lifetime_limit: return ApiError::RewardUsedUp;
    case ClaimStatus::day_budget: return ApiError::DailyBudgetReached;
    case ClaimStatus::no_account: return ApiError::NoAccount;
    case ClaimStatus::key_reused: return ApiError::KeyReused;
    case ClaimStatus::ad_pending: return ApiError::AdViewPending;
    case ClaimStatus::ad_invalid: return ApiError::AdViewInvalid;
    default: return ApiError::Internal;
  }
}

// Both ends are included, and low must not be above high. Each thread has its own generator, so
// concurrent claims need no lock here.
std::int64_t Draw(std::int64_t low, std::int64_t high) {
  thread_local std::mt19937_64 random{std::random_device{}()};
  return std::uniform_int_distribution<std::int64_t>(low, high)(random);
}

}  // namespace

MoneyService::MoneyService(ServiceContext& context, SessionAuth& auth, ConfigService& config)
    : ctx_(context), auth_(auth), config_(config), pipeline_(context, auth) {}

// Used for refusals decided before the store is asked. Nothing is kept under the request's key, so
// a later try with the same key goes through the checks again.
wire::BaseModel MoneyService::RefuseClaim(const Account& caller, const wire::ServerRewardRequest& request,
                                          ApiError why) {
  ServerLog::Warning("claim refused: account {} reward {} amount {}: {}", caller.id, request.red_envelope_id,
                     request.money.ToString(), Message(why));
  return Refuse(why);
}

wire::BaseModel MoneyService::ServerReward(ApiCall& call, const wire::ServerRewardRequest& request) {
  MoneyPipeline::Step step;
  step.kind = "claim";
  step.limit_name = "reward";
  step.limit = &ctx_.config.reward_limit;
  step.user_id = request.user_id;
  // The parts are joined by line breaks. A missing type and an empty one give the same
  // fingerprint, and uniq_id is not part of it, so requests that differ only there count as the
  // same one.
  step.fingerprint = MoneyPipeline::Fingerprint(fmt::format("claim\n{}\n{}\n{}\n{}", request.user_id,
                                                            request.red_envelope_id, request.money.ToString(),
                                                            request.type.value_or("")));
  // Capturing by reference works because Run calls the body before it returns, while step and
  // request are still alive.
  return pipeline_.Run(call, step, [&](const Account& caller) { return Claim(call, caller, request, step); });
}

wire::BaseModel MoneyService::Claim(ApiCall& call, const Account& caller, const wire::ServerRewardRequest& request,
                                    const MoneyPipeline::Step& step) {
  if (request.type && request.type->size() > kMaxIdText) return Refuse(ApiError::BadField);
  auto units = MoneyUnits::FromDecimal(request.money, ctx_.config.max_withdraw_units);
  if (!units || *units == 0) return Refuse(ApiError::BadAmount);

  // The server is the judge of what it can know: the id, the amount the game pays for it, how
  // often an account may have it and how much cash one day may bring.
  auto rule = ctx_.config.rewards.find(request.red_envelope_id);
  if (rule == ctx_.config.rewards.end()) return RefuseClaim(caller, request, ApiError::UnknownReward);
  const RewardRule& reward = rule->second;
  std::int64_t grant = *units;
  // max_units is an upper bound and fixed_units, when set, the one accepted amount. With a maximum
  // of 500 and a fixed amount of 300, requests for 200 and 600 are both refused and 300 passes.
  if (*units > reward.max_units || (reward.fixed_units && *units != *reward.fixed_units)) {
    return RefuseClaim(caller, request, ApiError::AmountNotAllowed);
  }
  // For a drawn reward the requested amount only has to lie in the range; what is paid is drawn
  // here. With a range of 10 to 50, a request for 30 may be granted 17, which is why the answers
  // use granted_units and not the requested amount.
  if (reward.drawn_units) {
    if (*units < reward.drawn_units->first || *units > reward.drawn_units->second) {
      return RefuseClaim(caller, request, ApiError::AmountNotAllowed);
    }
    grant = Draw(reward.drawn_units->first, reward.drawn_units->second);
  }

  ClaimRequest claim;
  claim.user_id = caller.id;
  claim.idempotency_key = *call.request_id;
  claim.reward_id = request.red_envelope_id;
  claim.type = request.type.value_or("");
  claim.units = grant;
  claim.day = call.day;
  claim.max_per_day = reward.daily_count;
  claim.max_per_life = reward.lifetime_count;
  // The budget depends on the account's age in days, counted from 1. An account created on day 100
  // that claims on day 103 is on its day 4, and on the day of creation the argument is 1.
  claim.day_budget_units = ctx_.config.DailyBudgetUnits(call.day - ctx_.days.DayOf(caller.created_at) + 1);
  claim.fingerprint = step.fingerprint;
  claim.now = call.now;
  // The view id is required and passed on just for gated rewards. For the others a uniq_id in the
  // request is ignored.
  if (ctx_.config.ad_rewards.gated_rewards.contains(request.red_envelope_id)) {
    // Paid only for a rewarded view the ad network reported for this player.
    if (!Filled(request.uniq_id, kMaxIdText)) return Refuse(ApiError::AdViewInvalid);
    claim.ad_view_id = *request.uniq_id;
  }
  const std::int64_t day = call.day;
  // The store calls this with the outcome and the account as it stands afterwards, and refusals
  // become answer text too. The day is captured by value, so the callback holds no reference into
  // the call.
  claim.answer = [day](const ClaimResult& result, const Account& after) {
    if (result.status != ClaimStatus::granted) return wire::ToText(Refuse(RefusalOf(result.status)));
    wire::ServerRewardInfo answer;
    answer.isValid = true;
    answer.money = MoneyUnits::ToDecimal(result.granted_units);
    answer.red_envelope_val = static_cast<std::int32_t>(result.granted_units);
    // No session token: a stored answer holds no secret, and the game keeps its own.
    answer.user_info = AccountView::Of(after, day, false, std::nullopt);
    return wire::ToText(Reply(answer));
  };
  ClaimResult result = ctx_.storage.ClaimReward(claim);
  // These two outcomes are answered from the status alone, before the answer text is looked at.
  // For a reused key, a stored text would belong to the other request.
  if (result.status == ClaimStatus::key_reused || result.status == ClaimStatus::no_account) {
    return Refuse(RefusalOf(result.status));
  }
  if (!result.answer.empty()) {
    // A replay is left out of the log, so a refusal that is sent again does not add another
    // warning.
    if (result.status != ClaimStatus::granted && result.status != ClaimStatus::replayed) {
      ServerLog::Warning("claim refused: account {} reward {} amount {}: {}", caller.id, request.red_envelope_id,
                         request.money.ToString(), ToString(result.status));
    }
    return MoneyPipeline::FromStored(result.answer);
  }
  // A replay of a key stored before whole answers were kept.
  if (result.first_status != ClaimStatus::granted) return Refuse(RefusalOf(result.first_status));
  wire::ServerRewardInfo answer;
  answer.isValid = true;
  answer.money = MoneyUnits::ToDecimal(result.granted_units);
  answer.red_envelope_val = static_cast<std::int32_t>(result.granted_units);
  // The account is read again to show the balance after the claim. If it can't be found, the copy
  // from authentication is used.
  auto after = ctx_.storage.GetAccount(caller.id);
  answer.user_info = AccountView::Of(after.value_or(caller), call.day, false, std::nullopt);
  return Reply(answer);
}

// Reports a watched ad and may credit a reward for it. It does not go through the pipeline: the
// call's request id is not needed, since the view id takes the place of the key.
wire::BaseModel MoneyService::CheckAd(ApiCall& call, const wire::CheckAdRequest& request) {
  auto caller = auth_.Authenticate(call, request.user_id);
  if (!caller.ok()) return Refuse(caller.error());
  if (!Filled(request.uniq_id, kMaxIdText)) return Refuse(ApiError::MissingField);
  // The reported value is checked for its sign only and has no influence on the amount paid, which
  // comes from the settings.
  if (request.rv_value < base::Decimal::Zero()) return Refuse(ApiError::BadAmount);
  if (request.is_money != 0 && request.is_money != 1) return Refuse(ApiError::BadField);
  wire::CheckAdInfo answer;
  answer.money = MoneyUnits::ToDecimal(0);
  const std::int64_t rewardId = ctx_.config.ad_rewards.check_reward_id;
  auto rule = ctx_.config.rewards.find(rewardId);
  if (rewardId == 0 || rule == ctx_.config.rewards.end()) {
    // No reward is set for checked views: the report is accepted and grants nothing.
    answer.isValid = true;
    answer.user_info = AccountView::Of(*caller, call.day, false, call.bearer);
    return Reply(answer);
  }
  // Reports that can't earn a reward have returned above and are not counted. This uses the same
  // limit and bucket name as ServerReward, and it runs before the store is asked, so a repeated
  // report counts again.
  if (!ctx_.limiter.Allow(ctx_.config.reward_limit, "reward", caller->id, caller->device_id, call.now)) {
    return Refuse(ApiError::RateLimited);
  }
  // The view pays once: its id is the claim's idempotency key and the impression the ad
  // network reported for this player is used up in the same transaction as the credit.
  ClaimRequest claim;
  claim.user_id = caller->id;
  // A uniq_id of abc gives the key adcheck:abc, so a second report of that view finds the first
  // one's outcome instead of starting a new claim.
  claim.idempotency_key = "adcheck:" + *request.uniq_id;
  claim.reward_id = rewardId;
  claim.type = "ad_check";
  // The client sends no amount to compare, so the rule's maximum is what gets paid. No answer
  // callback is set either, and the reply is built below from the result.
  claim.units = rule->second.max_units;
  claim.day = call.day;
  claim.max_per_day = rule->second.daily_count;
  claim.now = call.now;
  claim.ad_view_id = *request.uniq_id;
  ClaimResult result = ctx_.storage.ClaimReward(claim);
  // A replay is treated like its first outcome: replayed with a first status of granted shows the
  // player the same grant again, without a second credit.
  const ClaimStatus outcome = result.status == ClaimStatus::replayed ? result.first_status : result.status;
  if (outcome == ClaimStatus::no_account) return Refuse(ApiError::NoAccount);
  if (outcome == ClaimStatus::ad_pending) return Refuse(ApiError::AdViewPending);
  // Outcomes other than the two refused above, such as a reached daily limit, give a normal reply
  // with isValid false and an amount of 0.
  answer.isValid = outcome == ClaimStatus::granted;
  if (answer.isValid) {
    answer.money = MoneyUnits::ToDecimal(result.granted_units);
    answer.red_envelope_val = static_cast<std::int32_t>(result.granted_units);
  }
  auto after = ctx_.storage.GetAccount(caller->id);
  // This reply is not stored with the key, so it can carry the caller's bearer token.
  answer.user_info = AccountView::Of(after.value_or(*caller), call.day, false, call.bearer);
  return Reply(answer);
}

std::int32_t MoneyService::StreetLevelOf(const Account& account) {
  // The street level lives in the player's saved main record; a player who never saved one
  // is on the first level.
  auto entries = ctx_.storage.GetUserData(account.id, {kMainRecordKey});
  if (entries.empty()) return 1;
  // With exceptions turned off, broken text yields a discarded value, which is not an object and
  // so leads to level 1 as well.
  auto record = nlohmann::json::parse(entries.front().value, nullptr, false);
  if (!record.is_object()) return 1;
  for (auto it = record.begin(); it != record.end(); ++it) {
    // Record fields are matched without regard to case, as the game reads them.
    std::string key = it.key();
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A field with another kind of value is passed over. The text "5" instead of the number 5
    // therefore leaves the player on level 1.
    if (key == "streetlevel" && it->is_number_integer()) return it->get<std::int32_t>();
  }
  return 1;
}

// Fills the order for a withdrawal tier from the "withdraw" payload, or returns the refusal; an
// empty result means the order may go to the store. call.account must be set before this is
// called. The checks here give the precise reason, while the store's transaction has the last word
// on what is still free.
std::optional<ApiError> MoneyService::PrepareTierWithdrawal(ApiCall& call, std::int64_t units,
                                                            WithdrawalRequest& out) {
  wire::WdConfig config;
  auto payload = config_.Payload("withdraw");
  if (!payload || !wire::FromText(*payload, config).empty()) {
    ServerLog::Error("the \"withdraw\" payload is not a WdConfig");
    return ApiError::Internal;
  }
  const Account& account = *call.account;
  // Tiers of one amount are told apart by their rank among equal amounts, which survives a
  // reordering of the payload.
  std::set<std::string> used;
  for (const auto& past : ctx_.storage.ListWithdrawals(account.id)) {
    // A rejected withdrawal does not use up its tier, so the player can ask for it again.
    if (past.status != WithdrawalState::rejected) used.insert(past.tier_key);
  }
  struct Tier {
    const wire::WdMoneyLevel* level;
    std::int64_t units;  // 0 when the amount is not one the server can pay
    std::string key;
    bool available;  // offered (count 1) and not yet withdrawn by this account
  };
  std::vector<Tier> tiers;
  std::map<std::int64_t, int> ranks;
  for (const auto& level : config.money_level) {
    auto tierUnits = MoneyUnits::FromDecimal(level.money, ctx_.config.max_withdraw_units);
    std::string key;
    // Amounts of 30, 50 and 30 units get the keys wd1:30:0, wd1:50:0 and wd1:30:1. Levels that are
    // switched off still take a rank, so turning one off does not rename the equal ones after it.
    if (tierUnits) key = "wd1:" + std::to_string(*tierUnits) + ":" + std::to_string(ranks[*tierUnits]++);
    tiers.push_back(Tier{&level, tierUnits.value_or(0), key, tierUnits && level.count > 0 && !used.contains(key)});
  }
  std::optional<std::size_t> chosen;
  std::optional<std::size_t> firstMatch;
  for (std::size_t i = 0; i < tiers.size(); ++i) {
    // firstMatch records that the amount is offered at all, chosen that one of its tiers is still
    // free. Unpayable levels have 0 units and can't match, since the caller has already refused an
    // amount of 0.
    if (tiers[i].units != units || tiers[i].level->count <= 0) continue;
    if (!firstMatch) firstMatch = i;
    if (tiers[i].available) {
      chosen = i;
      break;
    }
  }
  if (!firstMatch) return ApiError::UnknownTier;
  out.debit_balance = true;
  out.once_per_tier = true;
  out.max_per_day = config.withdrawDailyMax;
  // Every matching tier is used. The remaining checks are skipped and the order still goes to the
  // store, so that the refusal is decided in its transaction and its answer kept with the key.
  if (!chosen) {
    out.tier_key = tiers[*firstMatch].key;  // the store reports it as used
    return std::nullopt;
  }
  const Tier& tier = tiers[*chosen];
  out.tier_key = tier.key;
  // Which tier of equal standing is still free is settled inside the withdrawal's transaction:
  // a concurrent request may take the chosen one first, and the next equal one then serves.
  for (std::size_t i = *chosen; i < tiers.size(); ++i) {
    const auto& level = *tiers[i].level;
    if (tiers[i].units == units && tiers[i].available && level.type == tier.level->type &&
        level.days == tier.level->days && level.shop_level == tier.level->shop_level) {
      out.tier_candidates.push_back(tiers[i].key);
    }
  }

  // The rules in the order the game checks them, so a refusal names the rule the player sees.
  if (account.money_units < units) return ApiError::InsufficientBalance;
  const bool large = tier.level->type != 0;
  if (large) {
    // Counts the days from creation to the login. Created on day 100 and logged in on day 103
    // gives 3, enough for a tier that asks for 3 days but not for one that asks for 4.
    const std::int64_t activeDays = ctx_.days.DayOf(account.login_at) - ctx_.days.DayOf(account.created_at);
    if (activeDays < tier.level->days) return ApiError::ActiveDaysNotReached;
  } else if (StreetLevelOf(account) < tier.level->shop_level) {
    return ApiError::StreetLevelNotReached;
  }
  // A large tier waits for the earlier large tiers, a small one for every earlier tier. The
  // store checks the same tiers again in the debit's transaction.
  for (std::size_t i = 0; i < *chosen; ++i) {
    // Levels that are switched off or can't be paid do not block later ones, as nobody could
    // withdraw them first.
    if (tiers[i].key.empty() || tiers[i].level->count <= 0) continue;
    if (large && tiers[i].level->type != 1) continue;
    // If the earlier tier is still open the player has to take it first. Otherwise its key joins
    // the list for the store: with tiers A, B and C, all small, a request for C needs A and B used
    // and passes on both keys.
    if (tiers[i].available) return ApiError::WithdrawOrder;
    out.earlier_tier_keys.push_back(tiers[i].key);
  }
  return std::nullopt;
}

// Fills the order for a check-in reward, where the streak of days is the condition and the balance
// is left alone. The first configured tier with the requested amount is taken.
std::optional<ApiError> MoneyService::PrepareCheckInWithdrawal(ApiCall& call, std::int64_t units,
                                                               WithdrawalRequest& out) {
  const CheckInTier* match = nullptr;
  for (const auto& tier : ctx_.config.check_in_tiers) {
    if (tier.units == units) {
      match = &tier;
      break;
    }
  }
  if (!match) return ApiError::UnknownTier;
  CheckIn streak = ctx_.storage.GetCheckIn(call.account->id, call.day);
  if (streak.days < match->days) return ApiError::CheckInNotReached;
  // The key is made from the days, not the amount: a 7-day tier is checkin:7 and stays used for
  // the account even if its amount is changed later.
  out.tier_key = "checkin:" + std::to_string(match->days);
  out.debit_balance = false;
  out.once_per_tier = true;
  out.max_per_day = std::nullopt;
  return std::nullopt;
}

wire::BaseModel MoneyService::Withdraw(ApiCall& call, const wire::WithDrawRequest& request) {
  MoneyPipeline::Step step;
  step.kind = "withdrawal";
  step.limit_name = "withdraw";
  step.limit = &ctx_.config.withdraw_limit;
  step.user_id = request.user_id;
  // The openid belongs to the fingerprint, so the same key with another openid is refused as
  // reused. A missing openid and an empty one count as equal.
  step.fingerprint = MoneyPipeline::Fingerprint(fmt::format("withdrawal\n{}\n{}\n{}\n{}", request.user_id,
                                                            request.wd_type, request.withdraw_value.ToString(),
                                                            request.openid.value_or("")));
  return pipeline_.Run(call, step, [&](const Account& caller) { return CreateWithdrawal(call, caller, request, step); });
}

// Refusals made before the store is called leave nothing under the key. A player refused for a
// missing binding can bind the account and send the same key again.
wire::BaseModel MoneyService::CreateWithdrawal(ApiCall& call, const Account& caller, const wire::WithDrawRequest& request,
                                               const MoneyPipeline::Step& step) {
  if (request.wd_type != 1 && request.wd_type != 5) return Refuse(ApiError::BadWithdrawType);
  auto units = MoneyUnits::FromDecimal(request.withdraw_value, ctx_.config.max_withdraw_units);
  if (!units || *units == 0) return Refuse(ApiError::BadAmount);
  if (caller.openid.empty()) return Refuse(ApiError::NotBound);
  // The request may leave out the openid, but one that is sent has to match the bound one exactly.
  if (request.openid && *request.openid != caller.openid) return Refuse(ApiError::OpenIdMismatch);

  WithdrawalRequest order;
  order.user_id = caller.id;
  order.idempotency_key = *call.request_id;
  order.wd_type = request.wd_type;
  order.units = *units;
  order.day = call.day;
  order.now = call.now;
  order.fingerprint = step.fingerprint;
  // Type 1 is a tier withdrawal and type 5 a check-in withdrawal. Both helpers write into order,
  // which is dropped when they refuse.
  auto refusal = request.wd_type == 1 ? PrepareTierWithdrawal(call, *units, order)
                                      : PrepareCheckInWithdrawal(call, *units, order);
  if (refusal) return Refuse(*refusal);
  const std::int64_t day = call.day;
  const std::int64_t now = call.now;
  // Runs inside the store call with the outcome. The result may come without a withdrawal row, and
  // then the id is 0 and the time is that of the call.
  order.answer = [day, now](const WithdrawalResult& result, const Account& after) {
    if (result.status != WithdrawalStatus::created) return wire::ToText(Refuse(RefusalOf(result.status)));
    wire::WithDrawResponse answer;
    answer.effect = 1;
    answer.create_id = result.withdrawal ? result.withdrawal->id : 0;
    answer.t = result.withdrawal ? result.withdrawal->created_at : now;
    answer.user_info = AccountView::Of(after, day, false, std::nullopt);
    return wire::ToText(Reply(answer));
  };

  WithdrawalResult result = ctx_.storage.CreateWithdrawal(order);
  if (result.status == WithdrawalStatus::key_reused || result.status == WithdrawalStatus::no_account) {
    return Refuse(RefusalOf(result.status));
  }
  if (result.status == WithdrawalStatus::created) {
    ServerLog::Info("withdrawal {} account {} type {} units {}", result.withdrawal ? result.withdrawal->id : 0,
                    caller.id, request.wd_type, *units);
  }
  if (!result.answer.empty()) return MoneyPipeline::FromStored(result.answer);
  // A replay of a key stored before whole answers were kept.
  if (result.first_status != WithdrawalStatus::created) return Refuse(RefusalOf(result.first_status));
  wire::WithDrawResponse answer;
  answer.effect = 1;
  answer.create_id = result.withdrawal ? result.withdrawal->id : 0;
  answer.t = result.withdrawal ? result.withdrawal->created_at : call.now;
  auto after = ctx_.storage.GetAccount(caller.id);
  answer.user_info = AccountView::Of(after.value_or(caller), call.day, false, std::nullopt);
  return Reply(answer);
}

// Reads only, so it needs no request id and is not rate limited here. It does require a bound
// account, and the rows keep the order in which the store returns them.
wire::BaseModel MoneyService::WithdrawList(ApiCall& call, const wire::WithDrawListRequest& request) {
  auto caller = auth_.Authenticate(call, request.user_id);
  if (!caller.ok()) return Refuse(caller.error());
  if (caller->openid.empty()) return Refuse(ApiError::NotBound);
  if (request.open_id && *request.open_id != caller->openid) return Refuse(ApiError::OpenIdMismatch);
  wire::WithDrawListResponse answer;
  for (const auto& row : ctx_.storage.ListWithdrawals(caller->id)) {
    wire::WithDrawResp item;
    item.id = row.id;
    item.created_at = row.created_at;
    item.updated_at = row.updated_at;
    item.uid = static_cast<std::int32_t>(row.user_id);
    item.app_id = static_cast<std::int32_t>(row.app_id);
    item.current_value = MoneyUnits::ToDecimal(row.balance_after_units);
    // This is the account's present count, the same on every row, while the balance above comes
    // from the row itself.
    item.rv_count = static_cast<std::int32_t>(caller->rv_count);
    item.wd_type = static_cast<std::int32_t>(row.wd_type);
    item.withdraw_value = MoneyUnits::ToDecimal(row.units);
    item.status = static_cast<std::int32_t>(row.status);
    item.cheat_status = 0;
    answer.GetUserWithdrawResp.push_back(std::move(item));
  }
  return Reply(answer);
}

}  // namespace server
