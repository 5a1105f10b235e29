#include "HeadlessSession.h"

#include <fmt/format.h>

#include <chrono>
#include <thread>

#include "AdWatcher.h"
#include "GameWorld.h"
#include "Screenshot.h"
#include "data/records/DataManager.h"
#include "data/records/UserNetData.h"
#include "engine/PlatformWork.h"
#include "framework/PanelMgr.h"
#include "net/client/CommHttpManager.h"

namespace {

// Server answers arrive in real time while the virtual clock runs as fast as it can; the run
// waits for them (up to this long each) so that a request takes one step of game time and a
// seeded run does not depend on the machine's speed. It waits for every request in flight,
// not just the first to answer: otherwise the step that sees the others' answers depends on
// the machine's speed.
constexpr std::chrono::seconds kAnswerWait{10};

// A request in flight has not answered yet: its answer is not in the main thread's queue, or
// the platform is still working on it (the browser's fetch and crypto answer through the
// page's event loop, which a wait here lets run).
bool AnswersOutstanding(const RequestCounter& requests) {
  return requests.awaited() > 0 || engine::PlatformWork::Pending() > 0;
}

bool OnMainPanel() {
  PanelBase* shown = PanelMgr::Instance()->current();
  return shown && shown->type() == PanelName::PanelMain;
}

int64_t DirtyStalls() {
  int64_t dirty = 0;
  for (auto& [stall, state] : DataManager::Instance()->ShopNowState()) dirty += state == ShopState::Dirty;
  return dirty;
}

}  // namespace

HeadlessSummary RunHeadless(GameWorld& world, const HeadlessOptions& options) {
  auto& engine = world.engine();
  auto& requests = world.requests();
  HeadlessBot bot(engine, options.bot);
  AdWatcher adWatcher(engine, options.bot);
  ServerFaults faults(world, options.faults);
  HeadlessSummary s;

  world.Start();
  const int64_t steps = static_cast<int64_t>(options.minutes * 60 / engine::Engine::kFixedStep + 0.5);
  const auto realStart = std::chrono::steady_clock::now();
  bool started = false;
  int64_t customersAtStart = 0;
  int64_t dirtyBefore = 0;

  for (int64_t i = 0; i < steps && !engine.quitRequested(); ++i) {
    const auto waitUntil = std::chrono::steady_clock::now() + kAnswerWait;
    while (AnswersOutstanding(requests) && std::chrono::steady_clock::now() < waitUntil) engine::PlatformWork::Wait();
    faults.Tick(engine.time());
    engine.Step();
    bot.Tick();
    adWatcher.Tick();
    s.progression.Watch(engine.time());
    s.special.Watch();
    if (options.afterStep) options.afterStep(engine);
    s.economy.Watch(engine.time());

    if (!started && OnMainPanel()) {
      started = true;
      s.reachedMainPanel = true;
      customersAtStart = DataManager::Instance()->CustomerCount();
      s.goldStart = DataManager::Instance()->Gold();
      s.cashStart = DataManager::Instance()->CurMoney().ToString();
    }
    if (started && i % 60 == 0) {
      const int64_t dirty = DirtyStalls();
      if (dirty < dirtyBefore) s.stallsCleaned += dirtyBefore - dirty;
      dirtyBefore = dirty;
    }
    if (options.speed > 0) {
      const auto due = realStart + std::chrono::duration<double>(engine.time() / options.speed);
      std::this_thread::sleep_until(std::chrono::time_point_cast<std::chrono::steady_clock::duration>(due));
    }
  }

  if (!options.screenshot.empty()) {
    std::string why;
    if (!SaveScreenshot(engine, options.screenshot, &why)) fmt::print(stderr, "no screenshot: {}\n", why);
  }

  // The pause save a player's device makes when the game goes to the background.
  engine.SetPaused(true);
  engine.Step();
  const auto drainUntil = std::chrono::steady_clock::now() + kAnswerWait;
  // Answers are delivered without further frames: the paused game does not play on while it
  // waits, so what it saved is what the summary counts, however long the server takes.
  while ((requests.inFlight() > 0 || engine::PlatformWork::Pending() > 0 || engine.mainThread().Pending() > 0) &&
         std::chrono::steady_clock::now() < drainUntil) {
    if (engine.mainThread().Drain() == 0) engine::PlatformWork::Wait();
  }

  s.gameMinutes = engine.time() / 60;
  if (started) {
    auto* data = DataManager::Instance();
    s.customersServed = data->CustomerCount() - customersAtStart;
    s.goldEnd = data->Gold();
    s.cashEnd = data->CurMoney().ToString();
    s.streetLevel = data->StreetLevel();
  }
  s.requestsSent = requests.sent();
  s.requestsFailed = requests.failed();
  s.taps = bot.taps();
  s.cashout = bot.cashOut();
  s.ads = AdFacts::Collect(world.embeddedServer(), CommHttpManager::Session().UserInfo().ID);
  s.progression.rewardsGranted = requests.rewardsGranted(), s.progression.rewardsRefused = requests.rewardsRefused();
  s.economy.investmentVideos = bot.economy().investmentVideos();
  s.analytics.Capture();
  s.faults = faults.Finish();
  return s;
}

std::string FormatSummary(const HeadlessSummary& s) {
  std::string out;
  out += fmt::format("game time: {:.1f} minutes; main panel reached: {}\n", s.gameMinutes, s.reachedMainPanel ? "yes" : "no");
  out += fmt::format("customers served: {}\n", s.customersServed);
  out += fmt::format("gold: {} -> {} ({:+})\n", s.goldStart, s.goldEnd, s.goldEnd - s.goldStart);
  out += fmt::format("cash (yuan): {} -> {}\n", s.cashStart, s.cashEnd);
  out += fmt::format("street level: {}\n", s.streetLevel);
  out += fmt::format("stalls cleaned: {}\n", s.stallsCleaned);
  out += fmt::format("bot taps: {}\n", s.taps);
  out += fmt::format("requests sent: {}, failed: {}\n", s.requestsSent, s.requestsFailed);
  out += s.progression.Format();
  out += s.economy.Format();
  out += s.analytics.Format();
  out += s.cashout.Format();
  out += s.special.Format();
  out += s.ads.Format();
  out += s.faults.Format();
  return out;
}
