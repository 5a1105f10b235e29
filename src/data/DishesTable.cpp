/*
 * Ties each dish column's key to its row member, for loading and for the JSON text.
 */
#include "data/DishesTable.h"

std::span<const TableField<DishesTable>> DishesTable::Fields() {
  // Static, because the returned span only points at it.
  static const TableField<DishesTable> kFields[] = {
      {"Id", &DishesTable::Id},
      {"Type", &DishesTable::Type},
      {"Name", &DishesTable::Name},
      {"Desc", &DishesTable::Desc},
      {"Rid", &DishesTable::Rid},
      {"Level", &DishesTable::Level},
      {"Price", &DishesTable::Price},
      {"Reward", &DishesTable::Reward},
      {"Revenue", &DishesTable::Revenue},
      {"Time", &DishesTable::Time},
  };
  return kFields;
}
