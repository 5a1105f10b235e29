#include "screens/ScreenSpace.h"

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Screen.h"

namespace {
struct View {
  base::Vec3 centre;
  float size = 5;
};

View StreetView() {
  View view;
  auto* engine = engine::Engine::TryCurrent();
  if (!engine) return view;
  for (const auto& root : engine->scene().roots()) {
    const engine::Camera* found = nullptr;
    root->Walk([&](engine::Node& n) {
      if (found) return;
      if (auto* camera = n.GetComponent<engine::Camera>(); camera && camera->orthographic) found = camera;
    });
    if (found) {
      view.centre = found->node()->position();
      view.size = found->orthographicSize > 0 ? found->orthographicSize : view.size;
      break;
    }
  }
  return view;
}

// The size of a node's rectangle as the UI lays it out: the span of the parent's size between
// the anchors plus sizeDelta; a node without a rectangle is as large as its parent; the root UI
// node is the canvas (taller than the reference on a tall screen).
base::Vec2 RectSize(const engine::Node* node) {
  const base::Vec2 canvas{static_cast<float>(engine::Screen::kReferenceWidth), engine::Screen::canvasHeight()};
  if (!node || !node->parent()) return canvas;
  if (!node->hasRect()) return RectSize(node->parent());
  const engine::RectData& r = node->rect();
  const base::Vec2 outer = RectSize(node->parent());
  return {outer.x * (r.anchorMax.x - r.anchorMin.x) + r.sizeDelta.x, outer.y * (r.anchorMax.y - r.anchorMin.y) + r.sizeDelta.y};
}

// Offset of a node's pivot from its parent's pivot, in the parent's canvas units.
base::Vec2 LocalOffset(const engine::Node& node) {
  if (!node.hasRect()) return {node.localPosition().x, node.localPosition().y};
  const engine::RectData& rect = node.rect();
  base::Vec2 offset = rect.anchoredPosition;
  if (const engine::Node* parent = node.parent(); parent && parent->hasRect()) {
    const engine::RectData& outer = parent->rect();
    const base::Vec2 size = RectSize(parent);
    // The anchors' point the pivot is placed from, as the UI lays it out.
    const base::Vec2 anchor{rect.anchorMin.x + (rect.anchorMax.x - rect.anchorMin.x) * rect.pivot.x,
                            rect.anchorMin.y + (rect.anchorMax.y - rect.anchorMin.y) * rect.pivot.y};
    offset = offset + base::Vec2((anchor.x - outer.pivot.x) * size.x, (anchor.y - outer.pivot.y) * size.y);
  }
  return offset;
}
}  // namespace

float ScreenSpace::CanvasPerWorld() {
  return engine::Screen::canvasHeight() / (2 * StreetView().size);
}

base::Vec2 ScreenSpace::CanvasPoint(const engine::Node* uiNode) {
  base::Vec2 point;
  for (const engine::Node* n = uiNode; n && n->parent(); n = n->parent()) {
    const base::Vec2 offset = LocalOffset(*n);
    const base::Vec3 scale = n->parent()->lossyScale();
    point = point + base::Vec2(offset.x * scale.x, offset.y * scale.y);
  }
  return point;
}

base::Vec3 ScreenSpace::UiToWorld(const engine::Node* uiNode) {
  const View view = StreetView();
  const base::Vec2 canvas = CanvasPoint(uiNode);
  const float perWorld = engine::Screen::canvasHeight() / (2 * view.size);
  return {view.centre.x + canvas.x / perWorld, view.centre.y + canvas.y / perWorld, 0};
}

base::Vec2 ScreenSpace::WorldToAnchored(base::Vec3 world, const engine::Node* uiParent) {
  const View view = StreetView();
  const float perWorld = engine::Screen::canvasHeight() / (2 * view.size);
  const base::Vec2 canvas{(world.x - view.centre.x) * perWorld, (world.y - view.centre.y) * perWorld};
  const base::Vec2 parent = uiParent ? CanvasPoint(uiParent) : base::Vec2();
  return canvas - parent;
}
