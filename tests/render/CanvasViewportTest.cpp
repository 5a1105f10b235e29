// Where the canvas lands in outputs of several shapes: 9 : 16 and wider outputs letter-box the
// 720 x 1280 canvas; taller ones keep its width and stretch its height to the output's shape.

#include <gtest/gtest.h>

#include "engine/Screen.h"
#include "render/CanvasViewport.h"

namespace {

struct Shape {
  const char* what;
  int width, height;
  float referenceHeight;      // canvas height in reference pixels
  render::PixelRect area;     // canvas area in output pixels
};

TEST(CanvasViewportTest, TallOutputsStretchTheCanvasHeightOthersLetterBox) {
  const Shape shapes[] = {
      {"the reference", 720, 1280, 1280, {0, 0, 720, 1280}},
      {"9 : 16 at 1.5x", 1080, 1920, 1280, {0, 0, 1080, 1920}},
      {"wider than 9 : 16", 1440, 1280, 1280, {360, 0, 720, 1280}},
      {"19.5 : 9 phone", 1080, 2340, 1560, {0, 0, 1080, 2340}},
      {"20 : 9 phone at half scale", 540, 1200, 1600, {0, 0, 540, 1200}},
      {"one pixel taller than 9 : 16", 720, 1281, 1281, {0, 0, 720, 1281}},
  };
  for (const Shape& s : shapes) {
    const render::CanvasViewport vp(s.width, s.height);
    EXPECT_FLOAT_EQ(vp.referenceHeight(), s.referenceHeight) << s.what;
    EXPECT_FLOAT_EQ(engine::Screen::CanvasHeightFor(s.width, s.height), s.referenceHeight) << s.what;
    EXPECT_FLOAT_EQ(vp.area().x, s.area.x) << s.what;
    EXPECT_FLOAT_EQ(vp.area().y, s.area.y) << s.what;
    EXPECT_FLOAT_EQ(vp.area().w, s.area.w) << s.what;
    EXPECT_FLOAT_EQ(vp.area().h, s.area.h) << s.what;
  }
}

TEST(CanvasViewportTest, TallCanvasMapsItsEdgesToTheOutputsEdges) {
  const render::CanvasViewport vp(1080, 2340);
  EXPECT_FLOAT_EQ(vp.scale(), 1.5f);
  // Canvas top-left corner (-360, 780) is the output's top-left pixel, and back.
  const base::Vec2 topLeft = vp.CanvasToPixel({-360, 780});
  EXPECT_FLOAT_EQ(topLeft.x, 0);
  EXPECT_FLOAT_EQ(topLeft.y, 0);
  const base::Vec2 bottomRight = vp.PixelToCanvas({1080, 2340});
  EXPECT_FLOAT_EQ(bottomRight.x, 360);
  EXPECT_FLOAT_EQ(bottomRight.y, -780);
  // The game's pointer: lower-left origin over the whole tall canvas.
  const base::Vec2 pointer = vp.CanvasToPointer(vp.PixelToCanvas({0, 0}));
  EXPECT_FLOAT_EQ(pointer.x, 0);
  EXPECT_FLOAT_EQ(pointer.y, 1560);
}

TEST(CanvasViewportTest, ScreenCanvasHeightFollowsTheSurfaceShape) {
  engine::Screen::SetSize(1080, 2340);
  EXPECT_FLOAT_EQ(engine::Screen::canvasHeight(), 1560);
  engine::Screen::SetSize(engine::Screen::kReferenceWidth, engine::Screen::kReferenceHeight);
  EXPECT_FLOAT_EQ(engine::Screen::canvasHeight(), 1280);
  engine::Screen::SetSize(0, 0);  // no surface yet
  EXPECT_FLOAT_EQ(engine::Screen::canvasHeight(), 1280);
  engine::Screen::SetSize(engine::Screen::kReferenceWidth, engine::Screen::kReferenceHeight);
}

}  // namespace
