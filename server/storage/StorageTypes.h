#pragma once
// Value types exchanged with the storage layer. Money is always an integer count of
// 1/10000 yuan ("units"); times are Unix seconds chosen by the caller.

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace server {

// Any failure of the store itself: bad URL, unreachable database, failed statement.
class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A signed request's id, remembered for its session so that the same request sent again,
// to any server on the store, is refused while its time is inside the signature window.
struct RequestIdUse {
    std::string token_hash;  // the session's
    std::string request_id;
    int64_t stamped_at = 0;  // the request's own time, by which the id is forgotten later
};

// The session used the request id already: the write that was to remember it changed nothing.
class RequestIdUsed : public StorageError {
public:
    RequestIdUsed() : StorageError("request id used again") {}
};

// A player account: every field the login answer carries.
struct Account {
    int64_t id = 0;
    int64_t created_at = 0;
    int64_t update_at = 0;
    int64_t login_at = 0;
    std::string name;
    std::string avatar_url;
    std::string invite_code;
    std::string device_id;
    std::string openid;
    std::string unionid;
    std::string country;
    std::string adid;
    int64_t app_id = 0;
    std::string app_version;
    int64_t coin = 0;
    int64_t money_units = 0;        // current cash balance
    int64_t total_money_units = 0;  // everything ever granted by reward claims
    int64_t rv_count = 0;
    int64_t is_black = 0;
    std::string device_tag;
    int64_t daily_day = 0;          // server day that daily_count / daily_amount_units refer to
    int64_t daily_count = 0;        // reward claims granted on daily_day
    int64_t daily_amount_units = 0; // units granted on daily_day
    std::string ip;
    std::string city;
    std::string did;
    int64_t device_type = 0;
    int64_t black_time = 0;
    int64_t black_type = 0;
    std::string af_status;
    std::string device_secret_hash; // SHA-256 of the device secret; '' until a login claims the account

    bool operator==(const Account&) const = default;
};

// What a device login supplies; empty texts leave the stored value alone on later logins.
struct DeviceLogin {
    int64_t app_id = 0;
    std::string device_id;
    std::string country;
    std::string adid;
    std::string app_version;
    std::string device_secret_hash; // set on an account this login creates
};

struct LoginResult {
    Account account;
    bool created = false; // the account was created by this login
};

// Fields of an account update; unset fields keep their stored value.
struct AccountUpdate {
    std::optional<std::string> name;
    std::optional<std::string> avatar_url;
    std::optional<std::string> openid;
    std::optional<std::string> unionid;
    std::optional<std::string> app_version;
    std::optional<std::string> did;
    std::optional<int64_t> device_type;
    std::optional<std::string> af_status;
};

// A live session: its account, the application that opened it and its request-signing key.
struct SessionRecord {
    int64_t user_id = 0;
    int64_t app_id = 0;
    std::string sign_key;

    bool operator==(const SessionRecord&) const = default;
};

// One stored record: a key and its JSON text.
struct UserDataEntry {
    std::string key;
    std::string value;

    bool operator==(const UserDataEntry&) const = default;
};

// One cache table of an account with the reset hour sent by the client and the write time.
struct CacheEntry {
    std::string value;
    int64_t hour = 0;
    int64_t written_at = 0;

    bool operator==(const CacheEntry&) const = default;
};

struct ClaimResult;
struct WithdrawalResult;

// What a money request's idempotency key has on record.
struct StoredMoneyAnswer {
    std::string status;
    std::string fingerprint; // '' for keys stored before fingerprints were kept
    std::string answer;      // the whole first answer; '' for keys stored before answers were kept
};

struct ClaimRequest {
    int64_t user_id = 0;
    std::string idempotency_key;
    int64_t reward_id = 0;
    std::string type;
    int64_t units = 0;                    // amount to grant, already checked against the catalogue
    int64_t day = 0;                      // server day number the claim counts on
    std::optional<int64_t> max_per_day;   // claims of this reward id allowed per day; none = no cap
    std::optional<int64_t> max_per_life;  // claims of this reward id allowed per account ever; none = no cap
    std::optional<int64_t> day_budget_units; // most the account may be granted on `day` in all; none = no cap
    std::string fingerprint;              // of the request; a replay with another one is refused
    // Renders the whole answer from the result and the account after it; stored with the key
    // in the same transaction and handed back verbatim to every replay. It may run more than once.
    std::function<std::string(const ClaimResult&, const Account&)> answer;
    int64_t now = 0;
    // An advert-gated reward: the rewarded view (the view id of a stored impression of this
    // user) that pays for it; the claim uses the view up in its own transaction.
    std::optional<std::string> ad_view_id;
};

// ad_pending: no impression of the view has arrived yet (nothing is stored, a retry may be
// granted); ad_invalid: the view is used up or is not this user's.
enum class ClaimStatus {
    granted, daily_limit, replayed, no_account, ad_pending, ad_invalid, lifetime_limit, day_budget, key_reused
};

struct ClaimResult {
    ClaimStatus status = ClaimStatus::granted;
    ClaimStatus first_status = ClaimStatus::granted; // for a replay: what the first request got
    int64_t granted_units = 0;
    int64_t balance_units = 0;
    std::string answer; // for a replay: the stored answer ('' for keys stored before answers were kept)
};

// One rewarded view the ad network reported through its signed callback.
struct AdImpression {
    std::string imp_id;       // the network's impression id, unique
    int64_t user_id = 0;
    std::string location;     // reward location name
    int64_t revenue_micros = 0;  // publisher revenue, 1/1000000 yuan
    std::string custom_data;  // of the load: "{appId}_{viewId}"
    std::string view_id;      // the part of custom_data after the first "_" (all of it without one)
    int64_t received_at = 0;
    int64_t used_at = 0;      // 0 while no claim used it
    std::string used_by;      // the claim's idempotency key

    bool operator==(const AdImpression&) const = default;
};

enum class AdImpressionStatus { stored, duplicate, no_account };

// pending -> approved -> paying -> paid, or pending/approved -> rejected (refunded); paying goes
// back to approved when the payout provider failed the bill. docs/withdrawals.md has the rules.
enum class WithdrawalState : int { pending = 1, paid = 2, rejected = 3, approved = 4, paying = 5 };

struct Withdrawal {
    int64_t id = 0;              // also the bill number handed to a payment provider
    int64_t user_id = 0;
    int64_t app_id = 0;
    int64_t wd_type = 0;
    int64_t units = 0;           // amount asked for
    int64_t debited_units = 0;   // taken from the balance (0 for payouts outside the balance)
    int64_t balance_after_units = 0;
    std::string tier_key;
    int64_t day = 0;
    WithdrawalState status = WithdrawalState::pending;
    int64_t created_at = 0;
    int64_t updated_at = 0;

    bool operator==(const Withdrawal&) const = default;
};

struct WithdrawalRequest {
    int64_t user_id = 0;
    std::string idempotency_key;
    int64_t wd_type = 0;
    int64_t units = 0;
    bool debit_balance = true;           // false for payouts that do not come from the balance
    std::string tier_key;                // identifies the tier for once_per_tier
    // Tiers of equal standing, in order: the first one not used yet is chosen inside the
    // transaction (and becomes tier_key); when all are used the withdrawal is tier_used.
    std::vector<std::string> tier_candidates;
    int64_t day = 0;                     // server day number
    std::optional<int64_t> max_per_day;  // withdrawals of this wd_type per day (rejected ones excluded); none = no cap
    bool once_per_tier = false;          // refuse when a non-rejected withdrawal of tier_key exists
    std::vector<std::string> earlier_tier_keys;  // tiers that must each have a non-rejected withdrawal first
    std::string fingerprint;             // of the request; a replay with another one is refused
    // As ClaimRequest::answer: the whole answer, stored with the key in the same transaction.
    std::function<std::string(const WithdrawalResult&, const Account&)> answer;
    int64_t now = 0;
};

enum class WithdrawalStatus {
    created, insufficient_balance, daily_limit, tier_used, replayed, no_account, out_of_order, key_reused
};

struct WithdrawalResult {
    WithdrawalStatus status = WithdrawalStatus::created;
    WithdrawalStatus first_status = WithdrawalStatus::created; // for a replay
    std::optional<Withdrawal> withdrawal;                      // set when one was created
    int64_t balance_units = 0;
    std::string answer; // for a replay: the stored answer ('' for keys stored before answers were kept)
};

enum class TransitionStatus { changed, not_found, not_pending };

struct TransitionResult {
    TransitionStatus status = TransitionStatus::changed;
    std::optional<Withdrawal> withdrawal; // the row after the change, or as found
};

// One movement of an account's balance.
struct LedgerEntry {
    int64_t id = 0;
    int64_t user_id = 0;
    std::string kind;       // "reward", "withdrawal", "refund"
    int64_t units = 0;      // signed change of the balance
    int64_t balance_after_units = 0;
    std::string reference;  // reward id or withdrawal id
    std::string detail;     // reward type, withdrawal type
    int64_t day = 0;
    int64_t created_at = 0;
};

struct CheckIn {
    int64_t days = 0;      // consecutive check-in days
    int64_t last_day = 0;  // day number of the latest check-in (0 = never)
    int64_t created_at = 0;
    int64_t updated_at = 0;
};

const char* ToString(ClaimStatus status);
const char* ToString(AdImpressionStatus status);
const char* ToString(WithdrawalStatus status);
const char* ToString(WithdrawalState state);
const char* ToString(TransitionStatus status);
std::optional<WithdrawalState> ParseWithdrawalState(const std::string& text); // "pending"|"approved"|"paying"|"paid"|"rejected"

} // namespace server
