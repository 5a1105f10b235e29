/*
 * Flattens the active nodes under a canvas into a list of items sorted back to front, and answers
 * pointer queries from the same list. Build walks the tree depth first; every node gets its own
 * copy of the parent's context and adds its transform, opacity, clip and sorting before its items
 * are recorded. HitTest reads the list backwards, so what is painted last is hit first. The items
 * hold plain pointers to nodes and components, so the list must be rebuilt before use once any of
 * those are destroyed.
 */
#include "render/UiDrawList.h"

#include <algorithm>

#include "engine/RectMask.h"
#include "engine/UiComponents.h"
#include "render/CanvasViewport.h"
#include "render/PointerHandlers.h"
#include "render/SortingLayers.h"

namespace render {
namespace {

bool HasNamedDescendant(engine::Node& node, const char* name) {
  for (auto& child : node.children())
    if (child->name() == name || HasNamedDescendant(*child, name)) return true;
  return false;
}

}  // namespace

// A root of that name wins over whatever the search through the whole scene would find.
engine::Node* UiDrawList::FindRoot(const engine::Scene& scene) {
  for (auto& r : scene.roots())
    if (r->name() == "Canvas") return r.get();
  return scene.FindNode("Canvas");
}

void UiDrawList::Build(engine::Node* root, float canvasHeight) {
  items_.clear();
  batches_ = 0;
  root_ = root;
  if (!root || !root->ActiveInHierarchy()) return;
  Context top;
  // The canvas is centred on the origin, with a fixed reference width and a height given by the
  // caller.
  top.rectMin = {-CanvasViewport::kReferenceWidth / 2, -canvasHeight / 2};
  top.rectMax = {CanvasViewport::kReferenceWidth / 2, canvasHeight / 2};
  Visit(*root, top, true);
  // The sort must be stable: items of one batch compare equal and keep the order of the visit,
  // which puts parents below their children and earlier siblings below later ones.
  std::stable_sort(items_.begin(), items_.end(), [](const UiItem& a, const UiItem& b) {
    if (a.layerRank != b.layerRank) return a.layerRank < b.layerRank;
    if (a.order != b.order) return a.order < b.order;
    return a.batch < b.batch;
  });
}

void UiDrawList::Visit(engine::Node& node, const Context& parent, bool isRoot) {
  if (!node.activeSelf()) return;
  // Leaving here hides the whole checkmark subtree of a toggle that is off.
  if (parent.toggle && !parent.toggle->isOn && node.name() == "Checkmark") return;
  Context ctx = parent;

  // Rectangle and placement in the parent's space (relative to the parent's pivot).
  if (isRoot) {
    ctx.transform = {};
  } else {
    base::Vec2 pmin = parent.rectMin, pmax = parent.rectMax;
    base::Vec2 pivotAt, size;
    base::Vec2 pivot{0.5f, 0.5f};
    if (node.hasRect()) {
      // Anchors are fractions of the parent's rectangle, and sizeDelta is added to the span
      // between them. With a parent from -100 to 100, anchors 0 and 1 and a sizeDelta of -20 give
      // a width of 180; both anchors at 0.5 with a sizeDelta of 40 give a width of 40 around the
      // centre.
      const engine::RectData& r = node.rect();
      pivot = r.pivot;
      const base::Vec2 psize = pmax - pmin;
      base::Vec2 aMin{pmin.x + psize.x * r.anchorMin.x, pmin.y + psize.y * r.anchorMin.y};
      base::Vec2 aMax{pmin.x + psize.x * r.anchorMax.x, pmin.y + psize.y * r.anchorMax.y};
      size = aMax - aMin + r.sizeDelta;
      if (parent.slider && node.name() == "Fill") {
        // The fill spans the slider's value of its parent's width.
        aMin.x = pmin.x;
        // At a value of 0.25 in a parent 200 wide the fill is 50 wide. With the pivot at the left
        // edge it grows rightwards, and its own horizontal anchors and offset are ignored.
        aMax.x = pmin.x + psize.x * parent.slider->normalizedValue();
        size.x = aMax.x - aMin.x;
        pivot.x = 0;
        pivotAt.x = aMin.x;
      } else {
        pivotAt.x = aMin.x + (aMax.x - aMin.x) * r.pivot.x + r.anchoredPosition.x;
      }
      pivotAt.y = aMin.y + (aMax.y - aMin.y) * r.pivot.y + r.anchoredPosition.y;
    } else {
      // A node without a rectangle takes over its parent's size and sits at its centre, so that
      // children with anchors still have something to refer to.
      size = pmax - pmin;
      pivotAt = pmin + base::Vec2(size.x * 0.5f, size.y * 0.5f);
    }
    const base::Vec3 lp = node.localPosition(), ls = node.localScale();
    pivotAt = pivotAt + base::Vec2(lp.x, lp.y);
    ctx.transform = parent.transform.Child(pivotAt, {ls.x, ls.y}, node.localEulerAngles().z);
    // From here on the rectangle is relative to the node's own pivot, which is the origin of its
    // transform: a width of 40 with pivot 0.25 runs from -10 to 30. Children resolve their anchors
    // against it in this space.
    ctx.rectMin = {-size.x * pivot.x, -size.y * pivot.y};
    ctx.rectMax = {size.x * (1 - pivot.x), size.y * (1 - pivot.y)};
  }

  // Canvas and group state for this subtree.
  ctx.slider = nullptr;
  const engine::Image* image = nullptr;
  const engine::Text* text = nullptr;
  const engine::Slider* slider = nullptr;
  const engine::Toggle* toggle = nullptr;
  const engine::SpriteRenderer* sprite = nullptr;
  bool handler = false;
  // Gathers the node's state before any item is added, so a mask or group also affects graphics on
  // its own node, whatever the order of the components. Of several components of one kind, the
  // first enabled one is used.
  for (auto& c : node.components()) {
    if (c->destroyed()) continue;
    engine::Component* comp = c.get();
    // Canvases come before the general enabled check, because a disabled one has to end the visit
    // rather than be skipped.
    if (auto* canvas = dynamic_cast<engine::Canvas*>(comp)) {
      if (!canvas->enabled()) return;  // a disabled canvas draws nothing of its subtree
      const auto* caster = node.GetComponent<engine::GraphicRaycaster>();
      const bool raycaster = caster && caster->enabled();
      // A canvas that sorts for itself starts a new batch and replaces the inherited raycast
      // setting. Any other nested canvas stays in its parent's batch and can switch raycasts on
      // but not off.
      if (isRoot || canvas->overrideSorting) {
        ctx.batch = ++batches_;
        ctx.layerRank = SortingLayers::Rank(canvas->sortingLayerName);
        ctx.order = canvas->sortingOrder;
        ctx.raycast = raycaster;
      } else {
        ctx.raycast = ctx.raycast || raycaster;
      }
      continue;
    }
    if (!comp->enabled()) continue;
    if (dynamic_cast<engine::RectMask*>(comp)) {
      ClipTo(ctx);
    } else if (auto* group = dynamic_cast<engine::CanvasGroup*>(comp)) {
      // Opacity multiplies down the tree, 0.5 inside 0.5 giving 0.25. Once a group blocks
      // raycasts, nothing below can lift that.
      ctx.alpha *= group->alpha;
      if (!group->blocksRaycasts) ctx.blocked = true;
    } else if (auto* i = dynamic_cast<engine::Image*>(comp)) {
      image = image ? image : i;
    } else if (auto* t = dynamic_cast<engine::Text*>(comp)) {
      text = text ? text : t;
    } else if (auto* s = dynamic_cast<engine::Slider*>(comp)) {
      slider = slider ? slider : s;
    } else if (auto* g = dynamic_cast<engine::Toggle*>(comp)) {
      toggle = toggle ? toggle : g;
    } else if (auto* r = dynamic_cast<engine::SpriteRenderer*>(comp)) {
      sprite = sprite ? sprite : r;
    }
    if (dynamic_cast<engine::IPointerHandler*>(comp)) handler = true;
  }
  // Batches count from 1, so 0 means the root had no canvas component; it still needs a batch of
  // its own.
  if (isRoot && ctx.batch == 0) {
    ctx.batch = ++batches_;
    ctx.raycast = node.GetComponent<engine::GraphicRaycaster>() != nullptr;
  }
  const bool canHit = ctx.raycast && !ctx.blocked;
  // The order of the calls below is the paint order within one node: image, sprite, slider bar,
  // toggle box, text. The children follow later and cover them.
  if (image) {
    const float fill = image->type == engine::Image::Type::Filled ? std::clamp(image->fillAmount, 0.0f, 1.0f) : 1.0f;
    AddItem(UiItemKind::Image, node, image, ctx, canHit && image->raycastTarget, fill);
    if (const auto* hole = node.GetComponent<engine::MaskHole>(); hole && hole->enabled() && hole->Cuts())
      items_.back().hole = hole;
  }
  if (sprite) AddItem(UiItemKind::Sprite, node, sprite, ctx, false);
  // The bar and the box stand in for controls that have no fill or checkmark node of their own to
  // show their state.
  if (slider && !HasNamedDescendant(node, "Fill"))
    AddItem(UiItemKind::SliderBar, node, slider, ctx, false, slider->normalizedValue());
  if (toggle && !HasNamedDescendant(node, "Checkmark")) AddItem(UiItemKind::ToggleBox, node, toggle, ctx, false);
  if (text) AddItem(UiItemKind::Text, node, text, ctx, canHit && text->raycastTarget);
  // Lets a node with a pointer handler be hit over its whole rectangle even without a graphic. The
  // root gets no such area, which would otherwise cover the entire canvas.
  if (handler && !isRoot) AddItem(UiItemKind::HitArea, node, nullptr, ctx, canHit);

  // A slider's fill and a toggle's checkmark may sit deeper ("Fill Area/Fill",
  // "Background/Checkmark"): the nearest control above stays in view.
  Context childCtx = ctx;
  // Reads the parent's slider because ctx.slider was cleared above. The link ends below a "Fill"
  // node, so a second "Fill" further down is not resized by the same slider.
  childCtx.slider = slider ? slider : node.name() != "Fill" ? parent.slider : nullptr;
  childCtx.toggle = toggle ? toggle : parent.toggle;
  for (size_t i = 0; i < node.ChildCount(); ++i) Visit(*node.Child(i), childCtx, false);
}

// Clips are upright rectangles, so a turned mask clips to its bounding box. Nested masks can only
// narrow the area inherited from above.
void UiDrawList::ClipTo(Context& ctx) {
  // The node's rectangle on the canvas, as a bounding box of its four mapped corners.
  base::Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (base::Vec2 corner : {ctx.rectMin, ctx.rectMax, base::Vec2(ctx.rectMin.x, ctx.rectMax.y),
                            base::Vec2(ctx.rectMax.x, ctx.rectMin.y)}) {
    const base::Vec2 c = ctx.transform.Map(corner);
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
  }
  if (ctx.clipped) {
    lo = {std::max(lo.x, ctx.clipMin.x), std::max(lo.y, ctx.clipMin.y)};
    hi = {std::min(hi.x, ctx.clipMax.x), std::min(hi.y, ctx.clipMax.y)};
  }
  ctx.clipped = true;
  ctx.clipMin = lo;
  // Masks that do not overlap give an empty rectangle instead of an inverted one: a low edge of 50
  // and a high edge of 30 become 50 to 50.
  ctx.clipMax = {std::max(lo.x, hi.x), std::max(lo.y, hi.y)};
}

void UiDrawList::AddItem(UiItemKind kind, engine::Node& node, const engine::Component* component, const Context& ctx,
                         bool hittable, float fill) {
  UiItem item;
  item.kind = kind;
  item.node = &node;
  item.component = component;
  item.transform = ctx.transform;
  item.rectMin = ctx.rectMin;
  item.rectMax = ctx.rectMax;
  item.fill = fill;
  item.alpha = ctx.alpha;
  item.hittable = hittable;
  item.layerRank = ctx.layerRank;
  item.order = ctx.order;
  item.batch = ctx.batch;
  item.clipped = ctx.clipped;
  item.clipMin = ctx.clipMin;
  item.clipMax = ctx.clipMax;
  items_.push_back(item);
}

// The topmost hittable item under the point decides alone. Its node or the nearest ancestor with a
// handler is returned, looking no higher than the root of the last Build. If there is none, the
// result is null with blocked set, and items underneath are not tried; null without blocked means
// that nothing was hit.
engine::Node* UiDrawList::HitTest(base::Vec2 canvasPoint, bool* blocked) const {
  if (blocked) *blocked = false;
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    if (!it->hittable || !it->Contains(canvasPoint)) continue;
    for (engine::Node* n = it->node; n; n = n == root_ ? nullptr : n->parent())
      if (PointerHandlers::Has(*n)) return n;
    if (blocked) *blocked = true;
    return nullptr;
  }
  return nullptr;
}

}  // namespace render
