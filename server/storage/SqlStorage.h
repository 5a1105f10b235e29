#pragma once
// The storage operations written once in SQL that both backends understand. A backend only
// decides how a unit of work gets a transaction (RunWrite / RunRead).

#include <initializer_list>

#include <functional>
#include <optional>

#include <memory>

#include "SessionCache.h"
#include "SqlTransaction.h"
#include "Storage.h"

namespace server {

class SqlStorage : public Storage {
public:
    LoginResult LoginByDevice(const DeviceLogin& login, int64_t now) override;
    std::optional<Account> GetAccount(int64_t user_id) override;
    std::optional<Account> FindAccountByDevice(const std::string& device_id) override;
    std::optional<Account> FindAccountByOpenId(const std::string& openid) override;
    std::optional<Account> UpdateAccount(int64_t user_id, const AccountUpdate& update, int64_t now) override;
    bool ClaimDeviceSecret(int64_t user_id, const std::string& secret_hash) override;
    std::optional<Account> ReplaceDeviceSecret(int64_t user_id, const std::string& device_id,
                                               const std::string& secret_hash) override;
    std::optional<Account> BindOpenId(int64_t user_id, const std::string& openid, const std::string& unionid,
                                      const std::string& name, const std::string& avatar_url, int64_t now) override;

    void CreateSession(int64_t user_id, const std::string& token_hash, int64_t expires_at) override;
    void CreateSession(const std::string& token_hash, const SessionRecord& session, int64_t expires_at) override;
    std::optional<int64_t> FindSession(const std::string& token_hash, int64_t now) override;
    std::optional<SessionRecord> FindLiveSession(const std::string& token_hash, int64_t now) override;
    void DeleteSessionsOf(int64_t user_id) override;
    int64_t DeleteExpiredSessions(int64_t now) override;

    void SaveUserDataEntries(int64_t user_id, const std::vector<UserDataEntry>& entries, int64_t now) override;
    void SaveUserDataEntriesAsync(int64_t user_id, std::vector<UserDataEntry> entries, int64_t now,
                                  WriteDone done) override;
    void SaveUserDataEntriesOnce(const RequestIdUse& id, int64_t user_id, const std::vector<UserDataEntry>& entries,
                                 int64_t now) override;
    void SaveUserDataEntriesOnceAsync(RequestIdUse id, int64_t user_id, std::vector<UserDataEntry> entries,
                                      int64_t now, WriteDone done) override;
    std::vector<UserDataEntry> GetUserData(int64_t user_id, const std::vector<std::string>& keys) override;
    void SaveCache(int64_t user_id, const std::string& table, int64_t hour, const std::string& value,
                   int64_t now) override;
    std::optional<CacheEntry> GetCache(int64_t user_id, const std::string& table) override;
    int64_t ResetUser(int64_t user_id) override;

    std::optional<StoredMoneyAnswer> FindMoneyAnswer(int64_t user_id, const std::string& kind,
                                                     const std::string& idempotency_key) override;
    ClaimResult ClaimReward(const ClaimRequest& request) override;
    WithdrawalResult CreateWithdrawal(const WithdrawalRequest& request) override;
    std::vector<Withdrawal> ListWithdrawals(int64_t user_id) override;
    std::vector<Withdrawal> ListAllWithdrawals(std::optional<WithdrawalState> state) override;
    std::optional<Withdrawal> GetWithdrawal(int64_t id) override;
    TransitionResult ApproveWithdrawal(int64_t id, int64_t now) override;
    TransitionResult BeginPayout(int64_t id, int64_t now) override;
    TransitionResult EndPayoutUnpaid(int64_t id, int64_t now) override;
    TransitionResult PayWithdrawal(int64_t id, int64_t now) override;
    TransitionResult RejectWithdrawal(int64_t id, int64_t now) override;
    std::vector<LedgerEntry> Ledger(int64_t user_id) override;

    AdImpressionStatus RecordAdImpression(const AdImpression& impression) override;
    std::vector<AdImpression> ListAdImpressions(int64_t user_id) override;

    CheckIn RecordCheckIn(int64_t user_id, int64_t day, int64_t now) override;
    CheckIn GetCheckIn(int64_t user_id, int64_t day) override;

    std::optional<std::string> GetConfigPayload(const std::string& key) override;
    void SetConfigPayload(const std::string& key, const std::string& json_text) override;

    void RememberRequestId(const RequestIdUse& id) override;
    void RememberRequestIdAsync(RequestIdUse id, WriteDone done) override;
    int64_t DeleteRequestIdsBefore(int64_t stamped_before) override;

    bool RateLimitHit(const std::string& bucket, int64_t window_start, int64_t limit) override;
    int64_t DeleteRateLimitsBefore(int64_t window_start) override;

    void EnableSessionCache(size_t entries, int64_t ttl_seconds) override;
    std::optional<SessionRecord> CachedSession(const std::string& token_hash, int64_t now) override;
    int64_t CountLiveSessions(int64_t now) override;

protected:
    using Work = std::function<void(SqlTransaction&)>;
    // Runs `work` in a write transaction and returns once it is durably committed. The work
    // may run more than once (a retried transaction), so it only touches the transaction and
    // its own result.
    virtual void RunWrite(const Work& work) = 0;
    // RunWrite without the wait: `work` owns what it needs, `done` follows the commit. Backends
    // without a writer of their own run it at once.
    virtual void RunWriteAsync(Work work, WriteDone done) {
        std::exception_ptr error;
        try {
            RunWrite(work);
        } catch (...) {
            error = std::current_exception();
        }
        done(error);
    }
    // RunWrite and RunWriteAsync for work that is one statement, atomic and durable on its own:
    // a backend may commit it without a transaction block (one round trip instead of three).
    virtual void RunWriteStatement(const Work& work) { RunWrite(work); }
    virtual void RunWriteStatementAsync(Work work, WriteDone done) { RunWriteAsync(std::move(work), std::move(done)); }
    // True where one statement may both insert a request id and write what the request asks
    // (a data-modifying WITH): a one-record save then stays one statement.
    virtual bool WritesThroughWith() const { return false; }
    // Runs `work` in a read-only transaction (one consistent snapshot).
    virtual void RunRead(const Work& work) = 0;
    // For work that is one statement, which is consistent on its own: the backend may skip the
    // transaction around it.
    virtual void RunStatement(const Work& work) { RunRead(work); }

private:
    // Moves a withdrawal from one of `from` to `to` (no money moves); not_pending otherwise.
    TransitionResult MoveWithdrawal(int64_t id, std::initializer_list<WithdrawalState> from, WithdrawalState to,
                                    int64_t now);
    // Confirms the cached sessions in use whose trust is about to run out, in one read queued
    // on the store's writers; at most once a second.
    void RefreshCachedSessions(int64_t now);
    template <class T, class F> T Write(F&& body) {
        std::optional<T> result;
        RunWrite([&](SqlTransaction& tx) { result = body(tx); });
        return std::move(*result);
    }
    template <class T, class F> T Read(F&& body) {
        std::optional<T> result;
        RunRead([&](SqlTransaction& tx) { result = body(tx); });
        return std::move(*result);
    }
    template <class T, class F> T ReadOne(F&& body) {
        std::optional<T> result;
        RunStatement([&](SqlTransaction& tx) { result = body(tx); });
        return std::move(*result);
    }

    // Set once before serving; null without a cache.
    std::unique_ptr<SessionCache> session_cache_;
};

} // namespace server
