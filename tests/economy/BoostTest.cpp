// The boost dialogs and the reception dialog as a player uses them, against the embedded
// server: daily counters, the video gate (a video closed early changes nothing), cleaning a
// dirty stall so that it seats customers again, and collecting the desk.

#include "EconomyFixture.h"
#include "framework/LogicTips.h"
#include "screens/DialogAutoService.h"
#include "screens/DialogBoostBase.h"
#include "screens/DialogClearTable.h"
#include "screens/DialogReception.h"
#include "screens/DialogSolicitCustomer.h"
#include "screens/MainDialogs.h"
#include "screens/MainPanelHooks.h"
#include "screens/PanelMain.h"
#include "street/AIMgr.h"
#include "street/Customer.h"
#include "street/LeseControl.h"
#include "street/ReceptionData.h"
#include "street/Shop.h"
#include "street/ShopClick.h"
#include "street/ShopControl.h"

namespace economytest {
namespace {

// The helpers build on each other: DirtyStall1 comes first, so that nobody new sits down, then
// EmptyStall1, then OpenClearTable.
class BoostTest : public EconomyTest {
 protected:
  // Stall 1 made dirty the way the dirt effect leaves it, and stored.
  Shop* DirtyStall1() {
    Shop* shop = ShopControl::Instance()->GetShop(1);
    // The live stall and the stored record are set separately: the first changes the running
    // street, the second is what a restart reads back.
    shop->NowShopState = ShopState::Dirty;
    DataManager::Instance()->SetShopState("1", ShopState::Dirty);
    Settle();
    return shop;
  }
  // Serves stall 1's seated customers (their orders accepted, as the automatic service does)
  // until both seats are empty: a dirty stall seats nobody new.
  void EmptyStall1() {
    Shop* shop = ShopControl::Instance()->GetShop(1);
    // AutoFouction runs before each look at the seats, so orders that come up during the wait are
    // accepted too. The wait gives up after 120 seconds of game time.
    ASSERT_TRUE(RunUntil(
        [shop] {
          MainPanelHooks::Instance()->Street().AutoFouction(false);
          return !shop->LeftCustomer.IsAlive() && !shop->RightCustomer.IsAlive();
        },
        120));
  }
  DialogClearTable* OpenClearTable() {
    // Goes through the stall's own tap handler, so the dialog learns which stall it is for. The
    // result is null if no such dialog opened.
    ShopControl::Instance()->GetShop(1)->node()->GetComponent<ShopClick>()->OnPointerDown({});
    Step();
    return Dialog<DialogClearTable>(DialogName::DialogClearTable);
  }
};

TEST_F(BoostTest, The20thSolicitDeliversFifteenCustomersAndThe21stIsRefused) {
  // The count is what remains of the day's 20, so it goes from 1 to 0 below while the task count
  // goes up by one.
  DataManager::Instance()->SetTodayCollectCount(1);  // 19 used today
  Settle();
  MainDialogs::Open(DialogName::DialogSolicitCustomer);
  Step();
  auto* dialog = Dialog<DialogSolicitCustomer>(DialogName::DialogSolicitCustomer);
  ASSERT_NE(dialog, nullptr);
  const int32_t cache = AIMgr::Instance()->CustomerCache;
  const int32_t tasks = DataManager::Instance()->TaskCollectCount();
  Click(dialog->skin(), "Btn_AddCustomer");
  Step();
  EXPECT_EQ(AIMgr::Instance()->CustomerCache, cache + 15);
  EXPECT_EQ(DataManager::Instance()->TodayCollectCount(), 0);
  EXPECT_EQ(DataManager::Instance()->TaskCollectCount(), tasks + 1);
  Settle();
  EXPECT_FALSE(IsOpen(DialogName::DialogSolicitCustomer));

  MainDialogs::Open(DialogName::DialogSolicitCustomer);
  Step();
  // Looked up again because the first dialog has closed.
  dialog = Dialog<DialogSolicitCustomer>(DialogName::DialogSolicitCustomer);
  ASSERT_NE(dialog, nullptr);
  engine::Node* count = ComponentEx::SeachTrs(dialog->skin(), "Text_Count");
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->GetComponent<engine::Text>()->text, "今日剩余 <color=red>0</color> 次");
  const int32_t before = AIMgr::Instance()->CustomerCache;
  Click(dialog->skin(), "Btn_AddCustomer");
  Step();
  EXPECT_EQ(TipsShown(DialogBoostBase::kUsedUpTip), 1);
  EXPECT_EQ(AIMgr::Instance()->CustomerCache, before);
  EXPECT_TRUE(IsOpen(DialogName::DialogSolicitCustomer));
  // The refused click must not take the count below 0, also once the server has answered.
  Settle();
  EXPECT_EQ(DataManager::Instance()->TodayCollectCount(), 0) << "stored on the server";
}

TEST_F(BoostTest, TwoAutomaticServiceVideosGive1200Seconds) {
  for (int i = 0; i < 2; ++i) {
    MainDialogs::Open(DialogName::DialogAutoService);
    Step();
    auto* dialog = Dialog<DialogAutoService>(DialogName::DialogAutoService);
    ASSERT_NE(dialog, nullptr);
    Click(dialog->skin(), "Btn_AddCustomer");
    Settle();
  }
  PanelMain* panel = PanelMain::Instacne.Get();
  ASSERT_NE(panel, nullptr);
  // Each video adds 600 seconds and each pass ends with a Settle of three: 2 x 600 - 2 x 3 = 1194,
  // give or take one for the single steps.
  EXPECT_NEAR(panel->m_AsTime, 1200 - 6, 1) << "six seconds of it ran during the two openings";
  EXPECT_EQ(DataManager::Instance()->TodayAutomaticServiceCount(), 8);
}

TEST_F(BoostTest, CleaningADirtyStallThroughTheDialogSeatsCustomersAgainAndSurvivesARestart) {
  Shop* shop = DirtyStall1();
  // Emptied first, so that the -1 below comes from the dirt and not from taken seats.
  EmptyStall1();
  EXPECT_EQ(shop->GetTable(), -1);
  StartGame();  // a dirty stall stays dirty across a restart
  // StartGame destroys the old world, so the stall is fetched anew from the new one.
  shop = ShopControl::Instance()->GetShop(1);
  EXPECT_EQ(shop->NowShopState, ShopState::Dirty);
  EXPECT_TRUE(ComponentEx::SeachTrs(world->engine().scene().FindNode("LeseControl"), "1")->activeSelf());

  DialogClearTable* dialog = OpenClearTable();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->stallNumber(), 1);
  Click(dialog->skin(), "Btn_Clear");
  Step();
  Step();
  EXPECT_EQ(shop->NowShopState, ShopState::Clean);
  // Read before Settle, whose three seconds could let an arriving customer take a seat.
  EXPECT_GE(shop->GetTable(), 0) << "the stall offers its seats at the next assignment";
  EXPECT_TRUE(ShopControl::Instance()->GetPosName().has_value());
  Settle();
  EXPECT_FALSE(IsOpen(DialogName::DialogClearTable));
  ASSERT_TRUE(RunUntil([shop] { return shop->LeftCustomer.IsAlive() || shop->RightCustomer.IsAlive(); }, 60))
      << "a customer is seated there again";

  StartGame();
  EXPECT_EQ(ShopControl::Instance()->GetShop(1)->NowShopState, ShopState::Clean) << "clean after a restart";
}

TEST_F(BoostTest, AVideoClosedEarlyChangesNothingAndAFinishedOneCleans) {
  Shop* shop = DirtyStall1();
  EmptyStall1();
  // Installed after the last StartGame, which would switch the adverts off again, and before the
  // click that asks for a video.
  auto videos = UseTestVideos();
  DialogClearTable* dialog = OpenClearTable();
  ASSERT_NE(dialog, nullptr);
  Click(dialog->skin(), "Btn_Clear");
  Step();
  // The click has only asked for the video; the stall waits for its outcome.
  ASSERT_EQ(videos->video->shown, std::vector<RewardLocation>{RewardLocation::Clean_Shop});
  videos->video->CloseEarly();
  Settle();
  EXPECT_EQ(shop->NowShopState, ShopState::Dirty);
  EXPECT_TRUE(IsOpen(DialogName::DialogClearTable)) << "the dialog stays open";

  // The same dialog is still open, so its pointer is used again; this time the reward comes before
  // the close.
  Click(dialog->skin(), "Btn_Clear");
  Step();
  videos->video->Finish();
  Settle();
  EXPECT_EQ(shop->NowShopState, ShopState::Clean);
  EXPECT_FALSE(IsOpen(DialogName::DialogClearTable));
}

TEST_F(BoostTest, TheDeskPaysItsTotalOnceOrTwiceAfterAVideoAndClearsIt) {
  // The plain button pays the desk's 300; the video button pays 2 x 300 = 600.
  struct Case {
    const char* button;
    int64_t gold;
  };
  for (const Case c : {Case{"Btn_Reward", 300}, Case{"Btn_RvReward", 600}}) {
    SCOPED_TRACE(c.button);
    // Filled again on each pass, since the pass before emptied the desk. Gold and revenue are
    // reread because that pass raised them.
    ReceptionData::SetTimeReward(300);
    const int64_t gold = DataManager::Instance()->Gold();
    const int32_t today = DataManager::Instance()->TodayTotalRevenue();
    ReceptionData::InitCoefficient(0, 3000);  // no ticks while the test looks
    MainDialogs::Open(DialogName::DialogReception);
    Step();
    auto* dialog = Dialog<DialogReception>(DialogName::DialogReception);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ComponentEx::SeachTrs(dialog->skin(), "RewardText")->GetComponent<engine::Text>()->text, "+300");
    Click(dialog->skin(), c.button);
    Settle();
    EXPECT_EQ(DataManager::Instance()->Gold(), gold + c.gold);
    EXPECT_EQ(DataManager::Instance()->TodayTotalRevenue(), today + c.gold);
    EXPECT_EQ(ReceptionData::GetTimeReward(), 0);
    EXPECT_FALSE(IsOpen(DialogName::DialogReception));
  }
  // The last pass left the desk at 0, so this press must bring up the tip that there is nothing to
  // collect.
  MainDialogs::Open(DialogName::DialogReception);
  Step();
  Click(Dialog<DialogReception>(DialogName::DialogReception)->skin(), "Btn_Reward");
  Step();
  EXPECT_EQ(TipsShown(DialogReception::kNothingTip), 1);
}

TEST_F(BoostTest, AnInvestmentVideoAddsExactly3000Gold) {
  const int64_t gold = DataManager::Instance()->Gold();
  MainDialogs::Open(DialogName::DialogInvestment);
  Step();
  // Fetched as the base class, which is enough to reach the skin. The video is granted at once,
  // and Settle then lets the gold arrive.
  Click(Dialog<DialogBoostBase>(DialogName::DialogInvestment)->skin(), "Btn_RvReward");
  Settle();
  EXPECT_EQ(DataManager::Instance()->Gold(), gold + 3000);
}

}  // namespace
}  // namespace economytest
