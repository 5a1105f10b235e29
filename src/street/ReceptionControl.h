#pragma once
// The reception desk's clock: one income tick every 15 s of game time, the offline ticks
// credited once at start from the stored quit time, and the quit-time save when the app
// pauses or loses focus (one save of all records in flight at a time).

#include <optional>

#include "base/DateTime.h"
#include "base/TimeSpan.h"
#include "framework/MsgRoles.h"
#include "framework/SingletonMono.h"

class ReceptionControl : public Common::SingletonMono<ReceptionControl>, public IMsgReceiver {
  SNACK_COMPONENT(ReceptionControl)
 public:
  static constexpr float kTickSeconds = 15;

  std::optional<base::DateTime> ServerTime;
  float EveryMinutetime = kTickSeconds;
  bool isSave = false;

  ReceptionControl() = default;
  ReceptionControl(const ReceptionControl& other)
      : Common::SingletonMono<ReceptionControl>(other), IMsgReceiver(other) {}

  void Awake() override;
  void Update(float deltaTime) override;
  void OnDestroy() override;

  void Init(base::DateTime serverTime);
  void InputCoefficientData();
  void ReplaceIcon(int level);
  base::TimeSpan GetBackTimeMinute();
  // The app pauses or loses focus: store the boost timers and the quit time, save records.
  void SaveQuitTime();

 private:
  void PlayAddReward();
  double mInitGameTime = 0;

  // The desk sleeps in the frame walk until the frame of its next tick, and on waking takes
  // the frames it slept through with the same arithmetic, so a tick comes on the same frame
  // as when every frame ran. The count down to that frame is worked out when it goes to sleep.
  void OneFrame(float deltaTime);
  void SleepUntilNextTick(float deltaTime);
  uint64_t Frame() const;
  uint64_t lastRun_ = 0;    // the scene frame of the last run (0: none)
  uint64_t wakeFrame_ = 0;  // 0: nothing worked out
  float sleptDelta_ = 0;
  float sleptTime_ = 0;  // EveryMinutetime when it went to sleep
  float wakeTime_ = 0;   // and as the slept frames leave it
};
