#pragma once
// The street as the camera shows it: the first active, enabled orthographic Camera of the
// scene looks at its node's position and shows orthographicSize world units from the centre
// to the top edge of the canvas area; the width follows from the area's shape.
//
// World sprites are the SpriteRenderers outside the root UI node, drawn by sorting layer,
// then sorting order, ties in tree order; a sprite's picture is centred on its node, sized
// natural pixels / pixelsPerUnit world units times the node's scale, and turned by its z
// rotation. Labels and pictures of the street (Text and Image outside the root UI node) are
// drawn centred on their node, sized in reference-canvas pixels like the UI (a rectangle's
// size when the node has one; a text without one gets a wide box), above the nearest sprite
// of their node or its ancestors, with that sprite's layer and order. Tappable street objects are the nodes with a TapArea, or with a pointer handler
// and a sprite (the sprite's bounds are the area); the top-most one by the same order is hit.

#include <vector>

#include "engine/Camera.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/TapArea.h"
#include "engine/Text.h"
#include "render/CanvasViewport.h"

namespace render {

struct WorldItem {
  engine::Node* node = nullptr;
  const engine::SpriteRenderer* sprite = nullptr;  // drawn when set
  const engine::TapArea* tap = nullptr;
  const engine::Text* text = nullptr;    // a label drawn in the street
  const engine::Image* image = nullptr;  // a picture drawn in the street
  int overlay = 0;  // 0 sprite, 1 picture, 2 label: labels draw over their sprite
  bool hasHandler = false;
  int layerRank = 0;
  int order = 0;
};

class StreetView {
 public:
  static const engine::Camera* FindCamera(const engine::Scene& scene);

  // Collects the street under every scene root except `uiRoot`'s subtree.
  void Build(const engine::Scene& scene, const engine::Node* uiRoot, const CanvasViewport& viewport);
  const std::vector<WorldItem>& items() const { return items_; }
  bool hasCamera() const { return camera_ != nullptr; }

  // Output pixels per world unit, and the mappings between the two.
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  base::Vec2 WorldToPixel(base::Vec3 world) const;
  base::Vec3 PixelToWorld(base::Vec2 pixel) const;

  // The world size of a sprite renderer's picture (before the node's rotation).
  static base::Vec2 SpriteWorldSize(const engine::SpriteRenderer& sprite);
  // The node of the top-most tappable street object at an output pixel, or null.
  engine::Node* HitTest(base::Vec2 pixel) const;

 private:
  void Visit(engine::Node& node, const engine::Node* uiRoot, const engine::SpriteRenderer* nearestSprite);

  const engine::Camera* camera_ = nullptr;
  base::Vec3 cameraAt_;
  CanvasViewport viewport_;
  float pixelsPerUnit_ = 1;
  std::vector<WorldItem> items_;
};

}  // namespace render
