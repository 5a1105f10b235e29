#include "app/ServerLog.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace server {

namespace {
std::atomic<bool> gQuiet{false};
std::mutex gMutex;
ServerLog::Sink gSink;  // guarded by gMutex
}  // namespace

void ServerLog::SetQuiet(bool quiet) { gQuiet = quiet; }

void ServerLog::SetSink(Sink sink) {
  std::lock_guard lock(gMutex);
  gSink = std::move(sink);
}

void ServerLog::Write(Level level, std::string_view text) {
  if (gQuiet && level == Level::Info) return;
  const char* tag = level == Level::Info ? "info" : level == Level::Warning ? "warning" : "error";
  std::lock_guard lock(gMutex);
  if (gSink) return gSink(level, text);
  std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(text.size()), text.data());
}

}  // namespace server
