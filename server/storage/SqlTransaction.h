#pragma once
// One open transaction on one connection. The domain logic (SqlStorage) is written once
// against this; each backend supplies its own. SQL uses $1, $2, ... placeholders and every
// value travels as a bound parameter.

#include <string_view>
#include <vector>

#include "SqlRow.h"
#include "StorageTypes.h"

namespace server {

// A unique or primary-key constraint refused a write; the backend retries the transaction.
class UniqueViolation : public StorageError {
public:
    using StorageError::StorageError;
};

class SqlTransaction {
public:
    virtual ~SqlTransaction() = default;

    virtual std::vector<SqlRow> Query(std::string_view sql, const SqlParams& params) = 0;
    // Runs a statement without result rows; returns the number of rows it changed.
    virtual int64_t Execute(std::string_view sql, const SqlParams& params) = 0;
    // The clause that locks selected rows until commit (" FOR UPDATE"), or "" where the
    // backend already serializes every writer.
    virtual std::string_view ForUpdate() const = 0;
};

} // namespace server
