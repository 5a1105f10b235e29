/*
 * Builds the settings of an in-process ad network and ties its running time to the client options
 * that the advert wrappers use. Start brings the server up first, because its address goes into
 * those options. Stop withdraws the options before the server goes down. One clock is shared by
 * the server and the client.
 */
#include "net/embedded/EmbeddedAdNetwork.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "ads/AdNetworkWrapFactory.h"
#include "engine/Log.h"

adnet::AdNetworkSettings EmbeddedAdNetwork::SettingsFrom(const std::filesystem::path& clientSettings,
                                                         const server::ServerConfig& server, std::uint16_t serverPort) {
  std::ifstream in(clientSettings, std::ios::binary);
  // With exceptions off, a missing or malformed file gives a discarded value, which the next line
  // turns into the settings error.
  nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
  if (json.is_discarded() || !json.is_object()) throw adnet::AdNetworkSettingsError("client settings are not JSON");
  adnet::AdNetworkSettings settings;
  auto network = json.find("ad_network");
  if (network == json.end()) throw adnet::AdNetworkSettingsError("client settings have no \"ad_network\"");
  nlohmann::json formats = *network;
  formats.erase("placements");  // the game's placements are its own settings
  adnet::AdNetworkSettings::ReadFormats(formats, settings);
  // Left is the key under "ads.placements", right the format's name in the network; they differ
  // only for "reward".
  static const std::pair<const char*, const char*> kKinds[] = {{"interstitial", "interstitial"},
                                                               {"interstitial_pic", "interstitial_pic"},
                                                               {"reward", "rewarded_video"},
                                                               {"banner", "banner"},
                                                               {"native", "native"}};
  if (auto ads = json.find("ads"); ads != json.end() && ads->contains("placements")) {
    const auto& placements = (*ads)["placements"];
    for (const auto& [kind, format] : kKinds) {
      auto id = placements.find(kind);
      if (id == placements.end() || !id->is_string()) continue;
      // A placement whose format "ad_network" does not define is left out without an error.
      if (!settings.formats.contains(format)) continue;
      settings.placements.push_back({id->get<std::string>(), format, kind});
    }
  }
  // Port 0 lets the system choose a free port, so the address is known only once the server has
  // started.
  settings.listen = "127.0.0.1:0";
  if (server.ad_rewards.Enabled()) {
    settings.callback_url = "http://127.0.0.1:" + std::to_string(serverPort) + server.ad_rewards.callback_path;
    settings.callback_secret = server.ad_rewards.callback_secret;
  }
  return settings;
}

// mClock is declared before mServer and so is set first; the server must be given mClock, since
// the parameter may already have been moved from.
EmbeddedAdNetwork::EmbeddedAdNetwork(adnet::AdNetworkSettings settings, std::shared_ptr<const server::Clock> clock,
                                     bool lockstep)
    : mClock(clock ? std::move(clock) : std::make_shared<server::SystemClock>()),
      mServer(std::make_unique<adnet::AdNetworkServer>(std::move(settings), mClock)),
      mLockstep(lockstep) {}

EmbeddedAdNetwork::~EmbeddedAdNetwork() { Stop(); }

void EmbeddedAdNetwork::Start() {
  if (mStarted) return;
  mServer->Start();
  mStarted = true;
  AdNetworkClient::Options client;
  client.serviceUrl = mServer->BaseUrl();
  // The lambda owns a share of the clock, so a client that outlives this object can still read the
  // time.
  client.nowMillis = [clock = mClock] { return clock->NowMillis(); };
  client.lockstep = mLockstep;
  if (mLockstep) {
    // A client may outlive this network: once stopped, there is nothing to wait for.
    mSettleTarget = std::make_shared<std::atomic<adnet::AdNetworkService*>>(&mServer->service());
    // Captures the shared pointer rather than this, for the same reason. When kCallbackWait runs
    // out the failure is only logged and the game goes on.
    client.settle = [target = mSettleTarget] {
      adnet::AdNetworkService* service = target->load();
      if (service && !service->WaitCallbacksSent(kCallbackWait))
        engine::Log::Error("embedded ad network: a reward callback is still undelivered");
    };
  }
  AdNetworkWrapFactory::SetEmbeddedService(std::move(client));
  engine::Log::Debug("embedded ad network listening on " + mServer->BaseUrl());
}

// The wrappers lose the service first, then the settle target is emptied so that later waits
// return at once, and only then does the server stop. A repeated call, as from the destructor,
// does nothing.
void EmbeddedAdNetwork::Stop() {
  if (!mStarted) return;
  AdNetworkWrapFactory::SetEmbeddedService({});
  if (mSettleTarget) mSettleTarget->store(nullptr);
  mServer->Stop();
  mStarted = false;
}
