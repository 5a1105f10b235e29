/*
 * Builds running totals by comparing the game's state at each Watch with what the previous Watch
 * saw. The private members hold that previous state: daily counters, hearts, and whether a sale
 * ran or a pot was open. Format only reads the totals. A change that comes and goes between two
 * looks leaves no trace in them.
 */
#include "SpecialFacts.h"

#include <fmt/format.h>

#include "data/records/DataManager.h"
#include "framework/PanelMgr.h"
#include "street/AIMgr.h"
#include "street/CustomerSpecial.h"
#include "street/PromotionManager.h"
#include "street/RedpackAndMoney.h"

namespace {

constexpr const char* kKindNames[SpecialFacts::kKinds] = {"influencer", "big eater", "tour guide"};

// The index is shared by kKindNames, DailyCounters, offered and taken, so their order must stay
// the same; -1 means a kind that is not counted.
int KindIndex(CustomerRewardType kind) {
  switch (kind) {
    case CustomerRewardType::Red: return 0;
    case CustomerRewardType::Gold: return 1;
    case CustomerRewardType::Customer: return 2;
    default: return -1;
  }
}

std::array<int32_t, SpecialFacts::kKinds> DailyCounters() {
  auto* data = DataManager::Instance();
  return {data->StarCount(), data->FattyCount(), data->TourGuideCount()};
}

}  // namespace

void SpecialFacts::Watch() {
  PanelBase* shown = PanelMgr::Instance()->current();
  // Off the main panel the previous values stay as they were, so counters and hearts that rose
  // meanwhile are added at the next look.
  if (!shown || shown->type() != PanelName::PanelMain) return;
  auto* data = DataManager::Instance();
  const auto counters = DailyCounters();
  // The first look only sets the baseline; otherwise progress made before the session would count
  // as its own.
  if (!mWatching) {
    mWatching = true;
    mCounters = counters;
    mHearts = data->redHeart();
  }
  // Taken: the daily counters rise by one per granted offer (and fall to 0 at midnight).
  for (int k = 0; k < kKinds; ++k) {
    const size_t i = static_cast<size_t>(k);
    // Only rises count, but the baseline follows falls too: 3, 5, 0, 1 adds 2, then nothing, then
    // 1.
    if (counters[i] > mCounters[i]) taken[i] += counters[i] - mCounters[i];
    mCounters[i] = counters[i];
  }
  // Spent hearts lower the baseline without lowering the total.
  if (data->redHeart() > mHearts) heartsCollected += data->redHeart() - mHearts;
  mHearts = data->redHeart();

  for (auto& handle : AIMgr::Instance()->mSpecialCustomers) {
    auto* special = dynamic_cast<CustomerSpecial*>(handle.Get());
    // The name is inserted only once the tips show, so a customer seen earlier without them can
    // still be counted later, and each name counts once.
    if (!special || !special->IsShowTips || !mSeen.insert(special->Name()).second) continue;
    if (const int k = KindIndex(special->Kind()); k >= 0) ++offered[static_cast<size_t>(k)];
  }

  const PromotionManager& pot = *PromotionManager::Instance();
  // Counts the change from not running to running, not every step of a sale.
  if (pot.isPromotioning && !mRushing) ++promotionsStarted;
  mRushing = pot.isPromotioning;
  if (pot.isPromotionOpen) {
    // Copied at every look while the pot is open, so the closing branch works with the last
    // amounts seen.
    mPotUnits = pot.reward;
    mPotGold = pot.revenue;
  } else if (mPotOpen) {
    // The pot closed since the last look; the dialog that paid it may be gone already.
    ++promotionsFinished;
    if (pot.potPaid) {
      ++potsPaid;
      potGoldPaid += mPotGold;
      potYuanPaid += RedpackAndMoney::GetMoneyByRedPack(mPotUnits);
    } else {
      ++potsLost;
    }
  }
  mPotOpen = pot.isPromotionOpen;
}

std::string SpecialFacts::Format() const {
  std::string out;
  for (int k = 0; k < kKinds; ++k)
    out += fmt::format("special customers offered ({}): {}\n", kKindNames[k], offered[static_cast<size_t>(k)]);
  for (int k = 0; k < kKinds; ++k)
    out += fmt::format("special customers taken ({}): {}\n", kKindNames[k], taken[static_cast<size_t>(k)]);
  out += fmt::format("hot sales started: {}\n", promotionsStarted);
  out += fmt::format("hot sales finished: {}\n", promotionsFinished);
  out += fmt::format("hot-sale pots paid: {}\n", potsPaid);
  out += fmt::format("hot-sale pot gold paid: {}\n", potGoldPaid);
  out += fmt::format("hot-sale pot cash paid (yuan): {}\n", potYuanPaid.ToString());
  out += fmt::format("hot-sale pots left: {}\n", potsLost);
  out += fmt::format("hearts collected: {}\n", heartsCollected);
  return out;
}
