/*
 * Keeps a clock as a pair, a date-time and the engine's realtime when it was set, and runs a
 * one-second tick on it. Each tick publishes the time left until midnight and, at two points of
 * the day, sends the daily messages and calls the installed cache resets.
 */
#include "net/clock/TimeManager.h"

#include <fmt/format.h>

#include <cstdlib>

#include "engine/Engine.h"
#include "framework/MsgNameDefine.h"
#include "net/clock/TimeUtils.h"

base::DateTime TimeManager::ServerTime() const {
  // Until both halves of the pair are set there is nothing to count from, so the device's time is
  // returned.
  if (mServerTime == base::DateTime::MinValue() || mLocalTimeOnGetServerTime == std::numeric_limits<float>::lowest())
    return TimeUtils::GetNowDateTime();
  const double elapsed = engine::Engine::Current().realtimeSinceStartup() - mLocalTimeOnGetServerTime;
  return mServerTime.AddSeconds(elapsed);
}

void TimeManager::SetServerTime(base::DateTime value) {
  mServerTime = value;
  mLocalTimeOnGetServerTime = engine::Engine::Current().realtimeSinceStartup();
}

void TimeManager::Start() {
  if (IServerTimeSource* source = serverTimeSource()) {
    engine::Handle<TimeManager> self(this);
    source->GetServerDate([self](base::DateTime time) {
      if (self) self->SetServerTime(time);
    });
  }
  disposable.Dispose();
  engine::Handle<TimeManager> self(this);
  disposable = engine::Engine::Current().timers().Interval(1.0, [self](int64_t) {
    if (self) self->Tick();
  });
}

void TimeManager::Tick() {
  SetServerTime(TimeUtils::GetNowDateTime());
  const base::DateTime t = ServerTime();
  const base::DateTime midnight = t.AddDays(1).Date();
  // The difference is negative before midnight and Duration drops the sign: at 22:30:00 it gives
  // 01:30:00.
  const base::TimeSpan left = (t - midnight).Duration();
  gotoTime0Show = fmt::format("{:02}:{:02}:{:02}", left.Hours(), left.Minutes(), left.Seconds());
  SendMsg(MsgNameDefine::GOTOTIME0, {gotoTime0Show});

  if (left.Hours() == 0 && left.Minutes() == 0 && left.Seconds() == 0) {
    SendMsg(MsgNameDefine::INIT_DAILY_QUEST, {});
    SendMsg(MsgNameDefine::DAY_CLEAR_0, {});
    if (auto& reset = dayCacheResets().dayCache0) reset();
  }
  // This is 21 hours left, not 21 o'clock: it matches around 03:00:00.
  if (left.Hours() == 21 && left.Minutes() == 0 && left.Seconds() == 0) {
    SendMsg(MsgNameDefine::DAY_CLEAR_21, {});
    if (auto& reset = dayCacheResets().dayCache21) reset();
  }
}
