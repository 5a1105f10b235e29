#pragma once
// Where an advert was requested from. The name of a value is sent as the "ad_location"
// property of the advert events, so the names belong to the analytics vocabulary.

#include <cstdint>

enum class RewardLocation : int32_t {
  None = 0,
  Vip_Customer_Star = 1,
  Vip_Customer_Fatty = 2,
  Vip_Customer_TourGuide = 3,
  Welcome_Double = 4,
  Clean_Shop = 5,
  Sale_Double = 6,
  Guests = 7,
  Automatic = 8,
  Income_Double = 9,
  Level_Street = 10,
  Daily_Coin = 11,
  Investment = 12,
  Withdraw_Show = 13,
  Root_Show = 14,
  Shop_Management = 15,
  Achievement = 16,
  Level_Shop = 17,
};

// The value's name ("Guests"); "Unknown" for a number that names no location.
const char* RewardLocationName(RewardLocation location);
