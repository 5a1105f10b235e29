#pragma once
// The check-in streak: one check-in per server day, `days` consecutive, 0 after a missed day.

#include "app/ApiCall.h"
#include "app/ServiceContext.h"
#include "app/SessionAuth.h"
#include "net/wire/BaseModel.h"
#include "net/wire/UserActivity.h"

namespace server {

class ActivityService {
 public:
  ActivityService(ServiceContext& context, SessionAuth& auth) : ctx_(context), auth_(auth) {}

  wire::BaseModel GetActivity(ApiCall& call, const wire::UserActivity& request);
  wire::BaseModel SetActivity(ApiCall& call, const wire::UserActivity& request);

 private:
  ServiceContext& ctx_;
  SessionAuth& auth_;
};

}  // namespace server
