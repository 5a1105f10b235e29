// Taps as a player makes them: a click at a button reaches its onClick at the next step, a
// click beside it reaches nothing, dialogs and panels take taps meant for what lies below,
// street objects are tapped through the camera, and the pointer events come in order.

#include "RenderFixture.h"

#include <vector>

#include "engine/Camera.h"
#include "engine/TapArea.h"
#include "engine/TemplateLoader.h"
#include "framework/ButtonEx.h"
#include "render/PointerInput.h"

namespace rendertest {
namespace {

using engine::PointerButton;

// Writes down every pointer event it receives.
class Recorder : public engine::ComponentOf<Recorder>, public engine::IPointerHandler {
  SNACK_COMPONENT(Recorder)
 public:
  // Not owned and may stay null, in which case only lastAt is kept; the vector must outlive the
  // events it receives.
  std::vector<std::string>* log = nullptr;
  // Starts off the canvas, so a handler that was never called can be told from one called at (0,
  // 0).
  base::Vec2 lastAt{-1, -1};
  // Only clicks carry their count, so a first click reads "click1" while the other events are
  // written as bare names.
  void Note(const char* what, const engine::PointerEventData& e) {
    lastAt = e.position;
    if (log) log->push_back(std::string(what) + (std::string(what) == "click" ? std::to_string(e.clickCount) : ""));
  }
  void OnPointerClick(const engine::PointerEventData& e) override { Note("click", e); }
  void OnPointerDown(const engine::PointerEventData& e) override { Note("down", e); }
  void OnPointerUp(const engine::PointerEventData& e) override { Note("up", e); }
  void OnPointerEnter(const engine::PointerEventData& e) override { Note("enter", e); }
  void OnPointerExit(const engine::PointerEventData& e) override { Note("exit", e); }
  void OnBeginDrag(const engine::PointerEventData& e) override { Note("begin", e); }
  void OnDrag(const engine::PointerEventData& e) override { Note("drag", e); }
  void OnEndDrag(const engine::PointerEventData& e) override { Note("end", e); }
};

// Adds pointer input to the render fixture. The fixture only feeds events in; the tests call Step
// themselves to have them delivered.
class InputTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // Needs the engine and renderer made by the base SetUp, and TearDown drops it before they go.
    pointer = std::make_unique<render::PointerInput>(*engine, *renderer);
  }
  void TearDown() override {
    pointer.reset();
    RenderTest::TearDown();
  }
  // A 200 x 100 button centred at canvas (0, 300): pixels 260..460 x 290..390.
  engine::Button* MakeButton(engine::Node* parent) {
    engine::Node* n = Box(parent, "Btn_Start", {200, 100}, {0, 300}, {1, 0.5f, 0});
    auto* b = n->AddComponent<engine::Button>();
    b->onClick.AddListener([this] { ++clicks; });
    return b;
  }
  // Press and release at one spot, with the time given only to the press, since double clicks are
  // told by the time between presses. Tests that count clicks pass their own times.
  void Tap(base::Vec2 pixel, uint32_t ms = 1000) {
    pointer->Down(pixel, PointerButton::Left, ms);
    pointer->Up(pixel, PointerButton::Left);
  }

  std::unique_ptr<render::PointerInput> pointer;
  int clicks = 0;
};

TEST_F(InputTest, ClickAtButtonCentreReachesOnClickAtTheNextStep) {
  MakeButton(Canvas());
  Tap({360, 340});
  EXPECT_EQ(clicks, 0) << "input waits for the next step";
  engine->Step();
  EXPECT_EQ(clicks, 1);
}

// The first three points miss the button by 5 px on the left, right and bottom, the fourth is the
// empty canvas centre and the last lies off the output. HitTest answers at once, so no step is
// needed for it.
TEST_F(InputTest, ClicksBesideTheButtonOrOutsideTheCanvasHitNothing) {
  MakeButton(Canvas());
  for (base::Vec2 at : {base::Vec2{255, 340}, base::Vec2{465, 340}, base::Vec2{360, 395}, base::Vec2{360, 640}, base::Vec2{-5, 340}})
    EXPECT_EQ(renderer->HitTest(engine->scene(), at).node, nullptr) << at.x << "," << at.y;
  Tap({360, 640});
  engine->Step();
  EXPECT_EQ(clicks, 0);
}

// Row 700 is well below the button's last row, 390. A click needs press and release on the same
// target.
TEST_F(InputTest, PressThenReleaseElsewhereIsNoClick) {
  MakeButton(Canvas());
  pointer->Down({360, 340}, PointerButton::Left, 0);
  pointer->Up({360, 700}, PointerButton::Left);
  engine->Step();
  EXPECT_EQ(clicks, 0);
}

// The same full-screen dialog lies over the button in each case, and one property is changed. Only
// what is both active and open to raycasts stops the tap; being visible is not enough, as the
// half-transparent background is drawn in the cases that let it through.
TEST_F(InputTest, WhatCoversTheButtonDecidesWhetherTheTapGetsThrough) {
  struct Case {
    const char* cover;
    bool reachesButton;
  };
  const Case cases[] = {{"dialog background", false}, {"group not blocking raycasts", true},
                        {"image not a raycast target", true}, {"canvas without ray-caster", true},
                        {"hidden dialog", true}};
  for (const Case& c : cases) {
    engine->scene().Clear();
    canvasRoot = nullptr;
    clicks = 0;
    MakeButton(Layer(Canvas(), "Panel", 50));
    engine::Node* dialog = Layer(Canvas(), "Dialog", 200);
    engine::Node* bg = Box(dialog, "Bg", {720, 1280}, {0, 0}, {0, 0, 0, 0.5f});
    // Held as a std::string so that == compares the text; on two const char* it would compare
    // addresses.
    const std::string cover = c.cover;
    if (cover == "group not blocking raycasts") dialog->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    if (cover == "image not a raycast target") bg->GetComponent<engine::Image>()->raycastTarget = false;
    if (cover == "canvas without ray-caster") dialog->DestroyComponent(dialog->GetComponent<engine::GraphicRaycaster>());
    if (cover == "hidden dialog") dialog->SetActive(false);
    // Without this step the removed ray-caster would still be in place when the tap is tested.
    engine->Step();  // deferred component removal
    Tap({360, 340});
    engine->Step();
    EXPECT_EQ(clicks, c.reachesButton ? 1 : 0) << c.cover;
  }
}

TEST_F(InputTest, ButtonInsideADialogGetsTheTapAboveItsBackground) {
  engine::Node* dialog = Layer(Canvas(), "Dialog", 200);
  Box(dialog, "Bg", {600, 800}, {0, 0}, {0.2f, 0.2f, 0.2f});
  engine::Button* button = MakeButton(dialog);
  // It covers the button's centre and has no handler of its own, so the tap has to climb from the
  // hit node to the nearest parent that takes clicks.
  Box(button->node(), "Label", {100, 40}, {0, 0}, {1, 1, 1});  // the label's image hits, its parent handles
  Tap({360, 340});
  engine->Step();
  EXPECT_EQ(clicks, 1);
}

// All moves are queued first and played back in one step, so the log shows the delivery order.
// Moving 5 px from the press starts nothing, while 30 px gives "begin" and the first "drag"
// together. Releasing over the same node still clicks after a drag, and "end" comes after that
// click.
TEST_F(InputTest, PointerEventsArriveInOrderWithDragsInBetween) {
  std::vector<std::string> log;
  engine::Node* n = Box(Canvas(), "Area", {300, 300}, {0, 0}, {0, 0, 1});
  n->AddComponent<Recorder>()->log = &log;
  pointer->Move({100, 100});    // outside
  pointer->Move({360, 640});    // enter
  pointer->Down({360, 640}, PointerButton::Left, 0);
  pointer->Move({365, 640});    // below the drag threshold
  pointer->Move({390, 640});    // drag starts
  pointer->Move({400, 640});
  pointer->Up({400, 640}, PointerButton::Left);
  pointer->Move({700, 100});    // exit
  engine->Step();
  EXPECT_EQ(log, (std::vector<std::string>{"enter", "down", "begin", "drag", "drag", "up", "click1", "end", "exit"}));
}

// The first click is reported right away and is not taken back when a second follows. The presses
// come 300 ms apart, so the third belongs to the same run and is neither a left nor another double
// click; after a gap of 1400 ms the count starts over.
TEST_F(InputTest, QuickSecondPressCountsAsDoubleClick) {
  engine::Node* n = Box(Canvas(), "Btn_Icon", {100, 100}, {0, 0}, {1, 1, 1});
  auto* b = n->AddComponent<ButtonEx>();
  std::vector<std::string> log;
  b->onLeftClick = [&](engine::Node*) { log.push_back("left"); };
  b->onDoubleClick = [&](engine::Node*) { log.push_back("double"); };
  Tap({360, 640}, 1000);
  Tap({362, 641}, 1300);  // within the double-click time and slop
  Tap({360, 640}, 1600);  // a third click reports nothing
  Tap({360, 640}, 3000);  // a new single click
  engine->Step();
  EXPECT_EQ(log, (std::vector<std::string>{"left", "double", "left"}));
}

TEST_F(InputTest, RightAndMiddleButtonsReachTheirCallbacks) {
  engine::Node* n = Box(Canvas(), "Btn_Icon", {100, 100}, {0, 0}, {1, 1, 1});
  auto* b = n->AddComponent<ButtonEx>();
  std::vector<std::string> log;
  b->onRightClick = [&](engine::Node*) { log.push_back("right"); };
  b->onMiddleClick = [&](engine::Node*) { log.push_back("middle"); };
  // The two presses are 2 s apart, so neither can be taken for the second half of a double click.
  pointer->Down({360, 640}, PointerButton::Right, 0);
  pointer->Up({360, 640}, PointerButton::Right);
  pointer->Down({360, 640}, PointerButton::Middle, 2000);
  pointer->Up({360, 640}, PointerButton::Middle);
  engine->Step();
  EXPECT_EQ(log, (std::vector<std::string>{"right", "middle"}));
}

// The toggle starts off, so the listener hears true and then false. Both taps are queued before
// one step, and the second must flip the state left by the first.
TEST_F(InputTest, TogglesFlipOnEachTap) {
  engine::Node* n = Box(Canvas(), "Toggle_Music", {120, 60}, {0, 0}, {1, 1, 1});
  auto* toggle = n->AddComponent<engine::Toggle>();
  std::vector<bool> seen;
  toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
  Tap({360, 640}, 0);
  Tap({360, 640}, 2000);
  engine->Step();
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

// The tap is already queued when its target goes. Delivery has to notice that the node no longer
// exists, and the button pointer must not be used after this point either.
TEST_F(InputTest, NodeDestroyedBeforeTheStepReceivesNothing) {
  engine::Button* button = MakeButton(Canvas());
  Tap({360, 340});
  engine->scene().DestroyImmediate(button->node());
  engine->Step();
  EXPECT_EQ(clicks, 0);
}

// At 100 px per unit the area of 1.5 x 1 units covers x 485 to 635 and y 690 to 790 around the
// stall. The first tap falls inside, the second is 5 px past the right side.
TEST_F(InputTest, StreetTapAreasAreHitThroughTheCameraBelowTheUi) {
  engine::Node* cam = engine->scene().CreateRoot("Main Camera");
  cam->AddComponent<engine::Camera>()->orthographicSize = 6.4f;  // 100 px per unit
  engine::Node* stall = engine->scene().CreateRoot("Games")->AddChild("1");
  stall->SetLocalPosition({2, -1, 0});  // pixels (560, 740)
  auto* tap = stall->AddComponent<engine::TapArea>();
  tap->size = {1.5f, 1};
  int stallClicks = 0;
  tap->onClick.AddListener([&] { ++stallClicks; });
  std::vector<std::string> log;
  stall->AddComponent<Recorder>()->log = &log;  // the stall's own handler hears the same tap

  Tap({620, 780});  // inside: 75 px either side, 50 px up and down
  Tap({640, 740});  // just outside on the right
  engine->Step();
  EXPECT_EQ(stallClicks, 1);
  // "exit" comes from the second tap, which moves the pointer off the stall; it adds no press or
  // click there.
  EXPECT_EQ(log, (std::vector<std::string>{"enter", "down", "up", "click1", "exit"}));

  // Centred on the same pixel as the stall. It has no handler, yet it still keeps the tap from the
  // street below.
  Box(Canvas(), "Hud", {300, 300}, {200, -100}, {1, 1, 1});  // a panel over the stall
  Tap({560, 740});
  engine->Step();
  EXPECT_EQ(stallClicks, 1) << "the UI takes the tap";
}

// Contains takes a point in the node's own space. The offset moves the centre to (0, 0.25), so the
// area spans x -1 to 1 and y 0 to 0.5. The first point is inside, the second just below and the
// third just right of it.
TEST_F(InputTest, TemplatesNameTapAreasWithTheirSize) {
  auto node = engine::TemplateLoader::FromText(
      R"({"name": "Pile", "components": [{"type": "TapArea", "size": [2, 0.5], "offset": [0, 0.25]}]})", "test");
  ASSERT_TRUE(node);
  auto* tap = node->GetComponent<engine::TapArea>();
  ASSERT_TRUE(tap);
  EXPECT_TRUE(tap->Contains({0.9f, 0.45f, 0}));
  EXPECT_FALSE(tap->Contains({0.9f, -0.05f, 0}));
  EXPECT_FALSE(tap->Contains({1.1f, 0.25f, 0}));
}

TEST_F(InputTest, LetterBoxBarsAreNotPartOfTheCanvas) {
  UseTarget(1440, 1280);
  // Built anew because it takes the renderer by reference and UseTarget has changed the output
  // since SetUp.
  pointer = std::make_unique<render::PointerInput>(*engine, *renderer);
  // Size zero with the anchors spread below fills the canvas exactly, so a miss at x = 100 can
  // only be due to the bar, which ends at x = 360.
  engine::Node* all = Box(Canvas(), "Btn_All", {0, 0}, {0, 0}, {1, 1, 1});
  all->rect().anchorMin = {0, 0};
  all->rect().anchorMax = {1, 1};
  all->AddComponent<engine::Button>()->onClick.AddListener([this] { ++clicks; });
  Tap({100, 640});  // left bar
  Tap({720, 640});  // canvas centre
  engine->Step();
  EXPECT_EQ(clicks, 1);
}

// The width sets the scale, 1080 / 720 = 1.5, and 2340 / 1.5 gives the canvas height of 1560.
// Edge-anchored boxes must follow that height both when drawn and when tapped; a canvas fixed at
// 1280 would leave them short of the output's edges.
TEST_F(InputTest, TallOutputStretchesTheCanvasAndTapsReachItsAnchoredEdges) {
  UseTarget(1080, 2340);  // a 19.5 : 9 phone: the canvas is 720 x 1560
  pointer = std::make_unique<render::PointerInput>(*engine, *renderer);
  // A bar anchored to the top edge and a button anchored to the bottom edge, 80 high each.
  engine::Node* top = Box(Canvas(), "Top", {720, 80}, {0, -40}, {1, 0, 0});
  top->rect().anchorMin = top->rect().anchorMax = {0.5f, 1};
  engine::Node* bottom = Box(Canvas(), "Btn_Bottom", {200, 80}, {0, 40}, {0, 0, 1});
  bottom->rect().anchorMin = bottom->rect().anchorMax = {0.5f, 0};
  auto* where = bottom->AddComponent<Recorder>();
  bottom->AddComponent<engine::Button>()->onClick.AddListener([this] { ++clicks; });
  Draw();
  // Output pixels: the bar covers rows 0..120, the button rows 2220..2340 (1.5x scale).
  EXPECT_TRUE(Near(Pixel(540, 2), 255, 0, 0));
  // Sampled 3 px inside and 3 px outside the bar's lower edge at row 120; the button's upper edge
  // at row 2220 is checked the same way from outside.
  EXPECT_TRUE(Near(Pixel(540, 117), 255, 0, 0));
  EXPECT_FALSE(Near(Pixel(540, 123), 255, 0, 0));
  EXPECT_TRUE(Near(Pixel(540, 2337), 0, 0, 255));
  EXPECT_FALSE(Near(Pixel(540, 2217), 0, 0, 255));

  // Recorder and button sit on one node, so this single tap yields both the click and the reported
  // position.
  Tap({540, 2300});
  engine->Step();
  EXPECT_EQ(clicks, 1);
  // The pointer in canvas pixels from the lower-left: 40 output pixels up is 40 / 1.5.
  EXPECT_FLOAT_EQ(where->lastAt.x, 360);
  EXPECT_NEAR(where->lastAt.y, 40.0f / 1.5f, 1e-3);
  Tap({540, 2200});  // just above the button
  engine->Step();
  EXPECT_EQ(clicks, 1);
}

// At half scale, pixel x 90 becomes 180, and y is counted from the bottom: (640 - 160) / 0.5 =
// 960. The press alone is enough, since the recorder notes the position of each event.
TEST_F(InputTest, PointerPositionIsInCanvasPixelsFromTheLowerLeft) {
  UseTarget(360, 640);  // half scale
  pointer = std::make_unique<render::PointerInput>(*engine, *renderer);
  engine::Node* n = Box(Canvas(), "Area", {720, 1280}, {0, 0}, {1, 1, 1});
  auto* where = n->AddComponent<Recorder>();
  pointer->Down({90, 160}, PointerButton::Left, 0);
  engine->Step();
  EXPECT_FLOAT_EQ(where->lastAt.x, 180);
  EXPECT_FLOAT_EQ(where->lastAt.y, 960);
}

}  // namespace
}  // namespace rendertest
