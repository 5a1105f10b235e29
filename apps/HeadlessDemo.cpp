/*
 * Runs the engine loop on a virtual clock for the requested game seconds and collects counts of
 * what happened. A one-second timer drives the rest: its callback adds a walker, announces it on
 * the bus and starts the tween whose completion destroys it. The callbacks write to the summary by
 * reference, so it has to stay alive while the loop runs.
 */
#include "HeadlessDemo.h"

#include "engine/Engine.h"
#include "engine/Random.h"
#include "framework/MsgDispatcher.h"

namespace {

// Counts what the bus delivered during the run.
struct Counter : IMsgReceiver, IMsgSender {};

size_t CountNodes(const engine::Scene& scene) {
  size_t n = 0;
  for (auto& root : scene.roots()) root->Walk([&](engine::Node&) { ++n; });
  return n;
}

}  // namespace

HeadlessSummary RunHeadlessDemo(const HeadlessOptions& options) {
  engine::Engine loop(engine::Clock::Virtual(base::DateTime::Now()));
  loop.MakeCurrent();
  // Seeded before the timer exists, so the lanes drawn in its callback follow from the seed.
  engine::Random::Game().Seed(options.seed);

  HeadlessSummary summary;
  summary.localStart = loop.clock().LocalNow().ToString();
  Counter bus;
  bus.RegisterMsg("CUSTOMER_IN", [&](const MsgArgs&) { ++summary.messagesDelivered; });

  engine::Node* street = loop.scene().CreateRoot("Street");
  // Every second a walker enters at one end, crosses the street and leaves.
  auto spawner = loop.timers().Interval(1.0, [&](int64_t) {
    ++summary.timerTicks;
    engine::Node* walker = street->AddChild("Customer");
    const float lane = static_cast<float>(engine::Random::Game().Range(-3, 4));
    walker->SetLocalPosition({-6, lane, 0});
    ++summary.customersSpawned;
    bus.SendMsg("CUSTOMER_IN", {walker->name()});
    loop.tweens()
        .Move(walker, {6, lane, 0}, 3.0)
        .SetEase(engine::Ease::Linear)
        .OnComplete([&loop, &summary, walker] {
          ++summary.tweensCompleted;
          loop.scene().Destroy(walker);
        });
  });

  loop.RunFor(options.seconds);
  spawner.Dispose();
  summary.steps = loop.stepCount();
  summary.gameSeconds = loop.time();
  // Walkers that started less than 3 seconds before the end are still crossing and are counted
  // here.
  summary.nodes = CountNodes(loop.scene());
  summary.localEnd = loop.clock().LocalNow().ToString();
  MsgDispatcher::Reset();
  return summary;
}
