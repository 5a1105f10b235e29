// One frame of a busy scene, and one bus message to ten handlers.

#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "framework/LogUtils.h"
#include "framework/MsgDispatcher.h"

namespace {

class Spinner : public engine::ComponentOf<Spinner> {
  SNACK_COMPONENT(Spinner)
 public:
  void Update(float dt) override {
    // Turns the node about z by 90 degrees per second, scaled by dt: a step of 0.02 s would add
    // 1.8 degrees.
    auto e = node()->localEulerAngles();
    e.z += 90 * dt;
    node()->SetLocalEulerAngles(e);
  }
};

// 2000 nodes (20 groups of 100, three levels deep), 500 with a per-frame component,
// 200 endless tweens and 200 one-second interval timers.
void BM_EngineStep(benchmark::State& state) {
  engine::Engine loop(engine::Clock::Virtual(base::DateTime(2026, 1, 1)));
  loop.MakeCurrent();
  int64_t ticks = 0;
  std::vector<engine::Node*> nodes;
  // Each group yields 1 + 9 * (1 + 10) = 100 nodes, so 20 groups reach 2000 and the top-up loop
  // below adds roots only if these counts are lowered.
  for (int g = 0; g < 20; ++g) {
    engine::Node* group = loop.scene().CreateRoot("Group" + std::to_string(g));
    nodes.push_back(group);
    for (int i = 0; i < 9; ++i) {
      engine::Node* row = group->AddChild("Row");
      nodes.push_back(row);
      for (int k = 0; k < 10; ++k) nodes.push_back(row->AddChild("Cell"));
    }
  }
  while (nodes.size() < 2000) nodes.push_back(loop.scene().CreateRoot("Extra"));
  // Spinners take the indices 0, 4, ... 1996 and tweens 1, 11, ... 1991. The first are even and
  // the second odd, so no node has both.
  for (int i = 0; i < 500; ++i) nodes[i * 4]->AddComponent<Spinner>();
  for (int i = 0; i < 200; ++i) {
    loop.tweens()
        .Move(nodes[i * 10 + 1], {10, 5, 0}, 1.0 + i % 7)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
    loop.timers().Interval(1.0, [&ticks](int64_t) { ++ticks; });
  }
  // One untimed step keeps work done only on the first step out of the measurement.
  loop.Step();
  for (auto _ : state) loop.Step();
  benchmark::DoNotOptimize(ticks);
  state.counters["nodes"] = static_cast<double>(nodes.size());
}
BENCHMARK(BM_EngineStep);

struct Handler : IMsgReceiver {
  int64_t sum = 0;
  void On(const MsgArgs& args) { sum += args[1].As<int>(); }
};

void BM_SendMsg(benchmark::State& state) {
  LogUtils::SetEnabled(false);  // the shipped configuration
  // Created at full size because each registration binds a handler's address, which growing the
  // vector would change.
  std::vector<Handler> handlers(10);
  for (auto& h : handlers) h.RegisterMsg("REFRESH_REVENUE", MsgCallback::Bind(&h, &Handler::On));
  IMsgSender sender;
  const MsgArgs args{base::Vec3(1, 2, 0), 150};
  for (auto _ : state) sender.SendMsg("REFRESH_REVENUE", args);
  benchmark::DoNotOptimize(handlers[0].sum);
  // The dispatcher outlives this call and the library may run the function several times, so
  // handlers of one run must not stay registered for the next.
  MsgDispatcher::Reset();
}
BENCHMARK(BM_SendMsg);

}  // namespace
