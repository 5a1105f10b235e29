#pragma once
// The single writer of a SQLite store. Callers queue units of work; the writer thread takes
// everything queued, runs it in one transaction (each unit inside its own savepoint, so a
// failing unit leaves the others intact), commits once and then answers every caller. A call
// returns only after the commit that holds its work, so group commit costs one sync per group
// instead of one per write. `Submit` is the same without the wait: its `done` runs on the writer
// thread after the commit, so a server thread can serve other requests meanwhile and the
// group holds every save in flight, not one per server thread.
//
// Memory stays with the thread that made it: a submitted job (its work and what the work
// holds, such as the record being saved) goes back, after its `done`, to the thread that
// queued it, which frees it at its next Submit. The writer then frees nothing made on
// another thread, which would take that thread's allocator arena lock for every save. A
// thread holds at most the jobs it queued since its last Submit.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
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
    struct Job;
    // Where the jobs of one submitting thread go back to be freed (newest first).
    struct Returned {
        std::atomic<Job*> head{nullptr};
    };
    struct Job {
        Work owned;         // the work of a Submit
        const Work* work;   // what runs: &owned, or the work of a waiting Run
        Done done;
        bool one_statement = false;
        Returned* home = nullptr;  // the submitting thread's, for a Submit
        Job* next_returned = nullptr;
    };

    void Enqueue(std::unique_ptr<Job> job);
    // The calling thread's list of returned jobs, made on its first Submit.
    Returned& HomeOfThisThread();
    static void FreeReturned(Returned& home);
    // After its `done`: back to its thread, or freed here when it has none (a Run's).
    static void GiveBack(std::unique_ptr<Job> job);

    void Loop();
    // After a group the writer watches the queue for a moment before it sleeps. Under load the
    // next save comes within microseconds; a writer that slept has to be woken (a futex call on
    // the network thread) and scheduled again, which on a busy machine took longer than the
    // commit itself. An idle writer watches once, after its last group, then sleeps.
    void WatchQueueBriefly() const;
    void CommitGroup(std::vector<std::unique_ptr<Job>>& group);

    static constexpr size_t kMaxGroup = 512;
    static constexpr std::chrono::microseconds kWatchAfterGroup{50};

    std::unique_ptr<SqliteConnection> connection_;
    StoreStats& stats_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::unique_ptr<Job>> queue_;  // swapped with the writer's group, capacity kept
    bool stopping_ = false;
    std::atomic<std::size_t> queued_{0};  // queue_.size(), read without the lock while watching
    const std::uint64_t id_;  // never reused, unlike an address: names this writer in thread caches
    std::mutex homes_mutex_;
    std::unordered_map<std::thread::id, std::unique_ptr<Returned>> homes_;
    std::thread thread_;
};

} // namespace server
