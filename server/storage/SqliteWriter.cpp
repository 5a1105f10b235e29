#include "SqliteWriter.h"

#include <pthread.h>

#include <chrono>

namespace server {

namespace {

std::atomic<std::uint64_t> next_writer_id{1};

} // namespace

SqliteWriter::SqliteWriter(std::unique_ptr<SqliteConnection> connection, StoreStats& stats)
    : connection_(std::move(connection)),
      stats_(stats),
      id_(next_writer_id.fetch_add(1, std::memory_order_relaxed)),
      thread_([this] { Loop(); }) {}

SqliteWriter::~SqliteWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
    for (auto& [thread, home] : homes_) FreeReturned(*home);
}

SqliteWriter::Returned& SqliteWriter::HomeOfThisThread() {
    // The last writer this thread submitted to, so the map is looked up only on a change.
    thread_local std::uint64_t cached_writer = 0;
    thread_local Returned* cached_home = nullptr;
    if (cached_writer == id_) return *cached_home;
    std::lock_guard lock(homes_mutex_);
    auto& home = homes_[std::this_thread::get_id()];
    if (!home) home = std::make_unique<Returned>();
    cached_writer = id_;
    cached_home = home.get();
    return *home;
}

void SqliteWriter::FreeReturned(Returned& home) {
    Job* job = home.head.exchange(nullptr, std::memory_order_acquire);
    while (job) {
        Job* next = job->next_returned;
        delete job;
        job = next;
    }
}

void SqliteWriter::GiveBack(std::unique_ptr<Job> job) {
    job->done = nullptr;  // whatever the answer holds goes now, not at the next Submit
    Returned* home = job->home;
    if (!home) return;
    Job* returned = job.release();
    Job* head = home->head.load(std::memory_order_relaxed);
    do {
        returned->next_returned = head;
    } while (!home->head.compare_exchange_weak(head, returned, std::memory_order_release, std::memory_order_relaxed));
}

void SqliteWriter::Run(const Work& work, bool oneStatement) {
    std::promise<void> committed;
    auto future = committed.get_future();
    auto job = std::make_unique<Job>();
    job->work = &work;
    job->one_statement = oneStatement;
    job->done = [&committed](std::exception_ptr error) {
        if (error) {
            committed.set_exception(error);
        } else {
            committed.set_value();
        }
    };
    Enqueue(std::move(job));
    future.get();
}

void SqliteWriter::Submit(Work work, Done done, bool oneStatement) {
    Returned& home = HomeOfThisThread();
    FreeReturned(home);
    auto job = std::make_unique<Job>();
    job->home = &home;
    job->one_statement = oneStatement;
    job->owned = std::move(work);
    job->work = &job->owned;
    job->done = std::move(done);
    Enqueue(std::move(job));
}

void SqliteWriter::Enqueue(std::unique_ptr<Job> job) {
    bool was_empty = false;
    {
        std::lock_guard lock(mutex_);
        was_empty = queue_.empty();
        queue_.push_back(std::move(job));
        queued_.store(queue_.size(), std::memory_order_relaxed);
    }
    // The writer only sleeps on an empty queue, so only the first job of a group wakes it.
    if (was_empty) wake_.notify_one();
}

void SqliteWriter::WatchQueueBriefly() const {
    const auto until = std::chrono::steady_clock::now() + kWatchAfterGroup;
    while (queued_.load(std::memory_order_relaxed) == 0 && std::chrono::steady_clock::now() < until) {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#else
        std::this_thread::yield();
#endif
    }
}

void SqliteWriter::Loop() {
    pthread_setname_np(pthread_self(), "sqlite-writer");
    std::vector<std::unique_ptr<Job>> group;
    for (;;) {
        WatchQueueBriefly();
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return; // stopping with nothing left
            if (queue_.size() <= kMaxGroup) {
                group.swap(queue_);
            } else {
                const auto end = queue_.begin() + static_cast<std::ptrdiff_t>(kMaxGroup);
                group.assign(std::make_move_iterator(queue_.begin()), std::make_move_iterator(end));
                queue_.erase(queue_.begin(), end);
            }
            queued_.store(queue_.size(), std::memory_order_relaxed);
        }
        stats_.CountGroup(group.size());
        CommitGroup(group);
        for (auto& job : group) GiveBack(std::move(job));
        group.clear();
    }
}

void SqliteWriter::CommitGroup(std::vector<std::unique_ptr<Job>>& group) {
    // The statements that frame every unit go through the connection's statement cache
    // (Execute): each is parsed once, not once per unit.
    SqliteConnection& db = *connection_;
    std::vector<std::exception_ptr> errors(group.size());
    auto rollback = [&db] {
        try {
            if (db.InTransaction()) db.ExecScript("ROLLBACK");
        } catch (...) {
            // Nothing more can be done; the callers get the original error.
        }
    };

    size_t first_in_transaction = 0;
    auto begin = [&](size_t from) {
        first_in_transaction = from;
        db.Execute("BEGIN IMMEDIATE", {});
    };
    try {
        begin(0);
    } catch (...) {
        for (auto& job : group) job->done(std::current_exception());
        return;
    }

    for (size_t i = 0; i < group.size(); ++i) {
        const bool savepoint = !group[i]->one_statement;
        try {
            if (savepoint) db.Execute("SAVEPOINT unit", {});
            (*group[i]->work)(db);
            if (savepoint) db.Execute("RELEASE unit", {});
        } catch (...) {
            errors[i] = std::current_exception();
            // A failed statement is undone by SQLite alone while the transaction stays open.
            if (!savepoint && db.InTransaction()) continue;
            if (db.InTransaction()) {
                try {
                    db.ExecScript("ROLLBACK TO unit; RELEASE unit");
                    continue;
                } catch (...) {
                    rollback();
                }
            }
            // SQLite dropped the whole transaction (I/O error, disk full): the earlier units
            // of this group are lost with it and fail too; the rest start a new transaction.
            for (size_t j = first_in_transaction; j < i; ++j) {
                if (!errors[j]) errors[j] = errors[i];
            }
            try {
                begin(i + 1);
            } catch (...) {
                for (size_t j = i + 1; j < group.size(); ++j) errors[j] = std::current_exception();
                break;
            }
        }
    }

    if (db.InTransaction()) {
        try {
            db.Execute("COMMIT", {});
        } catch (...) {
            auto error = std::current_exception();
            rollback();
            for (size_t j = first_in_transaction; j < group.size(); ++j) {
                if (!errors[j]) errors[j] = error;
            }
        }
    }

    for (size_t i = 0; i < group.size(); ++i) group[i]->done(errors[i]);
}

} // namespace server
