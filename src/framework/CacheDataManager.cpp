/*
 * Looks in the given map first; on a miss it loads the prefix plus number, such as
 * "Sprites/Dishes/3", and stores even a null result.
 */
#include "framework/CacheDataManager.h"

#include "framework/ResourceMgr.h"

engine::SpritePtr CacheDataManager::Get(std::map<int, engine::SpritePtr>& cache, const char* prefix, int type) {
  if (auto it = cache.find(type); it != cache.end()) return it->second;
  auto sprite = ResourceMgr::GetInstance()->Load<engine::Sprite>(prefix + std::to_string(type), false);
  cache.emplace(type, sprite);
  return sprite;
}
