#include "AdminCommands.h"

#include <ctime>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace server {
namespace {

std::string FormatTime(int64_t unix_seconds) {
    if (unix_seconds == 0) return "-";
    std::time_t time = static_cast<std::time_t>(unix_seconds);
    std::tm utc{};
    gmtime_r(&time, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

} // namespace

std::string FormatYuan(int64_t units) {
    const bool negative = units < 0;
    // Work in unsigned so the most negative value has a magnitude too.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(units) : static_cast<uint64_t>(units);
    return fmt::format("{}{}.{:04}", negative ? "-" : "", magnitude / 10000, magnitude % 10000);
}

int AdminCommands::ListWithdrawals(std::optional<WithdrawalState> state) {
    auto list = store_.ListAllWithdrawals(state);
    if (list.empty()) {
        out_ << "no withdrawals" << (state ? fmt::format(" with status {}", ToString(*state)) : "") << "\n";
        return 0;
    }
    out_ << fmt::format("{:>8} {:>8} {:<9} {:>7} {:>12} {:<20} {}\n", "id", "user", "status", "wd_type", "yuan",
                        "created", "tier");
    for (const Withdrawal& w : list) {
        out_ << fmt::format("{:>8} {:>8} {:<9} {:>7} {:>12} {:<20} {}\n", w.id, w.user_id, ToString(w.status),
                            w.wd_type, FormatYuan(w.units), FormatTime(w.created_at), w.tier_key);
    }
    return 0;
}

std::string BillNumber(int64_t withdrawal_id) { return fmt::format("SSWD{:012}", withdrawal_id); }

int AdminCommands::Refused(const TransitionResult& result, int64_t id, const char* what) {
    if (result.status == TransitionStatus::not_found) {
        err_ << fmt::format("no withdrawal with id {}\n", id);
        return 1;
    }
    err_ << fmt::format("withdrawal {} is {}; {}\n", id, ToString(result.withdrawal->status), what);
    return 1;
}

int AdminCommands::ApproveWithdrawal(int64_t id, int64_t now) {
    auto result = store_.ApproveWithdrawal(id, now);
    if (result.status != TransitionStatus::changed) return Refused(result, id, "only a pending withdrawal can be approved");
    out_ << fmt::format("withdrawal {} approved: {} yuan for account {}\n", id, FormatYuan(result.withdrawal->units),
                        result.withdrawal->user_id);
    return 0;
}

int AdminCommands::Settle(const Withdrawal& w, const std::string& bill, const PayoutAnswer& answer, int64_t now) {
    switch (answer.state) {
    case BillState::Paid: {
        auto paid = store_.PayWithdrawal(w.id, now);
        if (paid.status != TransitionStatus::changed) return Refused(paid, w.id, "it could not be marked paid");
        out_ << fmt::format("withdrawal {} paid: {} yuan to account {}, bill {}\n", w.id, FormatYuan(w.units), w.user_id,
                            bill);
        return 0;
    }
    case BillState::Failed:
        store_.EndPayoutUnpaid(w.id, now);
        err_ << fmt::format("withdrawal {}: the provider failed bill {} ({}); it is approved again and no money left; "
                            "reject it to refund the player\n",
                            w.id, bill, answer.reason);
        return 1;
    case BillState::Processing:
        out_ << fmt::format("withdrawal {}: bill {} is still processing; run pay again later to settle it\n", w.id, bill);
        return 0;
    case BillState::NotFound:
    case BillState::Unknown:
        break;
    }
    err_ << fmt::format("withdrawal {}: the outcome of bill {} is not known ({}); it stays paying and the next pay "
                        "queries the bill before anything is sent again\n",
                        w.id, bill, answer.reason.empty() ? ToString(answer.state) : answer.reason);
    return 1;
}

int AdminCommands::PayWithdrawal(int64_t id, int64_t now) {
    auto found = store_.GetWithdrawal(id);
    if (!found) {
        err_ << fmt::format("no withdrawal with id {}\n", id);
        return 1;
    }
    Withdrawal w = *found;
    if (w.status != WithdrawalState::approved && w.status != WithdrawalState::paying) {
        err_ << fmt::format("withdrawal {} is {}; only an approved withdrawal can be paid{}\n", id, ToString(w.status),
                            w.status == WithdrawalState::pending ? " (approve it first)" : "");
        return 1;
    }
    if (!payout_) {
        err_ << "no payout provider configured; nothing was paid\n";
        return 1;
    }
    auto account = store_.GetAccount(w.user_id);
    if (!account || account->openid.empty()) {
        err_ << fmt::format("withdrawal {}: account {} has no WeChat bound; nothing was paid\n", id, w.user_id);
        return 1;
    }
    const std::string bill = BillNumber(w.id);
    const PayoutOrder order{bill, account->openid, w.units, fmt::format("Snack Street withdrawal {}", w.id)};

    if (w.status == WithdrawalState::paying) {
        // An earlier payout may have been sent: ask before sending anything again.
        PayoutAnswer known = payout_->Query(bill);
        out_ << fmt::format("withdrawal {}: bill {} was sent before; the provider says {}\n", id, bill,
                            ToString(known.state));
        if (known.state != BillState::NotFound) return Settle(w, bill, known, now);
    } else {
        auto begun = store_.BeginPayout(id, now);
        if (begun.status != TransitionStatus::changed) return Refused(begun, id, "another operator is paying it");
    }
    out_ << fmt::format("withdrawal {}: sending {} yuan to account {} through {} as bill {}\n", id, FormatYuan(w.units),
                        w.user_id, payout_->Name(), bill);
    PayoutAnswer answer = payout_->Transfer(order);
    if (answer.state == BillState::Unknown) {
        // A time-out: the bill may have been paid. Its state decides, never a second transfer.
        answer = payout_->Query(bill);
        out_ << fmt::format("withdrawal {}: no answer to the transfer; querying bill {}: {}\n", id, bill,
                            ToString(answer.state));
    }
    return Settle(w, bill, answer, now);
}

int AdminCommands::RejectWithdrawal(int64_t id, int64_t now) {
    auto result = store_.RejectWithdrawal(id, now);
    if (result.status != TransitionStatus::changed) {
        return Refused(result, id, "only a pending or approved withdrawal can be rejected");
    }
    out_ << fmt::format("withdrawal {} rejected", id);
    if (result.withdrawal->debited_units > 0) {
        out_ << fmt::format(", {} yuan refunded to account {}", FormatYuan(result.withdrawal->debited_units),
                            result.withdrawal->user_id);
    }
    out_ << "\n";
    return 0;
}

int AdminCommands::GetConfig(const std::string& key) {
    auto payload = store_.GetConfigPayload(key);
    if (!payload) {
        err_ << fmt::format("no '{}' payload is set; the server uses the defaults of its config file\n", key);
        return 1;
    }
    out_ << *payload;
    if (!payload->ends_with('\n')) out_ << "\n";
    return 0;
}

int AdminCommands::SetConfig(const std::string& key, const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        err_ << fmt::format("cannot read '{}'\n", file);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    const std::string content = text.str();
    auto parsed = nlohmann::json::parse(content, nullptr, false);
    if (parsed.is_discarded()) {
        err_ << fmt::format("'{}' is not valid JSON; nothing was changed\n", file);
        return 1;
    }
    if (!parsed.is_object()) {
        err_ << fmt::format("'{}' holds a JSON {}, but the '{}' payload must be a JSON object; nothing was changed\n",
                            file, parsed.type_name(), key);
        return 1;
    }
    store_.SetConfigPayload(key, content);
    out_ << fmt::format("'{}' payload set from '{}' ({} bytes)\n", key, file, content.size());
    return 0;
}

void AdminCommands::PrintAccount(const Account& a) {
    out_ << fmt::format("id:           {}\n", a.id) << fmt::format("device_id:    {}\n", a.device_id)
         << fmt::format("app_id:       {}\n", a.app_id) << fmt::format("app_version:  {}\n", a.app_version)
         << fmt::format("created_at:   {}\n", FormatTime(a.created_at))
         << fmt::format("login_at:     {}\n", FormatTime(a.login_at))
         << fmt::format("update_at:    {}\n", FormatTime(a.update_at)) << fmt::format("name:         {}\n", a.name)
         << fmt::format("openid:       {}\n", a.openid) << fmt::format("unionid:      {}\n", a.unionid)
         << fmt::format("money:        {} yuan ({} units)\n", FormatYuan(a.money_units), a.money_units)
         << fmt::format("total_money:  {} yuan\n", FormatYuan(a.total_money_units))
         << fmt::format("daily:        {} claims, {} yuan on day {}\n", a.daily_count,
                        FormatYuan(a.daily_amount_units), a.daily_day)
         << fmt::format("is_black:     {}\n", a.is_black) << fmt::format("device_type:  {}\n", a.device_type)
         << fmt::format("did:          {}\n", a.did) << fmt::format("af_status:    {}\n", a.af_status);
    auto withdrawals = store_.ListWithdrawals(a.id);
    out_ << fmt::format("withdrawals:  {}\n", withdrawals.size());
    for (const Withdrawal& w : withdrawals) {
        out_ << fmt::format("  #{} {} {} yuan, type {}, {}\n", w.id, ToString(w.status), FormatYuan(w.units),
                            w.wd_type, FormatTime(w.created_at));
    }
}

int AdminCommands::ShowAccount(int64_t id) {
    auto account = store_.GetAccount(id);
    if (!account) {
        err_ << fmt::format("no account with id {}\n", id);
        return 1;
    }
    PrintAccount(*account);
    return 0;
}

int AdminCommands::ShowAccountOfDevice(const std::string& device_id) {
    auto account = store_.FindAccountByDevice(device_id);
    if (!account) {
        err_ << fmt::format("no account for device '{}'\n", device_id);
        return 1;
    }
    PrintAccount(*account);
    return 0;
}

int AdminCommands::ResetAccount(int64_t id) {
    if (!store_.GetAccount(id)) {
        err_ << fmt::format("no account with id {}\n", id);
        return 1;
    }
    const int64_t removed = store_.ResetUser(id);
    out_ << fmt::format("account {} reset: {} records and caches removed (balance and withdrawals kept)\n", id,
                        removed);
    return 0;
}

} // namespace server
