// The player-state facade: lazy lists, the unlock and upgrade rules, the counters with
// analytics, the login answer and the cash balance.

#include <fstream>

#include "RecordsFixture.h"
#include "base/JsonDump.h"
#include "data/ProfileManager.h"
#include "engine/Assets.h"

namespace clienttest {
namespace {

using DataManagerTest = RecordsFixture;

TEST_F(DataManagerTest, FreshListsAreCreatedAndSentOnce) {
  auto* data = DataManager::Instance();
  EXPECT_EQ(data->ShopList(), (std::vector<int32_t>{1, 0, 0, 0, 0}));
  // A second read must return the list that the first one created and must not start another save.
  EXPECT_EQ(data->ShopList(), (std::vector<int32_t>{1, 0, 0, 0, 0}));
  EXPECT_EQ(data->StaffList(), (std::vector<int32_t>{1, 0, 0, 0, 0}));
  EXPECT_EQ(data->AdornmentList(), (std::vector<int32_t>{0, 0, 0, 0, 0}));
  const ShopStateMap states = data->ShopNowState();
  ASSERT_EQ(states.size(), 5u);
  EXPECT_EQ(states.front().first, "1");
  EXPECT_EQ(states.back().first, "5");
  // One save in flight; the three later creations wait as one newest text.
  transport->Answer(0, Ok());
  // Request 0 went out with the first list. The staff list, adornment list and stall states were
  // created while it was unanswered, so its answer releases a single request holding all of them.
  ASSERT_EQ(transport->sent.size(), 2u);
  const auto saved = SavedRecord(1);
  EXPECT_EQ(saved["ShopList"], nlohmann::json::parse("[1,0,0,0,0]"));
  EXPECT_EQ(saved["StaffList"], nlohmann::json::parse("[1,0,0,0,0]"));
  EXPECT_EQ(saved["ShopNowState"], nlohmann::json::parse(R"({"1":0,"2":0,"3":0,"4":0,"5":0})"));
}

// With six dish types in the table the new list has six entries, of which the first four start at
// level 1 and the rest locked at 0.
TEST_F(DataManagerTest, DishesListFollowsTheDishTable) {
  const auto tables = folder / "assets";
  std::filesystem::create_directories(tables / "Tables");
  std::ofstream out(tables / "Tables" / "DishesTable.json");
  out << "[";
  for (int dish = 1; dish <= 6; ++dish) out << (dish > 1 ? "," : "") << R"({"Id":)" << 5000 + dish << R"(,"Type":)" << dish << R"(,"Level":1})";
  out << "]";
  // Closing flushes the text, so the table is complete on disk before it is read.
  out.close();
  // Set before the first DishesList call, because the list is built from the table on that call.
  engine::Assets::SetRoot(tables);
  EXPECT_EQ(DataManager::Instance()->DishesList(), (std::vector<int32_t>{1, 1, 1, 1, 0, 0}));
  // The asset root is global state, so it is cleared again for the tests that follow.
  engine::Assets::SetRoot({});
}

TEST_F(DataManagerTest, UpgradeRulesStopAtTheirMaximum) {
  auto* data = DataManager::Instance();
  // Writing through this reference bypasses the setters and queues no save, which is why sent can
  // be expected empty after the refused upgrade.
  auto& record = UserNetData::Instance()->userNetInfo();
  record.ShopList = std::vector<int32_t>{1, 10, 0, 0, 0};
  record.DishesList = std::vector<int32_t>{1, 1, 1, 1, 0, 2};
  record.StreetLevel = 14;
  record.ReceptionLevel = 10;

  EXPECT_FALSE(data->UpgradeShop(2));  // ten stall-2 rows: level 10 is the top
  // A refused upgrade must not cause a save.
  EXPECT_TRUE(transport->sent.empty());
  EXPECT_TRUE(data->UpgradeShop(3));   // locked (0) goes to 1
  EXPECT_EQ(data->ShopList()[2], 1);
  EXPECT_EQ(data->UpgradeShopCount(), 2);
  EXPECT_TRUE(data->UpgradeDishes(5));
  EXPECT_EQ(data->DishesList()[4], 1);
  // Dish 6 already stands at level 2, the top for that dish, while dish 5 above could still go
  // from 0 to 1.
  EXPECT_FALSE(data->UpgradeDishes(6));
  // The street goes from 14 to 15, and the second call is refused at that maximum.
  EXPECT_TRUE(data->UpgradeStreet());
  EXPECT_EQ(data->StreetLevel(), 15);
  EXPECT_FALSE(data->UpgradeStreet());
  EXPECT_FALSE(data->UpgradeReception());
  // Types outside the lists change nothing.
  EXPECT_FALSE(data->UpgradeShop(0));
  // Types count from 1 and the list has five entries, so 0 and 6 are the nearest values outside on
  // either side.
  EXPECT_FALSE(data->UpgradeShop(6));
  EXPECT_EQ(data->UnlockStaff(9), (std::vector<int32_t>{1, 0, 0, 0, 0}));
}

TEST_F(DataManagerTest, SetShopStateChangesOnlyKnownStalls) {
  auto* data = DataManager::Instance();
  // This first read creates the states and sends request 0; answering it leaves the line free, so
  // a later change would be sent at once and show up in sent.
  data->ShopNowState();
  transport->Answer(0, Ok());
  data->SetShopState("7", ShopState::Dirty);
  EXPECT_EQ(transport->sent.size(), 1u);
  data->SetShopState("2", ShopState::Dirty);
  ASSERT_EQ(transport->sent.size(), 2u);
  const ShopStateMap states = data->ShopNowState();
  // The map keeps insertion order and a changed stall moves to its end: stall 5 was last before,
  // now it is 2.
  EXPECT_EQ(states.back(), (std::pair<std::string, ShopState>{"2", ShopState::Dirty}));
}

// An event belongs to the exact count reached, not to being above it: 4 to 5 reports, 5 to 6 does
// not. The DNU events are added only with zero login days, and the count of 3 has none.
TEST_F(DataManagerTest, RewardedViewMilestonesReachAnalytics) {
  struct Case {
    int32_t before;
    int32_t loginDays;
    std::vector<std::string> events;  // analytics events, in order
  };
  const std::vector<Case> cases = {
      {4, 0, {"adRVshow_over5", "DNU_RV_over5"}},
      {4, 1, {"adRVshow_over5"}},
      {2, 0, {"adRVshow_over3"}},
      {29, 0, {"adRVshow_over30", "DNU_RV_over30"}},
      {34, 0, {}},
      {5, 0, {}},
  };
  for (const auto& c : cases) {
    analytics->lines.clear();
    // The attribution service is not started: its copies wait in the stored list.
    const size_t storedBefore = DotManager::Instance()->GETModels().size();
    // Set directly to one view before the count under test, without triggering any event by the
    // set-up itself.
    UserNetData::Instance()->userNetInfo().RvCount = c.before;
    DataManager::Instance()->SetGetLoginDyas(c.loginDays);
    DataManager::Instance()->AddRvCount();
    EXPECT_EQ(DataManager::Instance()->RvCount(), c.before + 1);
    std::vector<std::string> events;
    for (const auto& line : analytics->Calls("tga", "track")) events.push_back(line["name"]);
    EXPECT_EQ(events, c.events) << "from " << c.before;
    EXPECT_EQ(DotManager::Instance()->GETModels().size() - storedBefore, c.events.size()) << "from " << c.before;
  }
}

TEST_F(DataManagerTest, LoginAnswerAndCashBalance) {
  auto* data = DataManager::Instance();
  EXPECT_EQ(data->UserInfo().is_black, 1);  // nothing stored on this device

  wire::CommLoginResponse login;
  login.ID = 42;
  login.is_black = 0;
  login.money = base::Decimal::Parse("1.50");
  login.session_token = "secret-token";
  data->SetUserInfo(login);
  EXPECT_EQ(data->CurMoney().ToString(), "1.50");
  // Changes the balance in use but not the stored login answer, which is why 1.50 is back after
  // the restart below. The decimals keep their trailing zero in text and in analytics.
  data->SetCurMoney(base::Decimal::Parse("0.30"));
  EXPECT_EQ(data->CurMoney().ToString(), "0.30");
  EXPECT_EQ(base::JsonDump(analytics->Calls("tga", "user_set").back()["value"]), "0.30");

  // A new run reads the stored copy, which never holds the token.
  const std::string stored = ProfileManager::Instance()->GetString(DataManager::KEY_COMM_USER_INFO);
  EXPECT_EQ(stored.find("secret-token"), std::string::npos);
  // Restarting the world forces a read from storage. The singleton is fetched again afterwards,
  // since data was obtained from the world that has been stopped.
  StopWorld();
  StartWorld();
  EXPECT_EQ(DataManager::Instance()->UserInfo().ID, 42);
  EXPECT_EQ(DataManager::Instance()->CurMoney().ToString(), "1.50");
}

TEST_F(DataManagerTest, ConfigurationDefaultsAndStoredPayload) {
  auto* data = DataManager::Instance();
  EXPECT_EQ(data->GetConfig().paidui_number, 10);
  EXPECT_EQ(data->GetConfig().remai_config, 10);
  // The payload names one field only; the other has to keep its default of 10 and not become 0.
  data->SaveConfig(R"({"paidui_number":7})");
  EXPECT_EQ(data->GetConfig().paidui_number, 7);
  EXPECT_EQ(data->GetConfig().remai_config, 10);
}

TEST_F(DataManagerTest, StartDotCountsOpensAndLoginDays) {
  auto* data = DataManager::Instance();
  // Two earlier opens make this the third, which gives the event name sessions_3.
  UserNetData::Instance()->userNetInfo().OpenNum = 2;
  UserNetData::Instance()->userNetInfo().LastTime = base::DateTime(2026, 12, 20, 8, 0, 0);
  wire::CommLoginResponse login;
  login.created_at = 1766368800;  // 2025-12-22 10:00 local
  // The two times differ by 86400 seconds, one full day, so the login day count is 1 and day2open
  // is reported.
  login.login_at = 1766455200;    // a day later
  data->SetStartDot(login);
  EXPECT_EQ(data->GetLastTime(), base::DateTime(2026, 12, 20, 8, 0, 0));
  EXPECT_EQ(data->GetLoginDyas(), 1);
  EXPECT_EQ(UserNetData::Instance()->userNetInfo().OpenNum, 3);
  // Stored for the attribution service until its activation.
  std::vector<std::string> af;
  for (const auto& model : DotManager::Instance()->GETModels()) af.push_back(model.key);
  EXPECT_EQ(af, (std::vector<std::string>{"day2open", "sessions_3"}));
  // The stored flag is set in the same call that reports day2open.
  EXPECT_EQ(ProfileManager::Instance()->GetInt(DataManager::KEY_TWO_OPEN), 1);
}

}  // namespace
}  // namespace clienttest
