/*
 * Builds a fixed scene from code alone, with solid colours in place of pictures. BuildStreet fills
 * the world seen by the camera, BuildUi the canvas above it, and small helpers create a node,
 * place it and add its component. Movement comes from the engine's tweens, and taps from listeners
 * that keep raw node pointers and a reference to the engine. Those nodes and the engine must
 * therefore live as long as a listener can fire.
 */
#include "DemoScene.h"

#include <memory>
#include <string>

#include "engine/Camera.h"
#include "engine/TapArea.h"
#include "engine/UiComponents.h"

namespace {

// Size and position go straight into the node's rect and the anchors stay at their defaults;
// callers that need a stretched node change the anchors afterwards.
engine::Node* Rect(engine::Node* parent, const std::string& name, base::Vec2 size, base::Vec2 pos) {
  engine::Node* n = parent->AddChild(name);
  n->rect().sizeDelta = size;
  n->rect().anchoredPosition = pos;
  return n;
}

engine::Image* Solid(engine::Node* parent, const std::string& name, base::Vec2 size, base::Vec2 pos, base::Color color) {
  auto* image = Rect(parent, name, size, pos)->AddComponent<engine::Image>();
  image->color = color;
  return image;
}

// The text may carry size and colour tags; fontSize and color apply to what lies outside them.
engine::Text* Label(engine::Node* parent, const std::string& name, base::Vec2 size, base::Vec2 pos, std::string text,
                    int fontSize, base::Color color = base::Color::White()) {
  auto* t = Rect(parent, name, size, pos)->AddComponent<engine::Text>();
  t->text = std::move(text);
  t->fontSize = fontSize;
  t->color = color;
  return t;
}

// Gives a part of the UI its own sorting order, so the dialog at 200 lies above the panel at 50
// whatever order they are created in.
engine::Node* Layer(engine::Node* parent, const std::string& name, int order) {
  engine::Node* n = parent->AddChild(name);
  auto* canvas = n->AddComponent<engine::Canvas>();
  canvas->overrideSorting = true;
  canvas->sortingOrder = order;
  canvas->sortingLayerName = "UI";
  n->AddComponent<engine::GraphicRaycaster>();
  return n;
}

// The position is in world units but the size in pixels. Sprites start in the Street layer; the
// caller moves the ones that belong elsewhere.
engine::SpriteRenderer* StreetSprite(engine::Node* parent, const std::string& name, base::Vec3 at, base::Vec2 pixels,
                                     base::Color color, int order) {
  engine::Node* n = parent->AddChild(name);
  n->SetLocalPosition(at);
  auto* r = n->AddComponent<engine::SpriteRenderer>();
  r->sprite = engine::Sprite::Solid(pixels.x, pixels.y);
  r->color = color;
  r->sortingLayerName = "Street";
  r->sortingOrder = order;
  return r;
}

void BuildStreet(engine::Engine& engine) {
  engine::Scene& scene = engine.scene();
  scene.CreateRoot("Main Camera")->AddComponent<engine::Camera>()->orthographicSize = 6.8f;
  engine::Node* games = scene.CreateRoot("Games");
  auto* ground = StreetSprite(games, "MainBg", {0, 0, 0}, {800, 1400}, base::Color::FromBytes(222, 204, 170), 0);
  // Ground and road leave the Street layer, so their orders 0 and 1 are weighed against each other
  // and not against stalls and customers.
  ground->sortingLayerName = "Default";
  StreetSprite(games, "Road", {0, -1.5f, 0}, {800, 260}, base::Color::FromBytes(150, 140, 128), 1)->sortingLayerName = "Default";
  // Stalls stand 1.5 units apart at x = -3, -1.5, 0, 1.5 and 3; green runs from 80 to 200 and so
  // stays within a byte.
  for (int i = 0; i < 5; ++i) {
    auto* stall = StreetSprite(games, std::to_string(i + 1), {-3.0f + 1.5f * static_cast<float>(i), 1.2f, 0}, {120, 140},
                               base::Color::FromBytes(200, static_cast<uint8_t>(80 + 30 * i), 70), 2);
    auto* tap = stall->node()->AddComponent<engine::TapArea>();
    // In world units: 1.2 by 1.4 covers the 120 by 140 pixel sprite at 100 pixels to a unit.
    tap->size = {1.2f, 1.4f};
    engine::Node* node = stall->node();
    tap->onClick.AddListener([&engine, node] {
      // A tapped stall nods.
      node->SetLocalScale({1.15f, 1.15f, 1});
      engine.tweens().Scale(node, {1, 1, 1}, 0.25);
    });
  }
  for (int i = 0; i < 8; ++i) {
    auto* customer = StreetSprite(games, "Customer" + std::to_string(i), {-3.5f + static_cast<float>(i), -1.5f, 0}, {40, 70},
                                  base::Color::FromBytes(60, static_cast<uint8_t>(90 + 20 * i), 200), 10 + i);
    // Each customer walks to the mirrored x and back without end: number 0 goes from -3.5 to 3.5,
    // number 7 the other way. Trips of 6 to 9 seconds and slightly different end heights keep them
    // from moving in step.
    engine.tweens()
        .Move(customer->node(), {3.5f - static_cast<float>(i), -1.5f - 0.1f * static_cast<float>(i % 3), 0}, 6 + i % 4)
        .SetLoops(-1, engine::LoopType::Yoyo);
  }
}

// The dialog: a dimming mask, a body, a text that wraps, a close button.
engine::Node* BuildDialog(engine::Node* canvas) {
  engine::Node* dialog = Layer(canvas, "Dialog", 200);
  dialog->AddComponent<engine::CanvasGroup>();
  engine::Image* mask = Solid(dialog, "DialogMask", {0, 0}, {0, 0}, {0, 0, 0, 0.6f});
  // Anchors at opposite corners with a size of zero make the mask fill its parent at any screen
  // size.
  mask->node()->rect().anchorMin = {0, 0};
  mask->node()->rect().anchorMax = {1, 1};
  engine::Image* body = Solid(dialog, "Body", {600, 560}, {0, 0}, base::Color::FromBytes(255, 248, 232));
  Label(body->node(), "Title", {560, 70}, {0, 220}, "<size=44>提现</size>", 36, base::Color::FromBytes(120, 60, 20));
  Label(body->node(), "Desc", {520, 240}, {0, 40},
        "累计收益满<color=#E04040>0.30元</color>即可提现到微信零钱，每天最多三次。", 30, base::Color::FromBytes(80, 60, 40));
  engine::Image* close = Solid(body->node(), "Btn_Close", {220, 80}, {0, -200}, base::Color::FromBytes(90, 180, 90));
  Label(close->node(), "Text", {220, 80}, {0, 0}, "知道了", 32);
  // Closing only hides the dialog, so the same node can be shown again by "Btn_Dialog".
  close->node()->AddComponent<engine::Button>()->onClick.AddListener([dialog] { dialog->SetActive(false); });
  return dialog;
}

void BuildUi(engine::Engine& engine) {
  engine::Node* canvas = engine.scene().CreateRoot("Canvas");
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<engine::GraphicRaycaster>();
  engine::Node* panel = Layer(canvas, "Panel", 50);

  // Top bar: gold and cash counters.
  engine::Image* bar = Solid(panel, "TopBar", {0, 110}, {0, 0}, {0, 0, 0, 0.45f});
  // Anchored along the top edge with its pivot there too, the bar takes the full width and hangs
  // 110 down from the edge.
  bar->node()->rect().anchorMin = {0, 1};
  bar->node()->rect().anchorMax = {1, 1};
  bar->node()->rect().pivot = {0.5f, 1};
  Solid(bar->node(), "Img_Gold", {56, 56}, {-300, 0}, base::Color::FromBytes(255, 200, 40));
  auto* gold = Label(bar->node(), "Text_Gold_Num", {220, 60}, {-150, 0}, "12,345", 34);
  gold->alignment = engine::TextAnchor::MiddleLeft;
  Solid(bar->node(), "Img_Coupon", {56, 56}, {80, 0}, base::Color::FromBytes(230, 60, 60));
  Label(bar->node(), "Text_Coupon_Num", {220, 60}, {230, 0}, "<color=#FFD24A>0.30</color>元", 34)->alignment =
      engine::TextAnchor::MiddleLeft;

  // Level progress and a sound switch.
  engine::Node* slider = Rect(panel, "Slider", {400, 24}, {0, 480});
  // The label below repeats this value as fixed text; changing one means changing the other.
  slider->AddComponent<engine::Slider>()->SetValue(0.62f);
  Label(panel, "StreetUpProgress", {400, 40}, {0, 440}, "街道升级 62.0%", 26);
  engine::Node* toggle = Rect(panel, "Toggle_Sound", {200, 50}, {-230, 380});
  toggle->AddComponent<engine::Toggle>()->isOn = true;
  Label(toggle, "Label", {140, 50}, {40, 0}, "音效", 26)->alignment = engine::TextAnchor::MiddleLeft;

  // Buttons along the bottom; "Btn_Dialog" opens the dialog.
  const char* names[] = {"Btn_Store", "Btn_Task", "Btn_Dialog", "Btn_Sign"};
  const char* labels[] = {"商店", "任务", "提现", "签到"};
  // Made before the buttons because the listener of "Btn_Dialog" captures the pointer.
  engine::Node* dialog = BuildDialog(canvas);
  for (int i = 0; i < 4; ++i) {
    // Centres at -255, -85, 85 and 255 leave gaps of 20 between buttons 150 wide.
    engine::Image* b = Solid(panel, names[i], {150, 90}, {-255.0f + 170.0f * static_cast<float>(i), -560}, base::Color::FromBytes(255, 140, 60));
    auto* button = b->node()->AddComponent<engine::Button>();
    Label(b->node(), "Text", {150, 90}, {0, 0}, labels[i], 32);
    // Made a std::string because comparing two char pointers would compare addresses, not letters.
    if (std::string(names[i]) == "Btn_Dialog")
      button->onClick.AddListener([&engine, dialog] {
        dialog->SetActive(true);
        auto* group = dialog->GetComponent<engine::CanvasGroup>();
        // The last fade left alpha at 1, so it goes back to 0 before the new fade starts.
        group->alpha = 0;
        engine.tweens().Fade(group, 1, 0.3);
      });
  }

}

}  // namespace

// Roots are created without looking for existing ones, so a second call on the same scene would
// add another camera, street and canvas.
void DemoScene::Build(engine::Engine& engine) {
  BuildStreet(engine);
  BuildUi(engine);
}
