/*
 * Writes small JSON files through the fixture, loads them as typed rows through TableMgr and
 * checks what comes back. A good file gives an optional holding the rows; a bad or absent one
 * gives an empty optional and exactly one message in mProblems, which the fixture shares with the
 * tests. Where a file is needed it is written before the load. The malformed inputs run through
 * one parameterised test, with a row of data per case.
 */
#include <gmock/gmock.h>

#include "TableFixture.h"
#include "data/ShopTable.h"
#include "data/StaffTable.h"
#include "data/TableMgr.h"

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class TableMgrTest : public TableFixture {};

TEST_F(TableMgrTest, MissingTableLogsItsPathAndYieldsNothing) {
  EXPECT_FALSE(TableMgr::Instance()->LoadTable<ShopTable>().has_value());
  ASSERT_EQ(mProblems.size(), 1u);
  EXPECT_THAT(mProblems[0], HasSubstr("查无此表：  Tables/ShopTable"));
}

TEST_F(TableMgrTest, KeysMatchWithoutCaseUnknownKeysIgnoredMissingKeysDefault) {
  WriteTable("ShopTable", R"([
    {"id": 7, "TYPE": 2, "level": 3, "price": 1500, "name": "烧烤摊", "Colour": "red"},
    {"Id": 8, "Type": 2}
  ])");
  const auto rows = TableMgr::Instance()->LoadTable<ShopTable>();
  ASSERT_TRUE(rows.has_value());
  ASSERT_EQ(rows->size(), 2u);
  const ShopTable& first = (*rows)[0];
  EXPECT_EQ(first.Id, 7);
  EXPECT_EQ(first.Type, 2);
  EXPECT_EQ(first.Level, 3);
  EXPECT_EQ(first.Price, 1500);
  EXPECT_EQ(first.Name, "烧烤摊");
  EXPECT_EQ(first.Revenue, 0);
  EXPECT_EQ(first.Desc, "");
  EXPECT_EQ((*rows)[1].Id, 8);
  EXPECT_EQ((*rows)[1].Level, 0);
  // Neither the unknown "Colour" nor the columns absent from a row count as problems.
  EXPECT_TRUE(mProblems.empty());
}

TEST_F(TableMgrTest, RowsKeepFileOrder) {
  WriteTable("ShopTable", R"([{"Id": 30}, {"Id": 10}, {"Id": 20}])");
  const auto rows = TableMgr::Instance()->LoadTable<ShopTable>();
  ASSERT_TRUE(rows.has_value());
  std::vector<int> ids;
  for (const auto& row : *rows) ids.push_back(row.Id);
  EXPECT_THAT(ids, ElementsAre(30, 10, 20));
}

TEST_F(TableMgrTest, FractionalColumnTakesIntegersAndFractions) {
  WriteTable("StaffTable", R"([{"Id": 1, "Buff": 0.15}, {"Id": 2, "Buff": 1}])");
  const auto rows = TableMgr::Instance()->LoadTable<StaffTable>();
  ASSERT_TRUE(rows.has_value());
  EXPECT_DOUBLE_EQ((*rows)[0].Buff, 0.15);
  EXPECT_DOUBLE_EQ((*rows)[1].Buff, 1.0);
}

struct BadTableCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* label;
  const char* text;
  const char* expectedDetail;
};

class TableMgrBadFileTest : public TableMgrTest,
                            public ::testing::WithParamInterface<BadTableCase> {};

TEST_P(TableMgrBadFileTest, IsReportedWithPathAndDetailAndYieldsNothing) {
  WriteTable("ShopTable", GetParam().text);
  EXPECT_FALSE(TableMgr::Instance()->LoadTable<ShopTable>().has_value());
  ASSERT_EQ(mProblems.size(), 1u);
  EXPECT_THAT(mProblems[0],
              AllOf(HasSubstr("Tables/ShopTable"), HasSubstr(GetParam().expectedDetail)));
}

// Positions count from 1, rows from 0. The truncated text ends after nine characters of its third
// line, so the error is at column 10; in the trailing-comma text the unexpected brace is the 11th
// character. Row 1 is the second element, the bare 5. 3000000000 is past 2147483647, the largest
// signed 32-bit integer.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableMgrBadFileTest,
    ::testing::Values(
        BadTableCase{"TruncatedArray", "[\n  {\"Id\": 1},\n  {\"Id\": ", "line 3, column 10"},
        BadTableCase{"TrailingComma", "[{\"Id\": 1,}]", "line 1, column 11"},
        BadTableCase{"Empty", "", "line 1, column 1"},
        BadTableCase{"NotAnArray", "{\"Id\": 1}", "not a JSON array"},
        BadTableCase{"RowNotAnObject", "[{\"Id\": 1}, 5]", "row 1 is not a JSON object"},
        BadTableCase{"TextInNumberColumn", "[{\"Price\": \"100\"}]", "\"Price\""},
        BadTableCase{"FractionInIntegerColumn", "[{\"Level\": 1.5}]", "\"Level\""},
        BadTableCase{"IntegerOutOfRange", "[{\"Price\": 3000000000}]", "\"Price\""},
        BadTableCase{"NumberInTextColumn", "[{\"Name\": 12}]", "\"Name\""}),
    [](const ::testing::TestParamInfo<BadTableCase>& param) {
      return std::string(param.param.label);
    });

TEST_F(TableMgrTest, LoadJsonReadsOneObject) {
  // One object at the top level, the shape LoadTable refuses as not an array.
  WriteTable("ShopTable", R"({"Id": 3, "Level": 4})");
  const auto row = TableMgr::Instance()->LoadJson<ShopTable>();
  ASSERT_TRUE(row.has_value());
  EXPECT_EQ(row->Id, 3);
  EXPECT_EQ(row->Level, 4);
}

TEST_F(TableMgrTest, TextFormIsTheRowAsJsonWithEveryColumn) {
  WriteTable("ShopTable", R"([{"id": 5, "Level": 2, "Name": "面馆"}])");
  const auto rows = TableMgr::Instance()->LoadTable<ShopTable>();
  ASSERT_TRUE(rows.has_value());
  // Parsed back rather than compared as text, so key order and spacing do not matter.
  const auto parsed = nlohmann::json::parse((*rows)[0].ToString());
  EXPECT_EQ(parsed.at("Id"), 5);
  EXPECT_EQ(parsed.at("Level"), 2);
  EXPECT_EQ(parsed.at("Name"), "面馆");
  // The file gave three columns; equal counts show that the others are written too.
  EXPECT_EQ(parsed.size(), ShopTable::Fields().size());
}
