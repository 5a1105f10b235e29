/*
 * Checks how AIMgr fills the street: the batch held in CustomerCache, the automatic spawner, the
 * queue, the special customers, and the piles and hearts left at the seats. Tests set stalls and
 * limits in the shared state first, then call StartStreet() where the tickers must run or
 * BuildStreet() where nothing should move by itself. Time passes only through the engine, so
 * expected counts follow from the seconds run.
 */
#include "StreetFixture.h"
#include "framework/MsgReward.h"
#include "street/CustomerHeart.h"
#include "street/CustomerReward.h"

namespace streettest {
namespace {

class CrowdTest : public StreetTest {
 protected:
  void SetUp() override {
    StreetTest::SetUp();
    state->isGuide = false;  // Init starts only the seat ticker
  }
  // Stall n sits at index n - 1. The message carries only the stall number, so the level must be
  // in the state before it is sent.
  void UnlockStall(int n) {
    state->shops[static_cast<size_t>(n - 1)] = 1;
    MsgDispatcher::SendMsg(nullptr, "MSG_UPDATE_SHOPDATA", MsgArgs{n});
  }
  // Counts customers ever created, including strollers and those who have left, neither of whom
  // Customers.size() can show.
  int Created() const { return AIMgr::Instance()->mNameCount; }
};

TEST_F(CrowdTest, AFullQueuePausesTheSpawnersAndTheBatchWaitsWithoutLosingCustomers) {
  state->shops = {0, 0, 0, 0, 0};
  state->config.paidui_number = 5;
  state->config.xianguang_number = 5;
  StartStreet();
  AIMgr& ai = *AIMgr::Instance();
  ai.CustomerCache = 15;
  ai.SolicitInit();
  ai.StopAuto();
  engine->RunFor(30);
  // Of the 15 in the batch, 5 stroll and 5 queue, which leaves 5 in CustomerCache. The second 30
  // seconds show that the pause holds and does not merely slow the spawning.
  EXPECT_EQ(Created(), 10);  // five strollers, five queued
  EXPECT_EQ(ai.Customers.size(), 5u);
  EXPECT_TRUE(ai.IsAutoStop());
  EXPECT_EQ(ai.GetWaitName(), "");
  EXPECT_EQ(ai.CustomerCache, 5);
  engine->RunFor(30);
  EXPECT_EQ(Created(), 10);

  UnlockStall(1);
  // The automatic service serves the two seats once a second.
  size_t longest = 0;
  int64_t steps = 0;
  ASSERT_TRUE(RunUntil([&] {
    if (++steps % 60 == 0) ai.AutoFouction(false);
    // Measured at each step, so a queue that is too long for a moment between two services is
    // still caught.
    longest = std::max(longest, ai.Customers.size());
    return ai.CustomerCache == 0;
  }, 600));
  EXPECT_LE(longest, 5u);
  EXPECT_EQ(Created(), 15);
  EXPECT_FALSE(ai.isSolicit);
  // With the batch used up, the automatic spawner must be running again.
  EXPECT_FALSE(ai.mAutoDisposable.IsDisposed());
}

TEST_F(CrowdTest, AFreedSeatGoesToTheStrollerAndTheQueueMovesUp) {
  state->shops = {0, 0, 0, 0, 0};
  state->config.xianguang_number = 1;
  StartStreet();
  AIMgr& ai = *AIMgr::Instance();
  // With room for one stroller, the first customer strolls and the next two queue in order of
  // creation.
  Customer* stroller = ai.AddCustomer(CustomerType::Normal, nullptr);
  Customer* first = ai.AddCustomer(CustomerType::Normal, nullptr);
  Customer* second = ai.AddCustomer(CustomerType::Normal, nullptr);
  engine->Step();
  ASSERT_EQ(stroller->CurCustomerState(), CustomerState::WaitShop);
  ASSERT_EQ(first->WaitName(), "Wait1");
  ASSERT_EQ(second->WaitName(), "Wait2");

  UnlockStall(1);
  // One freed seat moves three customers: the stroller heads for it, the first in the queue takes
  // over the strolling, and the second inherits Wait1. IsWaitReset stays up because the queue has
  // so far only changed names.
  engine->RunFor(0.11);
  EXPECT_EQ(stroller->CurCustomerState(), CustomerState::GoShop);
  EXPECT_TRUE(stroller->ShopName() == "Shop0" || stroller->ShopName() == "Shop1");
  EXPECT_EQ(first->CurCustomerState(), CustomerState::WaitShop);
  EXPECT_TRUE(first->IsExitWait);
  EXPECT_EQ(first->WaitName(), "");
  EXPECT_EQ(second->WaitName(), "Wait1");
  EXPECT_TRUE(ai.IsWaitReset);
  engine->RunFor(0.06);  // one move-up tick
  // The walk target follows the new place name one tick later, and that tick also lowers
  // IsWaitReset.
  EXPECT_EQ(second->CurrentTar.Get(), Games::Instance()->FindPoint("Wait1"));
  EXPECT_FALSE(ai.IsWaitReset);
}

TEST_F(CrowdTest, ANewCustomerQueuesBehindOthersEvenWhenASeatIsFree) {
  state->shops = {0, 0, 0, 0, 0};
  state->config.xianguang_number = 1;
  BuildStreet();  // no seat ticker: the queue stays as it is
  AIMgr& ai = *AIMgr::Instance();
  ai.AddCustomer(CustomerType::Normal, nullptr);
  Customer* queued = ai.AddCustomer(CustomerType::Normal, nullptr);
  engine->Step();
  ASSERT_EQ(queued->WaitName(), "Wait1");
  UnlockStall(1);
  // Proves that a seat really is free; without it the newcomer would queue anyway and the test
  // would show nothing.
  ASSERT_TRUE(ShopControl::Instance()->GetPosName());
  Customer* late = ai.AddCustomer(CustomerType::Normal, nullptr);
  engine->Step();
  EXPECT_EQ(late->CurCustomerState(), CustomerState::Wait);
  EXPECT_EQ(late->WaitName(), "Wait2");
  EXPECT_EQ(late->ShopName(), "");
}

TEST_F(CrowdTest, ASolicitBatchTakesHalfASecondPerCustomerThenTheAutomaticSpawnerResumes) {
  state->shops = {1, 1, 1, 1, 1};
  StartStreet();
  AIMgr& ai = *AIMgr::Instance();
  ai.CustomerCache = 15;
  ai.SolicitInit();
  ai.StopAuto();
  ASSERT_TRUE(RunUntil([&] { return ai.CustomerCache == 0; }, 20));
  // 15 customers at half a second each take 7.5 seconds; the small slack absorbs rounding in the
  // summed steps. The automatic interval of 10 seconds starts only then, so nobody comes within
  // 9.9 seconds and one customer has come after 10.1.
  EXPECT_GE(engine->time(), 7.5 - 1e-6);
  EXPECT_EQ(Created(), 15);
  engine->RunFor(9.9);
  EXPECT_EQ(Created(), 15);
  engine->RunFor(0.2);
  EXPECT_EQ(Created(), 16);
}

TEST_F(CrowdTest, ThePromotionSpeedHalvesTheAutomaticInterval) {
  state->shops = {1, 1, 1, 1, 1};
  StartStreet();
  AIMgr& ai = *AIMgr::Instance();
  for (float speed : {2.0f, 1.0f}) {
    ai.Speed = speed;
    // Called after each change of Speed so that a new interval starts at zero. At speed 2 it lasts
    // 10 / 2 = 5 seconds: nobody after 4.9, one customer after 5.1.
    ai.AutoInit();
    const int before = Created();
    engine->RunFor(10 / speed - 0.1);
    EXPECT_EQ(Created(), before) << speed;
    engine->RunFor(0.2);
    EXPECT_EQ(Created(), before + 1) << speed;
  }
}

TEST_F(CrowdTest, SpecialCustomersComeInOneOrderThatRepeats) {
  BuildStreet();
  std::set<std::vector<int>> orders;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    engine::Random::Game().Seed(seed);
    AIMgr& ai = *AIMgr::Instance();
    // Both lists are emptied so that each seed draws its own order instead of continuing the one
    // before.
    ai.WaitSpecialList.clear();
    ai.mWaitSpecialCustomers.clear();
    std::vector<int> ids;
    for (int i = 0; i < 6; ++i) ids.push_back(ai.AddCustomer(CustomerType::Special, nullptr)->mCustomerTable->Id);
    // Six customers make two rounds of three, and the second round must repeat the first.
    EXPECT_EQ(std::vector<int>(ids.begin(), ids.begin() + 3), std::vector<int>(ids.begin() + 3, ids.end()));
    orders.insert(std::vector<int>(ids.begin(), ids.begin() + 3));
  }
  // Over the twelve seeds both orders must turn up and no other: 2002 comes last in each, and only
  // the first two change places.
  EXPECT_EQ(orders, (std::set<std::vector<int>>{{2001, 2003, 2002}, {2003, 2001, 2002}}));
}

TEST_F(CrowdTest, AFinishedKindLeavesTheCycle) {
  BuildStreet();
  AIMgr& ai = *AIMgr::Instance();
  // Draws an order that still contains kind 2001, so the checks below cover a kind that finishes
  // while the cycle is running.
  ai.AddCustomer(CustomerType::Special, nullptr);
  state->fattyCount = 10;
  ai.mWaitSpecialCustomers.clear();
  // Four draws go more than once round the two kinds that remain.
  for (int i = 0; i < 4; ++i) EXPECT_NE(ai.AddCustomer(CustomerType::Special, nullptr)->mCustomerTable->Id, 2001);
}

// Records the messages of a collection in the order they arrive, and the payload of the two that
// are checked: the reward is the first argument of its message, the gold the second of its own.
struct Collected : IMsgReceiver {
  std::vector<std::string> names;
  std::vector<MsgReward> rewards;
  std::vector<int32_t> gold;
  Collected() {
    for (const char* name : {"REFRESH_REWAED", "REFRESH_REVENUE", "MSG_UP_REWARD", "MSG_AD", "REDHEART"})
      RegisterMsg(name, [this, name](const MsgArgs& args) {
        names.emplace_back(name);
        if (std::string(name) == "REFRESH_REWAED") rewards.push_back(args[0].As<MsgReward>());
        if (std::string(name) == "REFRESH_REVENUE") gold.push_back(args[1].As<int32_t>());
      });
  }
};

// The upper bound of each range is exclusive, so 100 to 101 always gives 100 and 7 to 8 always
// gives 7. This makes the sums in the tests exact.
CustomerTable FixedRow() {
  CustomerTable row;
  row.RewardMin = 100;
  row.RewardMax = 101;
  row.RevenueMin = 7;
  row.RevenueMax = 8;
  row.Rid = 201;
  row.RidType = 1;
  return row;
}

TEST_F(CrowdTest, PaymentsAtOneSeatPileUpUntilCollected) {
  BuildStreet();
  AIMgr& ai = *AIMgr::Instance();
  engine::Node* seat = Games::Instance()->FindPoint("Shop3");
  engine::Node* elsewhere = Games::Instance()->FindPoint("Shop8");
  for (bool doubled : {false, true}) {
    state->rewardDouble = doubled;
    ai.AddReward(seat, "Shop3", FixedRow());
    // The seat name decides which pile grows, not the node: this payment joins the pile at Shop3,
    // which stays where the first one put it.
    ai.AddReward(elsewhere, "Shop3", FixedRow());
    engine::Node* pile = Games::Instance()->RewardObject()->FindChild("Reward_Shop3");
    ASSERT_NE(pile, nullptr);
    EXPECT_EQ(Games::Instance()->RewardObject()->ChildCount(), 1u);
    EXPECT_NEAR(pile->position().x, seat->position().x, 1e-5);
    const int m = doubled ? 2 : 1;
    // Two payments of 100 make 200, or 400 when rewards are doubled; the gold goes from 14 to 28
    // in the same way.
    EXPECT_EQ(pile->GetComponent<CustomerReward>()->Reward, 200 * m);
    EXPECT_EQ(pile->GetComponent<CustomerReward>()->Revenue, 14 * m);

    Collected bus;
    // Both taps fall within one step, while the pile still exists, so the pile itself has to
    // ignore the second. The messages recorded below would otherwise appear twice.
    pile->GetComponent<CustomerReward>()->ClickReward(false);
    pile->GetComponent<CustomerReward>()->ClickReward(false);  // a second tap does nothing
    engine->Step();
    EXPECT_EQ(Games::Instance()->RewardObject()->ChildCount(), 0u);
    EXPECT_EQ(bus.names, (std::vector<std::string>{"REFRESH_REWAED", "REFRESH_REVENUE", "MSG_UP_REWARD", "MSG_AD"}));
    ASSERT_EQ(bus.rewards.size(), 1u);
    EXPECT_EQ(bus.rewards[0].Num(), base::Decimal(200 * m));
    EXPECT_EQ(bus.rewards[0].ID(), 201);
    EXPECT_EQ(bus.rewards[0].LayerOrder(), 150);
    EXPECT_EQ(bus.gold, std::vector<int32_t>{14 * m});
  }
  EXPECT_EQ(panel->Count("click_guset_money"), 2);
}

TEST_F(CrowdTest, TheAutomaticServiceLeavesHeartsDuringAPromotion) {
  BuildStreet();
  AIMgr& ai = *AIMgr::Instance();
  for (bool promotion : {true, false}) {
    ai.AddReward(Games::Instance()->FindPoint("Shop0"), "Shop0", FixedRow());
    // The heart left by the promotion pass is still there in the second pass, so four calls in all
    // never make more than one heart at this seat.
    ai.AddHeart(Games::Instance()->FindPoint("Shop0"), "Shop0");
    ai.AddHeart(Games::Instance()->FindPoint("Shop0"), "Shop0");  // one heart per seat
    Collected bus;
    ai.AutoFouction(promotion);
    engine->Step();
    EXPECT_EQ(Games::Instance()->RewardObject()->ChildCount(), 0u);
    EXPECT_EQ(Games::Instance()->HeartObject()->ChildCount(), promotion ? 1u : 0u);
    EXPECT_EQ(std::count(bus.names.begin(), bus.names.end(), "REDHEART"), promotion ? 0 : 1);
  }
  // The automatic service collects without being counted as taps by the player.
  EXPECT_EQ(panel->Count("click_guset_money"), 0);
  EXPECT_EQ(panel->Count("click_guset_heart"), 0);
}

}  // namespace
}  // namespace streettest
