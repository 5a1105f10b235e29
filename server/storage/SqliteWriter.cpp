#include "SqliteWriter.h"

namespace server {

SqliteWriter::SqliteWriter(std::unique_ptr<SqliteConnection> connection)
    : connection_(std::move(connection)), thread_([this] { Loop(); }) {}

SqliteWriter::~SqliteWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void SqliteWriter::Run(const Work& work) {
    Job job{&work, {}};
    auto done = job.done.get_future();
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(&job);
    }
    wake_.notify_one();
    done.get();
}

void SqliteWriter::Loop() {
    std::vector<Job*> group;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return; // stopping with nothing left
            while (!queue_.empty() && group.size() < kMaxGroup) {
                group.push_back(queue_.front());
                queue_.pop_front();
            }
        }
        CommitGroup(group);
        group.clear();
    }
}

void SqliteWriter::CommitGroup(std::vector<Job*>& group) {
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
        db.ExecScript("BEGIN IMMEDIATE");
    };
    try {
        begin(0);
    } catch (...) {
        for (Job* job : group) job->done.set_exception(std::current_exception());
        return;
    }

    for (size_t i = 0; i < group.size(); ++i) {
        try {
            db.ExecScript("SAVEPOINT unit");
            (*group[i]->work)(db);
            db.ExecScript("RELEASE unit");
        } catch (...) {
            errors[i] = std::current_exception();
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
            db.ExecScript("COMMIT");
        } catch (...) {
            auto error = std::current_exception();
            rollback();
            for (size_t j = first_in_transaction; j < group.size(); ++j) {
                if (!errors[j]) errors[j] = error;
            }
        }
    }

    for (size_t i = 0; i < group.size(); ++i) {
        if (errors[i]) {
            group[i]->done.set_exception(errors[i]);
        } else {
            group[i]->done.set_value();
        }
    }
}

} // namespace server
