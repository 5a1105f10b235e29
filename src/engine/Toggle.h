#pragma once
// An on/off switch: a click flips isOn and reports the new value.

#include "engine/Node.h"
#include "engine/PointerEvent.h"
#include "engine/UiEvent.h"

namespace engine {

class Toggle : public ComponentOf<Toggle>, public IPointerHandler {
  SNACK_COMPONENT(Toggle)
 public:
  bool isOn = false;
  bool interactable = true;
  UiEvent<bool> onValueChanged;

  void SetIsOn(bool on) {
    if (on == isOn) return;
    isOn = on;
    onValueChanged.Invoke(isOn);
  }
  // Sets the value without telling the listeners (views filling themselves).
  void SetIsOnWithoutNotify(bool on) { isOn = on; }
  void OnPointerClick(const PointerEventData& e) override {
    if (interactable && e.button == PointerButton::Left) SetIsOn(!isOn);
  }
  bool WantsUpdate() const override { return false; }
  void LoadFromJson(const nlohmann::json& j) override;
};

}  // namespace engine
