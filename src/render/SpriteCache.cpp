/*
 * Finds and decodes sprite pictures, remembering failures as well as results. Get turns a sprite
 * or a resource path into a file, and GetFile decodes that file on its first request. Misses stay
 * in the maps too, as an empty path or a picture that is not ok, so a missing or broken file is
 * tried and logged once.
 */
#include "render/SpriteCache.h"

#include <SDL_image.h>

#include <string_view>

#include "engine/Assets.h"
#include "engine/Log.h"

namespace render {

Picture* SpriteCache::Get(const engine::Sprite* sprite, const std::string& resourcePath) {
  if (sprite && !sprite->file.empty()) return GetFile(sprite->file);
  // A loaded sprite without a file ends here, even when a resource path was given.
  if (sprite || resourcePath.empty()) return nullptr;
  auto it = paths_.find(resourcePath);
  if (it == paths_.end()) {
    auto file = engine::Assets::Find(resourcePath, {".svg", ".png"});
    if (!file) engine::Log::Warning("render: no picture for sprite \"" + resourcePath + "\"");
    it = paths_.emplace(resourcePath, file.value_or(std::filesystem::path())).first;
  }
  return it->second.empty() ? nullptr : GetFile(it->second);
}

std::string SpriteCache::WithoutClipPaths(std::string svg) {
  size_t at = 0;
  while ((at = svg.find("<clipPath", at)) != std::string::npos) {
    const size_t tagEnd = svg.find('>', at);
    if (tagEnd == std::string::npos) break;
    size_t end = tagEnd + 1;
    if (svg[tagEnd - 1] != '/') {  // not self-closing: up to its closing tag
      const size_t close = svg.find("</clipPath>", tagEnd);
      if (close == std::string::npos) break;
      end = close + std::string_view("</clipPath>").size();
    }
    // at stays put, because the text after the removed element has moved up to it.
    svg.erase(at, end - at);
  }
  return svg;
}

SDL_Surface* SpriteCache::Decode(const std::filesystem::path& file) {
  if (file.extension() != ".svg") return IMG_Load(file.c_str());
  // SDL_image's SVG rasteriser draws the shapes of a <clipPath> as if they were content
  // (in black, having no fill); they only define a clip region, so they are taken out.
  auto text = engine::Assets::ReadFile(file);
  if (!text) return nullptr;
  const std::string svg = WithoutClipPaths(std::move(*text));
  // The stream reads svg in place, so the string must live until the load returns; freesrc makes
  // the load close the stream.
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  return rw ? IMG_LoadTyped_RW(rw, /*freesrc=*/1, "SVG") : nullptr;
}

SurfacePicture* SpriteCache::GetFile(const std::filesystem::path& file) {
  const std::string key = file.string();
  if (auto it = files_.find(key); it != files_.end()) return it->second->ok() ? it->second.get() : nullptr;
  auto picture = std::make_unique<SurfacePicture>(Decode(file));
  if (!picture->ok()) engine::Log::Warning("render: cannot decode " + key + ": " + IMG_GetError());
  // The map holds the picture by unique_ptr, so raw stays valid when the map grows.
  SurfacePicture* raw = picture->ok() ? picture.get() : nullptr;
  files_.emplace(key, std::move(picture));
  return raw;
}

}  // namespace render
