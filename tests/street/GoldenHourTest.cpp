// A seeded game hour of a full street compared with the summary kept in
// tests/street/golden/street_hour.txt. A change to how the street is computed must keep this
// summary; a change of the street's rules by design regenerates it with SNACK_UPDATE_GOLDEN=1
// and says why in its commit.

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "StreetFixture.h"
#include "street/SeededStreetHour.h"

namespace streettest {
namespace {

std::string GoldenPath() { return std::string(SNACK_SOURCE_DIR) + "/tests/street/golden/street_hour.txt"; }

class GoldenHourTest : public StreetTest {};

TEST_F(GoldenHourTest, ASeededHourGivesTheKeptSummary) {
  const std::string summary = RunSeededStreetHour();
  if (std::getenv("SNACK_UPDATE_GOLDEN")) {
    std::ofstream(GoldenPath()) << summary;
    GTEST_SKIP() << "golden summary written to " << GoldenPath();
  }
  std::ifstream kept(GoldenPath());
  ASSERT_TRUE(kept) << "no golden summary at " << GoldenPath();
  std::stringstream expected;
  expected << kept.rdbuf();
  EXPECT_EQ(summary, expected.str());
  EXPECT_NE(summary.rfind("customers served: 0\n", 0), 0u) << "a street that serves nobody is no reference";
}

}  // namespace
}  // namespace streettest
