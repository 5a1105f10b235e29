/*
 * Pairs the stall table's keys with row members for loading and JSON output.
 */
#include "data/ShopTable.h"

std::span<const TableField<ShopTable>> ShopTable::Fields() {
  // Id names ShopTable's own signed member, not TableBase's uint32_t one, which TableField cannot
  // hold.
  static const TableField<ShopTable> kFields[] = {
      {"Id", &ShopTable::Id},
      {"Type", &ShopTable::Type},
      {"Level", &ShopTable::Level},
      {"Revenue", &ShopTable::Revenue},
      {"Price", &ShopTable::Price},
      {"Reward", &ShopTable::Reward},
      {"Rid", &ShopTable::Rid},
      {"Name", &ShopTable::Name},
      {"Desc", &ShopTable::Desc},
      {"Report", &ShopTable::Report},
  };
  return kFields;
}
