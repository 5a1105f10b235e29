/*
 * Runs one stall: it seats customers through SeatQueue, times one dish per side and decides when
 * the stall gets dirty. StartCook sets a side's time, Update counts it down, and BackSwitchState
 * finishes it by freeing the seat, telling the customer and asking BackTable about dirt. Between
 * dishes the stall sleeps, and the slept frames are made up on waking at the speed then in force.
 * A dirty stall gives out no table until its state is clean again.
 */
#include "street/Shop.h"

#include <algorithm>
#include <array>

#include "framework/MsgNameDefine.h"

#include "data/DishesTableMgr.h"
#include "data/MessageTableMgr.h"
#include "data/ShopTableMgr.h"
#include "data/StaffTableMgr.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/Random.h"
#include "framework/LogUtils.h"
#include "framework/ResourceMgr.h"
#include "street/LeseControl.h"
#include "street/SeatQueue.h"
#include "street/StreetHooks.h"

namespace {
constexpr double kStaffMessageSeconds = 4;

// A name that does not begin with a number, or whose number is too large for int, gives 0: the
// list lookups are then skipped and SeatOf falls back to -1 unless a first seat is bound.
int StallNumber(const engine::Node* node) {
  try {
    return std::stoi(node->name());
  } catch (const std::exception&) {
    return 0;
  }
}
}  // namespace

void Shop::Awake() {
  BindSeats(firstSeat_);
  AttachBubble();
}

void Shop::AttachBubble() {
  engine::Node* tip = ResourceMgr::GetInstance()->CreateObject("Prefabs/Path/NormalTip");
  if (!tip) return;
  tip->SetParent(node());
  tip->SetLocalPosition({0, 0, 0});
  Toast = tip->FindChild("Toast");
  if (engine::Node* message = tip->Find("Toast/Message")) Message = message->GetComponent<engine::Text>();
  // The stall's bubble only speaks: the order parts of the shared bubble template are left
  // out, so the frame walk does not visit them on every stall.
  for (const char* part : {"Tip", "WaitIcon", "ExitIcon"})
    if (engine::Node* n = tip->FindChild(part)) engine::Engine::Current().scene().DestroyImmediate(n);
  if (Toast) Toast->SetActive(false);
}

// Lets a handler act only on messages for its own stall: the single argument is compared as text,
// so the number 3 and the string "3" both match stall 3.
bool Shop::IsMine(const MsgArgs& args) const {
  if (args.IsNone() || args.size() != 1) return false;
  const MsgValue& v = args[0];
  std::string text = v.Is<int>() ? std::to_string(v.As<int>()) : v.Is<std::string>() ? v.As<std::string>() : v.ToText();
  return text == node()->name();
}

void Shop::InitShop() {
  const std::string name = node()->name();
  // Each handler is also called directly once, because its message only brings later changes.
  InitCookSpeed(MsgArgs{name});
  RegisterMsg(MsgNameDefine::MSG_UPDATE_SHOPSTAFF, MsgCallback::Bind(this, &Shop::InitCookSpeed));
  InitShopState(MsgArgs{name});
  RegisterMsg(MsgNameDefine::MSG_UPDATE_SHOPDATA, MsgCallback::Bind(this, &Shop::InitShopState));
  NowShopState = StreetHooks::Instance()->State().GetShopState(name);
  if (NowShopState == ShopState::Dirty) {
    LeseControl::Instance()->leseControl(name, true);
    if (const MessageTable* msg = MessageTableMgr::Instance()->FindDirtyMsg()) ShowBubble(msg->Message);
  }
}

void Shop::InitCookSpeed(const MsgArgs& args) {
  if (!IsMine(args)) return;
  const int n = StallNumber(node());
  auto staff = StreetHooks::Instance()->State().StaffList();
  int level = n >= 1 && static_cast<size_t>(n) <= staff.size() ? staff[static_cast<size_t>(n - 1)] : 0;
  // Level 0 or a missing entry falls back to the level 1 row, whereas InitShopState looks up level
  // 0 as it is.
  stf = StaffTableMgr::Instance()->FindByTypeAndLevel(n, level <= 0 ? 1 : level);
  LogUtils::Log("绑定的员工", stf ? stf->ToJson().dump() : std::string("none"));
}

void Shop::InitShopState(const MsgArgs& args) {
  if (!IsMine(args)) return;
  const int n = StallNumber(node());
  auto shops = StreetHooks::Instance()->State().ShopList();
  int level = n >= 1 && static_cast<size_t>(n) <= shops.size() ? shops[static_cast<size_t>(n - 1)] : 0;
  if (ShowLevel) ShowLevel(node()->name(), level);
  ste = ShopTableMgr::Instance()->FindByTypeAndLevel(n, level);
  LogUtils::Log("店铺的属性", ste ? ste->ToJson().dump() : std::string("none"));
}

// Returns 0 for the left table, 1 for the right, -1 when none is free or the stall is dirty, and
// -3 when it has no row or is at level 0; stall 1 is exempt from the level check.
int Shop::GetTable() {
  if (NowShopState == ShopState::Dirty) return -1;
  if (!ste) return -3;
  if (ste->Level <= 0 && node()->name() != "1") return -3;
  const bool left = IsTableFree(0), right = IsTableFree(1);
  if (left && right) return engine::Random::Game().Range(0, 100) < 51 ? 1 : 0;
  if (left) return 0;
  if (right) return 1;
  return -1;
}

void Shop::BindSeats(int firstSeat) {
  firstSeat_ = firstSeat;
  LeftCustomer.seat = SeatOf(0);
  RightCustomer.seat = SeatOf(1);
}

int Shop::SeatOf(int side) const {
  // Without a bound first seat, stall 3 gets 2 * (3 - 1) = 4, so seats 4 and 5. Stall number 0
  // gives a negative first seat and so -1, which SeatQueue ignores.
  const int first = firstSeat_ >= 0 ? firstSeat_ : 2 * (StallNumber(node()) - 1);
  return first < 0 ? -1 : first + side;
}

void Shop::TakeTable(int side) { SeatQueue::Instance()->Take(SeatOf(side)); }

void Shop::SetCustomer(int side, StreetWalker* customer) { SeatQueue::Instance()->Sit(SeatOf(side), customer); }

StreetWalker* Shop::CustomerAt(int side) const { return SeatQueue::Instance()->Occupant(SeatOf(side)); }

void Shop::StartCook(int side, int dishType, int dishLevel, float fixedTime) {
  const DishesTable* dish = DishesTableMgr::Instance()->FindByTypeAndLevel(dishType, dishLevel);
  float t = fixedTime;
  // A fixedTime of -1 asks for the computed time; other values are used as given. Staff level 3 on
  // a 20 s dish at speed 1 gives 0.7 * 20 = 14 s, if 0.7 is above the floor. Without a dish row
  // the time is 0 and the dish is ready on the next run.
  if (fixedTime == -1.0f) {
    const float staffLevel = stf ? static_cast<float>(stf->Level) : 1.0f;
    const float base = dish ? static_cast<float>(dish->Time) : 0.0f;
    // Each staff level takes a tenth off the dish's time; the top level would take all of it,
    // so the time never falls below kMinimumCookFactor of the dish's.
    t = std::max(1.0f + staffLevel / -10.0f, kMinimumCookFactor) * base / static_cast<float>(isDoubleCook);
  }
  if (side == 0) {
    LeftTime = t;
    LeftOpen = true;
  } else {
    RightTime = t;
    RightOpen = true;
  }
  // Its count-down starts with the stall's next run, as when the stall ran every frame.
  started_[side == 0 ? 0 : 1] = true;
  // With both sides closed the stall sleeps without an end, so a new dish has to wake it.
  WakeUp();
}

void Shop::SetCookSpeed(int k) {
  if (k == isDoubleCook) return;
  isDoubleCook = k;
  WakeUp();  // the frames slept through keep the old speed (sleptSpeed_)
}

uint64_t Shop::Frame() const {
  const engine::Scene* scene = node() ? node()->scene() : nullptr;
  return scene ? scene->frames() : 0;
}

// Makes up for slept frames. The precomputed time is taken if the wake came as planned and the
// side is unchanged; otherwise the step is subtracted frame by frame, since one multiplication
// could round differently. Sides started during the sleep are skipped, or they would lose time
// from before their dish began.
void Shop::CountDown(int64_t frames, int speed, float deltaTime) {
  const bool onWakeFrame =
      wakeFrame_ != 0 && lastRun_ + static_cast<uint64_t>(frames) + 1 == wakeFrame_ && deltaTime == sleptDelta_;
  for (int side = 0; side < 2; ++side) {
    if (!(side == 0 ? LeftOpen : RightOpen) || started_[side]) continue;
    float& time = side == 0 ? LeftTime : RightTime;
    if (onWakeFrame && sleptOpen_[side] && time == sleptTimes_[side]) {
      time = wakeTimes_[side];
      continue;
    }
    for (int64_t i = 0; i < frames && time > 0; ++i) time -= deltaTime * static_cast<float>(speed);
  }
}

void Shop::Update(float deltaTime) {
  const uint64_t now = Frame();
  // The frames slept through: none of them finished a dish (the stall wakes for that one).
  if (lastRun_ != 0 && now > lastRun_ + 1) CountDown(static_cast<int64_t>(now - lastRun_ - 1), sleptSpeed_, deltaTime);
  started_ = {false, false};
  lastRun_ = now;
  for (int side = 0; side < 2; ++side) {
    bool& open = side == 0 ? LeftOpen : RightOpen;
    float& time = side == 0 ? LeftTime : RightTime;
    if (!open) continue;
    if (time > 0) time -= deltaTime * static_cast<float>(isDoubleCook);
    if (time <= 0) {
      // Closed before BackSwitchState, whose listeners may start a new dish on this side; closing
      // it afterwards would cancel that dish.
      open = false;
      BackSwitchState(side);
    }
  }
  SleepUntilNextDish(deltaTime);
}

void Shop::SleepUntilNextDish(float deltaTime) {
  sleptSpeed_ = isDoubleCook;
  wakeFrame_ = 0;
  // Nothing on the fire, or a speed that never finishes a dish: until that changes.
  if ((!LeftOpen && !RightOpen) || isDoubleCook <= 0 || deltaTime <= 0) {
    SleepUntil(UINT64_MAX);
    return;
  }
  // The frames until the first dish is ready, counted down as Update does, both sides in
  // step: the times one frame before are those the slept frames leave.
  const std::array<bool, 2> open{LeftOpen, RightOpen};
  std::array<float, 2> time{LeftTime, RightTime};
  std::array<float, 2> before = time;
  const float step = deltaTime * static_cast<float>(isDoubleCook);
  auto anyReady = [&] { return (open[0] && time[0] <= 0) || (open[1] && time[1] <= 0); };
  int64_t first = 0;
  // With left 1.0, right 2.0 and step 0.25 the loop runs 4 times: the stall wakes 4 frames after
  // lastRun_ with 0.25 and 1.25 left, and that frame's own step finishes the left dish.
  while (!anyReady()) {
    before = time;
    for (int side = 0; side < 2; ++side)
      if (open[side]) time[side] -= step;
    ++first;
  }
  if (first <= 1) return;  // due next frame: stay awake
  wakeFrame_ = lastRun_ + static_cast<uint64_t>(first);
  sleptDelta_ = deltaTime;
  sleptOpen_ = open;
  sleptTimes_ = {LeftTime, RightTime};
  wakeTimes_ = before;
  SleepUntil(wakeFrame_);
}

// Release keeps the occupant, so the customer can still be told afterwards. BackTable comes last
// because it reads the customer count and needs this seat vacated. A dish whose customer has gone
// still counts as served outside a promotion.
void Shop::BackSwitchState(int side) {
  SeatQueue::Instance()->Release(SeatOf(side));
  StreetWalker* customer = CustomerAt(side);
  if (customer) customer->OnDishReady();
  auto& hooks = *StreetHooks::Instance();
  const bool isNew = customer && !customer->CountsAsServed();
  if (!isNew && !hooks.IsPromotion()) hooks.State().AddServedCustomer();
  SetCustomer(side, nullptr);
  SendMsg(MsgNameDefine::MSG_REFRESH_STREET);
  BackTable();
}

// Dirt comes in two steps. When the count reaches a multiple of the threshold, say 40 with 20, the
// state turns Dirty at once and GetTable stops seating; EventDirty keeps the effect pending until
// both seats are empty. If dirt is blocked meanwhile, the pending effect is dropped and the stall
// is Clean again.
void Shop::BackTable() {
  auto& hooks = *StreetHooks::Instance();
  if (hooks.Guide().IsRunning()) return;
  IStreetState& state = hooks.State();
  if (!state.IsDirtyBlocked()) {
    const StreetConfig config = state.Config();
    const int level = state.StreetLevel();
    if (level < 1 || static_cast<size_t>(level) > config.dirty_number_new.size()) return;
    const int threshold = config.dirty_number_new[static_cast<size_t>(level - 1)];
    // A threshold of 0 turns dirt off and must not reach the modulo below.
    if (threshold == 0) return;
    const int count = state.CustomerCount();
    if (count != 0 && count % threshold == 0 && NowShopState != ShopState::Dirty && !EventDirty) {
      NowShopState = ShopState::Dirty;
      EventDirty = [this] { PlayDirtyEffect(); };
    }
    if (!LeftCustomer.IsAlive() && !RightCustomer.IsAlive() && EventDirty) EventDirty();
  } else if (EventDirty) {
    EventDirty = nullptr;
    NowShopState = ShopState::Clean;
  }
}

void Shop::PlayDirtyEffect() {
  NowShopState = ShopState::Dirty;
  const std::string name = node()->name();
  LeseControl::Instance()->leseControl(name, true);
  StreetHooks::Instance()->State().SetShopState(name, ShopState::Dirty);
  EventDirty = nullptr;
  // A staff bubble's timer still running would otherwise hide the dirty message when it fires.
  mHideMsg.Dispose();
  if (const MessageTable* msg = MessageTableMgr::Instance()->FindDirtyMsg()) ShowBubble(msg->Message);
  StreetHooks::Instance()->Panel().Track("rubbish_appear");
}

void Shop::ClearTable() {
  NowShopState = ShopState::Clean;
  if (Toast) Toast->SetActive(false);
}

void Shop::ShowBubble(const std::string& text) {
  if (Message) Message->SetText(text);
  if (Toast) Toast->SetActive(true);
}

void Shop::SetShopMsg() {
  ++MsgCount;
  const StreetInterval spacing = StreetHooks::Instance()->State().Config().worker_wordJiange;
  if (MsgCount < spacing.min) return;
  // With min 3 and max 6, calls 1 and 2 do nothing, calls 3 to 5 go on to GoShopUpdate on a draw
  // of 50 or more, and call 6 does so regardless.
  if (engine::Random::Game().Range(0, 100) >= 50 || MsgCount >= spacing.max) {
    GoShopUpdate();
    MsgCount = 0;
  }
}

void Shop::GoShopUpdate() {
  if (IsShowMsgUpdate) return;
  IsShowMsgUpdate = true;
  if (const MessageTable* msg = MessageTableMgr::Instance()->FindStaffMsg()) ShowBubble(msg->Message);
  engine::Handle<Shop> self(this);
  mHideMsg = engine::Engine::Current().timers().Timer(kStaffMessageSeconds, [self] {
    Shop* shop = self.Get();
    if (!shop) return;
    shop->IsShowMsgUpdate = false;
    if (shop->Toast) shop->Toast->SetActive(false);
  });
}

void Shop::OnDestroy() {
  mHideMsg.Dispose();
  CancelLogicMsg(MsgNameDefine::MSG_UPDATE_SHOPSTAFF);
  CancelLogicMsg(MsgNameDefine::MSG_UPDATE_SHOPDATA);
}
