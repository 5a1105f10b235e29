#pragma once
// snackstreet-server as a child process of a test: started on a free loopback port with the
// given settings and store, its address read from the line it announces, stopped with SIGTERM.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <regex>
#include <string>

namespace testsupport {

class ServerProcess {
 public:
  ServerProcess() = default;
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;
  ~ServerProcess() { Stop(); }

  // Starts `binary --config config --listen 127.0.0.1:0 --db db` and waits (at most
  // `seconds`) for its "listening on http://HOST:PORT database URL" line, then reads the
  // "metrics on http://HOST:PORT" line that follows it. False when the first does not come.
  bool Start(const std::string& binary, const std::string& config, const std::string& db, int seconds = 60) {
    int out[2];
    if (pipe(out) != 0) return false;
    child_ = fork();
    if (child_ < 0) return false;
    if (child_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      int devnull = open("/dev/null", O_WRONLY);
      dup2(devnull, STDERR_FILENO);
      execl(binary.c_str(), binary.c_str(), "--config", config.c_str(), "--listen", "127.0.0.1:0", "--db", db.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    line_ = ReadLine(out[0], seconds);
    std::smatch match;
    if (!std::regex_match(line_, match, std::regex(R"(listening on (http://127\.0\.0\.1:(\d+)) database (.+))"))) {
      close(out[0]);
      return false;
    }
    url_ = match[1].str();
    port_ = static_cast<std::uint16_t>(std::stoi(match[2].str()));
    database_ = match[3].str();
    // Printed together with the first line, unless the settings turn the admin listener off.
    const std::string metrics = ReadLine(out[0], 2);
    if (std::regex_match(metrics, match, std::regex(R"(metrics on (http://[0-9.]+:\d+))"))) metrics_url_ = match[1].str();
    close(out[0]);
    return true;
  }

  // Sends SIGTERM and waits; the wait status, or none when nothing ran or the signal could
  // not be delivered (the server had already gone).
  std::optional<int> Stop() {
    if (child_ <= 0) return std::nullopt;
    const bool signalled = kill(child_, SIGTERM) == 0;
    int status = 0;
    const pid_t waited = waitpid(child_, &status, 0);
    child_ = -1;
    if (!signalled || waited < 0) return std::nullopt;
    return status;
  }

  const std::string& announced() const { return line_; }  // the line read at start
  const std::string& url() const { return url_; }         // http://127.0.0.1:PORT
  std::uint16_t port() const { return port_; }
  const std::string& database() const { return database_; }        // as announced
  const std::string& metrics_url() const { return metrics_url_; }  // empty without an admin listener

 private:
  // Reads one line from `fd`, waiting at most `seconds` for it.
  static std::string ReadLine(int fd, int seconds) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 1000) <= 0) continue;
      char c = 0;
      if (read(fd, &c, 1) != 1) break;
      if (c == '\n') return line;
      line += c;
    }
    return line;
  }

  pid_t child_ = -1;
  std::string line_, url_, database_, metrics_url_;
  std::uint16_t port_ = 0;
};

}  // namespace testsupport
