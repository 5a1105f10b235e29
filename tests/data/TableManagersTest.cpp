/*
 * Checks the lookups of the table managers against small tables written by each test, where the
 * fixture supplies the folder and captures the log. The tables hold duplicates, gaps and stray
 * rows on purpose, to pin down which row wins and when a lookup gives null. A test writes its JSON
 * first and then asks the manager, which loads the table on first use.
 */
#include <gmock/gmock.h>

#include <map>
#include <string>

#include "TableFixture.h"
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

using ::testing::HasSubstr;

namespace {

// Stall 1 with levels 1..10, stall 2 with level 1 twice, a stray row of type 6.
std::string StallTable() {
  std::string text = "[";
  for (int level = 1; level <= 10; ++level) {
    // Ids run from 101 to 110, so an id tells which level was found. Each row ends with a comma,
    // and the last row appended below closes the list without one.
    text += R"({"Id": )" + std::to_string(100 + level) + R"(, "Type": 1, "Level": )" +
            std::to_string(level) + "},";
  }
  text += R"({"Id": 201, "Type": 2, "Level": 1}, {"Id": 202, "Type": 2, "Level": 1},)";
  text += R"({"Id": 601, "Type": 6, "Level": 1}])";
  return text;
}

}  // namespace

class TableManagersTest : public TableFixture {};

TEST_F(TableManagersTest, StallLookupsByTypeAndLevel) {
  WriteTable("ShopTable", StallTable());
  auto* shops = ShopTableMgr::Instance();
  ASSERT_NE(shops->FindByTypeAndLevel(1, 10), nullptr);
  // Level 10 has id 100 + 10.
  EXPECT_EQ(shops->FindByTypeAndLevel(1, 10)->Id, 110);
  EXPECT_EQ(shops->FindByTypeAndLevel(1, 11), nullptr);
  // Levels start at 1, so 0 must miss just like 11 and not wrap to another row.
  EXPECT_EQ(shops->FindByTypeAndLevel(1, 0), nullptr);
  // Two rows for one type and level: the earlier one wins.
  EXPECT_EQ(shops->FindByTypeAndLevel(2, 1)->Id, 201);
}

TEST_F(TableManagersTest, GroupListsCoverTypesOneToFiveOnly) {
  // The ornament table takes the same rows, as only Id, Type and Level matter here.
  WriteTable("AdornmentTable", StallTable());
  auto* ornaments = AdornmentTableMgr::Instance();
  // A type outside 1 to 5 gives null, while type 3, valid but without rows, gives an empty list.
  // Callers have to tell the two apart.
  EXPECT_EQ(ornaments->GetAList(0), nullptr);
  EXPECT_EQ(ornaments->GetAList(6), nullptr);
  ASSERT_NE(ornaments->GetAList(3), nullptr);
  EXPECT_TRUE(ornaments->GetAList(3)->empty());
  EXPECT_EQ(ornaments->GetAList(1)->size(), 10u);
  // The type-6 row is loaded but reachable through no group.
  EXPECT_EQ(ornaments->GetList().size(), 13u);
  // The last row of the file is also the last of the list, so 13 is made up of ten rows, two rows
  // and this one.
  EXPECT_EQ(ornaments->GetList().back().Id, 601);
  EXPECT_EQ(ornaments->FindByTypeAndLevel(6, 1), nullptr);
}

TEST_F(TableManagersTest, MissingTableGivesEmptyGroupsNotACrash) {
  auto* staff = StaffTableMgr::Instance();
  // No table was written, yet the group exists and is empty, so callers can loop over it.
  ASSERT_NE(staff->GetSList(1), nullptr);
  EXPECT_TRUE(staff->GetSList(1)->empty());
  EXPECT_EQ(staff->FindByTypeAndLevel(1, 1), nullptr);
  // Several lookups lead to a single log line, so the missing file is reported once and not on
  // each call.
  ASSERT_EQ(mProblems.size(), 1u);
  // The Chinese text says that no such table was found, followed by the path without its
  // extension.
  EXPECT_THAT(mProblems[0], HasSubstr("查无此表：  Tables/StaffTable"));
}

TEST_F(TableManagersTest, TableIsLoadedOnceAndKept) {
  WriteTable("StaffTable", StallTable());
  auto* staff = StaffTableMgr::Instance();
  EXPECT_NE(staff->FindByTypeAndLevel(1, 1), nullptr);
  RemoveTable("StaffTable");
  // Asks for another level than before, which shows that the whole table is held and not only the
  // row already found.
  EXPECT_NE(staff->FindByTypeAndLevel(1, 2), nullptr);
  EXPECT_TRUE(mProblems.empty());
}

TEST_F(TableManagersTest, DishLookupsByLevel) {
  WriteTable("DishesTable", R"([
    {"Id": 1, "Type": 1, "Level": 1}, {"Id": 2, "Type": 1, "Level": 2},
    {"Id": 3, "Type": 2, "Level": 1}, {"Id": 4, "Type": 2, "Level": 2},
    {"Id": 5, "Type": 3, "Level": 1}, {"Id": 9, "Type": 3, "Level": 3}
  ])");
  auto* dishes = DishesTableMgr::Instance();
  // Counts dishes and not rows: there are six rows but three types with a level 1.
  EXPECT_EQ(dishes->GetDishedCount(), 3);
  EXPECT_EQ(dishes->GetLevel2List().size(), 2u);
  EXPECT_EQ(dishes->FindByTypeAndLevel(2, 2)->Id, 4);
  // Dish 3 jumps from level 1 to level 3, so it adds nothing to the level 2 list either.
  EXPECT_EQ(dishes->FindByTypeAndLevel(3, 2), nullptr);
  for (int type = 1; type <= 3; ++type) {
    // Dish 3 does have a level 3 row in the file, and it is still not found: the lookup knows
    // levels 1 and 2.
    EXPECT_EQ(dishes->FindByTypeAndLevel(type, 3), nullptr) << "dish " << type;
    EXPECT_EQ(dishes->FindByTypeAndLevel(type, 0), nullptr) << "dish " << type;
  }
}

TEST_F(TableManagersTest, SpecialCustomerByIdPicksEachVariantEvenly) {
  WriteTable("CustomerTable", R"([
    {"Id": 1, "Type": 1},
    {"Id": 2003, "Type": 2, "Path": "a"}, {"Id": 2001, "Type": 2, "Path": "fat"},
    {"Id": 2003, "Type": 2, "Path": "b"}, {"Id": 2003, "Type": 2, "Path": "c"},
    {"Id": 2003, "Type": 1, "Path": "normal-with-special-id"}
  ])");
  // The variants share one id, so the draws are counted by path.
  std::map<std::string, int> seen;
  constexpr int kDraws = 3000;
  for (int i = 0; i < kDraws; ++i) {
    const CustomerTable* row = CustomerTableMgr::Instance()->FindSpecialCustomer(2003);
    ASSERT_NE(row, nullptr);
    ++seen[row->Path];
  }
  // Three paths and no more: the fourth row with id 2003 has type 1 and must not be drawn as a
  // special customer.
  ASSERT_EQ(seen.size(), 3u);
  for (const auto& [path, count] : seen) {
    // Expected 1000 each; 5 standard deviations (about 130) of slack.
    EXPECT_NEAR(count, kDraws / 3, 130) << path;
  }
  // An id without rows gives null and not some other special customer.
  EXPECT_EQ(CustomerTableMgr::Instance()->FindSpecialCustomer(2002), nullptr);
}

TEST_F(TableManagersTest, RandomPicksComeFromTheirOwnGroupAndEmptyGroupsYieldNothing) {
  WriteTable("CustomerTable",
             R"([{"Id": 1, "Type": 1}, {"Id": 3, "Type": 3}, {"Id": 9, "Type": 9}])");
  WriteTable("MessageTable", R"([{"Id": 1, "Type": 2, "Message": "要加辣吗？"}])");
  auto* customers = CustomerTableMgr::Instance();
  auto* messages = MessageTableMgr::Instance();
  // Each of these groups has a single row, so every draw must return it. The customer of type 9
  // belongs to no group and must not turn up.
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(customers->FindCustomer()->Id, 1);
    EXPECT_EQ(customers->FindNewCustomer()->Id, 3);
    EXPECT_EQ(messages->FindStaffMsg()->Message, "要加辣吗？");
  }
  // The table has no customer of type 2, and a draw from an empty group gives null.
  EXPECT_EQ(customers->FindSpecialCustomer(), nullptr);
  EXPECT_EQ(customers->FindFreeNewCustomer(), nullptr);
  EXPECT_EQ(messages->FindCustomerMsg(), nullptr);
  EXPECT_EQ(messages->FindDirtyMsg(), nullptr);
}

TEST_F(TableManagersTest, ErrorTextLookupIsExactAndWorksAsFirstUse) {
  WriteTable("ErrorCodeTable", R"([
    {"Id": 1, "Code": 1001, "Message": "Token Invalid", "Content": "登录已过期"},
    {"Id": 2, "Code": 1002, "Message": "Token Invalid", "Content": "second"}
  ])");
  // This is the first use of the manager, with no ReadTable before it, so the lookup has to load
  // the table itself.
  const ErrorCodeTable* row = ErrorTableMgr::Instance()->FindByMsg("Token Invalid");
  ASSERT_NE(row, nullptr);
  // Both rows have the same message, and the earlier one wins.
  EXPECT_EQ(row->Content, "登录已过期");
  // Another letter case or a trailing space is enough to miss.
  EXPECT_EQ(ErrorTableMgr::Instance()->FindByMsg("token invalid"), nullptr);
  EXPECT_EQ(ErrorTableMgr::Instance()->FindByMsg("Token Invalid "), nullptr);
  EXPECT_EQ(ErrorTableMgr::Instance()->ReadTable().size(), 2u);
}

TEST_F(TableManagersTest, LevelAndIdLookups) {
  WriteTable("ReceptionTable",
             R"([{"Id": 1, "Level": 1, "Limit": 3000}, {"Id": 2, "Level": 2, "Limit": 6000}])");
  WriteTable("StreetTable",
             R"([{"Id": 1, "Level": 1, "Count": 0}, {"Id": 2, "Level": 2, "Count": 30}])");
  WriteTable("TaskTable", R"([{"Id": 1, "Type": 9}, {"Id": 2, "Type": 2}, {"Id": 2, "Type": 7}])");
  EXPECT_EQ(ReceptionTableMgr::Instance()->FindByLevel(2)->Limit, 6000);
  EXPECT_EQ(ReceptionTableMgr::Instance()->FindByLevel(11), nullptr);
  EXPECT_EQ(StreetTableMgr::Instance()->FindByLevel(2)->Count, 30);
  EXPECT_EQ(StreetTableMgr::Instance()->FindByLevel(3), nullptr);
  // Counts rows and not different ids: 1, 2 and 2 make three.
  EXPECT_EQ(TaskTableMgr::Instance()->TableCount(), 3);
  // Of the two rows with id 2 the first is returned, which has type 2 and not 7.
  EXPECT_EQ(TaskTableMgr::Instance()->FindById(2)->Type, 2);
  EXPECT_EQ(TaskTableMgr::Instance()->FindById(4), nullptr);
}
