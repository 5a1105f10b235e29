// The withdrawal dialog against the embedded server and its development WeChat service: a new
// player with cash is sent to the WeChat login first, withdraws the first tier once however
// often the button is tapped, and finds it in the history once the operator has paid it.
#include "StartupFixture.h"
#include "cashout/DialogWithDraw.h"
#include "data/records/DataManager.h"
#include "engine/Text.h"
#include "framework/DialogMgr.h"
#include "framework/StandIns.h"
#include "framework/ViewRegistry.h"
#include "net/client/CommHttpManager.h"

namespace startuptest {
namespace {

class WithdrawDialogTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    StartGame();
    ASSERT_TRUE(PumpUntil([this] { return PromptShown(); }));
    Click("Btn_Go");
    ASSERT_TRUE(PumpUntil([this] { return MainPanelShown(); }));
  }

  // Cash the way the street earns it: a money pile claimed from the server.
  void Earn(const char* yuan) {
    bool answered = false;
    CommHttpManager::Instance()->GetServerReward(
        "2", 201,
        [&](bool ok, const std::string&, std::optional<wire::ServerRewardInfo> info) {
          answered = true;
          // The balance the server now holds, as the panel shows it once its flight arrives.
          auto* data = DataManager::Instance();
          if (ok && info && info->isValid && info->user_info) data->SetCurMoney(info->user_info->money);
        },
        *base::Decimal::TryParse(yuan));
    ASSERT_TRUE(PumpUntil([&] { return answered; }));
  }

  DialogWithDraw* Dialog() const {
    return dynamic_cast<DialogWithDraw*>(DialogMgr::Instance()->Find(DialogName::DialogWithDraw));
  }
  std::string TextOf(const char* name) const {
    engine::Node* n = engine->scene().FindNode(name);
    auto* text = n ? n->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : "<none>";
  }
  std::vector<server::Withdrawal> ServerWithdrawals() {
    return server->gameServer().storage().ListWithdrawals(DataManager::Instance()->UserInfo().ID);
  }
  int Reasons(const char* key) const {
    int n = 0;
    for (const auto& line : analytics->Calls("tga", "track")) {
      if (line.value("name", "") == "withdraw_no_reason" && line.contains("properties") && line["properties"].contains(key)) ++n;
    }
    return n;
  }
};

TEST_F(WithdrawDialogTest, ANewPlayerBindsWeChatWithdrawsTheFirstTierOnceAndSeesItPaid) {
  Earn("0.50");
  DialogMgr::Instance()->ShowDialog(DialogName::DialogWithDraw);
  ASSERT_TRUE(PumpUntil([this] { return Dialog() != nullptr; }));
  EXPECT_EQ(TextOf("Text_CurrentMoney"), "0.50元");
  EXPECT_EQ(TextOf("Text_SCurrent"), "5000");
  ASSERT_NE(engine->scene().FindNode("0"), nullptr);  // the first tier's row

  // Not bound: the login starts (approved at once without a window) and nothing is sent.
  Click("Btn_wd");
  EXPECT_EQ(Reasons("reason_1"), 1);
  ASSERT_TRUE(PumpUntil([] { return !DataManager::Instance()->UserInfo().openid.value_or("").empty(); }));
  EXPECT_TRUE(ServerWithdrawals().empty());

  // Two taps while the request is in flight make one withdrawal.
  Click("Btn_wd");
  EXPECT_TRUE(Dialog()->RequestInFlight());
  Dialog()->Wd();
  ASSERT_TRUE(PumpUntil([this] { return !Dialog()->RequestInFlight(); }));
  ASSERT_EQ(ServerWithdrawals().size(), 1u);
  EXPECT_EQ(ServerWithdrawals()[0].units, 3000);
  EXPECT_EQ(DataManager::Instance()->CurMoney().ToString(), "0.20");
  EXPECT_EQ(TextOf("Tx_SuccessMoney"), "0.30元");
  EXPECT_TRUE(engine->scene().FindNode("TxSuccessContent")->activeSelf());
  EXPECT_EQ(DataManager::Instance()->WdConfig().money_level.at(0).count, 0);
  PumpUntil([] { return false; }, 0.05);  // the retired row goes at the end of the frame
  EXPECT_EQ(Dialog()->Container()->Items().size(), 3u);
  EXPECT_TRUE(Sent("withdraw_success"));

  // The operator pays it; the history lists it.
  const auto id = ServerWithdrawals()[0].id;
  ASSERT_EQ(server->gameServer().storage().ApproveWithdrawal(id, kServerStart + 30).status,
            server::TransitionStatus::changed);
  ASSERT_EQ(server->gameServer().storage().PayWithdrawal(id, kServerStart + 60).status, server::TransitionStatus::changed);
  DialogMgr::Instance()->ShowDialog(DialogName::DialogWithDrawRecord);
  ASSERT_TRUE(PumpUntil([this] { return engine->scene().FindNode("RecordEmpty") != nullptr || TextOf("Money") != "<none>"; }));
  ASSERT_TRUE(PumpUntil([this] { return TextOf("Money") != "<none>"; }));
  EXPECT_EQ(TextOf("Money"), "-0.30元");
  EXPECT_EQ(TextOf("Name"), DataManager::Instance()->UserInfo().name.value_or("?"));
}

TEST_F(WithdrawDialogTest, TheCashOutDialogsAreTheRealOnesNoLongerListedAsStandIns) {
  for (const char* name : {"DialogWithDraw", "DialogWithDrawGo", "DialogWithDrawRecord"}) {
    EXPECT_FALSE(StandIns::Has(std::string(StandIns::kDialogPrefix) + name)) << name;
    EXPECT_TRUE(ViewRegistry::HasDialog(DialogNameFromText(name))) << name;
  }
}

TEST_F(WithdrawDialogTest, ALocalRefusalSendsNothingAndTheServersRefusalShowsItsText) {
  Earn("0.20");
  DialogMgr::Instance()->ShowDialog(DialogName::DialogWithDraw);
  ASSERT_TRUE(PumpUntil([this] { return Dialog() != nullptr; }));
  Click("Btn_wd");  // starts the login
  ASSERT_TRUE(PumpUntil([] { return !DataManager::Instance()->UserInfo().openid.value_or("").empty(); }));
  Click("Btn_wd");  // 0.20 < 0.30
  EXPECT_EQ(Reasons("reason_2"), 1);
  EXPECT_FALSE(Dialog()->RequestInFlight());

  // The player's copy says the balance is enough; the server knows better.
  DataManager::Instance()->SetCurMoney(*base::Decimal::TryParse("5"));
  Click("Btn_wd");
  ASSERT_TRUE(Dialog()->RequestInFlight());
  ASSERT_TRUE(PumpUntil([this] { return !Dialog()->RequestInFlight(); }));
  EXPECT_TRUE(ServerWithdrawals().empty());
  EXPECT_TRUE(Sent("withdraw_failed"));
  EXPECT_EQ(DataManager::Instance()->WdConfig().money_level.at(0).count, 1);
}

}  // namespace
}  // namespace startuptest
