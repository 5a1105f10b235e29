/*
 * Checks the income the reception desk gathers while the game runs and while it is away, and how
 * it is saved, shown and collected. ReceptionControl turns elapsed time into ticks, ReceptionData
 * holds the coefficient, the cap and the running total, and the label follows that total. The desk
 * has to be given the time through Init before it ticks. Time passes only when a case runs the
 * engine, so the totals can be stated exactly.
 */
#include "StreetFixture.h"
#include "street/ReceptionCollector.h"
#include "street/ReceptionData.h"
#include "street/ShopClick.h"
#include "street/UpdateReceptionText.h"

namespace streettest {
namespace {

class ReceptionTest : public StreetTest {
 protected:
  void SetUp() override {
    StreetTest::SetUp();
    // ReceptionData is reached through static calls, so an earlier case's coefficient and cap
    // could still apply without this.
    ReceptionData::InitCoefficient(0, 0);
    engine::Node* label = engine->scene().CreateRoot("ReceptionText");
    text = label->AddComponent<engine::Text>();
    label->AddComponent<UpdateReceptionText>();
  }
  // A fixed start time, from which the cases work out quit times and expected save times.
  const base::DateTime now{2026, 12, 23, 9, 0, 0};
  engine::Text* text = nullptr;
};

TEST_F(ReceptionTest, EachTickAddsAThirdOfTheCoefficientRoundedDown) {
  struct Case {
    int32_t coefficient, cap, start;
    int64_t ticks;
    int32_t total;
  };
  // Rounding happens per tick: a coefficient of 2 gives 0 each time, so five ticks add nothing,
  // although 10 / 3 on the whole would be 3. 900 plus 40 ticks of 10 would be 1300 and stops at
  // 1000. 2^40 ticks exceed 32 bits and must still end at the cap, and negative ticks change
  // nothing.
  const Case cases[] = {{10, 1000, 0, 1, 3}, {2, 1000, 0, 5, 0}, {30, 1000, 0, 40, 400}, {30, 1000, 900, 40, 1000},
                        {30, 1000, 0, int64_t{1} << 40, 1000}, {30, 1000, 500, -40, 500}};
  for (const Case& c : cases) {
    ReceptionData::InitCoefficient(c.coefficient, c.cap);
    ReceptionData::SetTimeReward(c.start);
    ReceptionData::AddTimeReward(c.ticks);
    EXPECT_EQ(ReceptionData::GetTimeReward(), c.total) << c.coefficient << " x " << c.ticks;
    EXPECT_EQ(text->text, std::to_string(c.total));
  }
}

TEST_F(ReceptionTest, OnlineTicksComeEvery15SecondsUpToTheCap) {
  state->shops = {1, 0, 0, 0, 0};  // stall 1 level 1: coefficient 6, two a tick
  ReceptionControl& desk = *ReceptionControl::Instance();
  desk.Init(now);
  ASSERT_EQ(ReceptionData::RewardCoefficient, 6);
  ASSERT_EQ(ReceptionData::RewardMax, 3000);
  // 14.9 seconds bring no tick and 15.1 bring the first. Another 60 add four ticks of two, making
  // 10.
  engine->RunFor(14.9);
  EXPECT_EQ(ReceptionData::GetTimeReward(), 0);
  engine->RunFor(0.2);
  EXPECT_EQ(ReceptionData::GetTimeReward(), 2);
  engine->RunFor(60);
  EXPECT_EQ(ReceptionData::GetTimeReward(), 10);
  // One below the cap, so a tick of two has to be cut to one.
  ReceptionData::SetTimeReward(2999);
  engine->RunFor(15);
  EXPECT_EQ(ReceptionData::GetTimeReward(), 3000);
  EXPECT_EQ(text->text, "3000");
}

// Between ticks the desk sleeps in the frame walk; each tick still comes on the frame that
// counting every frame down by the step gives, woken from its wait for Init as well.
TEST_F(ReceptionTest, TheSleepingDeskTicksOnTheFramesEveryFrameCountsTo) {
  state->shops = {1, 0, 0, 0, 0};  // two a tick
  ReceptionControl& desk = *ReceptionControl::Instance();
  engine->RunSteps(20);
  EXPECT_TRUE(desk.asleep()) << "nothing to count before Init";
  desk.Init(now);
  const float step = engine->deltaTime();
  // The countdown repeats the subtraction in float, frame by frame, because a single
  // multiplication would round differently and could put a tick one frame off.
  float countdown = ReceptionControl::kTickSeconds;
  int32_t ticks = 0, asleep = 0;
  for (int frame = 1; frame <= 4000; ++frame) {
    engine->Step();
    countdown -= step;
    if (countdown <= 0) {
      ++ticks;
      // The count restarts from the full interval and drops the overshoot, so ticks drift slightly
      // later than exact multiples of it.
      countdown = ReceptionControl::kTickSeconds;
    }
    ASSERT_EQ(ReceptionData::GetTimeReward(), 2 * ticks) << "frame " << frame;
    asleep += desk.asleep();
  }
  EXPECT_EQ(ticks, 4);
  // The desk may be awake in at most 99 of the 4000 frames; without this check a desk that never
  // slept would pass too.
  EXPECT_GT(asleep, 3900);
}

TEST_F(ReceptionTest, ADeskLevelWithoutARowKeepsTheStoredTotal) {
  state->shops = {1, 0, 0, 0, 0};
  state->receptionLevel = 99;  // no such row in the desk table
  state->timeReward = 800;
  ReceptionControl::Instance()->Init(now);
  engine->RunFor(60);
  EXPECT_EQ(ReceptionData::GetTimeReward(), 800) << "neither wiped by a cap of 0 nor grown past an unknown cap";
  state->receptionLevel = 1;
  // Reads the row for the new level without a second Init, so the stored 800 stays and one tick of
  // two makes 802.
  ReceptionControl::Instance()->InputCoefficientData();
  engine->RunFor(15);
  EXPECT_EQ(ReceptionData::GetTimeReward(), 802) << "ticks again once the level has its row";
}

TEST_F(ReceptionTest, NoTickBeforeTheDeskKnowsItsCap) {
  state->timeReward = 800;
  ReceptionControl::Instance();  // the street is built before the desk is initialised
  engine->RunFor(20);
  EXPECT_EQ(ReceptionData::GetTimeReward(), 800);
  ReceptionControl::Instance()->Init(now);
  EXPECT_EQ(ReceptionData::GetTimeReward(), 800);
}

TEST_F(ReceptionTest, OfflineIncomeOverAMovedClockIsCapped) {
  struct Case {
    double awaySeconds;
    int32_t start, total;
  };
  // Stalls 1 and 2 at level 1 and ornament 1 at level 1: 6 + 7 + 3 = 16, five a tick.
  const Case cases[] = {{600, 0, 200}, {3 * 86400, 0, 3000}, {14, 7, 7}, {-600, 100, 100}};
  // 600 seconds are 40 ticks of five, so 200. Three days are 17280 ticks, far past the cap of
  // 3000. 14 seconds are less than one tick, and a quit time 600 seconds ahead of now adds
  // nothing.
  for (const Case& c : cases) {
    // The reset also drops StreetHooks, so the state has to be set again before Init reads it.
    // Clearing the scene removes the label from SetUp, so text must not be used in this loop.
    Common::SingletonRegistry::ResetAll();
    StreetHooks::Instance()->SetState(state);
    engine->scene().Clear();
    state->shops = {1, 1, 0, 0, 0};
    state->adornments = {1, 0, 0, 0, 0};
    state->timeReward = c.start;
    state->quitTime = now.AddSeconds(-c.awaySeconds).ToString();
    ReceptionControl::Instance()->Init(now);
    EXPECT_EQ(ReceptionData::GetTimeReward(), c.total) << c.awaySeconds;
  }
}

TEST_F(ReceptionTest, ANewAccountStartsWith1000AndNoQuitTimeMeansNoOfflineTicks) {
  state->isFirstLogin = true;
  ReceptionControl::Instance()->Init(now);
  EXPECT_EQ(ReceptionData::GetTimeReward(), 1000);
  EXPECT_EQ(ReceptionControl::Instance()->GetBackTimeMinute(), base::TimeSpan::Zero());
  UpdateReceptionText::Instance()->Init();
  EXPECT_EQ(text->text, "1000");
}

TEST_F(ReceptionTest, PausingAndLosingFocusStartOneSaveWhileTheFirstIsInFlight) {
  // Saves now stay unanswered in pendingSaves until the case calls them, which keeps the first one
  // in flight.
  panel->answerSaves = false;
  ReceptionControl::Instance()->Init(now);
  engine->RunFor(30);
  engine->SetPaused(true);
  engine->SetFocus(false);
  EXPECT_EQ(panel->saves, 1);
  ASSERT_TRUE(state->quitTime);
  // The saved quit time is the time given to Init plus the 30 seconds the engine has run.
  EXPECT_EQ(base::DateTime::TryParse(*state->quitTime), now.AddSeconds(30));
  // Answering the first save lets the next loss of focus start another one.
  panel->pendingSaves.front()();
  engine->SetFocus(false);
  EXPECT_EQ(panel->saves, 2);
}

TEST_F(ReceptionTest, CollectingPaysTheTotalOrTwiceItAndClearsIt) {
  struct Listener : IMsgReceiver {
    std::vector<int32_t> gold;
    Listener() { RegisterMsg("REFRESH_REVENUE", [this](const MsgArgs& a) { gold.push_back(a[1].As<int32_t>()); }); }
  } bus;
  ReceptionCollector collector;
  for (bool doubled : {false, true}) {
    ReceptionData::SetTimeReward(150);
    EXPECT_EQ(collector.Collect(doubled, {}), doubled ? 300 : 150);
    EXPECT_EQ(ReceptionData::GetTimeReward(), 0);
    EXPECT_EQ(text->text, "0");
  }
  // The total is already 0, so collecting pays nothing and sends no message: the listener holds
  // just the two earlier payments.
  EXPECT_EQ(collector.Collect(true, {}), 0);
  EXPECT_EQ(bus.gold, (std::vector<int32_t>{150, 300}));
  EXPECT_EQ(state->todayTotalRevenue, 450);
}

TEST_F(ReceptionTest, TappingTheDeskOpensTheDialogThatFitsTheTotal) {
  BuildStreet();
  auto* desk = engine->scene().FindNode("ReceptionMap")->GetComponent<ShopClick>();
  ReceptionData::SetTimeReward(0);
  desk->OnPointerDown({});
  ReceptionData::SetTimeReward(5);
  desk->OnPointerDown({});
  EXPECT_EQ(panel->dialogs, (std::vector<std::string>{"DialogInvestment", "DialogReception"}));
  // Both taps open a dialog, but only one of them is counted as a cashier click.
  EXPECT_EQ(panel->Count("click_Cashier"), 1);
}

}  // namespace
}  // namespace streettest

// Runs without the street fixture, so it makes its own engine current before it uses the scene or
// the desk.
TEST(ReceptionIconTest, ReplaceIconLoadsTheLevelsPicture) {
  engine::Engine loop(engine::Clock::Virtual(base::DateTime(2026, 12, 23, 9, 0, 0)));
  loop.MakeCurrent();
  engine::Node* desk = loop.scene().CreateRoot("ReceptionMap");
  auto* sprite = desk->AddComponent<engine::SpriteRenderer>();
  sprite->sprite = engine::Sprite::Load("Sprites/Reception/1");
  ASSERT_NE(sprite->sprite, nullptr);
  ReceptionControl::Instance()->ReplaceIcon(7);
  ASSERT_NE(sprite->sprite, nullptr);
  EXPECT_EQ(sprite->sprite->resourcePath, "Sprites/Reception/7");
  EXPECT_EQ(sprite->spritePath, "Sprites/Reception/7");
  // The desk singleton created here would otherwise outlive the local engine.
  Common::SingletonRegistry::ResetAll();
}
