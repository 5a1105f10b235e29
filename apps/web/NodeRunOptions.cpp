/*
 * Turns the Node program's command line into a NodeRunOptions, or into an exit code that main
 * returns at once. CLI11 checks numbers and the bot's name while parsing; the bot and start texts
 * are converted only afterwards. The caller may go on only when the result is empty, since an
 * early exit can leave the options partly filled.
 */
#include "NodeRunOptions.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

std::optional<int> ParseNodeRunOptions(int argc, char** argv, NodeRunOptions& options) {
  CLI::App app{"Snack Street (browser build) headless in Node"};
  std::string start;
  std::string bot = "active";
  app.add_option("--minutes", options.session.minutes, "game minutes of the session")->check(CLI::PositiveNumber);
  app.add_option("--start", start, "local date-time of the session, \"yyyy-MM-dd HH:mm\" (default: now)");
  app.add_option("--seed", options.game.seed, "seed of the game's random source");
  app.add_option("--bot", bot, "player: idle, casual or active")->check(CLI::IsMember({"idle", "casual", "active"}));
  app.add_option("--server", options.game.serverUrl, "game server API base URL")->required();
  app.add_option("--data-dir", options.game.dataDir, "user data folder")->required();
  app.add_flag("--log", options.log, "write the game's debug log to standard error");
  try {
    // A request for help also arrives as a ParseError; exit() prints the text and gives 0 for it.
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  HeadlessBot::ParseKind(bot, options.session.bot);
  options.start = base::DateTime::Now();
  if (!start.empty()) {
    // Seconds are added unconditionally, so "2026-01-01 09:30" is parsed as "2026-01-01 09:30:00".
    auto parsed = base::DateTime::TryParse(start + ":00");
    if (!parsed) {
      fmt::print(stderr, "--start: not a date-time: {} (use \"yyyy-MM-dd HH:mm\")\n", start);
      return 2;
    }
    options.start = *parsed;
  }
  return std::nullopt;
}
