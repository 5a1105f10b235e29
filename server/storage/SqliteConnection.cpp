/*
 * Runs SQL on one SQLite connection and turns its results and errors into the types the storage
 * code shares. A query finds or prepares its statement, binds the parameters, copies all rows out
 * and resets the statement, so nothing returned points into SQLite. Failures become exceptions,
 * with uniqueness conflicts told apart so that the transaction can be retried. Scripts without
 * parameters bypass the statement cache.
 */
#include "SqliteConnection.h"

#include <fmt/format.h>

namespace server {
namespace {

// Statements are written with PostgreSQL's $N placeholders; SQLite spells the same numbered
// parameter ?N.
std::string ToSqlitePlaceholders(std::string_view sql) {
    // Only the dollar sign changes, so the length stays the same: "id = $12" becomes "id = ?12".
    // The number is kept, so a parameter used twice is still bound once.
    std::string out(sql);
    for (size_t i = 0; i + 1 < out.size(); ++i) {
        if (out[i] == '$' && out[i + 1] >= '0' && out[i + 1] <= '9') out[i] = '?';
    }
    return out;
}

// Resets a statement on every exit path so the cached statement is reusable.
struct StatementReset {
    sqlite3_stmt* statement;
    ~StatementReset() {
        sqlite3_reset(statement);
        // Text is bound by pointer into the caller's parameters, so the bindings must not outlive
        // the call.
        sqlite3_clear_bindings(statement);
    }
};

} // namespace

SqliteConnection::SqliteConnection(const std::string& path, bool read_only) {
    int flags = SQLITE_OPEN_NOMUTEX | (read_only ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    int code = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (code != SQLITE_OK) {
        // The message belongs to the handle and is copied before the handle is closed.
        std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        sqlite3_close(db_);
        db_ = nullptr;
        throw StorageError(fmt::format("cannot open SQLite database '{}': {}", path, message));
    }
    // Fail needs the extended codes: the plain constraint code would not tell a uniqueness
    // conflict from other constraints.
    sqlite3_extended_result_codes(db_, 1);
    // Another process (the operator tool) may hold the write lock for a moment.
    sqlite3_busy_timeout(db_, 10000);
    ExecScript("PRAGMA foreign_keys = ON");
}

SqliteConnection::~SqliteConnection() {
    // Statements go first, because sqlite3_close refuses to close a connection that still has
    // unfinalized ones.
    for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
    sqlite3_close(db_);
}

// Reads the connection's latest error message, so it has to be called before any other SQLite call
// on this connection.
void SqliteConnection::Fail(int code, std::string_view what) {
    std::string message = fmt::format("SQLite {}: {}", what, sqlite3_errmsg(db_));
    if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY) throw UniqueViolation(message);
    throw StorageError(message);
}

void SqliteConnection::ExecScript(const std::string& sql) {
    char* error = nullptr;
    int code = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
    if (code != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errstr(code);
        sqlite3_free(error);
        throw StorageError(fmt::format("SQLite: {}", message));
    }
}

// Statements are cached under the caller's $N text and stay until the connection closes, so SQL
// text should come from a fixed set, with values passed as parameters. Only the first statement of
// a text is compiled; several at once belong in ExecScript.
sqlite3_stmt* SqliteConnection::Prepare(std::string_view sql) {
    if (auto found = statements_.find(sql); found != statements_.end()) return found->second;
    std::string text = ToSqlitePlaceholders(sql);
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v3(db_, text.c_str(), static_cast<int>(text.size()), SQLITE_PREPARE_PERSISTENT,
                                  &statement, nullptr);
    if (code != SQLITE_OK) Fail(code, "prepare");
    statements_.emplace(std::string(sql), statement);
    return statement;
}

std::vector<SqlRow> SqliteConnection::Query(std::string_view sql, const SqlParams& params) {
    sqlite3_stmt* statement = Prepare(sql);
    StatementReset reset{statement};
    for (size_t i = 0; i < params.size(); ++i) {
        // SQLite counts parameters from 1, so params[0] is bound to $1.
        const int index = static_cast<int>(i + 1);
        int code = SQLITE_OK;
        if (const auto* number = std::get_if<int64_t>(&params[i])) {
            code = sqlite3_bind_int64(statement, index, *number);
        } else if (const auto* text = std::get_if<std::string>(&params[i])) {
            code = sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
        } else if (const auto* ref = std::get_if<SqlTextRef>(&params[i])) {
            code = sqlite3_bind_text(statement, index, ref->text.data(), static_cast<int>(ref->text.size()),
                                     SQLITE_STATIC);
        } else {
            code = sqlite3_bind_null(statement, index);
        }
        if (code != SQLITE_OK) Fail(code, "bind");
    }
    std::vector<SqlRow> rows;
    for (;;) {
        int code = sqlite3_step(statement);
        if (code == SQLITE_DONE) break;
        if (code != SQLITE_ROW) Fail(code, "step");
        const int columns = sqlite3_column_count(statement);
        std::vector<SqlValue> cells;
        cells.reserve(static_cast<size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_NULL: cells.emplace_back(nullptr); break;
            case SQLITE_INTEGER: cells.emplace_back(static_cast<int64_t>(sqlite3_column_int64(statement, c))); break;
            default: {
                // Anything but NULL and integers is read as text. The text is fetched before its
                // byte count, so the count fits the converted form, and it is copied because the
                // next step invalidates the pointer.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                cells.emplace_back(std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, c))));
            }
            }
        }
        rows.emplace_back(std::move(cells));
    }
    return rows;
}

int64_t SqliteConnection::Execute(std::string_view sql, const SqlParams& params) {
    Query(sql, params);
    // SQLite counts only inserts, updates and deletes here. After a statement such as BEGIN the
    // number is still that of an earlier write and means nothing.
    return sqlite3_changes64(db_);
}

} // namespace server
