#pragma once
// Recycled short-lived objects (the flying coin and cash icons), parked inactive under the
// pool's node with their tag as their name.

#include <string>
#include <vector>

#include "engine/Node.h"
#include "framework/SingletonMono.h"

class ObjPool : public Common::SingletonMono<ObjPool> {
  SNACK_COMPONENT(ObjPool)
 public:
  std::vector<engine::Handle<engine::Node>> objpool;

  // Parks the object under the tag.
  void EnterPool(engine::Node* object, const std::string& tag);
  // The first parked object of that tag, or a new instance of the template; placed under
  // `parent` (the scene root when none) and activated.
  engine::Node* OutPool(const engine::Node* templateObject, const std::string& tag, engine::Node* parent = nullptr);

  bool WantsUpdate() const override { return false; }
};
