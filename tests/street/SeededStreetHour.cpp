/*
 * Runs an hour of a busy street from a fixed seed and returns what happened as text. It fills a
 * memory state, builds the street's singletons on the current engine, then advances second by
 * second while the automatic service works. Counts come from three places: a state machine
 * observer, a message listener and the state itself. The caller must have made an engine current.
 */
#include "street/SeededStreetHour.h"

#include <map>
#include <memory>
#include <sstream>

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/StateMachine.h"
#include "framework/MsgDispatcher.h"
#include "framework/MsgRoles.h"
#include "street/AIMgr.h"
#include "street/Games.h"
#include "street/ReceptionControl.h"
#include "street/Shop.h"
#include "street/ShopControl.h"
#include "street/StreetHooks.h"
#include "street/StreetMemoryState.h"

namespace streettest {
namespace {

// Counts payments and hearts from the messages the street sends; it has to stay alive for as long
// as the run lasts.
class PaymentTally : public IMsgReceiver {
 public:
  int64_t rewardMessages = 0, goldPaid = 0, hearts = 0;
  PaymentTally() {
    RegisterMsg("REFRESH_REWAED", [this](const MsgArgs&) { ++rewardMessages; });
    RegisterMsg("REFRESH_REVENUE", [this](const MsgArgs& a) { goldPaid += a[1].As<int32_t>(); });
    RegisterMsg("REDHEART", [this](const MsgArgs&) { ++hearts; });
  }
};

}  // namespace

std::string RunSeededStreetHour() {
  engine::Engine& engine = engine::Engine::Current();
  std::map<int, int64_t> stateVisits;
  // The observer holds a reference to a local map, so it must be removed before this function
  // returns.
  engine::StateMachine::SetEnterObserver([&](int s) { ++stateVisits[s]; });
  // Seeded before anything is built, so that draws made during setup are repeatable too.
  engine::Random::Game().Seed(42);
  auto state = std::make_shared<StreetMemoryState>();
  state->shops = {3, 3, 3, 3, 3};
  state->staff = {3, 3, 3, 3, 3};
  state->dishes = {1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0};
  state->config.dirty_number_new = {40};
  StreetHooks::Instance()->SetState(state);
  engine.scene().CreateRoot(Games::GAMES_NAME);
  Games::Instance()->GamesInit();
  ShopControl::Instance()->InitShopControl();
  AIMgr& ai = *AIMgr::Instance();
  ai.Init();
  ReceptionControl::Instance()->Init(base::DateTime(2026, 12, 23, 9, 0, 0));
  // About a billion customers waiting, so the supply cannot run out within the hour.
  ai.CustomerCache = 1 << 30;
  ai.SolicitInit();
  ai.StopAuto();
  PaymentTally tally;
  // The automatic service collects the piles once a second; every tenth minute a dirty
  // stall is cleaned, as a player would.
  for (int second = 0; second < 3600; ++second) {
    engine.RunFor(1);
    ai.AutoFouction(false);
    // True at seconds 599, 1199 and so on up to 3599, which gives six cleanings.
    if (second % 600 == 599)
      for (int stall = 1; stall <= 5; ++stall)
        if (Shop* shop = ShopControl::Instance()->GetShop(stall); shop && shop->NowShopState == ShopState::Dirty)
          shop->ClearTable();
  }
  engine::StateMachine::SetEnterObserver(nullptr);

  std::ostringstream summary;
  summary << "customers served: " << state->customerCount << "\n";
  summary << "payments: " << tally.rewardMessages << "\n";
  summary << "gold paid: " << tally.goldPaid << "\n";
  summary << "hearts: " << tally.hearts << "\n";
  summary << "stall state writes: " << state->shopStateWrites << "\n";
  summary << "customers named: " << ai.mNameCount << "\n";
  // The map is ordered by state number, so equal runs give the same lines in the same order.
  for (auto& [s, n] : stateVisits) summary << "state " << s << " entered: " << n << "\n";
  return summary.str();
}

}  // namespace streettest
