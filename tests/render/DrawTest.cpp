// What a player sees of a drawn frame: rectangles where their layout puts them, dialogs
// above what they cover, faded groups, nothing outside the canvas, the street below the UI.

#include "RenderFixture.h"

#include <SDL_image.h>

#include <fstream>

#include "engine/Assets.h"
#include "engine/Camera.h"
#include "render/SpriteCache.h"

namespace rendertest {
namespace {

// Pure channels, so that one pixel tells which box is on top; an empty frame reads as black.
const base::Color kRed{1, 0, 0}, kGreen{0, 1, 0}, kBlue{0, 0, 1}, kWhite = base::Color::White();

// Layout values have y pointing up from the anchor, expected pixels have y pointing down from the
// top-left. For "centre", x runs from 360 + 100 - 50 = 410 to 510 and y from 640 - 200 - 25 = 415
// to 465. For "stretch", the size is added to the anchored span: 720 - 20 = 700 px wide, from 10
// to 710.
struct RectCase {
  const char* name;
  base::Vec2 anchorMin, anchorMax, pivot, size, pos;
  int left, top, right, bottom;  // expected pixels on the 720 x 1280 target, right/bottom exclusive
};

class ImagePlacement : public RenderTest, public ::testing::WithParamInterface<RectCase> {};

// Two opposite corner pixels must be filled and the pixel just past each of the four sides must be
// empty, so an error of one pixel in position or size fails. Anchors and pivot are set after Box
// has made the node, and the rectangle is worked out from them when the frame is drawn.
TEST_P(ImagePlacement, ColouredImageCoversExactlyItsRectangle) {
  const RectCase& c = GetParam();
  engine::Node* n = Box(Canvas(), "Box", c.size, c.pos, kRed);
  n->rect().anchorMin = c.anchorMin;
  n->rect().anchorMax = c.anchorMax;
  n->rect().pivot = c.pivot;
  Draw();
  Shot(std::string("placement_") + c.name);
  EXPECT_TRUE(Near(Pixel(c.left, c.top), 255, 0, 0)) << "top-left corner";
  EXPECT_TRUE(Near(Pixel(c.right - 1, c.bottom - 1), 255, 0, 0)) << "bottom-right corner";
  EXPECT_TRUE(Near(Pixel(c.left - 1, c.top), 0, 0, 0)) << "left of it";
  EXPECT_TRUE(Near(Pixel(c.right, c.bottom - 1), 0, 0, 0)) << "right of it";
  EXPECT_TRUE(Near(Pixel(c.left, c.top - 1), 0, 0, 0)) << "above it";
  // For "stretch" this is row 1280, one past the target, so the check counts on Pixel giving black
  // there.
  EXPECT_TRUE(Near(Pixel(c.left, c.bottom), 0, 0, 0)) << "below it";
}

// The last argument names each test after its case. GoogleTest needs these names to be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ImagePlacement,
    ::testing::Values(
        // Centred anchor: a 100 x 50 box 100 px right of and 200 px above the centre.
        RectCase{"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {100, 200}, 410, 415, 510, 465},
        // Top-left anchor with a top-left pivot: 20 px in from the left, 30 px down.
        RectCase{"corner", {0, 1}, {0, 1}, {0, 1}, {80, 40}, {20, -30}, 20, 30, 100, 70},
        // Stretched across the bottom with 10 px margins, 60 px high at the bottom edge.
        RectCase{"stretch", {0, 0}, {1, 0}, {0.5f, 0}, {-20, 60}, {0, 0}, 10, 1220, 710, 1280},
        // Right-middle anchor, pivot on the right edge.
        RectCase{"right", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {50, 50}, {-10, 0}, 660, 615, 710, 665}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(RenderTest, ChildRectanglesFollowParentPositionScaleAndLocalOffset) {
  // Transparent, so the panel shapes its child without showing up in the pixels.
  engine::Node* panel = Box(Canvas(), "Panel", {400, 400}, {0, 0}, base::Color::Clear());
  panel->SetLocalScale({0.5f, 0.5f, 1});
  // Replaces the place that the anchors gave the panel; the drawing has to follow this value
  // rather than the anchored position alone.
  panel->SetLocalPosition({100, 0, 0});  // tweens move the local position
  engine::Node* child = Box(panel, "Child", {100, 100}, {0, 0}, kGreen);
  child->rect().anchorMin = child->rect().anchorMax = {1, 1};  // top-right of the panel
  Draw();
  // Panel: 200 x 200 on screen centred at (460, 640); child's centre at its top-right corner
  // (560, 540), 50 x 50.
  EXPECT_TRUE(Near(Pixel(560, 540), 0, 255, 0));
  // The child is halved with its parent, so it covers x 535 to 585 and y 515 to 565. This pixel is
  // just inside the top-left corner, and the next two lie 5 px beyond the left and right sides.
  EXPECT_TRUE(Near(Pixel(536, 516), 0, 255, 0));
  EXPECT_TRUE(Near(Pixel(530, 540), 0, 0, 0));
  EXPECT_TRUE(Near(Pixel(590, 540), 0, 0, 0));
}

// Both pairs are built so that tree order alone would give the wrong picture: the dialog is added
// before the panel it must cover. The second pair shows that the sorting layer is compared first
// and the order only within a layer, as 0 on "UI" beats 1000 on "Default".
TEST_F(RenderTest, HigherCanvasOrderDrawsAboveWhateverTheTreeOrder) {
  // The dialog comes first in the tree but has the higher order.
  Box(Layer(Canvas(), "Dialog", 210), "DialogBg", {300, 300}, {0, 0}, kRed);
  Box(Layer(Canvas(), "Panel", 50), "PanelBg", {600, 600}, {0, 0}, kBlue);
  // A canvas on the "UI" layer draws above a "Default" one whatever their orders.
  Box(Layer(Canvas(), "Low", 1000, "Default"), "LowBg", {100, 100}, {0, 400}, kGreen);
  Box(Layer(Canvas(), "High", 0, "UI"), "HighBg", {100, 100}, {0, 400}, kWhite);
  Draw();
  Shot("canvas_order");
  EXPECT_TRUE(Near(Pixel(360, 640), 255, 0, 0)) << "dialog above the panel";
  // The dialog spans x 210 to 510 and the panel 60 to 660, so x = 160 belongs to the panel alone.
  EXPECT_TRUE(Near(Pixel(360 - 200, 640), 0, 0, 255)) << "panel outside the dialog";
  EXPECT_TRUE(Near(Pixel(360, 240), 255, 255, 255)) << "UI layer above Default";
}

// Three boxes of shrinking size share one centre, so each ring shows who is on top. The blue one
// covers x 340 to 380, the green one 310 to 410 and the red one 260 to 460.
TEST_F(RenderTest, NestedCanvasWithoutOverrideDrawsInTreeOrderOfItsParent) {
  engine::Node* dialog = Layer(Canvas(), "Dialog", 200);
  engine::Node* inner = dialog->AddChild("Inner");
  auto* innerCanvas = inner->AddComponent<engine::Canvas>();
  // Were this order obeyed, red would cover both other boxes, 999 being above 300.
  innerCanvas->sortingOrder = 999;  // ignored without overrideSorting
  Box(inner, "InnerBox", {200, 200}, {0, 0}, kRed);
  Box(dialog, "Cover", {100, 100}, {0, 0}, kGreen);  // later in the tree: on top
  Box(Layer(Canvas(), "Above", 300), "Top", {40, 40}, {0, 0}, kBlue);
  Draw();
  EXPECT_TRUE(Near(Pixel(360, 640), 0, 0, 255));
  EXPECT_TRUE(Near(Pixel(360 + 40, 640), 0, 255, 0));
  EXPECT_TRUE(Near(Pixel(360 + 80, 640), 255, 0, 0));
}

// White on black makes the red channel a direct reading of the final alpha: 0.5 gives about 128,
// and 0.5 x 0.5 = 0.25 gives about 64. The tolerance of 2 leaves room for rounding in the blend.
TEST_F(RenderTest, CanvasGroupAlphaMultipliesDownTheTree) {
  engine::Node* outer = Canvas()->AddChild("Outer");
  outer->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
  Box(outer, "Half", {100, 100}, {-200, 0}, kWhite);
  engine::Node* inner = outer->AddChild("Inner");
  inner->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
  Box(inner, "Quarter", {100, 100}, {200, 0}, kWhite);
  Draw();
  const render::Rgba half = Pixel(160, 640), quarter = Pixel(560, 640);
  EXPECT_NEAR(half.r, 128, 2);
  EXPECT_NEAR(quarter.r, 64, 2);
}

// Each case hides the same red box by another route: on the node, on its parent, on the image, on
// the canvas or through the group's alpha. The lambdas capture nothing, which lets them convert to
// the plain function pointer in Case.
TEST_F(RenderTest, HiddenThingsAreNotDrawn) {
  struct Case {
    const char* what;
    void (*hide)(engine::Node*);
  };
  const Case cases[] = {
      {"inactive node", [](engine::Node* n) { n->SetActive(false); }},
      {"inactive parent", [](engine::Node* n) { n->parent()->SetActive(false); }},
      {"disabled image", [](engine::Node* n) { n->GetComponent<engine::Image>()->SetEnabled(false); }},
      {"disabled canvas above", [](engine::Node* n) { n->parent()->GetComponent<engine::Canvas>()->SetEnabled(false); }},
      {"group alpha 0", [](engine::Node* n) { n->parent()->AddComponent<engine::CanvasGroup>()->alpha = 0; }},
  };
  for (const Case& c : cases) {
    // Clearing the scene destroys the canvas too, so the kept pointer is reset before Canvas() is
    // used again.
    engine->scene().Clear();
    canvasRoot = nullptr;
    engine::Node* box = Box(Layer(Canvas(), "Layer", 10), "Box", {100, 100}, {0, 0}, kRed);
    c.hide(box);
    Draw();
    EXPECT_TRUE(Near(Pixel(360, 640), 0, 0, 0)) << c.what;
  }
}

// The bar spans x 160 to 560, and a quarter of its 400 px ends at 260. The samples sit 2 px on
// either side of that edge, which also rules out a fill that grows from the centre or the right.
TEST_F(RenderTest, FilledImageDrawsItsFillAmountFromTheLeft) {
  engine::Node* bar = Box(Canvas(), "Bar", {400, 20}, {0, 0}, kGreen);
  auto* image = bar->GetComponent<engine::Image>();
  image->type = engine::Image::Type::Filled;
  image->fillAmount = 0.25f;
  Draw();
  EXPECT_TRUE(Near(Pixel(161, 640), 0, 255, 0));
  EXPECT_TRUE(Near(Pixel(258, 640), 0, 255, 0));
  EXPECT_TRUE(Near(Pixel(262, 640), 0, 0, 0));
}

TEST_F(RenderTest, SliderFillChildFollowsTheValue) {
  engine::Node* sliderNode = Box(Canvas(), "Slider", {400, 20}, {0, 0}, kBlue);
  auto* slider = sliderNode->AddComponent<engine::Slider>();
  engine::Node* area = sliderNode->AddChild("Fill Area");
  area->rect().anchorMin = {0, 0};
  area->rect().anchorMax = {1, 1};
  area->rect().sizeDelta = {0, 0};
  // Size zero with anchors spread from 0 to 1 means as large as the area, so the visible width
  // comes from the slider's value.
  engine::Node* fill = Box(area, "Fill", {0, 0}, {0, 0}, kGreen);
  fill->rect().anchorMin = {0, 0};
  fill->rect().anchorMax = {1, 1};
  slider->SetValue(0.5f);
  Draw();
  EXPECT_TRUE(Near(Pixel(350, 640), 0, 255, 0));
  EXPECT_TRUE(Near(Pixel(370, 640), 0, 0, 255));
}

// The toggle starts off. The same tree is drawn twice with only the state changed, so the
// checkmark has to be judged anew for each frame.
TEST_F(RenderTest, ToggleCheckmarkShowsOnlyWhileOn) {
  engine::Node* toggleNode = Canvas()->AddChild("Toggle");
  toggleNode->rect().sizeDelta = {60, 60};
  auto* toggle = toggleNode->AddComponent<engine::Toggle>();
  engine::Node* background = Box(toggleNode, "Background", {60, 60}, {0, 0}, kBlue);
  Box(background, "Checkmark", {40, 40}, {0, 0}, kGreen);  // the usual place, one level down
  Draw();
  EXPECT_TRUE(Near(Pixel(360, 640), 0, 0, 255));
  toggle->SetIsOn(true);
  Draw();
  EXPECT_TRUE(Near(Pixel(360, 640), 0, 255, 0));
}

// The box reaches far past the canvas on all sides, so black bars can only come from clipping to
// the canvas. Counting all 921600 canvas pixels also shows that the clip takes nothing away from
// the canvas itself.
TEST_F(RenderTest, LetterBoxBarsStayBlackInAWideWindow) {
  UseTarget(1440, 1280);  // the canvas (720 wide at scale 1) sits in the middle
  Box(Canvas(), "Everything", {4000, 4000}, {0, 0}, kWhite);  // far larger than the canvas
  Draw();
  Shot("letterbox_wide");
  EXPECT_EQ(InkIn(0, 0, 360, 1280).count, 0) << "left bar";
  EXPECT_EQ(InkIn(1080, 0, 1440, 1280).count, 0) << "right bar";
  EXPECT_EQ(InkIn(360, 0, 1080, 1280).count, 720 * 1280) << "the whole canvas";
}

TEST_F(RenderTest, CanvasScalesToATallWindowWithBarsAboveAndBelow) {
  UseTarget(360, 1000);  // scale 0.5: the canvas is 360 x 640, bars of 180 above and below
  Box(Canvas(), "TopLeft", {20, 20}, {-350, 630}, kRed);
  Draw();
  EXPECT_TRUE(Near(Pixel(2, 182), 255, 0, 0));
  EXPECT_EQ(InkIn(0, 0, 360, 180).count, 0);
  EXPECT_EQ(InkIn(0, 820, 360, 1000).count, 0);
}

// An orthographic size of 6.4 is half the visible height, so 12.8 units fill 1280 px. With the
// camera at x = -1, Front is centred at pixel (460, 640), Back at (490, 640) and Far at (160,
// 440).
TEST_F(RenderTest, StreetSpritesFollowTheCameraAndSortingLayersBelowTheUi) {
  engine::Node* cam = engine->scene().CreateRoot("Main Camera");
  cam->AddComponent<engine::Camera>()->orthographicSize = 6.4f;  // 100 px per unit on 1280 px
  cam->SetLocalPosition({-1, 0, -10});
  engine::Node* street = engine->scene().CreateRoot("Games");
  auto sprite = [&](const char* name, base::Vec3 at, base::Color color, const char* layer, int order) {
    engine::Node* n = street->AddChild(name);
    n->SetLocalPosition(at);
    auto* r = n->AddComponent<engine::SpriteRenderer>();
    r->sprite = engine::Sprite::Solid(100, 100);  // one unit square at 100 px per unit
    r->color = color;
    r->sortingLayerName = layer;
    r->sortingOrder = order;
    return n;
  };
  sprite("Front", {0, 0, 0}, kRed, "Street", 0);
  sprite("Back", {0.3f, 0, 0}, kBlue, "Default", 50);
  sprite("Far", {-3, 2, 0}, kGreen, "Street", 1);
  Box(Canvas(), "Hud", {20, 20}, {100, 0}, kWhite);  // over the red square
  Draw();
  Shot("street");
  // Camera at x = -1: world (0, 0) lands 100 px right of the centre.
  EXPECT_TRUE(Near(Pixel(460, 640), 255, 255, 255)) << "UI above the street";
  // The first column where Front (410 to 510) and Back (440 to 540) overlap. Back has the higher
  // order, 50 against 0, yet loses because its layer is the lower one.
  EXPECT_TRUE(Near(Pixel(440, 640), 255, 0, 0)) << "Street layer above Default";
  EXPECT_TRUE(Near(Pixel(525, 640), 0, 0, 255)) << "the part of Back not covered";
  EXPECT_TRUE(Near(Pixel(160, 440), 0, 255, 0)) << "world (-3, 2)";
}

// Two images share one sprite, and the cache must end up with a single entry after both were
// drawn.
TEST_F(RenderTest, SvgSpritesAreDecodedOncePerFile) {
  auto sprite = engine::Sprite::Load("UI/Texture/Common/TipsBg");
  ASSERT_TRUE(sprite);
  for (float y : {-100.0f, 100.0f}) {
    engine::Node* n = Canvas()->AddChild("Tip");
    n->rect().sizeDelta = {600, 80};
    n->rect().anchoredPosition = {0, y};
    n->AddComponent<engine::Image>()->SetSprite(sprite);
  }
  Draw();
  EXPECT_EQ(renderer->sprites().size(), 1u);
  // Anchored y = -100 is below the centre, so this tip covers x 60 to 660 and y 700 to 780. Half
  // its area is enough to pass, which leaves room for parts of the picture that are not painted.
  EXPECT_GT(InkIn(60, 700, 660, 780).count, 600 * 80 / 2) << "the lower tip's background is drawn";
  EXPECT_EQ(Pixel(30, 740).r, 0) << "outside the picture";
}

// Works on plain text and needs no renderer. Both the self-closing and the paired form of the
// element go, contents included, while a clip-path attribute stays because it is not the element.
// An element that is never closed has no known end, so the text comes back unchanged.
TEST(SvgClipPaths, AreTakenOutWholeAndNothingElse) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"<svg><rect/><clipPath id=\"a\"><path d=\"M0 0\"/></clipPath><g/></svg>", "<svg><rect/><g/></svg>"},
      {"<svg><clipPath id=\"a\"/><clipPath><rect/></clipPath></svg>", "<svg></svg>"},
      {"<svg><g clip-path=\"url(#a)\"><rect/></g></svg>", "<svg><g clip-path=\"url(#a)\"><rect/></g></svg>"},
      {"<svg><clipPath id=\"open\"><rect/></svg>", "<svg><clipPath id=\"open\"><rect/></svg>"},  // unclosed: left as is
  };
  for (const Case& c : cases) EXPECT_EQ(render::SpriteCache::WithoutClipPaths(c.in), c.out) << c.in;
}

// SVG fills a shape black when it names no fill, so a clip region drawn like ordinary content
// would show up as a black block.
TEST_F(RenderTest, ClipPathShapesOfAnSvgAreNotDrawn) {
  const auto root = std::filesystem::temp_directory_path() /
                    ("snack-render-svg-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::create_directories(root / "UI");
  // A red band across the top, and a clip region (no fill of its own) over the lower half.
  std::ofstream(root / "UI" / "Clipped.svg")
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
         "<g clip-path=\"url(#c)\"><rect width=\"100\" height=\"40\" fill=\"#FF0000\"/></g>"
         "<clipPath id=\"c\"><rect y=\"50\" width=\"100\" height=\"50\"/></clipPath></svg>";
  // The stream above was a temporary and closed at the end of its statement, so the file is
  // complete before it is looked for.
  engine::Assets::SetRoot(root);
  // A white ground makes a wrongly painted black region visible; on the empty black frame it would
  // go unnoticed.
  Box(Canvas(), "White", {300, 300}, {0, 0}, kWhite);
  engine::Node* n = Canvas()->AddChild("Clipped");
  n->rect().sizeDelta = {100, 100};
  n->AddComponent<engine::Image>()->spritePath = "UI/Clipped";
  Draw();
  // The root is put back before the folder is deleted, so nothing later searches a path that is
  // gone.
  engine::Assets::SetRoot({});
  std::filesystem::remove_all(root);
  // The picture covers y 590 to 690 at its own size: the red band takes 590 to 630 and the clip
  // region 640 to 690, so rows 600 and 670 fall inside one each.
  EXPECT_TRUE(Near(Pixel(360, 600), 255, 0, 0)) << "the content draws";
  EXPECT_TRUE(Near(Pixel(360, 670), 255, 255, 255)) << "the clip region is not painted black";
}

// Neither Canvas() nor a camera is created on purpose. Drawing and hit testing both have to cope
// with nothing to project through, and the hit test reports no node instead of failing.
TEST_F(RenderTest, SceneWithoutCanvasOrCameraDrawsAnEmptyFrame) {
  engine->scene().CreateRoot("Games")->AddComponent<engine::SpriteRenderer>()->sprite = engine::Sprite::Solid(100, 100);
  Draw();
  EXPECT_EQ(InkIn(0, 0, 720, 1280).count, 0) << "no camera: no street";
  EXPECT_EQ(renderer->HitTest(engine->scene(), {360, 640}).node, nullptr);
}

TEST_F(RenderTest, PngSpriteNamedOnlyByItsPathIsFoundAndDrawn) {
  // A 2 x 2 picture, left column green, right column blue, in a private resource folder.
  const auto root = std::filesystem::temp_directory_path() /
                    ("snack-render-png-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::create_directories(root / "UI");
  SDL_Surface* png = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_TRUE(png);
  auto* pixels = static_cast<uint32_t*>(png->pixels);
  // Rows of an SDL surface may be padded, so the second row is reached by the pitch, given in
  // bytes, divided by the 4 bytes of a pixel.
  const int stride = png->pitch / 4;
  pixels[0] = pixels[stride] = 0xFF00FF00u;
  pixels[1] = pixels[stride + 1] = 0xFF0000FFu;
  // IMG_SavePNG returns 0 on success; going on without the file would make the later pixel checks
  // fail for the wrong reason.
  ASSERT_EQ(IMG_SavePNG(png, (root / "UI" / "Split.png").c_str()), 0);
  SDL_FreeSurface(png);
  engine::Assets::SetRoot(root);

  engine::Node* n = Canvas()->AddChild("Split");
  n->rect().sizeDelta = {200, 100};
  n->AddComponent<engine::Image>()->spritePath = "UI/Split";  // not loaded by the game
  // White, so that falling back to a plain coloured box for the missing picture would be seen.
  engine::Node* missing = Box(Canvas(), "Missing", {50, 50}, {0, 300}, kWhite);
  missing->GetComponent<engine::Image>()->spritePath = "UI/NoSuchPicture";
  Draw();
  engine::Assets::SetRoot({});
  std::filesystem::remove_all(root);
  // The picture is stretched over x 260 to 460 with its seam at 360. The samples at 300 and 420
  // lie outward of the two source pixels' centres, 310 and 410, so smoothing across the seam does
  // not tint them.
  EXPECT_TRUE(Near(Pixel(300, 640), 0, 255, 0));
  EXPECT_TRUE(Near(Pixel(420, 640), 0, 0, 255));
  EXPECT_TRUE(Near(Pixel(360, 340), 0, 0, 0)) << "a picture that is not there draws nothing";
}

}  // namespace
}  // namespace rendertest
