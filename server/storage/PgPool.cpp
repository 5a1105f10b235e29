/*
 * Lends connections under one mutex: Acquire reuses an idle one or opens another while open_ is
 * below size_, and Release keeps it or gives up its place.
 */
#include "PgPool.h"

namespace server {

PgPool::PgPool(std::string conninfo, size_t size, StoreStats& stats)
    : conninfo_(std::move(conninfo)), stats_(stats), size_(size) {}

PgPool::Lease PgPool::Acquire() {
    std::unique_lock lock(mutex_);
    const bool waited = idle_.empty() && open_ >= size_;
    const auto started = waited ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
    freed_.wait(lock, [this] { return !idle_.empty() || open_ < size_; });
    stats_.CountAcquire(waited, waited ? std::chrono::steady_clock::now() - started : std::chrono::steady_clock::duration{});
    if (!idle_.empty()) {
        auto connection = std::move(idle_.back());
        idle_.pop_back();
        return Lease(*this, std::move(connection));
    }
    // Claims the place before unlocking: with size_ 2 and one open, two callers at once cannot
    // both connect.
    ++open_;
    lock.unlock();
    try {
        // Connect outside the lock: it can take a while and others may return connections.
        return Lease(*this, std::make_unique<PgConnection>(conninfo_));
    } catch (...) {
        lock.lock();
        --open_;
        freed_.notify_one();
        throw;
    }
}

void PgPool::Release(std::unique_ptr<PgConnection> connection) {
    {
        std::lock_guard lock(mutex_);
        if (connection && connection->Healthy()) {
            idle_.push_back(std::move(connection));
        } else {
            // A dropped connection frees its place, so the waiter woken below may open a new one.
            --open_;
        }
    }
    freed_.notify_one();
}

} // namespace server
