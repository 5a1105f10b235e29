#include "SessionCache.h"

#include <algorithm>
#include <functional>

namespace server {

SessionCache::SessionCache(size_t capacity, int64_t ttl_seconds)
    : per_shard_(std::max<size_t>(1, capacity / kShards)), ttl_(ttl_seconds) {}

SessionCache::Shard& SessionCache::ShardOf(const std::string& token_hash) {
    return shards_[std::hash<std::string>{}(token_hash) % kShards];
}

void SessionCache::Erase(Shard& shard, std::unordered_map<std::string, Entry>::iterator it) {
    shard.oldest.erase(it->second.age);
    shard.entries.erase(it);
}

std::optional<SessionRecord> SessionCache::FindRecord(const std::string& token_hash, int64_t now) {
    Shard& shard = ShardOf(token_hash);
    std::lock_guard lock(shard.mutex);
    auto it = shard.entries.find(token_hash);
    if (it == shard.entries.end()) return std::nullopt;
    if (now >= it->second.expires_at || now >= it->second.trusted_until) {
        Erase(shard, it);
        return std::nullopt;
    }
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
    if (auto it = shard.entries.find(token_hash); it != shard.entries.end()) Erase(shard, it);
    while (shard.entries.size() >= per_shard_) Erase(shard, shard.entries.find(shard.oldest.front()));
    shard.oldest.push_back(token_hash);
    shard.entries.emplace(token_hash, Entry{session, expires_at, now + ttl_, std::prev(shard.oldest.end())});
}

void SessionCache::ForgetUser(int64_t user_id) {
    for (Shard& shard : shards_) {
        std::lock_guard lock(shard.mutex);
        for (auto it = shard.entries.begin(); it != shard.entries.end();) {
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

size_t SessionCache::Size() {
    size_t size = 0;
    for (Shard& shard : shards_) {
        std::lock_guard lock(shard.mutex);
        size += shard.entries.size();
    }
    return size;
}

} // namespace server
