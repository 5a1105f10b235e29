#pragma once
// A clickable control: a left click on an interactable button invokes onClick.

#include "engine/Node.h"
#include "engine/PointerEvent.h"
#include "engine/UiEvent.h"

namespace engine {

class Button : public ComponentOf<Button>, public IPointerHandler {
  SNACK_COMPONENT(Button)
 public:
  bool interactable = true;
  UiEvent<> onClick;

  // Clicks from code (the headless bot, tests) go through the same path as the pointer.
  void Click() { OnPointerClick(PointerEventData{}); }
  void OnPointerClick(const PointerEventData& e) override {
    if (interactable && e.button == PointerButton::Left) onClick.Invoke();
  }
  bool WantsUpdate() const override { return false; }
  SNACK_RESET_BY_ASSIGNMENT(Button)
  void LoadFromJson(const nlohmann::json& j) override;
};

}  // namespace engine
