#pragma once
// The sessions a process has looked up lately, so that most requests check their token without
// a read of the store: token hash -> account, application, signing key and expiry. An entry is
// trusted for `ttl` seconds after it was read (confirmed); a session deleted through this
// process is dropped at once, one deleted through another process sharing the store is noticed
// once the entry's time is up. Bounded: when full, a shard drops its oldest entries before
// taking a new one.
//
// Sessions in use are confirmed again before their trust runs out, all of them in one read
// (TakeDue, then Confirm with what the store holds), at most once a second: a player who keeps
// playing never waits for a read of the store, and the store is read once a second for all
// sessions instead of once per session per `ttl`. The bound stays: an entry is never trusted
// longer than `ttl` after a read that found its session.

#include <array>
#include <atomic>
#include <cstdint>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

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

    // Claims the refresh of second `now`: false when one ran for this second already or one is
    // under way. The caller that gets true calls TakeDue and, once done, EndRefresh.
    bool BeginRefresh(int64_t now);
    // The entries to confirm now: in the last second of their trust and used (looked up or
    // read) within the last `ttl` seconds. A session a process sees about once a second is
    // kept even when its use comes just after that second's refresh; one nobody used for
    // longer is left to run out.
    std::vector<std::string> TakeDue(int64_t now);
    // What the store held for the `asked` token hashes, read at or after `as_of`: entries
    // found are trusted for `ttl` from `as_of`, the others are dropped (logged out, expired).
    struct Found {
        std::string token_hash;
        SessionRecord session;
        int64_t expires_at = 0;
    };
    void Confirm(const std::vector<std::string>& asked, const std::vector<Found>& found, int64_t as_of);
    void EndRefresh();

private:
    struct Entry {
        SessionRecord session;
        int64_t expires_at;  // the session's own expiry
        int64_t confirmed;  // when the store last held it; trusted until confirmed + ttl
        int64_t last_used;  // the last second it was looked up or read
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
    std::atomic<int64_t> last_refresh_{0};  // the second of the last refresh begun
    std::atomic<bool> refreshing_{false};
};

} // namespace server
