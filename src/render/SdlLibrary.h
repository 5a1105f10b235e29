#pragma once
// Keeps SDL, SDL_ttf and SDL_image started while an instance lives; instances may overlap
// (a window and a test's off-screen target), and the libraries stop with the last one.
// Without video only the off-screen renderer is usable, which needs no display at all.

#include <memory>
#include <string>

namespace render {

class SdlLibrary {
 public:
  // Null, with SDL's reason in `error`, when a library cannot start.
  static std::unique_ptr<SdlLibrary> Start(bool video, std::string* error = nullptr);
  SdlLibrary(const SdlLibrary&) = delete;
  SdlLibrary& operator=(const SdlLibrary&) = delete;
  ~SdlLibrary();

 private:
  explicit SdlLibrary(bool video) : video_(video) {}
  bool video_;
};

}  // namespace render
