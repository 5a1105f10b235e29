/*
 * Runs one guide customer with a scripted guide attached to StreetHooks. The guide accepts the
 * order as soon as it is shown, the customer pays and leaves, and the pile is then tapped by hand.
 */
#include "StreetFixture.h"
#include "street/CustomerNormal.h"
#include "street/CustomerReward.h"

namespace streettest {
namespace {

struct ScriptedGuide : IStreetGuide {
  int step = 1;
  int ordersShown = 0, pilesShown = 0, pilesTapped = 0;
  int Step() override { return step; }
  void OnOrderShown(CustomerNormal& customer, engine::Node&) override {
    ++ordersShown;
    // The step advances before the order is accepted, so whatever the click sets off already sees
    // the next step.
    ++step;
    customer.NoviceClickShop();
  }
  void OnRewardDropped(CustomerReward&) override {
    ++pilesShown;
    ++step;
  }
  void OnRewardCollected() override { ++pilesTapped; }
};

using GuideHookTest = StreetTest;

TEST_F(GuideHookTest, TheGuideAcceptsTheFirstOrderAndItsPileIsRemovedUnpaid) {
  auto guide = std::make_shared<ScriptedGuide>();
  // Set before the street is built and the customer created, so the first order already finds it.
  StreetHooks::Instance()->SetGuide(guide);
  state->isGuide = false;
  BuildStreet();
  engine::Handle<Customer> customer(AIMgr::Instance()->NewRedInit(Games::Instance()->FindPoint("Shop0")));
  ASSERT_TRUE(RunUntil([&] { return !customer.IsAlive(); }, 2));
  EXPECT_EQ(guide->ordersShown, 1);
  EXPECT_EQ(guide->pilesShown, 1);
  engine::Node* pile = AIMgr::Instance()->NoviceRedobj.Get();
  ASSERT_NE(pile, nullptr);
  EXPECT_EQ(pile->name(), "Reward_Shop0");

  std::vector<std::string> sent;
  struct Bus : IMsgReceiver {
    explicit Bus(std::vector<std::string>& out) {
      RegisterMsg("REFRESH_REWAED", [&out](const MsgArgs&) { out.push_back("REFRESH_REWAED"); });
    }
  } bus(sent);
  // The tap reaches the guide and removes the pile, but no REFRESH_REWAED may follow, as that
  // message would pay out the reward.
  pile->GetComponent<CustomerReward>()->OnPointerClick({});
  engine->Step();
  EXPECT_EQ(guide->pilesTapped, 1);
  EXPECT_EQ(Games::Instance()->RewardObject()->ChildCount(), 0u);
  EXPECT_TRUE(sent.empty());
}

}  // namespace
}  // namespace streettest
