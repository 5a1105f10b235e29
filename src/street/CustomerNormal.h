#pragma once
// The customer who orders: picks one unlocked dish at its seat, waits while it cooks, pays
// into the seat's money pile, may drop a red heart, and now and then says a line or pulls
// a face. Used for the Normal, New and FreeNew customer types.

#include "data/DishesTable.h"
#include "engine/Disposable.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "street/Customer.h"

class CustomerNormal : public Customer {
 public:
  static constexpr const char* kTypeName = "CustomerNormal";
  std::string TypeName() const override { return kTypeName; }
  std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<CustomerNormal>(*this); }

  engine::Handle<engine::Node> mLeftBottomReward, mRightBottomReward, mLeftBottomHeart, mRightBottomHeart;
  bool isClick = false;
  const DishesTable* mDishesTable = nullptr;
  engine::Handle<engine::Node> Tips;
  engine::Handle<engine::Image> Icon;
  engine::Handle<engine::Node> WaitIcon;
  engine::Handle<engine::Node> Toast;
  engine::Handle<engine::Text> Message;
  engine::Handle<engine::Node> ExitIcon;
  bool IsShowMsgUpdate = false;

  CustomerNormal() = default;
  CustomerNormal(const CustomerNormal& other) : Customer(other) {}
  // A customer who left the street is kept and comes back as a new one (Scene::Instantiate).
  // ResetToCopyOf sets each field of this class as a fresh copy has it: a field added here
  // must be added there too (LifeCycleTest compares a reused customer with a fresh copy).
  bool Resettable() const override { return typeid(*this) == typeid(CustomerNormal); }
  bool ResetToCopyOf(const engine::Component& original) override;

  void Awake() override;
  void OnDestroy() override;

  void OnShop() override;
  void ClickShop(bool isAuto, float fixedTime) override;
  void OnEat() override;
  void GoShopUpdate() override;
  void WaitShopUpdate() override;
  void OnExit() override;
  // Its hooks say a line once per waypoint (SayLine): called again they do nothing.
  bool HooksRepeatQuietly() const override { return true; }

  // The novice guide's order handler: a dish ready at once.
  void NoviceClickShop() { ClickShop(false, 0.01f); }

 private:
  // The bubble template is attached when the customer first shows any part of it (its
  // order, a line, its face): most customers on a busy street are walking, queued or
  // strolling without a bubble, and every attached part is visited by each frame's walk.
  void EnsureTip();
  void AttachTip();
  bool mTipAttached = false;
  // Leaving, the customer shows nothing but its face: the bubble goes once that is done.
  void ReleaseTip();
  engine::Handle<engine::Node> mTipRoot;
  void SayLine(const char* waypointPart);
  void Pulse(engine::Node* target, float big, float small);
  engine::Disposable Later(double seconds, std::function<void(CustomerNormal&)> action);

  engine::CompositeDisposable mTimers;
};
