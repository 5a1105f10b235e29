/*
 * Keeps looked-up sessions in memory, spread over shards by the hash of the token hash, each shard
 * with its own mutex, map and age list. Remember adds or replaces an entry, the lookups serve it
 * until its own expiry or its trust runs out, and ForgetUser and Clear drop entries early. A
 * refresh runs in the order BeginRefresh, TakeDue, a read of the store by the caller, Confirm,
 * EndRefresh. Two atomics outside the shard mutexes hold off a second refresh meanwhile. A map
 * entry and its list node are added and removed together under the shard's mutex.
 */
#include "SessionCache.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace server {

// The division rounds down and a shard holds at least one entry: capacity 100 gives 6 per shard,
// 96 in all, while capacity 5 still gives 1 per shard.
SessionCache::SessionCache(size_t capacity, int64_t ttl_seconds)
    : per_shard_(std::max<size_t>(1, capacity / kShards)), ttl_(ttl_seconds) {}

SessionCache::Shard& SessionCache::ShardOf(const std::string& token_hash) {
    return shards_[std::hash<std::string>{}(token_hash) % kShards];
}

// The caller holds the shard's mutex. The list node goes first because its iterator is stored in
// the map entry; `it` is invalid afterwards.
void SessionCache::Erase(Shard& shard, std::unordered_map<std::string, Entry>::iterator it) {
    shard.oldest.erase(it->second.age);
    shard.entries.erase(it);
}

std::optional<SessionRecord> SessionCache::FindRecord(const std::string& token_hash, int64_t now) {
    Shard& shard = ShardOf(token_hash);
    std::lock_guard lock(shard.mutex);
    auto it = shard.entries.find(token_hash);
    if (it == shard.entries.end()) return std::nullopt;
    // Both bounds exclude the second itself: confirmed at 100 with a ttl of 5, an entry is served
    // through 104 and dropped at 105.
    if (now >= it->second.expires_at || now >= it->second.confirmed + ttl_) {
        Erase(shard, it);
        return std::nullopt;
    }
    it->second.last_used = now;
    return it->second.session;
}

std::optional<int64_t> SessionCache::Find(const std::string& token_hash, int64_t now) {
    auto found = FindRecord(token_hash, now);
    if (!found) return std::nullopt;
    return found->user_id;
}

void SessionCache::Remember(const std::string& token_hash, int64_t user_id, int64_t expires_at, int64_t now) {
    Remember(token_hash, SessionRecord{user_id, 0, {}}, expires_at, now);
}

void SessionCache::Remember(const std::string& token_hash, const SessionRecord& session, int64_t expires_at,
                            int64_t now) {
    if (ttl_ <= 0) return;
    Shard& shard = ShardOf(token_hash);
    std::lock_guard lock(shard.mutex);
    // The old entry of the same token goes first, so a replacement gets a fresh place in the age
    // list and pushes nobody out.
    if (auto it = shard.entries.find(token_hash); it != shard.entries.end()) Erase(shard, it);
    while (shard.entries.size() >= per_shard_) Erase(shard, shard.entries.find(shard.oldest.front()));
    // The node must exist before the entry, which stores the iterator to it.
    shard.oldest.push_back(token_hash);
    shard.entries.emplace(token_hash, Entry{session, expires_at, now, now, std::prev(shard.oldest.end())});
}

void SessionCache::ForgetUser(int64_t user_id) {
    for (Shard& shard : shards_) {
        std::lock_guard lock(shard.mutex);
        for (auto it = shard.entries.begin(); it != shard.entries.end();) {
            // Taken before Erase, which invalidates `it` but leaves the other iterators of the map
            // usable.
            auto next = std::next(it);
            if (it->second.session.user_id == user_id) Erase(shard, it);
            it = next;
        }
    }
}

void SessionCache::Clear() {
    for (Shard& shard : shards_) {
        std::lock_guard lock(shard.mutex);
        shard.entries.clear();
        shard.oldest.clear();
    }
}

bool SessionCache::BeginRefresh(int64_t now) {
    // With a trust of one second an entry's last second is its first: nothing to do ahead.
    if (ttl_ < 2 || now <= last_refresh_.load(std::memory_order_relaxed)) return false;
    bool idle = false;
    if (!refreshing_.compare_exchange_strong(idle, true, std::memory_order_acquire)) return false;
    // Another caller may have run and ended this second's refresh between the first check and the
    // claim, so the claim is given back.
    if (now <= last_refresh_.load(std::memory_order_relaxed)) {
        refreshing_.store(false, std::memory_order_release);
        return false;
    }
    last_refresh_.store(now, std::memory_order_relaxed);
    return true;
}

std::vector<std::string> SessionCache::TakeDue(int64_t now) {
    std::vector<std::string> due;
    for (Shard& shard : shards_) {
        std::lock_guard lock(shard.mutex);
        for (auto& [token_hash, entry] : shard.entries) {
            // Confirmed at 100 with a ttl of 5, this holds only at 104, the last second FindRecord
            // still serves the entry.
            const bool lastSecond = now >= entry.confirmed + ttl_ - 1 && now < entry.confirmed + ttl_;
            if (!lastSecond || entry.last_used < now - ttl_ || now >= entry.expires_at) continue;
            due.push_back(token_hash);
        }
    }
    return due;
}

void SessionCache::Confirm(const std::vector<std::string>& asked, const std::vector<Found>& found, int64_t as_of) {
    std::unordered_map<std::string_view, const Found*> held;
    // The keys are views into `found`, which outlives this map; of two rows with one token hash
    // the first counts.
    for (const Found& row : found) held.emplace(row.token_hash, &row);
    for (const std::string& token_hash : asked) {
        Shard& shard = ShardOf(token_hash);
        std::lock_guard lock(shard.mutex);
        auto it = shard.entries.find(token_hash);
        // Gone meanwhile (a logout here, pushed out), or read again since: nothing to add.
        if (it == shard.entries.end() || it->second.confirmed > as_of) continue;
        auto row = held.find(token_hash);
        if (row == held.end()) {
            Erase(shard, it);
            continue;
        }
        // `last_used` stays as it was: a confirmation is not a use, so an idle session still runs
        // out.
        it->second.session = row->second->session;
        it->second.expires_at = row->second->expires_at;
        it->second.confirmed = as_of;
    }
}

void SessionCache::EndRefresh() { refreshing_.store(false, std::memory_order_release); }

size_t SessionCache::Size() {
    size_t size = 0;
    for (Shard& shard : shards_) {
        std::lock_guard lock(shard.mutex);
        size += shard.entries.size();
    }
    return size;
}

} // namespace server
