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
};
