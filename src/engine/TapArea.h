#pragma once
// A tappable area of the street (world space): a rectangle of `size` world units centred on
// the node's position plus `offset`, scaled with the node. The renderer hit-tests it through
// the street camera; a left click invokes onClick. Other pointer handlers on the same node
// receive the same events, so a street object's own click handler needs only this area.
//
// Template fields: {"type": "TapArea", "size": [1.2, 0.8], "offset": [0, 0.4]}

#include "base/Vec3.h"
#include "engine/Node.h"
#include "engine/PointerEvent.h"
#include "engine/UiEvent.h"

namespace engine {

class TapArea : public ComponentOf<TapArea>, public IPointerHandler {
  SNACK_COMPONENT(TapArea)
 public:
  base::Vec2 size{1, 1};
  base::Vec2 offset;
  UiEvent<> onClick;

  // True when the world point lies inside the area (the node's z rotation is ignored: street
  // objects stand upright).
  bool Contains(base::Vec3 worldPoint) const;

  void OnPointerClick(const PointerEventData& e) override {
    if (e.button == PointerButton::Left) onClick.Invoke();
  }
  bool WantsUpdate() const override { return false; }
  void LoadFromJson(const nlohmann::json& j) override;
};

}  // namespace engine
