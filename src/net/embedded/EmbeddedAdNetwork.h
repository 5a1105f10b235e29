#pragma once
// The ad network inside the game process, started with the embedded game server: its
// formats are the development defaults of the client settings ("ad_network"), its
// placements those of "ads.placements", its reward callbacks go to the embedded server under
// the server's own callback secret, and it reads the same clock as the server (in headless
// runs the game's virtual clock), so a view's length is judged on the game's time. While it
// runs, the game's advert wrappers use it (AdNetworkWrapFactory::SetEmbeddedService).
//
// In lockstep (a game on a virtual clock) the game's client waits for each of the network's
// answers, and for the reward callbacks to reach the game server, before the game goes on:
// with the network's seeded draws the same seed then plays the same adverts. The window's
// game runs on real time and leaves the network to answer when it does.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "adnet/AdNetworkServer.h"
#include "app/Clock.h"
#include "app/ServerConfig.h"

class EmbeddedAdNetwork {
 public:
  // The network's settings from the client settings file and the server's settings.
  static adnet::AdNetworkSettings SettingsFrom(const std::filesystem::path& clientSettings,
                                               const server::ServerConfig& server, std::uint16_t serverPort);

  // Longest wait of a lockstep game for the reward callbacks of one answer.
  static constexpr std::chrono::seconds kCallbackWait{20};

  EmbeddedAdNetwork(adnet::AdNetworkSettings settings, std::shared_ptr<const server::Clock> clock,
                    bool lockstep = false);
  ~EmbeddedAdNetwork();
  EmbeddedAdNetwork(const EmbeddedAdNetwork&) = delete;
  EmbeddedAdNetwork& operator=(const EmbeddedAdNetwork&) = delete;

  void Start();
  void Stop();
  std::string BaseUrl() const { return mServer->BaseUrl(); }
  adnet::AdNetworkService& service() { return mServer->service(); }

 private:
  std::shared_ptr<const server::Clock> mClock;
  std::unique_ptr<adnet::AdNetworkServer> mServer;
  bool mLockstep = false;
  std::shared_ptr<std::atomic<adnet::AdNetworkService*>> mSettleTarget;  // lockstep: what clients wait for
  bool mStarted = false;
};
