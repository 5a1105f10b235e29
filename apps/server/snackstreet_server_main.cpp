// snackstreet-server --config config/server.json [--listen HOST:PORT] [--db URL]
// Prints "listening on http://HOST:PORT" once it serves; SIGTERM or SIGINT drain the
// requests in flight and end the process with status 0.

#include <csignal>
#include <cstdio>
#include <exception>
#include <string>

#include <CLI/CLI.hpp>

#include "app/GameServer.h"
#include "app/ServerConfig.h"
#include "app/ServerLog.h"

int main(int argc, char** argv) {
  CLI::App cli{"Snack Street game server"};
  std::string configPath = "config/server.json";
  std::string listen;
  std::string database;
  cli.add_option("--config", configPath, "settings file")->check(CLI::ExistingFile);
  cli.add_option("--listen", listen, "HOST:PORT to serve on; port 0 picks a free one");
  cli.add_option("--db", database, "store: sqlite:PATH or postgresql://...");
  CLI11_PARSE(cli, argc, argv);

  // Block the stop signals before any thread starts, so only sigwait below receives them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  try {
    server::ServerConfig config = server::ServerConfig::Load(configPath);
    if (!listen.empty()) config.listen = listen;
    if (!database.empty()) config.database = database;
    server::GameServer game(std::move(config));
    game.Start();
    std::printf("listening on http://%s:%u\n", game.host().c_str(), static_cast<unsigned>(game.port()));
    std::fflush(stdout);

    int received = 0;
    sigwait(&stopSignals, &received);
    server::ServerLog::Info("signal {}: draining", received);
    game.Stop();
  } catch (const std::exception& e) {
    server::ServerLog::Error("snackstreet-server: {}", e.what());
    return 1;
  }
  return 0;
}
