#pragma once
// The ad network inside the game process, started with the embedded game server: its
// formats are the development defaults of the client settings ("ad_network"), its
// placements those of "ads.placements", its reward callbacks go to the embedded server under
// the server's own callback secret, and it reads the same clock as the server (in headless
// runs the game's virtual clock), so a view's length is judged on the game's time. While it
// runs, the game's advert wrappers use it (AdNetworkWrapFactory::SetEmbeddedService).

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

  EmbeddedAdNetwork(adnet::AdNetworkSettings settings, std::shared_ptr<const server::Clock> clock);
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
  bool mStarted = false;
};
