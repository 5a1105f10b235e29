/*
 * Populates the street and keeps its customers moving, driven by timers. The automatic, solicit
 * and special spawners all go through AddCustomer, which builds the node, records it and enters
 * normal customers into SeatQueue. A repeating tick runs ResetState, which gives away one free
 * seat and, when the queue's head has left, starts ResetWait to move the others up; IsWaitReset
 * holds the tick off until that is finished. Customers leave through the SeatQueue callback that
 * ends in Remove. Nodes and customers are held by handles and checked before use, since they can
 * be destroyed between ticks.
 */
#include "street/AIMgr.h"

#include <algorithm>
#include <array>

#include "data/CustomerTableMgr.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "framework/LogUtils.h"
#include "framework/ResourceMgr.h"
#include "street/Customer.h"
#include "street/CustomerHeart.h"
#include "street/CustomerReward.h"
#include "street/Games.h"
#include "street/ShopControl.h"
#include "street/StreetHooks.h"

namespace {
constexpr int32_t kSpecialDailyLimit = 10;
constexpr double kSolicitSeconds = 0.5;
constexpr double kResetSeconds = 0.1;
constexpr double kMoveUpSeconds = 0.05;

engine::TimerScheduler& Timers() { return engine::Engine::Current().timers(); }
}  // namespace

AIMgr::AIMgr() {
  // The customers tell the seat model when they are done; this manager hears it there.
  SeatQueue& places = *SeatQueue::Instance();
  places.onLeftStreet = [this](StreetWalker& walker) { Remove(static_cast<Customer*>(&walker)); };
  // The next special customer is due 2 seconds later, unless one is already scheduled.
  places.onSpecialLeaving = [this] { SpecialInit(CustomerType::Special, 2000); };
}

AIMgr::~AIMgr() {
  // The engine may already be gone (a test tearing down); disposing is then harmless.
  for (auto* d : {&mAutoDisposable, &mSpecialDisposable, &mSolicitDispoable, &mWaitDisposable, &mResetDisposable})
    d->Dispose();
  // Both callbacks capture this manager and would dangle if the seat model outlived it.
  if (SeatQueue::HasInstance()) {
    SeatQueue::Instance()->onLeftStreet = nullptr;
    SeatQueue::Instance()->onSpecialLeaving = nullptr;
  }
  // This is a reference to CustomerReward's own handle, which outlives the manager, so it has to
  // be cleared by hand.
  NoviceRedobj.Reset();
}

// The first customer and the spawners depend on IsGuide(); the seat tick starts either way. The
// special customer is due after 15 seconds.
void AIMgr::Init() {
  if (StreetHooks::Instance()->State().IsGuide()) {
    AddCustomer(CustomerType::Normal, nullptr);
    AutoInit();
    SpecialInit(CustomerType::Special, 15000);
  }
  ResetUpdate();
}

// Leaves things as they are while solicited customers are still owed; SolicitInit calls back here
// when the last is made. Speed divides the period, so it must be above 0: at speed 2 a customer
// comes every 10000 / 2 / 1000 = 5 seconds.
void AIMgr::AutoInit() {
  if (CustomerCache > 0) return;
  mAutoDisposable.Dispose();
  mAutoDisposable = Timers().Interval(TIME_AUTO / Speed / 1000.0, [this](int64_t) {
    if (!IsAutoStop()) AddCustomer(CustomerType::Normal, nullptr);
  });
}

// One run at a time: customers added to the cache during a run just lengthen it. A cache of 3 is
// used up after 1.5 seconds if the queue never fills; a tick with a full queue costs nothing from
// the cache.
void AIMgr::SolicitInit() {
  if (isSolicit || CustomerCache <= 0) return;
  isSolicit = true;
  mSolicitDispoable = Timers().Interval(kSolicitSeconds, [this](int64_t) {
    if (IsAutoStop()) return;
    AddCustomer(CustomerType::Normal, nullptr);
    --CustomerCache;
    if (CustomerCache <= 0) {
      CustomerCache = 0;
      mSolicitDispoable.Dispose();
      isSolicit = false;
      // Must come after the cache has reached 0, because AutoInit returns at once while it is
      // positive.
      AutoInit();
    }
  });
}

// IsSpecial marks a scheduled customer, and further requests are dropped until the timer has
// fired.
void AIMgr::SpecialInit(CustomerType type, int32_t milliseconds) {
  if (IsSpecial) return;
  IsSpecial = true;
  mSpecialDisposable = Timers().Timer(milliseconds / 1000.0, [this, type] {
    IStreetState& state = StreetHooks::Instance()->State();
    // Skipped only when all three counts stand at 10; with 10, 10 and 4 a customer is still made.
    if (state.StarCount() != kSpecialDailyLimit || state.FattyCount() != kSpecialDailyLimit ||
        state.TourGuideCount() != kSpecialDailyLimit)
      AddCustomer(type, nullptr);
    IsSpecial = false;
  });
}

// Puts each kind below its limit at a random place, giving the order of a round. With all three at
// the limit the list stays empty.
void AIMgr::FillSpecialList() {
  IStreetState& state = StreetHooks::Instance()->State();
  // A generator of its own, seeded from the game's source so that a seeded run repeats.
  engine::Random order(engine::Random::Game().Next());
  auto insert = [&](int32_t id) {
    const int at = order.Range(0, static_cast<int>(WaitSpecialList.size()));
    WaitSpecialList.insert(WaitSpecialList.begin() + at, id);
  };
  if (state.StarCount() != kSpecialDailyLimit) insert(static_cast<int32_t>(CustomerId::Start));
  if (state.FattyCount() != kSpecialDailyLimit) insert(static_cast<int32_t>(CustomerId::Fatty));
  if (state.TourGuideCount() != kSpecialDailyLimit) insert(static_cast<int32_t>(CustomerId::TourGuide));
}

// WaitSpecialList keeps the order of a round and mWaitSpecialCustomers the part not yet handed
// out. When a round is used up, the same order is dealt again without the kinds that have reached
// their limit: star, fatty, guide becomes star, guide once fatty stands at 10. A new order is
// drawn only when nothing remains.
const CustomerTable* AIMgr::PickSpecialRow() {
  if (mWaitSpecialCustomers.empty()) {
    if (WaitSpecialList.empty()) {
      FillSpecialList();
    } else {
      IStreetState& state = StreetHooks::Instance()->State();
      std::erase_if(WaitSpecialList, [&](int32_t id) {
        switch (static_cast<CustomerId>(id)) {
          case CustomerId::Start: return state.StarCount() == kSpecialDailyLimit;
          case CustomerId::Fatty: return state.FattyCount() == kSpecialDailyLimit;
          case CustomerId::TourGuide: return state.TourGuideCount() == kSpecialDailyLimit;
        }
        return false;
      });
      if (WaitSpecialList.empty()) FillSpecialList();
    }
    mWaitSpecialCustomers.assign(WaitSpecialList.begin(), WaitSpecialList.end());
  }
  // Still empty when all three kinds are at the limit; AddCustomer then logs a warning and makes
  // nobody.
  if (mWaitSpecialCustomers.empty()) return nullptr;
  const int32_t id = mWaitSpecialCustomers.front();
  mWaitSpecialCustomers.pop_front();
  return CustomerTableMgr::Instance()->FindSpecialCustomer(id);
}

const CustomerTable* AIMgr::PickRow(CustomerType type) {
  auto* tables = CustomerTableMgr::Instance();
  switch (type) {
    case CustomerType::FreeNew: return tables->FindFreeNewCustomer();
    case CustomerType::New: return tables->FindNewCustomer();
    case CustomerType::Special: return PickSpecialRow();
    case CustomerType::Normal: break;
  }
  return tables->FindCustomer();
}

// Returns null, after a warning, when there is no row, no container or no usable template. With a
// position node the customer starts there, otherwise at the street's entry point.
Customer* AIMgr::AddCustomer(CustomerType type, engine::Node* position) {
  const CustomerTable* row = PickRow(type);
  Games& games = *Games::Instance();
  if (!row || !games.AIObject()) {
    LogUtils::LogWarn("无法创建顾客，类型：", static_cast<int>(type));
    return nullptr;
  }
  engine::Node* node = Games::Instantiate(row->Path);
  Customer* customer = node ? node->GetComponent<Customer>() : nullptr;
  if (!customer) {
    LogUtils::LogWarn("顾客模板不可用：", row->Path);
    // A template without a Customer component is removed again, so no stray node stays in the
    // scene.
    if (node) engine::Engine::Current().scene().DestroyImmediate(node);
    return nullptr;
  }
  // Parented before it is placed, since the entry point is given in the container's coordinates.
  node->SetParent(games.AIObject());
  mCustomerOn[node] = customer;
  node->SetName("AI_" + std::to_string(mNameCount));
  customer->SetName(node->name());
  customer->SetCustomerType(type);
  if (position) {
    node->SetPosition(position->position());
  } else {
    node->SetLocalPosition({kEntryX, kEntryY, 0});
    node->SetLocalScale({1, 1, 1});
    node->SetLocalEulerAngles({0, 0, 0});
  }
  customer->SetCustomerTable(row);
  switch (type) {
    case CustomerType::Special:
      mSpecialCustomers.emplace_back(customer);
      break;
    case CustomerType::New:
    case CustomerType::FreeNew:
      // The seat node's name serves as the shop name, so these customers have their seat from the
      // start.
      customer->SetShopName(position ? position->name() : std::string());
      break;
    case CustomerType::Normal: {
      ++mEntryMsgCount;
      mNormalCustomers.emplace_back(customer);
      SeatQueue::Instance()->EnterStreet(customer);
      // Spaces out the customers that get IsShowMsg. With min 3 and max 6, the first two after the
      // last one never get it, the third to fifth have about an even chance each, and the sixth is
      // certain to.
      const StreetInterval spacing = StreetHooks::Instance()->State().Config().customer_wordJiange;
      if (mEntryMsgCount >= spacing.min &&
          (engine::Random::Game().Range(0, 100) >= 50 || mEntryMsgCount >= spacing.max)) {
        customer->IsShowMsg = true;
        mEntryMsgCount = 0;
      }
      break;
    }
  }
  // New customers move at 4 whatever the promotion; all others, FreeNew included, at 2 during one
  // and at 1 otherwise.
  customer->SetSpeed(type == CustomerType::New ? 4.0f : StreetHooks::Instance()->IsPromotion() ? 2.0f : 1.0f);
  ++mNameCount;
  return customer;
}

std::string AIMgr::GetWaitName() const { return SeatQueue::Instance()->NextWaitName(); }

void AIMgr::AddWaitName(Customer* customer) { SeatQueue::Instance()->JoinQueue(customer); }

void AIMgr::AddWaitShop(Customer* customer) { SeatQueue::Instance()->WaitForSeat(customer); }

// Every walker of the seat model is a customer this manager made.
Customer* AIMgr::GetWait() { return static_cast<Customer*>(SeatQueue::Instance()->TakeQueueHead()); }

bool AIMgr::IsWait() const { return SeatQueue::Instance()->IsWait(); }

// Asked by both spawners on each tick: a full queue skips the tick but leaves the timer running.
bool AIMgr::IsAutoStop() const { return SeatQueue::Instance()->QueueFull(); }

// True when the stroll group has room, not when somebody is waiting in it.
bool AIMgr::IsWaitShop() const { return SeatQueue::Instance()->StrollHasRoom(); }

Customer* AIMgr::GetWaitShop() { return static_cast<Customer*>(SeatQueue::Instance()->TakeSeatWaiter()); }

// The recorded customer counts only if it is alive and still sits on this node, because a new node
// can reuse the address of a destroyed one. Otherwise the node's components are searched.
Customer* AIMgr::CustomerOn(engine::Node& node) {
  if (auto it = mCustomerOn.find(&node); it != mCustomerOn.end())
    if (Customer* c = it->second.Get(); c && c->node() == &node && !c->destroyed()) return c;
  return node.GetComponent<Customer>();
}

// Only the loss of a normal customer reaches the panel's guide. New and FreeNew customers are in
// neither list, so for them just the node record goes.
void AIMgr::Remove(Customer* customer) {
  if (customer) mCustomerOn.erase(customer->node());
  auto drop = [customer](std::vector<engine::Handle<Customer>>& list) {
    return std::erase_if(list, [customer](const engine::Handle<Customer>& h) { return h.Get() == customer; }) > 0;
  };
  if (drop(mSpecialCustomers)) return;
  if (drop(mNormalCustomers)) StreetHooks::Instance()->Panel().GuideSolicitCustomer();
}

// The old timer is disposed first, so calling Init again does not leave two ticks handing out
// seats.
void AIMgr::ResetUpdate() {
  mResetDisposable.Dispose();
  mResetDisposable = Timers().Interval(kResetSeconds, [this](int64_t) {
    if (!IsWaitReset) ResetState();
  });
}

// Gives away at most one seat per call. A waiter from the stroll group has first claim, and the
// queue's head then moves into the stroll group; with no such waiter the head takes the seat
// itself.
void AIMgr::ResetState() {
  ShopControl& shops = *ShopControl::Instance();
  const auto seat = shops.GetPosName();
  if (!seat) return;
  Customer* stroller = GetWaitShop();
  if (stroller) {
    stroller->SetShopName(*seat);
    stroller->IsExitWaitShop = true;
    shops.ModifyTablee(*seat);
    stroller->ChangeCustomerState(CustomerState::GoShop);
  }
  Customer* head = GetWait();
  // With no head the queue has not changed, so there is nobody to move up.
  if (!head) return;
  if (!stroller) {
    head->SetShopName(*seat);
    head->IsExitWaitShop = true;
    head->IsExitWait = true;
    head->SetWaitName({});
    shops.ModifyTablee(*seat);
    head->ChangeCustomerState(CustomerState::GoShop);
  } else {
    // The flag and the empty wait name mark the head as out of the queue, and the move-up step
    // skips customers marked so.
    head->IsExitWait = true;
    head->SetWaitName({});
    head->ChangeCustomerState(CustomerState::WaitShop);
    AddWaitShop(head);
  }
  ResetWait();
}

// Renames the whole queue at once, then walks one customer every 0.05 seconds to the new point.
// With five in the queue the last one sets off after 0.25 seconds, and the same tick lets seats be
// handed out again.
void AIMgr::ResetWait() {
  IsWaitReset = true;
  for (StreetWalker* walker : SeatQueue::Instance()->QueueInOrder()) {
    auto* c = static_cast<Customer*>(walker);
    if (!c) continue;
    const std::string& name = c->WaitName();
    // The number follows the first 't': "Wait3" gives 3 and becomes "Wait2". "Wait1", or a name
    // without a readable number, gives less than 2 and stays as it is.
    const size_t at = name.find('t');
    int k = 0;
    if (at != std::string::npos) {
      try {
        k = std::stoi(name.substr(at + 1));
      } catch (const std::exception&) {
        k = 0;
      }
    }
    if (k >= 2) c->SetWaitName("Wait" + std::to_string(k - 1));
    WaitMoveCustomers.emplace_back(c);
  }
  // A move-up still running is replaced; its remaining customers stay in the list and are served
  // by the new timer.
  mWaitDisposable.Dispose();
  mWaitDisposable = Timers().Interval(kMoveUpSeconds, [this](int64_t) {
    if (!WaitMoveCustomers.empty()) {
      Customer* c = WaitMoveCustomers.front().Get();
      WaitMoveCustomers.pop_front();
      // Customers that have gone or left the queue since the renaming are passed over, though each
      // still uses up a tick.
      if (c && !c->IsExitWait && !c->WaitName().empty()) c->ResetPoint(Games::Instance()->FindPoint(c->WaitName()));
    }
    if (WaitMoveCustomers.empty()) {
      IsWaitReset = false;
      mWaitDisposable.Dispose();
    }
  });
}

// Keeps one pile per seat, found by name: for seat "A1" it is "Reward_A1". A second customer's
// reward goes to the pile already there.
void AIMgr::AddReward(engine::Node* anchor, const std::string& seatName, const CustomerTable& row) {
  Games& games = *Games::Instance();
  engine::Node* container = games.RewardObject();
  if (!anchor || !container) return;
  const std::string name = "Reward_" + seatName;
  engine::Node* pile = container->FindChild(name);
  if (!pile) {
    pile = Games::Instantiate(Games::GAMES_REWARD_PATH_NAME);
    if (!pile) return;
    pile->SetParent(container);
    pile->SetPosition(anchor->position());
    pile->SetName(name);
  }
  CustomerReward* reward = pile->GetComponent<CustomerReward>();
  if (!reward) return;
  reward->SetReward(row);
  IStreetGuide& guide = StreetHooks::Instance()->Guide();
  // Runs after SetReward, so the guide is given a pile that already has its reward.
  if (guide.Step() == 2) {
    NoviceRedobj = pile;
    guide.OnRewardDropped(*reward);
  }
}

// At most one heart per seat: while one is there, a further call does nothing.
void AIMgr::AddHeart(engine::Node* anchor, const std::string& seatName) {
  engine::Node* container = Games::Instance()->HeartObject();
  if (!anchor || !container) return;
  const std::string name = "Heart_" + seatName;
  if (container->FindChild(name)) return;
  engine::Node* heart = ResourceMgr::GetInstance()->CreateObject(Games::GAMES_HEART_PATH_NAME);
  if (!heart) return;
  heart->SetParent(container);
  heart->SetPosition(anchor->position());
  heart->SetName(name);
}

// Serves customers, piles and hearts in that order; during a promotion hearts are left alone. The
// nodes are listed first because serving one may change the containers being walked.
void AIMgr::AutoFouction(bool isPromotion) {
  // Each container holds one kind (customers, money piles, hearts), so a node is only asked
  // for the component its container holds. Taken as they stand before any is served.
  enum class Kind { Customer, Reward, Heart };
  Games& games = *Games::Instance();
  const std::array containers{std::pair{games.AIObject(), Kind::Customer}, std::pair{games.RewardObject(), Kind::Reward},
                              std::pair{games.HeartObject(), Kind::Heart}};
  size_t count = 0;
  for (auto [container, kind] : containers) count += container ? container->ChildCount() : 0;
  std::vector<std::pair<engine::Handle<engine::Node>, Kind>> nodes;
  nodes.reserve(count);
  for (auto [container, kind] : containers)
    if (container)
      for (auto& child : container->children()) nodes.emplace_back(child.get(), kind);
  for (auto& [handle, kind] : nodes) {
    engine::Node* n = handle.Get();
    // An earlier step of this loop may have destroyed the node or marked it for destruction.
    if (!n || n->IsDestroyPending()) continue;
    switch (kind) {
      case Kind::Customer:
        if (Customer* c = CustomerOn(*n); c && c->CurCustomerState() == CustomerState::Shop && !c->ShopName().empty())
          c->ClickShop(true, -1);
        break;
      case Kind::Reward:
        if (CustomerReward* pile = n->GetComponent<CustomerReward>()) pile->ClickReward(true);
        break;
      case Kind::Heart:
        if (CustomerHeart* heart = n->GetComponent<CustomerHeart>(); heart && !isPromotion) heart->ClickHeart(true);
        break;
    }
  }
}

// Collects the special customers before clicking any, so a click that changes the container cannot
// disturb the walk through it.
void AIMgr::AutoSpecical() {
  engine::Node* container = Games::Instance()->AIObject();
  if (!container) return;
  std::vector<engine::Handle<Customer>> specials;
  for (auto& child : container->children())
    if (Customer* c = child->GetComponent<Customer>(); c && c->IsSpecial()) specials.emplace_back(c);
  for (auto& handle : specials)
    if (Customer* c = handle.Get()) c->ClickSpecial();
}
