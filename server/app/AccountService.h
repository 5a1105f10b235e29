#pragma once
// Accounts: device login (which opens a session), WeChat bind and recovery, device details
// and reset. A device id is no secret (analytics and support mails carry it): a guest account
// is opened by its device id together with the device secret issued at its first login.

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
  // A WeChat login without a session: the account bound to the identity, on a new secret.
  wire::BaseModel Recover(ApiCall& call, const wire::CommLoginRequest& request);
  // A new session of the caller's application; the answer carries its token and signing key.
  wire::BaseModel OpenSession(ApiCall& call, const Account& account, bool created,
                              std::optional<std::string> deviceSecret);

  ServiceContext& ctx_;
  SessionAuth& auth_;
};

}  // namespace server
