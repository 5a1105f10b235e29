#pragma once
// A money pile on the street: the payments of the customers served at one seat, collected
// together by a tap or by the automatic service.

#include <cstdint>

#include "data/CustomerTable.h"
#include "engine/Node.h"
#include "engine/PointerEvent.h"
#include "framework/MsgRoles.h"

class CustomerReward : public engine::ComponentOf<CustomerReward>, public engine::IPointerHandler, public IMsgSender {
  SNACK_COMPONENT(CustomerReward)
 public:
  int32_t Reward = 0;   // red envelope, 1/10000 yuan
  int32_t Revenue = 0;  // gold
  int32_t RedId = 0;
  int32_t RedType = 0;
  bool isClick = false;
  // The pile the novice guide points at (dropped during its step 2): a tap on it is the
  // guide's step. One for the street; the crowd manager sets it when it drops the pile.
  static inline engine::Handle<engine::Node> NovicePile;

  bool WantsUpdate() const override { return false; }
  // A pile collected is kept and dropped again as a new one (Scene::Instantiate).
  SNACK_RESET_BY_ASSIGNMENT(CustomerReward)
  void OnPointerClick(const engine::PointerEventData&) override;

  void SetReward(const CustomerTable& row);
  void ClickReward(bool isAuto);
  void NoviceClickReward();
};
