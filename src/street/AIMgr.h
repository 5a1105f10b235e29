#pragma once
// The crowd manager: creates customers, runs the automatic and solicit spawners and the
// special-customer schedule, hands free seats to the queue's head and the stroll group's
// waiters every 100 ms, moves the queue up, drops money piles and hearts, and serves the
// street for the main panel's automatic service. Seats, the queue and the stroll group are
// the seat model's (SeatQueue): this manager sits above it and above the customers.

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/CustomerTable.h"
#include "engine/Disposable.h"
#include "engine/Node.h"
#include "framework/Singleton.h"
#include "street/CustomerReward.h"
#include "street/SeatQueue.h"

class Customer;

class AIMgr : public Common::Singleton<AIMgr> {
 public:
  static constexpr int32_t TIME_AUTO = 10000;
  // Declared for reference; the limits in force come from the server configuration.
  static constexpr int32_t CUSTOMER_NUM_MAX = 15;
  static constexpr int32_t CUSTOMER_ALL_COUNT = 20;
  static constexpr int32_t CUSTOMER_SHOP_COUNT = 10;
  static constexpr int32_t CUSTOMER_SPECIAL_COUNT = 1;
  static constexpr float kEntryX = -5.46f, kEntryY = -8.66f;

  std::vector<engine::Handle<Customer>> mNormalCustomers;
  std::vector<engine::Handle<Customer>> mSpecialCustomers;
  std::vector<int32_t> WaitSpecialList;
  std::deque<int32_t> mWaitSpecialCustomers;
  // The queue in front of the street, read from the seat model.
  struct QueueView {
    size_t size() const { return SeatQueue::Instance()->QueueLength(); }
    bool empty() const { return size() == 0; }
  } Customers;
  engine::Disposable mAutoDisposable, mSpecialDisposable, mSolicitDispoable, mWaitDisposable, mResetDisposable;
  int32_t mNameCount = 0;
  bool isSolicit = false;
  bool IsWaitReset = false;
  bool IsSpecial = false;
  int32_t CustomerCache = 0;
  float Speed = 1;
  // The money pile the novice guide points at (kept with the piles: CustomerReward::NovicePile).
  engine::Handle<engine::Node>& NoviceRedobj = CustomerReward::NovicePile;

  AIMgr();
  ~AIMgr();

  void Init();
  void AutoInit();
  void StopAuto() { mAutoDisposable.Dispose(); }
  void SolicitInit();
  void SpecialInit(CustomerType type, int32_t milliseconds);
  Customer* NewRedInit(engine::Node* seat) { return AddCustomer(CustomerType::New, seat); }
  Customer* NewFreeInit(engine::Node* seat) { return AddCustomer(CustomerType::FreeNew, seat); }
  Customer* AddCustomer(CustomerType type, engine::Node* position);

  std::string GetWaitName() const;
  void AddWaitName(Customer* customer);
  Customer* GetWait();
  bool IsWait() const;
  bool IsAutoStop() const;
  bool IsWaitShop() const;
  void AddWaitShop(Customer* customer);
  Customer* GetWaitShop();
  void Remove(Customer* customer);
  int32_t GetScreenCustomerNum() const { return static_cast<int32_t>(mNormalCustomers.size()); }

  void AddReward(engine::Node* anchor, const std::string& seatName, const CustomerTable& row);
  void AddHeart(engine::Node* anchor, const std::string& seatName);

  void AutoFouction(bool isPromotion);
  void AutoSpecical();

  void ResetUpdate();
  void ResetState();

 private:
  // The customer on each node this manager made: the automatic service asks for it every
  // second without searching the node's components.
  Customer* CustomerOn(engine::Node& node);
  std::unordered_map<const engine::Node*, engine::Handle<Customer>> mCustomerOn;

  const CustomerTable* PickRow(CustomerType type);
  const CustomerTable* PickSpecialRow();
  void FillSpecialList();
  void ResetWait();

  int32_t mEntryMsgCount = 0;
  std::deque<engine::Handle<Customer>> WaitMoveCustomers;
};
