// The hot sale's one state as the street lives it: the hearts needed, the pot, and a rush in
// which customers are served at double speed without dirtying a stall; and the conversion
// between red-envelope units and yuan.
#include "StreetFixture.h"
#include "street/CustomerNormal.h"
#include "street/PromotionManager.h"
#include "street/RedpackAndMoney.h"

namespace streettest {
namespace {

class PromotionTest : public StreetTest, public IMsgReceiver {
 protected:
  PromotionManager& Pot() { return *PromotionManager::Instance(); }
  // What the promotion dialog and the main panel do to start and end the rush.
  void StartRush() {
    Pot().GoPromotion();
    MsgDispatcher::SendMsg(nullptr, "MSG_PROMOTION", MsgArgs{true});
  }
  void StopRush() { MsgDispatcher::SendMsg(nullptr, "MSG_PROMOTION", MsgArgs{false}); }
  // The panel's countdown message sets the flag; the street only reads it.
  void SetUp() override {
    StreetTest::SetUp();
    RegisterMsg("MSG_PROMOTION", [](const MsgArgs& args) { PromotionManager::Instance()->isPromotioning = args[0].As<bool>(); });
  }
};

TEST_F(PromotionTest, FiveHeartsForTheFirstHotSaleAndTwentyForEveryLaterOne) {
  state->promotionCount = 0;
  EXPECT_EQ(Pot().GetMaxNum(), 5);
  state->hearts = 5;
  Pot().GoPromotion();
  Pot().EndPromotion();
  EXPECT_EQ(state->promotionCount, 1);
  EXPECT_EQ(state->hearts, 0);
  EXPECT_EQ(Pot().GetMaxNum(), 20);
  Pot().GoPromotion();
  Pot().EndPromotion();
  EXPECT_EQ(Pot().GetMaxNum(), 20);
}

TEST_F(PromotionTest, APotOpensEmptyCollectsAndEndsWithDirtAllowedAgain) {
  Pot().reward = base::Decimal(99);
  Pot().revenue = 7;
  Pot().aiNum = 4;
  Pot().m_ProTime = 0;
  Pot().GoPromotion();
  EXPECT_TRUE(Pot().isPromotionOpen);
  EXPECT_TRUE(state->dirtyBlocked);
  EXPECT_EQ(Pot().m_ProTime, PromotionManager::TIME_PROMOTION);
  EXPECT_EQ(Pot().reward, base::Decimal());
  EXPECT_EQ(Pot().revenue, 0);
  EXPECT_EQ(Pot().aiNum, 0);
  Pot().SetReward(base::Decimal(500), 201, 1);
  Pot().SetReward(base::Decimal(700), 203, 2);
  Pot().SetRevenue(40);
  Pot().SetRevenue(80);
  EXPECT_EQ(Pot().reward, base::Decimal(1200));
  EXPECT_EQ(Pot().aiNum, 2);
  EXPECT_EQ(Pot().revenue, 120);
  EXPECT_EQ(Pot().redId, 203);
  EXPECT_EQ(Pot().redType, 2);
  Pot().EndPromotion();
  EXPECT_FALSE(Pot().isPromotionOpen);
  EXPECT_FALSE(state->dirtyBlocked);
}

TEST_F(PromotionTest, DuringARushNoStallGetsDirtyNoHeartDropsAndAcceptedOrdersCookTwiceAsFast) {
  // Dirt after every served customer, a heart for every one.
  state->config.dirty_number_new = {1};
  state->config.remai_config = 100;
  state->shops = {1, 1, 1, 1, 1};
  StartStreet();
  StartRush();
  AIMgr& ai = *AIMgr::Instance();
  ai.CustomerCache += 15;
  ai.SolicitInit();
  ai.StopAuto();
  // The main panel's countdown serves and collects every second.
  for (int second = 0; second < 20; ++second) {
    engine->RunFor(1);
    for (Customer* c : Normals())
      if (c->CurCustomerState() == CustomerState::Shop && !c->ShopName().empty()) {
        c->ClickShop(true, -1);
        EXPECT_EQ(ShopControl::Instance()->GetShop(1)->isDoubleCook, 2) << second;
      }
    ai.AutoFouction(true);
  }
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(ShopControl::Instance()->GetShop(n)->NowShopState, ShopState::Clean) << n;
  EXPECT_EQ(Games::Instance()->HeartObject()->ChildCount(), 0u);
  // Served during the rush: paid into piles, not counted towards the street level.
  EXPECT_EQ(state->customerCount, 0);
  EXPECT_GT(Games::Instance()->RewardObject()->ChildCount() + static_cast<size_t>(panel->Count("serve_customer")), 0u);

  StopRush();
  Pot().EndPromotion();
  ASSERT_TRUE(RunUntil(
      [&] {
        for (Customer* c : Normals())
          if (c->CurCustomerState() == CustomerState::Shop && !c->ShopName().empty()) c->ClickShop(true, -1);
        for (int n = 1; n <= 5; ++n)
          if (ShopControl::Instance()->GetShop(n)->NowShopState == ShopState::Dirty) return true;
        return false;
      },
      120));
  EXPECT_GT(state->customerCount, 0);
}

TEST_F(PromotionTest, RedEnvelopeUnitsAndYuanConvertExactly) {
  struct Case {
    const char* yuan;
    const char* units;
  };
  const Case cases[] = {{"0.25", "2500"}, {"0.0001", "1"}, {"0.15", "1500"}, {"0.30", "3000"}, {"0", "0"}};
  for (const Case& c : cases) {
    EXPECT_EQ(RedpackAndMoney::GetRedPackByMoney(base::Decimal::Parse(c.yuan)), base::Decimal::Parse(c.units)) << c.yuan;
    EXPECT_EQ(RedpackAndMoney::GetMoneyByRedPack(base::Decimal::Parse(c.units)), base::Decimal::Parse(c.yuan)) << c.units;
  }
  EXPECT_EQ(RedpackAndMoney::GetMoneyByRedPack(base::Decimal(1)).ToString(), "0.0001");
  EXPECT_EQ(RedpackAndMoney::GetMoneyByRedPack(base::Decimal(1500)).ToString(), "0.15");
  EXPECT_EQ(RedpackAndMoney::WholeRedPackByMoney(base::Decimal::Parse("0.00019")), 1);
  EXPECT_EQ(RedpackAndMoney::WholeRedPackByMoney(base::Decimal::Parse("9999999999999999999999")), 0);
}

}  // namespace
}  // namespace streettest
