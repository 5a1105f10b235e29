#pragma once
// One libpq connection. It serves as the transaction object while the owner has a
// transaction open on it. Every value is sent as a bound parameter. Not thread-safe.

#include <libpq-fe.h>

#include <string>
#include <unordered_map>

#include "PgBinaryArray.h"
#include "SqlTransaction.h"

namespace server {

// A deadlock or serialization failure: the transaction may simply be run again.
class RetryableError : public StorageError {
public:
    using StorageError::StorageError;
};

class PgConnection : public SqlTransaction {
public:
    explicit PgConnection(const std::string& conninfo);
    ~PgConnection() override;
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    std::vector<SqlRow> Query(std::string_view sql, const SqlParams& params) override;
    int64_t Execute(std::string_view sql, const SqlParams& params) override;
    std::string_view ForUpdate() const override { return " FOR UPDATE"; }
    // Query with every parameter in binary format (arrays of many rows, PgBinaryArray); the
    // rows come back as Query's do.
    std::vector<SqlRow> QueryBinary(std::string_view sql, const std::vector<PgBinaryParam>& params);

    // Runs a parameterless command (BEGIN, COMMIT, ROLLBACK).
    void Command(const char* sql) { Execute(sql, {}); }
    // Connected and outside any transaction: fit to go back to the pool.
    bool Healthy() const { return PQstatus(conn_) == CONNECTION_OK && PQtransactionStatus(conn_) == PQTRANS_IDLE; }

private:
    PGresult* Run(std::string_view sql, const SqlParams& params);
    // The name of the prepared form of `sql` for these parameter types, preparing it once.
    const std::string& Prepared(std::string_view sql, const std::vector<Oid>& types);
    [[noreturn]] void Fail(PGresult* result);
    PGresult* Checked(PGresult* result);
    // The rows of a result in text format; the result is freed.
    static std::vector<SqlRow> Rows(PGresult* result);

    PGconn* conn_ = nullptr;
    // Statement text plus parameter types -> prepared statement name.
    std::unordered_map<std::string, std::string> prepared_;
};

} // namespace server
