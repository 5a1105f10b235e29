#pragma once
// The single writer of a SQLite store. Callers queue units of work; the writer thread takes
// everything queued, runs it in one transaction (each unit inside its own savepoint, so a
// failing unit leaves the others intact), commits once and then answers every caller. A call
// returns only after the commit that holds its work, so group commit costs one sync per group
// instead of one per write.

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "SqliteConnection.h"

namespace server {

class SqliteWriter {
public:
    using Work = std::function<void(SqlTransaction&)>;

    explicit SqliteWriter(std::unique_ptr<SqliteConnection> connection);
    // Finishes every queued unit, then stops the thread.
    ~SqliteWriter();
    SqliteWriter(const SqliteWriter&) = delete;
    SqliteWriter& operator=(const SqliteWriter&) = delete;

    // Runs `work` in the next group; returns once it is committed, or rethrows its failure.
    void Run(const Work& work);

private:
    struct Job {
        const Work* work;
        std::promise<void> done;
    };

    void Loop();
    void CommitGroup(std::vector<Job*>& group);

    static constexpr size_t kMaxGroup = 512;

    std::unique_ptr<SqliteConnection> connection_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job*> queue_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace server
