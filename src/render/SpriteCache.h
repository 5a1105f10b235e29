#pragma once
// Decoded sprites of one SDL renderer: each picture file (.svg or .png, through SDL_image)
// is decoded once into a texture at its natural size and kept until the cache goes. A
// sprite that names no file (a solid made in code) has no texture and draws as a plain
// rectangle; a file that cannot be decoded is reported once and drawn the same way.

#include <SDL.h>

#include <filesystem>
#include <string>
#include <unordered_map>

#include "engine/Sprite.h"

namespace render {

struct SpriteTexture {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
};

class SpriteCache {
 public:
  explicit SpriteCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;
  ~SpriteCache();

  // The texture of a sprite, or of the picture a resource path names when the sprite is not
  // loaded yet; texture null when there is none.
  SpriteTexture Get(const engine::Sprite* sprite, const std::string& resourcePath);
  SpriteTexture GetFile(const std::filesystem::path& file);
  size_t size() const { return files_.size(); }

 private:
  SDL_Renderer* renderer_;
  std::unordered_map<std::string, SpriteTexture> files_;
  std::unordered_map<std::string, std::filesystem::path> paths_;  // resource path -> file
};

}  // namespace render
