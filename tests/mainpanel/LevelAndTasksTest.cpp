// The street level-up check and the claimable-task badge.

#include "MainPanelFixture.h"

namespace mainpaneltest {
namespace {

// Shipped street levels: level 2 at 30 customers, 3 at 80, 4 at 160.
TEST_F(MainPanelTest, StreetLevelsUpWhenTheCustomerCountReachesTheNextLevel) {
  // One row per situation. `progress` is the customer count over what the level after `levelAfter`
  // needs: 15/30 gives 50.0%, and 90/160 is 56.25%, shown as 56.2%. The open-promotion row
  // differs: it stays at 100% although 30/80 would be 37.5%.
  struct Case {
    int32_t level;
    int32_t customers;
    bool promotionOpen;
    int32_t levelAfter;
    int32_t rewardsAfter;
    const char* progress;
  };
  const Case cases[] = {
      {1, 15, false, 1, 0, "50.0%"},
      {1, 30, false, 2, 1, "37.5%"},  // exactly the next level's count: 100 %, then level 2 at 30/80
      {1, 90, false, 3, 2, "56.2%"},  // one count covers two levels
      {1, 30, true, 2, 0, "100%"},    // an open promotion levels up without a reward
      {15, 99999, false, 15, 0, "100%"},  // the last level: nothing left to reach
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << ", customers " << c.customers);
    // The level and reward count change the record, so each row starts from a new world and
    // repeats the set-up.
    StopWorld();
    StartWorld();
    engine->scene().CreateRoot("Canvas")->rect().sizeDelta = {720, 1280};
    MainPanelHooks::Instance()->SetStreet(street);
    BindStreetState();
    // The flag and the record must be in place before Open, because opening the panel already runs
    // the level check.
    Pot().isPromotionOpen = c.promotionOpen;
    auto& record = UserNetData::Instance()->userNetInfo();
    record.IsGuide = true;
    record.StreetLevel = c.level;
    record.CustomerCount = c.customers;
    record.StreetUpCanGetRewardCount = 0;
    PanelMain* panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(DataManager::Instance()->StreetLevel(), c.levelAfter);
    EXPECT_EQ(DataManager::Instance()->GetStreetUpCanGetRewardCount(), c.rewardsAfter);
    EXPECT_EQ(TextOf(panel->m_StreetLevelText), std::to_string(c.levelAfter));
    EXPECT_EQ(TextOf(panel->StreetUpProgress), c.progress);
  }
}

TEST_F(MainPanelTest, ARefreshMessageRechecksTheLevel) {
  auto& record = UserNetData::Instance()->userNetInfo();
  record.StreetLevel = 2;
  // One customer short of level 3: 79/80 is 98.75%, shown as 98.8%.
  record.CustomerCount = 79;
  PanelMain* panel = Open();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(TextOf(panel->StreetUpProgress), "98.8%");
  // `record` refers to the live record, but writing to it does not trigger the check; the message
  // does.
  record.CustomerCount = 80;
  Send("MSG_REFRESH_STREET");
  EXPECT_EQ(DataManager::Instance()->StreetLevel(), 3);
  EXPECT_EQ(DataManager::Instance()->GetStreetUpCanGetRewardCount(), 1);
}

TEST_F(MainPanelTest, ClaimableTasksLeaveOutDailyTasksFourAndFive) {
  // Each entry holds the id, whether it was claimed, the count and the target. Task 1 is claimed
  // and task 2 is short at 4 of 5. Tasks 4 and 5 have reached their targets and would make the
  // badge 5 if they counted.
  tasks->daily = {
      {0, false, 5, 5}, {1, true, 5, 5}, {2, false, 4, 5}, {3, false, 9, 5}, {4, false, 6, 6}, {5, false, 1, 1}};
  // Only achievement 0 counts: 1 stands at 10 of 100 and 2 is already claimed.
  tasks->achievements = {{0, false, 20, 20}, {1, false, 10, 100}, {2, true, 80, 80}};
  PanelMain* panel = Open();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(TextOf(panel->TaskCompleteCount), "3");  // daily 0 and 3, achievement 0
  EXPECT_TRUE(Shown(panel->TaskImgGTH));
  // Repeats the check with nothing changed, since a list that only grew would now hold id 0 twice.
  Send("MSG_CHECKTASK_COMPLETE");
  EXPECT_EQ(PanelMain::AchievementTipList, (std::vector<int32_t>{0})) << "an id is listed once";

  // With no tasks at all the badge must go back to 0 and hide, not keep its last state.
  tasks->daily.clear();
  tasks->achievements.clear();
  Send("MSG_CHECKTASK_COMPLETE");
  EXPECT_EQ(TextOf(panel->TaskCompleteCount), "0");
  EXPECT_FALSE(Shown(panel->TaskImgGTH));
}

}  // namespace
}  // namespace mainpaneltest
