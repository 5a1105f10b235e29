/*
 * Collects the street's drawable and tappable nodes into one list sorted from bottom to top, and
 * maps between world units and output pixels. Build picks the camera, derives the scale, walks the
 * scene with Visit and sorts; the mappings and HitTest then work from that snapshot. The items
 * point into the scene without owning anything, so Build has to run again before they are used
 * once nodes or components have been destroyed.
 */
#include "render/StreetView.h"

#include <algorithm>
#include <cmath>

#include "render/PointerHandlers.h"
#include "render/SortingLayers.h"

namespace render {
namespace {

// Searches depth first, a node before its children. An inactive node hides its whole subtree,
// while a disabled camera does not stop the search below it.
const engine::Camera* FirstCamera(const engine::Node& node) {
  if (!node.activeSelf()) return nullptr;
  if (auto* c = node.GetComponent<engine::Camera>(); c && c->enabled()) return c;
  for (auto& child : node.children())
    if (auto* c = FirstCamera(*child)) return c;
  return nullptr;
}

}  // namespace

const engine::Camera* StreetView::FindCamera(const engine::Scene& scene) {
  for (auto& root : scene.roots())
    if (auto* c = FirstCamera(*root)) return c;
  return nullptr;
}

void StreetView::Build(const engine::Scene& scene, const engine::Node* uiRoot, const CanvasViewport& viewport) {
  items_.clear();
  viewport_ = viewport;
  camera_ = FindCamera(scene);
  if (!camera_) return;
  cameraAt_ = camera_->node()->position();
  const float size = camera_->orthographicSize > 0 ? camera_->orthographicSize : 5;
  // orthographicSize is half the visible height: 1080 pixels at size 5 give 1080 / 10 = 108 pixels
  // per unit.
  pixelsPerUnit_ = viewport.area().h / (2 * size);
  for (auto& root : scene.roots()) Visit(*root, uiRoot, nullptr);
  // The sort is stable, so full ties keep the order in which Visit added them, parents before
  // their children.
  std::stable_sort(items_.begin(), items_.end(), [](const WorldItem& a, const WorldItem& b) {
    if (a.layerRank != b.layerRank) return a.layerRank < b.layerRank;
    if (a.order != b.order) return a.order < b.order;
    return a.overlay < b.overlay;
  });
}

void StreetView::Visit(engine::Node& node, const engine::Node* uiRoot, const engine::SpriteRenderer* nearestSprite) {
  if (&node == uiRoot || !node.activeSelf()) return;
  WorldItem item;
  item.node = &node;
  for (auto& c : node.components()) {
    if (c->destroyed() || !c->enabled()) continue;
    if (auto* s = dynamic_cast<const engine::SpriteRenderer*>(c.get()); s && !item.sprite) item.sprite = s;
    if (auto* t = dynamic_cast<const engine::TapArea*>(c.get()); t && !item.tap) item.tap = t;
    if (auto* t = dynamic_cast<const engine::Text*>(c.get()); t && !item.text) item.text = t;
    if (auto* i = dynamic_cast<const engine::Image*>(c.get()); i && !item.image) item.image = i;
    if (dynamic_cast<const engine::IPointerHandler*>(c.get())) item.hasHandler = true;
  }
  // The node's own sprite replaces the inherited one, both for this node's items and for the
  // subtree below. A TapArea without a sprite thus takes the layer and order of the nearest
  // ancestor's sprite.
  if (item.sprite) nearestSprite = item.sprite;
  auto keys = [&](WorldItem& w) {
    if (nearestSprite) {
      w.layerRank = SortingLayers::Rank(nearestSprite->sortingLayerName);
      w.order = nearestSprite->sortingOrder;
    }
  };
  if (item.sprite || item.tap) {
    WorldItem main = item;
    main.text = nullptr;
    main.image = nullptr;
    keys(main);
    items_.push_back(main);
  }
  // Pictures and labels are items of their own, so each keeps its place in the order.
  if (item.image) {
    WorldItem picture{&node, nullptr, nullptr, nullptr, item.image, false, 0, 0, 1};
    keys(picture);
    items_.push_back(picture);
  }
  if (item.text) {
    WorldItem label{&node, nullptr, nullptr, item.text, nullptr, false, 0, 0, 2};
    keys(label);
    items_.push_back(label);
  }
  for (auto& child : node.children()) Visit(*child, uiRoot, nearestSprite);
}

// World y points up and pixel y down, hence the minus. With the camera at the origin, 108 pixels
// per unit and a 1920 by 1080 area at (0, 0), world (1, 2) lands on (960 + 108, 540 - 216) =
// (1068, 324).
base::Vec2 StreetView::WorldToPixel(base::Vec3 world) const {
  const PixelRect& a = viewport_.area();
  return {a.x + a.w / 2 + (world.x - cameraAt_.x) * pixelsPerUnit_,
          a.y + a.h / 2 - (world.y - cameraAt_.y) * pixelsPerUnit_};
}

base::Vec3 StreetView::PixelToWorld(base::Vec2 pixel) const {
  const PixelRect& a = viewport_.area();
  return {cameraAt_.x + (pixel.x - a.x - a.w / 2) / pixelsPerUnit_, cameraAt_.y - (pixel.y - a.y - a.h / 2) / pixelsPerUnit_,
          0};
}

base::Vec2 StreetView::SpriteWorldSize(const engine::SpriteRenderer& sprite) {
  if (!sprite.sprite || sprite.pixelsPerUnit <= 0) return {0, 0};
  return {sprite.sprite->width / sprite.pixelsPerUnit, sprite.sprite->height / sprite.pixelsPerUnit};
}

engine::Node* StreetView::HitTest(base::Vec2 pixel) const {
  if (!camera_ || !viewport_.area().Contains(pixel.x, pixel.y)) return nullptr;
  const base::Vec3 world = PixelToWorld(pixel);
  // Walks from the back, so the top-most item wins. Where an item has a TapArea, that alone
  // decides; the sprite's bounds count only without one.
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    bool inside = false;
    if (it->tap) {
      inside = it->tap->Contains(world);
    } else if (it->hasHandler && it->sprite) {
      const base::Vec2 size = SpriteWorldSize(*it->sprite);
      const base::Vec3 scale = it->node->lossyScale(), at = it->node->position();
      // Compares the distance from the centre with half the size; abs keeps that positive for a
      // node mirrored by a negative scale.
      inside = std::abs(world.x - at.x) <= std::abs(size.x * scale.x) / 2 &&
               std::abs(world.y - at.y) <= std::abs(size.y * scale.y) / 2;
    }
    if (inside) return it->node;
  }
  return nullptr;
}

}  // namespace render
