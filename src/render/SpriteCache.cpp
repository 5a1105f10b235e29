#include "render/SpriteCache.h"

#include <SDL_image.h>

#include "engine/Assets.h"
#include "engine/Log.h"

namespace render {

Picture* SpriteCache::Get(const engine::Sprite* sprite, const std::string& resourcePath) {
  if (sprite && !sprite->file.empty()) return GetFile(sprite->file);
  if (sprite || resourcePath.empty()) return nullptr;
  auto it = paths_.find(resourcePath);
  if (it == paths_.end()) {
    auto file = engine::Assets::Find(resourcePath, {".svg", ".png"});
    if (!file) engine::Log::Warning("render: no picture for sprite \"" + resourcePath + "\"");
    it = paths_.emplace(resourcePath, file.value_or(std::filesystem::path())).first;
  }
  return it->second.empty() ? nullptr : GetFile(it->second);
}

Picture* SpriteCache::GetFile(const std::filesystem::path& file) {
  const std::string key = file.string();
  if (auto it = files_.find(key); it != files_.end()) return it->second->ok() ? it->second.get() : nullptr;
  auto picture = std::make_unique<Picture>(IMG_Load(key.c_str()));
  if (!picture->ok()) engine::Log::Warning("render: cannot decode " + key + ": " + IMG_GetError());
  Picture* raw = picture->ok() ? picture.get() : nullptr;
  files_.emplace(key, std::move(picture));
  return raw;
}

}  // namespace render
