#pragma once
// A bounded pool of PostgreSQL connections, opened on demand. Acquire waits while every
// connection is in use; a connection that broke is dropped instead of returned.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "PgConnection.h"
#include "StoreStats.h"

namespace server {

class PgPool {
public:
    // `stats` (which must outlive the pool) counts how often Acquire had to wait.
    PgPool(std::string conninfo, size_t size, StoreStats& stats);

    // A connection on loan; goes back to the pool when the lease ends.
    class Lease {
    public:
        Lease(PgPool& pool, std::unique_ptr<PgConnection> connection)
            : pool_(&pool), connection_(std::move(connection)) {}
        ~Lease() { pool_->Release(std::move(connection_)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        PgConnection& operator*() const { return *connection_; }
        PgConnection* operator->() const { return connection_.get(); }

    private:
        PgPool* pool_;
        std::unique_ptr<PgConnection> connection_;
    };

    Lease Acquire();

private:
    void Release(std::unique_ptr<PgConnection> connection);

    std::string conninfo_;
    StoreStats& stats_;
    size_t size_;
    size_t open_ = 0; // connections in existence (idle or on loan)
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<PgConnection>> idle_;
};

} // namespace server
