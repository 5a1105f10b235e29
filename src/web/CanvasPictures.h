#pragma once
// The pictures of sprites in the browser: each picture file (.svg or .png) is read from the
// game's resource folder, handed to the page as an image (a blob URL) and drawn once the page
// has decoded it; until then the sprite draws nothing, as a missing picture does. A file that
// cannot be found or decoded is reported once.

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "render/PictureSource.h"
#include "web/CanvasPainter.h"

namespace web {

class CanvasPictures final : public render::PictureSource {
 public:
  render::Picture* Get(const engine::Sprite* sprite, const std::string& resourcePath) override;
  size_t size() const override { return mFiles.size(); }

 private:
  struct Entry {
    int id = 0;  // the page's image; 0: none
    std::unique_ptr<CanvasPicture> picture;  // once decoded
    bool failed = false;
  };
  render::Picture* GetFile(const std::filesystem::path& file);

  std::unordered_map<std::string, Entry> mFiles;
  std::unordered_map<std::string, std::filesystem::path> mPaths;  // resource path -> file
};

}  // namespace web
