#pragma once
// Decoded sprites: each picture file (.svg or .png, through SDL_image) is decoded once at
// its natural size and kept until the cache goes. A sprite that names no file (a solid made
// in code) has no picture and draws as a plain rectangle; a file that cannot be found or
// decoded is reported once and draws nothing. SVG is rasterised by SDL_image: shapes,
// paths, fills, strokes and gradients; no <text> and no clipping.

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/Sprite.h"
#include "render/PictureSource.h"
#include "render/SurfacePicture.h"

namespace render {

class SpriteCache final : public PictureSource {
 public:
  SpriteCache() = default;
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  // The picture of a sprite, or of the file a resource path names when the sprite is not
  // loaded yet; null when there is none.
  Picture* Get(const engine::Sprite* sprite, const std::string& resourcePath) override;
  SurfacePicture* GetFile(const std::filesystem::path& file);
  size_t size() const override { return files_.size(); }

  // SVG text without its <clipPath> elements (clipping itself is not supported: the clipped
  // content draws whole).
  static std::string WithoutClipPaths(std::string svg);

 private:
  static SDL_Surface* Decode(const std::filesystem::path& file);
  std::unordered_map<std::string, std::unique_ptr<SurfacePicture>> files_;
  std::unordered_map<std::string, std::filesystem::path> paths_;  // resource path -> file
};

}  // namespace render
