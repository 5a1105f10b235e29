#pragma once
// An off-screen drawing surface with SDL's software renderer: tests, benchmarks and
// screenshots draw into it without a window or a display, read its pixels back and save
// it as PNG.

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace render {

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba&) const = default;
};

class OffscreenTarget {
 public:
  OffscreenTarget(int width, int height);
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;
  ~OffscreenTarget();

  bool ok() const { return renderer_ != nullptr; }
  SDL_Renderer* renderer() const { return renderer_; }
  SDL_Surface* surface() const { return surface_; }
  int width() const { return surface_ ? surface_->w : 0; }
  int height() const { return surface_ ? surface_->h : 0; }

  // The pixel at (x, y); transparent black outside the surface.
  Rgba Pixel(int x, int y) const;
  // Writes the surface as a PNG; false with SDL's reason in `error`.
  bool SavePng(const std::filesystem::path& file, std::string* error = nullptr) const;

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

}  // namespace render
