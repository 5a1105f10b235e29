// snackstreet-server --config config/server.json [--listen HOST:PORT] [--db URL]
// Prints "listening on http://HOST:PORT database URL" once it serves, then "metrics on
// http://HOST:PORT" for the admin listener; SIGTERM or SIGINT drain the requests in flight and
// end the process with status 0. A relative SQLite path of the settings file lives in the
// state folder (StateFolder.h); one given with --db is taken from the current folder.

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <string>

#include <CLI/CLI.hpp>

#include "app/GameServer.h"
#include "app/ServerConfig.h"
#include "app/ServerLog.h"
#include "app/StateFolder.h"

namespace {

// Every connection takes a descriptor; the usual soft limit of 1024 would cap the server far
// below what it can serve, so take what the hard limit allows.
void RaiseDescriptorLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return;
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
}

// A database URL fit for the log: no user, password or parameters.
std::string WithoutCredentials(const std::string& url) {
  const std::size_t scheme = url.find("://");
  if (scheme == std::string::npos) return url;
  std::string rest = url.substr(scheme + 3);
  rest = rest.substr(0, rest.find('?'));
  if (const std::size_t at = rest.find('@'); at != std::string::npos && at < rest.find('/')) rest = rest.substr(at + 1);
  return url.substr(0, scheme + 3) + rest;
}

}  // namespace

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
    config.database = database.empty() ? server::StateFolder::PlaceDatabase(config.database, server::StateFolder::Path())
                                       : database;
    RaiseDescriptorLimit();
    server::GameServer game(std::move(config));
    game.Start();
    const std::string shown = WithoutCredentials(game.config().database);
    std::printf("listening on http://%s:%u database %s\n", game.host().c_str(), static_cast<unsigned>(game.port()),
                shown.c_str());
    if (!game.metrics_url().empty()) std::printf("metrics on %s\n", game.metrics_url().c_str());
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
