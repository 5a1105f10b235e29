#pragma once
// The UI under the root UI node "Canvas", flattened into what is drawn and what can be hit,
// in drawing order (bottom first).
//
// Layout: the root UI node is the 720 x 1280 reference canvas whatever its own rectangle
// says. A node's rectangle comes from its parent's: the anchors pick a point or a span of
// the parent, sizeDelta is added to the span, the pivot is placed at the anchor reference
// plus anchoredPosition plus the node's local position (tweens move the latter), and the
// node's local scale and z rotation apply around its pivot. A node without a rectangle
// takes its parent's, moved by its local position.
//
// Order: a root canvas, or a canvas with overrideSorting, starts a new batch at its sorting
// layer and order (see SortingLayers); nested canvases without it draw within the enclosing
// batch. Batches draw by (layer, order), ties in tree order; inside a batch, tree order.
// CanvasGroup alpha multiplies down the tree. Inactive nodes, disabled components and the
// subtree of a disabled Canvas are skipped.
//
// Controls: a node named "Fill" under a Slider is cut to the slider's value horizontally
// (a slider without one gets a drawn bar); a node named "Checkmark" under a Toggle shows
// only while it is on (a toggle without one gets a drawn box).
//
// Holes: an image with an enabled MaskHole is drawn around the hole and is not hit inside it.
// Masks: a RectMask clips its subtree's drawing and hits to its rectangle (nested masks
// intersect; under a rotation, the rotated rectangle's bounding box).
//
// Hits: graphics with raycastTarget and nodes carrying a pointer handler can be hit when
// their batch's canvas has a GraphicRaycaster and no CanvasGroup above them has
// blocksRaycasts off.

#include <cstddef>
#include <vector>

#include "engine/MaskHole.h"
#include "engine/Node.h"
#include "engine/Slider.h"
#include "engine/Toggle.h"
#include "engine/Scene.h"
#include "render/CanvasViewport.h"
#include "render/UiTransform.h"

namespace render {

enum class UiItemKind {
  Image,      // engine::Image: sprite (or a solid rectangle) in its tint
  Text,       // engine::Text
  SliderBar,  // engine::Slider without a "Fill" child: background and fill drawn
  ToggleBox,  // engine::Toggle without a "Checkmark" child: a box, filled while on
  Sprite,     // engine::SpriteRenderer placed under the UI: its sprite at natural size
  HitArea,    // a node with a pointer handler: not drawn, only hit
};

struct UiItem {
  UiItemKind kind = UiItemKind::Image;
  engine::Node* node = nullptr;
  const engine::Component* component = nullptr;
  UiTransform transform;
  // The node's rectangle in its own space, relative to its pivot, before scale.
  base::Vec2 rectMin, rectMax;
  float fill = 1;    // horizontal fraction drawn (filled images, slider bars)
  const engine::MaskHole* hole = nullptr;  // an image drawn around a hole, not hit inside it
  float alpha = 1;   // product of the CanvasGroup alphas above
  bool hittable = false;
  int layerRank = 0;
  int order = 0;
  size_t batch = 0;
  // Inside a RectMask: drawn and hit only within this canvas rectangle.
  bool clipped = false;
  base::Vec2 clipMin, clipMax;

  bool InClip(base::Vec2 canvasPoint) const {
    return !clipped || (canvasPoint.x >= clipMin.x && canvasPoint.x <= clipMax.x && canvasPoint.y >= clipMin.y &&
                        canvasPoint.y <= clipMax.y);
  }
  bool Contains(base::Vec2 canvasPoint) const {
    if (hole && hole->Contains(canvasPoint)) return false;
    if (!InClip(canvasPoint)) return false;
    const base::Vec2 p = transform.Unmap(canvasPoint);
    return p.x >= rectMin.x && p.x <= rectMax.x && p.y >= rectMin.y && p.y <= rectMax.y;
  }
};

class UiDrawList {
 public:
  // The root UI node: a scene root named "Canvas", else the first node of that name.
  static engine::Node* FindRoot(const engine::Scene& scene);

  // Rebuilds the list from the tree under `root` (nothing when null or inactive). The root
  // spans the canvas: 720 reference pixels wide, `canvasHeight` high (see
  // CanvasViewport::referenceHeight).
  void Build(engine::Node* root, float canvasHeight = CanvasViewport::kReferenceHeight);
  const std::vector<UiItem>& items() const { return items_; }
  engine::Node* root() const { return root_; }

  // The pointer target at a canvas point: the node of the top-most hittable item, resolved
  // to the nearest node (itself or an ancestor under the root) carrying an enabled pointer
  // handler. Null when nothing is hit, or when the top-most hit has no handler (a panel's
  // background swallows the tap, as it covers what lies below).
  engine::Node* HitTest(base::Vec2 canvasPoint, bool* blocked = nullptr) const;

 private:
  struct Context {
    UiTransform transform;
    base::Vec2 rectMin, rectMax;
    float alpha = 1;
    bool raycast = false;
    bool blocked = false;
    bool clipped = false;
    base::Vec2 clipMin, clipMax;
    int layerRank = 0;
    int order = 0;
    size_t batch = 0;
    const engine::Slider* slider = nullptr;
    const engine::Toggle* toggle = nullptr;
  };
  void Visit(engine::Node& node, const Context& parent, bool isRoot);
  static void ClipTo(Context& ctx);
  void AddItem(UiItemKind kind, engine::Node& node, const engine::Component* component, const Context& ctx,
               bool hittable, float fill = 1);

  std::vector<UiItem> items_;
  engine::Node* root_ = nullptr;
  size_t batches_ = 0;
};

}  // namespace render
