#pragma once
// The registry of the five stalls; seats are addressed by their names "Shop0".."Shop9".

#include <array>
#include <optional>
#include <string>

#include "engine/Node.h"
#include "framework/SingletonMono.h"
#include "street/Shop.h"

class ShopControl : public Common::SingletonMono<ShopControl> {
  SNACK_COMPONENT(ShopControl)
 public:
  static constexpr int kShopCount = 5;

  std::array<engine::Handle<Shop>, kShopCount> allshop{};

  bool WantsUpdate() const override { return false; }

  void InitShopControl();
  // The first free seat, lower-numbered stalls first; none when no stall offers one.
  std::optional<std::string> GetPosName();
  void ModifyTablee(const std::string& seatName);
  void SetShopCustomer(const std::string& seatName, StreetWalker* customer);
  void SetShopMsg(const std::string& seatName);
  void StartShopCook(const std::string& seatName, int dishType, int dishLevel, float fixedTime);
  void ModifyCookSpeed(int k);

  // "Shop7" -> stall 3 (position 3), side 1. False for a name that is no seat.
  static bool ParseSeat(const std::string& seatName, int& stallPosition, int& side);
  static std::string SeatName(int stallPosition, int side) { return "Shop" + std::to_string(2 * stallPosition + side); }
  Shop* ShopOfSeat(const std::string& seatName, int& side);
  Shop* GetShop(int number) const;
};
