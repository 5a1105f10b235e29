#pragma once
// Conversions between the street's world units and the HUD's canvas units, so that reward
// icons can fly from a pile on the street to a counter of the main panel and floating texts
// can appear over a pile. The street camera (the first orthographic Camera of the scene,
// else one of size 5 at the origin) shows orthographicSize world units from the centre of
// the 720 x 1280 reference canvas to its top edge.

#include "base/Vec3.h"

namespace engine {
class Node;
}

class ScreenSpace {
 public:
  // Canvas units per world unit.
  static float CanvasPerWorld();
  // Where a HUD node's pivot lands on the canvas, relative to the canvas centre.
  static base::Vec2 CanvasPoint(const engine::Node* uiNode);
  // The world point under a HUD node (its pivot).
  static base::Vec3 UiToWorld(const engine::Node* uiNode);
  // The anchored position that puts a child of `uiParent` (anchored at its parent's centre)
  // over the world point.
  static base::Vec2 WorldToAnchored(base::Vec3 world, const engine::Node* uiParent);
};
