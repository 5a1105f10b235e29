// Loads every shipped table through its manager and checks the promises the game relies on.

#include <gmock/gmock.h>

#include <set>
#include <string>
#include <vector>

#include "data/AdornmentTableMgr.h"
#include "data/CustomerTableMgr.h"
#include "data/DishesTableMgr.h"
#include "data/ErrorTableMgr.h"
#include "data/MessageTableMgr.h"
#include "data/ReceptionTableMgr.h"
#include "data/ShopTableMgr.h"
#include "data/StaffTableMgr.h"
#include "data/StreetTableMgr.h"
#include "data/TaskTableMgr.h"
#include "engine/Log.h"
#include "framework/LogUtils.h"
#include "framework/Singleton.h"

namespace {

// Gathers the log lines written while tables load and fails the test if there are any, so each
// test here also checks that its tables load without complaint. The assets root is left as it is,
// which is what makes the managers read the shipped tables.
class ShippedTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Drops managers left from an earlier test, so the tables are loaded again and their messages
    // reach this test's sink.
    Common::SingletonRegistry::ResetAll();
    LogUtils::SetEnabled(true);
    engine::Log::SetSink([this](engine::LogLevel level, std::string_view text) {
      // Each level other than Debug counts as a problem.
      if (level != engine::LogLevel::Debug) mProblems.emplace_back(text);
    });
  }
  void TearDown() override {
    // Runs after the test body, so it also covers lines logged by the last lookup.
    EXPECT_THAT(mProblems, ::testing::IsEmpty());
    // The sink captures this fixture, so it must be removed before the fixture is destroyed.
    engine::Log::SetSink({});
    LogUtils::SetEnabled(false);
    Common::SingletonRegistry::ResetAll();
  }
  std::vector<std::string> mProblems;
};

// Types 1..5 with levels 1..10 each, prices rising with the level, ids unique.
template <typename Mgr, typename GetList>
void ExpectFiveTypesOfTenLevels(Mgr* mgr, GetList group, const char* table) {
  std::set<int> ids;
  for (int type = 1; type <= 5; ++type) {
    // The group getter comes in as a member function pointer because its name differs between
    // managers: GetSList in two of them and GetAList in the third.
    const auto* rows = (mgr->*group)(type);
    // A failed ASSERT in a helper leaves only the helper; the calling test goes on with the next
    // table.
    ASSERT_NE(rows, nullptr) << table;
    EXPECT_EQ(rows->size(), 10u) << table << " type " << type;
    // Starting at -1 for each type allows a first level that costs 0 but no negative price.
    int previousPrice = -1;
    for (int level = 1; level <= 10; ++level) {
      const auto* row = mgr->FindByTypeAndLevel(type, level);
      ASSERT_NE(row, nullptr) << table << " type " << type << " level " << level;
      EXPECT_GT(row->Price, previousPrice) << table << " type " << type << " level " << level;
      // The set lives outside the type loop, so an id may not repeat anywhere in the five groups.
      // The second member of the insert result is false for a repeated id.
      EXPECT_TRUE(ids.insert(row->Id).second) << table << " duplicate id " << row->Id;
      EXPECT_FALSE(row->Name.empty()) << table;
      previousPrice = row->Price;
    }
  }
  // Five types of ten levels make 50 rows. A stray row, say of type 6, would be in no group and
  // shows up only in this total.
  EXPECT_EQ(mgr->GetList().size(), 50u) << table;
}

TEST_F(ShippedTablesTest, StallsStaffAndOrnamentsHaveFiveTypesOfTenLevels) {
  ExpectFiveTypesOfTenLevels(ShopTableMgr::Instance(), &ShopTableMgr::GetSList, "ShopTable");
  ExpectFiveTypesOfTenLevels(StaffTableMgr::Instance(), &StaffTableMgr::GetSList, "StaffTable");
  ExpectFiveTypesOfTenLevels(AdornmentTableMgr::Instance(), &AdornmentTableMgr::GetAList,
                             "AdornmentTable");
}

TEST_F(ShippedTablesTest, EveryDishHasBothLevelsAndTheFirstFourAreFree) {
  auto* dishes = DishesTableMgr::Instance();
  const int count = dishes->GetDishedCount();
  EXPECT_GE(count, 12);
  // As many level 2 rows as dishes; the loop below then checks that each dish really has its own.
  EXPECT_EQ(dishes->GetLevel2List().size(), static_cast<size_t>(count));
  // Carried from dish to dish, unlike the price in the helper above, which starts again for every
  // type.
  int previousUnlock = -1;
  for (int type = 1; type <= count; ++type) {
    const auto* first = dishes->FindByTypeAndLevel(type, 1);
    const auto* second = dishes->FindByTypeAndLevel(type, 2);
    ASSERT_NE(first, nullptr) << "dish " << type;
    ASSERT_NE(second, nullptr) << "dish " << type;
    if (type <= 4) {
      EXPECT_EQ(first->Price, 0) << "dish " << type;
    }
    // Unlock prices may repeat but not fall. Equality has to be allowed because the first four are
    // all 0.
    EXPECT_GE(first->Price, previousUnlock) << "dish " << type;
    // Within one dish the second level must cost strictly more and also earn strictly more.
    EXPECT_GT(second->Price, first->Price) << "dish " << type;
    EXPECT_GT(second->Revenue, first->Revenue) << "dish " << type;
    EXPECT_GT(first->Time, 0) << "dish " << type;
    previousUnlock = first->Price;
  }
}

TEST_F(ShippedTablesTest, ReceptionLevelsOneToTenWithRisingPriceAndCap) {
  int previousPrice = -1;
  // Starting at 0 means that even level 1 must have a positive limit.
  int previousLimit = 0;
  for (int level = 1; level <= 10; ++level) {
    const auto* row = ReceptionTableMgr::Instance()->FindByLevel(level);
    ASSERT_NE(row, nullptr) << "level " << level;
    EXPECT_GT(row->Price, previousPrice) << "level " << level;
    EXPECT_GT(row->Limit, previousLimit) << "level " << level;
    previousPrice = row->Price;
    previousLimit = row->Limit;
  }
  // Ten is the last level, and a lookup beyond it gives null rather than the top row.
  EXPECT_EQ(ReceptionTableMgr::Instance()->FindByLevel(11), nullptr);
}

TEST_F(ShippedTablesTest, StreetLevelsStartAtZeroAndNeedMoreCustomersEachLevel) {
  auto* street = StreetTableMgr::Instance();
  ASSERT_NE(street->FindByLevel(1), nullptr);
  // Level 1 needs no customers, so a new street already meets it.
  EXPECT_EQ(street->FindByLevel(1)->Count, 0);
  // The level list shows rows for levels 2..16.
  int previousCount = 0;
  for (int level = 2; level <= 16; ++level) {
    const auto* row = street->FindByLevel(level);
    ASSERT_NE(row, nullptr) << "level " << level;
    // The comparison starts from level 1's count of 0, so level 2 needs at least one customer.
    EXPECT_GT(row->Count, previousCount) << "level " << level;
    EXPECT_GT(row->Reward, 0) << "level " << level;
    EXPECT_NE(row->Rid, 0) << "level " << level;
    previousCount = row->Count;
  }
}

TEST_F(ShippedTablesTest, GuideChainIsContiguousAndWalksThroughEveryTaskKind) {
  auto* tasks = TaskTableMgr::Instance();
  const int count = tasks->TableCount();
  EXPECT_GE(count, 40);
  std::set<int> kinds;
  for (int id = 1; id <= count; ++id) {
    const auto* row = tasks->FindById(id);
    ASSERT_NE(row, nullptr) << "task " << id;
    // Each id must also sit at index id - 1: task 1 is the first row of the list, and no id is
    // skipped or repeated.
    EXPECT_EQ(tasks->GetList()[static_cast<size_t>(id - 1)].Id, id);
    // These bounds reject an unknown kind but would not notice one that is never used; the set of
    // kinds takes care of that.
    EXPECT_GE(row->Type, TaskTable::TASK_SHOP_UNLOCK) << "task " << id;
    EXPECT_LE(row->Type, TaskTable::TASK_CUSTOMER_FAT) << "task " << id;
    EXPECT_GT(row->TargetValue, 0) << "task " << id;
    EXPECT_GT(row->Reward, 0) << "task " << id;
    EXPECT_FALSE(row->Desc.empty()) << "task " << id;
    kinds.insert(row->Type);
  }
  // The set holds each kind once, so its size is the number of different kinds and not of tasks.
  EXPECT_EQ(kinds.size(), 13u);
}

// A guide task whose target level does not exist can never be claimed and would end the chain.
TEST_F(ShippedTablesTest, EveryGuideTaskTargetCanBeReached) {
  for (const TaskTable& task : TaskTableMgr::Instance()->GetList()) {
    const int target = task.Target;
    const int value = task.TargetValue;
    bool reachable = true;
    switch (task.Type) {
      case TaskTable::TASK_SHOP_UNLOCK:
      case TaskTable::TASK_SHOP_UPGRADE:
        // For stalls the target is the type and the value is the level, and unlocking and
        // upgrading use the same lookup. Dishes, ornaments and staff follow the same pattern
        // below.
        reachable = ShopTableMgr::Instance()->FindByTypeAndLevel(target, value) != nullptr;
        break;
      case TaskTable::TASK_DISHES_UNLOCK:
      case TaskTable::TASK_DISHES_UPGRADE:
        reachable = DishesTableMgr::Instance()->FindByTypeAndLevel(target, value) != nullptr;
        break;
      case TaskTable::TASK_ADORNMENT_UNLOCK:
      case TaskTable::TASK_ADORNMENT_UPGRADE:
        reachable = AdornmentTableMgr::Instance()->FindByTypeAndLevel(target, value) != nullptr;
        break;
      case TaskTable::TASK_STAFF_UPGRADE:
        reachable = StaffTableMgr::Instance()->FindByTypeAndLevel(target, value) != nullptr;
        break;
      case TaskTable::TASK_RECEPTION_UPGRADE:
        // The reception has no types, so the target plays no part and the value alone is the
        // level.
        reachable = ReceptionTableMgr::Instance()->FindByLevel(value) != nullptr;
        break;
      case TaskTable::TASK_STREET_UPGRADE:
        // The table also has a row for level 16, so finding a row is not enough and the cap of 15
        // is tested separately.
        reachable = value <= 15 && StreetTableMgr::Instance()->FindByLevel(value) != nullptr;
        break;
      default:  // counters of boosts and special customers grow without limit
        break;
    }
    // The text of the row is added so that a failure names the task at fault.
    EXPECT_TRUE(reachable) << task.ToString();
  }
}

TEST_F(ShippedTablesTest, EveryCustomerGroupHasRowsAndSpecialsHaveTheirRewardTypes) {
  auto* customers = CustomerTableMgr::Instance();
  for (auto type :
       {CustomerType::Normal, CustomerType::Special, CustomerType::New, CustomerType::FreeNew}) {
    EXPECT_FALSE(customers->GetGroup(type).empty()) << static_cast<int>(type);
    for (const auto* row : customers->GetGroup(type)) {
      EXPECT_FALSE(row->Path.empty()) << row->ToString();
      // Draws take [min, max): every range must hold at least one value.
      EXPECT_LE(row->RewardMin, row->RewardMax) << row->ToString();
      EXPECT_LE(row->RevenueMin, row->RevenueMax) << row->ToString();
      EXPECT_LE(row->CustomerMin, row->CustomerMax) << row->ToString();
    }
  }
  const std::pair<CustomerId, CustomerRewardType> specials[] = {
      {CustomerId::Fatty, CustomerRewardType::Gold},
      {CustomerId::Start, CustomerRewardType::Red},
      {CustomerId::TourGuide, CustomerRewardType::Customer}};
  for (const auto& [id, rewardType] : specials) {
    int rows = 0;
    for (const auto* row : customers->GetGroup(CustomerType::Special)) {
      // Several rows may share one special id, and each of them must carry the expected reward
      // type.
      if (row->Id != static_cast<int>(id)) continue;
      ++rows;
      EXPECT_EQ(row->RewardType, static_cast<int>(rewardType)) << row->ToString();
    }
    // Without this count the loop would pass unnoticed when no row has the id.
    EXPECT_GT(rows, 0) << static_cast<int>(id);
  }
  // A served customer pays at most a few hundredths of a yuan (units of 1/10000 yuan).
  for (auto type : {CustomerType::Normal, CustomerType::FreeNew, CustomerType::New}) {
    for (const auto* row : customers->GetGroup(type)) {
      // 600 units are 0.06 yuan. The special customers are left out of this limit.
      EXPECT_LE(row->RewardMax, 600) << row->ToString();
    }
  }
}

TEST_F(ShippedTablesTest, EverySpeechBubbleGroupHasLines) {
  auto* messages = MessageTableMgr::Instance();
  for (auto type : {MsgType::Customer, MsgType::Staff, MsgType::Dirty}) {
    // An empty group would make the random pick return null, and no bubble text could be shown for
    // that type.
    EXPECT_FALSE(messages->GetGroup(type).empty()) << static_cast<int>(type);
    for (const auto* row : messages->GetGroup(type)) {
      EXPECT_FALSE(row->Message.empty());
    }
  }
}

TEST_F(ShippedTablesTest, ErrorTextTableLoads) {
  // Asks only for at least one row; the check in TearDown still fails the test if loading logged a
  // problem.
  EXPECT_FALSE(ErrorTableMgr::Instance()->ReadTable().empty());
}

}  // namespace
