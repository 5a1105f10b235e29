// The seeded street hour in the browser build, run by Node: prints the same summary as the
// desktop build's golden test so the two can be compared byte for byte.

#include <cstdio>
#include <memory>

#include "engine/Engine.h"
#include "framework/MsgDispatcher.h"
#include "framework/Singleton.h"
#include "street/SeededStreetHour.h"
#include "street/StreetComponents.h"

int main() {
  Common::SingletonRegistry::ResetAll();
  MsgDispatcher::Reset();
  auto engine = std::make_unique<engine::Engine>(engine::Clock::Virtual(base::DateTime(2026, 12, 23, 9, 0, 0)));
  engine->MakeCurrent();
  StreetComponents::Register();
  const std::string summary = streettest::RunSeededStreetHour();
  std::fputs(summary.c_str(), stdout);
  engine.reset();
  Common::SingletonRegistry::ResetAll();
  return 0;
}
