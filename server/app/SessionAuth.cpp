#include "app/SessionAuth.h"

namespace server {

ApiResult<std::int64_t> SessionAuth::CallerId(const ApiCall& call, std::int64_t userId, bool allowUnsetUser) {
  if (!call.bearer) return ApiError::Unauthorized;
  auto owner = storage_.FindSession(SessionTokenHash(*call.bearer), call.now);
  if (!owner) return ApiError::SessionInvalid;
  if (userId != *owner && !(allowUnsetUser && userId == 0)) return ApiError::SessionMismatch;
  return *owner;
}

ApiResult<Account> SessionAuth::Authenticate(ApiCall& call, std::int64_t userId, bool allowUnsetUser) {
  auto owner = CallerId(call, userId, allowUnsetUser);
  if (!owner.ok()) return owner.error();
  auto account = storage_.GetAccount(*owner);
  if (!account) return ApiError::NoAccount;
  call.account = *account;
  return *account;
}

}  // namespace server
