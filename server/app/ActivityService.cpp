/*
 * Reads and records the caller's check-in streak. Both calls first resolve the caller through
 * auth_ and refuse on failure, then go to storage with the server day from the call and shape the
 * result with ViewOf.
 */
#include "app/ActivityService.h"

#include "app/ApiReply.h"
#include "net/wire/UserActivityDataBasic.h"

namespace server {

namespace {

// The account and application ids come from the call, since the streak supplies only its times and
// day count.
wire::UserActivityData ViewOf(const CheckIn& streak, std::int64_t accountId, std::int32_t appId) {
  wire::UserActivityData view;
  view.created_at = streak.created_at;
  view.updated_at = streak.updated_at;
  view.uid = static_cast<std::int32_t>(accountId);
  view.app_id = appId;
  view.level = 0;
  view.days = static_cast<std::int32_t>(streak.days);
  return view;
}

}  // namespace

wire::BaseModel ActivityService::GetActivity(ApiCall& call, const wire::UserActivity& request) {
  auto caller = auth_.CallerId(call, request.user_id);
  if (!caller.ok()) return Refuse(caller.error());
  CheckIn streak = ctx_.storage.GetCheckIn(*caller, call.day);
  wire::UserActivityDataBasic answer;
  // A last_day of 0 marks an account with no check-in yet, which gets an empty list instead of a
  // zeroed entry.
  if (streak.last_day != 0) answer.GetUserActivityResp.push_back(ViewOf(streak, *caller, call.app->app_id));
  return Reply(answer);
}

wire::BaseModel ActivityService::SetActivity(ApiCall& call, const wire::UserActivity& request) {
  auto caller = auth_.CallerId(call, request.user_id);
  if (!caller.ok()) return Refuse(caller.error());
  // A second report on the same server day leaves the streak as it is.
  CheckIn streak = ctx_.storage.RecordCheckIn(*caller, call.day, call.now);
  return Reply(ViewOf(streak, *caller, call.app->app_id));
}

}  // namespace server
