#pragma once
// The one-record save statements, written once for both backends and the batch writer.

#include <string_view>

namespace server {

// $1 user id, $2 key, $3 value, $4 time: the record is written, replacing the one of its key.
inline constexpr std::string_view kUpsertUserData =
    "INSERT INTO user_data (user_id, data_key, data_value, updated_at) VALUES ($1, $2, $3, $4) "
    "ON CONFLICT (user_id, data_key) DO UPDATE SET data_value = excluded.data_value, "
    "updated_at = excluded.updated_at";

// The same with a request id ($5 token hash, $6 request id, $7 time seen). The upsert takes its
// row from the id's insert, so it writes nothing when the id was there already (the insert then
// returns no row). A concurrent request with the same id waits on the first one's insert and
// then finds it.
inline constexpr std::string_view kUpsertUserDataOnce =
    "WITH fresh AS (INSERT INTO request_ids (token_hash, request_id, seen_at) VALUES ($5, $6, $7) "
    "ON CONFLICT (token_hash, request_id) DO NOTHING RETURNING 1) "
    "INSERT INTO user_data (user_id, data_key, data_value, updated_at) SELECT $1, $2, $3, $4 FROM fresh "
    "ON CONFLICT (user_id, data_key) DO UPDATE SET data_value = excluded.data_value, "
    "updated_at = excluded.updated_at";

}  // namespace server
