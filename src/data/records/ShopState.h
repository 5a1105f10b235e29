#pragma once
// The state of a stall as the main record keeps it (written as its integer).

#include <string>
#include <utility>
#include <vector>

enum class ShopState { Clean = 0, Dirty = 1, Full = 2, NotUnlocking = 3 };

// Stall number ("1".."5") -> state, in insertion order (the order the record is written in).
using ShopStateMap = std::vector<std::pair<std::string, ShopState>>;
