// Daily tasks, achievements and the guide-task chain over the player's records: what each
// row shows, when it can be claimed, and what a claim pays and changes.

#include <gtest/gtest.h>

#include "ads/AdManager.h"
#include "data/TaskTableMgr.h"
#include "framework/MsgDispatcher.h"
#include "framework/MsgReward.h"
#include "progression/TaskManager.h"
#include "records/RecordsFixture.h"

namespace {

// Writes down the rewards the tasks send to the main panel.
class Payments : public IMsgReceiver {
 public:
  // REFRESH_REVENUE has its amount in the second argument, while REFRESH_REWAED has a MsgReward in
  // the first, from which only the id is kept.
  Payments() {
    MsgDispatcher::RegisterMsg(this, "REFRESH_REVENUE", MsgCallback([this](const MsgArgs& a) { gold.push_back(a[1].As<int32_t>()); }));
    MsgDispatcher::RegisterMsg(this, "REFRESH_REWAED", MsgCallback([this](const MsgArgs& a) {
                                 redBags.push_back(a[0].As<MsgReward>().ID());
                               }));
  }
  std::vector<int32_t> gold, redBags;
};

class TaskManagerTest : public clienttest::RecordsFixture {
 protected:
  // The singletons are fetched after the base set-up, and TearDown drops the receiver before the
  // base tears its world down.
  void SetUp() override {
    RecordsFixture::SetUp();
    data = DataManager::Instance();
    tasks = TaskManager::Instance();
    payments = std::make_unique<Payments>();
  }
  void TearDown() override {
    payments.reset();
    RecordsFixture::TearDown();
  }
  DataManager* data = nullptr;
  TaskManager* tasks = nullptr;
  std::unique_ptr<Payments> payments;
};

TEST_F(TaskManagerTest, SolicitTaskCountsTheUsesTakenFromTheDailyTwenty) {
  // The record holds the uses left, not those made: 17 left of 20 means 3 used, which is short of
  // the 5 required.
  data->SetTodayCollectCount(17);
  TaskData row = tasks->GetEveryDayTaskInfo(3);
  EXPECT_EQ(row.currentValue, 3);
  EXPECT_EQ(row.maxValue, 5);
  EXPECT_EQ(tasks->DailyStatus(row), TaskStatus::todo);
  EXPECT_FALSE(tasks->ClaimDaily(3));

  // 15 left means 5 used, exactly the target, so the limit itself counts as met.
  data->SetTodayCollectCount(15);
  // The row is fetched anew each time because the TaskData taken earlier is a snapshot and would
  // still show 3.
  EXPECT_EQ(tasks->DailyStatus(tasks->GetEveryDayTaskInfo(3)), TaskStatus::done);
  EXPECT_TRUE(tasks->ClaimDaily(3));
  EXPECT_EQ(payments->gold, std::vector<int32_t>{3600});
  EXPECT_EQ(tasks->DailyStatus(tasks->GetEveryDayTaskInfo(3)), TaskStatus::complete);
  // The refused claim must also leave the records as they are; the status above already reads
  // complete.
  EXPECT_FALSE(tasks->ClaimDaily(3)) << "a taken reward is not paid twice";
}

TEST_F(TaskManagerTest, TheAllTasksRedEnvelopeAfterTheOtherFive) {
  EXPECT_EQ(tasks->DailyStatus(tasks->GetEveryDayTaskInfo(4)), TaskStatus::todo);
  // The flags are in task order and index 4 is this task itself. Here index 5 is still open, so
  // the envelope stays locked.
  data->SetEveryDayTaskIsComplete({true, true, true, true, false, false});
  EXPECT_EQ(tasks->DailyStatus(tasks->GetEveryDayTaskInfo(4)), TaskStatus::todo);
  data->SetEveryDayTaskIsComplete({true, true, true, true, false, true});
  // True although the flag at index 4 is false: the task does not wait for its own completion.
  EXPECT_TRUE(tasks->TaskIsAllComplete());
  EXPECT_EQ(tasks->DailyStatus(tasks->GetEveryDayTaskInfo(4)), TaskStatus::done);
  EXPECT_TRUE(tasks->ClaimDaily(4));
  EXPECT_EQ(payments->redBags, std::vector<int32_t>{801});
  // Claiming sets the last open flag, index 4, so all six are true.
  for (bool flag : data->EveryDayTaskIsComplete()) EXPECT_TRUE(flag);
}

TEST_F(TaskManagerTest, TheVideoTaskPaysTenTimesADayThenIsComplete) {
  AdManager::Instance()->isShowAd = false;  // rewarded actions are granted at once
  for (int i = 0; i < 10; ++i) {
    // The row can be claimed before any view is counted, since the claim itself performs the
    // rewarded action. The assertion stops the test at the first round that is not claimable.
    ASSERT_EQ(tasks->DailyStatus(tasks->GetEveryDayTaskInfo(5)), TaskStatus::done) << i;
    EXPECT_TRUE(tasks->ClaimDaily(5));
  }
  EXPECT_EQ(data->TodayRvCount(), 10);
  // Ten separate payments of 5000, one for each claim, and not one sum.
  EXPECT_EQ(payments->gold, std::vector<int32_t>(10, 5000));
  EXPECT_EQ(tasks->DailyStatus(tasks->GetEveryDayTaskInfo(5)), TaskStatus::complete);
  EXPECT_FALSE(tasks->ClaimDaily(5));
}

TEST_F(TaskManagerTest, TheVideoAchievementRisesTo40And60AndStaysCompleteAt60) {
  for (int views : {20, 40, 60}) {
    // Each stage is tried from just below: 19 views leave the first target of 20 open and 20 meet
    // it. The claim then raises the target, so 39 is again too few for 40.
    data->SetRvCount(views - 1);
    EXPECT_EQ(tasks->AchievementStatus(tasks->GetAchievementTaskInfo(0)), TaskStatus::todo) << views;
    data->SetRvCount(views);
    const TaskData row = tasks->GetAchievementTaskInfo(0);
    // The name is built from the current target, so it changes with every stage.
    EXPECT_EQ(row.taskName, "累计观看视频" + std::to_string(views) + "次");
    EXPECT_TRUE(tasks->ClaimAchievement(0)) << views;
  }
  EXPECT_EQ(payments->redBags, (std::vector<int32_t>{802, 802, 802}));
  // Far more views than the last target must not open a further stage.
  data->SetRvCount(100);
  const TaskData done = tasks->GetAchievementTaskInfo(0);
  EXPECT_EQ(done.maxValue, 60);
  EXPECT_EQ(tasks->AchievementStatus(done), TaskStatus::complete);
  EXPECT_FALSE(tasks->ClaimAchievement(0));
}

TEST_F(TaskManagerTest, TheGuideChainStartsAtItsFirstRowAndEndsAfterTheLast) {
  const int rows = TaskTableMgr::Instance()->TableCount();
  ASSERT_GT(rows, 0);
  data->SetTaskStep(0);
  const TaskTable* first = tasks->CurrentGuideTask();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Id, 1) << "a step below 1 is the first row";

  // The first step past the table has no row; the lookup gives null and the claim has to refuse
  // it.
  data->SetTaskStep(rows + 1);
  EXPECT_EQ(tasks->CurrentGuideTask(), nullptr);
  EXPECT_FALSE(tasks->ClaimGuideTask());
}

TEST_F(TaskManagerTest, AGuideTaskIsClaimedOnceItsTargetIsMet) {
  // A street-level row of the shipped chain (or any row whose progress can be set here).
  const auto& list = TaskTableMgr::Instance()->GetList();
  // Stays null if neither kind is in the table, which the assertion below catches. It points into
  // the manager's list, because row is a reference, and so remains valid after the loop.
  const TaskTable* street = nullptr;
  for (const auto& row : list)
    if (row.Type == TaskTable::TASK_STREET_UPGRADE || row.Type == TaskTable::TASK_COLLECT) {
      street = &row;
      break;
    }
  ASSERT_NE(street, nullptr);
  data->SetTaskStep(street->Id);
  // On fresh records the progress is still below the target, so the claim pays nothing and leaves
  // the step alone.
  EXPECT_FALSE(tasks->ClaimGuideTask());
  // The two kinds read their progress from different counters, so the one that belongs to the row
  // found is set to its target.
  if (street->Type == TaskTable::TASK_STREET_UPGRADE) data->SetStreetLevel(street->TargetValue);
  else data->SetTaskCollectCount(street->TargetValue);
  EXPECT_TRUE(tasks->ClaimGuideTask());
  // A claim moves the chain on by one Id and pays the row's own reward once.
  EXPECT_EQ(data->TaskStep(), street->Id + 1);
  EXPECT_EQ(payments->gold, std::vector<int32_t>{street->Reward});
}

}  // namespace
