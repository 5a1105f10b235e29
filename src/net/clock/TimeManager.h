#pragma once
// The game's current time. ServerTime starts from the server's answer and then follows the
// device clock, ticking once a second: every tick publishes the time left until midnight
// ("GOTOTIME0"), the tick in the last second before midnight starts a new day
// ("INIT_DAILY_QUEST", "DAY_CLEAR_0" and a fresh day cache), and the tick in the second
// before 03:00 resets the second cache ("DAY_CLEAR_21"). A boundary passed while the game is
// paused is not seen.

#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "base/DateTime.h"
#include "engine/Disposable.h"
#include "framework/MsgRoles.h"
#include "framework/SingletonMono.h"
#include "net/clock/IServerTimeSource.h"

class TimeManager : public Common::SingletonMono<TimeManager>, public IMsgSender {
  SNACK_COMPONENT(TimeManager)
 public:
  base::DateTime ServerTime() const;
  void SetServerTime(base::DateTime value);

  // The server API this clock asks at start; none: the device's local time is used.
  static void SetServerTimeSource(IServerTimeSource* source) { serverTimeSource() = source; }
  // Replace the day cache record (midnight) and the second cache record (03:00) with fresh
  // defaults; installed by the records.
  static void SetDayCacheResets(std::function<void()> dayCache0, std::function<void()> dayCache21) {
    dayCacheResets() = {std::move(dayCache0), std::move(dayCache21)};
  }

  void Start() override;
  void OnDestroy() override { disposable.Dispose(); }
  bool WantsUpdate() const override { return false; }

  const std::string& GotoTime0Show() const { return gotoTime0Show; }
  // One tick of the one-second interval (public so the boundary rules can be exercised).
  void Tick();

 private:
  static IServerTimeSource*& serverTimeSource() {
    static IServerTimeSource* source = nullptr;
    return source;
  }
  struct Resets {
    std::function<void()> dayCache0, dayCache21;
  };
  static Resets& dayCacheResets() {
    static Resets resets;
    return resets;
  }

  engine::Disposable disposable;
  std::string gotoTime0Show;
  // Real time since start-up when mServerTime was set; the lowest value means never.
  double mLocalTimeOnGetServerTime = std::numeric_limits<float>::lowest();
  base::DateTime mServerTime = base::DateTime::MinValue();
};
