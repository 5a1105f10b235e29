/*
 * Resolves a request's bearer token to the account it may act for. CallerId does the checks in
 * order, and Authenticate builds on it, adding the account read and leaving a copy in the call.
 */
#include "app/SessionAuth.h"

namespace server {

ApiResult<std::int64_t> SessionAuth::CallerId(const ApiCall& call, std::int64_t userId, bool allowUnsetUser) {
  if (!call.bearer) return ApiError::Unauthorized;
  std::optional<SessionRecord> session = call.session;
  // The store is searched only when the call doesn't carry a session already.
  if (!session) session = storage_.FindLiveSession(SessionTokenHash(*call.bearer), call.now);
  // A session is good only for the application that opened it.
  if (!session || !call.app || session->app_id != call.app->app_id) return ApiError::SessionInvalid;
  const std::int64_t owner = session->user_id;
  // Zero passes only with the flag, and the token's owner is returned, never the body's id.
  if (userId != owner && !(allowUnsetUser && userId == 0)) return ApiError::SessionMismatch;
  return owner;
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
