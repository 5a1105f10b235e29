/*
 * Routes storage work to SQLite connections: writes go to a single writer with its own thread,
 * reads run on the calling thread with a connection borrowed from a pool. A reader is taken for
 * one unit of work and given back whether the work succeeds or throws. When none is idle the
 * caller waits, and the wait is counted in the statistics.
 */
#include "SqliteStorage.h"

#include "SqlSchema.h"

namespace server {

std::unique_ptr<SqliteConnection> SqliteStorage::OpenConnection(bool reader) const {
    auto connection = std::make_unique<SqliteConnection>(path_, false);
    // This setting belongs to the connection, not the database file, so each new connection needs
    // it.
    connection->ExecScript("PRAGMA synchronous = FULL");
    // Readers open read-write (so they can map the WAL index) but refuse to change anything.
    if (reader) connection->ExecScript("PRAGMA query_only = ON");
    return connection;
}

SqliteStorage::SqliteStorage(const std::string& path, size_t readers) : path_(path) {
    auto writer = OpenConnection(false);
    // The journal mode cannot change inside a transaction, so this comes before BEGIN.
    writer->ExecScript("PRAGMA journal_mode = WAL");
    writer->ExecScript("BEGIN IMMEDIATE");
    try {
        CreateSchema(*writer, "INTEGER PRIMARY KEY AUTOINCREMENT");
        writer->ExecScript("COMMIT");
    } catch (...) {
        // SQLite may have rolled back by itself; a second ROLLBACK would then fail and hide the
        // first error.
        if (writer->InTransaction()) writer->ExecScript("ROLLBACK");
        throw;
    }
    for (size_t i = 0; i < readers; ++i) idle_readers_.push_back(OpenConnection(true));
    // The writer's thread starts at once and owns the connection from here on, so the schema work
    // has to be finished.
    writer_ = std::make_unique<SqliteWriter>(std::move(writer), stats_);
}

SqliteStorage::~SqliteStorage() = default;

// Blocks until the writer thread has answered, so calling it from that thread, inside a work or a
// done callback, would wait forever.
void SqliteStorage::RunWrite(const Work& work) { writer_->Run(work); }

void SqliteStorage::RunWriteAsync(Work work, WriteDone done) { writer_->Submit(std::move(work), std::move(done)); }

// The flag makes the writer skip the savepoint. Work with two statements would keep the first if
// the second failed.
void SqliteStorage::RunWriteStatement(const Work& work) { writer_->Run(work, true); }

void SqliteStorage::RunWriteStatementAsync(Work work, WriteDone done) {
    writer_->Submit(std::move(work), std::move(done), true);
}

std::unique_ptr<SqliteConnection> SqliteStorage::TakeReader() {
    std::unique_lock lock(readers_mutex_);
    const bool waited = idle_readers_.empty();
    // The clock is read only when the caller has to wait.
    const auto started = waited ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
    reader_free_.wait(lock, [this] { return !idle_readers_.empty(); });
    stats_.CountAcquire(waited, waited ? std::chrono::steady_clock::now() - started : std::chrono::steady_clock::duration{});
    // The reader returned last is taken first, so light load keeps reusing the connections whose
    // statements are already prepared.
    auto reader = std::move(idle_readers_.back());
    idle_readers_.pop_back();
    return reader;
}

void SqliteStorage::GiveBack(std::unique_ptr<SqliteConnection> reader) {
    {
        std::lock_guard lock(readers_mutex_);
        idle_readers_.push_back(std::move(reader));
    }
    reader_free_.notify_one();
}

void SqliteStorage::RunRead(const Work& work) {
    std::unique_ptr<SqliteConnection> reader = TakeReader();
    try {
        // Prepared once per connection, like the work's own statements.
        reader->Execute("BEGIN", {});
        work(*reader);
        reader->Execute("COMMIT", {});
    } catch (...) {
        try {
            if (reader->InTransaction()) reader->ExecScript("ROLLBACK");
        } catch (...) {
            // A read changed nothing; the caller gets the first error.
        }
        GiveBack(std::move(reader));
        throw;
    }
    GiveBack(std::move(reader));
}

void SqliteStorage::RunStatement(const Work& work) {
    // One statement is its own read transaction in SQLite; BEGIN and COMMIT around it would
    // only add two statements and their locking.
    std::unique_ptr<SqliteConnection> reader = TakeReader();
    try {
        work(*reader);
    } catch (...) {
        // There is no transaction to roll back: Query resets its statement even when it throws,
        // which ends the implicit read.
        GiveBack(std::move(reader));
        throw;
    }
    GiveBack(std::move(reader));
}

} // namespace server
