/*
 * Drives the time manager on a virtual engine clock that each test moves by stepping or running
 * the engine. The fixture starts shortly before midnight, with a fake server that holds on to the
 * date callback and a recorder that turns dispatched messages into strings. A test runs the engine
 * and then counts those strings and the calls of the two day reset callbacks. The countdown label
 * test at the end uses an engine of its own instead of the fixture.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/Text.h"
#include "framework/MsgDispatcher.h"
#include "framework/MsgNameDefine.h"
#include "framework/Singleton.h"
#include "net/clock/CountdownTimer.h"
#include "net/clock/TimeManager.h"

using base::DateTime;

namespace {

// Keeps the callback instead of answering, so the test chooses when the server replies and with
// which date.
struct FakeServer : IServerTimeSource {
  std::function<void(DateTime)> pending;
  void GetServerDate(std::function<void(DateTime)> callback) override { pending = std::move(callback); }
};

struct Recorder : IMsgReceiver {
  std::vector<std::string> seen;
  void Listen(const char* name) {
    // The lambda keeps the raw name pointer, so that text must outlive the registration. A message
    // with the argument 00:00:01 is recorded as "GOTOTIME0 00:00:01"; arguments after the first
    // are ignored.
    RegisterMsg(name, [this, name](const MsgArgs& args) {
      seen.push_back(args.empty() ? std::string(name) : std::string(name) + " " + args[0].As<std::string>());
    });
  }
};

}  // namespace

class TimeManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MsgDispatcher::Reset();
    engine = std::make_unique<engine::Engine>(engine::Clock::Virtual(DateTime(2026, 12, 23, 23, 59, 57, 400)));
    engine->MakeCurrent();
    TimeManager::SetServerTimeSource(&server);
    TimeManager::SetDayCacheResets([this] { ++dayResets; }, [this] { ++day21Resets; });
    for (auto* name : {MsgNameDefine::GOTOTIME0, MsgNameDefine::INIT_DAILY_QUEST, MsgNameDefine::DAY_CLEAR_0,
                       MsgNameDefine::DAY_CLEAR_21})
      recorder.Listen(name);
  }
  // The time source and the reset callbacks point into this fixture, so they are cleared before it
  // is destroyed.
  void TearDown() override {
    engine.reset();
    TimeManager::SetServerTimeSource(nullptr);
    TimeManager::SetDayCacheResets(nullptr, nullptr);
    MsgDispatcher::Reset();
  }
  // Matches the whole recorded string, so a message with an argument is counted only when the
  // argument is included.
  int Count(const std::string& text) const { return static_cast<int>(std::count(recorder.seen.begin(), recorder.seen.end(), text)); }

  FakeServer server;
  Recorder recorder;
  int dayResets = 0, day21Resets = 0;
  std::unique_ptr<engine::Engine> engine;
};

TEST_F(TimeManagerTest, ServerTimeIsLocalUntilSetThenRunsOnFromTheAnswer) {
  auto* tm = TimeManager::Instance();
  EXPECT_EQ(tm->ServerTime(), engine->clock().LocalNow());
  engine->Step();  // Start asks the server
  ASSERT_TRUE(server.pending);
  server.pending(DateTime(2030, 1, 1, 12, 0, 0));
  engine->RunFor(0.5);
  EXPECT_NEAR((tm->ServerTime() - DateTime(2030, 1, 1, 12, 0, 0)).TotalSeconds(), 0.5, 0.02);
  engine->RunFor(1.0);  // the first tick follows the device clock again
  EXPECT_EQ(tm->ServerTime().Year(), 2026);
}

TEST_F(TimeManagerTest, MidnightTickStartsANewDayOnce) {
  TimeManager::Instance();
  engine->RunFor(4.0);  // ticks at 23:59:58.4, :59.4 (last second), 00:00:00.4, 00:00:01.4
  // The argument is the time left until midnight with the fraction dropped: 1.6 s are left at
  // 23:59:58.4, and 0.6 s at 23:59:59.4 show as 00:00:00.
  EXPECT_EQ(Count("GOTOTIME0 00:00:01"), 1);
  EXPECT_EQ(Count("GOTOTIME0 00:00:00"), 1);
  EXPECT_EQ(Count("INIT_DAILY_QUEST"), 1);
  EXPECT_EQ(Count("DAY_CLEAR_0"), 1);
  EXPECT_EQ(dayResets, 1);
  EXPECT_EQ(Count("GOTOTIME0 23:59:59"), 1) << "just after midnight a whole day is left";
  auto at = std::find(recorder.seen.begin(), recorder.seen.end(), "INIT_DAILY_QUEST");
  ASSERT_NE(at, recorder.seen.end());
  // DAY_CLEAR_0 must be the very next message, not merely a later one.
  EXPECT_EQ(*(at + 1), "DAY_CLEAR_0");
  EXPECT_EQ(day21Resets, 0);
}

TEST_F(TimeManagerTest, ThreeOClockTickResetsTheSecondCache) {
  // The clock is moved before the manager is first used, so its ticks pass 03:00. The message name
  // says 21 all the same.
  engine->clock().SetLocalNow(DateTime(2026, 12, 24, 2, 59, 58, 100));
  TimeManager::Instance();
  engine->RunFor(3.0);
  EXPECT_EQ(Count("DAY_CLEAR_21"), 1);
  EXPECT_EQ(day21Resets, 1);
  EXPECT_EQ(dayResets, 0);
}

TEST_F(TimeManagerTest, BoundaryPassedWhileNotTickingIsNotSeen) {
  TimeManager::Instance();
  engine->Step();
  engine->clock().SetLocalNow(DateTime(2026, 12, 24, 8, 0, 0));  // the device slept through midnight
  // The ticks after the jump are already past 08:00, and the missed day start is not made up for.
  engine->RunFor(3.0);
  EXPECT_EQ(Count("INIT_DAILY_QUEST"), 0);
}

TEST(CountdownTimerTest, ShowsHoursMinutesSecondsWithoutTheDay) {
  engine::Engine loop(engine::Clock::Virtual(DateTime(2026, 1, 1)));
  loop.MakeCurrent();
  engine::Node* label = loop.scene().CreateRoot("Time");
  auto* text = label->AddComponent<engine::Text>();
  auto* timer = label->AddComponent<CountdownTimer>();
  // The timer finds the Text on its own node before Bind is called.
  ASSERT_EQ(timer->m_CountdownText, text);
  // 90061 is 86400 + 3600 + 60 + 1, so one whole day is dropped from the label.
  timer->Bind(90061);
  EXPECT_EQ(text->text, "01:01:01");
  timer->Bind(59);
  EXPECT_EQ(text->text, "00:00:59");
}
