/*
 * Gets and sets a node's transform and rect values while accepting a null node. Setters do nothing
 * on null and return the node they were given, so one call can be the argument of the next;
 * getters answer a neutral value instead. The offsets are not stored: they are worked out from
 * anchoredPosition, sizeDelta and pivot, and setting one writes the first two back.
 */
#include "framework/ComponentEx.h"

using base::Vec2;
using base::Vec3;
using engine::Node;

namespace {
Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
const engine::RectData& RectOf(const Node& node) { return node.rect(); }
}  // namespace

Node* ComponentEx::SeachTrs(Node* root, std::string_view name) {
  Node* found = nullptr;
  if (root)
    WalkUntil(*root, [&](Node& n) {
      // Returning true ends the walk, so the first match in walking order wins. A null root or no
      // match gives null.
      if (n.name() == name) found = &n;
      return found != nullptr;
    });
  return found;
}

Node* ComponentEx::localPosition(Node* node, Vec3 value) {
  if (node) node->SetLocalPosition(value);
  return node;
}
Vec3 ComponentEx::localPosition(const Node* node) { return node ? node->localPosition() : Vec3(); }

Node* ComponentEx::localScale(Node* node, Vec3 value) {
  if (node) node->SetLocalScale(value);
  return node;
}
Node* ComponentEx::localScale(Node* node, float uniform) { return localScale(node, Vec3(uniform, uniform, uniform)); }
// Null answers a scale of one, which changes nothing, where zero would collapse whatever is
// multiplied by it.
Vec3 ComponentEx::localScale(const Node* node) { return node ? node->localScale() : Vec3::One(); }

Node* ComponentEx::localEulerAngles(Node* node, Vec3 degrees) {
  if (node) node->SetLocalEulerAngles(degrees);
  return node;
}
Vec3 ComponentEx::localEulerAngles(const Node* node) { return node ? node->localEulerAngles() : Vec3(); }
// Rotations are given as Euler angles in degrees here, not as quaternions.
Node* ComponentEx::localRotation(Node* node, Vec3 degrees) { return localEulerAngles(node, degrees); }
Vec3 ComponentEx::localRotation(const Node* node) { return localEulerAngles(node); }

Node* ComponentEx::position(Node* node, Vec3 world) {
  if (node) node->SetPosition(world);
  return node;
}
Vec3 ComponentEx::position(const Node* node) { return node ? node->position() : Vec3(); }

Node* ComponentEx::eulerAngles(Node* node, Vec3 worldDegrees) {
  if (node) node->SetEulerAngles(worldDegrees);
  return node;
}
Vec3 ComponentEx::eulerAngles(const Node* node) { return node ? node->eulerAngles() : Vec3(); }
Node* ComponentEx::rotation(Node* node, Vec3 worldDegrees) { return eulerAngles(node, worldDegrees); }
Vec3 ComponentEx::rotation(const Node* node) { return eulerAngles(node); }

Node* ComponentEx::anchoredPosition(Node* node, Vec2 value) {
  if (node) node->rect().anchoredPosition = value;
  return node;
}
Vec2 ComponentEx::anchoredPosition(const Node* node) { return node ? RectOf(*node).anchoredPosition : Vec2(); }

Node* ComponentEx::anchoredPosition3D(Node* node, Vec3 value) {
  if (!node) return node;
  node->rect().anchoredPosition = {value.x, value.y};
  // The rect holds only x and y, so z goes to the local position, which is read back first to
  // leave its x and y as they are.
  Vec3 local = node->localPosition();
  local.z = value.z;
  node->SetLocalPosition(local);
  return node;
}
Vec3 ComponentEx::anchoredPosition3D(const Node* node) {
  if (!node) return {};
  const Vec2 p = RectOf(*node).anchoredPosition;
  return {p.x, p.y, node->localPosition().z};
}

Node* ComponentEx::sizeDelta(Node* node, Vec2 value) {
  if (node) node->rect().sizeDelta = value;
  return node;
}
// Null answers the sizeDelta of a fresh RectData, so the default is defined in one place.
Vec2 ComponentEx::sizeDelta(const Node* node) { return node ? RectOf(*node).sizeDelta : engine::RectData{}.sizeDelta; }

Vec2 ComponentEx::offsetMin(const Node* node) {
  if (!node) return {};
  const auto& r = RectOf(*node);
  // Steps back from the pivot point by the pivot's share of the size: position (10, 0), size (100,
  // 40) and pivot (0.5, 0.5) give (-40, -20).
  return r.anchoredPosition - Mul(r.sizeDelta, r.pivot);
}

Vec2 ComponentEx::offsetMax(const Node* node) {
  if (!node) return {};
  const auto& r = RectOf(*node);
  // Steps forward by the rest of the size: the same numbers give (60, 20).
  return r.anchoredPosition + Mul(r.sizeDelta, Vec2(1, 1) - r.pivot);
}

// Moving one corner changes the size by the corner's shift and moves the pivot point by the
// share of the shift that the pivot's side carries, so the other corner stays put.
Node* ComponentEx::offsetMin(Node* node, Vec2 value) {
  if (!node) return node;
  // The shift must be taken before the rect is written, as it depends on the old values. Moving
  // the corner from (-40, -20) to (-20, -20) shifts by (20, 0): the width falls from 100 to 80, x
  // goes from 10 to 20, and the other corner stays at (60, 20).
  const Vec2 shift = value - offsetMin(static_cast<const Node*>(node));
  auto& r = node->rect();
  r.sizeDelta = r.sizeDelta - shift;
  r.anchoredPosition = r.anchoredPosition + Mul(shift, Vec2(1, 1) - r.pivot);
  return node;
}

Node* ComponentEx::offsetMax(Node* node, Vec2 value) {
  if (!node) return node;
  // Here the size grows with the shift: moving (60, 20) to (80, 20) makes the width 120 and x 20,
  // and the other corner stays at (-40, -20).
  const Vec2 shift = value - offsetMax(static_cast<const Node*>(node));
  auto& r = node->rect();
  r.sizeDelta = r.sizeDelta + shift;
  r.anchoredPosition = r.anchoredPosition + Mul(shift, r.pivot);
  return node;
}
