#pragma once
// Size of the drawing surface in pixels. The window sets it when it opens or is resized;
// headless runs keep the portrait reference canvas; tests set whatever shape they need.

namespace engine {

class Screen {
 public:
  static constexpr int kReferenceWidth = 720;
  static constexpr int kReferenceHeight = 1280;

  static int width() { return width_; }
  static int height() { return height_; }
  static void SetSize(int width, int height) {
    width_ = width;
    height_ = height;
  }

 private:
  static inline int width_ = kReferenceWidth;
  static inline int height_ = kReferenceHeight;
};

}  // namespace engine
