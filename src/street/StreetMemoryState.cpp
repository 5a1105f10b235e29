/*
 * Keeps stall states in a map by name; a name not yet written reads as Clean.
 */
#include "street/StreetMemoryState.h"

ShopState StreetMemoryState::GetShopState(std::string_view name) {
  auto it = shopStates.find(name);
  return it == shopStates.end() ? ShopState::Clean : it->second;
}

void StreetMemoryState::SetShopState(std::string_view name, ShopState state) {
  shopStates[std::string(name)] = state;
  ++shopStateWrites;
}
