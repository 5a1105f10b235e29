// The street headless in fixed steps of 1/60 s: one game hour of a full street (five unlocked
// stalls, a customer batch that keeps the queue at its limit and the stroll group full, and
// the automatic service once a second), and a week of such days with the game closed between
// sessions.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/Random.h"
#include "framework/MsgDispatcher.h"
#include "framework/Singleton.h"
#include "street/AIMgr.h"
#include "street/Games.h"
#include "street/ReceptionControl.h"
#include "street/ShopControl.h"
#include "street/StreetComponents.h"
#include "street/StreetHooks.h"
#include "street/StreetMemoryState.h"

namespace {

constexpr int64_t kStepsPerHour = 60 * 60 * 60;

void BM_StreetHour(benchmark::State& bench) {
  int64_t served = 0;
  for (auto _ : bench) {
    bench.PauseTiming();
    Common::SingletonRegistry::ResetAll();
    MsgDispatcher::Reset();
    auto engine = std::make_unique<engine::Engine>(engine::Clock::Virtual(base::DateTime(2026, 12, 23, 9, 0, 0)));
    engine->MakeCurrent();
    engine::Random::Game().Seed(42);
    StreetComponents::Register();
    auto state = std::make_shared<StreetMemoryState>();
    state->shops = {3, 3, 3, 3, 3};
    state->staff = {3, 3, 3, 3, 3};
    state->dishes = {1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0};
    state->config.dirty_number_new = {0};
    StreetHooks::Instance()->SetState(state);
    engine->scene().CreateRoot(Games::GAMES_NAME);
    Games::Instance()->GamesInit();
    ShopControl::Instance()->InitShopControl();
    AIMgr& ai = *AIMgr::Instance();
    ai.Init();
    ReceptionControl::Instance()->Init(base::DateTime(2026, 12, 23, 9, 0, 0));
    // An endless batch: a customer every half second whenever the queue has room.
    ai.CustomerCache = 1 << 30;
    ai.SolicitInit();
    ai.StopAuto();
    engine->timers().Interval(1.0, [&ai](int64_t) { ai.AutoFouction(false); });
    bench.ResumeTiming();

    engine->RunSteps(kStepsPerHour);

    bench.PauseTiming();
    served += state->customerCount;
    bench.counters["queued"] = static_cast<double>(ai.Customers.size());
    bench.counters["on_street"] = static_cast<double>(ai.GetScreenCustomerNum());
    engine.reset();
    Common::SingletonRegistry::ResetAll();
    MsgDispatcher::Reset();
    bench.ResumeTiming();
  }
  bench.counters["served_per_hour"] = benchmark::Counter(static_cast<double>(served), benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_StreetHour)->Unit(benchmark::kMillisecond)->UseRealTime();

// A week of 168 game hours as a player lives it: every day one hour of play on a full street,
// then the game is closed (the desk's quit time is saved) until the same hour the next day,
// when the street starts again and the desk credits the closed hours.
void BM_StreetWeek(benchmark::State& bench) {
  constexpr int kDays = 7;
  int64_t served = 0;
  for (auto _ : bench) {
    auto state = std::make_shared<StreetMemoryState>();
    state->shops = {3, 3, 3, 3, 3};
    state->staff = {3, 3, 3, 3, 3};
    state->dishes = {1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0};
    state->config.dirty_number_new = {0};
    for (int day = 0; day < kDays; ++day) {
      const base::DateTime opened(2026, 12, 23 + day, 9, 0, 0);
      Common::SingletonRegistry::ResetAll();
      MsgDispatcher::Reset();
      auto engine = std::make_unique<engine::Engine>(engine::Clock::Virtual(opened));
      engine->MakeCurrent();
      engine::Random::Game().Seed(42 + static_cast<uint64_t>(day));
      StreetComponents::Register();
      StreetHooks::Instance()->SetState(state);
      engine->scene().CreateRoot(Games::GAMES_NAME);
      Games::Instance()->GamesInit();
      ShopControl::Instance()->InitShopControl();
      AIMgr& ai = *AIMgr::Instance();
      ai.Init();
      ReceptionControl::Instance()->Init(opened);
      ai.CustomerCache = 1 << 30;
      ai.SolicitInit();
      ai.StopAuto();
      engine->timers().Interval(1.0, [&ai](int64_t) { ai.AutoFouction(false); });
      engine->RunSteps(kStepsPerHour);
      ReceptionControl::Instance()->SaveQuitTime();
      engine.reset();
    }
    served += state->customerCount;
    Common::SingletonRegistry::ResetAll();
    MsgDispatcher::Reset();
  }
  bench.counters["served_per_week"] = benchmark::Counter(static_cast<double>(served), benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_StreetWeek)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
