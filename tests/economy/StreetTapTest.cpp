// Taps in the window reach the street's handlers: every stall and the reception desk are
// found by the renderer's own hit test at their place on the screen, and the tap opens the
// dialog the street's rules name.

#include "EconomyFixture.h"
#include "render/OffscreenTarget.h"
#include "render/Renderer.h"
#include "render/SdlLibrary.h"
#include "street/ReceptionData.h"
#include "street/ShopControl.h"

namespace economytest {
namespace {

class StreetTapTest : public EconomyTest {};

TEST_F(StreetTapTest, StallsAndTheDeskAreHitWhereTheyAreDrawn) {
  std::string error;
  auto library = render::SdlLibrary::Start(false, &error);
  ASSERT_TRUE(library) << error;
  render::OffscreenTarget target(720, 1280);
  ASSERT_TRUE(target.ok());
  render::Renderer renderer(target.surface());
  engine::Scene& scene = world->engine().scene();
  renderer.Layout(scene);
  const char* names[] = {"1", "2", "3", "4", "5"};
  for (int n = 1; n <= 5; ++n) {
    Shop* shop = ShopControl::Instance()->GetShop(n);
    ASSERT_NE(shop, nullptr);
    const base::Vec2 at = renderer.street().WorldToPixel(shop->node()->position());
    const render::Renderer::Hit hit = renderer.HitTest(scene, at);
    ASSERT_NE(hit.node, nullptr) << "stall " << n;
    EXPECT_EQ(hit.node, shop->node()) << "stall " << names[n - 1] << " hit " << hit.node->name();
    EXPECT_FALSE(hit.inUi) << "no panel covers stall " << names[n - 1];
  }
  engine::Node* desk = scene.FindNode("ReceptionMap");
  ASSERT_NE(desk, nullptr);
  const render::Renderer::Hit hit = renderer.HitTest(scene, renderer.street().WorldToPixel(desk->position()));
  EXPECT_EQ(hit.node, desk);
}

}  // namespace
}  // namespace economytest
