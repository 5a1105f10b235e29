/*
 * Gathers payments into a pile and pays them out once. SetReward adds to the sums at each call,
 * and ClickReward sends them on as messages. A tap on the novice guide's pile goes to
 * NoviceClickReward instead, which tells the guide and destroys the pile without sending those
 * messages itself.
 */
#include "street/CustomerReward.h"

#include "framework/MsgNameDefine.h"

#include "base/Decimal.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "framework/MsgReward.h"
#include "street/StreetHooks.h"

namespace {
constexpr int32_t kStreetLayerOrder = 150;
}

void CustomerReward::OnPointerClick(const engine::PointerEventData&) {
  if (node() == NovicePile.Get()) NoviceClickReward();
  else ClickReward(false);
}

void CustomerReward::SetReward(const CustomerTable& row) {
  const int32_t a = engine::Random::Game().Range(row.RewardMin, row.RewardMax);
  const int32_t b = engine::Random::Game().Range(row.RevenueMin, row.RevenueMax);
  const int32_t m = StreetHooks::Instance()->State().IsRewardDouble() ? 2 : 1;
  // Sums grow with each payment: a draw of 40 adds 80 while rewards are doubled. RedId and RedType
  // are replaced, so the last customer's values count for the whole pile.
  Reward += a * m;
  Revenue += b * m;
  RedId = row.Rid;
  RedType = row.RidType;
}

void CustomerReward::ClickReward(bool isAuto) {
  if (isClick) return;
  isClick = true;
  if (!isAuto) StreetHooks::Instance()->Panel().Track("click_guset_money");
  const base::Vec3 at = node()->position();
  engine::Engine::Current().scene().Destroy(node());
  const base::Decimal amount(Reward);
  SendMsg(MsgNameDefine::REFRESH_REWARD, MsgArgs{MsgReward(at, amount, RedId, RedType, true, kStreetLayerOrder)});
  if (Revenue != 0) SendMsg(MsgNameDefine::REFRESH_REVENUE, MsgArgs{at, Revenue});
  SendMsg(MsgNameDefine::MSG_UP_REWARD, MsgArgs{at, amount, Revenue});
  SendMsg(MsgNameDefine::MSG_AD);
}

void CustomerReward::NoviceClickReward() {
  StreetHooks::Instance()->Guide().OnRewardCollected();
  if (engine::Node* pile = NovicePile.Get()) {
    // Marked as taken, so a later ClickReward on this pile does not pay it out.
    if (CustomerReward* reward = pile->GetComponent<CustomerReward>()) reward->isClick = true;
    engine::Engine::Current().scene().Destroy(pile);
  }
  NovicePile.Reset();
}
