/*
 * Hands out copies of a template and takes them back, using a node's active flag as the only mark
 * of being busy. Each copy's name is both its node name and its key in the pool list, and the two
 * must stay equal for a returned node to be found. Entries whose node was destroyed are dropped
 * when a request or a return comes across them.
 */
#include "framework/PoolManager.h"

#include <algorithm>

void PoolManager::init(engine::Node* parent, engine::Node* templateObject, bool supplementMode) {
  supplement = supplementMode;
  object = templateObject;
  root = parent;
  // Done before cloning: createObject does not deactivate its copies, and an active copy would
  // count as busy.
  if (templateObject && templateObject->activeSelf()) templateObject->SetActive(false);
  for (int i = 0; i < count; ++i) createObject(i);
}

engine::Node* PoolManager::createObject(int index) {
  engine::Node* templateObject = object.Get();
  engine::Node* parent = root.Get();
  if (!templateObject || !parent) return nullptr;
  engine::Node* copy = parent->AdoptChild(templateObject->Clone());
  // For example, a template named Sound with index 3 gives "Sound@Pool3".
  const std::string name = templateObject->name() + "@Pool" + std::to_string(index);
  copy->SetName(name);
  pool.emplace_back(name, copy);
  return copy;
}

engine::Node* PoolManager::TakeCopy(const std::string& newName) {
  // Dead entries are only noted during the walk; erasing from the vector here would invalidate the
  // iterators in use.
  std::vector<std::string> gone;
  auto found = pool.end();
  for (auto it = pool.begin(); it != pool.end(); ++it) {
    engine::Node* copy = it->second.Get();
    if (!copy) {
      gone.push_back(it->first);
      continue;
    }
    if (!copy->activeSelf()) {
      found = it;
      break;
    }
  }
  // The node and its name are taken out before deleteObject, whose erasures can invalidate the
  // found iterator.
  engine::Node* chosen = found == pool.end() ? nullptr : found->second.Get();
  std::string chosenName = chosen ? found->first : std::string();
  deleteObject(gone);

  if (!chosen) {
    if (!supplement) {
      // Every copy is busy: the first one is handed out again as it is.
      return pool.empty() ? nullptr : pool.front().second.Get();
    }
    // The new index is the current size, so a full pool of 10 gains "@Pool10".
    chosen = createObject(static_cast<int>(pool.size()));
    if (!chosen) return nullptr;
    chosenName = pool.back().first;
  }
  if (!newName.empty() && newName != chosenName) {
    // Key and node name change together, because recyTargetObject looks a node up by its current
    // name. The new name stays after the copy is returned.
    auto entry = Find(chosenName);
    entry->first = newName;
    chosen->SetName(newName);
  }
  chosen->SetActive(true);
  return chosen;
}

std::vector<std::pair<std::string, engine::Handle<engine::Node>>>::iterator PoolManager::Find(const std::string& name) {
  return std::find_if(pool.begin(), pool.end(), [&](auto& e) { return e.first == name; });
}

void PoolManager::Park(engine::Node* copy, engine::Node* parent) {
  // Without a parent the copy stays where it is in the tree.
  if (parent) copy->SetParent(parent);
  copy->SetActive(false);
}

void PoolManager::recyTargetObject(engine::Node* target, engine::Node* parent) {
  if (!target) return;
  // A node whose name is not in the pool is left untouched, still active.
  auto entry = Find(target->name());
  if (entry == pool.end()) return;
  if (!entry->second.Get()) {
    pool.erase(entry);
    return;
  }
  Park(target, parent);
}

void PoolManager::recyTargetObject(const std::string& name, engine::Node* parent) {
  auto entry = Find(name);
  if (entry == pool.end()) return;
  engine::Node* copy = entry->second.Get();
  if (!copy) {
    pool.erase(entry);
    return;
  }
  Park(copy, parent);
}

void PoolManager::recyAllObject(engine::Node* parent) {
  // Dead entries go first, as the loop dereferences every handle.
  std::erase_if(pool, [](auto& e) { return !e.second.Get(); });
  for (auto& [name, handle] : pool)
    if (handle->activeSelf()) Park(handle.Get(), parent);
}

bool PoolManager::checkObjectActivity(const std::string& name) {
  auto entry = Find(name);
  if (entry == pool.end()) return false;
  engine::Node* copy = entry->second.Get();
  if (!copy) {
    pool.erase(entry);
    return false;
  }
  return copy->activeSelf();
}

void PoolManager::deleteObject(const std::vector<std::string>& names) {
  for (auto& name : names) {
    auto entry = Find(name);
    if (entry != pool.end()) pool.erase(entry);
  }
}
