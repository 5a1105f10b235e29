#pragma once
// The server's own log: one JSON object a line on standard error ({"time", "level", "msg"} and
// any fields of the event). Callers pass only what is safe to keep: never keys, tokens, bodies,
// open ids or WeChat credentials.

#include <functional>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace server {

class ServerLog {
 public:
  enum class Level { Info, Warning, Error };

  // `fields` are further members of the line's object, already JSON: "\"status\":200,...".
  static void Write(Level level, std::string_view text, std::string_view fields = {});
  // `text` as a JSON string, quotes included.
  static void AppendJsonString(std::string& out, std::string_view text);
  static void SetQuiet(bool quiet);  // tests keep their output short
  static bool Wants(Level level);    // false when the line would be dropped
  // Replaces standard error as the destination; an empty sink restores it.
  using Sink = std::function<void(Level, std::string_view)>;
  static void SetSink(Sink sink);
  // From now on the calling thread gathers its info lines and writes them together, as many as
  // fit in one atomic write (PIPE_BUF bytes), instead of one write(2) each. A warning or an
  // error, a full buffer, FlushThisThread and the thread's end write what was gathered, so
  // lines keep their order. For threads that flush at least every second (the network threads
  // do after each check of their deadlines): an info line reaches the log up to that late.
  static void BufferThisThread();
  static void FlushThisThread();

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
