#pragma once
// The game server's store. Every operation is atomic and safe to call from several threads;
// money operations are one transaction each and race-free against each other, also across
// several server processes sharing one PostgreSQL database. A call that returns normally has
// been committed durably. Failures of the store itself throw StorageError.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "StorageTypes.h"
#include "StoreStats.h"

namespace server {

class Storage {
public:
    virtual ~Storage() = default;
    Storage() = default;
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;

    // --- Accounts ---
    // Finds the account of the device or creates a guest account for it; sets login_at = now.
    virtual LoginResult LoginByDevice(const DeviceLogin& login, int64_t now) = 0;
    virtual std::optional<Account> GetAccount(int64_t user_id) = 0;
    virtual std::optional<Account> FindAccountByDevice(const std::string& device_id) = 0;
    // The account bound to this WeChat open id; none for an empty open id.
    virtual std::optional<Account> FindAccountByOpenId(const std::string& openid) = 0;
    // Applies the set fields and update_at = now; none when the account does not exist.
    virtual std::optional<Account> UpdateAccount(int64_t user_id, const AccountUpdate& update, int64_t now) = 0;
    // Stores the hash of a newly issued device secret on an account that has none yet; false
    // (and nothing changed) when the account already has one or does not exist.
    virtual bool ClaimDeviceSecret(int64_t user_id, const std::string& secret_hash) = 0;
    // Replaces the device secret, moving the account to `device_id` when no other account
    // holds that device (a recovery through WeChat); none when the account does not exist.
    virtual std::optional<Account> ReplaceDeviceSecret(int64_t user_id, const std::string& device_id,
                                                       const std::string& secret_hash) = 0;
    // Binds the WeChat identity (openid, unionid, name, avatar); none when the account does not exist.
    // An open id bound to another account is left alone: the answer then keeps the account's own.
    virtual std::optional<Account> BindOpenId(int64_t user_id, const std::string& openid, const std::string& unionid,
                                              const std::string& name, const std::string& avatar_url, int64_t now) = 0;

    // --- Sessions (only the SHA-256 hash of a token is ever stored; see SessionTokenHash) ---
    virtual void CreateSession(int64_t user_id, const std::string& token_hash, int64_t expires_at) = 0;
    // A session of an application with the key its requests are signed with.
    virtual void CreateSession(const std::string& token_hash, const SessionRecord& session, int64_t expires_at) = 0;
    // A session that has not expired at `now` (its account, application and signing key), or
    // only its account.
    virtual std::optional<int64_t> FindSession(const std::string& token_hash, int64_t now) = 0;
    virtual std::optional<SessionRecord> FindLiveSession(const std::string& token_hash, int64_t now) = 0;
    virtual void DeleteSessionsOf(int64_t user_id) = 0;
    // Housekeeping: drops sessions that expired before `now`; returns how many.
    virtual int64_t DeleteExpiredSessions(int64_t now) = 0;
    // Sessions not expired at `now` (for the operator's metrics).
    virtual int64_t CountLiveSessions(int64_t now) = 0;
    // Lets FindSession and FindLiveSession answer from memory for up to `ttl_seconds` after a lookup, at most
    // `entries` sessions. A session deleted through this store object is dropped from the cache
    // at once (DeleteSessionsOf); one deleted through another process is noticed once its entry
    // is older than `ttl_seconds`. Call before serving; without it every lookup reads the store.
    virtual void EnableSessionCache(size_t entries, int64_t ttl_seconds) = 0;
    // The session as this process's cache knows it, without asking the store: none when the
    // cache does not hold it (or there is no cache). Lets a caller tell a lookup that will wait
    // on the store from one that will not.
    virtual std::optional<SessionRecord> CachedSession(const std::string& token_hash, int64_t now) {
        (void)token_hash;
        (void)now;
        return std::nullopt;
    }
    // Counters of the store's own work (group commits, connection waits).
    const StoreStats& stats() const { return stats_; }

    // --- Records ---
    // Upserts all entries in one transaction.
    virtual void SaveUserDataEntries(int64_t user_id, const std::vector<UserDataEntry>& entries, int64_t now) = 0;
    void SaveUserData(int64_t user_id, const std::string& key, const std::string& value, int64_t now) {
        SaveUserDataEntries(user_id, {UserDataEntry{key, value}}, now);
    }
    // Called once when an asynchronous write has ended: no error once it is durably committed,
    // or its failure. It may run on a thread of the store; it must not throw.
    using WriteDone = std::function<void(std::exception_ptr)>;
    // SaveUserDataEntries without blocking the caller until the commit, for a server thread
    // that has other requests to serve meanwhile; `done` may run before this returns.
    virtual void SaveUserDataEntriesAsync(int64_t user_id, std::vector<UserDataEntry> entries, int64_t now,
                                          WriteDone done) {
        std::exception_ptr error;
        try {
            SaveUserDataEntries(user_id, entries, now);
        } catch (...) {
            error = std::current_exception();
        }
        done(error);
    }
    // SaveUserDataEntries[Async] of a signed request: the entries are saved and the request's id
    // remembered in one statement or transaction; when the session used the id already, nothing
    // is saved and the write fails with RequestIdUsed.
    virtual void SaveUserDataEntriesOnce(const RequestIdUse& id, int64_t user_id,
                                         const std::vector<UserDataEntry>& entries, int64_t now) = 0;
    virtual void SaveUserDataEntriesOnceAsync(RequestIdUse id, int64_t user_id, std::vector<UserDataEntry> entries,
                                              int64_t now, WriteDone done) {
        std::exception_ptr error;
        try {
            SaveUserDataEntriesOnce(id, user_id, entries, now);
        } catch (...) {
            error = std::current_exception();
        }
        done(error);
    }
    // The stored entries among `keys`, in the order of `keys`; missing keys are left out.
    virtual std::vector<UserDataEntry> GetUserData(int64_t user_id, const std::vector<std::string>& keys) = 0;
    // Upserts one cache table of the account.
    virtual void SaveCache(int64_t user_id, const std::string& table, int64_t hour, const std::string& value,
                           int64_t now) = 0;
    virtual std::optional<CacheEntry> GetCache(int64_t user_id, const std::string& table) = 0;
    // Removes the account's records and caches (not its money, ledger, withdrawals or check-ins);
    // returns how many rows went.
    virtual int64_t ResetUser(int64_t user_id) = 0;

    // --- Money ---
    // The stored first answer of a money request ("claim" or "withdrawal") and the fingerprint
    // of its body; none when the key is new.
    virtual std::optional<StoredMoneyAnswer> FindMoneyAnswer(int64_t user_id, const std::string& kind,
                                                             const std::string& idempotency_key) = 0;
    // Grants a reward unless the day's cap for its reward id, its lifetime cap or the day's
    // budget is reached; a replay of the same (user, idempotency key) returns the first result
    // with no second effect, and one with another fingerprint is key_reused.
    virtual ClaimResult ClaimReward(const ClaimRequest& request) = 0;
    // Records a pending withdrawal and debits the balance in the same transaction; replays as above.
    virtual WithdrawalResult CreateWithdrawal(const WithdrawalRequest& request) = 0;
    // The account's withdrawals, newest first.
    virtual std::vector<Withdrawal> ListWithdrawals(int64_t user_id) = 0;
    // All withdrawals (optionally of one state), oldest first.
    virtual std::vector<Withdrawal> ListAllWithdrawals(std::optional<WithdrawalState> state) = 0;
    virtual std::optional<Withdrawal> GetWithdrawal(int64_t id) = 0;
    // pending -> approved: the operator accepts it for payment.
    virtual TransitionResult ApproveWithdrawal(int64_t id, int64_t now) = 0;
    // approved -> paying, committed before the payout provider is called, so a payout that
    // may have been sent is never forgotten (a paying withdrawal is queried before any retry).
    virtual TransitionResult BeginPayout(int64_t id, int64_t now) = 0;
    // paying -> approved: the provider failed the bill, no money left.
    virtual TransitionResult EndPayoutUnpaid(int64_t id, int64_t now) = 0;
    // approved or paying -> paid: the provider confirmed the payout.
    virtual TransitionResult PayWithdrawal(int64_t id, int64_t now) = 0;
    // pending or approved -> rejected, refunding the debited amount with a ledger row in the same
    // transaction. A paying withdrawal cannot be rejected: its money may be on the way.
    virtual TransitionResult RejectWithdrawal(int64_t id, int64_t now) = 0;
    // The account's balance movements, oldest first.
    virtual std::vector<LedgerEntry> Ledger(int64_t user_id) = 0;

    // --- Rewarded views reported by the ad network ---
    // Stores the impression once: a second report of the same impression id changes nothing.
    virtual AdImpressionStatus RecordAdImpression(const AdImpression& impression) = 0;
    // The account's impressions, oldest first.
    virtual std::vector<AdImpression> ListAdImpressions(int64_t user_id) = 0;

    // --- Check-in streak (day numbers are consecutive server days) ---
    // Records a check-in on `day`: the streak grows by one after yesterday, stays on a repeat
    // of the same day, and restarts at 1 otherwise.
    virtual CheckIn RecordCheckIn(int64_t user_id, int64_t day, int64_t now) = 0;
    // The streak as seen on `day`: 0 days when the latest check-in is older than yesterday.
    virtual CheckIn GetCheckIn(int64_t user_id, int64_t day) = 0;

    // --- Configuration payloads ("config", "withdraw"): JSON texts set by the operator ---
    virtual std::optional<std::string> GetConfigPayload(const std::string& key) = 0;
    virtual void SetConfigPayload(const std::string& key, const std::string& json_text) = 0;

    // --- Request ids of signed requests, shared by every server process on the store ---
    // Remembers the id for its session; throws RequestIdUsed (nothing stored) when the session
    // used it already. One durable statement.
    virtual void RememberRequestId(const RequestIdUse& id) = 0;
    // RememberRequestId without blocking the caller until the commit; `done` gets RequestIdUsed
    // for an id used already.
    virtual void RememberRequestIdAsync(RequestIdUse id, WriteDone done) {
        std::exception_ptr error;
        try {
            RememberRequestId(id);
        } catch (...) {
            error = std::current_exception();
        }
        done(error);
    }
    // Housekeeping: forgets the ids of requests stamped before `stamped_before`; returns how many.
    virtual int64_t DeleteRequestIdsBefore(int64_t stamped_before) = 0;

    // --- Rate limits shared by every server process on the store ---
    // Counts one hit of `bucket` in the window starting at `window_start`; false (and not
    // counted) once `limit` hits are in the window.
    virtual bool RateLimitHit(const std::string& bucket, int64_t window_start, int64_t limit) = 0;
    // Housekeeping: drops counters of windows that started before `window_start`.
    virtual int64_t DeleteRateLimitsBefore(int64_t window_start) = 0;

protected:
    StoreStats stats_;
};

// Opens "sqlite:PATH" or "postgresql://..." (also "postgres://"), creating the schema on first
// start. PostgreSQL URLs may carry "pool_size=N" (default 4) and "save_writers=N" (default 4)
// besides the libpq parameters.
// Throws StorageError for any other URL or when the store cannot be opened.
// `min_connections` raises the SQLite reader pool and the default PostgreSQL pool to that many,
// so that every thread that reads can hold a connection without waiting.
std::unique_ptr<Storage> OpenStorage(const std::string& url, size_t min_connections = 0);

// Lower-case hex SHA-256 of a session token: what CreateSession and FindSession take.
std::string SessionTokenHash(const std::string& token);

} // namespace server
