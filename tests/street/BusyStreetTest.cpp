/*
 * Runs one street for 600 game seconds in one-second slices and recounts seats, queue places and
 * strollers from the customers themselves after each slice. A slice switches the promotion if it
 * is due, advances the engine, then serves, taps a heart and clears tables; the limits are checked
 * last, so they must also hold right after these interventions.
 */
#include <map>

#include "StreetFixture.h"
#include "street/CustomerHeart.h"
#include "street/CustomerReward.h"

namespace streettest {
namespace {

using BusyStreetTest = StreetTest;

// Ten minutes of a crowded street with dirt, promotions switching on and off, the automatic
// service and taps on piles and hearts; the crowd's bookkeeping must hold every second.
TEST_F(BusyStreetTest, TheCrowdKeepsItsLimitsThroughPromotionsAndTaps) {
  state->shops = {2, 1, 1, 1, 0};
  state->dishes = {1, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  state->config.paidui_number = 6;
  state->config.xianguang_number = 3;
  state->config.remai_config = 60;
  state->config.dirty_number_new = {9};
  StartStreet();
  AIMgr& ai = *AIMgr::Instance();
  ai.CustomerCache = 200;
  ai.SolicitInit();
  ai.StopAuto();
  int cleaned = 0;
  for (int second = 0; second < 600; ++second) {
    // A promotion lasts from second 30 to 50 of each 90, so the last one starts at 570 and still
    // ends at 590, inside the run.
    if (second % 90 == 30) MsgDispatcher::SendMsg(nullptr, "MSG_PROMOTION", MsgArgs{true});
    if (second % 90 == 50) MsgDispatcher::SendMsg(nullptr, "MSG_PROMOTION", MsgArgs{false});
    engine->RunFor(1);
    ai.AutoFouction(second % 3 == 0);
    if (engine::Node* heart = Games::Instance()->HeartObject()->Child(0)) heart->GetComponent<CustomerHeart>()->OnPointerClick({});
    for (int n = 1; n <= 5; ++n) {
      Shop* shop = ShopControl::Instance()->GetShop(n);
      if (shop->NowShopState == ShopState::Dirty && !shop->IsDirtyPending() && !shop->LeftCustomer && !shop->RightCustomer) {
        shop->ClearTable();
        ++cleaned;
      }
    }

    ASSERT_LE(ai.Customers.size(), 6u) << second;
    int strolling = 0;
    std::map<std::string, int> seats, places;
    for (Customer* c : Normals()) {
      strolling += c->IsWaitShop();
      // Customers eating or leaving are not counted as holders, so one of them may share a seat
      // name with the next customer.
      if (!c->ShopName().empty() && c->CurCustomerState() != CustomerState::Exit &&
          c->CurCustomerState() != CustomerState::Eat)
        ++seats[c->ShopName()];
      if (!c->WaitName().empty()) ++places[c->WaitName()];
      ASSERT_FALSE(!c->WaitName().empty() && !c->ShopName().empty()) << c->Name();
    }
    ASSERT_LE(strolling, 3) << second;
    for (auto& [seat, holders] : seats) ASSERT_EQ(holders, 1) << seat << " at " << second;
    for (auto& [place, holders] : places) ASSERT_EQ(holders, 1) << place << " at " << second;
  }
  EXPECT_GT(state->customerCount, 100);
  EXPECT_GT(cleaned, 0);
  EXPECT_EQ(ai.CustomerCache, 0);
}

}  // namespace
}  // namespace streettest
