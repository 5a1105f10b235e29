/*
 * Turns the scene into painter calls and answers hit tests from the same layout. Layout derives
 * the viewport from the output size and rebuilds the UI and street lists; Draw and HitTest both
 * begin with it, so each works on the current scene. Draw then clears, clips to the canvas area
 * and paints the street before the UI, which therefore lies on top. Node angles run
 * counter-clockwise and the painter's clockwise, so the sign is turned once on the way: FillRect
 * does it itself, while direct picture draws pass the negated angle.
 */
#include "render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/UiComponents.h"
#include "framework/TipsView.h"

namespace render {
namespace {

uint8_t Byte(float v) { return base::Color::ToByte(v); }

// The renderer whose font TipsView measures with; a later renderer takes over.
const Renderer* gMeasuring = nullptr;

// The unrotated output rectangle of an item and the pixel its pivot lands on.
struct Placed {
  FloatRect rect{};
  FloatPoint pivot{};
  Flip flip = kFlipNone;
};

// Canvas y points up and output y down, so the top edge comes from the larger y. With the origin
// at pixel (400, 300), viewport scale 2, item scale 1 and a rectangle from (-50, 0) to (50, 30),
// the result is x 300, y 240, 200 wide and 60 high. A negative scale swaps the edges; min and max
// put them back in order, and the mirroring is kept in the flip.
Placed Place(const UiItem& item, const CanvasViewport& vp) {
  const base::Vec2 o = vp.CanvasToPixel(item.transform.origin);
  const float s = vp.scale(), sx = item.transform.scale.x, sy = item.transform.scale.y;
  const float x0 = std::min(item.rectMin.x * sx, item.rectMax.x * sx), x1 = std::max(item.rectMin.x * sx, item.rectMax.x * sx);
  const float y0 = std::min(item.rectMin.y * sy, item.rectMax.y * sy), y1 = std::max(item.rectMin.y * sy, item.rectMax.y * sy);
  Placed p;
  p.rect = {o.x + x0 * s, o.y - y1 * s, (x1 - x0) * s, (y1 - y0) * s};
  p.pivot = {o.x, o.y};
  p.flip = static_cast<Flip>((sx < 0 ? kFlipHorizontal : kFlipNone) | (sy < 0 ? kFlipVertical : kFlipNone));
  return p;
}

Tint ToTint(base::Color c, float alpha) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a * alpha)}; }

}  // namespace

Renderer::Renderer(std::unique_ptr<Painter> painter, std::unique_ptr<PictureSource> pictures,
                   std::unique_ptr<TextDrawer> text, Options options)
    : painter_(std::move(painter)), options_(std::move(options)), sprites_(std::move(pictures)), text_(std::move(text)) {}

Renderer::~Renderer() {
  // Only the renderer installed last may remove the function; otherwise this would take away the
  // one a later renderer set.
  if (gMeasuring == this) {
    TipsView::SetTextMeasure(nullptr);
    gMeasuring = nullptr;
  }
}

void Renderer::Layout(engine::Scene& scene) {
  int w = 0, h = 0;
  // Without a usable output size the reference size stands in, so that the lists can still be
  // built.
  if (!painter_->OutputSize(w, h) || w <= 0 || h <= 0) {
    w = static_cast<int>(CanvasViewport::kReferenceWidth);
    h = static_cast<int>(CanvasViewport::kReferenceHeight);
  }
  // The viewport comes first, since both lists are built from it.
  viewport_ = CanvasViewport(w, h);
  engine::Node* uiRoot = UiDrawList::FindRoot(scene);
  ui_.Build(uiRoot, viewport_.referenceHeight());
  street_.Build(scene, uiRoot, viewport_);
}

void Renderer::Draw(engine::Scene& scene) {
  Layout(scene);
  painter_->Clear();
  const IntRect clip{viewport_.pixelX(), viewport_.pixelY(), viewport_.pixelWidth(), viewport_.pixelHeight()};
  painter_->SetClip(&clip);
  const base::Color bg = options_.background;
  // Clear has already painted black, so a black background needs no second fill. The background's
  // own alpha is ignored.
  if (bg.r > 0 || bg.g > 0 || bg.b > 0) painter_->Fill(FloatRect{float(clip.x), float(clip.y), float(clip.w), float(clip.h)},
                                                       ToTint({bg.r, bg.g, bg.b, 1}, 1), 0, {});
  DrawStreet();
  DrawUi();
  painter_->SetClip(nullptr);
  text_->EndFrame();
}

void Renderer::DrawStreet() {
  const float ppu = street_.pixelsPerUnit();
  for (const WorldItem& item : street_.items()) {
    if (item.text || item.image) {
      DrawStreetOverlay(item);
      continue;
    }
    const engine::SpriteRenderer* s = item.sprite;
    if (!s) continue;
    Picture* t = sprites_->Get(s->sprite.get(), s->spritePath);
    base::Vec2 size = StreetView::SpriteWorldSize(*s);
    // While the sprite is not loaded, its size comes from the picture: 128 picture pixels at 100
    // pixels per unit make 1.28 units.
    if (!s->sprite && t && s->pixelsPerUnit > 0)
      size = {static_cast<float>(t->width()) / s->pixelsPerUnit, static_cast<float>(t->height()) / s->pixelsPerUnit};
    if (!t && !s->sprite) continue;  // nothing to show
    const base::Vec3 scale = item.node->lossyScale();
    // The size ignores the sign of the scale, because mirroring goes into the flip below.
    const float w = std::abs(size.x * scale.x) * ppu, h = std::abs(size.y * scale.y) * ppu;
    const base::Vec2 c = street_.WorldToPixel(item.node->position());
    const FloatRect dst{c.x - w / 2, c.y - h / 2, w, h};
    const float angle = item.node->eulerAngles().z;
    // A flipped sprite on a node with negative x scale is mirrored twice, which cancels out.
    const bool flipX = s->flipX != (scale.x < 0);
    const auto flip = static_cast<Flip>((flipX ? kFlipHorizontal : kFlipNone) | (scale.y < 0 ? kFlipVertical : kFlipNone));
    if (t) {
      painter_->Draw(*t, nullptr, dst, ToTint(s->color, 1), -angle, {c.x, c.y}, flip);
    } else {
      // The sprite is known but has no picture, so a rectangle of its size and colour takes its
      // place.
      FillRect(dst, s->color, 1, angle, {c.x, c.y});
    }
  }
}

void Renderer::DrawStreetOverlay(const WorldItem& item) {
  // Sizes are reference-canvas pixels, as in the UI, scaled with the node.
  const base::Vec3 scale = item.node->lossyScale();
  // The y scale serves both directions, so the overlay keeps its proportions.
  const float s = viewport_.scale() * std::abs(scale.y);
  const base::Vec2 c = street_.WorldToPixel(item.node->position());
  const float angle = item.node->eulerAngles().z;
  base::Vec2 size = item.node->hasRect() ? item.node->rect().sizeDelta : base::Vec2{0, 0};
  if (item.text) {
    // A text without a rectangle gets a box 400 wide and two font sizes high, 48 for size 24,
    // centred on the node.
    if (!item.node->hasRect()) size = {400, static_cast<float>(item.text->fontSize) * 2};
    const PixelRect box{c.x - size.x * s / 2, c.y - size.y * s / 2, size.x * s, size.y * s};
    text_->Draw(*painter_, *item.text, box, s, 1, angle, {c.x, c.y});
    return;
  }
  const engine::Image* image = item.image;
  // An empty rectangle falls back to the sprite's natural size; without a sprite there is no size
  // to draw with.
  if (size.x <= 0 || size.y <= 0) {
    if (!image->sprite) return;
    size = {image->sprite->width, image->sprite->height};
  }
  const FloatRect dst{c.x - size.x * s / 2, c.y - size.y * s / 2, size.x * s, size.y * s};
  if (Picture* t = sprites_->Get(image->sprite.get(), image->spritePath)) {
    painter_->Draw(*t, nullptr, dst, ToTint(image->color, 1), -angle, {c.x, c.y}, kFlipNone);
  } else if (!image->sprite && image->spritePath.empty()) {
    // A plain rectangle is meant only for an image that names no picture. One whose picture is not
    // available draws nothing.
    FillRect(dst, image->color, 1, angle, {c.x, c.y});
  }
}

void Renderer::DrawUi() {
  const IntRect canvas{viewport_.pixelX(), viewport_.pixelY(), viewport_.pixelWidth(), viewport_.pixelHeight()};
  bool clipping = false;
  for (const UiItem& item : ui_.items()) {
    if (item.alpha <= 0) continue;
    if (item.clipped) {
      // The mask's rectangle in whole output pixels, inside the canvas area.
      const base::Vec2 a = viewport_.CanvasToPixel({item.clipMin.x, item.clipMax.y});
      const base::Vec2 b = viewport_.CanvasToPixel({item.clipMax.x, item.clipMin.y});
      IntRect mask{static_cast<int>(std::lround(a.x)), static_cast<int>(std::lround(a.y)), 0, 0};
      // The edges are rounded, not the width, so masks that share an edge meet without a gap: 10.4
      // to 20.6 becomes 10 to 21, 11 wide.
      mask.w = static_cast<int>(std::lround(b.x)) - mask.x;
      mask.h = static_cast<int>(std::lround(b.y)) - mask.y;
      IntRect clip{};
      // The clip of an earlier item may still be set here; the flag stays set with it, so the next
      // item drawn replaces or resets it.
      if (!Intersect(mask, canvas, clip)) continue;  // masked out entirely
      painter_->SetClip(&clip);
      clipping = true;
    } else if (clipping) {
      painter_->SetClip(&canvas);
      clipping = false;
    }
    DrawItem(item);
  }
  if (clipping) painter_->SetClip(&canvas);
}

void Renderer::DrawSliced(Picture& picture, const engine::Sprite& sprite, const FloatRect& dst, Tint tint, float angle,
                          FloatPoint pivot, float scale) {
  // Picture pixels per sprite pixel (a sprite's size is its natural size in reference pixels).
  const float px = sprite.width > 0 ? picture.width() / sprite.width : 1;
  const float py = sprite.height > 0 ? picture.height() / sprite.height : 1;
  const engine::SliceBorder& b = sprite.border;
  // Corners keep their size; when the rectangle is smaller than two borders they shrink
  // together so that the edges still meet.
  float l = b.left * scale, r = b.right * scale, t = b.top * scale, bo = b.bottom * scale;
  // Two borders of 30 in a width of 40 are scaled by 40/60 to 20 each, which leaves the middle
  // column empty. The sum is also tested above zero to keep the division defined.
  if (l + r > dst.w && l + r > 0) {
    const float k = dst.w / (l + r);
    l *= k;
    r *= k;
  }
  if (t + bo > dst.h && t + bo > 0) {
    const float k = dst.h / (t + bo);
    t *= k;
    bo *= k;
  }
  const int sw = picture.width(), sh = picture.height();
  const int sl = static_cast<int>(std::lround(b.left * px)), sr = static_cast<int>(std::lround(b.right * px));
  const int st = static_cast<int>(std::lround(b.top * py)), sb = static_cast<int>(std::lround(b.bottom * py));
  // The cuts run from left to right and top to bottom. When the borders overlap in the picture,
  // max keeps the middle from getting a negative size and the far border gives way.
  const int srcX[4] = {0, sl, std::max(sl, sw - sr), sw};
  const int srcY[4] = {0, st, std::max(st, sh - sb), sh};
  const float dstX[4] = {dst.x, dst.x + l, dst.x + dst.w - r, dst.x + dst.w};
  const float dstY[4] = {dst.y, dst.y + t, dst.y + dst.h - bo, dst.y + dst.h};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      const IntRect src{srcX[col], srcY[row], srcX[col + 1] - srcX[col], srcY[row + 1] - srcY[row]};
      const FloatRect part{dstX[col], dstY[row], dstX[col + 1] - dstX[col], dstY[row + 1] - dstY[row]};
      // Columns and rows without a border, or a middle squeezed to nothing, have no area to draw.
      if (src.w <= 0 || src.h <= 0 || part.w <= 0 || part.h <= 0) continue;
      // All parts turn about the one pivot of the whole image, so they stay joined when it is
      // rotated.
      painter_->Draw(picture, &src, part, tint, angle, pivot, kFlipNone);
    }
  }
}

void Renderer::FillRect(const FloatRect& rect, base::Color color, float alpha, float angle, FloatPoint pivot) {
  // Canvas angles turn counter-clockwise, the painter's clockwise.
  painter_->Fill(rect, ToTint(color, alpha), -angle, pivot);
}

void Renderer::FillAroundHole(const FloatRect& rect, const engine::MaskHole& hole, base::Color color, float alpha) {
  // The hole in output pixels, clipped to the rectangle; then the four bands around it.
  const base::Vec2 topLeft = viewport_.CanvasToPixel({hole.pos.x - hole.lengthAndWidth.x / 2, hole.pos.y + hole.lengthAndWidth.y / 2});
  const base::Vec2 bottomRight =
      viewport_.CanvasToPixel({hole.pos.x + hole.lengthAndWidth.x / 2, hole.pos.y - hole.lengthAndWidth.y / 2});
  const float right = rect.x + rect.w, bottom = rect.y + rect.h;
  // Clamping keeps the bands inside the rectangle. In a rectangle from 0 to 100 both ways, a hole
  // from 40 to 60 across and 20 to 50 down leaves bands of 100 by 20 above, 100 by 50 below and 40
  // by 30 at each side. A hole wholly outside collapses to an edge, and the bands cover
  // everything.
  const float x0 = std::clamp(topLeft.x, rect.x, right), x1 = std::clamp(bottomRight.x, rect.x, right);
  const float y0 = std::clamp(topLeft.y, rect.y, bottom), y1 = std::clamp(bottomRight.y, rect.y, bottom);
  // The side bands span only the hole's height, so no two bands overlap and a translucent colour
  // is not laid on twice.
  const FloatRect bands[] = {{rect.x, rect.y, rect.w, y0 - rect.y},
                             {rect.x, y1, rect.w, bottom - y1},
                             {rect.x, y0, x0 - rect.x, y1 - y0},
                             {x1, y0, right - x1, y1 - y0}};
  for (const FloatRect& band : bands)
    if (band.w > 0 && band.h > 0) FillRect(band, color, alpha, 0, {band.x, band.y});
}

void Renderer::DrawItem(const UiItem& item) {
  const Placed p = Place(item, viewport_);
  const float angle = item.transform.angle;
  switch (item.kind) {
    case UiItemKind::Image: {
      const auto* image = static_cast<const engine::Image*>(item.component);
      if (item.fill <= 0) return;
      FloatRect dst = p.rect;
      Picture* t = sprites_->Get(image->sprite.get(), image->spritePath);
      if (!t) {
        // No picture: a plain rectangle in the tint (masks, bars); a missing file draws nothing.
        if (image->sprite || image->spritePath.empty()) {
          if (item.hole) {
            FillAroundHole(dst, *item.hole, image->color, item.alpha);
            return;
          }
          // Only the width shrinks, so a bar empties from the right, and the pivot stays that of
          // the full rectangle.
          dst.w *= item.fill;
          FillRect(dst, image->color, item.alpha, angle, p.pivot);
        }
        return;
      }
      if (image->preserveAspect) {
        // The smaller ratio makes the whole picture fit: 200 by 100 in a square of 100 gives 0.5,
        // so it is drawn 100 by 50 with 25 free above and below.
        const float fit = std::min(dst.w / t->width(), dst.h / t->height());
        const float w = t->width() * fit, h = t->height() * fit;
        dst = {dst.x + (dst.w - w) / 2, dst.y + (dst.h - h) / 2, w, h};
      }
      if (image->type == engine::Image::Type::Sliced && image->sprite && image->sprite->border.Any()) {
        DrawSliced(*t, *image->sprite, dst, ToTint(image->color, item.alpha), -angle, p.pivot,
                   viewport_.scale() * std::abs(item.transform.scale.x));
        return;
      }
      IntRect src{0, 0, t->width(), t->height()};
      // Source and destination are cut by the same share, so the picture is uncovered rather than
      // squeezed. A picture 64 wide at fill 0.25 shows 16 of its columns; at least one is kept so
      // that the source is never empty.
      if (item.fill < 1) {
        src.w = std::max(1, static_cast<int>(std::lround(t->width() * item.fill)));
        dst.w *= item.fill;
      }
      painter_->Draw(*t, &src, dst, ToTint(image->color, item.alpha), -angle, p.pivot, p.flip);
      return;
    }
    case UiItemKind::Text: {
      const auto* text = static_cast<const engine::Text*>(item.component);
      text_->Draw(*painter_, *text, {p.rect.x, p.rect.y, p.rect.w, p.rect.h}, viewport_.scale() * std::abs(item.transform.scale.y),
                  item.alpha, angle, p.pivot);
      return;
    }
    case UiItemKind::SliderBar: {
      FillRect(p.rect, {0.15f, 0.15f, 0.15f, 0.6f}, item.alpha, angle, p.pivot);
      FloatRect fill = p.rect;
      // The bar is painted over the full-width track, and the clamp keeps it from running past the
      // end.
      fill.w *= std::clamp(item.fill, 0.0f, 1.0f);
      FillRect(fill, {0.35f, 0.8f, 0.35f, 1}, item.alpha, angle, p.pivot);
      return;
    }
    case UiItemKind::ToggleBox: {
      const auto* toggle = static_cast<const engine::Toggle*>(item.component);
      // The box is a square at the left edge, centred in height and at most 40 reference pixels a
      // side. At scale 1, a row 60 high gives a side of 40 with 10 above and below.
      const float side = std::min(p.rect.h, 40 * viewport_.scale());
      const FloatRect box{p.rect.x, p.rect.y + (p.rect.h - side) / 2, side, side};
      FillRect(box, {1, 1, 1, 1}, item.alpha, angle, p.pivot);
      // The white box shows as a frame around the inner square, at least 2 output pixels thick
      // however small the box is.
      const float inset = std::max(2.0f, side / 6);
      const FloatRect inner{box.x + inset, box.y + inset, side - 2 * inset, side - 2 * inset};
      FillRect(inner, toggle->isOn ? base::Color{0.2f, 0.65f, 0.3f, 1} : base::Color{0.85f, 0.85f, 0.85f, 1}, item.alpha,
               angle, p.pivot);
      return;
    }
    case UiItemKind::Sprite: {
      const auto* s = static_cast<const engine::SpriteRenderer*>(item.component);
      Picture* t = sprites_->Get(s->sprite.get(), s->spritePath);
      if (!t) return;
      // The size comes from the picture and not from the item's rectangle: one picture pixel is
      // one reference pixel before scaling, centred on the pivot.
      const float w = t->width() * std::abs(item.transform.scale.x) * viewport_.scale();
      const float h = t->height() * std::abs(item.transform.scale.y) * viewport_.scale();
      const FloatRect dst{p.pivot.x - w / 2, p.pivot.y - h / 2, w, h};
      painter_->Draw(*t, nullptr, dst, ToTint(s->color, item.alpha), -angle, p.pivot, s->flipX ? kFlipHorizontal : kFlipNone);
      return;
    }
    case UiItemKind::HitArea:
      return;
  }
}

Renderer::Hit Renderer::HitTest(engine::Scene& scene, base::Vec2 pixel) {
  Layout(scene);
  Hit hit;
  if (!viewport_.area().Contains(pixel.x, pixel.y)) return hit;
  bool blocked = false;
  hit.node = ui_.HitTest(viewport_.PixelToCanvas(pixel), &blocked);
  // A panel can block the pointer without having a handler. The node is then null but the hit
  // still counts as the UI's, so the pointer does not fall through to the street behind.
  hit.inUi = hit.node != nullptr || blocked;
  if (!hit.inUi) hit.node = street_.HitTest(pixel);
  return hit;
}

float Renderer::MeasureText(std::string_view text, int fontSize, bool bold) {
  return text_->TextWidth(text, fontSize, bold);
}

void Renderer::InstallTextMeasure() {
  // The function keeps a pointer to this renderer, which is why the destructor has to take it out
  // again.
  TipsView::SetTextMeasure([this](std::string_view text, const engine::Text& box) {
    return MeasureText(text, box.fontSize, box.bold);
  });
  gMeasuring = this;
}

// Rectangles that only touch do not overlap: 0 to 10 and 10 to 20 give equal edges and false.
// Empty inputs are refused as well, even when they lie inside the other rectangle.
bool Intersect(const IntRect& a, const IntRect& b, IntRect& out) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  if (a.w <= 0 || a.h <= 0 || b.w <= 0 || b.h <= 0 || x1 <= x0 || y1 <= y0) {
    out = {};
    return false;
  }
  out = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

}  // namespace render
