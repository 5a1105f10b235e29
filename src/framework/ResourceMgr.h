#pragma once
// Loads pictures, sounds, templates and text assets by resource path, keeping what it
// loaded in one path-keyed cache that is never evicted. The cache is keyed by path alone:
// a path cached as one type and asked for as another yields nothing, and a path that was
// missing when cached stays missing for the rest of the run.

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/Node.h"
#include "framework/AssetTypes.h"

class ResourceMgr : public engine::ComponentOf<ResourceMgr> {
  SNACK_COMPONENT(ResourceMgr)
 public:
  // The loader, created on a scene object "_ResourceMgr" on first use (or after it was destroyed).
  static ResourceMgr* GetInstance();

  template <typename T>
  std::shared_ptr<T> Load(const std::string& path, bool cache = true) {
    return std::static_pointer_cast<T>(LoadAny(std::type_index(typeid(T)), path, cache));
  }
  // A new instance of the template at `path`, placed at the scene root and named like the
  // template; nothing (with a warning) when it cannot be made.
  engine::Node* CreateObject(const std::string& path, bool cache = true);
  engine::Node* CreateNode(const std::string& path, bool cache = true) { return CreateObject(path, cache); }

  bool WantsUpdate() const override { return false; }
  void OnDestroy() override;

 private:
  struct Cached {
    std::type_index type;
    std::shared_ptr<void> asset;
  };
  std::shared_ptr<void> LoadAny(std::type_index type, const std::string& path, bool cache);
  static std::shared_ptr<void> LoadFromResources(std::type_index type, const std::string& path);

  std::unordered_map<std::string, Cached> hashtable;
  static inline engine::Handle<ResourceMgr> mInstance;
};
