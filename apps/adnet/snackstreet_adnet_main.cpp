// snackstreet-adnet: the game's ad network as a program of its own (the game starts the same
// service inside its embedded server by default). It fills advert requests, records
// impressions and their revenue, and sends the signed reward callback to the game server
// named in its settings. Prints "listening on http://HOST:PORT" once it serves; SIGTERM or
// SIGINT stop it.

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <csignal>
#include <cstdio>
#include <exception>

#include "adnet/AdNetworkServer.h"

int main(int argc, char** argv) {
  CLI::App app{"Snack Street ad network"};
  std::string settingsFile = std::string(SNACK_CONFIG_DIR) + "/adnet.json";
  std::string listen;
  app.add_option("--config", settingsFile, "settings file (formats, placements, callback)");
  app.add_option("--listen", listen, "HOST:PORT to serve on (default: the settings' listen)");
  CLI11_PARSE(app, argc, argv);

  // Block the stop signals before any thread starts, so only sigwait below receives them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  try {
    adnet::AdNetworkSettings settings = adnet::AdNetworkSettings::Load(settingsFile);
    if (!listen.empty()) settings.listen = listen;
    if (settings.callback_url.empty()) fmt::print(stderr, "no callback URL: rewarded views are not reported\n");
    adnet::AdNetworkServer network(std::move(settings), nullptr);
    network.Start();
    fmt::print("listening on {}\n", network.BaseUrl());
    std::fflush(stdout);
    int received = 0;
    sigwait(&stopSignals, &received);
    network.Stop();
  } catch (const std::exception& e) {
    fmt::print(stderr, "snackstreet-adnet: {}\n", e.what());
    return 1;
  }
  return 0;
}
