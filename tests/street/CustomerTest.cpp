/*
 * Follows single customers through their states: walking to a seat, facing the stall, paying,
 * leaving and speaking. AIMgr creates each one, the engine runs until the wanted state is reached,
 * and the test then reads the customer, the panel's event counts and the shared state. Customers
 * that leave during a test are held by an engine::Handle, which can still be asked whether they
 * are alive.
 */
#include "StreetFixture.h"
#include "street/CustomerNormal.h"

namespace streettest {
namespace {

class CustomerTest : public StreetTest {
 protected:
  void SetUp() override {
    StreetTest::SetUp();
    state->isGuide = false;
    state->shops = {1, 1, 1, 1, 1};
  }
};

TEST_F(CustomerTest, SeatsFaceTheirStall) {
  struct Case {
    std::vector<std::string> taken;
    std::string seat;
    AIState facing;
  };
  // A customer may get either seat of a stall, so the partner seat is marked as taken too: with
  // Shop4 gone, stall 3 can offer only Shop5, and with Shop7 gone, stall 4 only Shop6.
  const Case cases[] = {
      {{"Shop0", "Shop1", "Shop2", "Shop3", "Shop4"}, "Shop5", AIState::LeftTopStop},
      {{"Shop0", "Shop1", "Shop2", "Shop3", "Shop4", "Shop5", "Shop7"}, "Shop6", AIState::RightTopStop},
  };
  for (const Case& c : cases) {
    // Each case builds its own street, so the previous one has to go first.
    engine->scene().Clear();
    BuildStreet();
    for (auto& seat : c.taken) ShopControl::Instance()->ModifyTablee(seat);
    Customer* customer = AIMgr::Instance()->AddCustomer(CustomerType::Normal, nullptr);
    ASSERT_TRUE(RunUntil([&] { return customer->CurCustomerState() == CustomerState::Shop; }, 60)) << c.seat;
    EXPECT_EQ(customer->ShopName(), c.seat);
    EXPECT_EQ(customer->mCurrentState, c.facing) << c.seat;
  }
}

TEST_F(CustomerTest, APromotionDoublesEveryWalkerAndTheCooking) {
  BuildStreet();
  AIMgr& ai = *AIMgr::Instance();
  Customer* normal = ai.AddCustomer(CustomerType::Normal, nullptr);
  Customer* guide = ai.NewRedInit(Games::Instance()->FindPoint("Shop2"));
  EXPECT_FLOAT_EQ(guide->mSpeed, 4);
  MsgDispatcher::SendMsg(nullptr, "MSG_PROMOTION", MsgArgs{true});
  // The promotion sets the speed and does not multiply it: the guide customer goes from 4 to 2,
  // and to 1 at the end, not back to 4.
  EXPECT_FLOAT_EQ(normal->mSpeed, 2);
  EXPECT_FLOAT_EQ(guide->mSpeed, 2);
  // The agent keeps its own speed and has to follow the walker's.
  EXPECT_FLOAT_EQ(normal->agent()->speed, 2);
  EXPECT_EQ(ShopControl::Instance()->GetShop(5)->isDoubleCook, 2);
  MsgDispatcher::SendMsg(nullptr, "MSG_PROMOTION", MsgArgs{false});
  EXPECT_FLOAT_EQ(guide->mSpeed, 1);
  EXPECT_EQ(ShopControl::Instance()->GetShop(1)->isDoubleCook, 1);
}

TEST_F(CustomerTest, AGuideCustomerPaysButDropsNoHeartAndLeavesAtOnce) {
  state->config.remai_config = 100;
  BuildStreet();
  engine::Handle<Customer> guide(AIMgr::Instance()->NewRedInit(Games::Instance()->FindPoint("Shop0")));
  // Placed on the seat: "State" is -1, which the machine leads into Shop.
  ASSERT_TRUE(RunUntil([&] { return guide->machine()->currentState() == static_cast<int>(CustomerState::Shop); }, 1));
  EXPECT_EQ(guide->CurCustomerState(), CustomerState::EntryShop);
  // The machine is already in Shop while the customer still reports EntryShop, so one more step
  // runs before the order is clicked.
  engine->Step();
  // Copied now, since the node can no longer be read once the customer has left.
  const base::Vec3 seat = guide->node()->position();
  guide->ClickShop(false, 0.01f);
  ASSERT_TRUE(RunUntil([&] { return !guide.IsAlive(); }, 1));
  EXPECT_NEAR(seat.x, Games::Instance()->FindPoint("Shop0")->position().x, 1e-5);
  EXPECT_NE(Games::Instance()->RewardObject()->FindChild("Reward_Shop0"), nullptr);
  EXPECT_EQ(Games::Instance()->HeartObject()->ChildCount(), 0u);
  // The click counts as goods tapped, but not as a customer served, neither in the panel's events
  // nor in customerCount.
  EXPECT_EQ(panel->Count("serve_customer"), 0);
  EXPECT_EQ(panel->Count("click_guset_goods"), 1);
  EXPECT_EQ(state->customerCount, 0);
}

TEST_F(CustomerTest, AFreeGuideCustomerWalksToAnExit) {
  BuildStreet();
  engine::Handle<Customer> guide(AIMgr::Instance()->NewFreeInit(Games::Instance()->FindPoint("Shop1")));
  // Placed on the seat: "State" is -1, which the machine leads into Shop.
  ASSERT_TRUE(RunUntil([&] { return guide->machine()->currentState() == static_cast<int>(CustomerState::Shop); }, 1));
  EXPECT_EQ(guide->CurCustomerState(), CustomerState::EntryShop);
  engine->Step();
  guide->ClickShop(true, 0.01f);
  ASSERT_TRUE(RunUntil([&] { return guide->CurCustomerState() == CustomerState::Exit; }, 1));
  engine->RunFor(1);
  // Unlike the paying guide customer, this one is still on the street a second later, walking to a
  // point whose name starts with Exit, and is counted in customerCount.
  ASSERT_TRUE(guide.IsAlive());
  EXPECT_TRUE(guide->IsMove);
  EXPECT_EQ(guide->CurrentTar->name().rfind("Exit", 0), 0u);
  EXPECT_TRUE(RunUntil([&] { return !guide.IsAlive(); }, 60));
  EXPECT_EQ(state->customerCount, 1);
}

TEST_F(CustomerTest, ASpecialCustomerLeavingSchedulesTheNextTwoSecondsLater) {
  BuildStreet();
  AIMgr& ai = *AIMgr::Instance();
  Customer* special = ai.AddCustomer(CustomerType::Special, nullptr);
  ASSERT_TRUE(RunUntil([&] { return special->CurCustomerState() == CustomerState::WaitShop; }, 1));
  special->ChangeCustomerState(CustomerState::Exit);
  engine->Step();
  EXPECT_TRUE(ai.IsSpecial);
  // The call must neither replace the running schedule nor add to it: the count is still 1 after
  // 1.9 seconds and exactly 2 after 2.1.
  ai.SpecialInit(CustomerType::Special, 100);  // already scheduled: nothing changes
  engine->RunFor(1.9);
  EXPECT_EQ(ai.mNameCount, 1);
  engine->RunFor(0.2);
  EXPECT_EQ(ai.mNameCount, 2);
  EXPECT_FALSE(ai.IsSpecial);
}

TEST_F(CustomerTest, NoSpecialCustomerOnceEveryKindIsUsedUp) {
  state->fattyCount = state->starCount = state->tourGuideCount = 10;
  BuildStreet();
  AIMgr& ai = *AIMgr::Instance();
  ai.SpecialInit(CustomerType::Special, 1000);
  engine->RunFor(2);
  EXPECT_EQ(ai.mNameCount, 0);
  // The flag must be down as well, because SpecialInit does nothing while it is up and no later
  // request would get through.
  EXPECT_FALSE(ai.IsSpecial);
}

TEST_F(CustomerTest, ATalkativeCustomerSaysOneLineOnTheWay) {
  state->config.customer_wordJiange = {1, 1};
  BuildStreet();
  auto* customer = static_cast<CustomerNormal*>(AIMgr::Instance()->AddCustomer(CustomerType::Normal, nullptr));
  ASSERT_TRUE(customer->IsShowMsg);
  // The line appears on the walk to the seat, not on arrival; 4.05 seconds later the bubble must
  // be hidden again.
  ASSERT_TRUE(RunUntil([&] { return customer->IsShowMsgUpdate; }, 60));
  EXPECT_EQ(customer->CurCustomerState(), CustomerState::GoShop);
  EXPECT_EQ(customer->CurrentTar->name().rfind("Shop", 0), 0u);
  EXPECT_TRUE(customer->Toast->activeSelf());
  EXPECT_FALSE(customer->Message->text.empty());
  engine->RunFor(4.05);
  EXPECT_FALSE(customer->Toast->activeSelf());
}

}  // namespace
}  // namespace streettest
