#pragma once
// The player's records ("user_info" and the other configured keys) and cache tables.

#include "app/ApiCall.h"
#include "app/ServiceContext.h"
#include "app/SessionAuth.h"
#include "net/wire/BaseModel.h"
#include "net/wire/CacheUserGetRequest.h"
#include "net/wire/CacheUserSaveRequest.h"
#include "net/wire/UserDataGetRequest.h"
#include "net/wire/UserDataSaveRequest.h"

namespace server {

class RecordService {
 public:
  RecordService(ServiceContext& context, SessionAuth& auth) : ctx_(context), auth_(auth) {}

  // Takes the records out of `request`: they move on to the store.
  wire::BaseModel SaveUserData(ApiCall& call, wire::UserDataSaveRequest& request);
  wire::BaseModel GetUserData(ApiCall& call, const wire::UserDataGetRequest& request);
  // A cache entry is served until the table's next reset hour after it was written.
  wire::BaseModel SaveCache(ApiCall& call, const wire::CacheUserSaveRequest& request);
  wire::BaseModel GetCache(ApiCall& call, const wire::CacheUserGetRequest& request);

 private:
  bool KnownKey(const std::string& key) const;
  // The refusal for a record text that is not a JSON object of the allowed size, if any.
  std::optional<ApiError> CheckRecord(const std::optional<std::string>& text) const;

  ServiceContext& ctx_;
  SessionAuth& auth_;
};

}  // namespace server
