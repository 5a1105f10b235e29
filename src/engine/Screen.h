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
  // The UI canvas's height in reference pixels: kReferenceHeight, or more on a surface taller
  // than 9 : 16, where the canvas keeps its width and takes the surface's shape.
  static float canvasHeight() { return CanvasHeightFor(width_, height_); }
  static float CanvasHeightFor(int width, int height) {
    // Compared in integers: a 9 : 16 surface stays exactly at the reference height.
    if (width <= 0 || height <= 0 ||
        static_cast<long long>(height) * kReferenceWidth <= static_cast<long long>(width) * kReferenceHeight)
      return static_cast<float>(kReferenceHeight);
    return static_cast<float>(kReferenceWidth) * static_cast<float>(height) / static_cast<float>(width);
  }
  static void SetSize(int width, int height) {
    width_ = width;
    height_ = height;
  }

 private:
  static inline int width_ = kReferenceWidth;
  static inline int height_ = kReferenceHeight;
};

}  // namespace engine
