#pragma once
// Clips the drawing and the hits of its node's subtree to the node's rectangle (a list's
// viewport): what lies outside is neither drawn nor tappable. Masks inside masks intersect.
// Under a rotation the clip is the rotated rectangle's bounding box.
//
// Template fields: {"type": "RectMask"}

#include "engine/Node.h"

namespace engine {

class RectMask : public ComponentOf<RectMask> {
  SNACK_COMPONENT(RectMask)
 public:
  bool WantsUpdate() const override { return false; }
};

}  // namespace engine
