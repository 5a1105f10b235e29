// Kills a writing process at random moments and checks that the store always reopens whole,
// holding every value the writer had reported as written.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Preferences.h"

namespace {

struct Round {
  int lastAcknowledged = -1;  // last value the writer reported before the kill
  int lastPrinted = -1;       // last value it printed at all
};

// Runs the writer on `file`, lets it report `writes` values, kills it and drains its output.
Round KillWriterAfter(const std::filesystem::path& file, int writes) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) ADD_FAILURE() << "pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(pipeFds[1], STDOUT_FILENO);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    ::execl(PREFS_KILL_WRITER, PREFS_KILL_WRITER, file.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  FILE* output = ::fdopen(pipeFds[0], "r");
  Round round;
  char line[64];
  for (int seen = 0; seen < writes && std::fgets(line, sizeof line, output); ++seen) {
    round.lastAcknowledged = std::stoi(line);
  }
  ::kill(child, SIGKILL);
  round.lastPrinted = round.lastAcknowledged;
  while (std::fgets(line, sizeof line, output)) round.lastPrinted = std::stoi(line);
  std::fclose(output);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status)) << "writer ended on its own, status " << status;
  return round;
}

TEST(PreferencesKillTest, StoreSurvivesKillsAtRandomMoments) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("snack_prefs_kill_" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const auto file = folder / "preferences.json";

  std::vector<std::string> warnings;
  engine::Log::SetSink([&](engine::LogLevel level, std::string_view text) {
    if (level != engine::LogLevel::Debug) warnings.emplace_back(text);
  });

  std::mt19937 rng(20261223);
  std::uniform_int_distribution<int> writesBeforeKill(1, 40);
  int previous = -1;
  for (int roundIndex = 0; roundIndex < 20; ++roundIndex) {
    const Round round = KillWriterAfter(file, writesBeforeKill(rng));
    ASSERT_GE(round.lastAcknowledged, 0) << "round " << roundIndex;

    engine::Preferences reopened(file);
    const int counter = reopened.GetInt("counter", -1);
    // Every reported write is on disk; at most one more finished before it could be reported.
    EXPECT_GE(counter, round.lastPrinted) << "round " << roundIndex;
    EXPECT_LE(counter, round.lastPrinted + 1) << "round " << roundIndex;
    EXPECT_GT(counter, previous) << "round " << roundIndex;
    EXPECT_EQ(reopened.GetString("padding").size(), 16u * 1024u) << "round " << roundIndex;
    previous = counter;
  }
  EXPECT_EQ(warnings, std::vector<std::string>{});
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    EXPECT_EQ(entry.path().filename(), "preferences.json") << "left behind: " << entry.path();
  }
  engine::Log::SetSink({});
  std::filesystem::remove_all(folder);
}

}  // namespace
