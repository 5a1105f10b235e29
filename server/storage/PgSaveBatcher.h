#pragma once
// One-record saves of many sessions written to PostgreSQL together: a few writer threads, each
// with a connection of its own, take every save queued (up to kMaxBatch) and write them with
// ONE upsert statement, which commits on its own. A save in flight costs the database a share
// of one statement and one commit (one WAL flush) instead of a statement and a flush of its
// own, and no server thread waits for the round trip.
//
// Every save is answered only after the commit of the statement that holds it. Two saves of
// the same record are never in flight together: the later one waits for the earlier one's
// batch, so a record ends with the value saved last. A signed save's request id goes into the
// same statement (request_ids), which saves only the rows whose id was new. When a batch statement fails (a save of an
// account that does not exist, a broken connection), its saves are written again one by one,
// so each fails or lands alone. Other writes that must not hold the caller's thread are run by
// the writers too, one at a time (SubmitWork).

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "PgConnection.h"
#include "Storage.h"
#include "StoreStats.h"

namespace server {

class PgSaveBatcher {
public:
    struct Save {
        int64_t user_id = 0;
        std::string key;
        std::string value;
        int64_t now = 0;
        // A signed save's request id: remembered by the same statement, and when the session
        // used it already nothing is saved and `done` gets RequestIdUsed.
        std::optional<RequestIdUse> id;
        Storage::WriteDone done;  // runs on a writer thread after the commit; must not throw
        // Other work that is not to wait on the caller's thread (a save of several records in
        // a transaction of its own): run alone by a writer, in its turn; the fields above other
        // than `done` are unused.
        std::function<void()> run;
        std::chrono::steady_clock::time_point queued{};  // set by Submit
    };

    static constexpr size_t kMaxBatch = 256;

    // `stats` (which must outlive the batcher) counts the size of every batch written, the
    // time saves waited for a writer and the time batches took.
    PgSaveBatcher(std::string conninfo, size_t writers, StoreStats& stats);
    // Writes every queued save, then stops the writers.
    ~PgSaveBatcher();
    PgSaveBatcher(const PgSaveBatcher&) = delete;
    PgSaveBatcher& operator=(const PgSaveBatcher&) = delete;

    void Submit(Save save);
    // Runs `run` on a writer thread (its failure goes to `done`), in the order of the queue.
    void SubmitWork(std::function<void()> run, Storage::WriteDone done);

private:
    using RecordKey = std::pair<int64_t, std::string>;

    void Loop();
    // Moves the saves that may go now into `batch`: oldest first, none of a record in flight
    // or already in the batch, no request id twice. Under mutex_.
    void TakeBatch(std::vector<Save>& batch);
    // Writes the batch and answers every save in it.
    void Write(std::unique_ptr<PgConnection>& connection, std::vector<Save>& batch);
    void WriteOneByOne(std::unique_ptr<PgConnection>& connection, std::vector<Save>& batch);
    PgConnection& Connected(std::unique_ptr<PgConnection>& connection);

    std::string conninfo_;
    StoreStats& stats_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Save> queue_;
    std::set<RecordKey> in_flight_;  // records of the saves taken by a writer and not answered
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace server
