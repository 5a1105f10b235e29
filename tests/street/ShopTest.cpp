/*
 * Checks how stalls hand out seats, cook dishes, get dirty, talk and react to taps and messages. A
 * test fills the in-memory player state first and then builds the street, because stalls take
 * their levels, staff and saved dirt from that state. Later changes reach a built street through
 * bus messages. Time moves only when a test steps the engine, so cooking times and bubble
 * lifetimes are counted in simulated seconds, and seeding the game source makes the seat draws
 * repeatable.
 */
#include "StreetFixture.h"
#include "street/LeseControl.h"
#include "street/ShopClick.h"

namespace streettest {
namespace {

class ShopTest : public StreetTest {
 protected:
  // Stall numbers start at 1 here: stall 1 owns the seats Shop0 and Shop1.
  Shop* Stall(int n) { return ShopControl::Instance()->GetShop(n); }
  // Entry i holds the level of stall i + 1, and 0 leaves it locked. Anything else the stalls
  // should start with, such as staff or saved dirt, has to be in the state before this call.
  void Unlock(std::vector<int32_t> levels) {
    state->shops = std::move(levels);
    BuildStreet();
  }
  // The seat a customer standing at the stall's seat would hold, with that customer.
  Customer* SeatCustomer(const std::string& seat) {
    Customer* c = AIMgr::Instance()->AddCustomer(CustomerType::FreeNew, Games::Instance()->FindPoint(seat));
    ShopControl::Instance()->ModifyTablee(seat);
    return c;
  }
};

TEST_F(ShopTest, LowerNumberedStallsFillFirst) {
  Unlock({1, 1, 0, 0, 0});
  // Stall 2 is open too, so a Shop2 or Shop3 under any of the twenty seeds would show it being
  // filled before stall 1.
  for (uint64_t seed = 0; seed < 20; ++seed) {
    engine::Random::Game().Seed(seed);
    auto seat = ShopControl::Instance()->GetPosName();
    ASSERT_TRUE(seat);
    EXPECT_TRUE(*seat == "Shop0" || *seat == "Shop1") << *seat;
  }
}

TEST_F(ShopTest, BothSeatsFreeGiveTheRightSeatForDrawsBelow51) {
  Unlock({1, 0, 0, 0, 0});
  int right = 0, left = 0;
  for (uint64_t seed = 0; seed < 40; ++seed) {
    engine::Random::Game().Seed(seed);
    // A copy of the generator reads the coming number without using it up, so GetTable draws the
    // same one. A draw of 50 must give side 1 and a draw of 51 side 0.
    engine::Random peek = engine::Random::Game();
    const int draw = peek.Range(0, 100);
    const int side = Stall(1)->GetTable();
    EXPECT_EQ(side, draw < 51 ? 1 : 0) << "draw " << draw;
    (side == 1 ? right : left)++;
  }
  // Forty seeds that all fell on one side would leave half of the rule unchecked.
  EXPECT_GT(right, 0);
  EXPECT_GT(left, 0);
}

TEST_F(ShopTest, SeatOffersByStallCondition) {
  Unlock({1, 1, 0, 0, 0});
  Stall(2)->TakeTable(0);
  EXPECT_EQ(Stall(2)->GetTable(), 1);
  Stall(2)->TakeTable(1);
  EXPECT_EQ(Stall(2)->GetTable(), -1);
  // A locked stall answers -3, which tells it apart from an open stall with no seat to give (-1).
  EXPECT_EQ(Stall(3)->GetTable(), -3);
  // Both seats of stall 1 are free, so the -1 comes from the dirt alone. With stall 2 full and the
  // rest locked, the street then has no seat to name.
  Stall(1)->NowShopState = ShopState::Dirty;
  EXPECT_EQ(Stall(1)->GetTable(), -1);
  EXPECT_FALSE(ShopControl::Instance()->GetPosName());
}

TEST_F(ShopTest, TappingALockedStallOpensTheBuyDialog) {
  Unlock({1, 0, 0, 0, 0});
  Stall(3)->node()->GetComponent<ShopClick>()->OnPointerDown({});
  ASSERT_EQ(panel->dialogs, std::vector<std::string>{"DialogAdornmentUp"});
  EXPECT_TRUE(engine->scene().FindNode("Rent_3")->activeSelf());
  EXPECT_FALSE(engine->scene().FindNode("Sprit_3")->activeSelf());
  EXPECT_TRUE(engine->scene().FindNode("Sprit_1")->activeSelf());
}

TEST_F(ShopTest, SeatNamesOutsideTheStreetAreIgnored) {
  Unlock({1, 0, 0, 0, 0});
  int stall = -1, side = -1;
  // Shop10 is well formed but would be stall index 5, one past the five stalls; the others have a
  // missing, negative or trailing non-digit part or the wrong prefix.
  for (const char* bad : {"Shop", "Shop10", "Shop-1", "Shopx", "Wait1", "Shop3a"})
    EXPECT_FALSE(ShopControl::ParseSeat(bad, stall, side)) << bad;
  ASSERT_TRUE(ShopControl::ParseSeat("Shop7", stall, side));
  // ParseSeat counts stalls from 0, unlike GetShop: 7 = 3 * 2 + 1 is index 3, right side.
  EXPECT_EQ(stall, 3);
  EXPECT_EQ(side, 1);
  ShopControl::Instance()->ModifyTablee("Shop12");  // no stall: nothing happens
}

struct CookCase {
  int staffLevel;
  int multiplier;
  float seconds;
};

class CookingTimeTest : public ShopTest, public ::testing::WithParamInterface<CookCase> {};

// Dish 9 at level 1 has a base time of 10 s.
TEST_P(CookingTimeTest, StaffLevelAndMultiplierShortenTheDish) {
  const CookCase c = GetParam();
  // Staff levels go in before Unlock builds the stalls.
  state->staff = {c.staffLevel, 0, 0, 0, 0};
  Unlock({1, 0, 0, 0, 0});
  Shop* shop = Stall(1);
  shop->isDoubleCook = c.multiplier;
  // The last argument is a fixed time; -1 leaves the time to the dish, the staff and the
  // multiplier.
  shop->StartCook(0, 9, 1, -1);
  int steps = 0;
  // The cap ends the loop for a dish that never finishes, and the time check below then fails.
  while (shop->LeftOpen && steps < 2000) {
    engine->Step();
    ++steps;
  }
  EXPECT_NEAR(steps * engine::Engine::kFixedStep, c.seconds, engine::Engine::kFixedStep * 1.01);
}

// Staff takes a tenth off per level: level 3 turns 10 s into 7 s. Level 0 cooks like level 1, and
// level 10 stops at 0.5 s instead of 0. A multiplier of 2 quarters the time, 7 s to 1.75 s.
INSTANTIATE_TEST_SUITE_P(Table, CookingTimeTest,
                         ::testing::Values(CookCase{0, 1, 9.0f}, CookCase{1, 1, 9.0f}, CookCase{3, 1, 7.0f},
                                           CookCase{3, 2, 1.75f}, CookCase{9, 1, 1.0f},
                                           // The top staff level still takes time: 5 % of the dish's.
                                           CookCase{10, 1, 0.5f}));

TEST_F(ShopTest, AFixedTimeOverridesTheDishTime) {
  Unlock({1, 0, 0, 0, 0});
  Stall(1)->StartCook(1, 9, 1, 0.01f);
  EXPECT_FLOAT_EQ(Stall(1)->RightTime, 0.01f);
  engine->Step();
  EXPECT_FALSE(Stall(1)->RightOpen);
}

TEST_F(ShopTest, DirtWaitsForTheOtherSeatAndShowsWhenItIsEmpty) {
  state->config.dirty_number_new = {2};
  Unlock({1, 0, 0, 0, 0});
  Shop* shop = Stall(1);
  Customer* first = SeatCustomer("Shop0");
  Customer* second = SeatCustomer("Shop1");
  // One customer is already counted, so the next finished dish makes it 2 and meets the threshold.
  state->customerCount = 1;
  shop->StartCook(0, 1, 1, 0.01f);
  shop->StartCook(1, 1, 1, 3.0f);
  engine->Step();  // the counting dish is done; the other is still cooking
  EXPECT_EQ(state->customerCount, 2);
  EXPECT_EQ(shop->NowShopState, ShopState::Dirty);
  EXPECT_EQ(shop->GetTable(), -1);
  EXPECT_TRUE(shop->IsDirtyPending());
  engine::Node* litter = engine->scene().FindNode("LeseControl")->Find("1/1");
  EXPECT_FALSE(litter->activeSelf());
  // Pending dirt already blocks new seats but is not written to the player state until the litter
  // shows.
  EXPECT_EQ(state->shopStateWrites, 0);
  ASSERT_TRUE(RunUntil([&] { return !shop->RightOpen; }, 5));
  EXPECT_TRUE(litter->activeSelf());
  EXPECT_FALSE(shop->IsDirtyPending());
  EXPECT_EQ(state->GetShopState("1"), ShopState::Dirty);
  EXPECT_EQ(panel->Count("rubbish_appear"), 1);
  EXPECT_TRUE(shop->Toast->activeSelf());
  (void)first;
  (void)second;
}

TEST_F(ShopTest, NoDirtWithAThresholdOfZeroOrDuringAPromotion) {
  for (bool promotion : {false, true}) {
    // The promotion round uses a threshold of 1, which the first counted customer would meet, so
    // only the block can keep the stall clean.
    state->config.dirty_number_new = {promotion ? 1 : 0};
    state->dirtyBlocked = promotion;
    state->customerCount = 0;
    // The street is built twice in this test, so the first tree has to go.
    engine->scene().Clear();
    Unlock({1, 0, 0, 0, 0});
    Shop* shop = Stall(1);
    for (int i = 0; i < 4; ++i) {
      shop->StartCook(0, 1, 1, 0.01f);
      engine->Step();
    }
    EXPECT_EQ(shop->NowShopState, ShopState::Clean) << promotion;
  }
}

TEST_F(ShopTest, AStaffMessageShowsAtMostOncePer4Seconds) {
  // With both bounds at 1, a single call is enough to bring up a message.
  state->config.worker_wordJiange = {1, 1};
  Unlock({1, 0, 0, 0, 0});
  Shop* shop = Stall(1);
  shop->SetShopMsg();
  EXPECT_TRUE(shop->IsShowMsgUpdate);
  EXPECT_TRUE(shop->Toast->activeSelf());
  const std::string first = shop->Message->text;
  engine->RunFor(1);
  shop->SetShopMsg();  // counted and reset, but the bubble already speaks
  EXPECT_EQ(shop->MsgCount, 0);
  EXPECT_EQ(shop->Message->text, first);
  // 1 + 3.05 s is just past the 4 s of the first bubble. Had the second call restarted them, the
  // bubble would still be up.
  engine->RunFor(3.05);
  EXPECT_FALSE(shop->Toast->activeSelf());
  EXPECT_FALSE(shop->IsShowMsgUpdate);
}

TEST_F(ShopTest, ADirtyStallIsDirtyAgainAfterARestart) {
  state->shopStates["2"] = ShopState::Dirty;
  Unlock({1, 1, 0, 0, 0});
  EXPECT_EQ(Stall(2)->GetTable(), -1);
  EXPECT_TRUE(engine->scene().FindNode("LeseControl")->Find("2/2")->activeSelf());
  Stall(2)->node()->GetComponent<ShopClick>()->OnPointerDown({});
  EXPECT_EQ(panel->dialogs, std::vector<std::string>{"DialogClearTable"});
}

}  // namespace
}  // namespace streettest

namespace streettest {
namespace {

TEST_F(ShopTest, StaffAndStallMessagesRefreshOnlyTheNamedStall) {
  Unlock({1, 1, 0, 0, 0});
  ASSERT_EQ(Stall(2)->stf->Level, 1);
  // Changing the state alone does not refresh a stall; the messages below name the stall to read
  // again.
  state->staff = {1, 4, 0, 0, 0};
  state->shops = {1, 1, 2, 0, 0};
  MsgDispatcher::SendMsg(nullptr, "MSG_UPDATE_SHOPSTAFF", MsgArgs{2});
  MsgDispatcher::SendMsg(nullptr, "MSG_UPDATE_SHOPDATA", MsgArgs{3});
  EXPECT_EQ(Stall(2)->stf->Level, 4);
  EXPECT_EQ(Stall(1)->stf->Level, 1);
  ASSERT_NE(Stall(3)->ste, nullptr);
  EXPECT_EQ(Stall(3)->ste->Level, 2);
  EXPECT_TRUE(engine->scene().FindNode("Sprit_3")->activeSelf());
  EXPECT_EQ(Stall(4)->ste, nullptr);
}

TEST_F(ShopTest, BoughtOrnamentsShowAndStayShown) {
  state->adornments = {1, 0, 0, 0, 0};
  Unlock({1, 0, 0, 0, 0});
  engine->Step();
  engine::Node* ornaments = engine->scene().FindNode("AdornmentsController");
  EXPECT_TRUE(ornaments->FindChild("1")->activeSelf());
  EXPECT_FALSE(ornaments->FindChild("2")->activeSelf());
  // Ornament 1 is now 0 in the state yet stays visible: the update turns ornaments on and does not
  // hide them.
  state->adornments = {0, 0, 3, 0, 0};
  MsgDispatcher::SendMsg(nullptr, "MSG_UPDATE_SCENEADORNMENTS", MsgArgs{});
  EXPECT_TRUE(ornaments->FindChild("1")->activeSelf());
  EXPECT_TRUE(ornaments->FindChild("3")->activeSelf());
}

}  // namespace
}  // namespace streettest
