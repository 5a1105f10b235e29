/*
 * Maps a location value to a constant text for the advert events. The table is a plain switch over
 * string literals, so the returned pointer stays valid for the whole run and the caller must not
 * free it.
 */
#include "ads/RewardLocation.h"

// The switch has no default label, which lets a compiler with switch warnings enabled report an
// enumerator left without a name. A value such as 18 matches no case and falls through to the
// return at the end.
const char* RewardLocationName(RewardLocation location) {
  switch (location) {
    case RewardLocation::None: return "None";
    case RewardLocation::Vip_Customer_Star: return "Vip_Customer_Star";
    case RewardLocation::Vip_Customer_Fatty: return "Vip_Customer_Fatty";
    case RewardLocation::Vip_Customer_TourGuide: return "Vip_Customer_TourGuide";
    case RewardLocation::Welcome_Double: return "Welcome_Double";
    case RewardLocation::Clean_Shop: return "Clean_Shop";
    case RewardLocation::Sale_Double: return "Sale_Double";
    case RewardLocation::Guests: return "Guests";
    case RewardLocation::Automatic: return "Automatic";
    case RewardLocation::Income_Double: return "Income_Double";
    case RewardLocation::Level_Street: return "Level_Street";
    case RewardLocation::Daily_Coin: return "Daily_Coin";
    case RewardLocation::Investment: return "Investment";
    case RewardLocation::Withdraw_Show: return "Withdraw_Show";
    case RewardLocation::Root_Show: return "Root_Show";
    case RewardLocation::Shop_Management: return "Shop_Management";
    case RewardLocation::Achievement: return "Achievement";
    case RewardLocation::Level_Shop: return "Level_Shop";
  }
  // A number from outside (a stored or logged value) that names no location.
  return "Unknown";
}
