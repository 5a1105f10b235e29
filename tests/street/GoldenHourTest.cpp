// A seeded game hour of a full street, summarised and compared with the summary kept in
// tests/street/golden/street_hour.txt: customers served, the money they paid, hearts and how
// often each customer state was entered. A change to how the street is computed must keep
// this summary; a change of the street's rules by design regenerates it with
// SNACK_UPDATE_GOLDEN=1 and says why in its commit.

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "StreetFixture.h"
#include "engine/StateMachine.h"
#include "framework/MsgDispatcher.h"
#include "framework/MsgRoles.h"

namespace streettest {
namespace {

class PaymentTally : public IMsgReceiver {
 public:
  int64_t rewardMessages = 0, goldPaid = 0, hearts = 0;
  PaymentTally() {
    RegisterMsg("REFRESH_REWAED", [this](const MsgArgs&) { ++rewardMessages; });
    RegisterMsg("REFRESH_REVENUE", [this](const MsgArgs& a) { goldPaid += a[1].As<int32_t>(); });
    RegisterMsg("REDHEART", [this](const MsgArgs&) { ++hearts; });
  }
};

std::string GoldenPath() { return std::string(SNACK_SOURCE_DIR) + "/tests/street/golden/street_hour.txt"; }

class GoldenHourTest : public StreetTest {
 protected:
  void TearDown() override {
    engine::StateMachine::SetEnterObserver(nullptr);
    StreetTest::TearDown();
  }
};

TEST_F(GoldenHourTest, ASeededHourGivesTheKeptSummary) {
  std::map<int, int64_t> stateVisits;
  engine::StateMachine::SetEnterObserver([&](int s) { ++stateVisits[s]; });
  engine::Random::Game().Seed(42);
  state->shops = {3, 3, 3, 3, 3};
  state->staff = {3, 3, 3, 3, 3};
  state->dishes = {1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0};
  state->config.dirty_number_new = {40};
  StartStreet();
  ReceptionControl::Instance()->Init(base::DateTime(2026, 12, 23, 9, 0, 0));
  AIMgr& ai = *AIMgr::Instance();
  ai.CustomerCache = 1 << 30;
  ai.SolicitInit();
  ai.StopAuto();
  PaymentTally tally;
  // The automatic service collects the piles once a second; every tenth minute a dirty
  // stall is cleaned, as a player would.
  for (int second = 0; second < 3600; ++second) {
    engine->RunFor(1);
    ai.AutoFouction(false);
    if (second % 600 == 599)
      for (int stall = 1; stall <= 5; ++stall)
        if (Shop* shop = ShopControl::Instance()->GetShop(stall); shop && shop->NowShopState == ShopState::Dirty) shop->ClearTable();
  }

  std::ostringstream summary;
  summary << "customers served: " << state->customerCount << "\n";
  summary << "payments: " << tally.rewardMessages << "\n";
  summary << "gold paid: " << tally.goldPaid << "\n";
  summary << "hearts: " << tally.hearts << "\n";
  summary << "stall state writes: " << state->shopStateWrites << "\n";
  summary << "customers named: " << ai.mNameCount << "\n";
  for (auto& [s, n] : stateVisits) summary << "state " << s << " entered: " << n << "\n";

  if (std::getenv("SNACK_UPDATE_GOLDEN")) {
    std::ofstream(GoldenPath()) << summary.str();
    GTEST_SKIP() << "golden summary written to " << GoldenPath();
  }
  std::ifstream kept(GoldenPath());
  ASSERT_TRUE(kept) << "no golden summary at " << GoldenPath();
  std::stringstream expected;
  expected << kept.rdbuf();
  EXPECT_EQ(summary.str(), expected.str());
  EXPECT_GT(state->customerCount, 1000);
}

}  // namespace
}  // namespace streettest
