#pragma once
// One food stall: two seats (left and right table) with their cooking timers, the stall's
// staff and level rows, the dirt rule and the stall's speech bubble.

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

class Customer;

class Shop : public engine::ComponentOf<Shop>, public IMsgReceiver, public IMsgSender {
  SNACK_COMPONENT(Shop)
 public:
  ShopState NowShopState = ShopState::Clean;
  const StaffTable* stf = nullptr;
  const ShopTable* ste = nullptr;
  bool LeftTable = true, RightTable = true;
  float LeftTime = 0, RightTime = 0;
  bool LeftOpen = false, RightOpen = false;
  engine::Handle<Customer> LeftCustomer, RightCustomer;
  int32_t isDoubleCook = 1;
  std::function<void()> EventDirty;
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
  void ClearTable();
  void SetShopMsg();
  void GoShopUpdate();

  void TakeTable(int side);
  void SetCustomer(int side, Customer* customer);
  Customer* CustomerAt(int side) const;
  bool IsDirtyPending() const { return static_cast<bool>(EventDirty); }

 private:
  void AttachBubble();
  void ShowBubble(const std::string& text);
  void BackSwitchState(int side);
  void BackTable();
  void PlayDirtyEffect();
  bool IsMine(const MsgArgs& args) const;

  engine::Disposable mHideMsg;
};
