// snackstreet: the game. With --headless it runs on a virtual clock and prints a summary.

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <cstdio>

#include "HeadlessDemo.h"
#include "base/BuildInfo.h"
#include "framework/LogUtils.h"

int main(int argc, char** argv) {
  CLI::App app{"Snack Street"};
  bool headless = false;
  double minutes = 0;
  HeadlessOptions options;
  app.add_flag("--headless", headless, "run without a window on a virtual clock");
  app.add_option("--minutes", minutes, "game minutes to run headless")->check(CLI::NonNegativeNumber);
  app.add_option("--seed", options.seed, "seed of the game's random source");
  // The game log is off in the shipped configuration; --log or SNACK_LOG=1 turns it on.
  bool log = false;
  app.add_flag("--log", log, "write the game's debug log to standard error")->envname("SNACK_LOG");
  CLI11_PARSE(app, argc, argv);
  LogUtils::SetEnabled(log);
  if (minutes > 0) options.seconds = minutes * 60;

  fmt::print("snackstreet {} ({} session, {} game seconds, seed {})\n", base::VersionName(),
             headless ? "headless" : "headless (the window is not built yet)", options.seconds, options.seed);
  const HeadlessSummary s = RunHeadlessDemo(options);
  fmt::print("ran {} fixed steps = {:.2f} game seconds, local time {} -> {}\n", s.steps, s.gameSeconds, s.localStart,
             s.localEnd);
  fmt::print("customers spawned {}, crossings finished {}, timer ticks {}, bus messages {}, nodes left {}\n",
             s.customersSpawned, s.tweensCompleted, s.timerTicks, s.messagesDelivered, s.nodes);
  return 0;
}
