#pragma once
// PostgreSQL backend ("postgresql://..."): pooled libpq connections. Money operations lock
// the account row (SELECT ... FOR UPDATE), so several server processes on one database act
// as one server; idempotency keys are unique in the database, and a transaction that hits a
// unique conflict, a deadlock or a serialization failure is run again (it then finds the
// stored answer). One-record saves go through a PgSaveBatcher: many sessions' saves in one
// statement.

#include <memory>

#include "PgPool.h"
#include "PgSaveBatcher.h"
#include "SqlStorage.h"

namespace server {

class PgStorage : public SqlStorage {
public:
    // Batches of saves in flight at once (one writer thread and connection each): while one
    // waits for its commit, the next one fills.
    static constexpr size_t kDefaultSaveWriters = 4;

    PgStorage(const std::string& conninfo, size_t pool_size, size_t save_writers = kDefaultSaveWriters);
    // Writes what the save writers hold while the pool is still there.
    ~PgStorage() override { saves_.reset(); }

    void SaveUserDataEntriesAsync(int64_t user_id, std::vector<UserDataEntry> entries, int64_t now,
                                  WriteDone done) override;
    void SaveUserDataEntriesOnceAsync(RequestIdUse id, int64_t user_id, std::vector<UserDataEntry> entries,
                                      int64_t now, WriteDone done) override;

protected:
    void RunWrite(const Work& work) override;
    void RunWriteStatement(const Work& work) override;
    void RunWriteAsync(Work work, WriteDone done) override;
    void RunWriteStatementAsync(Work work, WriteDone done) override;
    void RunRead(const Work& work) override;
    void RunStatement(const Work& work) override;
    bool WritesThroughWith() const override { return true; }

private:
    void RunTransaction(const char* begin, const Work& work);

    static constexpr int kAttempts = 4;

    PgPool pool_;
    std::unique_ptr<PgSaveBatcher> saves_;
};

} // namespace server
