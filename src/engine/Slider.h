#pragma once
// A progress bar or slider: value clamped to [minValue, maxValue].

#include <algorithm>

#include "engine/Node.h"
#include "engine/UiEvent.h"

namespace engine {

class Slider : public ComponentOf<Slider> {
  SNACK_COMPONENT(Slider)
 public:
  float minValue = 0;
  float maxValue = 1;
  bool interactable = false;
  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float v) {
    v = std::clamp(v, minValue, std::max(minValue, maxValue));
    if (v == value_) return;
    value_ = v;
    onValueChanged.Invoke(value_);
  }
  // Fraction of the way from min to max, for drawing.
  float normalizedValue() const { return maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0; }
  bool WantsUpdate() const override { return false; }
  void LoadFromJson(const nlohmann::json& j) override;

 private:
  float value_ = 0;
};

}  // namespace engine
