#pragma once
// One SQLite connection with a cache of prepared statements. It serves as the transaction
// object while the owner has a transaction open on it. Not thread-safe: one user at a time.

#include <sqlite3.h>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "SqlTransaction.h"

namespace server {

class SqliteConnection : public SqlTransaction {
public:
    SqliteConnection(const std::string& path, bool read_only);
    ~SqliteConnection() override;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Runs statements without parameters (schema, pragmas, BEGIN/COMMIT).
    void ExecScript(const std::string& sql);
    // False once SQLite has rolled a failed transaction back on its own.
    bool InTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

    std::vector<SqlRow> Query(std::string_view sql, const SqlParams& params) override;
    int64_t Execute(std::string_view sql, const SqlParams& params) override;
    std::string_view ForUpdate() const override { return ""; }

private:
    sqlite3_stmt* Prepare(std::string_view sql);
    [[noreturn]] void Fail(int code, std::string_view what);

    sqlite3* db_ = nullptr;
    // Looked up by the caller's text as it is: a statement run again costs no copy of its text.
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, sqlite3_stmt*, TextHash, std::equal_to<>> statements_;
};

} // namespace server
