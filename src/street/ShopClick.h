#pragma once
// Tap handler of a stall and of the reception desk ("ReceptionMap"): opens the clean-table,
// buy, reception or investment dialog as the stall's state asks, then raises the click event.

#include <string>

#include "engine/Node.h"
#include "engine/PointerEvent.h"
#include "engine/UiEvent.h"

class ShopClick : public engine::ComponentOf<ShopClick>, public engine::IPointerHandler {
  SNACK_COMPONENT(ShopClick)
 public:
  bool NoviceOk = false;
  engine::UiEvent<> onClick;

  ShopClick() = default;
  ShopClick(const ShopClick& other) : engine::ComponentOf<ShopClick>(other), NoviceOk(other.NoviceOk) {}

  bool WantsUpdate() const override { return false; }
  void OnPointerDown(const engine::PointerEventData& data) override;
  void InitShopImg(const std::string& shopName, int level);

 private:
  void ClickReception();
  void ClickStall();
};
