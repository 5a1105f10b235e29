#pragma once
// A red heart on the street, collected towards the next hot-sale promotion.

#include "engine/Node.h"
#include "engine/PointerEvent.h"
#include "framework/MsgRoles.h"

class CustomerHeart : public engine::ComponentOf<CustomerHeart>, public engine::IPointerHandler, public IMsgSender {
  SNACK_COMPONENT(CustomerHeart)
 public:
  bool isClick = false;

  bool WantsUpdate() const override { return false; }
  void OnPointerClick(const engine::PointerEventData&) override { ClickHeart(false); }
  void ClickHeart(bool isAuto);
};
