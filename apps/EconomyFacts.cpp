/*
 * Derives economy figures by comparing the player's state with the snapshot kept from the previous
 * call. Watch acts only while the main panel is current; its first such call stores the baseline,
 * and later ones turn level rises into purchases through Compare and Count, falling counters into
 * uses, and stall state changes into events. Gold from piles arrives by message instead, gathers
 * in PileGold between calls and is read when a window closes. Format prints the running totals,
 * then the window lists if at least one window has closed.
 */
#include "EconomyFacts.h"

#include <fmt/format.h>

#include "data/ProfileManager.h"
#include "data/records/DataManager.h"
#include "framework/MsgNameDefine.h"
#include "framework/MsgRoles.h"
#include "framework/PanelMgr.h"
#include "screens/StoreItem.h"
#include "street/ReceptionData.h"
#include "street/Shop.h"
#include "street/ShopControl.h"

namespace {

// The price of every level gained between two level lists of one kind, counted as purchases.
template <typename Count>
void Compare(const std::vector<int32_t>& before, const std::vector<int32_t>& after, StoreKind kind, Count count) {
  // Slot i holds item i + 1, and a slot missing from either list is passed over. A rise from 2 to
  // 5 counts levels 3, 4 and 5, each at its own price; an unchanged or lower level counts nothing.
  for (size_t i = 0; i < after.size() && i < before.size(); ++i)
    for (int32_t level = before[i] + 1; level <= after[i]; ++level) {
      // A level without a row still counts as a purchase, at price 0, so the number of purchases
      // stays complete even when a price is unknown.
      const auto row = StoreItem{kind, static_cast<int>(i + 1)}.RowAt(level);
      count(static_cast<int>(i + 1), row ? row->Price : 0);
    }
}

}  // namespace

// The registered callback captures this object's address, so the object has to stay in one place
// while registered. Holding it by shared_ptr ensures that, and the registration ends when the last
// owner lets go.
class EconomyFacts::PileGold : public IMsgReceiver {
 public:
  PileGold() {
    // A pile's message carries (position, red envelope, gold).
    RegisterMsg(MsgNameDefine::MSG_UP_REWARD, MsgCallback([this](const MsgArgs& args) {
                  const int32_t* gold = args.At<int32_t>(2);
                  if (!gold) return;
                  total += *gold;
                  // The double is checked when the pile's message arrives, not when the window
                  // closes. A pile collected under a double therefore enters total but stays out
                  // of the plain average.
                  if (!ProfileManager::Instance()->IsRewardDouble()) {
                    plainGold += *gold;
                    ++plainPiles;
                  }
                }));
  }
  ~PileGold() override { CancelLogicMsg(MsgNameDefine::MSG_UP_REWARD); }
  int64_t total = 0;
  int64_t plainGold = 0, plainPiles = 0;  // piles collected while no revenue double ran
};

// The map entry appears with the kind's first purchase, and its firstMinute of -1 marks that no
// minute is set yet, so later purchases leave it alone. The price goes into one sum across kinds,
// which Watch adds back to the balance to find the gold earned.
void EconomyFacts::Count(const std::string& kind, double minute, int64_t price) {
  Kind& k = purchases[kind];
  ++k.count;
  if (k.firstMinute < 0) k.firstMinute = minute;
  goldSpent += price;
}

void EconomyFacts::Watch(double gameSeconds) {
  PanelBase* shown = PanelMgr::Instance()->current();
  if (!shown || shown->type() != PanelName::PanelMain) return;
  auto* data = DataManager::Instance();
  const std::vector<int32_t> shops = data->ShopList(), staff = data->StaffList(), ornaments = data->AdornmentList(),
                             dishes = data->DishesList();
  const int32_t desk = data->ReceptionLevel();
  // The first call does not return after taking the baseline. The comparisons below then see equal
  // lists, so levels owned before the session are not counted as purchases, while stalls already
  // open can still set secondStallMinute to 0.
  if (!watching_) {
    watching_ = true;
    startSeconds_ = gameSeconds;
    shops_ = shops;
    staff_ = staff;
    ornaments_ = ornaments;
    dishes_ = dishes;
    desk_ = desk;
    goldStart = data->Gold();
    collect_ = data->TodayCollectCount();
    auto_ = data->TodayAutomaticServiceCount();
    double_ = data->TodayRevenueDoubleCount();
    todayRevenue_ = data->TodayTotalRevenue();
    customersAtWindow_ = data->CustomerCount();
    earnedAtWindow_ = 0;
    piles_ = std::make_shared<PileGold>();
    solicitUses_ = ProfileManager::Instance()->SolicitCustomerNum();
    nextWindow_ = gameSeconds + kWindowMinutes * 60;
    // Seeding the states keeps a stall that is already dirty at the start from being counted as
    // dirtied during the session.
    for (int n = 1; n <= 5; ++n)
      if (Shop* shop = ShopControl::HasInstance() ? ShopControl::Instance()->GetShop(n) : nullptr)
        states_[static_cast<size_t>(n - 1)] = static_cast<int>(shop->NowShopState);
  }
  const double minute = (gameSeconds - startSeconds_) / 60;

  Compare(shops_, shops, StoreKind::Shop, [&](int, int64_t price) { Count("stalls", minute, price); });
  int open = 0;
  for (int32_t level : shops) open += level > 0;
  if (open >= 2 && secondStallMinute < 0) secondStallMinute = minute;
  // A new stall hires its staff member at level 1 without a purchase of its own.
  std::vector<int32_t> hired = staff_;
  // Lifts the old staff level to 1 where the stall has just opened, so the free hire drops out of
  // the comparison. With staff going from 0 to 1 nothing is counted; from 0 to 2 only level 2 is.
  // The min keeps the level at 0 if no staff member is there yet.
  for (size_t i = 0; i < hired.size() && i < shops.size() && i < shops_.size(); ++i)
    if (shops_[i] == 0 && shops[i] > 0 && hired[i] == 0) hired[i] = std::min<int32_t>(1, staff[i]);
  Compare(hired, staff, StoreKind::Staff, [&](int, int64_t price) { Count("staff", minute, price); });
  Compare(ornaments_, ornaments, StoreKind::Adornment, [&](int, int64_t price) { Count("ornaments", minute, price); });
  Compare(dishes_, dishes, StoreKind::Dishes, [&](int, int64_t price) { Count("dishes", minute, price); });
  // The desk has a single level rather than a list, so it gets the loop of Compare written out for
  // item 1.
  for (int32_t level = desk_ + 1; level <= desk; ++level) {
    const auto row = StoreItem{StoreKind::Reception, 1}.RowAt(level);
    Count("desk", minute, row ? row->Price : 0);
  }
  // The snapshot moves on only after all the comparisons: the staff step needs the old stall
  // levels as well as the old staff levels.
  shops_ = shops;
  staff_ = staff;
  ornaments_ = ornaments;
  dishes_ = dishes;
  desk_ = desk;

  bool anyOpen = false, anyClean = false;
  for (int n = 1; n <= 5; ++n) {
    Shop* shop = ShopControl::HasInstance() ? ShopControl::Instance()->GetShop(n) : nullptr;
    if (!shop) continue;
    const int state = static_cast<int>(shop->NowShopState);
    int& before = states_[static_cast<size_t>(n - 1)];
    // Only a change between two calls counts, so a stall that stays dirty for many steps is
    // dirtied once. A state that comes and goes between two calls is not seen.
    if (before != state) {
      if (shop->NowShopState == ShopState::Dirty) ++stallsDirtied;
      if (shop->NowShopState == ShopState::Clean) ++stallsCleaned;
      before = state;
    }
    if (shops.size() >= static_cast<size_t>(n) && shops[static_cast<size_t>(n - 1)] > 0) {
      anyOpen = true;
      // Every state other than Dirty passes as clean here. Together with anyOpen this sets
      // noCleanStallMinute only when at least one stall is open and all the open ones found are
      // dirty.
      anyClean = anyClean || shop->NowShopState != ShopState::Dirty;
    }
  }
  if (anyOpen && !anyClean && noCleanStallMinute < 0) noCleanStallMinute = minute;

  // Daily counters only fall by use (a new day refills them).
  auto used = [](int32_t& last, int32_t now, int64_t& total) {
    // A fall from 3 to 1 adds 2. A rise adds nothing but becomes the new base, so uses after a
    // refill are counted from the refilled value.
    if (now < last) total += last - now;
    last = now;
  };
  used(collect_, data->TodayCollectCount(), solicits);
  used(auto_, data->TodayAutomaticServiceCount(), autoServices);
  used(double_, data->TodayRevenueDoubleCount(), revenueDoubles);
  int32_t solicitUses = ProfileManager::Instance()->SolicitCustomerNum();
  if (solicitUses < solicitUses_) solicitTaps += solicitUses_ - solicitUses;
  solicitUses_ = solicitUses;
  const int32_t today = data->TodayTotalRevenue();
  // Only rises are income. When the day's figure goes from 500 back to 0 and then to 30, the drop
  // adds nothing and the next step adds 30.
  if (today > todayRevenue_) deskIncome += today - todayRevenue_;
  todayRevenue_ = today;

  // The next end is set from the previous end, not from the current time, so a call that comes
  // late does not shift the windows after it. One call closes at most one window.
  if (gameSeconds >= nextWindow_) {
    servedPerWindow.push_back(data->CustomerCount() - customersAtWindow_);
    customersAtWindow_ = data->CustomerCount();
    // Purchases lower the balance, so they are added back: a start of 100, a balance of 250 and
    // 400 spent give 550 earned. The purchases found in this same call must already be in
    // goldSpent, or the window would come out too low.
    const int64_t earned = data->Gold() - goldStart + goldSpent;
    goldPerWindow.push_back(earned - earnedAtWindow_);
    earnedAtWindow_ = earned;
    const int64_t paid = piles_ ? piles_->total : 0;
    paidPerWindow.push_back(paid - paidAtWindow_);
    paidAtWindow_ = paid;
    const int64_t plainGold = piles_ ? piles_->plainGold : 0, plainPiles = piles_ ? piles_->plainPiles : 0;
    // Divides the window's plain gold by its plain piles, and gives 0 without dividing when there
    // were none.
    plainPilePerWindow.push_back(plainPiles > plainPilesAtWindow_ ? static_cast<double>(plainGold - plainGoldAtWindow_) /
                                                                       static_cast<double>(plainPiles - plainPilesAtWindow_)
                                                                 : 0.0);
    plainGoldAtWindow_ = plainGold;
    plainPilesAtWindow_ = plainPiles;
    // The fraction is dropped from one tick's gold before it is multiplied by the four ticks of a
    // minute: a coefficient of 100 gives 33 a tick and 132 a minute.
    deskRatePerWindow.push_back(static_cast<int64_t>(ReceptionData::RewardCoefficient / 3) * 4);
    nextWindow_ += kWindowMinutes * 60;
  }
  // Refreshed on every call that gets this far, so the end figures are those last seen on the main
  // panel.
  stallLevels = shops;
  goldEnd = data->Gold();
}

std::string EconomyFacts::Format() const {
  std::string out;
  for (const char* kind : {"stalls", "staff", "dishes", "ornaments", "desk"}) {
    auto it = purchases.find(kind);
    const Kind k = it == purchases.end() ? Kind{} : it->second;
    if (k.count > 0)
      out += fmt::format("purchases {}: {} (first at minute {:.1f})\n", kind, k.count, k.firstMinute);
    else
      out += fmt::format("purchases {}: 0\n", kind);
  }
  // A minute still at -1 means the event never happened, and its line is left out.
  if (secondStallMinute >= 0) out += fmt::format("second stall at minute: {:.1f}\n", secondStallMinute);
  out += fmt::format("stall levels: {}\n", fmt::join(stallLevels, " "));
  out += fmt::format("stalls dirtied: {}\n", stallsDirtied);
  out += fmt::format("stalls cleaned through the dialog: {}\n", stallsCleaned);
  if (noCleanStallMinute >= 0) out += fmt::format("no clean stall left at minute: {:.1f}\n", noCleanStallMinute);
  out += fmt::format("boosts solicit: {}\n", solicits);
  out += fmt::format("solicit button uses: {}\n", solicitTaps);
  out += fmt::format("boosts automatic service: {}\n", autoServices);
  out += fmt::format("boosts revenue double: {}\n", revenueDoubles);
  out += fmt::format("boosts clean stall: {}\n", stallsCleaned);
  out += fmt::format("boosts gold video: {}\n", investmentVideos);
  out += fmt::format("desk income collected: {}\n", deskIncome);
  // Covers the whole watched session, including the time after the last closed window, which the
  // lists below do not show.
  out += fmt::format("gold earned: {}\n", goldEnd - goldStart + goldSpent);
  out += fmt::format("gold spent: {}\n", goldSpent);
  // A session shorter than one window has no figure to give: no fact rather than an empty one.
  if (servedPerWindow.empty()) return out;
  out += fmt::format("customers per 10 minutes: {}\n", fmt::join(servedPerWindow, " "));
  out += fmt::format("gold earned per 10 minutes: {}\n", fmt::join(goldPerWindow, " "));
  out += fmt::format("gold paid by customers per 10 minutes: {}\n", fmt::join(paidPerWindow, " "));
  out += fmt::format("gold a pile brings without revenue double per 10 minutes: {:.1f}\n", fmt::join(plainPilePerWindow, " "));
  out += fmt::format("desk income per minute at the end of each 10 minutes: {}\n", fmt::join(deskRatePerWindow, " "));
  return out;
}
