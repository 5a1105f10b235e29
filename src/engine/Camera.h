#pragma once
// An orthographic camera: it shows `orthographicSize` world units from the centre of the
// view to its top edge; the width follows from the screen's aspect.

#include "engine/Node.h"

namespace engine {

class Camera : public ComponentOf<Camera> {
  SNACK_COMPONENT(Camera)
 public:
  bool orthographic = true;
  float orthographicSize = 5;

  bool WantsUpdate() const override { return false; }
  void LoadFromJson(const nlohmann::json& j) override;
};

}  // namespace engine
