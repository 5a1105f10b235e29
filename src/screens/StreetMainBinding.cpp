/*
 * Forwards the main panel's requests to the street's singletons, keeping no state of its own. Each
 * call looks its target up afresh, so no pointer to the street is held between calls.
 */
#include "screens/StreetMainBinding.h"

#include "street/AIMgr.h"
#include "street/Customer.h"  // AIMgr.h holds handles of customers
#include "street/CustomerHeart.h"
#include "street/CustomerReward.h"
#include "street/Games.h"
#include "street/UpdateReceptionText.h"

// Only raises the count. SolicitInit starts the spawner and returns at once on a count of 0, so
// add first.
void StreetMainBinding::AddCustomerCache(int32_t count) { AIMgr::Instance()->CustomerCache += count; }
void StreetMainBinding::SolicitInit() { AIMgr::Instance()->SolicitInit(); }
void StreetMainBinding::StopAuto() { AIMgr::Instance()->StopAuto(); }
void StreetMainBinding::AutoInit() { AIMgr::Instance()->AutoInit(); }
void StreetMainBinding::RestartCrowd() { AIMgr::Instance()->Init(); }
// AutoInit reads the speed when it builds its timer; one already running keeps its old period
// until AutoInit runs again.
void StreetMainBinding::SetSpeed(float speed) { AIMgr::Instance()->Speed = speed; }
void StreetMainBinding::AutoFouction(bool isPromotion) { AIMgr::Instance()->AutoFouction(isPromotion); }
int32_t StreetMainBinding::GetScreenCustomerNum() { return AIMgr::Instance()->GetScreenCustomerNum(); }
engine::Node* StreetMainBinding::RewardNode() { return Games::Instance()->RewardObject(); }
engine::Node* StreetMainBinding::HeartNode() { return Games::Instance()->HeartObject(); }

// An icon is either a pile or a heart as far as the caller knows, so both components are tried.
void StreetMainBinding::MarkTapped(engine::Node* icon) {
  if (!icon) return;
  if (auto* pile = icon->GetComponent<CustomerReward>()) pile->isClick = true;
  if (auto* heart = icon->GetComponent<CustomerHeart>()) heart->isClick = true;
}

void StreetMainBinding::InitReceptionText() { UpdateReceptionText::Instance()->Init(); }
