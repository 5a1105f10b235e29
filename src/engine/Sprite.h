#pragma once
// A picture asset: its resource path, the file found for it and its natural size in pixels.
// Pixels are decoded by the renderer; the game only needs the size and the identity.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The edges of a sliced picture that keep their size when it is stretched, in the sprite's
// pixels. An SVG names them on its root element: data-border="left bottom right top".
struct SliceBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
  bool Any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
};

struct Sprite {
  std::string resourcePath;
  std::filesystem::path file;
  float width = 0;
  float height = 0;
  SliceBorder border;

  // Finds <path>.svg or <path>.png under the resource root and reads its size; nothing
  // when there is no such picture or its header cannot be read.
  static std::shared_ptr<Sprite> Load(std::string_view resourcePath);
  // A solid rectangle made in code (underlines, masks).
  static std::shared_ptr<Sprite> Solid(float width, float height);

  static std::optional<std::pair<float, float>> ReadSvgSize(std::string_view text);
  // The data-border of an SVG's root element; none when absent or not four numbers >= 0.
  static std::optional<SliceBorder> ReadSvgBorder(std::string_view text);
  static std::optional<std::pair<float, float>> ReadPngSize(std::string_view bytes);
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace engine
