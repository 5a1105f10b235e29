/*
 * Sends SQL over a single libpq session and turns the answers into rows, counts or typed
 * exceptions. Query and Execute go through Run, which binds values as text, while QueryBinary
 * binds ready-made binary arrays. Statements with parameters get their name from Prepared, and
 * results pass through Checked, where a bad status ends in Fail, which throws. Rows and Execute
 * therefore see good results only, and free them when done.
 */
#include "PgConnection.h"

#include <cstring>
#include <memory>

#include <fmt/format.h>

namespace server {
namespace {

// Type oids of the parameters, so the server never has to guess.
constexpr Oid kInt8Oid = 20;
constexpr Oid kTextOid = 25;

struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using ResultPtr = std::unique_ptr<PGresult, ResultDeleter>;

std::string TrimmedError(const char* message) {
    std::string text = message ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

} // namespace

PgConnection::PgConnection(const std::string& conninfo) {
    conn_ = PQconnectdb(conninfo.c_str());
    if (PQstatus(conn_) != CONNECTION_OK) {
        // libpq's message names host and port but never the password.
        std::string message = TrimmedError(PQerrorMessage(conn_));
        // The destructor does not run when a constructor throws, and libpq wants PQfinish even
        // after a failed connect. The message is copied first because its memory belongs to the
        // connection.
        PQfinish(conn_);
        conn_ = nullptr;
        throw StorageError(fmt::format("cannot connect to PostgreSQL: {}", message));
    }
    // Notices ("relation already exists, skipping") are not errors; keep them out of stderr.
    PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
}

PgConnection::~PgConnection() { PQfinish(conn_); }

// Takes over the result, so it is freed while the exception leaves. A null result carries no
// SQLSTATE: the text then comes from the connection and the error is a plain StorageError.
void PgConnection::Fail(PGresult* result) {
    ResultPtr owned(result);
    std::string message = result ? TrimmedError(PQresultErrorMessage(result)) : TrimmedError(PQerrorMessage(conn_));
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    message = fmt::format("PostgreSQL: {}", message);
    // SQLSTATE 23505 is a unique violation, 40001 a serialization failure and 40P01 a deadlock;
    // callers tell them apart by exception type.
    if (state && std::strcmp(state, "23505") == 0) throw UniqueViolation(message);
    if (state && (std::strcmp(state, "40001") == 0 || std::strcmp(state, "40P01") == 0)) {
        throw RetryableError(message);
    }
    throw StorageError(message);
}

const std::string& PgConnection::Prepared(std::string_view sql, const std::vector<Oid>& types) {
    std::string key(sql);
    // The types belong to the key because one text can be prepared for different types: a bigint
    // and a text parameter add ";20;25".
    for (Oid type : types) key += fmt::format(";{}", type);
    if (auto found = prepared_.find(key); found != prepared_.end()) return found->second;
    // Entries are never removed, so the size gives an unused name: s0, then s1. A failed prepare
    // throws before the insert and leaves its name free.
    std::string name = fmt::format("s{}", prepared_.size());
    std::string statement(sql);
    PGresult* result = PQprepare(conn_, name.c_str(), statement.c_str(), static_cast<int>(types.size()), types.data());
    if (!result || PQresultStatus(result) != PGRES_COMMAND_OK) Fail(result);
    PQclear(result);
    // A prepared statement belongs to the session and outlives a rolled-back transaction.
    return prepared_.emplace(std::move(key), std::move(name)).first->second;
}

PGresult* PgConnection::Run(std::string_view sql, const SqlParams& params) {
    // Sized up front: values keeps pointers into these strings, and growing the vector could move
    // them. A parameter that matches no branch below stays a null pointer, which libpq sends as
    // NULL, with type 0 for the server to infer.
    std::vector<std::string> texts(params.size());
    std::vector<const char*> values(params.size(), nullptr);
    std::vector<Oid> types(params.size(), 0);
    for (size_t i = 0; i < params.size(); ++i) {
        if (const auto* number = std::get_if<int64_t>(&params[i])) {
            texts[i] = std::to_string(*number);
            values[i] = texts[i].c_str();
            types[i] = kInt8Oid;
        } else if (const auto* text = std::get_if<std::string>(&params[i])) {
            values[i] = text->c_str();
            types[i] = kTextOid;
        } else if (const auto* ref = std::get_if<SqlTextRef>(&params[i])) {
            texts[i] = std::string(ref->text);  // libpq reads text parameters up to their NUL
            values[i] = texts[i].c_str();
            types[i] = kTextOid;
        }
    }
    PGresult* result = nullptr;
    if (params.empty()) {
        // Transaction control and schema statements run once; they are not worth preparing.
        result = PQexec(conn_, std::string(sql).c_str());
    } else {
        const std::string& name = Prepared(sql, types);
        result = PQexecPrepared(conn_, name.c_str(), static_cast<int>(params.size()), values.data(), nullptr, nullptr, 0);
    }
    return Checked(result);
}

// Hands back a usable result, still owned by the caller, or throws. A query that finds no rows is
// still PGRES_TUPLES_OK.
PGresult* PgConnection::Checked(PGresult* result) {
    ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return result;
    Fail(result);
}

std::vector<SqlRow> PgConnection::QueryBinary(std::string_view sql, const std::vector<PgBinaryParam>& params) {
    std::vector<Oid> types;
    std::vector<const char*> values;
    std::vector<int> lengths;
    for (const PgBinaryParam& param : params) {
        types.push_back(param.type);
        values.push_back(param.bytes.data());
        // Binary values may contain zero bytes, so libpq needs their lengths. The pointers borrow
        // from params, which outlives the call.
        lengths.push_back(static_cast<int>(param.bytes.size()));
    }
    const std::vector<int> formats(params.size(), 1);
    const std::string& name = Prepared(sql, types);
    return Rows(Checked(PQexecPrepared(conn_, name.c_str(), static_cast<int>(params.size()), values.data(),
                                       lengths.data(), formats.data(), 0)));
}

std::vector<SqlRow> PgConnection::Query(std::string_view sql, const SqlParams& params) {
    return Rows(Run(sql, params));
}

std::vector<SqlRow> PgConnection::Rows(PGresult* taken) {
    ResultPtr result(taken);
    const int count = PQntuples(result.get());
    const int columns = PQnfields(result.get());
    std::vector<SqlRow> rows;
    rows.reserve(static_cast<size_t>(count));
    for (int r = 0; r < count; ++r) {
        std::vector<SqlValue> cells;
        cells.reserve(static_cast<size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            // PQgetvalue gives an empty string for NULL too, so only this test keeps the two
            // apart.
            if (PQgetisnull(result.get(), r, c)) {
                cells.emplace_back(nullptr);
            } else {
                cells.emplace_back(std::string(PQgetvalue(result.get(), r, c),
                                               static_cast<size_t>(PQgetlength(result.get(), r, c))));
            }
        }
        rows.emplace_back(std::move(cells));
    }
    return rows;
}

int64_t PgConnection::Execute(std::string_view sql, const SqlParams& params) {
    ResultPtr result(Run(sql, params));
    const char* affected = PQcmdTuples(result.get());
    // The count arrives as text: "3" after three rows were changed, but empty for commands such as
    // BEGIN, which return 0 here.
    return affected && *affected ? std::stoll(affected) : 0;
}

} // namespace server
