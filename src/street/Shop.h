#pragma once
// One food stall: two seats (left and right table) with their cooking timers, the stall's
// staff and level rows, the dirt rule and the stall's speech bubble. Whether a seat is free
// and who sits there is kept by the seat model (SeatQueue); the stall cooks and tells the
// model when a dish is ready.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "data/ShopTable.h"
#include "data/StaffTable.h"
#include "data/records/ShopState.h"
#include "engine/Disposable.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "framework/MsgRoles.h"
#include "street/SeatQueue.h"

class Shop : public engine::ComponentOf<Shop>, public IMsgReceiver, public IMsgSender {
  SNACK_COMPONENT(Shop)
 public:
  ShopState NowShopState = ShopState::Clean;
  const StaffTable* stf = nullptr;
  const ShopTable* ste = nullptr;
  float LeftTime = 0, RightTime = 0;
  bool LeftOpen = false, RightOpen = false;
  // The occupants of the left and right seat, as the seat model has them.
  SeatView LeftCustomer, RightCustomer;
  int32_t isDoubleCook = 1;
  std::function<void()> EventDirty;
  // Shows the stall's level on its picture (installed by ShopControl with the stall's tap handler).
  std::function<void(const std::string& shopName, int level)> ShowLevel;
  engine::Handle<engine::Node> Toast;
  engine::Handle<engine::Text> Message;
  int32_t MsgCount = 0;
  bool IsShowMsgUpdate = false;

  Shop() = default;
  Shop(const Shop& other) : engine::ComponentOf<Shop>(other), IMsgReceiver(other), IMsgSender(other) {}

  void Awake() override;
  void Update(float deltaTime) override;
  void OnDestroy() override;

  void InitShop();
  void InitCookSpeed(const MsgArgs& args);
  void InitShopState(const MsgArgs& args);
  // 0 left, 1 right, -1 none free or dirty, -3 locked.
  int GetTable();
  // Cooking time = (1 - staff level / 10) x dish time, at least this share of the dish time
  // (staff level 10 would otherwise cook in no time).
  static constexpr float kMinimumCookFactor = 0.05f;
  void StartCook(int side, int dishType, int dishLevel, float fixedTime);
  // Changes the cooking speed (isDoubleCook) of the dishes on the fire too.
  void SetCookSpeed(int k);
  void ClearTable();
  void SetShopMsg();
  void GoShopUpdate();

  // The stall's seats are firstSeat (left) and firstSeat + 1 (right) of the seat model;
  // unbound, they follow from the stall's number.
  void BindSeats(int firstSeat);
  int SeatOf(int side) const;
  bool IsTableFree(int side) const { return SeatQueue::Instance()->IsFree(SeatOf(side)); }
  void TakeTable(int side);
  void SetCustomer(int side, StreetWalker* customer);
  StreetWalker* CustomerAt(int side) const;
  bool IsDirtyPending() const { return static_cast<bool>(EventDirty); }

 private:
  void AttachBubble();
  void ShowBubble(const std::string& text);
  void BackSwitchState(int side);
  void BackTable();
  void PlayDirtyEffect();
  bool IsMine(const MsgArgs& args) const;

  engine::Disposable mHideMsg;
  int firstSeat_ = -1;

  // Cooking is a countdown of LeftTime / RightTime by the frame's step times the speed. The
  // stall sleeps in the frame walk until the frame a dish is ready and takes the frames it
  // slept through when it runs again, with the same arithmetic, so a dish is ready on the
  // same frame as when every frame ran. Between its runs the times are those of its last run.
  void CountDown(int64_t frames, int speed, float deltaTime);
  void SleepUntilNextDish(float deltaTime);
  uint64_t Frame() const;
  uint64_t lastRun_ = 0;   // the scene frame of the last run (0: none)
  int sleptSpeed_ = 1;     // isDoubleCook while it slept
  std::array<bool, 2> started_{};  // a dish started since the last run (nothing to take up)
  // The countdown up to the frame it sleeps until, worked out when it went to sleep (the same
  // arithmetic that finds that frame gives it): a stall woken on that frame takes these times
  // instead of counting the frames down again, for each side whose time is still the one it
  // slept with.
  uint64_t wakeFrame_ = 0;  // 0: nothing worked out
  float sleptDelta_ = 0;
  std::array<bool, 2> sleptOpen_{};
  std::array<float, 2> sleptTimes_{};
  std::array<float, 2> wakeTimes_{};
};
