// The street's player state bound to DataManager and the local preferences.

#include "data/ProfileManager.h"
#include "records/RecordsFixture.h"
#include "street/StreetHooks.h"
#include "street/records/DataManagerStreetState.h"
#include "street/records/RecordsStreetPanel.h"

namespace clienttest {
namespace {

using StreetRecordsTest = RecordsFixture;

TEST_F(StreetRecordsTest, ServedCustomersAndDirtReachTheMainRecord) {
  DataManagerStreetState state;
  state.AddServedCustomer();
  state.SetShopState("3", ShopState::Dirty);
  EXPECT_EQ(DataManager::Instance()->CustomerCount(), 1);
  EXPECT_EQ(DataManager::Instance()->TodayCustomerCount(), 1);
  EXPECT_EQ(state.GetShopState("3"), ShopState::Dirty);
  // A stall with no stored entry reads as clean.
  EXPECT_EQ(state.GetShopState("9"), ShopState::Clean);
  // One save in flight; the later changes go as one newest text once it is answered.
  ASSERT_FALSE(transport->sent.empty());
  transport->Answer(0, Ok());
  // The last text sent is the one to read: the first save left before the dirt was set, so it
  // could not hold both changes. Dirty is stored as the number 1.
  const auto saved = SavedRecord(transport->sent.size() - 1);
  EXPECT_EQ(saved["CustomerCount"], 1);
  EXPECT_EQ(saved["ShopNowState"]["3"], 1);
}

TEST_F(StreetRecordsTest, TheConfigurationAndTheDeskTotalComeFromThePreferences) {
  DataManagerStreetState state;
  // With no configuration saved yet, the bean's own defaults come through.
  EXPECT_EQ(state.Config().paidui_number, wire::CommConfigBean{}.paidui_number);
  // The state object exists before this save, so the values below show that Config reads the
  // preferences when called and keeps no copy from its construction.
  DataManager::Instance()->SaveConfig(R"({"paidui_number":4,"xianguang_number":2,"worker_wordJiange":{"min":3,"max":6}})");
  const StreetConfig config = state.Config();
  EXPECT_EQ(config.paidui_number, 4);
  EXPECT_EQ(config.xianguang_number, 2);
  EXPECT_EQ(config.worker_wordJiange.max, 6);
  // Nothing stored is an empty optional, which callers can tell apart from a stored total of 0.
  EXPECT_FALSE(state.StoredTimeReward());
  state.StoreTimeReward(321);
  EXPECT_EQ(ProfileManager::Instance()->GetInt(ProfileManager::SAVA_TIME_REWARD), 321);
  EXPECT_EQ(state.StoredTimeReward(), 321);
}

TEST_F(StreetRecordsTest, SavingAllRecordsReportsBackWhenTheServerAnswers) {
  RecordsStreetPanel panel;
  bool answered = false;
  panel.SaveAllRecords([&] { answered = true; });
  ASSERT_EQ(transport->sent.size(), 1u);
  // Sending is not enough: the callback waits for the server's answer.
  EXPECT_FALSE(answered);
  transport->Answer(0, Ok());
  EXPECT_TRUE(answered);
}

}  // namespace
}  // namespace clienttest
