#include "app/ServerLog.h"

#include <limits.h>
#include <sys/time.h>
#include <time.h>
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
constexpr std::size_t kKeptLineBytes = 16 * 1024;

// UTC with milliseconds, as "2026-12-24T20:50:01.123Z". A thread keeps the text of the last
// second it wrote: a busy server logs many lines a second, and only the milliseconds change.
void AppendTime(std::string& out) {
  timeval now{};
  gettimeofday(&now, nullptr);
  thread_local time_t lastSecond = -1;
  thread_local char secondText[32];
  thread_local std::size_t secondLength = 0;
  if (now.tv_sec != lastSecond) {
    tm utc{};
    gmtime_r(&now.tv_sec, &utc);
    secondLength = strftime(secondText, sizeof secondText, "%Y-%m-%dT%H:%M:%S", &utc);
    lastSecond = now.tv_sec;
  }
  out.append(secondText, secondLength);
  const int millis = static_cast<int>(now.tv_usec / 1000);
  const char tail[] = {'.', static_cast<char>('0' + millis / 100), static_cast<char>('0' + millis / 10 % 10),
                       static_cast<char>('0' + millis % 10), 'Z'};
  out.append(tail, sizeof tail);
}

void WriteAll(std::string_view bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    ssize_t n = ::write(STDERR_FILENO, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;  // nowhere to log to: drop the lines
    done += static_cast<std::size_t>(n);
  }
}

// The info lines a buffering thread gathered; written when the thread ends at the latest.
struct ThreadLines {
  bool buffering = false;
  std::string lines;
  void Flush() {
    WriteAll(lines);
    lines.clear();
  }
  ~ThreadLines() { Flush(); }
};
thread_local ThreadLines tLines;

}  // namespace

void ServerLog::BufferThisThread() {
  tLines.buffering = true;
  tLines.lines.reserve(PIPE_BUF);
}

void ServerLog::FlushThisThread() { tLines.Flush(); }

void ServerLog::AppendJsonString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  // Bytes that need no escape go in runs: every request's line passes here.
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // UTF-8 passes as it is; a log reader takes invalid bytes as they come.
    if (c >= 0x20 && c != 0x7f && c != '"' && c != '\\') continue;
    out.append(text.data() + run, i - run);
    run = i + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    }
  }
  out.append(text.data() + run, text.size() - run);
  out += '"';
}

void ServerLog::SetQuiet(bool quiet) { gQuiet = quiet; }

bool ServerLog::Wants(Level level) { return gHasSink || !(gQuiet && level == Level::Info); }

void ServerLog::SetSink(Sink sink) {
  std::lock_guard lock(gMutex);
  gSink = std::move(sink);
  gHasSink = static_cast<bool>(gSink);
}

void ServerLog::Write(Level level, std::string_view text, std::string_view fields) {
  if (gQuiet && level == Level::Info) return;
  const char* tag = level == Level::Info ? "info" : level == Level::Warning ? "warning" : "error";
  if (gHasSink) {
    std::lock_guard lock(gMutex);
    if (gSink) return gSink(level, text);
  }
  // One JSON object a line, whole lines in one write(2) and no lock: lines of concurrent workers
  // do not interleave on a pipe (up to PIPE_BUF) or a file opened for appending.
  thread_local std::string line;  // its room is kept for the thread's next line
  line.clear();
  line.reserve(96 + text.size() + fields.size());
  line += "{\"time\":\"";
  AppendTime(line);
  line += "\",\"level\":\"";
  line += tag;
  line += "\",\"msg\":";
  AppendJsonString(line, text);
  if (!fields.empty()) {
    line += ',';
    line.append(fields);
  }
  line += "}\n";
  if (!tLines.buffering) {
    WriteAll(line);
  } else if (level != Level::Info || line.size() > PIPE_BUF) {
    tLines.Flush();
    WriteAll(line);
  } else {
    if (tLines.lines.size() + line.size() > PIPE_BUF) tLines.Flush();
    tLines.lines += line;
  }
  // An unusually long line does not keep its room for the rest of the thread's life.
  if (line.capacity() > kKeptLineBytes) std::string().swap(line);
}

}  // namespace server
