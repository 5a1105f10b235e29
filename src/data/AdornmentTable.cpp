/*
 * Pairs the column names of the ornament table with the members that hold their values.
 */
#include "data/AdornmentTable.h"

std::span<const TableField<AdornmentTable>> AdornmentTable::Fields() {
  // Static storage is required: the returned span only points at the array and would dangle with a
  // plain local.
  static const TableField<AdornmentTable> kFields[] = {
      {"Id", &AdornmentTable::Id},
      {"Name", &AdornmentTable::Name},
      {"Desc", &AdornmentTable::Desc},
      {"Type", &AdornmentTable::Type},
      {"Level", &AdornmentTable::Level},
      {"Revenue", &AdornmentTable::Revenue},
      {"Price", &AdornmentTable::Price},
      {"Reward", &AdornmentTable::Reward},
      {"Rid", &AdornmentTable::Rid},
      {"Report", &AdornmentTable::Report},
  };
  return kFields;
}
