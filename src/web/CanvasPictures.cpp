/*
 * Two caches turn a sprite or a resource path into a picture: mPaths settles a path to a file
 * once, and mFiles holds each file's page image id, then its picture or its failure. Decoding runs
 * on the page, so GetFile starts it on the first request and asks for its state on later ones. A
 * caller that gets null for a file still loading has to ask again to receive the picture.
 */
#include "web/CanvasPictures.h"

#include <emscripten.h>

#include "engine/Assets.h"
#include "engine/Log.h"

// Slot 0 of the list is null, so the first image gets id 1 and an Entry's 0 can mean none. The
// bytes are copied out of the heap because the caller's buffer is gone before the page reads the
// blob. An image that loads with a zero width or height counts as failed.
EM_JS(int, snack_image_load, (const unsigned char* bytes, int length, int svg), {
  Module.snackImages = Module.snackImages || [null];
  const id = Module.snackImages.length;
  const entry = { element: new Image(), ready: false, failed: false, width: 0, height: 0 };
  Module.snackImages.push(entry);
  const blob = new Blob([HEAPU8.slice(bytes, bytes + length)], { type: svg ? "image/svg+xml" : "image/png" });
  const url = URL.createObjectURL(blob);
  entry.element.onload = () => {
    entry.width = entry.element.naturalWidth;
    entry.height = entry.element.naturalHeight;
    entry.ready = entry.width > 0 && entry.height > 0;
    entry.failed = !entry.ready;
    URL.revokeObjectURL(url);
  };
  entry.element.onerror = () => { entry.failed = true; URL.revokeObjectURL(url); };
  entry.element.src = url;
  return id;
});
// 1: decoded, -1: failed, 0: still loading.
EM_JS(int, snack_image_state, (int id), {
  const entry = Module.snackImages[id];
  return entry.ready ? 1 : entry.failed ? -1 : 0;
});
// Both sizes are 0 until the image has loaded, so GetFile reads them only after state 1.
EM_JS(int, snack_image_width, (int id), { return Module.snackImages[id].width; });
EM_JS(int, snack_image_height, (int id), { return Module.snackImages[id].height; });

namespace web {

render::Picture* CanvasPictures::Get(const engine::Sprite* sprite, const std::string& resourcePath) {
  if (sprite && !sprite->file.empty()) return GetFile(sprite->file);
  // The path counts only when there is no sprite; a sprite without a file gives no picture.
  if (sprite || resourcePath.empty()) return nullptr;
  auto it = mPaths.find(resourcePath);
  if (it == mPaths.end()) {
    auto file = engine::Assets::Find(resourcePath, {".svg", ".png"});
    if (!file) engine::Log::Warning("render: no picture for sprite \"" + resourcePath + "\"");
    // A miss is stored as an empty path, so the search and its warning are not repeated.
    it = mPaths.emplace(resourcePath, file.value_or(std::filesystem::path())).first;
  }
  return it->second.empty() ? nullptr : GetFile(it->second);
}

render::Picture* CanvasPictures::GetFile(const std::filesystem::path& file) {
  Entry& entry = mFiles[file.string()];
  if (entry.picture) return entry.picture.get();
  if (entry.failed) return nullptr;
  if (entry.id == 0) {
    auto bytes = engine::Assets::ReadFile(file);
    if (!bytes) {
      entry.failed = true;
      engine::Log::Warning("render: cannot read " + file.string());
      return nullptr;
    }
    entry.id = snack_image_load(reinterpret_cast<const unsigned char*>(bytes->data()), static_cast<int>(bytes->size()),
                                file.extension() == ".svg" ? 1 : 0);
  }
  switch (snack_image_state(entry.id)) {
    case 1:
      entry.picture = std::make_unique<CanvasPicture>(entry.id, snack_image_width(entry.id), snack_image_height(entry.id));
      return entry.picture.get();
    case -1:
      entry.failed = true;
      engine::Log::Warning("render: cannot decode " + file.string());
      return nullptr;
    // Still loading: the entry keeps its id, and the next request asks again without reading the
    // file.
    default:
      return nullptr;
  }
}

}  // namespace web
