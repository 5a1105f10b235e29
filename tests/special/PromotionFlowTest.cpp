// The hot sale in a real session: the start, the 20-second rush and its pot, the result, and
// what taking the pot (through the video, granted by the real server) or leaving it does.
#include "SessionFixture.h"
#include "data/ProfileManager.h"
#include "data/records/UserNetData.h"
#include "framework/MsgDispatcher.h"
#include "framework/StandIns.h"
#include "framework/MsgReward.h"
#include "screens/DialogPromotion.h"
#include "screens/MainStreetPanel.h"
#include "street/Games.h"
#include "street/PromotionManager.h"
#include "street/StreetHooks.h"
#include "street/records/DataManagerStreetState.h"

namespace specialtest {
namespace {

class PromotionFlowTest : public SessionTest {
 protected:
  PromotionManager& Pot() { return *PromotionManager::Instance(); }
  DialogPromotion* Dialog() { return DialogPromotion::Instacne.Get(); }
  PanelMain* Panel() { return PanelMain::Instacne.Get(); }
  void Send(const std::string& name, const MsgArgs& args) { MsgDispatcher::SendMsg(nullptr, name, args); }

  // Hearts full, the promotion button tapped, the start picture's pop played.
  void StartHotSale() {
    auto* data = DataManager::Instance();
    data->SetredHeartNow(Pot().GetMaxNum());
    Panel()->RefreshHeartGauge();
    Click("Btn_Promotion");
    ASSERT_NE(Dialog(), nullptr);
    Play(0.7);
    ASSERT_TRUE(Dialog()->IsRushing());
  }
  // Three piles of 500 units and 40 gold collected during the rush.
  void CollectThreePiles() {
    for (int i = 0; i < 3; ++i) {
      Send("REFRESH_REWAED", MsgArgs{MsgReward(base::Vec3{}, base::Decimal(500), 201, 1, true, 150)});
      Send("REFRESH_REVENUE", MsgArgs{base::Vec3{}, int32_t{40}});
    }
    Play(2);  // the icons' flights into the pot
  }
  void RunOutTheClock() { Play(PromotionManager::TIME_PROMOTION); }
  // No customer and no pile left: nothing but the pot can pay from now on (until the next
  // customer the automatic spawner brings, 10 s after the rush).
  void QuietStreet() {
    for (engine::Node* container : {Games::Instance()->AIObject(), Games::Instance()->RewardObject()})
      while (container->ChildCount() > 0) engine->scene().DestroyImmediate(container->Child(0));
    AIMgr::Instance()->CustomerCache = 0;
  }
  int SaleMusicStarts(const char* stem) const {
    int n = 0;
    for (const auto& call : audio->Calls())
      n += call.kind == engine::RecordingAudioBackend::CallKind::Play && call.file.stem() == stem;
    return n;
  }
};

TEST_F(PromotionFlowTest, StartUpInstallsTheStreetsAndThePanelsHooksOverTheOnePromotionState) {
  ReachMainPanel();
  // The street reads and writes the player's records and reaches the real panel...
  EXPECT_NE(dynamic_cast<DataManagerStreetState*>(&StreetHooks::Instance()->State()), nullptr);
  EXPECT_NE(dynamic_cast<MainStreetPanel*>(&StreetHooks::Instance()->Panel()), nullptr);
  // ...the dialogs are the real ones...
  EXPECT_TRUE(ViewRegistry::HasDialog(DialogName::DialogPromotion));
  EXPECT_TRUE(ViewRegistry::HasDialog(DialogName::DialogSpecialCustomer));
  EXPECT_FALSE(StandIns::Has("dialog DialogPromotion"));
  EXPECT_FALSE(StandIns::Has("dialog DialogSpecialCustomer"));
  // ...and a rush the panel runs is the one the street sees, with its pot on the records.
  Pot().GoPromotion();
  EXPECT_TRUE(DataManager::Instance()->isDirty());
  Send("MSG_PROMOTION", MsgArgs{true});
  EXPECT_TRUE(StreetHooks::Instance()->IsPromotion());
  Send("MSG_PROMOTION", MsgArgs{false});
  EXPECT_FALSE(StreetHooks::Instance()->IsPromotion());
  DataManager::Instance()->SetredHeartNow(5);
  Pot().EndPromotion();
  EXPECT_FALSE(DataManager::Instance()->isDirty());
  EXPECT_EQ(DataManager::Instance()->redHeartNow(), 0);
  EXPECT_EQ(DataManager::Instance()->PromotionCount(), 1);
}

TEST_F(PromotionFlowTest, TheDialogStartsTheRushFillsThePotAndShowsTheResult) {
  ReachMainPanel();
  const int baseMusic = SaleMusicStarts("promotion");
  auto* data = DataManager::Instance();
  data->SetredHeartNow(5);
  Panel()->RefreshHeartGauge();
  Click("Btn_Promotion");
  DialogPromotion* dialog = Dialog();
  ASSERT_NE(dialog, nullptr);
  // The start: the pot is open at once, the rush begins once the picture has popped.
  EXPECT_TRUE(Pot().isPromotionOpen);
  EXPECT_TRUE(data->isDirty());
  EXPECT_FALSE(Pot().isPromotioning);
  EXPECT_TRUE(dialog->Start->activeSelf());
  EXPECT_EQ(TextOf(Panel()->m_PromotionText->node()), "20s");
  Play(0.7);
  EXPECT_TRUE(Pot().isPromotioning);
  EXPECT_TRUE(dialog->IsRushing());
  EXPECT_FALSE(dialog->Start->activeSelf());
  EXPECT_EQ(Tracked("sale_start"), 1);
  EXPECT_FLOAT_EQ(Under(dialog->node(), "DialogMask")->GetComponent<engine::Image>()->color.a, 0.0f);
  EXPECT_FLOAT_EQ(AIMgr::Instance()->Speed, 2);

  // The street's own piles, collected by the rush's automatic service, join the player's.
  const int32_t piles = Pot().aiNum, gold = Pot().revenue;
  const base::Decimal units = Pot().reward;
  CollectThreePiles();
  EXPECT_GE(Pot().aiNum, piles + 3);
  EXPECT_GE(Pot().reward, units + base::Decimal(1500));
  EXPECT_GE(Pot().revenue, gold + 120);
  EXPECT_EQ(TextOf(dialog->PromotioningText->node()), Pot().reward.Format(0));
  EXPECT_EQ(SaleMusicStarts("promotion"), baseMusic + 1) << "after the street's music faded out";

  RunOutTheClock();
  EXPECT_FALSE(Pot().isPromotioning);
  EXPECT_TRUE(Pot().isPromotionOpen) << "the pot waits for the player";
  EXPECT_TRUE(dialog->ShowsResult());
  EXPECT_EQ(TextOf(dialog->CustomerText->node()), std::to_string(Pot().aiNum) + "人");
  EXPECT_EQ(TextOf(dialog->PromotionRewardText->node()), Pot().reward.ToString());
  EXPECT_EQ(TextOf(dialog->PromotionRevenueText->node()), std::to_string(Pot().revenue));
  EXPECT_FLOAT_EQ(Under(dialog->node(), "DialogMask")->GetComponent<engine::Image>()->color.a, 0.6f);
  EXPECT_GT(SaleMusicStarts("bgbgm"), 0);
  EXPECT_FLOAT_EQ(AIMgr::Instance()->Speed, 1);
}

TEST_F(PromotionFlowTest, ThePotOfThreePilesPaysFifteenFenAnd120GoldThroughTheVideo) {
  ReachMainPanel();
  auto* data = DataManager::Instance();
  StartHotSale();
  Play(PromotionManager::TIME_PROMOTION - 1.5);
  QuietStreet();
  Play(2);
  ASSERT_TRUE(Dialog()->ShowsResult());
  // Whatever the street collected meanwhile: the pot holds three piles, 1500 units, 120 gold.
  Pot().aiNum = 3;
  Pot().reward = base::Decimal(1500);
  Pot().revenue = 120;
  Pot().redId = 201;
  Pot().redType = 1;
  const int64_t gold = data->Gold();
  const base::Decimal cash = data->CurMoney();
  const int32_t customers = data->CustomerCount();
  const int32_t today = data->TodayCustomerCount();
  ClickIn(DialogName::DialogPromotion, "Btn_Rv");
  EXPECT_EQ(data->CustomerCount(), customers + 3);
  EXPECT_EQ(data->TodayCustomerCount(), today + 3);
  EXPECT_EQ(Tracked("sale_getReward"), 1);
  ASSERT_TRUE(Settle([&] { return data->CurMoney() != cash && data->Gold() != gold; }));
  EXPECT_EQ(data->CurMoney() - cash, base::Decimal::Parse("0.15"));
  EXPECT_EQ(data->Gold() - gold, 120);
  EXPECT_EQ(data->redHeartNow(), 0);
  EXPECT_EQ(data->PromotionCount(), 1);
  EXPECT_FALSE(data->isDirty());
  ASSERT_TRUE(PumpUntil([&] { return Dialog() == nullptr; }, 10));
  EXPECT_TRUE(Pot().potPaid) << "known after the dialog is gone";
  // The second hot sale needs 20 hearts.
  EXPECT_EQ(TextOf(Panel()->m_PromotionText->node()), "0/20");
}

TEST_F(PromotionFlowTest, LeavingThePotPaysNothingButTheHotSaleStillEnds) {
  ReachMainPanel();
  auto* data = DataManager::Instance();
  ProfileManager::Instance()->SetAutomaticServiceTime(300);
  Panel()->StartAutoService();
  StartHotSale();
  CollectThreePiles();
  RunOutTheClock();
  EXPECT_FALSE(Panel()->m_AsDispoable) << "paused while the result waits";
  QuietStreet();
  ASSERT_TRUE(AllAnswered()) << "the piles collected before are paid first";
  const int64_t gold = data->Gold();
  const base::Decimal cash = data->CurMoney();
  ClickIn(DialogName::DialogPromotion, "Btn_Close");
  Play(3);
  EXPECT_EQ(data->Gold(), gold);
  EXPECT_EQ(data->CurMoney(), cash);
  EXPECT_EQ(data->redHeartNow(), 0);
  EXPECT_EQ(data->PromotionCount(), 1);
  EXPECT_FALSE(Pot().isPromotionOpen);
  EXPECT_FALSE(Pot().potPaid);
  EXPECT_TRUE(Panel()->m_AsDispoable) << "the automatic service resumes";
}

TEST_F(PromotionFlowTest, TheButtonWithFullHeartsDuringAnOpenPotStartsNothing) {
  ReachMainPanel();
  StartHotSale();
  CollectThreePiles();
  Click("Btn_Promotion");
  EXPECT_EQ(Pot().aiNum, 3) << "the running pot is kept";
  EXPECT_TRUE(Dialog()->IsRushing());
}

}  // namespace
}  // namespace specialtest
