// What a player sees and touches of a list: rows outside its viewport are neither drawn nor
// tappable, a drag that starts on a row's button scrolls the list instead of clicking it,
// the wheel scrolls the list under the pointer, and sliced pictures keep their corners.

#include "RenderFixture.h"

#include <fstream>

#include "engine/Assets.h"
#include "engine/RecyclingListView.h"
#include "engine/RectMask.h"
#include "render/PointerInput.h"

namespace rendertest {
namespace {

using engine::PointerButton;

// The list tests drive a list the way a window would: MakeList builds the nodes, `pointer` takes
// presses, moves and wheel turns, and engine->Step runs before a test reads `clicked` or the
// scroll offset. The drawing checks call Draw and then read pixels back, or ask the renderer what
// lies under a point. The last test needs no list: it writes a small SVG to a temporary folder and
// compares two ways of drawing it.
class ListViewTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // The base SetUp has to come first, since it creates the engine and renderer dereferenced
    // here.
    pointer = std::make_unique<render::PointerInput>(*engine, *renderer);
  }
  void TearDown() override {
    // Goes before the base TearDown, which destroys the engine and renderer this object was built
    // from.
    pointer.reset();
    RenderTest::TearDown();
  }
  // A 600 x 400 viewport centred on the canvas (pixels 60..660 x 440..840) of 100-pixel
  // rows, each a full-width button counting its clicks.
  engine::RecyclingListView* MakeList(int rows) {
    engine::Node* viewport = Canvas()->AddChild("List");
    viewport->rect().sizeDelta = {600, 400};
    auto* list = viewport->AddComponent<engine::RecyclingListView>();
    list->rowHeight = 100;
    // The first callback makes a blank row, the second gives a row its index, so a reused row can
    // be renamed without being rebuilt.
    list->Setup(
        [this] {
          engine::Node* row = engine->scene().CreateRoot("Row");
          row->rect().sizeDelta = {600, 100};
          row->AddComponent<engine::Image>()->color = {0.2f, 0.6f, 1};
          auto* button = row->AddComponent<engine::Button>();
          // The name is read at click time, not captured, so a row that has been given another
          // index reports the one it shows now.
          button->onClick.AddListener([this, row] { clicked.push_back(row->name()); });
          return row;
        },
        [](engine::Node& row, int index) { row.SetName("Row" + std::to_string(index)); });
    list->SetItemCount(rows);
    return list;
  }

  std::unique_ptr<render::PointerInput> pointer;
  std::vector<std::string> clicked;
};

TEST_F(ListViewTest, RowsOutsideTheViewportAreNeitherDrawnNorHit) {
  MakeList(10);
  Draw();
  // At least 216000 of the viewport's 240000 pixels must be inked, so missing rows fail the check.
  EXPECT_GT(InkIn(60, 440, 660, 840).count, 600 * 400 * 9 / 10);
  EXPECT_EQ(InkIn(0, 840, 720, 1280).count, 0) << "rows 4 and 5 lie below the viewport";
  EXPECT_EQ(InkIn(0, 0, 720, 440).count, 0);
  // Row 4 would span y 840..940, so y 880 falls inside it if the viewport does not cut it off.
  EXPECT_EQ(renderer->HitTest(engine->scene(), {360, 880}).node, nullptr) << "a hidden row takes no tap";
  // (800 - 440) / 100 = 3.6, which lands in the row with index 3.
  engine::Node* hit = renderer->HitTest(engine->scene(), {360, 800}).node;
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->name(), "Row3");
}

TEST_F(ListViewTest, ATapClicksARowAndADragFromItScrollsWithoutAClick) {
  engine::RecyclingListView* list = MakeList(10);
  pointer->Down({360, 490}, PointerButton::Left, 0);
  pointer->Up({360, 490}, PointerButton::Left);
  engine->Step();
  EXPECT_EQ(clicked, std::vector<std::string>{"Row0"});

  clicked.clear();
  pointer->Down({360, 790}, PointerButton::Left, 5000);
  // Twenty moves of 10 pixels, from 780 down to 590 inclusive, with an engine step after each so
  // that the list follows the finger gradually.
  for (float y = 780; y >= 590; y -= 10) {  // finger moves up 200 pixels
    pointer->Move({360, y});
    engine->Step();
  }
  pointer->Up({360, 590}, PointerButton::Left);
  engine->Step();
  EXPECT_TRUE(clicked.empty()) << "the drag belongs to the list";
  // The ten pixels of slack allow for one move that does not scroll.
  EXPECT_GE(list->scrollOffset(), 190);
  engine->RunFor(5);
  EXPECT_GT(list->scrollOffset(), 200) << "it carries on after the release";
  EXPECT_LE(list->scrollOffset(), list->maxScrollOffset());
}

TEST_F(ListViewTest, WheelScrollsTheListUnderThePointer) {
  engine::RecyclingListView* list = MakeList(10);
  // One notch over the middle of the list must scroll by exactly one wheelStep; the later notch at
  // y 100, above the viewport's top at 440, must add nothing.
  pointer->Wheel({360, 640}, {0, -1});
  engine->Step();
  EXPECT_FLOAT_EQ(list->scrollOffset(), list->wheelStep);
  pointer->Wheel({360, 100}, {0, -1});  // outside the list
  engine->Step();
  EXPECT_FLOAT_EQ(list->scrollOffset(), list->wheelStep);
}

TEST_F(ListViewTest, SlicedPicturesKeepTheirCornersAndStretchTheirMiddle) {
  const auto root = std::filesystem::temp_directory_path() /
                    ("snack-render-slice-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::create_directories(root / "UI");
  // 60 x 60: red 20-pixel corners, green edges, a blue middle.
  std::ofstream(root / "UI" / "Panel.svg")
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"60\" height=\"60\" data-border=\"20 20 20 20\">"
         "<rect width=\"60\" height=\"60\" fill=\"#00FF00\"/><rect x=\"20\" y=\"20\" width=\"20\" height=\"20\" fill=\"#0000FF\"/>"
         "<rect width=\"20\" height=\"20\" fill=\"#FF0000\"/><rect x=\"40\" width=\"20\" height=\"20\" fill=\"#FF0000\"/>"
         "<rect y=\"40\" width=\"20\" height=\"20\" fill=\"#FF0000\"/><rect x=\"40\" y=\"40\" width=\"20\" height=\"20\" fill=\"#FF0000\"/>"
         "</svg>";
  // The stream that wrote the file was a temporary, so the file is already flushed and closed. The
  // root must be set before Load, which is given a relative name.
  engine::Assets::SetRoot(root);
  auto sprite = engine::Sprite::Load("UI/Panel");
  ASSERT_TRUE(sprite);
  EXPECT_FLOAT_EQ(sprite->border.left, 20);
  EXPECT_FLOAT_EQ(sprite->border.top, 20);
  // Both nodes share the sprite and size and differ only in type and height, so any difference in
  // the pixels comes from the type.
  for (auto [name, type, y] : {std::tuple{"Sliced", engine::Image::Type::Sliced, 200.0f},
                               std::tuple{"Simple", engine::Image::Type::Simple, -200.0f}}) {
    engine::Node* n = Canvas()->AddChild(name);
    n->rect().sizeDelta = {300, 120};  // pixels 210..510 wide; sliced at 380..500, simple at 780..900
    n->rect().anchoredPosition = {0, y};
    auto* image = n->AddComponent<engine::Image>();
    image->SetSprite(sprite);
    image->type = type;
  }
  Draw();
  // The root is static and would outlast this test, so the temporary path is replaced before its
  // folder is deleted.
  engine::Assets::SetRoot({});
  std::filesystem::remove_all(root);
  EXPECT_TRUE(Near(Pixel(220, 390), 255, 0, 0)) << "corner";
  EXPECT_TRUE(Near(Pixel(240, 390), 0, 255, 0)) << "top edge right after a 20-pixel corner";
  EXPECT_TRUE(Near(Pixel(500, 490), 255, 0, 0)) << "far corner";
  EXPECT_TRUE(Near(Pixel(360, 440), 0, 0, 255)) << "middle";
  // 300 / 60 stretches the width five times and 120 / 60 the height twice, so the corner covers
  // 100 x 40 pixels. This sample is 30 right and 10 down, the same spot that is green in the
  // sliced picture.
  EXPECT_TRUE(Near(Pixel(240, 790), 255, 0, 0)) << "a simple image stretches its corner to 100 pixels";

  // A border is refused when it has three numbers instead of four, when one is negative, and when
  // the attribute is absent.
  EXPECT_FALSE(engine::Sprite::ReadSvgBorder("<svg width=\"2\" height=\"2\" data-border=\"1 2 3\">"));
  EXPECT_FALSE(engine::Sprite::ReadSvgBorder("<svg data-border=\"1 -2 3 4\">"));
  EXPECT_FALSE(engine::Sprite::ReadSvgBorder("<svg width=\"2\">"));
}

}  // namespace
}  // namespace rendertest
