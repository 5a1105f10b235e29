#pragma once
// The single writer of a SQLite store. Callers queue units of work; the writer thread takes
// everything queued, runs it in one transaction (each unit inside its own savepoint, so a
// failing unit leaves the others intact), commits once and then answers every caller. A call
// returns only after the commit that holds its work, so group commit costs one sync per group
// instead of one per write. `Submit` is the same without the wait: its `done` runs on the writer
// thread after the commit, so a server thread can serve other requests meanwhile and the
// group holds every save in flight, not one per server thread.

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "SqliteConnection.h"
#include "StoreStats.h"

namespace server {

class SqliteWriter {
public:
    using Work = std::function<void(SqlTransaction&)>;
    // Called once on the writer thread: no error after the commit, or the unit's failure.
    // It must not throw and should only hand the outcome on.
    using Done = std::function<void(std::exception_ptr)>;

    // `stats` (which must outlive the writer) counts the size of every group committed.
    SqliteWriter(std::unique_ptr<SqliteConnection> connection, StoreStats& stats);
    // Finishes every queued unit, then stops the thread.
    ~SqliteWriter();
    SqliteWriter(const SqliteWriter&) = delete;
    SqliteWriter& operator=(const SqliteWriter&) = delete;

    // Runs `work` in the next group; returns once it is committed, or rethrows its failure.
    // `oneStatement`: the work is a single statement, which SQLite undoes by itself when it
    // fails, so it needs no savepoint of its own (two statements fewer per unit).
    void Run(const Work& work, bool oneStatement = false);
    // Queues `work` for the next group and returns at once; `done` follows its commit.
    void Submit(Work work, Done done, bool oneStatement = false);

private:
    struct Job {
        Work owned;         // the work of a Submit
        const Work* work;   // what runs: &owned, or the work of a waiting Run
        Done done;
        bool one_statement = false;
    };

    void Enqueue(std::unique_ptr<Job> job);

    void Loop();
    void CommitGroup(std::vector<std::unique_ptr<Job>>& group);

    static constexpr size_t kMaxGroup = 512;

    std::unique_ptr<SqliteConnection> connection_;
    StoreStats& stats_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::unique_ptr<Job>> queue_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace server
