// The browser build of the game played headless in Node against a game server: the same
// start-up, street and scripted players as `snackstreet --headless --server URL`, with the
// browser's HTTP client, cipher and entropy, and the same summary.
//
// The run waits for the page's fetch and crypto by returning to Node's event loop through
// Asyncify, which can only unwind plain calls: this file and the headless session are built
// without exceptions, so no call on the way from main() to the wait goes through the
// exception-catching trampolines. An exception deeper down ends the program with its message.

#include <fmt/format.h>

#include <cstdio>
#include <memory>

#include "GameWorld.h"
#include "HeadlessSession.h"
#include "NodeRunOptions.h"
#include "engine/AudioBackend.h"
#include "engine/RecordingAudioBackend.h"
#include "framework/LogUtils.h"

int main(int argc, char** argv) {
  NodeRunOptions options;
  if (auto code = ParseNodeRunOptions(argc, argv, options)) return *code;
  LogUtils::SetEnabled(options.log);
  engine::AudioBackend::Install(std::make_unique<engine::RecordingAudioBackend>(1000));
  HeadlessSummary summary;
  {
    GameWorld world(options.game, engine::Clock::Virtual(options.start));
    summary = RunHeadless(world, options.session);
  }
  fmt::print("{}", FormatSummary(summary));
  std::fflush(stdout);
  engine::AudioBackend::Install(nullptr);
  return summary.reachedMainPanel ? 0 : 1;
}
