// The game in the browser: the same world as the desktop window's, on the wall clock, against
// the game server of the page's own origin ("/api/"), drawn on the page's canvas. The page
// (shell.html) mounts the browser's storage at /data before this starts, passes pointer
// events and page visibility in, and keeps the storage written.
//
// Each animation frame: the finished fetch and crypto work is handed over, the pointer
// events are fed to the pointer input, the engine runs the frame's fixed steps, and the frame
// is drawn. A hidden page pauses the game (the pause save) and runs no frames; time spent
// hidden is taken from the clock when it comes back, never from frames.

#include <emscripten.h>

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <string>

#include "GameWorld.h"
#include "engine/Assets.h"
#include "engine/AudioBackend.h"
#include "engine/Preferences.h"
#include "framework/LogUtils.h"
#include "framework/StandIns.h"
#include "engine/Button.h"
#include "engine/Text.h"
#include "engine/MaskHole.h"
#include "engine/Screen.h"
#include "progression/NoviceControl.h"
#include "street/CustomerReward.h"
#include "net/client/ClientSettings.h"
#include "render/PointerInput.h"
#include "render/Renderer.h"
#include "web/CanvasPainter.h"
#include "web/CanvasPictures.h"
#include "web/CanvasText.h"
#include "web/WebAudioBackend.h"
#include "web/WebOps.h"

// The page's pointer events, queued by shell.html: kind (0 down, 1 move, 2 up, 3 leave), x,
// y in canvas pixels, time in ms.
EM_JS(int, snack_next_pointer, (float* x, float* y, double* timeMs), {
  const q = Module.snackPointer;
  if (!q || q.length == 0) return -1;
  const e = q.shift();
  HEAPF32[x >> 2] = e.x;
  HEAPF32[y >> 2] = e.y;
  HEAPF64[timeMs >> 3] = e.t;
  return e.kind;
});
EM_JS(int, snack_page_hidden, (), { return document.hidden ? 1 : 0; });
EM_JS(char*, snack_api_base, (), {
  const base = Module.snackServer || (location.origin + "/api/");
  const size = lengthBytesUTF8(base) + 1;
  const text = _malloc(size);
  stringToUTF8(base, text, size);
  return text;
});
EM_JS(void, snack_storage_changed, (), { Module.snackStorageDirty = true; });
EM_JS(void, snack_started, (), { if (Module.onSnackStarted) Module.onSnackStarted(); });

namespace {

struct WebGame {
  std::unique_ptr<GameWorld> world;
  std::unique_ptr<render::Renderer> renderer;
  std::unique_ptr<render::PointerInput> input;
  double lastMs = 0;
  bool hidden = false;
  // The game's own time per drawn frame (steps and drawing), for the page's checks.
  double frameMsTotal = 0, frameMsMax = 0;
  int64_t frames = 0;
};

WebGame& Game() {
  static WebGame game;
  return game;
}

void FeedPointer(WebGame& game) {
  float x = 0, y = 0;
  double timeMs = 0;
  for (int kind; (kind = snack_next_pointer(&x, &y, &timeMs)) >= 0;) {
    const base::Vec2 at{x, y};
    switch (kind) {
      case 0:
        game.input->Move(at);
        game.input->Down(at, engine::PointerButton::Left, static_cast<uint32_t>(timeMs));
        break;
      case 1: game.input->Move(at); break;
      case 2: game.input->Up(at, engine::PointerButton::Left); break;
      default: game.input->Leave(); break;
    }
  }
}

// The game sees the canvas area's size (as the desktop window's), so the camera takes the
// page's shape: on a tall phone the street shows more height at the same width.
void SyncScreenSize(WebGame& game) {
  int w = 0, h = 0;
  if (!game.renderer->painter().OutputSize(w, h) || w <= 0 || h <= 0) return;
  const render::CanvasViewport viewport(w, h);
  engine::Screen::SetSize(viewport.pixelWidth(), viewport.pixelHeight());
}

void Frame() {
  WebGame& game = Game();
  web::WebOps::Poll();
  const double nowMs = emscripten_get_now();
  const bool hidden = snack_page_hidden() != 0;
  engine::Engine& engine = game.world->engine();
  if (hidden != game.hidden) {
    game.hidden = hidden;
    engine.SetPaused(hidden);
    if (hidden) engine.Frame(engine::Engine::kFixedStep);  // the pause save goes out now
    snack_storage_changed();
  }
  if (hidden) {
    game.lastMs = nowMs;
    return;
  }
  FeedPointer(game);
  const double seconds = game.lastMs > 0 ? (nowMs - game.lastMs) / 1000.0 : engine::Engine::kFixedStep;
  game.lastMs = nowMs;
  SyncScreenSize(game);
  engine.Frame(seconds);
  game.renderer->Draw(engine.scene());
  const double spent = emscripten_get_now() - nowMs;
  game.frameMsTotal += spent;
  game.frameMsMax = std::max(game.frameMsMax, spent);
  ++game.frames;
  // Preferences and records are written to the data folder as they change; the page copies
  // it to its storage every few seconds (and when hidden).
  snack_storage_changed();
}

// The output pixel a player would touch to hit `node`: its rectangle's centre in the UI, its
// position in the street. False when it is not drawn.
bool WhereOnScreen(WebGame& game, engine::Node& node, base::Vec2& pixel) {
  const render::Renderer& r = *game.renderer;
  for (const render::UiItem& item : r.ui().items()) {
    if (item.node != &node) continue;
    pixel = r.viewport().CanvasToPixel(item.transform.Map((item.rectMin + item.rectMax) * 0.5f));
    return true;
  }
  if (node.hasRect()) return false;
  pixel = r.street().WorldToPixel(node.position());
  return true;
}

engine::Node* FindShown(engine::Node* root, const std::function<bool(engine::Node&)>& wanted) {
  engine::Node* found = nullptr;
  if (root)
    root->Walk([&](engine::Node& n) {
      if (!found && n.ActiveInHierarchy() && wanted(n)) found = &n;
    });
  return found;
}

}  // namespace

// For the page's own checks (the browser test): where a player would touch "agree" (the
// terms' accept button), "novice" (the guide's welcome button), "hole" (the place the guide
// points at), an "order" (a customer's order bubble) or a "pile" (a money pile), as "x,y" in
// canvas pixels, empty when there is none on screen; the gold the main panel shows ("gold");
// "frames": the frames drawn and the game's mean and longest time per frame in ms (the count
// restarts); "audio": the page's sound (WebAudioBackend::Describe), empty when another
// backend is installed. Reading only: the test touches the screen like a player.
extern "C" EMSCRIPTEN_KEEPALIVE const char* snack_query(const char* what) {
  static std::string answer;
  answer.clear();
  WebGame& game = Game();
  if (!game.world) return answer.c_str();
  engine::Scene& scene = game.world->engine().scene();
  const std::string kind(what ? what : "");
  if (kind == "frames") {
    answer = fmt::format("{} {:.2f} {:.2f}", game.frames, game.frames ? game.frameMsTotal / game.frames : 0.0, game.frameMsMax);
    game.frames = 0;
    game.frameMsTotal = game.frameMsMax = 0;
    return answer.c_str();
  }
  if (kind == "audio") {
    if (dynamic_cast<web::WebAudioBackend*>(&engine::AudioBackend::Current())) answer = web::WebAudioBackend::Describe();
    return answer.c_str();
  }
  if (kind == "gold") {
    if (engine::Node* gold = scene.FindNode("Text_Gold_Num"))
      if (auto* text = gold->GetComponent<engine::Text>(); text && gold->ActiveInHierarchy()) answer = text->text;
    return answer.c_str();
  }
  game.renderer->Layout(scene);
  const render::CanvasViewport& viewport = game.renderer->viewport();
  if (kind == "hole") {
    if (!NoviceControl::HasInstance()) return answer.c_str();
    engine::Image* mask = NoviceControl::Instance()->Maskimage.Get();
    const auto* hole = mask && mask->node()->ActiveInHierarchy() ? mask->node()->GetComponent<engine::MaskHole>() : nullptr;
    if (hole && hole->Cuts()) {
      const base::Vec2 pixel = viewport.CanvasToPixel(hole->pos);
      answer = fmt::format("{:.1f},{:.1f}", pixel.x, pixel.y);
    }
    return answer.c_str();
  }
  engine::Node* target = nullptr;
  if (kind == "novice") {
    target = FindShown(scene.FindNode("DialogNovice"), [](engine::Node& n) { return n.name() == "Btn_Close"; });
  } else if (kind == "agree") {
    target = FindShown(scene.FindNode("Vc"), [](engine::Node& n) { return n.name() == "Btn_Go"; });
  } else if (kind == "order") {
    target = FindShown(scene.FindNode("Games"), [](engine::Node& n) { return n.GetComponent<engine::Button>() != nullptr; });
  } else if (kind == "pile") {
    target = FindShown(scene.FindNode("Games"), [](engine::Node& n) { return n.GetComponent<CustomerReward>() != nullptr; });
  }
  base::Vec2 pixel;
  if (target && WhereOnScreen(game, *target, pixel)) answer = fmt::format("{:.1f},{:.1f}", pixel.x, pixel.y);
  return answer.c_str();
}

int main() {
  LogUtils::SetEnabled(false);
  engine::Assets::SetRoot("/assets");
  ClientSettings::SetPath("/config/client.json");
  engine::AudioBackend::Install(std::make_unique<web::WebAudioBackend>());

  GameOptions options;
  options.dataDir = "/data/snackstreet";
  char* base = snack_api_base();
  options.serverUrl = base;
  free(base);
  options.seed = static_cast<uint64_t>(emscripten_get_now() * 1000);

  WebGame& game = Game();
  game.world = std::make_unique<GameWorld>(options, engine::Clock::Wall());
  static StandIn adverts("AdNetworkClient (browser)", "adverts in the browser",
                         "no ad network client in the page (its calls block a thread of its own): no adverts are shown");
  game.renderer = std::make_unique<render::Renderer>(std::make_unique<web::CanvasPainter>(),
                                                     std::make_unique<web::CanvasPictures>(),
                                                     std::make_unique<web::CanvasText>());
  game.renderer->InstallTextMeasure();
  game.input = std::make_unique<render::PointerInput>(game.world->engine(), *game.renderer);
  SyncScreenSize(game);
  fmt::print("snackstreet (browser): server {}\n", options.serverUrl);
  game.world->Start();
  snack_started();
  emscripten_set_main_loop(Frame, 0, false);
  return 0;
}
