// The cash-out screens drawn off-screen from a real session: the withdrawal dialog of a new
// player and, after the operator paid the withdrawal, its history (kept as PNGs).
#include "ScreensRenderFixture.h"
#include "ads/AdManager.h"
#include "data/records/DataManager.h"
#include "framework/DialogMgr.h"
#include "host/AndroidManager.h"
#include "net/client/CommHttpManager.h"

using namespace screensrender;

namespace {

engine::Node* Under(engine::Node* root, const char* name) {
  engine::Node* found = nullptr;
  if (root) {
    root->Walk([&](engine::Node& n) {
      if (!found && n.name() == name) found = &n;
    });
  }
  return found;
}

TEST_F(ScreensRenderTest, TheWithdrawalDialogAndThePaidHistoryAreDrawnWithTheirTexts) {
  ASSERT_TRUE(EnterMainPanel());
  bool earned = false;
  CommHttpManager::Instance()->GetServerReward(
      "2", 201,
      [&](bool ok, const std::string&, std::optional<wire::ServerRewardInfo> info) {
        earned = true;
        // The balance the server now holds, as the panel shows it once its flight arrives.
        auto* data = DataManager::Instance();
        if (ok && info && info->isValid && info->user_info) data->SetCurMoney(info->user_info->money);
      },
      *base::Decimal::TryParse("0.50"));
  ASSERT_TRUE(Until([&] { return earned; }));
  AndroidManager::Instance()->Login();
  ASSERT_TRUE(Until([] { return !DataManager::Instance()->UserInfo().openid.value_or("").empty(); }));

  // The dialog's interstitial chance comes from the game's random source, whose draws so far
  // depend on how fast the server answered, and a loaded interstitial would cover the dialog:
  // the picture is of the dialog, so no advert is shown.
  AdManager::Instance()->isShowAd = false;
  DialogMgr::Instance()->ShowDialog(DialogName::DialogWithDraw);
  Play(1.0);
  Draw("withdraw_dialog");
  engine::Node* dialog = engine->scene().FindNode("DialogWithDraw");
  ASSERT_NE(dialog, nullptr);
  EXPECT_GT(TextDrawnInItsBox(Under(dialog, "Text_CurrentMoney")), 20);
  EXPECT_GT(TextDrawnInItsBox(Under(dialog, "0")->Find("Toggle/Text")), 20);  // the first tier's amount
  Click("Btn_wd");
  ASSERT_TRUE(Until([] { return DataManager::Instance()->WdConfig().money_level.at(0).count == 0; }));
  Click("Btn_WdSuccess");
  Click("Btn_Close");
  Play(1.0);

  auto& store = server->gameServer().storage();
  const auto mine = store.ListWithdrawals(DataManager::Instance()->UserInfo().ID);
  ASSERT_EQ(mine.size(), 1u);
  ASSERT_EQ(store.ApproveWithdrawal(mine[0].id, mine[0].created_at + 60).status, server::TransitionStatus::changed);
  ASSERT_EQ(store.PayWithdrawal(mine[0].id, mine[0].created_at + 120).status, server::TransitionStatus::changed);

  DialogMgr::Instance()->ShowDialog(DialogName::DialogWithDrawRecord);
  ASSERT_TRUE(Until([&] {
    engine::Node* list = Under(engine->scene().FindNode("DialogWithDrawRecord"), "RecordList");
    engine::Node* first = list ? list->FindChild("0") : nullptr;
    return first && first->FindChild("Money");
  }));
  Play(1.0);
  Draw("withdraw_history");
  engine::Node* history = engine->scene().FindNode("DialogWithDrawRecord");
  ASSERT_NE(history, nullptr);
  engine::Node* row = Under(history, "RecordList")->FindChild("0");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->FindChild("Money")->GetComponent<engine::Text>()->text, "-0.30元");
  EXPECT_GT(TextDrawnInItsBox(row->FindChild("Money")), 20);
  EXPECT_GT(TextDrawnInItsBox(row->FindChild("Time")), 20);
  EXPECT_GT(TextDrawnInItsBox(row->FindChild("Name")), 20);
}

}  // namespace
