/*
 * Runs a special customer's offer. The amount is drawn when the customer starts its wait, shown in
 * a pulsing bubble once it stands at its last waypoint, and handed to a dialog on a tap. Taps on
 * the bubble and on the customer both end in ClickSpecial. The reward type of the table row
 * selects the range drawn from, the icon and the event tracked.
 */
#include "street/CustomerSpecial.h"

#include <fmt/format.h>

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "framework/ResourceMgr.h"
#include "street/StreetHooks.h"

namespace {
constexpr const char* kRefreshSpecial = "REFRESH_SPECIAL";

// Gives the first node of that name in walk order, or null if there is none or the root is null.
// The walk still visits the remaining nodes after a match.
engine::Node* FindIn(engine::Node* root, const char* name) {
  engine::Node* found = nullptr;
  if (root)
    root->Walk([&](engine::Node& n) {
      if (!found && n.name() == name) found = &n;
    });
  return found;
}
}  // namespace

void CustomerSpecial::Awake() {
  Customer::Awake();
  AttachTip();
  engine::TapArea* tap = node()->GetComponent<engine::TapArea>();
  if (!tap) tap = node()->AddComponent<engine::TapArea>();
  mRewardClick = tap;
  const engine::Handle<CustomerSpecial> self(this);
  tap->onClick.AddListener([self] {
    if (CustomerSpecial* c = self.Get()) c->ClickSpecial();
  });
  // ClickSpecial sets isClick and leaves it set; this message is what lets the offer be opened
  // again.
  RegisterMsg(kRefreshSpecial, [this](const MsgArgs&) { isClick = false; });
}

void CustomerSpecial::OnDestroy() {
  CancelLogicMsg(kRefreshSpecial);
  // The pulse has no end of its own, so it must be stopped before its target goes.
  if (engine::Node* tip = Tips.Get()) engine::Engine::Current().tweens().KillTarget(tip);
  Customer::OnDestroy();
}

void CustomerSpecial::AttachTip() {
  engine::Node* tip = ResourceMgr::GetInstance()->CreateObject(kTipPath);
  if (!tip) return;
  tip->SetParent(node());
  tip->SetLocalPosition({0, 0, 0});
  Tips = FindIn(tip, "Tip");
  if (engine::Node* number = FindIn(tip, "CoinNumber")) Number = number->GetComponent<engine::Text>();
  if (engine::Node* image = FindIn(tip, "Image")) Icon = image->GetComponent<engine::Image>();
  engine::Node* bubble = Tips.Get();
  // Without a "Tip" node there is no bubble to tap, but the tap area added in Awake still opens
  // the offer.
  if (!bubble) return;
  bubble->SetActive(false);
  auto* button = bubble->GetComponent<engine::Button>();
  if (!button) button = bubble->AddComponent<engine::Button>();
  const engine::Handle<CustomerSpecial> self(this);
  button->onClick.AddListener([self] {
    if (CustomerSpecial* c = self.Get()) c->ClickSpecial();
  });
}

CustomerRewardType CustomerSpecial::Kind() const {
  return static_cast<CustomerRewardType>(mCustomerTable ? mCustomerTable->RewardType : 0);
}

void CustomerSpecial::OnWaitShop() {
  // Holds the amount of whichever kind applies, not only gold: red envelope, gold or a number of
  // customers. It is drawn once here so that the bubble and the dialog show the same figure.
  // Without a table row it stays 0.
  revenue = 0;
  if (!mCustomerTable) return;
  const CustomerTable& row = *mCustomerTable;
  auto& random = engine::Random::Game();
  switch (Kind()) {
    case CustomerRewardType::Red: revenue = random.Range(row.RewardMin, row.RewardMax); break;
    case CustomerRewardType::Gold: revenue = random.Range(row.RevenueMin, row.RevenueMax); break;
    case CustomerRewardType::Customer: revenue = random.Range(row.CustomerMin, row.CustomerMax); break;
    default: break;
  }
}

void CustomerSpecial::WaitShopUpdate() {
  // This hook is also called during the walk, hence the waypoint check; the flag keeps the bubble
  // from being set up again afterwards.
  if (IsShowTips || !IsAtLastPoint()) return;
  IsShowTips = true;
  ShowTip();
}

void CustomerSpecial::ShowTip() {
  engine::Node* bubble = Tips.Get();
  if (!bubble) return;
  std::string number;
  const char* icon = nullptr;
  switch (Kind()) {
    case CustomerRewardType::Red:
      number = std::to_string(revenue);
      icon = kRedIcon;
      break;
    case CustomerRewardType::Customer:
      // Customers are shown as a gain, 5 as "+5"; the other kinds show the bare number.
      number = fmt::format("+{}", std::to_string(revenue));
      icon = kCustomerIcon;
      break;
    case CustomerRewardType::Gold:
      number = std::to_string(revenue);
      icon = kGoldIcon;
      break;
    default: break;
  }
  if (Number) Number->SetText(number);
  if (engine::Image* image = Icon.Get(); image && icon) {
    image->sprite = ResourceMgr::GetInstance()->Load<engine::Sprite>(icon);
    image->spritePath = icon;
  }
  auto& tweens = engine::Engine::Current().tweens();
  tweens.KillTarget(bubble);
  // The small scale is set before the tween is made, since the pulse starts from the scale the
  // bubble has then.
  bubble->SetLocalScale({kPulseSmall, kPulseSmall, kPulseSmall});
  tweens.Scale(bubble, {kPulseBig, kPulseBig, kPulseBig}, 1.0).SetLoops(-1, engine::LoopType::Yoyo);
  bubble->SetActive(true);
}

void CustomerSpecial::OnExit() {
  if (engine::Node* bubble = Tips.Get()) {
    engine::Engine::Current().tweens().KillTarget(bubble);
    bubble->SetActive(false);
  }
}

void CustomerSpecial::ClickSpecial() {
  // A tap can arrive through the bubble or the customer itself; one dialog is opened until
  // REFRESH_SPECIAL clears the flag.
  if (isClick) return;
  isClick = true;
  auto& panel = StreetHooks::Instance()->Panel();
  switch (Kind()) {
    case CustomerRewardType::Red: panel.Track("click_sGuset_wanghong"); break;
    case CustomerRewardType::Customer: panel.Track("click_sGuset_daoyou"); break;
    case CustomerRewardType::Gold: panel.Track("click_sGuset_weiwang"); break;
    default: break;
  }
  // The customer is passed as a Handle, not a bare pointer, so the dialog can check whether it is
  // still there.
  panel.OpenDialog(kDialogName, MsgArgs{mCustomerTable, revenue, engine::Handle<Customer>(this)});
}
