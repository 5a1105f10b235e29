#pragma once
// A button that reports every pointer event to its own callback, each called with the
// button's node. The standard button behaviour (onClick on a left click) runs first; a
// click then goes by pointer button and click count:
//   middle -> onMiddleClick, right -> onRightClick,
//   left   -> onLeftClick on the first click, onDoubleClick on the second, nothing after.
// There is no click throttling. The last pointer event is kept in `eventData`.

#include <functional>

#include "engine/Button.h"

class ButtonEx : public engine::Button {
  SNACK_COMPONENT(ButtonEx)
 public:
  using Callback = std::function<void(engine::Node*)>;

  Callback onLeftClick;
  Callback onDoubleClick;
  Callback onMiddleClick;
  Callback onRightClick;
  Callback onEnter;
  Callback onExit;
  Callback onUp;
  Callback onDown;
  Callback onDrag;
  Callback onBeginDrag;
  Callback onEndDrag;
  engine::PointerEventData eventData;

  std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<ButtonEx>(*this); }

  void OnPointerClick(const engine::PointerEventData& e) override;
  void OnPointerDown(const engine::PointerEventData& e) override;
  void OnPointerUp(const engine::PointerEventData& e) override;
  void OnPointerEnter(const engine::PointerEventData& e) override;
  void OnPointerExit(const engine::PointerEventData& e) override;
  void OnBeginDrag(const engine::PointerEventData& e) override;
  void OnDrag(const engine::PointerEventData& e) override;
  void OnEndDrag(const engine::PointerEventData& e) override;

 private:
  void Report(const Callback& callback, const engine::PointerEventData& e);
};
