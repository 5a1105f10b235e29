/*
 * Saves and serves a player's records and cache tables. Each endpoint first has SessionAuth settle
 * the caller's account id, then checks the request against the configured keys, tables and sizes,
 * and touches the store only once everything has passed. Saves answer with the caller's ids and an
 * empty data list. A record save may be handed back on the call as a deferred write instead of
 * running here; cache saves run at once.
 */
#include "app/RecordService.h"

#include <algorithm>
#include <utility>

#include "app/ApiReply.h"
#include "base/JsonDump.h"
#include "base/JsonParse.h"
#include "net/wire/CacheUserGetResponse.h"
#include "net/wire/UserDataGetResponse.h"

namespace server {

namespace {

// How a cache table keeps its entries: the list the client sent, as JSON text.
std::string StoreEntries(const std::vector<wire::UserData>& entries) {
  wire::Json list = wire::Json::array();
  for (const auto& entry : entries) list.push_back(wire::ToJson(entry));
  return base::JsonDump(list);
}

// Text that does not parse, or does not fit the entry type, yields an empty list, so the reader
// sees it as if nothing were cached.
std::vector<wire::UserData> LoadEntries(const std::string& text) {
  std::vector<wire::UserData> entries;
  auto parsed = base::JsonParse(text);
  if (!parsed || !wire::FromJsonValue(*parsed, entries).empty()) return {};
  return entries;
}

}  // namespace

bool RecordService::KnownKey(const std::string& key) const {
  const auto& keys = ctx_.config.record_keys;
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Absent text is refused before it is dereferenced, and the size is checked before the JSON so
// that an oversized text is never parsed.
std::optional<ApiError> RecordService::CheckRecord(const std::optional<std::string>& text) const {
  if (!text) return ApiError::MissingField;
  if (text->size() > ctx_.config.max_record_bytes) return ApiError::RecordTooLarge;
  if (!base::JsonIsObject(*text)) return ApiError::RecordNotObject;
  return std::nullopt;
}

wire::BaseModel RecordService::SaveUserData(ApiCall& call, wire::UserDataSaveRequest& request) {
  auto caller = auth_.CallerId(call, request.user_id);
  if (!caller.ok()) return Refuse(caller.error());
  if (request.data.empty()) return Refuse(ApiError::MissingField);
  if (request.data.size() > ctx_.config.max_entries_per_request) return Refuse(ApiError::TooManyEntries);
  for (const auto& entry : request.data) {
    if (!entry.data_k) return Refuse(ApiError::MissingField);
    if (!KnownKey(*entry.data_k)) return Refuse(ApiError::UnknownKey);
    if (auto refusal = CheckRecord(entry.data_v)) return Refuse(*refusal);
  }
  // Every entry is good: the records move on to the store (a refusal above saves none).
  std::vector<UserDataEntry> entries;
  entries.reserve(request.data.size());
  // Both dereferences rely on the loop above, which refused any entry lacking a key or a value.
  // The strings are moved, so the request's entries must not be read after this.
  for (auto& entry : request.data) entries.push_back({std::move(*entry.data_k), std::move(*entry.data_v)});
  // A signed save remembers its request id in the save's own statement: a replay saves nothing.
  auto id = std::exchange(call.request_id_use, std::nullopt);
  // The write takes one of two routes, deferred or immediate, and each has a form with the request
  // id and one without. In the deferred case the reply below is built before the write has run.
  if (call.may_defer_write) {
    // The closure owns the entries and the id and copies the user and the time, so it needs
    // neither the request nor the call when it runs; only the store is held by reference and must
    // outlive it. Running it moves its contents out, so it can do its work just once.
    call.deferred_write = [&storage = ctx_.storage, user = *caller, entries = std::move(entries), now = call.now,
                           id = std::move(id)](Storage::WriteDone done) mutable {
      if (id) return storage.SaveUserDataEntriesOnceAsync(std::move(*id), user, std::move(entries), now, std::move(done));
      storage.SaveUserDataEntriesAsync(user, std::move(entries), now, std::move(done));
    };
  } else if (id) {
    ctx_.storage.SaveUserDataEntriesOnce(*id, *caller, entries, call.now);
  } else {
    ctx_.storage.SaveUserDataEntries(*caller, entries, call.now);
  }
  wire::UserDataGetResponse answer;
  answer.user_id = request.user_id;
  answer.app_id = request.app_id;
  return Reply(answer);
}

wire::BaseModel RecordService::GetUserData(ApiCall& call, const wire::UserDataGetRequest& request) {
  auto caller = auth_.CallerId(call, request.user_id);
  if (!caller.ok()) return Refuse(caller.error());
  if (request.key.empty()) return Refuse(ApiError::MissingField);
  if (request.key.size() > ctx_.config.max_entries_per_request) return Refuse(ApiError::TooManyEntries);
  // One unknown key refuses the whole request, so a caller never gets a partial answer without
  // knowing why.
  for (const auto& key : request.key) {
    if (!KnownKey(key)) return Refuse(ApiError::UnknownKey);
  }
  wire::UserDataGetResponse answer;
  answer.user_id = request.user_id;
  answer.app_id = request.app_id;
  for (auto& entry : ctx_.storage.GetUserData(*caller, request.key)) {
    answer.data.push_back({std::move(entry.key), std::move(entry.value)});
  }
  return Reply(answer);
}

wire::BaseModel RecordService::SaveCache(ApiCall& call, const wire::CacheUserSaveRequest& request) {
  auto caller = auth_.CallerId(call, request.user_id);
  if (!caller.ok()) return Refuse(caller.error());
  if (!request.table_name) return Refuse(ApiError::MissingField);
  auto table = ctx_.config.cache_tables.find(*request.table_name);
  if (table == ctx_.config.cache_tables.end()) return Refuse(ApiError::UnknownTable);
  if (request.data.empty()) return Refuse(ApiError::MissingField);
  if (request.data.size() > ctx_.config.max_entries_per_request) return Refuse(ApiError::TooManyEntries);
  for (const auto& entry : request.data) {
    if (!entry.data_k) return Refuse(ApiError::MissingField);
    if (auto refusal = CheckRecord(entry.data_v)) return Refuse(*refusal);
  }
  std::string stored = StoreEntries(request.data);
  // Limits the whole list, not each entry; the extra 1024 bytes leave room for keys and JSON
  // punctuation. With the default 32768, two records of 20000 bytes each pass CheckRecord but are
  // refused together here, since the list may take 33792.
  if (stored.size() > ctx_.config.max_record_bytes + 1024) return Refuse(ApiError::RecordTooLarge);
  // The table's configured hour rules, whatever hour the client sent.
  ctx_.storage.SaveCache(*caller, table->first, table->second, stored, call.now);
  wire::CacheUserGetResponse answer;
  answer.user_id = request.user_id;
  answer.app_id = request.app_id;
  return Reply(answer);
}

wire::BaseModel RecordService::GetCache(ApiCall& call, const wire::CacheUserGetRequest& request) {
  auto caller = auth_.CallerId(call, request.user_id);
  if (!caller.ok()) return Refuse(caller.error());
  if (!request.table_name) return Refuse(ApiError::MissingField);
  auto table = ctx_.config.cache_tables.find(*request.table_name);
  if (table == ctx_.config.cache_tables.end()) return Refuse(ApiError::UnknownTable);
  wire::CacheUserGetResponse answer;
  answer.user_id = request.user_id;
  answer.app_id = request.app_id;
  auto entry = ctx_.storage.GetCache(*caller, table->first);
  // Expiry is decided on reading, from the time of writing and the table's hour. With reset hour
  // 4, an entry written at 03:00 is served until 04:00, and one written at 05:00 until 04:00 the
  // next day. A missing or expired entry is answered with an empty list, not a refusal.
  if (entry && call.now < ctx_.days.NextReset(entry->written_at, table->second)) {
    answer.data = LoadEntries(entry->value);
  }
  return Reply(answer);
}

}  // namespace server
