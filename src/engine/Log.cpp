/*
 * Filters log lines by level and passes them to a replaceable sink, or to standard error when none
 * is set. The sink and the minimum level share one mutex-guarded state.
 */
#include "engine/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  Log::Sink sink;
  LogLevel minimum = LogLevel::Debug;
};

// Built on first use, so logging from another file's static initialisers works.
LogState& State() {
  static LogState state;
  return state;
}

void WriteToStderr(LogLevel level, std::string_view text) {
  const char* prefix = level == LogLevel::Error ? "[error] " : level == LogLevel::Warning ? "[warn] " : "";
  std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  auto& state = State();
  Sink sink;
  {
    std::lock_guard lock(state.mutex);
    if (static_cast<int>(level) < static_cast<int>(state.minimum)) return;
    // Copied so that the sink runs unlocked: it may itself log or replace the sink without
    // deadlock.
    sink = state.sink;
  }
  if (sink) {
    sink(level, text);
  } else {
    WriteToStderr(level, text);
  }
}

void Log::SetSink(Sink sink) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.sink = std::move(sink);
}

void Log::SetMinimumLevel(LogLevel level) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.minimum = level;
}

}  // namespace engine
