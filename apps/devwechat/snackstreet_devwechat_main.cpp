// snackstreet-devwechat --config config/devwechat.json [--listen HOST:PORT]
// The development WeChat service on its own, for a game server that does not run inside the
// game. Prints "listening on http://HOST:PORT" and the test users; SIGTERM or SIGINT stop it.

#include <csignal>
#include <cstdio>
#include <exception>
#include <string>

#include <CLI/CLI.hpp>

#include "devwechat/DevWeChatService.h"
#include "http/HttpServer.h"

int main(int argc, char** argv) {
  CLI::App cli{"Snack Street development WeChat service"};
  std::string configPath = "config/devwechat.json";
  std::string listen;
  cli.add_option("--config", configPath, "settings file")->check(CLI::ExistingFile);
  cli.add_option("--listen", listen, "HOST:PORT to serve on; port 0 picks a free one");
  CLI11_PARSE(cli, argc, argv);

  // Threads inherit the signal mask, so the stop signals are blocked before the server starts its
  // own; a thread that left them open could take one and end the process instead of waking
  // sigwait.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // Writing to a connection the client has closed then returns an error instead of ending the
  // process.
  std::signal(SIGPIPE, SIG_IGN);

  try {
    auto settings = devwechat::DevWeChatSettings::Load(configPath);
    if (!listen.empty()) settings.listen = listen;
    // The last colon splits host from port, so a host that contains colons itself stays whole.
    const auto colon = settings.listen.rfind(':');
    if (colon == std::string::npos) throw std::runtime_error("listen address must be HOST:PORT");
    server::HttpServerOptions options;
    options.host = settings.listen.substr(0, colon);
    options.port = static_cast<std::uint16_t>(std::stoi(settings.listen.substr(colon + 1)));
    options.threads = 1;
    // The server is handed this service, which is declared first and so destroyed after it.
    devwechat::DevWeChatService service(settings);
    server::HttpServer http(options, service);
    http.Start();
    // The port is asked of the running server because the settings may say 0, which names no real
    // port.
    const std::string base = "http://" + options.host + ":" + std::to_string(http.port()) + "/";
    service.SetBaseUrl(base);
    std::printf("listening on %s\n", base.substr(0, base.size() - 1).c_str());
    for (const auto& user : settings.users) std::printf("test user %s (%s)\n", user.user.c_str(), user.nickname.c_str());
    // Output to a pipe is buffered, so without the flush a waiting parent process would not see
    // the address.
    std::fflush(stdout);
    int received = 0;
    sigwait(&stopSignals, &received);
    http.Stop();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "snackstreet-devwechat: %s\n", e.what());
    return 1;
  }
  return 0;
}
