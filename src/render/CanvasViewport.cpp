/*
 * Fits the reference canvas into an output by one scale and one centred rectangle, fixed at
 * construction; the rounding and both coordinate conversions derive from these, so they agree with
 * each other.
 */
#include "render/CanvasViewport.h"

#include <algorithm>
#include <cmath>

#include "engine/Screen.h"

namespace render {

float CanvasViewport::ReferenceHeightFor(int outputWidth, int outputHeight) {
  return engine::Screen::CanvasHeightFor(outputWidth, outputHeight);
}

// The smaller ratio wins, so neither side overflows. For 1920 x 1080 with a 1280 canvas height the
// scale is 0.84375, the width 607.5 and the left bar 656.25. Sizes below 1 count as 1, keeping the
// scale above zero.
CanvasViewport::CanvasViewport(int outputWidth, int outputHeight)
    : referenceHeight_(ReferenceHeightFor(outputWidth, outputHeight)) {
  const float w = static_cast<float>(std::max(outputWidth, 1));
  const float h = static_cast<float>(std::max(outputHeight, 1));
  scale_ = std::min(w / kReferenceWidth, h / referenceHeight_);
  area_.w = kReferenceWidth * scale_;
  area_.h = referenceHeight_ * scale_;
  area_.x = (w - area_.w) / 2;
  area_.y = (h - area_.h) / 2;
}

int CanvasViewport::pixelX() const { return static_cast<int>(std::lround(area_.x)); }
int CanvasViewport::pixelY() const { return static_cast<int>(std::lround(area_.y)); }
// Rounds the edges, not the width: 656.25 and 1263.75 become 656 and 1264, hence 608.
int CanvasViewport::pixelWidth() const { return std::max(1, static_cast<int>(std::lround(area_.x + area_.w)) - pixelX()); }
int CanvasViewport::pixelHeight() const { return std::max(1, static_cast<int>(std::lround(area_.y + area_.h)) - pixelY()); }

base::Vec2 CanvasViewport::CanvasToPixel(base::Vec2 canvas) const {
  return {area_.x + (canvas.x + kReferenceWidth / 2) * scale_, area_.y + (referenceHeight_ / 2 - canvas.y) * scale_};
}

base::Vec2 CanvasViewport::PixelToCanvas(base::Vec2 pixel) const {
  return {(pixel.x - area_.x) / scale_ - kReferenceWidth / 2, referenceHeight_ / 2 - (pixel.y - area_.y) / scale_};
}

}  // namespace render
