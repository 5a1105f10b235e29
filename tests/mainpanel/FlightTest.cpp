// Reward flights: gold reaches the balance when the named coin lands, cash only when the
// server grants the one claim, and during a promotion both go into the pot instead.

#include <nlohmann/json.hpp>

#include "MainPanelFixture.h"
#include "framework/MsgReward.h"
#include "framework/ObjPool.h"
#include "screens/RewardFlight.h"

namespace mainpaneltest {
namespace {

// Starts reward flights by sending the panel's messages, then reads balances, requests and pooled
// icons at chosen moments of engine time. Gold is credited by the game itself when a coin lands,
// whereas cash becomes a claim that changes nothing until the test answers it through the
// transport. While a promotion runs, both are collected in Pot() and no claim is sent. Parked
// counts the pooled nodes of one name, which tells icons that have returned from icons still in
// the air.
size_t Parked(const std::string& tag) {
  size_t n = 0;
  for (auto& held : ObjPool::Instance()->objpool)
    if (held && held->name() == tag) ++n;
  return n;
}

TEST_F(MainPanelTest, GoldIsAddedWhenTheNamedCoinLandsAndEveryCoinReturnsToThePool) {
  // Set before Open, so the panel's first text already shows this balance.
  UserNetData::Instance()->userNetInfo().Gold = 100;
  PanelMain* panel = Open();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(TextOf(panel->mTextGoldNum), "100");

  Send("REFRESH_REVENUE", MsgArgs{base::Vec3{1, -2, 0}, int32_t{50}});
  // Together with the 0.2 s below this brackets the landing: the named coin arrives between 0.9
  // and 1.1 s after the message.
  engine->RunFor(0.9);
  EXPECT_EQ(DataManager::Instance()->Gold(), 100) << "nothing is added before the coins land";
  engine->RunFor(0.2);
  EXPECT_EQ(DataManager::Instance()->Gold(), 150);
  EXPECT_EQ(TextOf(panel->mTextGoldNum), "150");
  const auto saves = RequestsTo("en/user/data");
  ASSERT_EQ(saves.size(), 1u) << "the new balance is written through";
  EXPECT_EQ(SavedRecord(saves[0])["Gold"], 150);
  // Leaves time for the other coins to land; if each carried the amount, the balance would pass
  // 150.
  engine->RunFor(1);
  EXPECT_EQ(DataManager::Instance()->Gold(), 150) << "only the named coin carries the amount";
  EXPECT_EQ(Parked("Coin"), static_cast<size_t>(RewardFlight::kIconCount));

  // A second flight reuses the parked coins.
  Send("REFRESH_REVENUE", MsgArgs{base::Vec3{}, int32_t{7}, int32_t{400}});
  // Read without a step in between: the message takes the coins out of the pool at once, and the
  // flight needs all of them.
  EXPECT_EQ(Parked("Coin"), 0u);
  engine->RunFor(2);
  EXPECT_EQ(DataManager::Instance()->Gold(), 157);
  EXPECT_EQ(Parked("Coin"), static_cast<size_t>(RewardFlight::kIconCount));
}

TEST_F(MainPanelTest, CashIsClaimedOnceAndCreditedOnlyWhenGranted) {
  struct Case {
    const char* answer;
    const char* cashText;
  };
  const Case cases[] = {
      {R"({"isValid":true,"money":0.05,"red_envelope_val":0})", "0.05元"},
      {R"({"isValid":false,"money":0.05,"red_envelope_val":0})", "0.00元"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // Each case gets a new world, so cash credited in the first cannot show in the second. The
    // set-up below has to be repeated because the restart drops it.
    StopWorld();
    StartWorld();
    // Emptied so that the claims counted below belong to this case alone.
    transport->sent.clear();
    engine->scene().CreateRoot("Canvas")->rect().sizeDelta = {720, 1280};
    MainPanelHooks::Instance()->SetStreet(street);
    UserNetData::Instance()->userNetInfo().IsGuide = true;
    PanelMain* panel = Open();
    ASSERT_NE(panel, nullptr);

    // The amount travels in ten-thousandths of a yuan: 500 here is claimed as 0.05. The 7 becomes
    // the claim's red_envelope_id and the 3 its type, sent as text.
    Send("REFRESH_REWAED", MsgArgs{MsgReward(base::Vec3{0, 1, 0}, base::Decimal(500), 7, 3, true, 150)});
    engine->RunFor(0.5);
    EXPECT_TRUE(RequestsTo("en/get/server_reward").empty()) << "claimed only on arrival";
    engine->RunFor(2);
    const auto claims = RequestsTo("en/get/server_reward");
    ASSERT_EQ(claims.size(), 1u) << "seven icons, one claim";
    const nlohmann::json body = Body(claims[0]);
    EXPECT_EQ(body["type"], "3");
    EXPECT_EQ(body["red_envelope_id"], 7);
    // Comparing the dumped text checks how the number is written: a quoted "0.05" or a longer run
    // of digits would fail.
    EXPECT_EQ(body["money"].dump(), "0.05");
    EXPECT_EQ(TextOf(panel->mTextCouponNum), "0.00元") << "the balance waits for the server";

    // The answer is handled inside this call, so the texts can be read without another step.
    transport->Answer(claims[0], Ok(c.answer));
    EXPECT_EQ(TextOf(panel->mTextCouponNum), c.cashText);
    EXPECT_EQ(DataManager::Instance()->CurMoney().Format(2) + "元", c.cashText);
  }
}

TEST_F(MainPanelTest, ACashRewardInFlightIsStillClaimedWhenThePanelGoes) {
  PanelMain* panel = Open();
  ASSERT_NE(panel, nullptr);
  Send("REFRESH_REWAED", MsgArgs{MsgReward(base::Vec3{}, base::Decimal(300), 4, 2, true, 400)});
  engine->RunFor(0.5);
  // Takes the panel away while the icons are still flying; the claim must not depend on it, or the
  // player would lose the reward.
  engine->scene().Destroy(panel->node());
  engine->RunFor(2);
  const auto claims = RequestsTo("en/get/server_reward");
  ASSERT_EQ(claims.size(), 1u);
  transport->Answer(claims[0], Ok(R"({"isValid":true,"money":0.03,"red_envelope_val":0})"));
  // The credit also has to work with no panel left to show it, so the balance is read from
  // DataManager.
  EXPECT_EQ(DataManager::Instance()->CurMoney(), base::Decimal::Parse("0.03"));
}

TEST_F(MainPanelTest, DuringAPromotionCollectionsGoToThePot) {
  UserNetData::Instance()->userNetInfo().Gold = 10;
  PanelMain* panel = Open();
  ASSERT_NE(panel, nullptr);
  // Set before the messages are sent, so both rewards meet a running promotion from start to
  // landing.
  Pot().isPromotioning = true;

  Send("REFRESH_REWAED", MsgArgs{MsgReward(base::Vec3{}, base::Decimal(1200), 7, 2, true, 150)});
  Send("REFRESH_REVENUE", MsgArgs{base::Vec3{}, int32_t{30}});
  engine->RunFor(2);
  EXPECT_TRUE(RequestsTo("en/get/server_reward").empty());
  EXPECT_EQ(DataManager::Instance()->Gold(), 10);
  // Two collections were sent but the count is 1, so only one of the two kinds raises it.
  EXPECT_EQ(Pot().aiNum, 1);
  // The pot keeps the amount as it was sent, 1200, not divided down to yuan as in a claim.
  EXPECT_EQ(Pot().reward, base::Decimal(1200));
  EXPECT_EQ(Pot().redId, 7);
  EXPECT_EQ(Pot().redType, 2);
  EXPECT_EQ(Pot().revenue, 30);
}

TEST_F(MainPanelTest, FlightsAndTextsIgnoreAMissingOrShortList) {
  UserNetData::Instance()->userNetInfo().Gold = 5;
  PanelMain* panel = Open();
  ASSERT_NE(panel, nullptr);
  for (const char* name : {"REFRESH_REWAED", "REFRESH_REVENUE", "REDHEART", "MSG_UP_REWARD", "MSG_UP_REVENUE"})
    Send(name, MsgArgs{});
  // The loop sends empty lists; this passes the missing one straight to the handler.
  panel->RefreshRevenue(MsgArgs::None());
  engine->RunFor(2);
  EXPECT_EQ(DataManager::Instance()->Gold(), 5);
  // After 2 s any icon that had taken off would be back in the pool, so zero means that none was
  // launched.
  EXPECT_EQ(Parked("Coin") + Parked("Red"), 0u);
  EXPECT_TRUE(RequestsTo("en/get/server_reward").empty());
}

TEST_F(MainPanelTest, AHeartCountsOnArrivalAndFillsTheGauge) {
  auto& record = UserNetData::Instance()->userNetInfo();
  // redHeartNow fills the gauge, which is full at 5; redHeart is a separate count that is not
  // reset to match. One heart raises both, to 5 and 10.
  record.redHeartNow = 4;
  record.redHeart = 9;
  PanelMain* panel = Open();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(TextOf(panel->m_PromotionText), "4/5");
  EXPECT_FALSE(Shown(panel->m_PromotionTextStart));

  Send("REDHEART", MsgArgs{base::Vec3{0, 0, 0}, true});
  // The heart is still in the air at 0.5 s and has been counted by 1.1 s.
  engine->RunFor(0.5);
  EXPECT_EQ(DataManager::Instance()->redHeartNow(), 4);
  engine->RunFor(0.6);
  EXPECT_EQ(DataManager::Instance()->redHeartNow(), 5);
  EXPECT_EQ(DataManager::Instance()->redHeart(), 10);
  EXPECT_EQ(TextOf(panel->m_PromotionText), "5/5");
  EXPECT_FLOAT_EQ(panel->m_PromotionPro->fillAmount, 1.0f);
  EXPECT_TRUE(Shown(panel->m_PromotionTextStart));
  EXPECT_EQ(EventCount("sale_canStart"), 1);
}

TEST_F(MainPanelTest, FullHeartsKeepTheGaugeWhenNoPromotionDialogOpens) {
  UserNetData::Instance()->userNetInfo().redHeartNow = 5;
  PanelMain* panel = Open();
  ASSERT_NE(panel, nullptr);
  // A precondition: with no such dialog registered the tap has nothing to open, and the hearts
  // must not be spent on it.
  ASSERT_FALSE(ViewRegistry::HasDialog(DialogName::DialogPromotion));
  panel->OnClick(panel->skin()->Find("PromotionContent/Btn_Promotion"));
  EXPECT_EQ(TextOf(panel->m_PromotionText), "5/5");
  EXPECT_TRUE(Shown(panel->m_PromotionTextStart)) << "the hot sale can still be started";
  // With fewer hearts the tip tells how many are missing and the label goes.
  UserNetData::Instance()->userNetInfo().redHeartNow = 3;
  // The record was changed directly, which sends no message, so the gauge has to be told.
  panel->RefreshHeartGauge();
  panel->OnClick(panel->skin()->Find("PromotionContent/Btn_Promotion"));
  EXPECT_FALSE(Shown(panel->m_PromotionTextStart));
}

}  // namespace
}  // namespace mainpaneltest
