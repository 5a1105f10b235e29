#include "SqliteWriter.h"

namespace server {

SqliteWriter::SqliteWriter(std::unique_ptr<SqliteConnection> connection, StoreStats& stats)
    : connection_(std::move(connection)), stats_(stats), thread_([this] { Loop(); }) {}

SqliteWriter::~SqliteWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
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
    auto job = std::make_unique<Job>();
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
    }
    // The writer only sleeps on an empty queue, so only the first job of a group wakes it.
    if (was_empty) wake_.notify_one();
}

void SqliteWriter::Loop() {
    std::vector<std::unique_ptr<Job>> group;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return; // stopping with nothing left
            while (!queue_.empty() && group.size() < kMaxGroup) {
                group.push_back(std::move(queue_.front()));
                queue_.pop_front();
            }
        }
        stats_.CountGroup(group.size());
        CommitGroup(group);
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
