/*
 * Runs the game server in the game's process, with an optional development WeChat service and an
 * ad network beside it. The start order follows the addresses: the WeChat host goes into the
 * server's configuration, and the server's port and configuration go into the ad network's
 * settings. Stop takes them down in the opposite order. The addresses reach the rest of the client
 * through Config's static setters.
 */
#include "net/embedded/EmbeddedServer.h"

#include "app/ServerLog.h"
#include "engine/Log.h"
#include "net/client/Config.h"

EmbeddedServer::EmbeddedServer(Options options) : mOptions(std::move(options)) {}

EmbeddedServer::~EmbeddedServer() { Stop(); }

EmbeddedServer::Options EmbeddedServer::FromSettings(const ClientSettings& settings,
                                                     const std::filesystem::path& userDataFolder) {
  Options options;
  options.serverConfig = settings.embeddedServerConfig;
  options.database = userDataFolder / settings.embeddedDatabaseFile;
  options.devWeChatConfig = settings.embeddedWeChatConfig;
  return options;
}

bool EmbeddedServer::Needed() {
  Config* config = Config::Instance();
  const ClientSettings& settings = config->settings();
  // Only the selected server type's URL counts: with RELEASE selected, a configured debug URL does
  // not prevent the embedded server. Every other type reads the debug URL.
  const std::string& configured =
      config->mServerType == ServerType::RELEASE ? settings.releaseApiBaseUrl : settings.debugApiBaseUrl;
  return configured.empty();
}

std::unique_ptr<EmbeddedServer> EmbeddedServer::StartIfNeeded(const std::filesystem::path& userDataFolder,
                                                             std::shared_ptr<const server::Clock> clock,
                                                             std::optional<std::uint64_t> adNetworkSeed) {
  if (!Needed()) return nullptr;
  Options options = FromSettings(Config::Instance()->settings(), userDataFolder);
  options.clock = std::move(clock);
  options.adNetworkSeed = adNetworkSeed;
  auto embedded = std::make_unique<EmbeddedServer>(std::move(options));
  // If Start throws, the unique_ptr destroys the object and the exception reaches the caller.
  embedded->Start();
  return embedded;
}

void EmbeddedServer::Start() {
  if (mServer) return;
  // The settings file is the base; the assignments below replace its listener, store and thread
  // count, whatever it says.
  server::ServerConfig config = server::ServerConfig::Load(mOptions.serverConfig.string());
  config.listen = "127.0.0.1:0";
  config.database = "sqlite:" + mOptions.database.string();
  config.http.threads = mOptions.threads;
  config.admin.listen.clear();  // no operator inside the game: no metrics listener
  config.http.inline_calls = true;  // one player: its calls need no executors
  std::error_code ignored;
  // The error_code form does not throw. If the folder cannot be made, the failure shows when the
  // store is opened.
  std::filesystem::create_directories(mOptions.database.parent_path(), ignored);
  // The game's own log carries the client's story; the server's lines stay out of it.
  server::ServerLog::SetQuiet(true);
  if (!mOptions.devWeChatConfig.empty()) {
    auto settings = devwechat::DevWeChatSettings::Load(mOptions.devWeChatConfig.string());
    mWeChat = std::make_unique<devwechat::DevWeChatService>(std::move(settings));
    mWeChatHttp = std::make_unique<server::HttpServer>(
        server::HttpServerOptions{.host = "127.0.0.1", .port = 0, .threads = 1}, *mWeChat);
    // The port is the system's choice, so the host text, and everything that receives it, has to
    // wait for this call.
    mWeChatHttp->Start();
    const std::string host = "http://127.0.0.1:" + std::to_string(mWeChatHttp->port()) + "/";
    mWeChat->SetBaseUrl(host);
    // Must be set before config is moved into the GameServer below.
    config.wechat_api_host = host;
    Config::SetEmbeddedWeChatHost(host);
    engine::Log::Debug("development WeChat service on " + host);
  }
  mServer = std::make_unique<server::GameServer>(std::move(config), mOptions.clock);
  mServer->Start();
  // The path is read back from the server, because the local config has been moved from.
  mBaseUrl = "http://127.0.0.1:" + std::to_string(mServer->port()) + mServer->config().api_base_path;
  Config::SetEmbeddedBaseUrl(mBaseUrl);
  engine::Log::Debug("embedded server listening on " + mBaseUrl);
  StartAdNetwork();
}

void EmbeddedServer::StartAdNetwork() {
  try {
    auto settings = EmbeddedAdNetwork::SettingsFrom(ClientSettings::DefaultPath(), mServer->config(), mServer->port());
    // A given seed overrides the one in the settings, so the game's seed also fixes the adverts
    // drawn.
    if (mOptions.adNetworkSeed) settings.seed = *mOptions.adNetworkSeed;
    // A server on a given clock serves a game on a virtual one (headless runs, tests): the
    // network must not answer in real time there.
    const bool lockstep = mOptions.clock != nullptr;
    mAdNetwork = std::make_unique<EmbeddedAdNetwork>(std::move(settings), mOptions.clock, lockstep);
    mAdNetwork->Start();
  } catch (const std::exception& e) {
    // The game runs without adverts rather than not at all.
    engine::Log::Error(std::string("embedded ad network not started: ") + e.what());
    // Drops a half-started network, so adNetwork() returns null.
    mAdNetwork.reset();
  }
}

void EmbeddedServer::Stop() {
  // The ad network goes first, since its reward callbacks are sent to the game server.
  if (mAdNetwork) mAdNetwork->Stop();
  mAdNetwork.reset();
  if (!mServer) return;
  // Cleared only while it still holds this server's address; another embedded server may have set
  // its own since.
  if (Config::EmbeddedBaseUrl() == mBaseUrl) Config::SetEmbeddedBaseUrl({});
  mServer->Stop();
  mServer.reset();
  if (mWeChatHttp) {
    Config::SetEmbeddedWeChatHost({});
    mWeChatHttp->Stop();
    // The HTTP server was built on *mWeChat, so it is destroyed before the service.
    mWeChatHttp.reset();
    mWeChat.reset();
  }
}

// Keeps the last address after Stop, whereas port() falls back to 0.
std::string EmbeddedServer::BaseUrl() const { return mBaseUrl; }
std::uint16_t EmbeddedServer::port() const { return mServer ? mServer->port() : 0; }
