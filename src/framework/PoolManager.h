#pragma once
// A fixed set of copies of one template object (the sound players). Copies are named
// "<template>@Pool<index>", parked inactive under `root`, and handed out by getObject.
// Without `supplement`, a request while every copy is busy gets the first copy again,
// still in use; with it, one more copy is made.

#include <string>
#include <utility>
#include <vector>

#include "engine/Node.h"

class PoolManager : public engine::ComponentOf<PoolManager> {
  SNACK_COMPONENT(PoolManager)
 public:
  int count = 10;
  engine::Handle<engine::Node> object;
  engine::Handle<engine::Node> root;
  bool supplement = false;
  // Copy name -> copy, in creation order.
  std::vector<std::pair<std::string, engine::Handle<engine::Node>>> pool;

  void init(engine::Node* parent, engine::Node* templateObject, bool supplementMode);

  template <typename T>
  T* getObject(const std::string& newName = "") {
    engine::Node* copy = TakeCopy(newName);
    return copy ? copy->GetComponent<T>() : nullptr;
  }
  engine::Node* getObjectNode(const std::string& newName = "") { return TakeCopy(newName); }

  void recyTargetObject(engine::Node* target, engine::Node* parent = nullptr);
  void recyTargetObject(const std::string& name, engine::Node* parent = nullptr);
  void recyAllObject(engine::Node* parent = nullptr);
  bool checkObjectActivity(const std::string& name);
  engine::Node* createObject(int index);
  void deleteObject(const std::vector<std::string>& names);

  bool WantsUpdate() const override { return false; }

 private:
  engine::Node* TakeCopy(const std::string& newName);
  std::vector<std::pair<std::string, engine::Handle<engine::Node>>>::iterator Find(const std::string& name);
  void Park(engine::Node* copy, engine::Node* parent);
};
