#pragma once
// Paints on the page's 2D canvas (Module.snackCanvas): the browser's Painter. Pictures are
// the page's images (CanvasPictures); a tinted picture is drawn from a copy tinted once and
// kept. Angles turn clockwise about the pivot, as every painter's.

#include "render/Painter.h"

namespace web {

// A picture of the page: an image element, known by its id on the JavaScript side.
class CanvasPicture final : public render::Picture {
 public:
  CanvasPicture(int id, int width, int height) : mId(id), mWidth(width), mHeight(height) {}
  int id() const { return mId; }
  int width() const override { return mWidth; }
  int height() const override { return mHeight; }

 private:
  int mId;
  int mWidth, mHeight;
};

class CanvasPainter final : public render::Painter {
 public:
  bool OutputSize(int& width, int& height) const override;
  void Clear() override;
  void SetClip(const render::IntRect* clip) override;
  void Fill(const render::FloatRect& rect, render::Tint color, float angle, render::FloatPoint pivot) override;
  void Draw(render::Picture& picture, const render::IntRect* source, const render::FloatRect& dst, render::Tint tint,
            float angle, render::FloatPoint pivot, render::Flip flip) override;
};

}  // namespace web
