#pragma once
// Node lookup by name, get-or-add of components and chaining property helpers.
//
//   auto* gold = ComponentEx::SeachTrs<engine::Text>(panel, "Text_Gold_Num");
//   ComponentEx::localScale(ComponentEx::localPosition(tip, {0, 350, 0}), 1);
//
// Every setter returns the node it was given, so calls nest; every property also has a
// reading form. A null node reads as the default value and is passed through by setters,
// like a lookup that found nothing.
//
// The engine's transform keeps Euler angles only, so the rotation forms take and give
// Euler angles in degrees.

#include <string_view>

#include "base/Vec3.h"
#include "engine/Node.h"

class ComponentEx {
 public:
  // First node of root's subtree (root first, depth first, inactive nodes included) whose
  // name is exactly `name`; null when there is none.
  static engine::Node* SeachTrs(engine::Node* root, std::string_view name);
  // As above, but only nodes that carry a T count; that component, or null.
  template <typename T>
  static T* SeachTrs(engine::Node* root, std::string_view name) {
    T* found = nullptr;
    if (root)
      WalkUntil(*root, [&](engine::Node& n) {
        if (n.name() == name) found = n.GetComponent<T>();
        return found != nullptr;
      });
    return found;
  }

  template <typename T>
  static T* GetOrAddComponent(engine::Node* node) {
    if (!node) return nullptr;
    if (T* existing = node->GetComponent<T>()) return existing;
    return node->AddComponent<T>();
  }

  // --- transform
  static engine::Node* localPosition(engine::Node* node, base::Vec3 value);
  static base::Vec3 localPosition(const engine::Node* node);
  static engine::Node* localScale(engine::Node* node, base::Vec3 value);
  static engine::Node* localScale(engine::Node* node, float uniform);
  static base::Vec3 localScale(const engine::Node* node);
  static engine::Node* localEulerAngles(engine::Node* node, base::Vec3 degrees);
  static base::Vec3 localEulerAngles(const engine::Node* node);
  static engine::Node* localRotation(engine::Node* node, base::Vec3 degrees);
  static base::Vec3 localRotation(const engine::Node* node);
  static engine::Node* position(engine::Node* node, base::Vec3 world);
  static base::Vec3 position(const engine::Node* node);
  static engine::Node* rotation(engine::Node* node, base::Vec3 worldDegrees);
  static base::Vec3 rotation(const engine::Node* node);
  static engine::Node* eulerAngles(engine::Node* node, base::Vec3 worldDegrees);
  static base::Vec3 eulerAngles(const engine::Node* node);

  // --- UI rectangle. The offsets are the distances of the rectangle's lower-left and
  // upper-right corners from its anchors; setting one moves that corner only.
  static engine::Node* anchoredPosition(engine::Node* node, base::Vec2 value);
  static base::Vec2 anchoredPosition(const engine::Node* node);
  // The anchored position with the local z.
  static engine::Node* anchoredPosition3D(engine::Node* node, base::Vec3 value);
  static base::Vec3 anchoredPosition3D(const engine::Node* node);
  static engine::Node* sizeDelta(engine::Node* node, base::Vec2 value);
  static base::Vec2 sizeDelta(const engine::Node* node);
  static engine::Node* offsetMin(engine::Node* node, base::Vec2 value);
  static base::Vec2 offsetMin(const engine::Node* node);
  static engine::Node* offsetMax(engine::Node* node, base::Vec2 value);
  static base::Vec2 offsetMax(const engine::Node* node);

 private:
  // Depth-first, root first; stops as soon as `visit` answers true.
  template <typename Visit>
  static bool WalkUntil(engine::Node& node, Visit&& visit) {
    if (visit(node)) return true;
    for (auto& child : node.children())
      if (WalkUntil(*child, visit)) return true;
    return false;
  }
};
