// The surface painter (off-screen frames) and SDL's renderer (the window) paint the same
// frame: a scene with solids, faded groups, SVG sprites stretched, cut, flipped and turned,
// street sprites and text, drawn both ways, differs in no more than a sliver of edge pixels.

#include "RenderFixture.h"

#include <vector>

#include "engine/Camera.h"

namespace rendertest {
namespace {

// One scene is built twice and drawn through two different targets, and the two frames are then
// compared pixel by pixel. BuildMixedScene sets fixed positions, so the drawing path is the only
// thing that changes between passes. Both frames are copied into vectors because UseTarget
// replaces the target, and the first picture with it.
class PainterTest : public RenderTest {
 protected:
  void BuildMixedScene(engine::Scene& scene, engine::Node* canvas);
};

void PainterTest::BuildMixedScene(engine::Scene& scene, engine::Node* canvas) {
  engine::Node* cam = scene.CreateRoot("Main Camera");
  cam->AddComponent<engine::Camera>()->orthographicSize = 6.4f;
  engine::Node* walker = scene.CreateRoot("Games")->AddChild("Walker");
  walker->SetLocalPosition({-1.5f, -3, 0});
  // A negative x scale mirrors the sprite, which both ways of drawing have to handle alike.
  walker->SetLocalScale({-1, 1, 1});  // facing the other way
  auto* sr = walker->AddComponent<engine::SpriteRenderer>();
  sr->sprite = engine::Sprite::Load("UI/Texture/Common/TipsBg");
  sr->color = {1, 0.8f, 0.6f, 1};

  auto tip = engine::Sprite::Load("UI/Texture/Common/TipsBg");
  Box(canvas, "Solid", {300, 200}, {-150, 400}, {0.9f, 0.3f, 0.1f});
  engine::Node* faded = canvas->AddChild("Faded");
  // The faded box covers pixels 210..510 x 190..390 and the solid one 60..360 x 140..340, so
  // half-transparent blending is tested over colour as well as over the empty background.
  faded->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
  Box(faded, "Over", {300, 200}, {0, 350}, {0.1f, 0.4f, 1});
  engine::Node* stretched = Box(canvas, "Stretched", {500, 160}, {0, 100}, {1, 1, 1});
  stretched->GetComponent<engine::Image>()->SetSprite(tip);
  engine::Node* cut = Box(canvas, "Cut", {400, 60}, {0, -50}, {0.5f, 1, 0.5f});
  auto* cutImage = cut->GetComponent<engine::Image>();
  cutImage->SetSprite(tip);
  cutImage->type = engine::Image::Type::Filled;
  cutImage->fillAmount = 0.6f;
  engine::Node* turned = Box(canvas, "Turned", {200, 100}, {150, -250}, {0.2f, 0.9f, 0.9f});
  turned->SetLocalEulerAngles({0, 0, 30});
  engine::Node* turnedSprite = Box(canvas, "TurnedSprite", {300, 40}, {-150, -250}, {1, 1, 1});
  turnedSprite->GetComponent<engine::Image>()->SetSprite(tip);
  turnedSprite->SetLocalEulerAngles({0, 0, -45});
  Label(canvas, "Label", {600, 80}, {0, -450}, "<color=#FFD700>今日</color>收益 12.50元", 36);
}

TEST_F(PainterTest, SurfacePainterMatchesSdlRenderer) {
  std::vector<render::Rgba> frames[2];
  for (int pass = 0; pass < 2; ++pass) {
    UseTarget(720, 1280, /*throughSdl=*/pass == 1);
    engine->scene().Clear();
    // Canvas() returns the cached node while this is set, so it must be cleared with the scene or
    // the second pass would build on a node of the old one.
    canvasRoot = nullptr;
    BuildMixedScene(engine->scene(), Canvas());
    Draw();
    Shot(pass == 0 ? "painter_surface" : "painter_sdl");
    // Both passes read row by row, so index y * 720 + x means the same pixel in each frame.
    for (int y = 0; y < 1280; ++y)
      for (int x = 0; x < 720; ++x) frames[pass].push_back(Pixel(x, y));
  }
  int differing = 0, inked = 0;
  for (size_t i = 0; i < frames[0].size(); ++i) {
    const render::Rgba a = frames[0][i], b = frames[1][i];
    // Ink is counted in the surface frame only, while differences are counted everywhere, so a
    // pixel drawn by SDL alone still counts as differing.
    inked += a.r + a.g + a.b > 0;
    differing += std::abs(a.r - b.r) > 12 || std::abs(a.g - b.g) > 12 || std::abs(a.b - b.b) > 12;
  }
  // Without this floor two blank frames would agree; it also keeps the limit below at 1500 pixels
  // or more.
  EXPECT_GT(inked, 150000);
  EXPECT_LT(differing, inked / 100) << "more than 1 % of the drawn pixels differ";
}

}  // namespace
}  // namespace rendertest
