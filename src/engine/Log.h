#pragma once
// The platform log of the engine: where engine diagnostics and the game's own log
// (LogUtils) end up. The sink is replaceable so tests can read what was written.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Warning = 1, Error = 2 };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Write(LogLevel level, std::string_view text);
  static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }

  // Replaces the sink; an empty sink restores the default (standard error).
  static void SetSink(Sink sink);
  // Lines below this level are dropped before they reach the sink.
  static void SetMinimumLevel(LogLevel level);
};

}  // namespace engine
