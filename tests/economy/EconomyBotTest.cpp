// The headless players' economy against the embedded server: the active one buys within the
// first minutes, spends most of what it earns, cleans every stall that gets dirty and keeps
// serving; the casual one buys too but leaves a dirty stall dirty; the idle one only collects
// the desk. The session's facts say so in "name: value" lines.

#include "EconomyBot.h"
#include "EconomyFacts.h"
#include "EconomyFixture.h"
#include "data/TaskTableMgr.h"
#include "street/ReceptionData.h"

namespace economytest {
namespace {

class EconomyBotTest : public EconomyTest {
 protected:
  // Plays `minutes` with a player of that kind, watching the facts as a session does.
  EconomyFacts Play(HeadlessBot::Kind kind, double minutes) {
    bot = std::make_unique<HeadlessBot>(world->engine(), kind);
    botPlays = true;
    EconomyFacts facts;
    const auto steps = static_cast<int64_t>(minutes * 60 / engine::Engine::kFixedStep);
    for (int64_t i = 0; i < steps; ++i) {
      Step();
      facts.Watch(world->engine().time());
    }
    facts.investmentVideos = bot->economy().investmentVideos();
    return facts;
  }
};

TEST_F(EconomyBotTest, TheActivePlayerBuysEarlySpendsItsGoldAndCleansEveryDirtyStall) {
  const EconomyFacts facts = Play(HeadlessBot::Kind::Active, 25);
  double first = 1e9;
  int64_t bought = 0;
  for (auto& [kind, k] : facts.purchases) {
    bought += k.count;
    if (k.count) first = std::min(first, k.firstMinute);
  }
  EXPECT_GT(bought, 3);
  EXPECT_LE(first, 2) << "a first purchase within two minutes";
  EXPECT_GT(facts.goldSpent, (facts.goldEnd - facts.goldStart + facts.goldSpent) / 2) << "most of the gold earned is spent";
  EXPECT_GE(facts.stallsCleaned, facts.stallsDirtied - 1) << "every dirty stall is cleaned (one may be waiting)";
  ASSERT_GE(facts.servedPerWindow.size(), 2u);
  for (size_t i = 1; i < facts.servedPerWindow.size(); ++i) EXPECT_GT(facts.servedPerWindow[i], 0) << "window " << i;
  EXPECT_GT(facts.revenueDoubles + facts.autoServices + facts.solicits, 0) << "boosts are used";
  const std::string text = facts.Format();
  for (const char* line : {"purchases stalls: ", "stall levels: ", "stalls dirtied: ", "boosts solicit: ",
                           "desk income collected: ", "gold earned: ", "gold spent: "})
    EXPECT_NE(text.find(line), std::string::npos) << line;
}

TEST_F(EconomyBotTest, TheActivePlayerSavesUpForTheGuideTasksItemOnceItIsWithinReach) {
  // A minute of play past the guide-task chain: the player spends as it earns and sees what
  // the street earns.
  auto* data = DataManager::Instance();
  data->SetTaskStep(TaskTableMgr::Instance()->TableCount() + 1);
  Play(HeadlessBot::Kind::Active, 1);
  // Task 49 asks for the neon sign (ornament 5), dearer than anything else in the store; the
  // player is a little short of it.
  data->SetTaskStep(49);
  const std::optional<StoreItem> goal = EconomyBot::GuidePurchase();
  ASSERT_TRUE(goal.has_value());
  EXPECT_EQ(goal->kind, StoreKind::Adornment);
  EXPECT_EQ(goal->type, 5);
  const int price = goal->Target()->Price;
  data->SetGold(price - 100);
  // A purchase the player was making as the task came up is finished first.
  Run(2.5);
  auto levels = [data] {
    std::vector<int32_t> all = data->ShopList();
    for (const auto& list : {data->StaffList(), data->DishesList(), data->AdornmentList()}) all.insert(all.end(), list.begin(), list.end());
    all.push_back(data->ReceptionLevel());
    return all;
  };
  std::vector<int32_t> before = levels();
  before[data->ShopList().size() + data->StaffList().size() + data->DishesList().size() + 4] = 1;  // the sign, bought
  const bool bought = RunUntil([data] { return data->AdornmentList()[4] >= 1; }, 180);
  ASSERT_TRUE(bought) << "the sign is bought once the missing gold is earned";
  EXPECT_EQ(levels(), before) << "nothing else was bought while saving";
  EXPECT_FALSE(EconomyBot::GuidePurchase().has_value()) << "the task's item is bought";
}

TEST_F(EconomyBotTest, TheCasualPlayerNeverWatchesAndLeavesDirtyStallsDirty) {
  const EconomyFacts facts = Play(HeadlessBot::Kind::Casual, 20);
  int64_t bought = 0;
  for (auto& [kind, k] : facts.purchases) bought += k.count;
  EXPECT_GT(bought, 0);
  EXPECT_EQ(facts.stallsCleaned, 0);
  EXPECT_EQ(facts.solicits + facts.autoServices + facts.revenueDoubles + facts.investmentVideos, 0);
}

TEST_F(EconomyBotTest, TheIdlePlayerOnlyCollectsTheDeskOnce) {
  ReceptionData::SetTimeReward(500);
  const EconomyFacts facts = Play(HeadlessBot::Kind::Idle, 3);
  EXPECT_EQ(facts.deskIncome, 500);
  EXPECT_EQ(bot->economy().deskCollections(), 1);
  EXPECT_TRUE(facts.purchases.empty() || facts.purchases.begin()->second.count == 0);
  // Three minutes fill no 10-minute window: the facts leave the per-window lines out rather
  // than print them empty, and every line they give has a value.
  const std::string text = facts.Format();
  EXPECT_EQ(text.find("per 10 minutes"), std::string::npos) << text;
  size_t begin = 0;
  for (size_t end; (end = text.find('\n', begin)) != std::string::npos; begin = end + 1) {
    const std::string line = text.substr(begin, end - begin);
    const size_t colon = line.find(": ");
    ASSERT_NE(colon, std::string::npos) << line;
    EXPECT_LT(colon + 2, line.size()) << "no value: " << line;
  }
}

}  // namespace
}  // namespace economytest
