/*
 * Carries out the store's operations on accounts, sessions, player records, money, check-ins and
 * limits as SQL, each handed as a lambda to a read or write runner. A transaction may be run
 * again, so the lambdas build their results afresh on each run. Claims and withdrawals lock the
 * account row, look for a stored answer under the request's key, decide, change balance and
 * ledger, and store the answer in one transaction. Session lookups try the optional cache first,
 * and a hit there may start a background read that confirms the cached sessions due.
 */
#include "SqlStorage.h"

#include "SqlAdViews.h"
#include "UserDataStatements.h"

#include <fmt/format.h>

namespace server {
namespace {

// AccountFrom reads these by position, so a column added, removed or moved here needs the same
// change there.
constexpr const char* kAccountColumns =
    "id, created_at, update_at, login_at, name, avatar_url, invite_code, device_id, openid, unionid, "
    "country, adid, app_id, app_version, coin, money_units, total_money_units, rv_count, is_black, "
    "device_tag, daily_day, daily_count, daily_amount_units, ip, city, did, device_type, black_time, "
    "black_type, af_status, device_secret_hash";

// WithdrawalFrom depends on this order in the same way.
constexpr const char* kWithdrawalColumns =
    "id, user_id, app_id, wd_type, units, debited_units, balance_after_units, tier_key, day, status, "
    "created_at, updated_at";

// Takes the cells in the order of kAccountColumns. Two swapped columns of the same kind would
// raise no error and just fill the wrong fields.
Account AccountFrom(const SqlRow& row) {
    Account a;
    size_t i = 0;
    a.id = row.Int(i++);
    a.created_at = row.Int(i++);
    a.update_at = row.Int(i++);
    a.login_at = row.Int(i++);
    a.name = row.Text(i++);
    a.avatar_url = row.Text(i++);
    a.invite_code = row.Text(i++);
    a.device_id = row.Text(i++);
    a.openid = row.Text(i++);
    a.unionid = row.Text(i++);
    a.country = row.Text(i++);
    a.adid = row.Text(i++);
    a.app_id = row.Int(i++);
    a.app_version = row.Text(i++);
    a.coin = row.Int(i++);
    a.money_units = row.Int(i++);
    a.total_money_units = row.Int(i++);
    a.rv_count = row.Int(i++);
    a.is_black = row.Int(i++);
    a.device_tag = row.Text(i++);
    a.daily_day = row.Int(i++);
    a.daily_count = row.Int(i++);
    a.daily_amount_units = row.Int(i++);
    a.ip = row.Text(i++);
    a.city = row.Text(i++);
    a.did = row.Text(i++);
    a.device_type = row.Int(i++);
    a.black_time = row.Int(i++);
    a.black_type = row.Int(i++);
    a.af_status = row.Text(i++);
    a.device_secret_hash = row.Text(i++);
    return a;
}

Withdrawal WithdrawalFrom(const SqlRow& row) {
    Withdrawal w;
    size_t i = 0;
    w.id = row.Int(i++);
    w.user_id = row.Int(i++);
    w.app_id = row.Int(i++);
    w.wd_type = row.Int(i++);
    w.units = row.Int(i++);
    w.debited_units = row.Int(i++);
    w.balance_after_units = row.Int(i++);
    w.tier_key = row.Text(i++);
    w.day = row.Int(i++);
    // The cast checks no range. Statements below write some states as plain numbers, such as 1 for
    // a new withdrawal and 3 for a rejected one, so the values of the enum must not be renumbered.
    w.status = static_cast<WithdrawalState>(row.Int(i++));
    w.created_at = row.Int(i++);
    w.updated_at = row.Int(i++);
    return w;
}

// With `lock`, the backend's own locking clause is added to the SELECT. The money operations use
// it to hold the row until their transaction ends; a plain look passes false.
std::optional<Account> SelectAccount(SqlTransaction& tx, int64_t user_id, bool lock) {
    auto rows = tx.Query(fmt::format("SELECT {} FROM accounts WHERE id = $1{}", kAccountColumns,
                                     lock ? tx.ForUpdate() : ""),
                         {user_id});
    if (rows.empty()) return std::nullopt;
    return AccountFrom(rows.front());
}

// Takes no lock, so a state read here may be out of date by the time of a change. Callers that
// change a state put the expected one in the UPDATE's condition.
std::optional<Withdrawal> SelectWithdrawal(SqlTransaction& tx, int64_t id) {
    auto rows = tx.Query(fmt::format("SELECT {} FROM withdrawals WHERE id = $1", kWithdrawalColumns), {id});
    if (rows.empty()) return std::nullopt;
    return WithdrawalFrom(rows.front());
}

// `units` is signed: positive for a reward or a refund, negative for a withdrawal. `balance_after`
// must be the balance the same transaction writes to the account, so that ledger and account
// agree. The reward limits count these rows by kind, reference and day, so what is written here
// also decides later claims.
void AddLedger(SqlTransaction& tx, int64_t user_id, const char* kind, int64_t units, int64_t balance_after,
               const std::string& reference, const std::string& detail, int64_t day, int64_t now) {
    tx.Execute("INSERT INTO ledger (user_id, kind, units, balance_after_units, reference, detail, day, created_at) "
               "VALUES ($1, $2, $3, $4, $5, $6, $7, $8)",
               {user_id, std::string(kind), units, balance_after, reference, detail, day, now});
}

// The first answer of a money request, kept for its replays.
struct StoredAnswer {
    // The text form from ToString, turned back by StatusFromText.
    std::string status;
    int64_t granted_units = 0;
    int64_t balance_units = 0;
    // Unset when the request made no withdrawal, as for claims and refusals; stored as NULL.
    std::optional<int64_t> withdrawal_id;
    std::string fingerprint;
    std::string answer;
};

// Looks up by the full primary key, so there is at most one row. The same key under another kind
// is a different request: a claim and a withdrawal may share a key without meeting.
std::optional<StoredAnswer> FindAnswer(SqlTransaction& tx, int64_t user_id, const char* kind,
                                       const std::string& key) {
    auto rows = tx.Query("SELECT status, granted_units, balance_units, withdrawal_id, fingerprint, answer "
                         "FROM money_requests WHERE user_id = $1 AND kind = $2 AND idem_key = $3",
                         {user_id, std::string(kind), key});
    if (rows.empty()) return std::nullopt;
    const SqlRow& row = rows.front();
    StoredAnswer answer{row.Text(0), row.Int(1), row.Int(2), std::nullopt, row.Text(4), row.Text(5)};
    // Asked for separately because Int reads NULL as 0, which would pass for a withdrawal id.
    if (!row.IsNull(3)) answer.withdrawal_id = row.Int(3);
    return answer;
}

// A plain INSERT: a second answer under the same key breaks the primary key and fails the
// transaction. Callers avoid that by holding the account's lock and calling FindAnswer first.
void StoreAnswer(SqlTransaction& tx, int64_t user_id, const char* kind, const std::string& key,
                 const StoredAnswer& answer, int64_t now) {
    SqlParam withdrawal_id = nullptr;
    if (answer.withdrawal_id) withdrawal_id = *answer.withdrawal_id;
    tx.Execute("INSERT INTO money_requests (user_id, kind, idem_key, status, granted_units, balance_units, "
               "withdrawal_id, created_at, fingerprint, answer) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10)",
               {user_id, std::string(kind), key, answer.status, answer.granted_units, answer.balance_units,
                withdrawal_id, now, answer.fingerprint, answer.answer});
}

// A stored key answers a replay only for the same request; keys stored before fingerprints
// were kept answer any.
bool SameRequest(const StoredAnswer& stored, const std::string& fingerprint) {
    // A request that brings no fingerprint is not compared either. Only two non-empty fingerprints
    // that differ make the key count as reused.
    return stored.fingerprint.empty() || fingerprint.empty() || stored.fingerprint == fingerprint;
}

// Compares the text with ToString of each listed status. The caller lists the outcomes it stores
// as first answers; a new stored outcome must be added to its list, or replays of it throw here.
template <class Status> Status StatusFromText(const std::string& text, std::initializer_list<Status> all) {
    for (Status status : all) {
        if (text == ToString(status)) return status;
    }
    throw StorageError(fmt::format("unknown stored status '{}'", text));
}

void RequireKey(const std::string& key) {
    // All requests without a key would share the key '' and be answered as replays of the
    // account's first one.
    if (key.empty()) throw StorageError("a money request needs an idempotency key");
}

} // namespace

// --- Accounts ---

LoginResult SqlStorage::LoginByDevice(const DeviceLogin& login, int64_t now) {
    // An empty id would put every device without one into a single shared account.
    if (login.device_id.empty()) throw StorageError("login needs a device id");
    return Write<LoginResult>([&](SqlTransaction& tx) {
        // Look first: an INSERT that meets the existing row would still use up an id number.
        bool created = false;
        if (tx.Query("SELECT id FROM accounts WHERE device_id = $1", {login.device_id}).empty()) {
            // RETURNING gives a row only if this statement inserted one. If another login created
            // the account after the SELECT above, the conflict clause inserts nothing, `created`
            // stays false and the login goes on as one to an existing account.
            created = !tx.Query("INSERT INTO accounts (created_at, update_at, login_at, device_id, country, adid, "
                                "app_id, app_version, device_secret_hash) VALUES ($1, $1, $1, $2, $3, $4, $5, $6, $7) "
                                "ON CONFLICT (device_id) DO NOTHING RETURNING id",
                                {now, login.device_id, login.country, login.adid, login.app_id, login.app_version,
                                 login.device_secret_hash})
                           .empty();
        }
        if (!created) {
            // NULLIF turns an empty text into NULL and COALESCE then keeps the stored value: a
            // login with country '' leaves a stored 'DE' alone. `app_id` and the secret's hash are
            // not touched, so a repeated login does not replace the secret set at the first.
            tx.Execute("UPDATE accounts SET login_at = $1, country = COALESCE(NULLIF($2, ''), country), "
                       "adid = COALESCE(NULLIF($3, ''), adid), app_version = COALESCE(NULLIF($4, ''), app_version) "
                       "WHERE device_id = $5",
                       {now, login.country, login.adid, login.app_version, login.device_id});
        }
        auto rows = tx.Query(fmt::format("SELECT {} FROM accounts WHERE device_id = $1", kAccountColumns),
                             {login.device_id});
        // The row exists on both paths by now, so at(0) finds it.
        return LoginResult{AccountFrom(rows.at(0)), created};
    });
}

std::optional<Account> SqlStorage::GetAccount(int64_t user_id) {
    return ReadOne<std::optional<Account>>([&](SqlTransaction& tx) { return SelectAccount(tx, user_id, false); });
}

std::optional<Account> SqlStorage::FindAccountByOpenId(const std::string& openid) {
    // '' stands for unbound, so searching for it would return some account that has no openid at
    // all.
    if (openid.empty()) return std::nullopt;
    return Read<std::optional<Account>>([&](SqlTransaction& tx) -> std::optional<Account> {
        auto rows = tx.Query(fmt::format("SELECT {} FROM accounts WHERE openid = $1 ORDER BY id LIMIT 1",
                                         kAccountColumns),
                             {openid});
        if (rows.empty()) return std::nullopt;
        return AccountFrom(rows.front());
    });
}

std::optional<Account> SqlStorage::FindAccountByDevice(const std::string& device_id) {
    return Read<std::optional<Account>>([&](SqlTransaction& tx) -> std::optional<Account> {
        auto rows = tx.Query(fmt::format("SELECT {} FROM accounts WHERE device_id = $1", kAccountColumns),
                             {device_id});
        if (rows.empty()) return std::nullopt;
        return AccountFrom(rows.front());
    });
}

std::optional<Account> SqlStorage::UpdateAccount(int64_t user_id, const AccountUpdate& update, int64_t now) {
    // An unset field becomes NULL. A field set to "" is a value and empties the column, unlike in
    // LoginByDevice, where an empty text keeps what is stored.
    auto text = [](const std::optional<std::string>& value) -> SqlParam {
        if (value) return *value;
        return nullptr;
    };
    SqlParam device_type = nullptr;
    if (update.device_type) device_type = *update.device_type;
    return Write<std::optional<Account>>([&](SqlTransaction& tx) {
        // Unset fields travel as NULL and keep the stored value.
        tx.Execute("UPDATE accounts SET update_at = $2, name = COALESCE($3, name), "
                   "avatar_url = COALESCE($4, avatar_url), openid = COALESCE($5, openid), "
                   "unionid = COALESCE($6, unionid), app_version = COALESCE($7, app_version), "
                   "did = COALESCE($8, did), device_type = COALESCE($9, device_type), "
                   "af_status = COALESCE($10, af_status) WHERE id = $1",
                   {user_id, now, text(update.name), text(update.avatar_url), text(update.openid),
                    text(update.unionid), text(update.app_version), text(update.did), device_type,
                    text(update.af_status)});
        // For an unknown id the UPDATE changes nothing and this finds no row, so the caller gets
        // nullopt. An openid already held by another account does not get this far: the unique
        // index fails the UPDATE.
        return SelectAccount(tx, user_id, false);
    });
}

bool SqlStorage::ClaimDeviceSecret(int64_t user_id, const std::string& secret_hash) {
    if (secret_hash.empty()) throw StorageError("a device secret needs its hash");
    return Write<bool>([&](SqlTransaction& tx) {
        // The condition on '' lets one claim succeed per account. A later claim, or one for an
        // unknown account, changes no row and returns false, and the stored hash stays.
        return tx.Execute("UPDATE accounts SET device_secret_hash = $2 WHERE id = $1 AND device_secret_hash = ''",
                          {user_id, secret_hash}) == 1;
    });
}

std::optional<Account> SqlStorage::ReplaceDeviceSecret(int64_t user_id, const std::string& device_id,
                                                       const std::string& secret_hash) {
    if (secret_hash.empty()) throw StorageError("a device secret needs its hash");
    return Write<std::optional<Account>>([&](SqlTransaction& tx) {
        // The secret is replaced in any case, while the device id moves only if the new one is not
        // empty and no other account holds it. `device_id` is unique, so without that check a
        // taken id would fail the whole statement and the secret would not change either. The
        // returned account shows which device id it ended up with.
        tx.Execute("UPDATE accounts SET device_secret_hash = $2, device_id = CASE WHEN $3 = '' OR EXISTS "
                   "(SELECT 1 FROM accounts other WHERE other.device_id = $3 AND other.id <> $1) "
                   "THEN device_id ELSE $3 END WHERE id = $1",
                   {user_id, secret_hash, device_id});
        return SelectAccount(tx, user_id, false);
    });
}

std::optional<Account> SqlStorage::BindOpenId(int64_t user_id, const std::string& openid, const std::string& unionid,
                                              const std::string& name, const std::string& avatar_url, int64_t now) {
    return Write<std::optional<Account>>([&](SqlTransaction& tx) {
        // The check and the change are one statement; the unique index settles a race.
        tx.Execute("UPDATE accounts SET update_at = $2, openid = $3, unionid = $4, name = $5, avatar_url = $6 "
                   "WHERE id = $1 AND NOT EXISTS (SELECT 1 FROM accounts other WHERE other.openid = $3 "
                   "AND other.id <> $1)",
                   {user_id, now, openid, unionid, name, avatar_url});
        // If another account holds the openid, the UPDATE matches no row and the account comes
        // back as it was. The caller tells success from refusal by comparing the returned openid
        // with the one it asked for.
        return SelectAccount(tx, user_id, false);
    });
}

// --- Sessions ---

void SqlStorage::CreateSession(int64_t user_id, const std::string& token_hash, int64_t expires_at) {
    // Leaves `app_id` and `sign_key` to the column defaults, 0 and ''. Use the other overload for
    // a session that has them.
    RunWrite([&](SqlTransaction& tx) {
        tx.Execute("INSERT INTO sessions (token_hash, user_id, expires_at) VALUES ($1, $2, $3)",
                   {token_hash, user_id, expires_at});
    });
}

// The new session is not put in the cache here; its first lookup does that.
void SqlStorage::CreateSession(const std::string& token_hash, const SessionRecord& session, int64_t expires_at) {
    RunWrite([&](SqlTransaction& tx) {
        tx.Execute("INSERT INTO sessions (token_hash, user_id, expires_at, app_id, sign_key) VALUES ($1, $2, $3, $4, $5)",
                   {token_hash, session.user_id, expires_at, session.app_id, session.sign_key});
    });
}

// Answers from the cache or, on a miss, from the store, and then keeps what the store held. The
// expiry is read along with the session because the cache must not serve an entry beyond it.
std::optional<SessionRecord> SqlStorage::FindLiveSession(const std::string& token_hash, int64_t now) {
    if (auto cached = CachedSession(token_hash, now)) return cached;
    auto found = ReadOne<std::optional<std::pair<SessionRecord, int64_t>>>(
        [&](SqlTransaction& tx) -> std::optional<std::pair<SessionRecord, int64_t>> {
            // `expires_at > now` means a session is dead in the second it expires. The cache and
            // DeleteExpiredSessions draw the line at the same second.
            auto rows = tx.Query(
                "SELECT user_id, app_id, sign_key, expires_at FROM sessions WHERE token_hash = $1 AND expires_at > $2",
                {token_hash, now});
            if (rows.empty()) return std::nullopt;
            const auto& row = rows.front();
            return std::pair{SessionRecord{row.Int(0), row.Int(1), row.Text(2)}, row.Int(3)};
        });
    // A miss is not remembered, so an unknown token costs a read of the store each time.
    if (!found) return std::nullopt;
    // Trust counts from the caller's `now`, the same value the query compared the expiry with.
    if (session_cache_) session_cache_->Remember(token_hash, found->first, found->second, now);
    return found->first;
}

std::optional<int64_t> SqlStorage::FindSession(const std::string& token_hash, int64_t now) {
    auto session = FindLiveSession(token_hash, now);
    if (!session) return std::nullopt;
    return session->user_id;
}

void SqlStorage::DeleteSessionsOf(int64_t user_id) {
    RunWrite([&](SqlTransaction& tx) { tx.Execute("DELETE FROM sessions WHERE user_id = $1", {user_id}); });
    // After the rows, not before: in the other order a lookup in between could still read a row
    // and put it back in the cache.
    if (session_cache_) session_cache_->ForgetUser(user_id);
}

int64_t SqlStorage::CountLiveSessions(int64_t now) {
    return ReadOne<int64_t>([&](SqlTransaction& tx) {
        return tx.Query("SELECT COUNT(*) FROM sessions WHERE expires_at > $1", {now}).at(0).Int(0);
    });
}

std::optional<SessionRecord> SqlStorage::CachedSession(const std::string& token_hash, int64_t now) {
    if (!session_cache_) return std::nullopt;
    auto cached = session_cache_->FindRecord(token_hash, now);
    // Refreshes are driven by hits alone: there is no timer, and while nobody is served from the
    // cache none runs. `cached` is the caller's own copy, so it stays as it is whatever the
    // refresh does to the entry.
    if (cached) RefreshCachedSessions(now);
    return cached;
}

void SqlStorage::RefreshCachedSessions(int64_t now) {
    // From here on the claim is held, and each way out must end it with EndRefresh, or no later
    // refresh could begin.
    if (!session_cache_->BeginRefresh(now)) return;
    // Shared between the work and its completion, which run after this function has returned. The
    // list must also outlive the statements, since its texts are bound by reference.
    auto due = std::make_shared<const std::vector<std::string>>(session_cache_->TakeDue(now));
    if (due->empty()) return session_cache_->EndRefresh();
    auto found = std::make_shared<std::vector<SessionCache::Found>>();
    // A read, queued where writes are: it must not hold the caller (a network thread), and the
    // writers are the store's threads that never wait for a caller. The sessions go in lists
    // of a fixed length, the last one filled up with its own first token, so one prepared
    // statement serves every list.
    constexpr size_t kPerStatement = 64;
    // Built once: $1 is the time and the token hashes take $2 to $65.
    static const std::string kSelect = [] {
        std::string sql =
            "SELECT token_hash, user_id, app_id, sign_key, expires_at FROM sessions WHERE expires_at > $1 AND token_hash IN (";
        for (size_t i = 0; i < kPerStatement; ++i) sql += (i ? ", $" : "$") + std::to_string(i + 2);
        return sql + ")";
    }();
    RunWriteAsync(
        [due, found, now](SqlTransaction& tx) {
            found->clear();  // a transaction run again starts over
            // With 70 tokens due, the first statement takes 0 to 63. The second starts at 64,
            // takes 64 to 69 and fills its other 58 places with token 64 again. IN ignores the
            // repeats, so a session still comes back once.
            for (size_t first = 0; first < due->size(); first += kPerStatement) {
                SqlParams params{now};
                for (size_t i = 0; i < kPerStatement; ++i) {
                    const size_t at = first + i < due->size() ? first + i : first;
                    params.emplace_back(SqlTextRef{(*due)[at]});
                }
                for (const SqlRow& row : tx.Query(kSelect, params)) {
                    // The cells follow the column order of kSelect. An expired session is filtered
                    // out by the query and so missing here, which makes Confirm drop it.
                    found->push_back({row.Text(0), SessionRecord{row.Int(1), row.Int(2), row.Text(3)}, row.Int(4)});
                }
            }
        },
        [this, due, found, now](std::exception_ptr error) {
            // A failed read confirms nothing: the entries run out and their sessions are read again.
            if (!error) session_cache_->Confirm(*due, *found, now);
            // Runs after a failed read too, and after Confirm rather than before it, so that the
            // next refresh cannot overlap this one.
            session_cache_->EndRefresh();
        });
}

void SqlStorage::EnableSessionCache(size_t entries, int64_t ttl_seconds) {
    // A count or a ttl of zero or less turns the cache off: the pointer is null and each lookup
    // reads the store. Calling this again starts with an empty cache.
    session_cache_ = ttl_seconds > 0 && entries > 0 ? std::make_unique<SessionCache>(entries, ttl_seconds) : nullptr;
}

int64_t SqlStorage::DeleteExpiredSessions(int64_t now) {
    // Returns how many rows were deleted. The cache is left alone, because it compares the expiry
    // itself on each lookup.
    return Write<int64_t>(
        [&](SqlTransaction& tx) { return tx.Execute("DELETE FROM sessions WHERE expires_at <= $1", {now}); });
}

// --- Records ---

namespace {

constexpr std::string_view kInsertRequestId =
    "INSERT INTO request_ids (token_hash, request_id, seen_at) VALUES ($1, $2, $3) "
    "ON CONFLICT (token_hash, request_id) DO NOTHING";

// Remembers the request id in the transaction; RequestIdUsed when the session has it.
void RememberIn(SqlTransaction& tx, const RequestIdUse& id) {
    // No row inserted means the session has used this id before. The exception leaves the caller's
    // work at once, so a save placed after this call does not run.
    if (tx.Execute(kInsertRequestId, {id.token_hash, id.request_id, id.stamped_at}) == 0) throw RequestIdUsed();
}

// Keys and values are bound by reference, so `entries` must stay alive and unchanged until the
// last Execute has returned. An empty list does nothing.
void UpsertUserData(SqlTransaction& tx, int64_t user_id, const std::vector<UserDataEntry>& entries, int64_t now) {
    for (const UserDataEntry& entry : entries) {
        tx.Execute(kUpsertUserData, {user_id, SqlTextRef{entry.key}, SqlTextRef{entry.value}, now});
    }
}

} // namespace

void SqlStorage::SaveUserDataEntries(int64_t user_id, const std::vector<UserDataEntry>& entries, int64_t now) {
    auto work = [&](SqlTransaction& tx) { UpsertUserData(tx, user_id, entries, now); };
    // One entry, the usual save, is one upsert: it needs no transaction around it.
    if (entries.size() == 1) return RunWriteStatement(work);
    // Several entries share one transaction, so they are saved together or not at all.
    RunWrite(work);
}

void SqlStorage::SaveUserDataEntriesAsync(int64_t user_id, std::vector<UserDataEntry> entries, int64_t now,
                                          WriteDone done) {
    // Read before `entries` is moved into the work; afterwards its size would say nothing.
    const bool one = entries.size() == 1;
    // The work owns its entries because it runs after this call has returned and binds their texts
    // by reference.
    Work work = [user_id, entries = std::move(entries), now](SqlTransaction& tx) {
        UpsertUserData(tx, user_id, entries, now);
    };
    if (one) return RunWriteStatementAsync(std::move(work), std::move(done));
    RunWriteAsync(std::move(work), std::move(done));
}

void SqlStorage::SaveUserDataEntriesOnce(const RequestIdUse& id, int64_t user_id,
                                         const std::vector<UserDataEntry>& entries, int64_t now) {
    // With one entry, and a backend for which WritesThroughWith holds, the id and the record go in
    // a single statement that needs no transaction around it. A count of zero changed rows then
    // means the id was used already.
    if (entries.size() == 1 && WritesThroughWith()) {
        return RunWriteStatement([&](SqlTransaction& tx) {
            const UserDataEntry& entry = entries.front();
            if (tx.Execute(kUpsertUserDataOnce, {user_id, entry.key, SqlTextRef{entry.value}, now, id.token_hash, id.request_id,
                                          id.stamped_at}) == 0) {
                throw RequestIdUsed();
            }
        });
    }
    // The id goes first: if it was used, RememberIn throws before a record is touched. Both being
    // in one transaction, a failed save does not use up the id, and the client can send the
    // request again.
    RunWrite([&](SqlTransaction& tx) {
        RememberIn(tx, id);
        UpsertUserData(tx, user_id, entries, now);
    });
}

void SqlStorage::SaveUserDataEntriesOnceAsync(RequestIdUse id, int64_t user_id, std::vector<UserDataEntry> entries,
                                              int64_t now, WriteDone done) {
    if (entries.size() == 1 && WritesThroughWith()) {
        // The work takes over the id and the single entry, since it runs after this call has
        // returned. Everything after `entry.key` in the parameters must stay in the order the
        // statement numbers them.
        Work work = [id = std::move(id), user_id, entry = std::move(entries.front()), now](SqlTransaction& tx) {
            if (tx.Execute(kUpsertUserDataOnce, {user_id, entry.key, SqlTextRef{entry.value}, now, id.token_hash, id.request_id,
                                          id.stamped_at}) == 0) {
                throw RequestIdUsed();
            }
        };
        return RunWriteStatementAsync(std::move(work), std::move(done));
    }
    // Elsewhere the id's insert joins the save's own transaction (on SQLite its writer's group).
    Work work = [id = std::move(id), user_id, entries = std::move(entries), now](SqlTransaction& tx) {
        RememberIn(tx, id);
        UpsertUserData(tx, user_id, entries, now);
    };
    // A used id surfaces as RequestIdUsed thrown from the work, as in the blocking version, so
    // `done` has to tell that case from other errors.
    RunWriteAsync(std::move(work), std::move(done));
}

std::vector<UserDataEntry> SqlStorage::GetUserData(int64_t user_id, const std::vector<std::string>& keys) {
    return Read<std::vector<UserDataEntry>>([&](SqlTransaction& tx) {
        std::vector<UserDataEntry> entries;
        // One query per key inside one read. The answer follows the order of `keys`, and a key
        // without a record is left out, so the caller must match by key and not by position.
        for (const std::string& key : keys) {
            auto rows = tx.Query("SELECT data_value FROM user_data WHERE user_id = $1 AND data_key = $2",
                                 {user_id, key});
            if (!rows.empty()) entries.push_back({key, rows.front().Text(0)});
        }
        return entries;
    });
}

void SqlStorage::SaveCache(int64_t user_id, const std::string& table, int64_t hour, const std::string& value,
                           int64_t now) {
    // There is one row per user and table; a later save replaces value, hour and time together.
    RunWrite([&](SqlTransaction& tx) {
        tx.Execute("INSERT INTO caches (user_id, table_name, cache_value, reset_hour, written_at) "
                   "VALUES ($1, $2, $3, $4, $5) ON CONFLICT (user_id, table_name) DO UPDATE SET "
                   "cache_value = excluded.cache_value, reset_hour = excluded.reset_hour, "
                   "written_at = excluded.written_at",
                   {user_id, table, value, hour, now});
    });
}

std::optional<CacheEntry> SqlStorage::GetCache(int64_t user_id, const std::string& table) {
    return ReadOne<std::optional<CacheEntry>>([&](SqlTransaction& tx) -> std::optional<CacheEntry> {
        auto rows = tx.Query("SELECT cache_value, reset_hour, written_at FROM caches "
                             "WHERE user_id = $1 AND table_name = $2",
                             {user_id, table});
        if (rows.empty()) return std::nullopt;
        // `reset_hour` is handed back as stored and not compared with the current hour, so whether
        // the entry is still fresh is for the caller to decide.
        return CacheEntry{rows.front().Text(0), rows.front().Int(1), rows.front().Int(2)};
    });
}

int64_t SqlStorage::ResetUser(int64_t user_id) {
    return Write<int64_t>([&](SqlTransaction& tx) {
        // Returns the rows deleted from both tables together. The account, its money, ledger,
        // sessions and check-ins stay.
        return tx.Execute("DELETE FROM user_data WHERE user_id = $1", {user_id}) +
               tx.Execute("DELETE FROM caches WHERE user_id = $1", {user_id});
    });
}

// --- Money ---

std::optional<StoredMoneyAnswer> SqlStorage::FindMoneyAnswer(int64_t user_id, const std::string& kind,
                                                             const std::string& idempotency_key) {
    // A look without the account's lock. It does not compare fingerprints but returns the stored
    // one for the caller to check. No answer found does not prove the key unused, since a request
    // may be running just then; the binding check is the one made under the lock in ClaimReward
    // and CreateWithdrawal.
    return Read<std::optional<StoredMoneyAnswer>>([&](SqlTransaction& tx) -> std::optional<StoredMoneyAnswer> {
        auto stored = FindAnswer(tx, user_id, kind.c_str(), idempotency_key);
        if (!stored) return std::nullopt;
        return StoredMoneyAnswer{stored->status, stored->fingerprint, stored->answer};
    });
}

// Grants a reward at most once per key. After the lock and the replay check, `result` starts as
// granted and each limit may turn it into a refusal, after which the later checks are skipped. A
// grant then updates the account and the ledger, and the outcome is stored under the key, refusals
// included. A key refused today therefore gets the same refusal tomorrow; a new attempt needs a
// new key.
ClaimResult SqlStorage::ClaimReward(const ClaimRequest& request) {
    RequireKey(request.idempotency_key);
    if (request.units < 0) throw StorageError("a reward cannot be negative");
    return Write<ClaimResult>([&](SqlTransaction& tx) {
        // The account row lock serializes every money operation of this account.
        auto account = SelectAccount(tx, request.user_id, true);
        // Returned without storing an answer, which would need an account row to refer to.
        if (!account) return ClaimResult{ClaimStatus::no_account, ClaimStatus::no_account, 0, 0, {}};
        if (auto stored = FindAnswer(tx, request.user_id, "claim", request.idempotency_key)) {
            if (!SameRequest(*stored, request.fingerprint)) {
                // The stored answer stays as it is, and a replay of the original request still
                // gets it.
                return ClaimResult{ClaimStatus::key_reused, ClaimStatus::key_reused, 0, account->money_units, {}};
            }
            // These are the outcomes stored further down. `ad_pending` is left out because it
            // returns before StoreAnswer.
            auto first = StatusFromText(stored->status, {ClaimStatus::granted, ClaimStatus::daily_limit,
                                                         ClaimStatus::lifetime_limit, ClaimStatus::day_budget,
                                                         ClaimStatus::ad_invalid});
            // Units and balance are those of the first answer, not today's. Nothing is paid again.
            return ClaimResult{ClaimStatus::replayed, first, stored->granted_units, stored->balance_units,
                               stored->answer};
        }
        const std::string reference = std::to_string(request.reward_id);
        // The daily figures on the account belong to `daily_day`. On any other day they count as 0
        // and are overwritten by the next grant, so no job has to reset them.
        const bool same_day = account->daily_day == request.day;
        ClaimResult result{ClaimStatus::granted, ClaimStatus::granted, request.units,
                           account->money_units + request.units, {}};
        auto refuse = [&](ClaimStatus status) { result = ClaimResult{status, status, 0, account->money_units, {}}; };
        if (request.max_per_life) {
            // Counts ledger rows, hence granted claims only; refused ones do not use up the limit.
            // With a maximum of 3, the claim that finds 3 rows is refused.
            auto count = tx.Query("SELECT COUNT(*) FROM ledger WHERE user_id = $1 AND kind = 'reward' "
                                  "AND reference = $2",
                                  {request.user_id, reference});
            if (count.at(0).Int(0) >= *request.max_per_life) refuse(ClaimStatus::lifetime_limit);
        }
        if (result.status == ClaimStatus::granted && request.max_per_day) {
            auto count = tx.Query("SELECT COUNT(*) FROM ledger WHERE user_id = $1 AND kind = 'reward' "
                                  "AND reference = $2 AND day = $3",
                                  {request.user_id, reference, request.day});
            if (count.at(0).Int(0) >= *request.max_per_day) refuse(ClaimStatus::daily_limit);
        }
        if (result.status == ClaimStatus::granted && request.day_budget_units) {
            const int64_t spent = same_day ? account->daily_amount_units : 0;
            // The budget may be reached exactly: with 100 allowed and 80 spent, a reward of 20
            // passes and one of 21 is refused.
            if (spent + request.units > *request.day_budget_units) refuse(ClaimStatus::day_budget);
        }
        // Last of the checks, because it spends an impression. Placed earlier, a claim then
        // refused by a limit would have used up the player's view for nothing.
        if (result.status == ClaimStatus::granted && request.ad_view_id) {
            switch (UseAdView(tx, request.user_id, *request.ad_view_id, request.idempotency_key, request.now)) {
            case AdViewUse::used: break;
            // Not stored as the first answer: the view's callback may still arrive.
            case AdViewUse::pending: return ClaimResult{ClaimStatus::ad_pending, ClaimStatus::ad_pending, 0,
                                                        account->money_units, {}};
            case AdViewUse::invalid:
                // Unlike the pending case this goes on to StoreAnswer, so replays are told the
                // same without looking at the impressions again.
                result = ClaimResult{ClaimStatus::ad_invalid, ClaimStatus::ad_invalid, 0, account->money_units, {}};
                break;
            }
        }
        if (result.status == ClaimStatus::granted) {
            // The balance is written as a computed value, which is correct only because the row
            // has been locked since it was read. The day's figures restart on a new day: after 5
            // claims yesterday, today's first writes a count of 1 and its own units.
            tx.Execute("UPDATE accounts SET money_units = $2, total_money_units = total_money_units + $3, "
                       "daily_day = $4, daily_count = $5, daily_amount_units = $6 WHERE id = $1",
                       {request.user_id, result.balance_units, request.units, request.day,
                        (same_day ? account->daily_count : 0) + 1,
                        (same_day ? account->daily_amount_units : 0) + request.units});
            AddLedger(tx, request.user_id, "reward", request.units, result.balance_units, reference, request.type,
                      request.day, request.now);
        }
        if (request.answer) {
            // Read again so that the answer is built from the account as this claim leaves it. The
            // callback runs inside the transaction and may be called again if that is repeated, so
            // it should have no effects of its own.
            auto after = SelectAccount(tx, request.user_id, false);
            result.answer = request.answer(result, after.value_or(*account));
        }
        StoreAnswer(tx, request.user_id, "claim", request.idempotency_key,
                    {ToString(result.status), result.granted_units, result.balance_units, std::nullopt,
                     request.fingerprint, result.answer},
                    request.now);
        return result;
    });
}

// Creates a withdrawal at most once per key. It follows the steps of ClaimReward, but here each
// check returns at once through `refuse`, so the first failing check names the outcome: balance,
// tier, order of tiers, then daily cap. A withdrawal that passes is inserted, debited if asked
// for, and noted in the ledger. What gets past the key check is stored by `finish`, refusals
// included.
WithdrawalResult SqlStorage::CreateWithdrawal(const WithdrawalRequest& request) {
    RequireKey(request.idempotency_key);
    if (request.units <= 0) throw StorageError("a withdrawal must be positive");
    return Write<WithdrawalResult>([&](SqlTransaction& tx) {
        auto account = SelectAccount(tx, request.user_id, true);
        if (!account) return WithdrawalResult{WithdrawalStatus::no_account, WithdrawalStatus::no_account, {}, 0, {}};
        if (auto stored = FindAnswer(tx, request.user_id, "withdrawal", request.idempotency_key)) {
            if (!SameRequest(*stored, request.fingerprint)) {
                return WithdrawalResult{WithdrawalStatus::key_reused, WithdrawalStatus::key_reused, {},
                                        account->money_units, {}};
            }
            auto first = StatusFromText(stored->status,
                                        {WithdrawalStatus::created, WithdrawalStatus::insufficient_balance,
                                         WithdrawalStatus::daily_limit, WithdrawalStatus::tier_used,
                                         WithdrawalStatus::out_of_order});
            std::optional<Withdrawal> row;
            // The row is read afresh, so a replay shows the withdrawal's present state, perhaps
            // paid by now, next to the balance and answer of the first time.
            if (stored->withdrawal_id) row = SelectWithdrawal(tx, *stored->withdrawal_id);
            return WithdrawalResult{WithdrawalStatus::replayed, first, row, stored->balance_units, stored->answer};
        }

        // The common way out once the key is known to be new. Returning without it would leave the
        // key unanswered, and a replay would then be worked through as a new request.
        auto finish = [&](WithdrawalResult result, std::optional<int64_t> id) {
            if (request.answer) {
                auto after = SelectAccount(tx, request.user_id, false);
                result.answer = request.answer(result, after.value_or(*account));
            }
            StoreAnswer(tx, request.user_id, "withdrawal", request.idempotency_key,
                        {ToString(result.status), 0, result.balance_units, id, request.fingerprint, result.answer},
                        request.now);
            return result;
        };
        auto refuse = [&](WithdrawalStatus status) {
            // The balance reported is the one read under the lock, as a refusal changes nothing.
            return finish(WithdrawalResult{status, status, {}, account->money_units, {}}, std::nullopt);
        };
        // Without `debit_balance` the balance is neither checked here nor reduced below.
        if (request.debit_balance && account->money_units < request.units) {
            return refuse(WithdrawalStatus::insufficient_balance);
        }
        // Rejected withdrawals were refunded, so they neither use up a tier nor count on the day.
        auto tierUsed = [&](const std::string& key) {
            // State 3 is a rejected withdrawal. Any other state counts, also one not yet paid, so
            // a tier is taken as soon as it is asked for.
            return !tx.Query("SELECT id FROM withdrawals WHERE user_id = $1 AND tier_key = $2 AND status <> 3",
                             {request.user_id, key})
                        .empty();
        };
        std::string tier_key = request.tier_key;
        // A list of candidates replaces the request's own `tier_key`: the first unused one is
        // taken, so the order of the list is the order of preference. With candidates a and b and
        // a used, b is stored. Once-per-tier then holds for the list whatever `once_per_tier`
        // says.
        if (!request.tier_candidates.empty()) {
            tier_key.clear();
            for (const std::string& candidate : request.tier_candidates) {
                if (!tierUsed(candidate)) {
                    tier_key = candidate;
                    break;
                }
            }
            if (tier_key.empty()) return refuse(WithdrawalStatus::tier_used);
        } else if (request.once_per_tier && tierUsed(tier_key)) {
            return refuse(WithdrawalStatus::tier_used);
        }
        // Each earlier tier needs a withdrawal that was not rejected; it need not have been paid.
        // One missing tier is enough to refuse.
        for (const std::string& earlier : request.earlier_tier_keys) {
            if (tx.Query("SELECT id FROM withdrawals WHERE user_id = $1 AND tier_key = $2 AND status <> 3",
                         {request.user_id, earlier})
                    .empty()) {
                return refuse(WithdrawalStatus::out_of_order);
            }
        }
        // The cap is per withdrawal type: check-in payouts do not use up a tier's daily slot.
        if (request.max_per_day) {
            auto count = tx.Query("SELECT COUNT(*) FROM withdrawals WHERE user_id = $1 AND day = $2 AND wd_type = $3 "
                                  "AND status <> 3",
                                  {request.user_id, request.day, request.wd_type});
            // The new withdrawal is not inserted yet, so the comparison includes equality: with a
            // cap of 1, one withdrawal found refuses the next.
            if (count.at(0).Int(0) >= *request.max_per_day) return refuse(WithdrawalStatus::daily_limit);
        }

        const int64_t debited = request.debit_balance ? request.units : 0;
        // From a balance of 100, a withdrawal of 30 leaves 70 and records 30 as debited. Without
        // the debit it records 0 and leaves 100.
        const int64_t balance = account->money_units - debited;
        // The application comes from the account, not from the request. `debited_units` is kept
        // beside `units` because RejectWithdrawal must know what was really taken.
        auto inserted = tx.Query("INSERT INTO withdrawals (user_id, app_id, wd_type, units, debited_units, "
                                 "balance_after_units, tier_key, day, status, created_at, updated_at) "
                                 "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, 1, $9, $9) RETURNING id",
                                 {request.user_id, account->app_id, request.wd_type, request.units, debited, balance,
                                  tier_key, request.day, request.now});
        const int64_t id = inserted.at(0).Int(0);
        // The money leaves the balance when the withdrawal is created, not when it is paid, so the
        // same units cannot be asked for twice. This comes after the INSERT because the ledger
        // line refers to the new id.
        if (debited > 0) {
            tx.Execute("UPDATE accounts SET money_units = $2 WHERE id = $1", {request.user_id, balance});
            AddLedger(tx, request.user_id, "withdrawal", -debited, balance, std::to_string(id),
                      std::to_string(request.wd_type), request.day, request.now);
        }
        return finish(WithdrawalResult{WithdrawalStatus::created, WithdrawalStatus::created, SelectWithdrawal(tx, id),
                                       balance, {}},
                      id);
    });
}

std::vector<Withdrawal> SqlStorage::ListWithdrawals(int64_t user_id) {
    return Read<std::vector<Withdrawal>>([&](SqlTransaction& tx) {
        std::vector<Withdrawal> list;
        // Newest first, while ListAllWithdrawals gives the oldest first.
        for (const SqlRow& row : tx.Query(fmt::format("SELECT {} FROM withdrawals WHERE user_id = $1 ORDER BY id DESC",
                                                      kWithdrawalColumns),
                                          {user_id})) {
            list.push_back(WithdrawalFrom(row));
        }
        return list;
    });
}

std::vector<Withdrawal> SqlStorage::ListAllWithdrawals(std::optional<WithdrawalState> state) {
    return Read<std::vector<Withdrawal>>([&](SqlTransaction& tx) {
        // Without a state the whole table is returned, with no limit on the number of rows.
        std::vector<SqlRow> rows =
            state ? tx.Query(fmt::format("SELECT {} FROM withdrawals WHERE status = $1 ORDER BY id", kWithdrawalColumns),
                             {static_cast<int64_t>(*state)})
                  : tx.Query(fmt::format("SELECT {} FROM withdrawals ORDER BY id", kWithdrawalColumns), {});
        std::vector<Withdrawal> list;
        for (const SqlRow& row : rows) list.push_back(WithdrawalFrom(row));
        return list;
    });
}

std::optional<Withdrawal> SqlStorage::GetWithdrawal(int64_t id) {
    return Read<std::optional<Withdrawal>>([&](SqlTransaction& tx) { return SelectWithdrawal(tx, id); });
}

// Moves a withdrawal to `to` if it is in one of the `from` states. The balance is not touched, so
// a move that has to return money cannot use this; see RejectWithdrawal.
TransitionResult SqlStorage::MoveWithdrawal(int64_t id, std::initializer_list<WithdrawalState> from,
                                            WithdrawalState to, int64_t now) {
    return Write<TransitionResult>([&](SqlTransaction& tx) {
        // The status condition makes the change atomic: only one of two racing operators wins.
        int64_t changed = 0;
        // One UPDATE per allowed state, tried in the given order and stopped at the first that
        // changes the row, so the row is changed at most once.
        for (WithdrawalState state : from) {
            if (changed) break;
            changed = tx.Execute("UPDATE withdrawals SET status = $2, updated_at = $3 WHERE id = $1 AND status = $4",
                                 {id, static_cast<int64_t>(to), now, static_cast<int64_t>(state)});
        }
        auto row = SelectWithdrawal(tx, id);
        if (!row) return TransitionResult{TransitionStatus::not_found, std::nullopt};
        // `not_pending` means that the withdrawal exists but was in none of the `from` states. The
        // row returned with it shows the state it is in.
        return TransitionResult{changed ? TransitionStatus::changed : TransitionStatus::not_pending, row};
    });
}

TransitionResult SqlStorage::ApproveWithdrawal(int64_t id, int64_t now) {
    return MoveWithdrawal(id, {WithdrawalState::pending}, WithdrawalState::approved, now);
}

TransitionResult SqlStorage::BeginPayout(int64_t id, int64_t now) {
    // Of several callers one gets `changed`, and that one alone may go on to pay. The others get
    // `not_pending` and must not.
    return MoveWithdrawal(id, {WithdrawalState::approved}, WithdrawalState::paying, now);
}

TransitionResult SqlStorage::EndPayoutUnpaid(int64_t id, int64_t now) {
    // Takes the withdrawal back to approved, so BeginPayout can claim it again. The units stay
    // debited.
    return MoveWithdrawal(id, {WithdrawalState::paying}, WithdrawalState::approved, now);
}

TransitionResult SqlStorage::PayWithdrawal(int64_t id, int64_t now) {
    // Approved is accepted as well, so a withdrawal can be marked as paid without BeginPayout.
    return MoveWithdrawal(id, {WithdrawalState::paying, WithdrawalState::approved}, WithdrawalState::paid, now);
}

// Rejects a withdrawal and gives back what it took, in one transaction. The refund depends on the
// UPDATE having changed the row, so a repeated or racing rejection returns `not_pending` and does
// not refund twice.
TransitionResult SqlStorage::RejectWithdrawal(int64_t id, int64_t now) {
    return Write<TransitionResult>([&](SqlTransaction& tx) {
        // Read only to learn whose account to lock and what was debited. The state seen here is
        // not relied on; the UPDATE below checks it again.
        auto before = SelectWithdrawal(tx, id);
        if (!before) return TransitionResult{TransitionStatus::not_found, std::nullopt};
        // Lock the account first, in the same order as the other money operations.
        auto account = SelectAccount(tx, before->user_id, true);
        if (!account) throw StorageError(fmt::format("withdrawal {} belongs to no account", id));
        // The condition names the two states that can still be rejected. From any other nothing
        // changes and no money moves.
        int64_t changed = tx.Execute("UPDATE withdrawals SET status = 3, updated_at = $2 WHERE id = $1 "
                                     "AND status IN (1, 4)",
                                     {id, now});
        if (!changed) return TransitionResult{TransitionStatus::not_pending, SelectWithdrawal(tx, id)};
        // Gives back `debited_units`, not `units`: a withdrawal made without a debit has nothing
        // to return and gets no ledger line.
        if (before->debited_units > 0) {
            // Added to the balance as it is now, which may have changed since the withdrawal was
            // made. `total_money_units` is left alone, because a refund is not earned anew. The
            // ledger line carries the day of the withdrawal, with `now` as its time.
            auto balance = tx.Query("UPDATE accounts SET money_units = money_units + $2 WHERE id = $1 "
                                    "RETURNING money_units",
                                    {before->user_id, before->debited_units});
            AddLedger(tx, before->user_id, "refund", before->debited_units, balance.at(0).Int(0), std::to_string(id),
                      std::to_string(before->wd_type), before->day, now);
        }
        return TransitionResult{TransitionStatus::changed, SelectWithdrawal(tx, id)};
    });
}

std::vector<LedgerEntry> SqlStorage::Ledger(int64_t user_id) {
    return Read<std::vector<LedgerEntry>>([&](SqlTransaction& tx) {
        std::vector<LedgerEntry> entries;
        for (const SqlRow& row : tx.Query("SELECT id, user_id, kind, units, balance_after_units, reference, detail, "
                                          "day, created_at FROM ledger WHERE user_id = $1 ORDER BY id",
                                          {user_id})) {
            entries.push_back({row.Int(0), row.Int(1), row.Text(2), row.Int(3), row.Int(4), row.Text(5), row.Text(6),
                               row.Int(7), row.Int(8)});
        }
        return entries;
    });
}

// --- Check-in ---

CheckIn SqlStorage::RecordCheckIn(int64_t user_id, int64_t day, int64_t now) {
    // Keeps one row per user with the length of the current streak. The row is read with the
    // backend's lock, so two check-ins of a user with an existing row follow each other and the
    // second sees the first one's day.
    return Write<CheckIn>([&](SqlTransaction& tx) {
        auto rows = tx.Query(fmt::format("SELECT days, last_day, created_at, updated_at FROM checkins "
                                         "WHERE user_id = $1{}",
                                         tx.ForUpdate()),
                             {user_id});
        if (rows.empty()) {
            tx.Execute("INSERT INTO checkins (user_id, days, last_day, created_at, updated_at) "
                       "VALUES ($1, 1, $2, $3, $3)",
                       {user_id, day, now});
            return CheckIn{1, day, now, now};
        }
        const SqlRow& row = rows.front();
        CheckIn current{row.Int(0), row.Int(1), row.Int(2), row.Int(3)};
        // A repeat of the latest day (or an earlier one) changes nothing.
        if (day <= current.last_day) return current;
        // After day 10 with a streak of 4, day 11 makes it 5, while day 12 or later starts again
        // at 1.
        const int64_t days = day == current.last_day + 1 ? current.days + 1 : 1;
        tx.Execute("UPDATE checkins SET days = $2, last_day = $3, updated_at = $4 WHERE user_id = $1",
                   {user_id, days, day, now});
        // `created_at` stays the time of the first check-in ever, also when the streak restarts.
        return CheckIn{days, day, current.created_at, now};
    });
}

CheckIn SqlStorage::GetCheckIn(int64_t user_id, int64_t day) {
    return Read<CheckIn>([&](SqlTransaction& tx) {
        auto rows = tx.Query("SELECT days, last_day, created_at, updated_at FROM checkins WHERE user_id = $1",
                             {user_id});
        if (rows.empty()) return CheckIn{};
        CheckIn current{rows.front().Int(0), rows.front().Int(1), rows.front().Int(2), rows.front().Int(3)};
        // The streak is broken once a whole day passed without a check-in.
        if (current.last_day < day - 1) current.days = 0;
        // With the last check-in on day 10, day 11 still shows the streak and day 12 shows 0. Only
        // the returned copy is changed; the stored row waits for RecordCheckIn.
        return current;
    });
}

// --- Configuration payloads ---

std::optional<std::string> SqlStorage::GetConfigPayload(const std::string& key) {
    return ReadOne<std::optional<std::string>>([&](SqlTransaction& tx) -> std::optional<std::string> {
        auto rows = tx.Query("SELECT payload FROM config_payloads WHERE config_key = $1", {key});
        // A missing key gives nullopt, which differs from a payload stored as an empty text.
        if (rows.empty()) return std::nullopt;
        return rows.front().Text(0);
    });
}

void SqlStorage::SetConfigPayload(const std::string& key, const std::string& json_text) {
    RunWrite([&](SqlTransaction& tx) {
        // The text is stored as given and not parsed, so a caller that needs valid JSON has to
        // check it before.
        tx.Execute("INSERT INTO config_payloads (config_key, payload) VALUES ($1, $2) "
                   "ON CONFLICT (config_key) DO UPDATE SET payload = excluded.payload",
                   {key, json_text});
    });
}

// --- Request ids ---

void SqlStorage::RememberRequestId(const RequestIdUse& id) {
    // For requests that save nothing else: one insert is atomic by itself and needs no
    // transaction. Throws RequestIdUsed if the session has used the id.
    RunWriteStatement([&](SqlTransaction& tx) { RememberIn(tx, id); });
}

void SqlStorage::RememberRequestIdAsync(RequestIdUse id, WriteDone done) {
    // The work owns the id because it runs after this call has returned.
    RunWriteStatementAsync([id = std::move(id)](SqlTransaction& tx) { RememberIn(tx, id); }, std::move(done));
}

int64_t SqlStorage::DeleteRequestIdsBefore(int64_t stamped_before) {
    return Write<int64_t>([&](SqlTransaction& tx) {
        // An id deleted here would be accepted again, so the cutoff must lie before any stamp a
        // request may still carry.
        return tx.Execute("DELETE FROM request_ids WHERE seen_at < $1", {stamped_before});
    });
}

// --- Rate limits ---

bool SqlStorage::RateLimitHit(const std::string& bucket, int64_t window_start, int64_t limit) {
    // Needed because the INSERT below does not look at the limit: the first hit of a window would
    // pass even with a limit of 0.
    if (limit <= 0) return false;
    return Write<bool>([&](SqlTransaction& tx) {
        // One statement counts and checks, so concurrent hits cannot both take the last slot.
        auto rows = tx.Query("INSERT INTO rate_limits (bucket, window_start, hits) VALUES ($1, $2, 1) "
                             "ON CONFLICT (bucket, window_start) DO UPDATE SET hits = rate_limits.hits + 1 "
                             "WHERE rate_limits.hits < $3 RETURNING hits",
                             {bucket, window_start, limit});
        // A row comes back only if the hit was counted. With a limit of 3, hits 1 to 3 return a
        // row; the fourth fails the WHERE, returns none and leaves the count at 3.
        return !rows.empty();
    });
}

int64_t SqlStorage::DeleteRateLimitsBefore(int64_t window_start) {
    return Write<int64_t>([&](SqlTransaction& tx) {
        // A window whose counter is deleted starts again at 1, so pass a time no later than the
        // start of the windows still running.
        return tx.Execute("DELETE FROM rate_limits WHERE window_start < $1", {window_start});
    });
}

} // namespace server
