/*
 * Plays the same street twice from one seed and compares the traces, then expects another seed to
 * give a different one. State carried over between runs, or a random draw from an unseeded source,
 * would show up as a difference.
 */
#include "StreetFixture.h"

namespace streettest {
namespace {

class ReplayTest : public StreetTest {
 protected:
  // Five minutes of a busy street, sampled once a second.
  std::vector<std::string> Run(uint64_t seed) {
    // Rebuilds the fixture, so each run starts from fresh state; seeding follows before the street
    // starts and makes its first draws.
    TearDown();
    SetUp();
    engine::Random::Game().Seed(seed);
    state->shops = {1, 1, 1, 0, 0};
    state->dishes = {1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    state->config.dirty_number_new = {7};
    StartStreet();
    AIMgr& ai = *AIMgr::Instance();
    ai.CustomerCache = 40;
    ai.SolicitInit();
    ai.StopAuto();
    std::vector<std::string> trace;
    for (int second = 0; second < 300; ++second) {
      engine->RunFor(1);
      ai.AutoFouction(false);
      std::string line = std::to_string(ai.mNameCount) + " " + std::to_string(state->customerCount) + " " +
                         std::to_string(ai.Customers.size()) + " " + std::to_string(state->shopStateWrites);
      for (Customer* c : Normals()) {
        const base::Vec3 p = c->node()->position();
        line += " " + c->Name() + "@" + std::to_string(p.x) + "," + std::to_string(p.y);
      }
      trace.push_back(line);
    }
    return trace;
  }
};

TEST_F(ReplayTest, TheSameSeedGivesTheSameStreet) {
  const auto first = Run(99);
  const auto second = Run(99);
  EXPECT_EQ(first, second);
  EXPECT_NE(first, Run(100));
  // The state is that of the last run, seed 100; the check rules out comparing streets where
  // nothing happened.
  EXPECT_GT(state->customerCount, 20);
}

}  // namespace
}  // namespace streettest
