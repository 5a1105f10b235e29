#pragma once
// Accounts: device login (which opens a session), WeChat bind, device details and reset.

#include "app/ApiCall.h"
#include "app/ServiceContext.h"
#include "app/SessionAuth.h"
#include "net/wire/BaseModel.h"
#include "net/wire/CommLoginRequest.h"
#include "net/wire/ResetUserRequest.h"
#include "net/wire/UpdateUserRequest.h"

namespace server {

class AccountService {
 public:
  AccountService(ServiceContext& context, SessionAuth& auth) : ctx_(context), auth_(auth) {}

  // "en/user/login": platform 0 logs a device in, platform 1 binds WeChat to the caller.
  wire::BaseModel Login(ApiCall& call, const wire::CommLoginRequest& request);
  wire::BaseModel UpdateUser(ApiCall& call, const wire::UpdateUserRequest& request);
  wire::BaseModel ResetUser(ApiCall& call, const wire::ResetUserRequest& request);

 private:
  wire::BaseModel LoginDevice(ApiCall& call, const wire::CommLoginRequest& request);
  wire::BaseModel Bind(ApiCall& call, const wire::CommLoginRequest& request);

  ServiceContext& ctx_;
  SessionAuth& auth_;
};

}  // namespace server
