#include "app/MoneyService.h"

#include <cctype>
#include <map>
#include <set>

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

constexpr std::size_t kMaxRequestId = 64;
constexpr std::size_t kMaxIdText = 128;
constexpr const char* kMainRecordKey = "user_info";

bool ValidRequestId(const std::optional<std::string>& id) {
  if (!id || id->empty() || id->size() > kMaxRequestId) return false;
  for (char c : *id) {
    bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_' ||
              c == '.' || c == ':';
    if (!ok) return false;
  }
  return true;
}

ApiError RefusalOf(WithdrawalStatus status) {
  switch (status) {
    case WithdrawalStatus::insufficient_balance: return ApiError::InsufficientBalance;
    case WithdrawalStatus::daily_limit: return ApiError::WithdrawDailyLimit;
    case WithdrawalStatus::tier_used: return ApiError::TierUsed;
    case WithdrawalStatus::no_account: return ApiError::NoAccount;
    case WithdrawalStatus::out_of_order: return ApiError::WithdrawOrder;
    default: return ApiError::Internal;
  }
}

}  // namespace

wire::BaseModel MoneyService::ServerReward(ApiCall& call, const wire::ServerRewardRequest& request) {
  auto caller = auth_.Authenticate(call, request.user_id);
  if (!caller.ok()) return Refuse(caller.error());
  if (!ValidRequestId(call.request_id)) return Refuse(ApiError::MissingRequestId);
  if (request.type && request.type->size() > kMaxIdText) return Refuse(ApiError::BadField);
  auto units = MoneyUnits::FromDecimal(request.money, ctx_.config.max_withdraw_units);
  if (!units || *units == 0) return Refuse(ApiError::BadAmount);
  if (!ctx_.limiter.Allow(ctx_.config.reward_limit, "reward", caller->id, caller->device_id, call.now)) {
    return Refuse(ApiError::RateLimited);
  }

  wire::ServerRewardInfo answer;
  answer.money = MoneyUnits::ToDecimal(0);
  auto rule = ctx_.config.rewards.find(request.red_envelope_id);
  if (rule == ctx_.config.rewards.end() || *units > rule->second.max_units) {
    // Not something the game grants: a valid answer that grants nothing.
    answer.user_info = AccountView::Of(*caller, call.day, false, call.bearer);
    return Reply(answer);
  }

  ClaimRequest claim;
  claim.user_id = caller->id;
  claim.idempotency_key = *call.request_id;
  claim.reward_id = request.red_envelope_id;
  claim.type = request.type.value_or("");
  claim.units = *units;
  claim.day = call.day;
  claim.max_per_day = rule->second.daily_count;
  claim.now = call.now;
  if (ctx_.config.ad_rewards.gated_rewards.contains(request.red_envelope_id)) {
    // Paid only for a rewarded view the ad network reported for this player.
    if (!Filled(request.uniq_id, kMaxIdText)) return Refuse(ApiError::AdViewInvalid);
    claim.ad_view_id = *request.uniq_id;
  }
  ClaimResult result = ctx_.storage.ClaimReward(claim);
  const ClaimStatus outcome = result.status == ClaimStatus::replayed ? result.first_status : result.status;
  if (outcome == ClaimStatus::no_account) return Refuse(ApiError::NoAccount);
  if (outcome == ClaimStatus::ad_pending) return Refuse(ApiError::AdViewPending);
  if (outcome == ClaimStatus::ad_invalid) return Refuse(ApiError::AdViewInvalid);
  if (outcome == ClaimStatus::granted) {
    answer.isValid = true;
    answer.money = MoneyUnits::ToDecimal(result.granted_units);
    answer.red_envelope_val = static_cast<std::int32_t>(result.granted_units);
  }
  auto after = ctx_.storage.GetAccount(caller->id);
  answer.user_info = AccountView::Of(after.value_or(*caller), call.day, false, call.bearer);
  return Reply(answer);
}

wire::BaseModel MoneyService::CheckAd(ApiCall& call, const wire::CheckAdRequest& request) {
  auto caller = auth_.Authenticate(call, request.user_id);
  if (!caller.ok()) return Refuse(caller.error());
  if (!Filled(request.uniq_id, kMaxIdText)) return Refuse(ApiError::MissingField);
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
  if (!ctx_.limiter.Allow(ctx_.config.reward_limit, "reward", caller->id, caller->device_id, call.now)) {
    return Refuse(ApiError::RateLimited);
  }
  // The view pays once: its id is the claim's idempotency key and the impression the ad
  // network reported for this player is used up in the same transaction as the credit.
  ClaimRequest claim;
  claim.user_id = caller->id;
  claim.idempotency_key = "adcheck:" + *request.uniq_id;
  claim.reward_id = rewardId;
  claim.type = "ad_check";
  claim.units = rule->second.max_units;
  claim.day = call.day;
  claim.max_per_day = rule->second.daily_count;
  claim.now = call.now;
  claim.ad_view_id = *request.uniq_id;
  ClaimResult result = ctx_.storage.ClaimReward(claim);
  const ClaimStatus outcome = result.status == ClaimStatus::replayed ? result.first_status : result.status;
  if (outcome == ClaimStatus::no_account) return Refuse(ApiError::NoAccount);
  if (outcome == ClaimStatus::ad_pending) return Refuse(ApiError::AdViewPending);
  answer.isValid = outcome == ClaimStatus::granted;
  if (answer.isValid) {
    answer.money = MoneyUnits::ToDecimal(result.granted_units);
    answer.red_envelope_val = static_cast<std::int32_t>(result.granted_units);
  }
  auto after = ctx_.storage.GetAccount(caller->id);
  answer.user_info = AccountView::Of(after.value_or(*caller), call.day, false, call.bearer);
  return Reply(answer);
}

std::int32_t MoneyService::StreetLevelOf(const Account& account) {
  // The street level lives in the player's saved main record; a player who never saved one
  // is on the first level.
  auto entries = ctx_.storage.GetUserData(account.id, {kMainRecordKey});
  if (entries.empty()) return 1;
  auto record = nlohmann::json::parse(entries.front().value, nullptr, false);
  if (!record.is_object()) return 1;
  for (auto it = record.begin(); it != record.end(); ++it) {
    // Record fields are matched without regard to case, as the game reads them.
    std::string key = it.key();
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (key == "streetlevel" && it->is_number_integer()) return it->get<std::int32_t>();
  }
  return 1;
}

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
    if (tierUnits) key = "wd1:" + std::to_string(*tierUnits) + ":" + std::to_string(ranks[*tierUnits]++);
    tiers.push_back(Tier{&level, tierUnits.value_or(0), key, tierUnits && level.count > 0 && !used.contains(key)});
  }
  std::optional<std::size_t> chosen;
  std::optional<std::size_t> firstMatch;
  for (std::size_t i = 0; i < tiers.size(); ++i) {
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
  if (!chosen) {
    out.tier_key = tiers[*firstMatch].key;  // the store reports it as used
    return std::nullopt;
  }
  const Tier& tier = tiers[*chosen];
  out.tier_key = tier.key;

  // The rules in the order the game checks them, so a refusal names the rule the player sees.
  if (account.money_units < units) return ApiError::InsufficientBalance;
  const bool large = tier.level->type != 0;
  if (large) {
    const std::int64_t activeDays = ctx_.days.DayOf(account.login_at) - ctx_.days.DayOf(account.created_at);
    if (activeDays < tier.level->days) return ApiError::ActiveDaysNotReached;
  } else if (StreetLevelOf(account) < tier.level->shop_level) {
    return ApiError::StreetLevelNotReached;
  }
  // A large tier waits for the earlier large tiers, a small one for every earlier tier. The
  // store checks the same tiers again in the debit's transaction.
  for (std::size_t i = 0; i < *chosen; ++i) {
    if (tiers[i].key.empty() || tiers[i].level->count <= 0) continue;
    if (large && tiers[i].level->type != 1) continue;
    if (tiers[i].available) return ApiError::WithdrawOrder;
    out.earlier_tier_keys.push_back(tiers[i].key);
  }
  return std::nullopt;
}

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
  out.tier_key = "checkin:" + std::to_string(match->days);
  out.debit_balance = false;
  out.once_per_tier = true;
  out.max_per_day = std::nullopt;
  return std::nullopt;
}

wire::BaseModel MoneyService::Withdraw(ApiCall& call, const wire::WithDrawRequest& request) {
  auto caller = auth_.Authenticate(call, request.user_id);
  if (!caller.ok()) return Refuse(caller.error());
  if (!ValidRequestId(call.request_id)) return Refuse(ApiError::MissingRequestId);
  if (request.wd_type != 1 && request.wd_type != 5) return Refuse(ApiError::BadWithdrawType);
  auto units = MoneyUnits::FromDecimal(request.withdraw_value, ctx_.config.max_withdraw_units);
  if (!units || *units == 0) return Refuse(ApiError::BadAmount);
  if (caller->openid.empty()) return Refuse(ApiError::NotBound);
  if (request.openid && *request.openid != caller->openid) return Refuse(ApiError::OpenIdMismatch);
  if (!ctx_.limiter.Allow(ctx_.config.withdraw_limit, "withdraw", caller->id, caller->device_id, call.now)) {
    return Refuse(ApiError::RateLimited);
  }

  WithdrawalRequest order;
  order.user_id = caller->id;
  order.idempotency_key = *call.request_id;
  order.wd_type = request.wd_type;
  order.units = *units;
  order.day = call.day;
  order.now = call.now;
  auto refusal = request.wd_type == 1 ? PrepareTierWithdrawal(call, *units, order)
                                      : PrepareCheckInWithdrawal(call, *units, order);
  if (refusal) return Refuse(*refusal);

  WithdrawalResult result = ctx_.storage.CreateWithdrawal(order);
  const WithdrawalStatus outcome = result.status == WithdrawalStatus::replayed ? result.first_status : result.status;
  if (outcome != WithdrawalStatus::created) return Refuse(RefusalOf(outcome));
  if (result.status == WithdrawalStatus::created) {
    ServerLog::Info("withdrawal {} account {} type {} units {}", result.withdrawal ? result.withdrawal->id : 0,
                    caller->id, request.wd_type, *units);
  }
  wire::WithDrawResponse answer;
  answer.effect = 1;
  answer.create_id = result.withdrawal ? result.withdrawal->id : 0;
  answer.t = result.withdrawal ? result.withdrawal->created_at : call.now;
  auto after = ctx_.storage.GetAccount(caller->id);
  answer.user_info = AccountView::Of(after.value_or(*caller), call.day, false, call.bearer);
  return Reply(answer);
}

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
