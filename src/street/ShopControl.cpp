/*
 * Binds up to five stalls to fixed positions and routes calls made by seat name to the right stall
 * and side. InitShopControl has to run first, since the lookups return null for positions it
 * hasn't filled. A seat name is parsed into position and side, the stall is fetched from allshop,
 * and the call is passed on; a bad name is logged and an empty position is skipped.
 */
#include "street/ShopControl.h"

#include <charconv>

#include "framework/LogUtils.h"
#include "street/ShopClick.h"

void ShopControl::InitShopControl() {
  size_t i = 0;
  // The order in which the components are found sets each stall's position, and with it its seats
  // and number; stalls beyond the fifth are left out.
  for (Shop* shop : node()->GetComponentsInChildren<Shop>()) {
    if (i >= allshop.size()) break;
    allshop[i++] = shop;
  }
  for (size_t position = 0; position < allshop.size(); ++position) {
    Shop* shop = allshop[position].Get();
    if (!shop) continue;
    // The stall's seats in the seat model are those its seat names ("Shop<2p>", "Shop<2p+1>") say.
    shop->BindSeats(2 * static_cast<int>(position));
    // The callback holds a handle and looks it up on each call, so the stall doesn't depend on a
    // raw pointer to its tap handler.
    engine::Handle<ShopClick> click(shop->node()->GetComponent<ShopClick>());
    shop->ShowLevel = [click](const std::string& shopName, int level) {
      if (ShopClick* c = click.Get()) c->InitShopImg(shopName, level);
    };
    shop->InitShop();
  }
}

// Reads the digits after the first 'p', so "Shop7" gives 7 / 2 = 3 and 7 % 2 = 1. Trailing
// characters, a missing number and seats outside 0 to 9 are refused, leaving both outputs
// untouched.
bool ShopControl::ParseSeat(const std::string& seatName, int& stallPosition, int& side) {
  const size_t at = seatName.find('p');
  if (at == std::string::npos) return false;
  const char* first = seatName.data() + at + 1;
  const char* last = seatName.data() + seatName.size();
  int seat = 0;
  auto [end, error] = std::from_chars(first, last, seat);
  if (error != std::errc() || end != last || first == last || seat < 0 || seat >= 2 * kShopCount) return false;
  stallPosition = seat / 2;
  side = seat % 2;
  return true;
}

Shop* ShopControl::ShopOfSeat(const std::string& seatName, int& side) {
  int position = 0;
  if (!ParseSeat(seatName, position, side)) {
    LogUtils::LogWarn("不是座位名：", seatName);
    return nullptr;
  }
  return allshop[static_cast<size_t>(position)].Get();
}

Shop* ShopControl::GetShop(int number) const {
  if (number < 1 || number > kShopCount) return nullptr;
  return allshop[static_cast<size_t>(number - 1)].Get();
}

// Only finds a seat and doesn't reserve it; ModifyTablee is the separate step that takes it.
std::optional<std::string> ShopControl::GetPosName() {
  // Asked ten times a second; on a busy street every seat is mostly taken, and a stall
  // offers a table only when one of its seats is free.
  if (!SeatQueue::Instance()->AnyFree()) return std::nullopt;
  for (size_t i = 0; i < allshop.size(); ++i) {
    Shop* shop = allshop[i].Get();
    if (!shop) continue;
    const int side = shop->GetTable();
    if (side == 0 || side == 1) return SeatName(static_cast<int>(i), side);
  }
  return std::nullopt;
}

void ShopControl::ModifyTablee(const std::string& seatName) {
  int side = 0;
  if (Shop* shop = ShopOfSeat(seatName, side)) shop->TakeTable(side);
}

void ShopControl::SetShopCustomer(const std::string& seatName, StreetWalker* customer) {
  int side = 0;
  if (Shop* shop = ShopOfSeat(seatName, side)) shop->SetCustomer(side, customer);
}

void ShopControl::SetShopMsg(const std::string& seatName) {
  int side = 0;
  if (Shop* shop = ShopOfSeat(seatName, side)) shop->SetShopMsg();
}

void ShopControl::StartShopCook(const std::string& seatName, int dishType, int dishLevel, float fixedTime) {
  int side = 0;
  if (Shop* shop = ShopOfSeat(seatName, side)) shop->StartCook(side, dishType, dishLevel, fixedTime);
}

void ShopControl::ModifyCookSpeed(int k) {
  for (auto& shop : allshop)
    if (shop) shop->SetCookSpeed(k);
}
