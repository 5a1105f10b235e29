#include "app/ServerLog.h"

#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>

namespace server {

namespace {
std::atomic<bool> gQuiet{false};
std::mutex gMutex;
ServerLog::Sink gSink;  // guarded by gMutex
std::atomic<bool> gHasSink{false};
}  // namespace

void ServerLog::SetQuiet(bool quiet) { gQuiet = quiet; }

void ServerLog::SetSink(Sink sink) {
  std::lock_guard lock(gMutex);
  gSink = std::move(sink);
  gHasSink = static_cast<bool>(gSink);
}

void ServerLog::Write(Level level, std::string_view text) {
  if (gQuiet && level == Level::Info) return;
  const char* tag = level == Level::Info ? "info" : level == Level::Warning ? "warning" : "error";
  if (gHasSink) {
    std::lock_guard lock(gMutex);
    if (gSink) return gSink(level, text);
  }
  // One write(2) per line and no lock: lines of concurrent workers do not interleave on a pipe
  // (up to PIPE_BUF) or a file opened for appending.
  std::string line = std::string("[") + tag + "] ";
  line.append(text);
  line += '\n';
  for (std::size_t done = 0; done < line.size();) {
    ssize_t n = ::write(STDERR_FILENO, line.data() + done, line.size() - done);
    if (n <= 0) return;  // nowhere to log to: drop the line
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace server
