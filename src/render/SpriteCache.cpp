#include "render/SpriteCache.h"

#include <SDL_image.h>

#include "engine/Assets.h"
#include "engine/Log.h"

namespace render {

SpriteCache::~SpriteCache() {
  for (auto& [file, t] : files_)
    if (t.texture) SDL_DestroyTexture(t.texture);
}

SpriteTexture SpriteCache::Get(const engine::Sprite* sprite, const std::string& resourcePath) {
  if (sprite && !sprite->file.empty()) return GetFile(sprite->file);
  if (sprite || resourcePath.empty()) return {};
  auto it = paths_.find(resourcePath);
  if (it == paths_.end()) {
    auto file = engine::Assets::Find(resourcePath, {".svg", ".png"});
    if (!file) engine::Log::Warning("render: no picture for sprite \"" + resourcePath + "\"");
    it = paths_.emplace(resourcePath, file.value_or(std::filesystem::path())).first;
  }
  return it->second.empty() ? SpriteTexture{} : GetFile(it->second);
}

SpriteTexture SpriteCache::GetFile(const std::filesystem::path& file) {
  const std::string key = file.string();
  if (auto it = files_.find(key); it != files_.end()) return it->second;
  SpriteTexture t;
  if (SDL_Surface* surface = IMG_Load(key.c_str())) {
    t.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    t.width = surface->w;
    t.height = surface->h;
    SDL_FreeSurface(surface);
    if (t.texture) SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
  }
  if (!t.texture) engine::Log::Warning("render: cannot decode " + key + ": " + IMG_GetError());
  files_.emplace(key, t);
  return t;
}

}  // namespace render
