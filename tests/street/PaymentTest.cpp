/*
 * Checks what a customer leaves when it has eaten: a reward pile, and a heart if the conditions
 * allow one. Served() puts a customer straight into the state in which OnEat pays, so most cases
 * need no walking. The last case lets a customer walk to its stall and has the automatic service
 * accept the order. Each case calls BuildStreet before it adds a customer or looks up the
 * containers.
 */
#include "StreetFixture.h"
#include "data/DishesTableMgr.h"
#include "street/CustomerNormal.h"
#include "street/CustomerReward.h"
#include "street/PromotionManager.h"

namespace streettest {
namespace {

class PaymentTest : public StreetTest {
 protected:
  // A served customer at seat 0, facing its stall, with dish 1 at level 1 (20 gold).
  CustomerNormal* Served() {
    // The downcast relies on the Normal type asked for in the same call.
    auto* c = static_cast<CustomerNormal*>(AIMgr::Instance()->AddCustomer(CustomerType::Normal, nullptr));
    c->SetShopName("Shop0");
    c->SetDirection(AIState::LeftTopStop);
    c->mDishesTable = DishesTableMgr::Instance()->FindByTypeAndLevel(1, 1);
    return c;
  }
  size_t Hearts() { return Games::Instance()->HeartObject()->ChildCount(); }
};

TEST_F(PaymentTest, AHeartDropsOnlyWhenEveryConditionHolds) {
  struct Case {
    const char* what;
    int chance, heartsOnStreet, heartsNow;
    bool promotion;
    bool drops;
  };
  // Each refusing row changes one condition of the first row. The street limit lies between five
  // and six hearts, and 20 hearts now reach the target whether it stands at 5 or at 20.
  const Case cases[] = {
      {"all hold", 100, 0, 0, false, true},
      {"five on the street", 100, 5, 0, false, true},
      {"six on the street", 100, 6, 0, false, false},
      {"no chance", 0, 0, 0, false, false},
      {"target reached", 100, 0, 20, false, false},
      {"promotion", 100, 0, 0, true, false},
  };
  BuildStreet();
  for (const Case& c : cases) {
    // Hearts of the previous row must go first, and at once: the loop tests ChildCount, so a
    // destruction put off to a later frame would never let it end.
    engine::Node* container = Games::Instance()->HeartObject();
    while (container->ChildCount() > 0) engine->scene().DestroyImmediate(container->Child(0));
    // These names differ from Heart_Shop0, so the lookup below finds only a heart dropped by this
    // row's customer.
    for (int i = 0; i < c.heartsOnStreet; ++i) container->AddChild("Heart_x" + std::to_string(i));
    state->config.remai_config = c.chance;
    state->hearts = c.heartsNow;
    PromotionManager::Instance()->isPromotioning = c.promotion;
    Served()->OnEat();
    EXPECT_EQ(container->FindChild("Heart_Shop0") != nullptr, c.drops) << c.what;
  }
}

TEST_F(PaymentTest, NoPileAndNoHeartWithoutAStandingDirection) {
  state->config.remai_config = 100;
  BuildStreet();
  CustomerNormal* c = Served();
  // LeftBottom is a walking direction; Served() had set the standing LeftTopStop, which is the
  // only thing changed here.
  c->SetDirection(AIState::LeftBottom);
  c->OnEat();
  EXPECT_EQ(Games::Instance()->RewardObject()->ChildCount(), 0u);
  EXPECT_EQ(Hearts(), 0u);
}

TEST_F(PaymentTest, ARedRowPaysTheDishGoldAndLeavesTheTableRowAsLoaded) {
  BuildStreet();
  CustomerNormal* c = Served();
  // A copy, because a reference would compare the row with itself after OnEat.
  const CustomerTable before = *c->mCustomerTable;
  c->OnEat();
  auto* pile = Games::Instance()->RewardObject()->FindChild("Reward_Shop0")->GetComponent<CustomerReward>();
  EXPECT_EQ(pile->Revenue, 20);
  // The reward lies in a half-open range: RewardMin can occur, RewardMax cannot.
  EXPECT_GE(pile->Reward, before.RewardMin);
  EXPECT_LT(pile->Reward, before.RewardMax);
  EXPECT_EQ(c->mCustomerTable->RevenueMin, before.RevenueMin);
  EXPECT_EQ(c->mCustomerTable->RevenueMax, before.RevenueMax);
}

TEST_F(PaymentTest, TheAutomaticServiceAcceptsOrdersWithoutTheTapEvent) {
  BuildStreet();
  auto* c = static_cast<CustomerNormal*>(AIMgr::Instance()->AddCustomer(CustomerType::Normal, nullptr));
  ASSERT_TRUE(RunUntil([&] { return c->CurCustomerState() == CustomerState::Shop; }, 60));
  // The dish is checked one frame after the customer has entered the Shop state, not in the same
  // frame.
  engine->Step();
  ASSERT_NE(c->mDishesTable, nullptr);
  EXPECT_TRUE(c->Tips->activeSelf());
  AIMgr::Instance()->AutoFouction(false);
  EXPECT_EQ(c->CurCustomerState(), CustomerState::WaitEat);
  EXPECT_FALSE(c->Tips->activeSelf());
  EXPECT_TRUE(c->WaitIcon->activeSelf());
  // The order is already accepted, so this late tap must not send the event either.
  c->ClickShop(false, -1);  // accepted once only
  EXPECT_EQ(panel->Count("click_guset_goods"), 0);
}

}  // namespace
}  // namespace streettest
