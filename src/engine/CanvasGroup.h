#pragma once
// Opacity and input switch for a whole subtree.

#include "engine/Node.h"

namespace engine {

class CanvasGroup : public ComponentOf<CanvasGroup> {
  SNACK_COMPONENT(CanvasGroup)
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  bool WantsUpdate() const override { return false; }
  void LoadFromJson(const nlohmann::json& j) override;
};

}  // namespace engine
