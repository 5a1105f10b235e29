#pragma once
// PostgreSQL backend ("postgresql://..."): pooled libpq connections. Money operations lock
// the account row (SELECT ... FOR UPDATE), so several server processes on one database act
// as one server; idempotency keys are unique in the database, and a transaction that hits a
// unique conflict, a deadlock or a serialization failure is run again (it then finds the
// stored answer).

#include <memory>

#include "PgPool.h"
#include "SqlStorage.h"

namespace server {

class PgStorage : public SqlStorage {
public:
    PgStorage(const std::string& conninfo, size_t pool_size);

protected:
    void RunWrite(const Work& work) override;
    void RunWriteStatement(const Work& work) override;
    void RunWriteStatementAsync(Work work, WriteDone done) override;
    void RunRead(const Work& work) override;
    void RunStatement(const Work& work) override;
    bool WritesThroughWith() const override { return true; }

private:
    void RunTransaction(const char* begin, const Work& work);

    static constexpr int kAttempts = 4;

    PgPool pool_;
};

} // namespace server
