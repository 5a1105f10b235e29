/*
 * Loads assets by type and path through a cache that stores them untyped, with the type kept
 * beside each one. Load casts the result back without a check of its own, so the type comparison
 * in LoadAny is what keeps that cast valid. CreateObject builds on the same cache and clones the
 * loaded template.
 */
#include "framework/ResourceMgr.h"

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/TemplateLoader.h"
#include "framework/LogUtils.h"

ResourceMgr* ResourceMgr::GetInstance() {
  // A component already marked destroyed can still be reachable through the handle, so both are
  // tested.
  if (ResourceMgr* live = mInstance.Get(); live && !live->destroyed()) return live;
  auto& scene = engine::Engine::Current().scene();
  mInstance = scene.CreateRoot("_ResourceMgr")->AddComponent<ResourceMgr>();
  return mInstance.Get();
}

void ResourceMgr::OnDestroy() { hashtable.clear(); }

std::shared_ptr<void> ResourceMgr::LoadFromResources(std::type_index type, const std::string& path) {
  if (type == typeid(TextAsset)) {
    auto text = engine::Assets::LoadText(path);
    if (!text) return nullptr;
    // The asset is named by the last path segment: "Config/Text/Shop" gives "Shop", and a path
    // without a slash is used whole.
    auto slash = path.find_last_of('/');
    return std::make_shared<TextAsset>(TextAsset{slash == std::string::npos ? path : path.substr(slash + 1), std::move(*text)});
  }
  if (type == typeid(engine::Sprite)) return engine::Sprite::Load(path);
  if (type == typeid(Prefab)) {
    auto root = engine::TemplateLoader::Load(path);
    if (!root) return nullptr;
    return std::make_shared<Prefab>(Prefab{std::move(root)});
  }
  if (type == typeid(AudioClip)) {
    auto file = engine::Assets::Find(path, {".wav", ".ogg"});
    if (!file) return nullptr;
    return std::make_shared<AudioClip>(AudioClip{path, *file});
  }
  // An unsupported type ends like a missing file: null, with a warning from LoadAny.
  return nullptr;
}

std::shared_ptr<void> ResourceMgr::LoadAny(std::type_index type, const std::string& path, bool cache) {
  // An existing entry is used even when cache is false; that flag only decides whether a new
  // result is stored.
  if (auto it = hashtable.find(path); it != hashtable.end()) {
    return it->second.type == type ? it->second.asset : nullptr;
  }
  auto asset = LoadFromResources(type, path);
  if (!asset) LogUtils::LogWarn("Resources中找不到资源：", path);
  if (cache) {
    // A null asset is stored too, so later requests return it without another load or warning.
    hashtable.emplace(path, Cached{type, asset});
    LogUtils::Log("Asset对象被缓存,Resource'path=", path);
  }
  return asset;
}

engine::Node* ResourceMgr::CreateObject(const std::string& path, bool cache) {
  auto prefab = Load<Prefab>(path, cache);
  if (!prefab || !prefab->root) {
    LogUtils::LogWarn("从Resource创建对象失败：", path);
    return nullptr;
  }
  // The clone leaves the shared template unchanged for later instances.
  auto instance = prefab->root->Clone();
  // Instances are named like their template.
  std::string name = instance->name();
  // Each pass removes the 7 characters of one suffix, so "Coin(Clone)(Clone)" becomes "Coin".
  for (size_t at; (at = name.find("(Clone)")) != std::string::npos;) name.erase(at, 7);
  instance->SetName(name);
  return engine::Engine::Current().scene().AddRoot(std::move(instance));
}
