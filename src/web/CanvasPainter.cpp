/*
 * Draws rectangles and pictures on the page's canvas through small JavaScript functions. The C++
 * methods drop draws that would show nothing, unpack the structs into plain numbers and call
 * across. Each fill or draw saves and restores the context, so rotation, alpha and flip don't leak
 * into the next one; only the clip lasts between calls, tracked by Module.snackClipped.
 */
#include "web/CanvasPainter.h"

#include <emscripten.h>

EM_JS(int, snack_canvas_width, (), { return Module.snackCanvas ? Module.snackCanvas.width : 0; });
EM_JS(int, snack_canvas_height, (), { return Module.snackCanvas ? Module.snackCanvas.height : 0; });

// The clip is undone first, because fillRect would otherwise blacken only the clipped area.
// Transform and alpha are reset for the same reason.
EM_JS(void, snack_canvas_clear, (), {
  const c = Module.snackCanvas;
  if (!c) return;
  const g = c.getContext("2d");
  while (Module.snackClipped) { g.restore(); Module.snackClipped--; }
  g.setTransform(1, 0, 0, 1, 0, 0);
  g.globalAlpha = 1;
  g.fillStyle = "#000";
  g.fillRect(0, 0, c.width, c.height);
});

// A canvas clip can only shrink, so the old one is removed by restoring the saved state before a
// new one is set. Clips therefore replace each other and don't intersect.
EM_JS(void, snack_canvas_clip, (int on, int x, int y, int w, int h), {
  const c = Module.snackCanvas;
  if (!c) return;
  const g = c.getContext("2d");
  while (Module.snackClipped) { g.restore(); Module.snackClipped--; }
  if (!on) return;
  g.save();
  Module.snackClipped = 1;
  g.beginPath();
  g.rect(x, y, w, h);
  g.clip();
});

// Rotation moves the pivot to the origin, turns and moves back. Degrees become radians, and alpha
// 0 to 255 becomes 0 to 1.
EM_JS(void, snack_canvas_fill, (float x, float y, float w, float h, int r, int gr, int b, int a, float angle, float px, float py), {
  const c = Module.snackCanvas;
  if (!c) return;
  const g = c.getContext("2d");
  g.save();
  if (angle != 0) { g.translate(px, py); g.rotate(angle * Math.PI / 180); g.translate(-px, -py); }
  g.fillStyle = "rgba(" + r + "," + gr + "," + b + "," + (a / 255) + ")";
  g.fillRect(x, y, w, h);
  g.restore();
});

// Tinted copies are made once per picture and tint (multiply, then the picture's own alpha).
EM_JS(void, snack_canvas_draw, (int id, int sx, int sy, int sw, int sh, float x, float y, float w, float h, int r, int gr,
                                int b, int a, float angle, float px, float py, int flip), {
  const c = Module.snackCanvas;
  const image = Module.snackImages && Module.snackImages[id];
  if (!c || !image || !image.ready) return;
  let source = image.element;
  if (r != 255 || gr != 255 || b != 255) {
    // Alpha is left out of the key because it is applied while drawing, so fading a picture reuses
    // one copy.
    const key = r + "," + gr + "," + b;
    image.tinted = image.tinted || {};
    if (!image.tinted[key]) {
      const t = document.createElement("canvas");
      t.width = image.width;
      t.height = image.height;
      const tg = t.getContext("2d");
      tg.drawImage(image.element, 0, 0, image.width, image.height);
      // Multiply scales each channel: a 200 under a tint of 128 becomes about 200 x 128 / 255 =
      // 100.
      tg.globalCompositeOperation = "multiply";
      tg.fillStyle = "rgb(" + key + ")";
      tg.fillRect(0, 0, t.width, t.height);
      // The fill also coloured the transparent pixels; destination-in cuts the copy back to the
      // picture's own shape.
      tg.globalCompositeOperation = "destination-in";
      tg.drawImage(image.element, 0, 0, image.width, image.height);
      image.tinted[key] = t;
    }
    source = image.tinted[key];
  }
  const g = c.getContext("2d");
  g.save();
  g.globalAlpha = a / 255;
  if (angle != 0) { g.translate(px, py); g.rotate(angle * Math.PI / 180); g.translate(-px, -py); }
  if (flip) {
    // Mirrors about the centre of the target, so the picture stays in its rectangle: with x 10 and
    // w 20, the edge at 10 lands on 30. Bit 1 flips left to right, bit 2 top to bottom. As this
    // follows the rotation, the picture is mirrored first and then turned.
    g.translate(x + w / 2, y + h / 2);
    g.scale((flip & 1) ? -1 : 1, (flip & 2) ? -1 : 1);
    g.translate(-(x + w / 2), -(y + h / 2));
  }
  g.drawImage(source, sx, sy, sw, sh, x, y, w, h);
  g.restore();
});

namespace web {

// Without a canvas both sizes read 0 and the result is false.
bool CanvasPainter::OutputSize(int& width, int& height) const {
  width = snack_canvas_width();
  height = snack_canvas_height();
  return width > 0 && height > 0;
}

void CanvasPainter::Clear() { snack_canvas_clear(); }

void CanvasPainter::SetClip(const render::IntRect* clip) {
  if (!clip) return snack_canvas_clip(0, 0, 0, 0, 0);
  snack_canvas_clip(1, clip->x, clip->y, clip->w, clip->h);
}

void CanvasPainter::Fill(const render::FloatRect& rect, render::Tint c, float angle, render::FloatPoint pivot) {
  if (c.a == 0) return;
  snack_canvas_fill(rect.x, rect.y, rect.w, rect.h, c.r, c.g, c.b, c.a, angle, pivot.x, pivot.y);
}

void CanvasPainter::Draw(render::Picture& picture, const render::IntRect* source, const render::FloatRect& dst,
                         render::Tint t, float angle, render::FloatPoint pivot, render::Flip flip) {
  if (t.a == 0 || dst.w <= 0 || dst.h <= 0) return;
  // The cast is unchecked, so the picture passed in must be a CanvasPicture.
  auto& image = static_cast<CanvasPicture&>(picture);
  // A null source means the whole picture.
  const render::IntRect src = source ? *source : render::IntRect{0, 0, image.width(), image.height()};
  if (src.w <= 0 || src.h <= 0) return;
  snack_canvas_draw(image.id(), src.x, src.y, src.w, src.h, dst.x, dst.y, dst.w, dst.h, t.r, t.g, t.b, t.a, angle, pivot.x,
                    pivot.y, static_cast<int>(flip));
}

}  // namespace web
