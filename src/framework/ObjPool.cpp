/*
 * Keeps parked nodes in one list shared by all tags, with the node's name as the only key.
 * EnterPool renames and deactivates a node; OutPool takes it out of the list again or clones the
 * template.
 */
#include "framework/ObjPool.h"

#include <algorithm>

#include "engine/Scene.h"

void ObjPool::EnterPool(engine::Node* object, const std::string& tag) {
  if (!object) return;
  object->SetName(tag);
  object->SetParent(node());
  object->SetActive(false);
  objpool.emplace_back(object);
}

engine::Node* ObjPool::OutPool(const engine::Node* templateObject, const std::string& tag, engine::Node* parent) {
  // Handles of nodes destroyed while parked go first, because the search below dereferences each
  // handle.
  std::erase_if(objpool, [](auto& h) { return !h.Get(); });
  engine::Node* object = nullptr;
  auto parked = std::find_if(objpool.begin(), objpool.end(), [&](auto& h) { return h->name() == tag; });
  if (parked != objpool.end()) {
    object = parked->Get();
    objpool.erase(parked);
  } else if (templateObject) {
    auto copy = templateObject->Clone();
    object = parent ? parent->AdoptChild(std::move(copy)) : node()->scene()->AddRoot(std::move(copy));
  }
  if (!object) return nullptr;
  if (parent) {
    object->SetParent(parent);
  } else {
    object->SetParent(nullptr);
  }
  object->SetActive(true);
  return object;
}
