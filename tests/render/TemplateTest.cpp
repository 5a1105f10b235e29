// A real template drawn as the game shows it: the floating tip "Prefab/Tips" put on the
// tips layer by the layer manager, above a panel, its label narrowed to the width the
// renderer measures.

#include "RenderFixture.h"

#include "framework/MsgDispatcher.h"
#include "framework/Singleton.h"

#include "engine/TemplateLoader.h"
#include "framework/LayerMgr.h"
#include "framework/ViewRegistry.h"
#include "framework/TipsView.h"

namespace rendertest {
namespace {

class TemplateTest : public RenderTest {
 protected:
  void SetUp() override {
    Common::SingletonRegistry::ResetAll();
    MsgDispatcher::Reset();
    RenderTest::SetUp();
  }
  void TearDown() override {
    RenderTest::TearDown();
    Common::SingletonRegistry::ResetAll();
    MsgDispatcher::Reset();
  }
};

TEST_F(TemplateTest, FloatingTipDrawsItsBackgroundAndTextAboveThePanel) {
  ViewRegistry::RegisterComponents();  // the tip template names TipsView and the tweens
  renderer->InstallTextMeasure();
  Canvas();
  engine::Node* panel = engine->scene().CreateRoot("PanelMain");
  Box(panel, "PanelBg", {720, 1280}, {0, 0}, {0.2f, 0.5f, 0.9f});
  LayerMgr::GetInstance()->SetLayer(panel, LayerType::Panel);
  auto prototype = engine::TemplateLoader::Load("Prefab/Tips");
  ASSERT_TRUE(prototype);
  engine::Node* tip = engine->scene().AddRoot(prototype->Clone());
  LayerMgr::GetInstance()->SetLayer(tip, LayerType::Tips);
  tip->SetLocalPosition({0, 350, 0});
  auto* view = tip->GetComponent<TipsView>();
  ASSERT_TRUE(view);
  const std::string text = "获得金币+100";
  view->StartTips(text);
  Draw();
  Shot("template_tip");

  // The tip is 600 x 80 centred 350 above the canvas centre: pixels 60..660 x 250..330.
  const render::Rgba bg = Pixel(100, 290), outside = Pixel(100, 360);
  EXPECT_LT(bg.b, 100) << "the tip's dark background covers the panel";
  EXPECT_TRUE(Near(outside, 51, 128, 230));
  const float width = renderer->MeasureText(text, view->Label->fontSize);
  EXPECT_FLOAT_EQ(view->Label->node()->rect().sizeDelta.x, width) << "the label is narrowed to its text";
  int white = 0, minX = 720, maxX = 0;
  for (int y = 255; y < 325; ++y)
    for (int x = 60; x < 660; ++x) {
      const render::Rgba p = Pixel(x, y);
      if (p.r > 200 && p.g > 200 && p.b > 200) {
        ++white;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
      }
    }
  EXPECT_GT(white, 200);
  EXPECT_GE(minX, 360 - width / 2 - 1);
  EXPECT_LE(maxX, 360 + width / 2 + 1) << "one line, not wrapped";
}

}  // namespace
}  // namespace rendertest
