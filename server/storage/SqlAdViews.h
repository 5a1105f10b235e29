#pragma once
// The rewarded-view rule of advert-gated claims, used inside a claim's own transaction.

#include <cstdint>
#include <string>

#include "SqlTransaction.h"

namespace server {

enum class AdViewUse { used, pending, invalid };

// Marks one unused impression of `user_id` with this view id as used by the claim `key`.
// pending: no impression with the view id has arrived for anybody yet; invalid: it exists
// but is used up or belongs to another user.
AdViewUse UseAdView(SqlTransaction& tx, int64_t user_id, const std::string& view_id, const std::string& key,
                    int64_t now);

} // namespace server
