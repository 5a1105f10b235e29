#pragma once
// A customer on the street: the walker plus its life cycle on the node's StateMachine
// (parameter "State", one state per CustomerState, -1 leading into Shop). The kinds of
// customer add their behaviour through the virtual hooks.
//
// The machine is evaluated by the customer right after the walker's own update, never by the
// frame walk: a state's "arrived?" check must see the next waypoint already taken, as an
// animator evaluates after the scripts of its object.

#include <array>
#include <string>

#include "data/CustomerTable.h"
#include "engine/StateMachine.h"
#include "framework/MsgRoles.h"
#include "street/CustomerState.h"
#include "street/Patrol.h"
#include "street/SeatQueue.h"

class Customer : public Patrol, public IMsgReceiver, public IMsgSender, public StreetWalker {
 public:
  static constexpr const char* kTypeName = "Customer";
  std::string TypeName() const override { return kTypeName; }
  std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<Customer>(*this); }

  CustomerState mCustomerState = CustomerState::Entry;
  CustomerType mCustomerType = CustomerType::Normal;
  std::string mName;
  std::string mShopName;
  bool IsExitWaitShop = false;
  bool IsExitWait = false;
  std::string mWaitName;
  bool IsShowMsg = false;
  const CustomerTable* mCustomerTable = nullptr;

  Customer() = default;
  Customer(const Customer& other) : Patrol(other), IMsgReceiver(other), IMsgSender(other), StreetWalker(other) {}
  // Every field of the walker and the customer (the receiver keeps its own liveness).
  Customer& operator=(const Customer&) = default;

  void Awake() override;
  void Update(float deltaTime) override;
  void OnDestroy() override;

  void ChangeCustomerState(CustomerState state);
  void SetCustomerTable(const CustomerTable* row) { mCustomerTable = row; }

  CustomerState CurCustomerState() const { return mCustomerState; }
  CustomerType GetCustomerType() const { return mCustomerType; }
  void SetCustomerType(CustomerType type) { mCustomerType = type; }
  const std::string& Name() const { return mName; }
  void SetName(std::string name) { mName = std::move(name); }
  const std::string& ShopName() const { return mShopName; }
  // A non-empty seat also registers this customer on it.
  void SetShopName(const std::string& seat);
  const std::string& WaitName() const { return mWaitName; }
  void SetWaitName(std::string name) {
    mWaitName = std::move(name);
    Wake();
  }

  bool IsWaitShop() const { return mCustomerState == CustomerState::WaitShop; }
  bool IsSpecial() const { return mCustomerType == CustomerType::Special; }
  bool IsNew() const { return mCustomerType == CustomerType::New; }
  bool IsFreeNew() const { return mCustomerType == CustomerType::FreeNew; }
  bool IsAuto() const { return mCustomerState == CustomerState::Shop; }

  // Hooks, in life-cycle order; all do nothing here.
  virtual void OnShop() {}
  virtual void ClickShop(bool /*isAuto*/, float /*fixedTime*/) {}
  virtual void OnEat() {}
  virtual void GoShopUpdate() {}
  virtual void OnWaitShop() {}
  virtual void WaitShopUpdate() {}
  virtual void OnExit() {}
  // Opens a special customer's offer (the special kind overrides it).
  virtual void ClickSpecial() {}
  // The kind's GoShopUpdate and WaitShopUpdate do nothing when called again with nothing
  // changed: the customer is then left alone between changes (see Update).
  virtual bool HooksRepeatQuietly() const { return false; }

  engine::StateMachine* machine() const { return machine_.Get(); }

  // What the seat model tells and asks a customer.
  engine::Component& WalkerComponent() override { return *this; }
  void OnDishReady() override { ChangeCustomerState(CustomerState::Eat); }
  bool CountsAsServed() const override { return !IsNew(); }
  bool IsStrolling() const override { return IsWaitShop(); }

 private:
  void BuildMachine();
  // The frame's work; true when it ran the current state's update hook (no change waited).
  bool RunFrame(float deltaTime);
  bool& Handled(CustomerState s) { return mHandled[static_cast<size_t>(static_cast<int>(s) + 1)]; }

  void EntryEnter();
  void WaitEnter();
  void WaitUpdate();
  void GoShopEnter();
  void GoShopStateUpdate();
  void ShopEnter();
  void EatEnter();
  void ExitEnter();
  void ExitUpdate();
  void WaitShopEnter();
  void WaitShopStateUpdate();
  void RemoveAndDestroy();

  engine::Handle<engine::StateMachine> machine_;
  bool mStateWritten = true;  // a state change waits for the machine
  std::array<bool, 9> mHandled{};
};
