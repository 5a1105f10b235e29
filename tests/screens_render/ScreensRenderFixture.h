#pragma once
// The real game drawn off-screen: the start scene the app builds (street camera, "Games",
// the root UI node "Canvas", the entry component) against the embedded server, with an
// off-screen 720 x 1280 target and the renderer the window uses. Frames are compared pixel
// by pixel, and every drawn frame can be kept as a PNG in the build folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/records/ClientServices.h"
#include "engine/AudioBackend.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/RecordingAudioBackend.h"
#include "engine/Screen.h"
#include "engine/Text.h"
#include "framework/CameraAdaptation.h"
#include "framework/FrameworkComponents.h"
#include "framework/PanelMgr.h"
#include "framework/ViewRegistry.h"
#include "net/client/CommHttpClient.h"
#include "net/embedded/EmbeddedServer.h"
#include "netclient/ClientFixture.h"
#include "render/OffscreenTarget.h"
#include "render/Renderer.h"
#include "render/SdlLibrary.h"
#include "render/UiDrawList.h"
#include "screens/Main.h"

namespace screensrender {

using Frame = std::vector<render::Rgba>;

struct PixelBox {
  int x0, y0, x1, y1;  // inclusive-exclusive, in target pixels (y down)
  bool Contains(int x, int y, int margin = 0) const {
    return x >= x0 - margin && x < x1 + margin && y >= y0 - margin && y < y1 + margin;
  }
};

class ScreensRenderTest : public clienttest::ClientFixture {
 protected:
  static constexpr int kWidth = engine::Screen::kReferenceWidth;
  static constexpr int kHeight = engine::Screen::kReferenceHeight;

  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    audio = static_cast<engine::RecordingAudioBackend*>(
        engine::AudioBackend::Install(std::make_unique<engine::RecordingAudioBackend>()));
    ClientFixture::SetUp();
    std::string why;
    library = render::SdlLibrary::Start(/*video=*/true, &why);
    ASSERT_NE(library, nullptr) << why;
    target = std::make_unique<render::OffscreenTarget>(kWidth, kHeight);
    ASSERT_TRUE(target->ok());
    engine::Screen::SetSize(kWidth, kHeight);

    server = std::make_unique<EmbeddedServer>(EmbeddedServer::FromSettings(Config::Instance()->settings(), folder));
    server->Start();
    FrameworkComponents::Register();
    ViewRegistry::RegisterComponents();
    ClientServices::Install();
    Main::SetUrlOpener([](std::string_view) {});

    auto& scene = engine->scene();
    engine::Node* camera = scene.CreateRoot("Main Camera");
    camera->AddComponent<engine::Camera>();
    camera->AddComponent<CameraAdaptation>();
    scene.CreateRoot("Games");
    engine::Node* canvas = scene.CreateRoot("Canvas");
    canvas->rect().sizeDelta = {kWidth, kHeight};
    canvas->AddComponent<engine::Canvas>()->sortingLayerName = "UI";
    canvas->AddComponent<engine::GraphicRaycaster>();
    scene.CreateRoot("Main")->AddComponent<Main>();
    renderer = std::make_unique<render::Renderer>(target->surface());
    renderer->InstallTextMeasure();
  }

  void TearDown() override {
    renderer.reset();
    engine->scene().Clear();
    CommHttpClient::SetTransportOverride(nullptr);
    server.reset();
    Main::SetUrlOpener(nullptr);
    ClientServices::Uninstall();
    ClientFixture::TearDown();
    target.reset();
    library.reset();
    engine::AudioBackend::Install(nullptr);
  }

  // Runs the game until `done`, with real time for the server's answers to arrive.
  bool Until(const std::function<bool()>& done) { return PumpUntil(done, 60); }
  // Game seconds on the virtual clock (server answers are delivered as they come).
  void Play(double seconds) {
    const auto steps = static_cast<int64_t>(seconds / engine::Engine::kFixedStep);
    for (int64_t i = 0; i < steps; ++i) {
      engine->Step();
      if (i % 30 == 0) std::this_thread::yield();
    }
  }

  bool OnMainPanel() const {
    PanelBase* shown = PanelMgr::Instance()->current();
    return shown && shown->type() == PanelName::PanelMain;
  }
  // Until the loading screen shows the agreement prompt.
  bool UntilAgreementPrompt() {
    return Until([&] {
      engine::Node* prompt = engine->scene().FindNode("Vc");
      return prompt && prompt->activeSelf();
    });
  }
  // Accepts the agreement and plays until the main panel shows; false when either did not come.
  bool EnterMainPanel() {
    if (!UntilAgreementPrompt()) return false;
    Click("Btn_Go");
    return Until([&] { return OnMainPanel(); });
  }
  void Click(const char* nodeName) {
    engine::Node* n = engine->scene().FindNode(nodeName);
    ASSERT_NE(n, nullptr) << nodeName;
    auto* button = n->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << nodeName;
    button->Click();
  }

  // Draws the scene; with a name, also keeps the picture in the build folder.
  Frame Draw(const std::string& keepAs = "") {
    renderer->Draw(engine->scene());
    if (!keepAs.empty()) {
      std::filesystem::create_directories(SNACK_SCREENSHOT_DIR);
      std::string why;
      EXPECT_TRUE(target->SavePng(std::filesystem::path(SNACK_SCREENSHOT_DIR) / (keepAs + ".png"), &why)) << why;
    }
    Frame frame(static_cast<size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) frame[static_cast<size_t>(y) * kWidth + x] = target->Pixel(x, y);
    return frame;
  }
  static render::Rgba At(const Frame& f, int x, int y) { return f[static_cast<size_t>(y) * kWidth + x]; }

  // Where the last drawn frame put the node's rectangle, in target pixels.
  std::optional<PixelBox> BoxOf(const engine::Node* node) const {
    for (const auto& item : renderer->ui().items()) {
      if (item.node != node) continue;
      base::Vec2 corners[4] = {{item.rectMin.x, item.rectMin.y}, {item.rectMax.x, item.rectMin.y},
                               {item.rectMin.x, item.rectMax.y}, {item.rectMax.x, item.rectMax.y}};
      float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
      for (auto c : corners) {
        // Canvas coordinates -> target pixels (the target is exactly the canvas).
        const base::Vec2 p = renderer->viewport().CanvasToPixel(item.transform.Map(c));
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
      }
      return PixelBox{static_cast<int>(minX), static_cast<int>(minY), static_cast<int>(maxX + 0.999f),
                      static_cast<int>(maxY + 0.999f)};
    }
    return std::nullopt;
  }

  // Draws with and without the text of `node`: the text must change pixels inside its
  // rectangle and nowhere else. Returns how many pixels it changed.
  int TextDrawnInItsBox(engine::Node* node) {
    auto* text = node ? node->GetComponent<engine::Text>() : nullptr;
    if (!text) {
      ADD_FAILURE() << "no text node";
      return 0;
    }
    const Frame with = Draw();
    const auto box = BoxOf(node);
    if (!box) {
      ADD_FAILURE() << node->name() << " was not drawn";
      return 0;
    }
    text->SetEnabled(false);
    const Frame without = Draw();
    text->SetEnabled(true);
    int inside = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (!(At(with, x, y) == At(without, x, y))) (box->Contains(x, y, /*margin=*/3) ? inside : outside) += 1;
    EXPECT_EQ(outside, 0) << node->name() << " drew outside its rectangle";
    return inside;
  }

  engine::RecordingAudioBackend* audio = nullptr;
  std::unique_ptr<render::SdlLibrary> library;
  std::unique_ptr<render::OffscreenTarget> target;
  std::unique_ptr<render::Renderer> renderer;
  std::unique_ptr<EmbeddedServer> server;
};

}  // namespace screensrender
