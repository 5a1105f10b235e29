// The street level list: which rows are taken, due or still ahead, from the two counters
// and the customers served.

#include <gtest/gtest.h>

#include "progression/StreetUpRows.h"
#include "records/RecordsFixture.h"

namespace {

class StreetUpRowsTest : public clienttest::RecordsFixture {};

TEST_F(StreetUpRowsTest, ANewPlayerSeesFifteenYellowRowsWithTheirWholeShortfall) {
  const auto rows = StreetUpRows::Build(0, 0, 0);
  ASSERT_EQ(rows.size(), 16u);
  int visible = 0;
  for (const auto& r : rows) {
    if (!r.visible) {
      EXPECT_EQ(r.level, 17);
      continue;
    }
    ++visible;
    EXPECT_EQ(r.type, BtnType::yellow) << r.level;
    EXPECT_EQ(r.progress, 0);
    EXPECT_GT(r.count, 0) << r.level;
  }
  EXPECT_EQ(visible, 15);
}

TEST_F(StreetUpRowsTest, AfterTwoRisesWithTheFirstRewardTaken) {
  // Level 3 needs 80 customers in the shipped table; 85 served, one reward taken, one due.
  const auto rows = StreetUpRows::Build(1, 1, 85);
  EXPECT_EQ(rows[0].level, 2);
  EXPECT_EQ(rows[0].type, BtnType::gary);
  EXPECT_EQ(rows[1].type, BtnType::green);
  for (size_t i = 2; i < 15; ++i) EXPECT_EQ(rows[i].type, BtnType::yellow) << rows[i].level;
}

TEST_F(StreetUpRowsTest, AReachedCountIsDueEvenWhenTheCounterIsUsedUp) {
  // Three levels reached, but the due counter says none: the reached rows are due anyway,
  // and a taken-counter beyond them marks rows taken in level order.
  auto rows = StreetUpRows::Build(0, 0, 160);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(rows[i].type, BtnType::green) << rows[i].level;
  EXPECT_EQ(rows[3].type, BtnType::yellow);
  rows = StreetUpRows::Build(2, -1, 160);
  EXPECT_EQ(rows[0].type, BtnType::gary);
  EXPECT_EQ(rows[1].type, BtnType::gary);
  EXPECT_EQ(rows[2].type, BtnType::green);
}

}  // namespace
