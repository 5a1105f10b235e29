#include "app/ServerLog.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace server {

namespace {
std::atomic<bool> gQuiet{false};
std::mutex gMutex;
}  // namespace

void ServerLog::SetQuiet(bool quiet) { gQuiet = quiet; }

void ServerLog::Write(Level level, std::string_view text) {
  if (gQuiet && level == Level::Info) return;
  const char* tag = level == Level::Info ? "info" : level == Level::Warning ? "warning" : "error";
  std::lock_guard lock(gMutex);
  std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(text.size()), text.data());
}

}  // namespace server
