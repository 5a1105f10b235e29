// The game on a tall phone (1080 x 2340, 19.5 : 9): the canvas keeps its 720 reference pixels
// of width and grows to 1560 high, the main panel's top bar sits at the top edge and its
// buttons at the bottom edge, taps on them arrive, and nothing is left black around the street.

#include "ScreensRenderFixture.h"

#include "render/PointerInput.h"

namespace screensrender {
namespace {

class TallScreenRenderTest : public ScreensRenderTest {
 protected:
  static constexpr int kTallWidth = 1080, kTallHeight = 2340;

  void SetUp() override {
    ScreensRenderTest::SetUp();
    if (HasFatalFailure()) return;
    // The window's way: the game sees the canvas area's size before it starts.
    renderer.reset();
    tall = std::make_unique<render::OffscreenTarget>(kTallWidth, kTallHeight);
    ASSERT_TRUE(tall->ok());
    engine::Screen::SetSize(kTallWidth, kTallHeight);
    engine->scene().FindNode("Canvas")->rect().sizeDelta = {720, engine::Screen::canvasHeight()};
    renderer = std::make_unique<render::Renderer>(tall->surface());
    renderer->InstallTextMeasure();
    pointer = std::make_unique<render::PointerInput>(*engine, *renderer);
  }
  void TearDown() override {
    pointer.reset();
    renderer.reset();
    tall.reset();
    engine::Screen::SetSize(kWidth, kHeight);
    ScreensRenderTest::TearDown();
  }

  void DrawTall(const std::string& keepAs) {
    renderer->Draw(engine->scene());
    std::filesystem::create_directories(SNACK_SCREENSHOT_DIR);
    std::string why;
    EXPECT_TRUE(tall->SavePng(std::filesystem::path(SNACK_SCREENSHOT_DIR) / (keepAs + ".png"), &why)) << why;
  }
  // How many pixels of a row are pure black.
  int BlackInRow(int y) const {
    int black = 0;
    for (int x = 0; x < kTallWidth; ++x) {
      const render::Rgba p = tall->Pixel(x, y);
      black += p.r + p.g + p.b == 0;
    }
    return black;
  }

  std::unique_ptr<render::OffscreenTarget> tall;
  std::unique_ptr<render::PointerInput> pointer;
};

TEST_F(TallScreenRenderTest, MainPanelSpansTheWholeHeightAndItsBottomButtonsTakeTaps) {
  ASSERT_TRUE(EnterMainPanel());
  Play(60);
  DrawTall("tall_main");

  const render::CanvasViewport& vp = renderer->viewport();
  EXPECT_FLOAT_EQ(vp.referenceHeight(), 1560);
  EXPECT_EQ(vp.pixelY(), 0);
  EXPECT_EQ(vp.pixelHeight(), kTallHeight);

  // The top bar (150 reference pixels high) starts at the top edge: 225 output rows.
  const auto topBar = BoxOf(engine->scene().FindNode("TopBar"));
  ASSERT_TRUE(topBar);
  EXPECT_EQ(topBar->y0, 0);
  EXPECT_EQ(topBar->y1, 225);
  EXPECT_EQ(topBar->x0, 0);
  EXPECT_EQ(topBar->x1, kTallWidth);
  // The bottom buttons keep their 95 reference pixels from the bottom edge (centre at
  // 2340 - 142.5), as on a 9 : 16 screen.
  for (const char* name : {"Btn_Shop", "Btn_Lk", "Btn_zh", "Btn_fb"}) {
    const auto box = BoxOf(engine->scene().FindNode(name));
    ASSERT_TRUE(box) << name;
    EXPECT_NEAR((box->y0 + box->y1) / 2.0, kTallHeight - 95 * 1.5, 1.0) << name;
  }

  // Neither band that letter-boxing would leave black (195 rows above and below) is black.
  for (int y : {10, 100, 190, kTallHeight - 190, kTallHeight - 100, kTallHeight - 10})
    EXPECT_LT(BlackInRow(y), kTallWidth / 10) << "row " << y;

  // A tap at the shop button's centre goes through the viewport to the button.
  engine::Node* shop = engine->scene().FindNode("Btn_Shop");
  const auto box = BoxOf(shop);
  ASSERT_TRUE(box);
  const base::Vec2 centre{(box->x0 + box->x1) / 2.0f, (box->y0 + box->y1) / 2.0f};
  EXPECT_EQ(renderer->HitTest(engine->scene(), centre).node, shop);
  int clicks = 0;
  shop->GetComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
  pointer->Down(centre, engine::PointerButton::Left, 1000);
  pointer->Up(centre, engine::PointerButton::Left);
  engine->Step();
  EXPECT_EQ(clicks, 1);
}

TEST_F(TallScreenRenderTest, LoadingScreenArtFillsTheWholeHeight) {
  ASSERT_TRUE(UntilAgreementPrompt());
  DrawTall("tall_loading");
  for (int y : {5, 100, 190, kTallHeight - 190, kTallHeight - 100, kTallHeight - 5})
    EXPECT_LT(BlackInRow(y), kTallWidth / 10) << "row " << y;
}

}  // namespace
}  // namespace screensrender
