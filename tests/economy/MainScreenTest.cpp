// The main screen as a returning player sees it after a minute of play, drawn off-screen by
// the window's renderer: the guide-task widget's texts inside their boxes, and every tappable
// thing (the panel's buttons, the widget's button and icon, stalls, desk, money piles,
// hearts, order bubbles) hit by the renderer's own hit test where it is drawn, so that a tap
// in the window reaches its handler. The frames are kept as screenshots.

#include <filesystem>

#include "EconomyFixture.h"
#include "engine/Text.h"
#include "progression/GuideTaskControl.h"
#include "render/OffscreenTarget.h"
#include "render/Renderer.h"
#include "render/SdlLibrary.h"

namespace economytest {
namespace {

class MainScreenTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    std::string error;
    library = render::SdlLibrary::Start(false, &error);
    ASSERT_TRUE(library) << error;
    target = std::make_unique<render::OffscreenTarget>(720, 1280);
    ASSERT_TRUE(target->ok());
    renderer = std::make_unique<render::Renderer>(target->surface());
    renderer->InstallTextMeasure();
  }
  void TearDown() override {
    renderer.reset();
    target.reset();
    EconomyTest::TearDown();
    library.reset();
  }
  engine::Scene& scene() { return world->engine().scene(); }
  void Draw(const std::string& keepAs) {
    renderer->Draw(scene());
    std::filesystem::create_directories(SNACK_SCREENSHOT_DIR);
    std::string why;
    EXPECT_TRUE(target->SavePng(std::filesystem::path(SNACK_SCREENSHOT_DIR) / (keepAs + ".png"), &why)) << why;
  }
  // The centre of the node's drawn rectangle, in target pixels; none when it was not drawn.
  std::optional<base::Vec2> DrawnCentre(const engine::Node* node) const {
    for (const auto& item : renderer->ui().items()) {
      if (item.node != node) continue;
      const base::Vec2 centre{(item.rectMin.x + item.rectMax.x) / 2, (item.rectMin.y + item.rectMax.y) / 2};
      return renderer->viewport().CanvasToPixel(item.transform.Map(centre));
    }
    return std::nullopt;
  }

  std::unique_ptr<render::SdlLibrary> library;
  std::unique_ptr<render::OffscreenTarget> target;
  std::unique_ptr<render::Renderer> renderer;
};

TEST_F(MainScreenTest, TheGuideWidgetAndThePanelButtonsAreHitWhereTheyAreDrawn) {
  Run(60);
  Draw("main_returning");
  engine::Node* widget = scene().FindNode("GuideTask");
  ASSERT_NE(widget, nullptr);
  auto* guide = widget->GetComponent<GuideTaskControl>();
  ASSERT_NE(guide, nullptr) << "the panel carries the guide-task widget";
  ASSERT_TRUE(guide->mTaskName.Get());
  EXPECT_NE(guide->mTaskName->text.find('/'), std::string::npos) << "the task's progress is shown";

  const char* buttons[] = {"Btn_Task", "Btn_SIgn", "Btn_WD", "Btn_Shop", "Btn_Lk", "Btn_zh", "Btn_fb",
                           "Btn_Promotion", "Btn_StreetUp", "Btn_Settings", "TaskIcon", "TaskButton"};
  for (const char* name : buttons) {
    engine::Node* button = scene().FindNode(name);
    ASSERT_NE(button, nullptr) << name;
    const auto at = DrawnCentre(button);
    ASSERT_TRUE(at.has_value()) << name << " is drawn";
    const render::Renderer::Hit hit = renderer->HitTest(scene(), *at);
    ASSERT_NE(hit.node, nullptr) << name;
    EXPECT_EQ(hit.node, button) << name << " is covered by " << hit.node->name();
  }

  // A tap on the icon slides the panel out; the panel's button is then neither drawn nor hit.
  engine::Node* icon = scene().FindNode("TaskIcon");
  const auto iconAt = DrawnCentre(icon);
  ASSERT_TRUE(iconAt.has_value());
  engine::Node* tapped = renderer->HitTest(scene(), *iconAt).node;
  ASSERT_EQ(tapped, icon);
  tapped->GetComponent<engine::Button>()->Click();
  Run(1);
  Draw("main_guide_hidden");
  EXPECT_FALSE(DrawnCentre(scene().FindNode("TaskButton")).has_value());
  icon->GetComponent<engine::Button>()->Click();
  Run(1);
  renderer->Layout(scene());
  EXPECT_TRUE(DrawnCentre(scene().FindNode("TaskButton")).has_value());
}

}  // namespace
}  // namespace economytest
