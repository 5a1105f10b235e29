/*
 * Saves a database to a new file and restores one from it through SQLite's online backup API. Both
 * directions open the source read-only and hand two connections to the same page copy. Saving
 * works on a temporary file that is renamed at the end, while restoring checks the source before
 * it touches the target. Connections are owned by Db and close with their scope, which saving
 * relies on before the rename.
 */
#include "SqliteBackup.h"

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <system_error>

#include <fmt/format.h>

#include "SqlTransaction.h"

namespace server {
namespace {

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Db = std::unique_ptr<sqlite3, CloseDb>;

Db Open(const std::string& path, int flags) {
    sqlite3* raw = nullptr;
    const int code = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    // SQLite usually hands out a handle even when opening fails, so it gets its owner before the
    // check and the throw closes it. The handle is null only when there was no memory for it.
    Db db(raw);
    if (code != SQLITE_OK) {
        throw StorageError(fmt::format("cannot open '{}': {}", path, raw ? sqlite3_errmsg(raw) : sqlite3_errstr(code)));
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, 10000);  // the server's writer may hold the write lock for a moment
    return db;
}

// Copies every page of `from` into `to` in one step: one read transaction on the source, so
// the copy is one consistent snapshot, and one write transaction on the destination.
void Copy(sqlite3* from, sqlite3* to, const std::string& what) {
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup) throw StorageError(fmt::format("{}: {}", what, sqlite3_errmsg(to)));
    int code = SQLITE_OK;
    // A step of -1 asks for all remaining pages, so an unblocked try ends with SQLITE_DONE. Busy
    // and locked are passing states, tried again after 50 ms; any other code ends the loop.
    do {
        code = sqlite3_backup_step(backup, -1);
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED) sqlite3_sleep(50);
    } while (code == SQLITE_OK || code == SQLITE_BUSY || code == SQLITE_LOCKED);
    sqlite3_backup_finish(backup);
    if (code != SQLITE_DONE) throw StorageError(fmt::format("{}: {}", what, sqlite3_errstr(code)));
}

// Returns the first column of the first row as text. Only a failed prepare throws, for example on
// a missing table; no row, a NULL or a failing step gives an empty string.
std::string One(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        std::string message = sqlite3_errmsg(db);
        sqlite3_finalize(statement);
        throw StorageError(message);
    }
    std::string value;
    if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0)) {
        value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
    return value;
}

} // namespace

void SqliteBackup::Save(const std::string& database, const std::string& file) {
    if (std::filesystem::exists(file)) throw StorageError(fmt::format("'{}' exists already; name a new file", file));
    if (!std::filesystem::exists(database)) throw StorageError(fmt::format("no database at '{}'", database));
    const std::string partial = file + ".partial";
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    try {
        Db source = Open(database, SQLITE_OPEN_READONLY);
        {
            // The end of this block closes the copy, so SQLite has let go of the file before it is
            // renamed.
            Db target = Open(partial, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            // Every player's data is in it: readable by its owner only.
            std::filesystem::permissions(partial, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::replace);
            Copy(source.get(), target.get(), "backup");
            // A backup is one self-contained file, without a WAL beside it.
            char* error = nullptr;
            if (sqlite3_exec(target.get(), "PRAGMA journal_mode = DELETE", nullptr, nullptr, &error) != SQLITE_OK) {
                std::string message = error ? error : "journal mode";
                sqlite3_free(error);
                throw StorageError(message);
            }
        }
        std::filesystem::rename(partial, file);
    } catch (...) {
        // Unwinding has closed both databases by now. The error-code overload keeps a failed
        // removal from replacing the first error.
        std::filesystem::remove(partial, ignored);
        throw;
    }
}

void SqliteBackup::Restore(const std::string& file, const std::string& database) {
    Db source = Open(file, SQLITE_OPEN_READONLY);
    const std::string check = One(source.get(), "PRAGMA integrity_check");
    if (check != "ok") throw StorageError(fmt::format("'{}' is damaged: {}", file, check));
    try {
        // The value itself is not used: preparing fails when the table or column is missing, and
        // that is the test.
        One(source.get(), "SELECT version FROM schema_version");
    } catch (const StorageError&) {
        throw StorageError(fmt::format("'{}' is not a store of this server", file));
    }
    Db target = Open(database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    Copy(source.get(), target.get(), "restore");
}

} // namespace server
