#include "GameWorld.h"

#include "ads/AdManager.h"
#include "ads/AdStats.h"
#include "data/records/ClientServices.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "framework/CameraAdaptation.h"
#include "framework/FrameworkComponents.h"
#include "framework/MsgDispatcher.h"
#include "framework/Singleton.h"
#include "framework/ViewRegistry.h"
#include "host/DesktopWeChatLogin.h"
#include "net/client/CommHttpClient.h"
#include "net/client/Config.h"
#if SNACK_EMBEDDED_SERVER
#include "net/embedded/EmbeddedServer.h"
#include "net/embedded/FollowingServerClock.h"
#include "net/embedded/ServerClockFollower.h"
#else
#include <stdexcept>
// Without the embedded server (the browser build) nothing follows or stops one.
class EmbeddedServer {
 public:
  void Stop() {}
  std::string BaseUrl() const { return {}; }
};
class FollowingServerClock {};
#endif
#include "progression/ProgressionServices.h"
#include "screens/Main.h"

GameWorld::GameWorld(const GameOptions& options, std::unique_ptr<engine::Clock> clock) {
  if (!options.dataDir.empty()) engine::Preferences::SetUserDataFolder(options.dataDir);
  mDataDir = engine::Preferences::UserDataFolder();
  std::filesystem::create_directories(mDataDir);
  engine::Preferences::ResetShared();
  AdStats::Current().Reset();

  mEngine = std::make_unique<engine::Engine>(std::move(clock));
  mEngine->MakeCurrent();
  engine::Random::Game().Seed(options.seed);
  engine::Random::Cosmetic().Seed(options.seed ^ 0x9e3779b97f4a7c15ULL);

  // A given server URL takes the place of the in-process server.
  if (!options.serverUrl.empty()) {
    mServerUrl = options.serverUrl;
    Config::SetEmbeddedBaseUrl(mServerUrl);
  } else {
#if SNACK_EMBEDDED_SERVER
    if (mEngine->clock().mode() == engine::Clock::Mode::Virtual) {
      mServerClock = std::make_shared<FollowingServerClock>();
      mServerClock->Follow(mEngine->clock());
    }
    mServer = EmbeddedServer::StartIfNeeded(mDataDir, mServerClock, options.seed);
    if (mServer) mServerUrl = mServer->BaseUrl();
#else
    throw std::runtime_error("this build has no embedded server: it needs the address of a game server");
#endif
  }

  mRequests = std::make_shared<RequestCounter>(mEngine->mainThread());
  CommHttpClient::SetTransportOverride(mRequests);
  // The WeChat login's calls go the same way, so a step waits for their answers as for the
  // game server's and a seeded run does not depend on how fast they come.
  DesktopWeChatLogin::SetSendOverride([requests = std::weak_ptr<RequestCounter>(mRequests)](
                                          engine::HttpRequest request, engine::HttpClient::Callback callback) {
    if (auto counter = requests.lock()) counter->Send(std::move(request), std::move(callback));
  });
  FrameworkComponents::Register();
  ViewRegistry::RegisterComponents();
  ClientServices::Install();
  ProgressionServices::Install();
}

GameWorld::~GameWorld() {
  // The ad network's client thread first (it calls into the advert wrappers), then the scene
  // (components may still send requests while they go), then the transport and the server,
  // then every manager.
  AdManager::SetWrapFactory(nullptr);
  mEngine->scene().Clear();
  CommHttpClient::SetTransportOverride(nullptr);
  DesktopWeChatLogin::SetSendOverride(nullptr);
  mRequests.reset();
  if (mServer) mServer->Stop();
  mServer.reset();
  ClientServices::Uninstall();
  Common::SingletonRegistry::ResetAll();
  MsgDispatcher::Reset();
  mEngine.reset();
}

std::string GameWorld::serverDescription() const {
  return (mServer ? "embedded server " : "server ") + mServerUrl;
}

void GameWorld::Start() {
  auto& scene = mEngine->scene();
  engine::Node* camera = scene.CreateRoot("Main Camera");
  camera->AddComponent<engine::Camera>();
  camera->AddComponent<CameraAdaptation>();
  scene.CreateRoot("Games");
  engine::Node* canvas = scene.CreateRoot("Canvas");
  // The canvas the panels and dialogs take their size from: taller than 720 x 1280 on a tall
  // screen, so their anchored parts reach its top and bottom.
  canvas->rect().sizeDelta = {static_cast<float>(engine::Screen::kReferenceWidth), engine::Screen::canvasHeight()};
  canvas->AddComponent<engine::Canvas>()->sortingLayerName = "UI";
  canvas->AddComponent<engine::GraphicRaycaster>();
#if SNACK_EMBEDDED_SERVER
  if (mServerClock) scene.CreateRoot("ServerClock")->AddComponent<ServerClockFollower>()->clock = mServerClock;
#endif
  scene.CreateRoot("Main")->AddComponent<Main>();
}
