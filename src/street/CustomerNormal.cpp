/*
 * Adds ordering, paying and speaking to the walking customer. OnShop picks a dish and shows it in
 * a bubble, ClickShop starts the cooking, OnEat turns the dish into a payment and perhaps a heart,
 * and OnExit clears the bubble, sometimes after showing a face. The bubble is attached on first
 * need and may fail to load, so its parts are checked for null before use. Delayed steps and
 * bubble taps reach the customer through a Handle, checked each time.
 */
#include "street/CustomerNormal.h"

#include <array>
#include <string_view>
#include <utility>

#include "framework/MsgNameDefine.h"

#include "data/DishesTableMgr.h"
#include "data/MessageTableMgr.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "framework/ResourceMgr.h"
#include "street/AIMgr.h"
#include "street/Games.h"
#include "street/PromotionManager.h"
#include "street/SeatQueue.h"
#include "street/ShopControl.h"
#include "street/StreetHooks.h"

namespace {
constexpr double kLineSeconds = 4;
constexpr double kFaceSeconds = 2;
constexpr int kMaxHeartsOnStreet = 5;
}  // namespace

void CustomerNormal::Awake() {
  Customer::Awake();
  mLeftBottomReward = node()->FindChild("LeftBottomReward");
  mRightBottomReward = node()->FindChild("RightBottomReward");
  mLeftBottomHeart = node()->FindChild("LeftBottomHeart");
  mRightBottomHeart = node()->FindChild("RightBottomHeart");
}

bool CustomerNormal::ResetToCopyOf(const engine::Component& original) {
  // The copy constructor passes on only the base parts, so the fields of this class come out with
  // their defaults: isClick false, no dish, empty handles. The original must be a CustomerNormal
  // for the cast to hold. Awake has to look up the reward and heart nodes again.
  const CustomerNormal fresh(static_cast<const CustomerNormal&>(original));
  Customer::operator=(fresh);
  mLeftBottomReward = fresh.mLeftBottomReward;
  mRightBottomReward = fresh.mRightBottomReward;
  mLeftBottomHeart = fresh.mLeftBottomHeart;
  mRightBottomHeart = fresh.mRightBottomHeart;
  isClick = fresh.isClick;
  mDishesTable = fresh.mDishesTable;
  Tips = fresh.Tips;
  Icon = fresh.Icon;
  WaitIcon = fresh.WaitIcon;
  Toast = fresh.Toast;
  Message = fresh.Message;
  ExitIcon = fresh.ExitIcon;
  IsShowMsgUpdate = fresh.IsShowMsgUpdate;
  mTipAttached = fresh.mTipAttached;
  mTipRoot = fresh.mTipRoot;
  // OnDestroy disposed of the timers, and the new life needs them again for Later. The base
  // assignment leaves the receiver's liveness as it was, so that is renewed separately.
  mTimers.Renew();
  RenewAliveToken();
  return true;
}

// Stops tweens on the root only; the pulses run on the icons inside and are stopped where those
// are hidden. mTipAttached stays true, so a released bubble is not attached again in this life.
void CustomerNormal::ReleaseTip() {
  if (engine::Node* tip = mTipRoot.Get()) {
    engine::Engine::Current().tweens().KillTarget(tip);
    engine::Engine::Current().scene().Destroy(tip);
  }
  mTipRoot.Reset();
}

void CustomerNormal::EnsureTip() {
  if (mTipAttached) return;
  // Set before the attempt, so a prefab that fails to load is not tried again at each order, line
  // or face.
  mTipAttached = true;
  AttachTip();
}

void CustomerNormal::OnDestroy() {
  // Cancels a line or face still waiting for its end, so that it cannot act on a customer already
  // gone.
  mTimers.Dispose();
  Customer::OnDestroy();
}

void CustomerNormal::AttachTip() {
  engine::Node* tip = Games::Instantiate("Prefabs/Path/NormalTip");
  if (!tip) return;
  tip->SetParent(node());
  tip->SetLocalPosition({0, 0, 0});
  mTipRoot = tip;
  // The first node of each name, depth first: one walk over the bubble for all its parts.
  constexpr std::array<std::string_view, 6> kParts{"Tip", "Icon", "Toast", "Message", "WaitIcon", "ExitIcon"};
  std::array<engine::Node*, kParts.size()> found{};
  tip->Walk([&](engine::Node& n) {
    for (size_t i = 0; i < kParts.size(); ++i)
      if (!found[i] && n.name() == kParts[i]) found[i] = &n;
  });
  Tips = found[0];
  if (engine::Node* icon = found[1]) Icon = icon->GetComponent<engine::Image>();
  Toast = found[2];
  if (engine::Node* message = found[3]) Message = message->GetComponent<engine::Text>();
  WaitIcon = found[4];
  ExitIcon = found[5];
  for (engine::Node* part : {Tips.Get(), Toast.Get(), WaitIcon.Get(), ExitIcon.Get()})
    if (part) part->SetActive(false);
  if (engine::Node* bubble = Tips.Get()) {
    auto* button = bubble->GetComponent<engine::Button>();
    if (!button) button = bubble->AddComponent<engine::Button>();
    engine::Handle<CustomerNormal> self(this);
    button->onClick.AddListener([self] {
      if (CustomerNormal* c = self.Get()) {
        StreetHooks::Instance()->Panel().PlaySound("Audio/click");
        c->ClickShop(false, -1);
      }
    });
  }
}

// Two things guard a delayed action: OnDestroy cancels it through mTimers, and the Handle is
// checked when it fires. The action gets the customer as its argument and so need not capture
// this.
engine::Disposable CustomerNormal::Later(double seconds, std::function<void(CustomerNormal&)> action) {
  engine::Handle<CustomerNormal> self(this);
  engine::Disposable d = engine::Engine::Current().timers().Timer(seconds, [self, action = std::move(action)] {
    if (CustomerNormal* c = self.Get()) action(*c);
  });
  mTimers.Add(d);
  return d;
}

void CustomerNormal::Pulse(engine::Node* target, float big, float small) {
  if (!target) return;
  auto& tweens = engine::Engine::Current().tweens();
  // An older pulse would fight the new one over the scale. The new one swings between small and
  // big without end, 0.5 to 0.55 and back for the dish icon, so whoever hides the target must also
  // kill its tween.
  tweens.KillTarget(target);
  target->SetLocalScale({small, small, small});
  tweens.Scale(target, {big, big, big}, 1.0).SetLoops(-1, engine::LoopType::Yoyo);
}

void CustomerNormal::OnShop() {
  EnsureTip();
  ShopControl::Instance()->SetShopMsg(mShopName);
  std::vector<const DishesTable*> unlocked;
  const auto levels = StreetHooks::Instance()->State().DishesList();
  unlocked.reserve(levels.size());
  // Entry i holds the level of dish type i + 1, and 0 means locked. Levels {2, 0, 1} offer type 1
  // at level 2 and type 3 at level 1, if the table has those rows.
  for (size_t i = 0; i < levels.size(); ++i)
    if (levels[i] > 0)
      if (const DishesTable* dish = DishesTableMgr::Instance()->FindByTypeAndLevel(static_cast<int>(i + 1), levels[i]))
        unlocked.push_back(dish);
  if (unlocked.empty()) return;
  // Relies on Range leaving out its upper bound: with two dishes the index is 0 or 1.
  mDishesTable = unlocked[static_cast<size_t>(engine::Random::Game().Range(0, static_cast<int>(unlocked.size())))];
  if (engine::Image* icon = Icon.Get()) {
    // The picture itself (cached by path), not only its path: the bubble is drawn from it.
    std::string path = "Sprites/Dishes/" + std::to_string(mDishesTable->Type);
    icon->sprite = ResourceMgr::GetInstance()->Load<engine::Sprite>(path);
    icon->spritePath = std::move(path);
  }
  IStreetGuide& guide = StreetHooks::Instance()->Guide();
  if (guide.Step() == 1 && Icon) guide.OnOrderShown(*this, *Icon->node());
  if (Toast) Toast->SetActive(false);
  if (Tips) Tips->SetActive(true);
  Pulse(Icon ? Icon->node() : nullptr, 0.55f, 0.5f);
}

void CustomerNormal::ClickShop(bool isAuto, float fixedTime) {
  // The player's tap, the guide and the automatic service can all order; the first one wins.
  // Without a dish there is nothing to order.
  if (!mDishesTable || isClick) return;
  isClick = true;
  auto& hooks = *StreetHooks::Instance();
  ShopControl::Instance()->ModifyCookSpeed(hooks.IsPromotion() ? 2 : 1);
  if (!isAuto) hooks.Panel().Track("click_guset_goods");
  // Written before the cooking starts: if the dish were reported ready within that call, writing
  // WaitEat afterwards would overwrite Eat and leave the customer sitting.
  ChangeCustomerState(CustomerState::WaitEat);
  ShopControl::Instance()->StartShopCook(mShopName, mDishesTable->Type, mDishesTable->Level, fixedTime);
  if (Tips) Tips->SetActive(false);
  if (Icon) engine::Engine::Current().tweens().KillTarget(Icon->node());
  if (WaitIcon) {
    WaitIcon->SetActive(true);
    Pulse(WaitIcon.Get(), 0.012f, 0.01f);
  }
  SendMsg(MsgNameDefine::MSG_AD);
}

void CustomerNormal::OnEat() {
  engine::Node* money = nullptr;
  engine::Node* heartAnchor = nullptr;
  // The facing set at the seat tells which side the table is on. With any other facing both nodes
  // stay null, and neither money nor a heart is dropped.
  if (mCurrentState == AIState::RightTopStop) {
    money = mRightBottomReward.Get();
    heartAnchor = mRightBottomHeart.Get();
  } else if (mCurrentState == AIState::LeftTopStop) {
    money = mLeftBottomReward.Get();
    heartAnchor = mLeftBottomHeart.Get();
  }
  if (money && mCustomerTable) {
    // The payment works on a copy: the table row is shared and stays as loaded.
    CustomerTable row = *mCustomerTable;
    // For the Red type the gold is the price of the dish. Equal bounds leave a later draw no
    // choice: a dish worth 30 gives 30 to 30.
    if (row.RewardType == static_cast<int>(CustomerRewardType::Red) && mDishesTable)
      row.RevenueMin = row.RevenueMax = mDishesTable->Revenue;
    AIMgr::Instance()->AddReward(money, mShopName, row);
  }
  if (IsNew()) return;
  auto& hooks = *StreetHooks::Instance();
  hooks.Panel().Track("serve_customer");
  // A percentage roll: with remai_config at 30, values 0 to 29 pass. The heart must also fit on
  // the street, and none drops during a promotion or once enough are collected for the next one.
  const int r = engine::Random::Game().Range(0, 100);
  IStreetState& state = hooks.State();
  engine::Node* hearts = Games::Instance()->HeartObject();
  if (heartAnchor && r < state.Config().remai_config && hearts && hearts->ChildCount() <= kMaxHeartsOnStreet &&
      !hooks.IsPromotion() && state.redHeartNow() < PromotionManager::Instance()->GetMaxNum())
    AIMgr::Instance()->AddHeart(heartAnchor, mShopName);
}

void CustomerNormal::SayLine(const char* waypointPart) {
  // IsShowMsgUpdate is cleared only by a reset, so a customer says at most one line in its life,
  // whether on the way to a seat or strolling.
  if (!IsShowMsg || IsShowMsgUpdate) return;
  engine::Node* target = CurrentTar.Get();
  if (!target || target->name().find(waypointPart) == std::string::npos) return;
  IsShowMsgUpdate = true;
  EnsureTip();
  if (const MessageTable* line = MessageTableMgr::Instance()->FindCustomerMsg(); line && Message)
    Message->SetText(line->Message);
  if (Toast) Toast->SetActive(true);
  // OnShop may hide the toast sooner, when the customer sits down; hiding it again changes
  // nothing.
  Later(kLineSeconds, [](CustomerNormal& c) {
    if (c.Toast) c.Toast->SetActive(false);
  });
}

void CustomerNormal::GoShopUpdate() { SayLine("Shop"); }

void CustomerNormal::WaitShopUpdate() { SayLine("Patrol"); }

void CustomerNormal::OnExit() {
  if (WaitIcon) {
    engine::Engine::Current().tweens().KillTarget(WaitIcon.Get());
    WaitIcon->SetActive(false);
  }
  // Only some customers show a face, as the seat model decides from the configured interval; the
  // others drop the bubble at once.
  if (!SeatQueue::Instance()->FaceOnExit(StreetHooks::Instance()->State().Config().customer_faceJiange)) {
    ReleaseTip();
    return;
  }
  EnsureTip();
  if (!ExitIcon) return;
  ExitIcon->SetActive(true);
  Pulse(ExitIcon.Get(), 0.012f, 0.01f);
  Later(kFaceSeconds, [](CustomerNormal& c) {
    if (c.ExitIcon) {
      engine::Engine::Current().tweens().KillTarget(c.ExitIcon.Get());
      c.ExitIcon->SetActive(false);
    }
    // The bubble goes last, after the pulse on the face inside it has been stopped.
    c.ReleaseTip();
  });
}
