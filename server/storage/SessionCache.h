#pragma once
// The sessions a process has looked up lately, so that most requests check their token without
// a read of the store: token hash -> account, application, signing key and expiry. An entry is trusted for `ttl` seconds
// after it was read; a session deleted through this process is dropped at once, one deleted
// through another process sharing the store is noticed once the entry's time is up. Bounded:
// when full, a shard drops its oldest entries before taking a new one.

#include <array>
#include <cstdint>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "StorageTypes.h"

namespace server {

class SessionCache {
public:
    SessionCache(size_t capacity, int64_t ttl_seconds);

    // A cached session still valid at `now`; none when unknown or stale.
    std::optional<SessionRecord> FindRecord(const std::string& token_hash, int64_t now);
    void Remember(const std::string& token_hash, const SessionRecord& session, int64_t expires_at, int64_t now);
    // The same for a session known by its account alone.
    std::optional<int64_t> Find(const std::string& token_hash, int64_t now);
    void Remember(const std::string& token_hash, int64_t user_id, int64_t expires_at, int64_t now);
    void ForgetUser(int64_t user_id);
    void Clear();
    size_t Size();

private:
    struct Entry {
        SessionRecord session;
        int64_t expires_at;  // the session's own expiry
        int64_t trusted_until;  // when the store must be asked again
        std::list<std::string>::iterator age;  // position in `oldest`
    };
    struct Shard {
        std::mutex mutex;
        std::unordered_map<std::string, Entry> entries;
        std::list<std::string> oldest;  // keys, oldest first
    };
    static constexpr size_t kShards = 16;

    Shard& ShardOf(const std::string& token_hash);
    static void Erase(Shard& shard, std::unordered_map<std::string, Entry>::iterator it);

    size_t per_shard_;
    int64_t ttl_;
    std::array<Shard, kShards> shards_;
};

} // namespace server
