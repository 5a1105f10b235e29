#include "StreetFixture.h"
#include "street/CustomerNormal.h"
#include "street/CustomerReward.h"

namespace streettest {
namespace {

using LifeCycleTest = StreetTest;

TEST_F(LifeCycleTest, ACustomerWalksInOrdersEatsPaysAndLeaves) {
  StartStreet();
  ASSERT_EQ(Normals().size(), 1u);
  engine::Handle<Customer> customer(Normals()[0]);
  std::vector<CustomerState> seen;
  auto track = [&] {
    if (!customer || !customer->machine()->currentState()) return;
    const auto now = static_cast<CustomerState>(*customer->machine()->currentState());
    if (seen.empty() || seen.back() != now) seen.push_back(now);
  };
  Customer* raw = customer.Get();
  ASSERT_TRUE(RunUntil([&] { track(); return customer->CurCustomerState() == CustomerState::Shop; }, 60));
  const std::string seat = customer->ShopName();
  EXPECT_TRUE(seat == "Shop0" || seat == "Shop1") << seat;
  // Stall 1's seats face upper left.
  EXPECT_EQ(customer->mCurrentState, AIState::LeftTopStop);
  EXPECT_NEAR(customer->node()->position().x, Games::Instance()->FindPoint(seat)->position().x, 0.02);

  engine->Step();
  AIMgr::Instance()->AutoFouction(false);
  track();
  EXPECT_EQ(customer->CurCustomerState(), CustomerState::WaitEat);
  ASSERT_TRUE(RunUntil([&] { track(); return !customer.IsAlive(); }, 60));
  EXPECT_EQ((std::vector<CustomerState>{CustomerState::Entry, CustomerState::GoShop, CustomerState::Shop,
                                        CustomerState::WaitEat, CustomerState::Eat, CustomerState::Exit}),
            seen);
  EXPECT_EQ(state->customerCount, 1);
  EXPECT_EQ(state->todayCustomerCount, 1);
  engine::Node* pile = Games::Instance()->RewardObject()->FindChild("Reward_" + seat);
  ASSERT_NE(pile, nullptr);
  // A Red row pays the dish's own gold: dish 1 at level 1 pays 20.
  EXPECT_EQ(pile->GetComponent<CustomerReward>()->Revenue, 20);
  for (auto& h : AIMgr::Instance()->mNormalCustomers) EXPECT_NE(h.Get(), raw);
  EXPECT_EQ(panel->Count("serve_customer"), 1);
}

}  // namespace
}  // namespace streettest
