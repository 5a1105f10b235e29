/*
 * Counts a request in up to three store buckets, account, then device, then address, and stops at
 * the first one that refuses. Hits counted before the refusal stay counted, and later buckets are
 * not touched.
 */
#include "app/RateLimiter.h"

namespace server {

bool RateLimiter::Allow(const RateLimit& limit, std::string_view kind, std::int64_t accountId,
                        std::string_view deviceId, std::int64_t now, std::string_view address) {
  // With a 60-second window, times 120 to 179 share the start 120. The window must not be zero.
  const std::int64_t windowStart = now - now % limit.window_seconds;
  if (limit.per_account > 0 && accountId != 0) {
    std::string bucket = std::string(kind) + ":account:" + std::to_string(accountId);
    if (!storage_.RateLimitHit(bucket, windowStart, limit.per_account)) return false;
  }
  if (limit.per_device > 0 && !deviceId.empty()) {
    std::string bucket = std::string(kind) + ":device:" + std::string(deviceId);
    if (!storage_.RateLimitHit(bucket, windowStart, limit.per_device)) return false;
  }
  if (limit.per_address > 0 && !address.empty()) {
    std::string bucket = std::string(kind) + ":address:" + std::string(address);
    if (!storage_.RateLimitHit(bucket, windowStart, limit.per_address)) return false;
  }
  return true;
}

}  // namespace server
