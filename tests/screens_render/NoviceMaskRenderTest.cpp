// The novice guide's mask drawn off-screen over a new player's street: the screen is dimmed
// everywhere but in the hole around the first customer's order bubble, and only a tap
// inside the hole reaches the guide.

#include "ScreensRenderFixture.h"
#include "progression/NoviceControl.h"
#include "progression/ProgressionServices.h"

namespace screensrender {
namespace {

class NoviceMaskRenderTest : public ScreensRenderTest {
 protected:
  void SetUp() override {
    ScreensRenderTest::SetUp();
    ProgressionServices::Install();
  }

  // A new player through the agreement and the welcome, until the guide points at the
  // first customer's order.
  NoviceControl* GuideAtTheFirstOrder() {
    if (!UntilAgreementPrompt()) return nullptr;
    Click("Btn_Go");
    if (!Until([&] { return engine->scene().FindNode("DialogNovice") != nullptr; })) return nullptr;
    Play(1);
    engine::Node* close = nullptr;
    engine->scene().FindNode("DialogNovice")->Walk([&](engine::Node& n) {
      if (!close && n.name() == "Btn_Close") close = &n;
    });
    if (!close) return nullptr;
    close->GetComponent<engine::Button>()->Click();
    if (!Until([&] { return NoviceControl::HasInstance() && NoviceControl::Instance()->NoviceIndex() == 2; }))
      return nullptr;
    Play(1);  // the welcome has closed
    return NoviceControl::Instance();
  }
};

float Brightness(render::Rgba c) { return (c.r + c.g + c.b) / 3.0f; }

TEST_F(NoviceMaskRenderTest, TheMaskDimsAllButTheHoleAndOnlyATapInsideItMovesTheGuide) {
  NoviceControl* guide = GuideAtTheFirstOrder();
  ASSERT_NE(guide, nullptr);
  const auto* hole = guide->Maskimage->node()->GetComponent<engine::MaskHole>();
  ASSERT_TRUE(hole && hole->Cuts());

  const Frame masked = Draw("novice_mask_step1");
  // The same frame without the dimming.
  guide->Maskimage->color = {0, 0, 0, 0};
  const Frame clear = Draw();
  guide->Maskimage->color = {0, 0, 0, NoviceControl::kMaskAlpha};

  const base::Vec2 centre = renderer->viewport().CanvasToPixel(hole->pos);
  const int cx = static_cast<int>(centre.x), cy = static_cast<int>(centre.y);
  const int halfW = static_cast<int>(hole->lengthAndWidth.x / 2), halfH = static_cast<int>(hole->lengthAndWidth.y / 2);
  // Inside the hole nothing is dimmed.
  for (auto [x, y] : {std::pair{cx, cy}, {cx - halfW + 2, cy - halfH + 2}, {cx + halfW - 2, cy + halfH - 2}})
    EXPECT_EQ(Brightness(At(masked, x, y)), Brightness(At(clear, x, y))) << x << "," << y;
  // Around it, and far away, everything but the speech panel is dimmed to 40 %.
  const auto panel = BoxOf(guide->Guide->Find("Image"));
  ASSERT_TRUE(panel.has_value());
  int checked = 0;
  for (auto [x, y] : {std::pair{cx - halfW - 6, cy}, {cx + halfW + 6, cy}, {cx, cy - halfH - 6}, {cx, cy + halfH + 6},
                      {20, 20}, {kWidth - 20, 20}, {20, kHeight - 20}, {kWidth - 20, kHeight - 20}, {kWidth / 2, kHeight / 2}}) {
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight || panel->Contains(x, y, 60)) continue;
    ++checked;
    const float before = Brightness(At(clear, x, y)), after = Brightness(At(masked, x, y));
    if (before < 10) continue;  // black stays black
    EXPECT_NEAR(after, before * (1 - NoviceControl::kMaskAlpha), 3) << x << "," << y;
  }
  EXPECT_GE(checked, 4);
  // The speech panel stays on the screen.
  EXPECT_GE(panel->x0, 0);
  EXPECT_LE(panel->x1, kWidth);

  // A tap outside the hole hits the mask, which has no handler: nothing happens.
  bool blocked = false;
  EXPECT_EQ(renderer->ui().HitTest({hole->pos.x + hole->lengthAndWidth.x, hole->pos.y}, &blocked), nullptr);
  EXPECT_TRUE(blocked);
  EXPECT_EQ(renderer->ui().HitTest({-300, -560}, &blocked), nullptr);
  EXPECT_TRUE(guide->HasHandler());
  EXPECT_EQ(guide->NoviceIndex(), 2);

  // A tap inside the hole lands on the guide's tap target: the order is taken and the mask fades.
  engine::Node* inside = renderer->ui().HitTest(hole->pos);
  ASSERT_NE(inside, nullptr);
  EXPECT_EQ(inside, guide->Draw.Get());
  inside->GetComponent<engine::Button>()->Click();
  EXPECT_FALSE(guide->HasHandler());
  EXPECT_EQ(guide->Maskimage->color.a, 0);
  // The money the customer drops is the next step.
  EXPECT_TRUE(Until([&] { return guide->NoviceIndex() == 3; }));
}

}  // namespace
}  // namespace screensrender
