// snackstreet: the game. It opens its window when there is a display; with --headless (or
// without a display) it plays a session on a virtual clock and prints a summary. Either way
// it talks to the embedded game server unless --server names one.

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <thread>

#include "GameWorld.h"
#include "HeadlessDays.h"
#include "HeadlessSession.h"
#include "base/BuildInfo.h"
#include "base/DateTime.h"
#include "data/records/UserNetData.h"
#include "engine/AudioBackend.h"
#include "engine/Preferences.h"
#include "engine/RecordingAudioBackend.h"
#include "framework/LogUtils.h"
#include "render/Window.h"
#include "screens/WeChatLoginOverlay.h"
#include "render/audio/SdlAudioBackend.h"

namespace {

// How long closing the window waits for the last save.
constexpr double kQuitSaveSeconds = 3.0;

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

int RunHeadlessGame(const GameOptions& game, const HeadlessOptions& headless, const HeadlessCalendar& calendar) {
  // Sounds are recorded, not played (kept short: a long run plays many).
  engine::AudioBackend::Install(std::make_unique<engine::RecordingAudioBackend>(1000));
  const std::string zone = PinDeviceZoneToEmbeddedServer(game);
  fmt::print("snackstreet {}: headless, {} day(s) of {} game minutes, {} player, seed {}{}\n", base::VersionName(),
             calendar.days, headless.minutes, HeadlessBot::KindName(headless.bot), game.seed,
             zone.empty() ? "" : ", device zone " + zone + " (the server's)");
  std::fflush(stdout);
  bool printedFolder = false;
  const auto days = RunHeadlessDays(game, headless, calendar, [&](const HeadlessDay& day) {
    if (!printedFolder) {
      fmt::print("data folder {}\n", engine::Preferences::UserDataFolder().string());
      printedFolder = true;
    }
    // One session keeps the facts as they always were; several days name their day.
    fmt::print("{}", calendar.days == 1 ? FormatSummary(day.summary) : FormatDay(day));
    std::fflush(stdout);
  });
  if (calendar.days > 1) fmt::print("{}", FormatTotals(days));
  int code = 0;
  if (days.empty() || !days.back().summary.reachedMainPanel) {
    fmt::print(stderr, "the game did not reach its main panel (see the log with --log)\n");
    code = 1;
  }
  engine::AudioBackend::Install(nullptr);
  return code;
}

int RunWindowGame(const GameOptions& game, std::unique_ptr<render::Window> window) {
  std::string why;
  if (auto sdl = SdlAudioBackend::Open(&why)) {
    engine::AudioBackend::Install(std::move(sdl));
  } else {
    fmt::print(stderr, "no sound: {}\n", why);
  }
  {
    GameWorld world(game, engine::Clock::Wall());
    fmt::print("snackstreet {}: data folder {}, {}\n", base::VersionName(), world.dataDir().string(),
               world.serverDescription());
    WeChatLoginOverlay::Install();
    world.Start();
    render::RunWindow(world.engine(), *window);
    WeChatLoginOverlay::Uninstall();
    // Closing the window is the app going away: the pause save first, and a few seconds for
    // it (and any save still on its way) to land before the HTTP client goes.
    world.engine().SetPaused(true);
    world.engine().Frame(engine::Engine::kFixedStep);
    UserNetData::Instance()->FlushSaves(world.engine(), kQuitSaveSeconds,
                                        [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });
  }
  window.reset();
  engine::AudioBackend::Install(nullptr);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Snack Street"};
  bool headless = false;
  GameOptions game;
  HeadlessOptions session;
  HeadlessCalendar calendar;
  std::string start;
  std::string bot = "active";
  bool log = false;
  app.add_flag("--headless", headless, "play without a window, on a virtual clock");
  app.add_option("--minutes", session.minutes, "game minutes of a headless session")->check(CLI::PositiveNumber);
  app.add_option("--days", calendar.days, "headless: play a session on each of this many days")
      ->check(CLI::Range(1, 3650));
  app.add_option("--start", start, "headless: local date-time of the first session, \"yyyy-MM-dd HH:mm\" (default: now)");
  app.add_option("--speed", session.speed, "headless: game seconds per real second (0: as fast as possible)")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--seed", game.seed, "seed of the game's random source");
  app.add_option("--bot", bot, "headless player: idle, casual or active")->check(CLI::IsMember({"idle", "casual", "active"}));
  app.add_option("--server", game.serverUrl, "game server API base URL (default: the embedded server)");
  app.add_option("--screenshot", session.screenshot, "headless: save the last frame as this PNG file");
  app.add_option("--data-dir", game.dataDir, "user data folder (preferences, embedded server store)");
  app.add_option("--server-restart-at", session.faults.restartAtMinute,
                 "headless: at this game minute the embedded server goes away for 10 s and comes back without its sessions")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--saves-fail-at", session.faults.savesFailAtMinute,
                 "headless: every record save fails for 60 game seconds from this game minute")
      ->check(CLI::NonNegativeNumber);
  // The game log is off in the shipped configuration; --log or SNACK_LOG=1 turns it on.
  app.add_flag("--log", log, "write the game's debug log to standard error")->envname("SNACK_LOG");
  CLI11_PARSE(app, argc, argv);
  LogUtils::SetEnabled(log);
  HeadlessBot::ParseKind(bot, session.bot);
  if (!start.empty()) {
    // Seconds are optional on the command line.
    calendar.start = base::DateTime::TryParse(start);
    if (!calendar.start) calendar.start = base::DateTime::TryParse(start + ":00");
    if (!calendar.start) {
      fmt::print(stderr, "--start: not a date-time: {} (use \"yyyy-MM-dd HH:mm\")\n", start);
      return 2;
    }
  }

  try {
    if (!headless && HasDisplay()) {
      std::string why;
      if (auto window = render::Window::Open({}, &why)) return RunWindowGame(game, std::move(window));
      fmt::print(stderr, "no window ({}); playing headless\n", why);
    }
    return RunHeadlessGame(game, session, calendar);
  } catch (const std::exception& e) {
    fmt::print(stderr, "snackstreet: {}\n", e.what());
    return 1;
  }
}
