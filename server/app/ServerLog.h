#pragma once
// The server's own log: one line per event on standard error. Callers pass only what is
// safe to keep: never keys, tokens, bodies or WeChat credentials.

#include <functional>
#include <string_view>

#include <fmt/format.h>

namespace server {

class ServerLog {
 public:
  enum class Level { Info, Warning, Error };

  static void Write(Level level, std::string_view text);
  static void SetQuiet(bool quiet);  // tests keep their output short
  // Replaces standard error as the destination; an empty sink restores it.
  using Sink = std::function<void(Level, std::string_view)>;
  static void SetSink(Sink sink);

  template <class... Args>
  static void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(Level::Info, fmt::format(format, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Write(Level::Warning, fmt::format(format, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(Level::Error, fmt::format(format, std::forward<Args>(args)...));
  }
};

}  // namespace server
