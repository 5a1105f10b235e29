/*
 * Creates the tables of a new store and brings an older one up to the current version.
 * CreateSchema runs the version 1 statements, reads the recorded version, refuses a newer store
 * and then applies the missing migrations one by one, recording the version after each. It works
 * in the caller's transaction, so a failure part way leaves it to that transaction to undo the
 * steps.
 */
#include "SqlSchema.h"

#include <fmt/format.h>

namespace server {

// These statements run on each CreateSchema, also against a store that has the tables already,
// where IF NOT EXISTS skips them. A column added here would therefore never reach an existing
// table; it belongs in a new migration. `accounts` comes before the tables that reference it.
std::vector<std::string> SchemaStatements(std::string_view id_column) {
    // Only the auto-numbered ids of `accounts`, `ledger` and `withdrawals` differ by backend,
    // hence the three formatted statements. In `money_requests` the `withdrawal_id` may be NULL,
    // for answers that made no withdrawal, and the primary key allows one answer per user, kind
    // and key. `ad_impressions` is unique by `imp_id` but not by `view_id`, so several impressions
    // may share a view.
    return {
        "CREATE TABLE IF NOT EXISTS schema_version (version BIGINT NOT NULL)",
        fmt::format("CREATE TABLE IF NOT EXISTS accounts ("
                    "id {}, created_at BIGINT NOT NULL DEFAULT 0, update_at BIGINT NOT NULL DEFAULT 0, "
                    "login_at BIGINT NOT NULL DEFAULT 0, name TEXT NOT NULL DEFAULT '', "
                    "avatar_url TEXT NOT NULL DEFAULT '', invite_code TEXT NOT NULL DEFAULT '', "
                    "device_id TEXT NOT NULL UNIQUE, openid TEXT NOT NULL DEFAULT '', "
                    "unionid TEXT NOT NULL DEFAULT '', country TEXT NOT NULL DEFAULT '', "
                    "adid TEXT NOT NULL DEFAULT '', app_id BIGINT NOT NULL DEFAULT 0, "
                    "app_version TEXT NOT NULL DEFAULT '', coin BIGINT NOT NULL DEFAULT 0, "
                    "money_units BIGINT NOT NULL DEFAULT 0, total_money_units BIGINT NOT NULL DEFAULT 0, "
                    "rv_count BIGINT NOT NULL DEFAULT 0, is_black BIGINT NOT NULL DEFAULT 0, "
                    "device_tag TEXT NOT NULL DEFAULT '', daily_day BIGINT NOT NULL DEFAULT 0, "
                    "daily_count BIGINT NOT NULL DEFAULT 0, daily_amount_units BIGINT NOT NULL DEFAULT 0, "
                    "ip TEXT NOT NULL DEFAULT '', city TEXT NOT NULL DEFAULT '', did TEXT NOT NULL DEFAULT '', "
                    "device_type BIGINT NOT NULL DEFAULT 0, black_time BIGINT NOT NULL DEFAULT 0, "
                    "black_type BIGINT NOT NULL DEFAULT 0, af_status TEXT NOT NULL DEFAULT '')",
                    id_column),
        "CREATE TABLE IF NOT EXISTS sessions (token_hash TEXT PRIMARY KEY, "
        "user_id BIGINT NOT NULL REFERENCES accounts(id), expires_at BIGINT NOT NULL)",
        "CREATE INDEX IF NOT EXISTS sessions_user ON sessions (user_id)",
        "CREATE TABLE IF NOT EXISTS user_data (user_id BIGINT NOT NULL REFERENCES accounts(id), "
        "data_key TEXT NOT NULL, data_value TEXT NOT NULL, updated_at BIGINT NOT NULL, "
        "PRIMARY KEY (user_id, data_key))",
        "CREATE TABLE IF NOT EXISTS caches (user_id BIGINT NOT NULL REFERENCES accounts(id), "
        "table_name TEXT NOT NULL, cache_value TEXT NOT NULL, reset_hour BIGINT NOT NULL, "
        "written_at BIGINT NOT NULL, PRIMARY KEY (user_id, table_name))",
        fmt::format("CREATE TABLE IF NOT EXISTS ledger (id {}, user_id BIGINT NOT NULL REFERENCES accounts(id), "
                    "kind TEXT NOT NULL, units BIGINT NOT NULL, balance_after_units BIGINT NOT NULL, "
                    "reference TEXT NOT NULL, detail TEXT NOT NULL, day BIGINT NOT NULL, "
                    "created_at BIGINT NOT NULL)",
                    id_column),
        "CREATE INDEX IF NOT EXISTS ledger_claims ON ledger (user_id, kind, reference, day)",
        fmt::format("CREATE TABLE IF NOT EXISTS withdrawals (id {}, "
                    "user_id BIGINT NOT NULL REFERENCES accounts(id), app_id BIGINT NOT NULL, "
                    "wd_type BIGINT NOT NULL, units BIGINT NOT NULL, debited_units BIGINT NOT NULL, "
                    "balance_after_units BIGINT NOT NULL, tier_key TEXT NOT NULL, day BIGINT NOT NULL, "
                    "status BIGINT NOT NULL, created_at BIGINT NOT NULL, updated_at BIGINT NOT NULL)",
                    id_column),
        "CREATE INDEX IF NOT EXISTS withdrawals_user_day ON withdrawals (user_id, day)",
        "CREATE INDEX IF NOT EXISTS withdrawals_user_tier ON withdrawals (user_id, tier_key)",
        "CREATE INDEX IF NOT EXISTS withdrawals_status ON withdrawals (status, id)",
        // The first answer of every money request, keyed so a replay finds it.
        "CREATE TABLE IF NOT EXISTS money_requests (user_id BIGINT NOT NULL REFERENCES accounts(id), "
        "kind TEXT NOT NULL, idem_key TEXT NOT NULL, status TEXT NOT NULL, granted_units BIGINT NOT NULL, "
        "balance_units BIGINT NOT NULL, withdrawal_id BIGINT, created_at BIGINT NOT NULL, "
        "PRIMARY KEY (user_id, kind, idem_key))",
        "CREATE TABLE IF NOT EXISTS checkins (user_id BIGINT PRIMARY KEY REFERENCES accounts(id), "
        "days BIGINT NOT NULL, last_day BIGINT NOT NULL, created_at BIGINT NOT NULL, updated_at BIGINT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS config_payloads (config_key TEXT PRIMARY KEY, payload TEXT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS rate_limits (bucket TEXT NOT NULL, window_start BIGINT NOT NULL, "
        "hits BIGINT NOT NULL, PRIMARY KEY (bucket, window_start))",
        // Added after the first release: created on open of an older database.
        "CREATE TABLE IF NOT EXISTS ad_impressions (imp_id TEXT PRIMARY KEY, "
        "user_id BIGINT NOT NULL REFERENCES accounts(id), location TEXT NOT NULL, "
        "revenue_micros BIGINT NOT NULL, custom_data TEXT NOT NULL, view_id TEXT NOT NULL, "
        "received_at BIGINT NOT NULL, used_at BIGINT NOT NULL DEFAULT 0, used_by TEXT NOT NULL DEFAULT '')",
        "CREATE INDEX IF NOT EXISTS ad_impressions_view ON ad_impressions (view_id, user_id)",
    };
}

// Each case holds one step from the version before it. The steps are not repeatable, since ADD
// COLUMN fails on a column that exists; the recorded version is what keeps a step from running
// twice.
std::vector<std::string> MigrationStatements(int64_t to) {
    switch (to) {
        case 2:
            // The order matters at the end: the unique index on `openid` can be built only once
            // the UPDATE has cleared the duplicates. If accounts 3, 7 and 9 share an openid, 7 and
            // 9 are emptied and 3 keeps it, because no earlier row matches 3. The index leaves out
            // '' so that many accounts can stay unbound.
            return {
                // A guest account is opened by its device id together with the device secret
                // issued at its first login; only the secret's SHA-256 is kept ('' = not yet claimed).
                "ALTER TABLE accounts ADD COLUMN device_secret_hash TEXT NOT NULL DEFAULT ''",
                // A session belongs to the application that opened it and signs its requests with
                // its own key (sessions of version 1 have neither and are no longer accepted).
                "ALTER TABLE sessions ADD COLUMN app_id BIGINT NOT NULL DEFAULT 0",
                "ALTER TABLE sessions ADD COLUMN sign_key TEXT NOT NULL DEFAULT ''",
                // The request ids a session used within the signature window.
                "CREATE TABLE IF NOT EXISTS request_ids (token_hash TEXT NOT NULL, request_id TEXT NOT NULL, "
                "seen_at BIGINT NOT NULL, PRIMARY KEY (token_hash, request_id))",
                "CREATE INDEX IF NOT EXISTS request_ids_seen ON request_ids (seen_at)",
                // The first answer of a money request kept whole, with the fingerprint of its body.
                "ALTER TABLE money_requests ADD COLUMN fingerprint TEXT NOT NULL DEFAULT ''",
                "ALTER TABLE money_requests ADD COLUMN answer TEXT NOT NULL DEFAULT ''",
                // One WeChat identity binds one account. Accounts bound before the rule keep the
                // identity on the earliest of them; the later ones become unbound again.
                "UPDATE accounts SET openid = '', unionid = '' WHERE openid <> '' AND EXISTS "
                "(SELECT 1 FROM accounts earlier WHERE earlier.openid = accounts.openid AND earlier.id < accounts.id)",
                "CREATE UNIQUE INDEX IF NOT EXISTS accounts_openid ON accounts (openid) WHERE openid <> ''",
            };
        // Raising kSchemaVersion without adding its case ends here, instead of recording a version
        // whose changes were not made.
        default: throw StorageError(fmt::format("no migration to schema version {}", to));
    }
}

// A new store takes the same path as an old one: it is recorded as version 1 and then migrated, so
// both end with the same tables.
void CreateSchema(SqlTransaction& tx, std::string_view id_column) {
    for (const std::string& statement : SchemaStatements(id_column)) tx.Execute(statement, {});
    auto rows = tx.Query("SELECT MAX(version) FROM schema_version", {});
    int64_t found = 1;
    // MAX over an empty table answers one row holding NULL, so the NULL check is what recognises a
    // new store. Int would turn that NULL into 0.
    if (rows.empty() || rows.front().IsNull(0)) {
        tx.Execute("INSERT INTO schema_version (version) VALUES (1)", {});
    } else {
        found = rows.front().Int(0);
    }
    // Checked before the migrations and before the version row is changed, so a newer store is not
    // marked down to this program's version.
    if (found > kSchemaVersion) {
        throw StorageError(fmt::format("the database has schema version {}, newer than this program's {}", found,
                                       kSchemaVersion));
    }
    // From version 1 with kSchemaVersion 2 this runs once, for 2; a store already at 2 skips the
    // loop.
    for (int64_t to = found + 1; to <= kSchemaVersion; ++to) {
        for (const std::string& statement : MigrationStatements(to)) tx.Execute(statement, {});
        // The table holds a single row, inserted above for a new store, so the UPDATE needs no
        // condition.
        tx.Execute("UPDATE schema_version SET version = $1", {to});
    }
}

} // namespace server
