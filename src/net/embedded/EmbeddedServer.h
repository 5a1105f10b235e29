#pragma once
// The game server inside the game process: 127.0.0.1 on a free port, its store a SQLite
// file in the user data folder, its settings the server settings file named by the client
// settings (so keys, IV and application ids match). While it runs, Config sends requests
// to it whenever no API base URL is configured. Beside it runs the development WeChat
// service on loopback: the server exchanges codes with it and the desktop host asks it for
// the player's authorisation.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/Clock.h"
#include "app/GameServer.h"
#include "net/embedded/EmbeddedAdNetwork.h"
#include "devwechat/DevWeChatService.h"
#include "http/HttpServer.h"
#include "net/client/ClientSettings.h"

class EmbeddedServer {
 public:
  struct Options {
    std::filesystem::path serverConfig;  // config/server.json
    std::filesystem::path database;      // the SQLite file
    std::filesystem::path devWeChatConfig;  // config/devwechat.json; empty: WeChat as configured
    std::shared_ptr<const server::Clock> clock;  // none: the system clock
    // The embedded ad network's draws (fill, failures, revenue); none: its configured seed.
    std::optional<std::uint64_t> adNetworkSeed;
    int threads = 2;
  };

  explicit EmbeddedServer(Options options);
  ~EmbeddedServer();
  EmbeddedServer(const EmbeddedServer&) = delete;
  EmbeddedServer& operator=(const EmbeddedServer&) = delete;

  // The options the client settings give: their server settings file and database name
  // below the user data folder.
  static Options FromSettings(const ClientSettings& settings, const std::filesystem::path& userDataFolder);
  // True when the selected server has no configured API base URL.
  static bool Needed();
  // Start-up: a started embedded server when Needed(), else none (the configured server is
  // used). Throws like Start. `clock`: the server's time (none: the system clock); a game
  // that gives one runs on it (a virtual clock) and its ad network answers in lockstep with
  // the game. `adNetworkSeed`: the game's seed, for the ad network's draws.
  static std::unique_ptr<EmbeddedServer> StartIfNeeded(const std::filesystem::path& userDataFolder,
                                                       std::shared_ptr<const server::Clock> clock = nullptr,
                                                       std::optional<std::uint64_t> adNetworkSeed = std::nullopt);

  // Binds, serves and points Config at the server. Throws when the settings or the store
  // cannot be opened.
  void Start();
  // Drains requests in flight and stops; Config no longer points here.
  void Stop();

  std::string BaseUrl() const;
  // The ad network started beside the server; none when it could not start.
  EmbeddedAdNetwork* adNetwork() { return mAdNetwork.get(); }
  std::uint16_t port() const;
  server::GameServer& gameServer() { return *mServer; }
  // The development WeChat service, when one was started.
  devwechat::DevWeChatService* devWeChat() { return mWeChat.get(); }

 private:
  void StartAdNetwork();

  Options mOptions;
  std::unique_ptr<devwechat::DevWeChatService> mWeChat;
  std::unique_ptr<server::HttpServer> mWeChatHttp;
  std::unique_ptr<server::GameServer> mServer;
  std::unique_ptr<EmbeddedAdNetwork> mAdNetwork;  // beside the server unless a network URL is configured
  std::string mBaseUrl;
};
