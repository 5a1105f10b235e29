#pragma once
// What a store counts about itself for the operator's metrics: how large its group commits are
// and how often a caller had to wait for a connection. Lock-free counters, read while serving.

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>

namespace server {

struct StoreStats {
    // Upper bounds of the group-commit size buckets (units of work per commit); the last
    // bucket counts everything larger.
    static constexpr std::array<uint64_t, 8> kGroupBounds{1, 2, 4, 8, 16, 64, 256, 512};

    std::array<std::atomic<uint64_t>, kGroupBounds.size() + 1> group_buckets{};
    std::atomic<uint64_t> group_commits{0};
    std::atomic<uint64_t> group_units{0};
    std::atomic<uint64_t> pool_acquires{0};
    std::atomic<uint64_t> pool_waits{0};  // acquires that found no connection free
    std::atomic<uint64_t> pool_wait_micros{0};
    // PostgreSQL's batched record saves: how long saves waited in the queue for a writer, and
    // how long the writers spent on batches (statement through commit). Their ratio to the
    // wall time shows whether saves wait for writers or writers wait for the database.
    std::atomic<uint64_t> save_wait_micros{0};
    std::atomic<uint64_t> save_batch_micros{0};

    void CountGroup(uint64_t units) {
        size_t bucket = 0;
        while (bucket < kGroupBounds.size() && units > kGroupBounds[bucket]) ++bucket;
        group_buckets[bucket].fetch_add(1, std::memory_order_relaxed);
        group_commits.fetch_add(1, std::memory_order_relaxed);
        group_units.fetch_add(units, std::memory_order_relaxed);
    }
    static uint64_t Micros(std::chrono::steady_clock::duration span) {
        return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(span).count());
    }
    void CountAcquire(bool waited, std::chrono::steady_clock::duration waiting) {
        pool_acquires.fetch_add(1, std::memory_order_relaxed);
        if (!waited) return;
        pool_waits.fetch_add(1, std::memory_order_relaxed);
        pool_wait_micros.fetch_add(Micros(waiting), std::memory_order_relaxed);
    }
};

} // namespace server
