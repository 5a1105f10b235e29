// One drawn frame of a busy main screen at 720 x 1280 without a GPU: a street background
// and 100 street sprites under a UI of about 200 images and 60 texts in 3 canvases (the
// panel, a dialog with its mask, a tip). The goal is under 4 ms per off-screen frame.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/UiComponents.h"
#include "render/OffscreenTarget.h"
#include "render/Renderer.h"
#include "render/SdlLibrary.h"

namespace {

engine::Node* Rect(engine::Node* parent, const std::string& name, base::Vec2 size, base::Vec2 pos) {
  engine::Node* n = parent->AddChild(name);
  n->rect().sizeDelta = size;
  n->rect().anchoredPosition = pos;
  return n;
}

// A picture written for the benchmark: the street's art is not part of the resources yet.
engine::SpritePtr WriteSvg(const std::string& name, int width, int height, const std::string& body) {
  const auto file = std::filesystem::temp_directory_path() / ("snack-render-bench-" + name + ".svg");
  std::ofstream(file) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
                      << "\">" << body << "</svg>";
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->resourcePath = name;
  sprite->file = file;
  sprite->width = static_cast<float>(width);
  sprite->height = static_cast<float>(height);
  return sprite;
}

void BuildStreet(engine::Scene& scene) {
  scene.CreateRoot("Main Camera")->AddComponent<engine::Camera>()->orthographicSize = 6.8f;
  engine::Node* games = scene.CreateRoot("Games");
  // The street background fills the view; 100 customers and piles stand on it.
  auto* bg = games->AddChild("MainBg")->AddComponent<engine::SpriteRenderer>();
  bg->sprite = WriteSvg("street", 765, 1360, "<rect width=\"765\" height=\"1360\" fill=\"#C8B28A\"/>"
                                             "<rect y=\"500\" width=\"765\" height=\"300\" fill=\"#8A7B66\"/>");
  auto customer = WriteSvg("customer", 80, 120, "<ellipse cx=\"40\" cy=\"30\" rx=\"26\" ry=\"26\" fill=\"#F2C9A0\"/>"
                                                "<rect x=\"12\" y=\"56\" width=\"56\" height=\"64\" rx=\"12\" fill=\"#D9534F\"/>");
  for (int i = 0; i < 100; ++i) {
    engine::Node* n = games->AddChild("Customer" + std::to_string(i));
    n->SetLocalPosition({static_cast<float>(i % 10) * 0.7f - 3.2f, static_cast<float>(i / 10) * 1.2f - 5.5f, 0});
    auto* r = n->AddComponent<engine::SpriteRenderer>();
    r->sprite = i % 4 ? customer : engine::Sprite::Solid(60, 40);
    r->color = i % 4 ? base::Color::White() : base::Color::FromBytes(255, 215, 0);
    r->sortingLayerName = "Street";
    r->sortingOrder = i;
    r->flipX = i % 2;
  }
}

void BuildUi(engine::Scene& scene) {
  engine::Node* canvas = scene.CreateRoot("Canvas");
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<engine::GraphicRaycaster>();
  auto tip = engine::Sprite::Load("UI/Texture/Common/TipsBg");
  int images = 0, texts = 0;
  auto layer = [&](engine::Node* parent, const char* name, int order) {
    engine::Node* n = parent->AddChild(name);
    auto* c = n->AddComponent<engine::Canvas>();
    c->overrideSorting = true;
    c->sortingOrder = order;
    c->sortingLayerName = "UI";
    n->AddComponent<engine::GraphicRaycaster>();
    return n;
  };
  // The main panel: counters, buttons with labels, a grid of icons.
  engine::Node* panel = layer(canvas, "PanelMain", 50);
  for (int i = 0; i < 120; ++i) {
    engine::Node* n = Rect(panel, "Icon" + std::to_string(i), {64, 64},
                           {static_cast<float>(i % 10) * 70 - 315, static_cast<float>(i / 10) * 70 - 380});
    auto* img = n->AddComponent<engine::Image>();
    img->SetSprite(i % 3 ? nullptr : tip);
    // Solid icons carry their colour; pictures mostly draw untinted, some greyed out.
    img->color = i % 3 ? base::Color::FromBytes(255, static_cast<uint8_t>(100 + i), 80)
                       : (i % 2 ? base::Color::White() : base::Color::FromBytes(160, 160, 160));
    ++images;
  }
  for (int i = 0; i < 40; ++i) {
    engine::Node* n = Rect(panel, "Text_" + std::to_string(i), {160, 40},
                           {static_cast<float>(i % 4) * 170 - 255, static_cast<float>(i / 4) * 50 + 80});
    auto* t = n->AddComponent<engine::Text>();
    t->text = i % 2 ? "金币 " + std::to_string(1000 * i) : "<color=#FFD700>提现</color>0." + std::to_string(i) + "元";
    t->fontSize = 24;
    t->color = base::Color::White();
    ++texts;
  }
  // A dialog above it, with a mask and its own content.
  engine::Node* dialog = layer(canvas, "DialogStore", 200);
  auto* mask = Rect(dialog, "DialogMask", {720, 1280}, {0, 0})->AddComponent<engine::Image>();
  mask->color = {0, 0, 0, 0.6f};
  ++images;
  engine::Node* body = Rect(dialog, "Body", {620, 900}, {0, 0});
  body->AddComponent<engine::CanvasGroup>()->alpha = 1;  // at rest after its opening fade
  body->AddComponent<engine::Image>()->color = base::Color::FromBytes(250, 240, 220);
  ++images;
  // Nine rows of goods, each a background, seven small pictures and two texts.
  for (int i = 0; i < 9; ++i) {
    engine::Node* row = Rect(body, "Item" + std::to_string(i), {560, 90}, {0, 380 - static_cast<float>(i) * 95});
    row->AddComponent<engine::Image>()->color = base::Color::FromBytes(230, 200, 160);
    ++images;
    for (int k = 0; k < 7 && images < 196; ++k) {
      auto* icon = Rect(row, "Icon", {48, 48}, {-240 + static_cast<float>(k) * 60, 0})->AddComponent<engine::Image>();
      icon->SetSprite(k % 2 ? tip : nullptr);
      icon->color = base::Color::FromBytes(255, 255, static_cast<uint8_t>(40 * k));
      ++images;
    }
    for (const char* text : {"美味小吃", "Lv.10 升级"}) {
      auto* t = Rect(row, "Name", {200, 40}, {text[0] == 'L' ? 170.0f : 60.0f, 0})->AddComponent<engine::Text>();
      t->text = text;
      t->fontSize = 26;
      ++texts;
    }
  }
  // A floating tip on top.
  engine::Node* tips = layer(canvas, "Tips", 800);
  Rect(tips, "TipsSprite", {600, 80}, {0, 350})->AddComponent<engine::Image>()->SetSprite(tip);
  while (texts < 60) {
    auto* t = Rect(tips, "Label", {560, 60}, {0, 350})->AddComponent<engine::Text>();
    t->text = "金币不足，观看视频获取大量金币";
    t->fontSize = 30;
    t->color = base::Color::White();
    ++texts;
  }
}

void DrawFrames(benchmark::State& state, bool throughSdl) {
  auto library = render::SdlLibrary::Start(false);
  if (!library) {
    state.SkipWithError("SDL did not start");
    return;
  }
  engine::Engine engine(engine::Clock::Virtual(base::DateTime(2026, 12, 23, 9, 0, 0)));
  engine.MakeCurrent();
  BuildStreet(engine.scene());
  BuildUi(engine.scene());
  render::OffscreenTarget target(720, 1280);
  auto renderer = throughSdl ? std::make_unique<render::Renderer>(target.renderer())
                             : std::make_unique<render::Renderer>(target.surface());
  renderer->Draw(engine.scene());  // decode the sprites and render the texts once
  for (auto _ : state) {
    renderer->Draw(engine.scene());
    benchmark::DoNotOptimize(target.Pixel(360, 640));
  }
  state.counters["ui_items"] = static_cast<double>(renderer->ui().items().size());
  state.counters["street_items"] = static_cast<double>(renderer->street().items().size());
}

// Off-screen frames (tests, screenshots): the renderer paints the surface itself.
void BM_DrawMainPanel(benchmark::State& state) { DrawFrames(state, false); }
BENCHMARK(BM_DrawMainPanel)->Unit(benchmark::kMillisecond);

// The same frame through SDL's software renderer, the window's fallback without a GPU.
void BM_DrawMainPanelSdlSoftware(benchmark::State& state) { DrawFrames(state, true); }
BENCHMARK(BM_DrawMainPanelSdlSoftware)->Unit(benchmark::kMillisecond);

}  // namespace
