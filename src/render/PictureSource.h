#pragma once
// Where the renderer gets the picture of a sprite: decoded files on the desktop
// (SpriteCache), the page's images in the browser. Null when there is none (yet).

#include <cstddef>
#include <string>

#include "engine/Sprite.h"
#include "render/Picture.h"

namespace render {

class PictureSource {
 public:
  virtual ~PictureSource() = default;
  // The picture of a sprite, or of the file a resource path names when the sprite is not
  // loaded yet; null when there is none.
  virtual Picture* Get(const engine::Sprite* sprite, const std::string& resourcePath) = 0;
  // Pictures kept.
  virtual size_t size() const = 0;
};

}  // namespace render
