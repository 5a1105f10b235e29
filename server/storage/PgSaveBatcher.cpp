#include "PgSaveBatcher.h"
#include "UserDataStatements.h"

#include <algorithm>
#include <string_view>
#include <exception>
#include <tuple>

namespace server {
namespace {

// The rows come as arrays (one parameter each, whatever the batch size, sent in binary form),
// so one prepared statement serves every batch. A row with a request id is saved only when the id is new to
// its session; the rows saved come back, so a save whose row is missing met its id again.
constexpr std::string_view kSaveBatch =
    "WITH rows AS (SELECT * FROM unnest($1::bigint[], $2::text[], $3::text[], $4::bigint[], $5::text[], "
    "$6::text[], $7::bigint[]) AS r(user_id, data_key, data_value, updated_at, token_hash, request_id, seen_at)), "
    "fresh AS (INSERT INTO request_ids (token_hash, request_id, seen_at) "
    "SELECT token_hash, request_id, seen_at FROM rows WHERE request_id IS NOT NULL "
    "ON CONFLICT (token_hash, request_id) DO NOTHING RETURNING token_hash, request_id), "
    "saved AS (INSERT INTO user_data (user_id, data_key, data_value, updated_at) "
    "SELECT user_id, data_key, data_value, updated_at FROM rows WHERE request_id IS NULL OR EXISTS "
    "(SELECT 1 FROM fresh WHERE fresh.token_hash = rows.token_hash AND fresh.request_id = rows.request_id) "
    "ON CONFLICT (user_id, data_key) DO UPDATE SET data_value = excluded.data_value, "
    "updated_at = excluded.updated_at RETURNING user_id, data_key) "
    "SELECT user_id, data_key FROM saved";

constexpr int kAttempts = 4;

} // namespace

PgSaveBatcher::PgSaveBatcher(std::string conninfo, size_t writers, StoreStats& stats)
    : conninfo_(std::move(conninfo)), stats_(stats) {
    for (size_t i = 0; i < std::max<size_t>(writers, 1); ++i) threads_.emplace_back([this] { Loop(); });
}

PgSaveBatcher::~PgSaveBatcher() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& thread : threads_) thread.join();
}

void PgSaveBatcher::Submit(Save save) {
    save.queued = std::chrono::steady_clock::now();
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(save));
    }
    wake_.notify_one();
}

void PgSaveBatcher::SubmitWork(std::function<void()> run, Storage::WriteDone done) {
    Save work;
    work.run = std::move(run);
    work.done = std::move(done);
    Submit(std::move(work));
}

void PgSaveBatcher::TakeBatch(std::vector<Save>& batch) {
    std::set<RecordKey> taken;
    std::set<std::pair<std::string, std::string>> ids;  // of the saves in the batch
    for (auto it = queue_.begin(); it != queue_.end() && batch.size() < kMaxBatch;) {
        if (it->run) {
            // Work goes alone: first in line, it is the whole batch; else it waits for the next.
            if (!batch.empty()) break;
            batch.push_back(std::move(*it));
            queue_.erase(it);
            return;
        }
        RecordKey key{it->user_id, it->key};
        // A later save of a record waits for the earlier one, and so do the saves behind it.
        // One statement sees a request id once: a second save with it waits for the next.
        const bool idTaken = it->id && ids.count({it->id->token_hash, it->id->request_id}) > 0;
        if (in_flight_.count(key) || taken.count(key) || idTaken) {
            taken.insert(std::move(key));
            ++it;
            continue;
        }
        if (it->id) ids.insert({it->id->token_hash, it->id->request_id});
        taken.insert(key);
        in_flight_.insert(std::move(key));
        batch.push_back(std::move(*it));
        it = queue_.erase(it);
    }
}

void PgSaveBatcher::Loop() {
    std::unique_ptr<PgConnection> connection;
    std::vector<Save> batch;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        TakeBatch(batch);
        if (batch.empty()) {
            if (queue_.empty()) return;  // stopping, and nothing left
            // Every queued save waits for a record in flight: its writer wakes us when done.
            wake_.wait(lock);
            continue;
        }
        lock.unlock();
        stats_.CountGroup(batch.size());
        const auto taken = std::chrono::steady_clock::now();
        const bool saves = !batch.front().run;
        if (saves) {
            uint64_t waited = 0;
            for (const Save& save : batch) waited += StoreStats::Micros(taken - save.queued);
            stats_.save_wait_micros.fetch_add(waited, std::memory_order_relaxed);
        }
        Write(connection, batch);
        if (saves) {
            stats_.save_batch_micros.fetch_add(StoreStats::Micros(std::chrono::steady_clock::now() - taken),
                                               std::memory_order_relaxed);
        }
        lock.lock();
        for (const Save& save : batch) {
            if (!save.run) in_flight_.erase(RecordKey{save.user_id, save.key});
        }
        batch.clear();
        // Saves held back behind these records may go now (an empty queue holds back none).
        if (!queue_.empty()) wake_.notify_all();
    }
}

PgConnection& PgSaveBatcher::Connected(std::unique_ptr<PgConnection>& connection) {
    if (!connection || !connection->Healthy()) connection = std::make_unique<PgConnection>(conninfo_);
    return *connection;
}

void PgSaveBatcher::Write(std::unique_ptr<PgConnection>& connection, std::vector<Save>& batch) {
    if (batch.front().run) {
        std::exception_ptr error;
        try {
            batch.front().run();
        } catch (...) {
            error = std::current_exception();
        }
        return batch.front().done(error);
    }
    if (batch.size() == 1) return WriteOneByOne(connection, batch);
    // Rows in key order: concurrent batches lock the rows they share in the same order.
    std::sort(batch.begin(), batch.end(), [](const Save& a, const Save& b) {
        return std::tie(a.user_id, a.key) < std::tie(b.user_id, b.key);
    });
    // Every column an array in binary form: the database copies each record as it is instead
    // of reading it character by character as the text form of an array would need.
    PgBinaryArray users = PgBinaryArray::OfInt8(), keys = PgBinaryArray::OfText(), values = PgBinaryArray::OfText(),
                  times = PgBinaryArray::OfInt8(), tokens = PgBinaryArray::OfText(), ids = PgBinaryArray::OfText(),
                  stamps = PgBinaryArray::OfInt8();
    size_t bytes = 0;
    for (const Save& save : batch) bytes += save.value.size();
    values.Reserve(batch.size(), bytes);
    for (const Save& save : batch) {
        users.Add(save.user_id);
        keys.Add(save.key);
        values.Add(save.value);
        times.Add(save.now);
        if (save.id) {
            tokens.Add(save.id->token_hash);
            ids.Add(save.id->request_id);
            stamps.Add(save.id->stamped_at);
        } else {
            tokens.AddNull();
            ids.AddNull();
            stamps.AddNull();
        }
    }
    std::set<RecordKey> saved;
    try {
        // Outside a transaction block the statement commits on its own, and PostgreSQL answers
        // after the WAL flush of that commit (synchronous_commit), as COMMIT would.
        auto rows = Connected(connection).QueryBinary(
            kSaveBatch, {std::move(users).Take(), std::move(keys).Take(), std::move(values).Take(), std::move(times).Take(),
                         std::move(tokens).Take(), std::move(ids).Take(), std::move(stamps).Take()});
        for (const SqlRow& row : rows) saved.insert(RecordKey{row.Int(0), row.Text(1)});
    } catch (...) {
        // One bad save fails the whole statement: each is written alone, to fail alone.
        return WriteOneByOne(connection, batch);
    }
    for (Save& save : batch) {
        const bool stored = saved.count(RecordKey{save.user_id, save.key}) > 0;
        save.done(stored ? nullptr : std::make_exception_ptr(RequestIdUsed()));
    }
}

void PgSaveBatcher::WriteOneByOne(std::unique_ptr<PgConnection>& connection, std::vector<Save>& batch) {
    for (Save& save : batch) {
        std::exception_ptr error;
        for (int attempt = 1; attempt <= kAttempts; ++attempt) {
            try {
                PgConnection& db = Connected(connection);
                if (!save.id) {
                    db.Execute(kUpsertUserData, {save.user_id, save.key, save.value, save.now});
                } else if (db.Execute(kUpsertUserDataOnce, {save.user_id, save.key, save.value, save.now, save.id->token_hash,
                                                     save.id->request_id, save.id->stamped_at}) == 0) {
                    throw RequestIdUsed();
                }
                error = nullptr;
                break;
            } catch (const RetryableError&) {
                error = std::current_exception();
            } catch (const UniqueViolation&) {
                error = std::current_exception();
            } catch (...) {
                error = std::current_exception();
                break;
            }
        }
        save.done(error);
    }
}

} // namespace server
