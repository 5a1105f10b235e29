// The server log's gathered lines: a network thread's info lines wait for its flush, anything
// more urgent takes them along first, and nothing is left behind when the thread ends.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "app/ServerLog.h"

namespace {

// Standard error goes into a pipe for the life of the object.
class CapturedStandardError {
 public:
  CapturedStandardError() {
    int ends[2];
    if (pipe(ends) != 0) throw std::runtime_error("pipe");
    read_end_ = ends[0];
    fcntl(read_end_, F_SETFL, fcntl(read_end_, F_GETFL) | O_NONBLOCK);
    saved_ = dup(STDERR_FILENO);
    dup2(ends[1], STDERR_FILENO);
    close(ends[1]);
  }
  ~CapturedStandardError() {
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    close(read_end_);
  }
  // Everything written since the last call.
  std::string Take() {
    std::string out;
    char chunk[4096];
    for (ssize_t n; (n = read(read_end_, chunk, sizeof chunk)) > 0;) out.append(chunk, static_cast<size_t>(n));
    return out;
  }

 private:
  int read_end_ = -1;
  int saved_ = -1;
};

std::string Messages(const std::string& lines) {
  // The "msg" of every line, in order: enough to see which lines arrived.
  std::string messages;
  for (size_t at = 0; (at = lines.find("\"msg\":\"", at)) != std::string::npos;) {
    at += 7;
    messages += lines.substr(at, lines.find('"', at) - at);
  }
  return messages;
}

TEST(ServerLog, AGatheringThreadWritesItsInfoLinesWhenFlushedOrOvertaken) {
  const bool wasQuiet = !server::ServerLog::Wants(server::ServerLog::Level::Info);
  server::ServerLog::SetQuiet(false);
  CapturedStandardError captured;
  std::string seen;
  std::thread network([&] {
    server::ServerLog::BufferThisThread();
    server::ServerLog::Info("a");
    server::ServerLog::Info("b");
    seen += "|" + Messages(captured.Take());
    server::ServerLog::Warning("c");  // takes a and b along, before itself
    seen += "|" + Messages(captured.Take());
    server::ServerLog::Info("d");
    server::ServerLog::FlushThisThread();
    seen += "|" + Messages(captured.Take());
    server::ServerLog::Info("e");  // written as the thread ends
  });
  network.join();
  seen += "|" + Messages(captured.Take());
  // Other threads write each line at once.
  server::ServerLog::Info("f");
  seen += "|" + Messages(captured.Take());
  server::ServerLog::SetQuiet(wasQuiet);
  EXPECT_EQ(seen, "||abc|d|e|f");
}

TEST(ServerLog, AFullBufferIsWrittenAtOnceInWholeLines) {
  const bool wasQuiet = !server::ServerLog::Wants(server::ServerLog::Level::Info);
  server::ServerLog::SetQuiet(false);
  CapturedStandardError captured;
  std::string firstWrite;
  std::string rest;
  std::thread network([&] {
    server::ServerLog::BufferThisThread();
    const std::string text(300, 'x');
    for (int i = 0; i < 40; ++i) server::ServerLog::Info("{}", text);  // about 13 KB
    firstWrite = captured.Take();
    server::ServerLog::FlushThisThread();
    rest = captured.Take();
  });
  network.join();
  server::ServerLog::SetQuiet(wasQuiet);
  ASSERT_FALSE(firstWrite.empty());  // a full buffer did not wait for the flush
  EXPECT_EQ(firstWrite.back(), '\n');
  const std::string all = firstWrite + rest;
  size_t lines = 0;
  for (char c : all) lines += c == '\n';
  EXPECT_EQ(lines, 40u);
}

// Control characters, quotes and backslashes are escaped, UTF-8 passes, and a line after a
// long one carries nothing of it.
TEST(ServerLog, TextsAreEscapedAndEveryLineStandsAlone) {
  const bool wasQuiet = !server::ServerLog::Wants(server::ServerLog::Level::Info);
  server::ServerLog::SetQuiet(false);
  CapturedStandardError captured;
  server::ServerLog::Info("{}", std::string(3000, 'y'));
  server::ServerLog::Info("{}", "q\"b\\n\nt\r\t\x01\x7f\xe6\x96\x87 end");
  const std::string lines = captured.Take();
  server::ServerLog::SetQuiet(wasQuiet);
  const auto second = lines.find('\n') + 1;
  ASSERT_EQ(lines.find('\n', second), lines.size() - 1);  // two lines
  const std::string line = lines.substr(second);
  EXPECT_NE(line.find(R"("msg":"q\"b\\n\nt\r\t\u0001\u007f)" "\xe6\x96\x87" R"( end"})"), std::string::npos) << line;
  EXPECT_EQ(line.find('y'), std::string::npos);
}

}  // namespace
