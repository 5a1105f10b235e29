#pragma once
// Everything the game needs around the engine, the same for the window and the headless run:
// settings and the user data folder, the server (embedded unless a URL is given), the client's
// services, the registries of components and screens, and the start scene with its entry
// component. Tear-down runs in the reverse order.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "RequestCounter.h"
#include "engine/Engine.h"

class EmbeddedServer;
class FollowingServerClock;

struct GameOptions {
  std::filesystem::path dataDir;  // empty: $XDG_DATA_HOME/snackstreet or ~/.local/share/snackstreet
  std::string serverUrl;          // empty: the embedded server
  uint64_t seed = 1;
};

class GameWorld {
 public:
  GameWorld(const GameOptions& options, std::unique_ptr<engine::Clock> clock);
  GameWorld(const GameWorld&) = delete;
  GameWorld& operator=(const GameWorld&) = delete;
  ~GameWorld();

  // Builds the start scene; its entry component opens the loading panel on the first step.
  void Start();

  engine::Engine& engine() { return *mEngine; }
  RequestCounter& requests() { return *mRequests; }
  const std::filesystem::path& dataDir() const { return mDataDir; }
  std::string serverDescription() const;
  // The in-process server (none when a server URL was given).
  EmbeddedServer* embeddedServer() { return mServer.get(); }

 private:
  std::filesystem::path mDataDir;
  std::unique_ptr<EmbeddedServer> mServer;
  // On a virtual clock the embedded server keeps the game's time (none on the wall clock).
  std::shared_ptr<FollowingServerClock> mServerClock;
  std::string mServerUrl;
  std::unique_ptr<engine::Engine> mEngine;
  std::shared_ptr<RequestCounter> mRequests;
};
